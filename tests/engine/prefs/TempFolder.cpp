/*
 * Gives a test its own directory and whole-file helpers that work on raw bytes, so exact contents
 * can be compared. The constructor makes the directory and the destructor deletes it with
 * everything inside.
 */
#include "tests/engine/prefs/TempFolder.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace prefs_test {

TempFolder::TempFolder() {
  static int counter = 0;
  // The process id keeps parallel runs apart, the counter folders within one process:
  // mr-prefs-412-1, then mr-prefs-412-2.
  path_ = std::filesystem::temp_directory_path() /
          ("mr-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // Restores access a test may have taken away, which could block the removal; the error_code
  // overloads report failure without throwing from the destructor.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
  std::filesystem::remove_all(path_, ec);
}

std::vector<std::string> TempFolder::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace prefs_test
