// render-sounds DIR: writes every sound the game makes as a WAV file into
// DIR, to listen to or inspect (for example with `sox FILE -n stat`).
#include "engine/audio/Wav.h"
#include "world/SoundBank.h"

#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: render-sounds DIR\n";
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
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
