#pragma once
// Reading and writing prefs.json: a JSON object of key -> 32-bit integer.
// Kept apart from the store so the file rules can be read in one place.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace engine::prefs_file {

// A larger file is not ours; reading stops here instead of slurping it.
inline constexpr size_t kMaxBytes = 1u << 20;

struct ReadResult {
  enum class Status { Missing, Ok, Unreadable };
  Status status = Status::Missing;
  std::map<std::string, int> values;
  std::vector<std::string> badKeys;  // entries that are not 32-bit integers, file order
  std::string reason;                // why the file is unreadable
};

ReadResult Read(const std::filesystem::path& file);

// The JSON text Read accepts back.
std::string Serialize(const std::map<std::string, int>& values);

// Writes `text` to `file` so that a crash at any moment leaves either the old
// or the new file: write a sibling .tmp, fsync, rename over, fsync the folder.
// On failure the old file is untouched, the .tmp is gone, and `error` says why.
bool WriteAtomically(const std::filesystem::path& file, const std::string& text, std::string& error);

std::filesystem::path TempPathFor(const std::filesystem::path& file);

// Renames a bad file out of the way to <file>.broken-YYYYMMDD-HHMMSS[-N],
// never over an earlier one. Returns the new path, or empty with `error` set.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::string& error);

}  // namespace engine::prefs_file
