/*
 * Works out a default data folder from the environment, creates folders on request, and keeps the
 * chosen one in a single static path. DefaultDataFolder and EnsureFolder leave that path alone; a
 * folder takes effect only through SetDataFolder.
 */
#include "engine/platform/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

namespace engine::Paths {
namespace {

std::filesystem::path& Current() {
  static std::filesystem::path folder = ".";
  return folder;
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  // Services and some containers run without HOME; the password entry still knows.
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
      *found->pw_dir) {
    // pw_dir points into buffer, so it must be copied into the returned string before buffer goes.
    return found->pw_dir;
  }
  return "";
}

}  // namespace

std::filesystem::path DefaultDataFolder(const std::string& appName) {
  // Relative values are to be ignored, so a stray "XDG_DATA_HOME=." does not
  // scatter data folders around.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg == '/') return std::filesystem::path(xdg) / appName;
  std::string home = HomeFolder();
  if (home.empty()) return {};
  return std::filesystem::path(home) / ".local" / "share" / appName;
}

std::string EnsureFolder(const std::filesystem::path& folder) {
  if (folder.empty()) return "no folder given";
  std::error_code ec;
  // A check that fails counts as "no" here and below, so create_directories gets to run and give
  // the reason.
  if (std::filesystem::is_directory(folder, ec)) return "";
  if (std::filesystem::exists(folder, ec)) return "it exists and is not a folder";
  std::filesystem::create_directories(folder, ec);
  if (ec) return ec.message();
  if (!std::filesystem::is_directory(folder, ec)) return "it could not be made";
  return "";
}

void SetDataFolder(const std::filesystem::path& folder) { Current() = folder; }

// This refers to the stored path itself, so a later SetDataFolder changes what the holder sees.
const std::filesystem::path& DataFolder() { return Current(); }

}  // namespace engine::Paths
