// render-sounds DIR: writes every sound the game makes as a WAV file into
// DIR, to listen to or inspect (for example with `sox FILE -n stat`).
#include "engine/audio/Wav.h"
#include "world/SoundBank.h"

#include <cstring>
#include <filesystem>
#include <iostream>

namespace {

constexpr const char* kUsage =
    "usage: render-sounds DIR\n"
    "Writes every sound the game makes as a WAV file into DIR (made if missing; its parent must exist).\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::cout << kUsage;
    return 0;
  }
  // A flag is never a folder's name here: "--hlep" must not become one.
  if (argc != 2 || argv[1][0] == '-' || argv[1][0] == '\0') {
    std::cerr << kUsage;
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    // Only the folder itself is made: a mistyped parent is said, not made.
    const std::filesystem::path parent = dir.parent_path().empty() ? "." : dir.parent_path();
    if (!std::filesystem::is_directory(parent, ec)) {
      std::cerr << "render-sounds: no folder " << parent.string() << " to make " << dir.filename().string() << " in\n";
      return 1;
    }
    if (!std::filesystem::create_directory(dir, ec) && ec) {
      std::cerr << "render-sounds: cannot make the folder " << dir.string() << " (" << ec.message() << ")\n";
      return 1;
    }
  }
  int failed = 0;
  for (const engine::AudioClip& clip : SoundBank::Build()) {
    const auto file = dir / (clip.name + ".wav");
    if (!engine::WriteWav(file, clip)) {
      std::cerr << "cannot write " << file.string() << '\n';
      ++failed;
      continue;
    }
    std::cout << file.string() << '\t' << clip.seconds() << " s\t" << clip.bytes() << " bytes\n";
  }
  return failed == 0 ? 0 : 1;
}
