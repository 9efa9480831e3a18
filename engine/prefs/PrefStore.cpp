#include "engine/prefs/PrefStore.h"

#include "engine/core/Log.h"
#include "engine/prefs/PrefsFile.h"

#include <system_error>

namespace engine {

PrefStore::PrefStore(std::filesystem::path file)
    : file_(std::move(file)), clock_([] { return std::chrono::steady_clock::now(); }) {}

void PrefStore::Load() {
  values_.clear();
  dirty_ = false;
  protectFile_ = false;

  // A crash between writing and renaming leaves this behind; the real file is
  // still the last good one.
  std::error_code ec;
  const std::filesystem::path tmp = prefs_file::TempPathFor(file_);
  if (std::filesystem::is_regular_file(std::filesystem::symlink_status(tmp, ec))) {
    std::filesystem::remove(tmp, ec);
  }

  prefs_file::ReadResult read = prefs_file::Read(file_);
  switch (read.status) {
    case prefs_file::ReadResult::Status::Missing:
      return;
    case prefs_file::ReadResult::Status::Unreadable: {
      std::string error;
      std::filesystem::path moved = prefs_file::MoveAside(file_, error);
      if (moved.empty()) {
        protectFile_ = true;
        Log::Error("preferences file {} is unreadable ({}) and could not be moved aside ({}); "
                   "starting from defaults and not saving over it",
                   file_.string(), read.reason, error);
      } else {
        Log::Warn("preferences file {} was unreadable ({}); moved it to {} and started from defaults",
                  file_.string(), read.reason, moved.string());
      }
      return;
    }
    case prefs_file::ReadResult::Status::Ok:
      break;
  }

  values_ = std::move(read.values);
  if (!read.badKeys.empty()) {
    std::string keys;
    for (const std::string& k : read.badKeys) {
      if (!keys.empty()) keys += ", ";
      keys += k;
    }
    Log::Warn("preferences file {}: ignored entries that are not 32-bit integers: {}", file_.string(), keys);
    dirty_ = true;  // the next flush writes the file back clean
  }
}

int PrefStore::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void PrefStore::SetInt(const std::string& key, int value) {
  auto [it, inserted] = values_.try_emplace(key, value);
  if (!inserted) {
    if (it->second == value) return;
    it->second = value;
  }
  dirty_ = true;
}

bool PrefStore::HasKey(const std::string& key) const { return values_.contains(key); }

void PrefStore::DeleteKey(const std::string& key) {
  if (values_.erase(key) > 0) dirty_ = true;
}

void PrefStore::DeleteAll() {
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
}

bool PrefStore::Flush(Retry retry) {
  if (!dirty_) return true;
  if (protectFile_) return false;
  const auto now = clock_();
  if (retry == Retry::Throttled && hasFailed_ && now - lastFailure_ < kRetryInterval) return false;

  std::string error;
  std::string text = prefs_file::Serialize(values_);
  bool ok = false;
  if (text.size() > prefs_file::kMaxBytes) {
    // It could never be read back; keep the last file that can.
    error = "the preferences would exceed 1 MiB";
  } else {
    ok = prefs_file::WriteAtomically(file_, text, error);
  }

  if (!ok) {
    hasFailed_ = true;
    lastFailure_ = now;
    if (!failureLogged_) {
      failureLogged_ = true;
      Log::Error("could not save preferences to {}: {}; keeping them in memory and retrying",
                 file_.string(), error);
    }
    return false;
  }
  if (failureLogged_) Log::Info("saved preferences to {} again", file_.string());
  hasFailed_ = false;
  failureLogged_ = false;
  dirty_ = false;
  return true;
}

}  // namespace engine
