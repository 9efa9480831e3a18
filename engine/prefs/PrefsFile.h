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
// or the new file: write a sibling temporary of a name no one else uses,
// fsync, rename over, fsync the folder. A symbolic link is written through:
// its target gets the new text and the link stays. On failure the old file is
// untouched, the temporary is gone, and `error` says why.
bool WriteAtomically(const std::filesystem::path& file, const std::string& text, std::string& error);

// Temporaries of `file` are named <file>.tmp followed by a unique ending.
bool IsTempFor(const std::filesystem::path& file, const std::filesystem::path& candidate);
// Removes the temporaries of `file` that a crash left behind (files only).
void RemoveLeftoverTemps(const std::filesystem::path& file);
// The temporaries of `file` there are now, of any kind.
std::vector<std::filesystem::path> TempsOf(const std::filesystem::path& file);

// Renames a bad file out of the way to <file>.broken-YYYYMMDD-HHMMSS[-N],
// never over an earlier one. Returns the new path, or empty with `error` set.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::string& error);

}  // namespace engine::prefs_file
