/*
 * Keeps integer values in memory on the calling thread and passes numbered text snapshots of them
 * to a worker job that writes the file. A change sets dirty_, Queue turns that into held_,
 * HandOver serializes the values and posts the job, and Collect brings the outcome back later. The
 * mutex guards just the snapshot and result fields shared with the job; values_ and the flags have
 * no lock, so the store must be used from one thread.
 */
#include "engine/prefs/PrefStore.h"

#include "engine/core/Log.h"
#include "engine/prefs/PrefsFile.h"

#include <system_error>

namespace engine {

PrefStore::PrefStore(std::filesystem::path file, std::unique_ptr<Worker> worker)
    : file_(std::move(file)), clock_([] { return std::chrono::steady_clock::now(); }), worker_(std::move(worker)) {}

// Sends out a save that is still held, but not changes that were never queued: callers flush first
// if those matter.
PrefStore::~PrefStore() {
  HandOver(true);
  worker_->WaitIdle();
}

void PrefStore::Load() {
  // The old state must be written and its result collected before the reset below, or a late
  // failure would mark the newly loaded values dirty.
  HandOver(true);
  worker_->WaitIdle();
  Collect();
  values_.clear();
  used_.clear();
  dirty_ = false;
  protectFile_ = false;

  // A crash between writing and renaming leaves these behind; the real file
  // is still the last good one.
  prefs_file::RemoveLeftoverTemps(file_);

  prefs_file::ReadResult read = prefs_file::Read(file_);
  switch (read.status) {
    case prefs_file::ReadResult::Status::Missing: return;
    case prefs_file::ReadResult::Status::Unreadable: {
      std::string error;
      std::filesystem::path moved = prefs_file::MoveAside(file_, error);
      if (moved.empty()) {
        protectFile_ = true;
        Log::Error(
            "preferences file {} is unreadable ({}) and could not be moved aside ({}); "
            "starting from defaults and not saving over it",
            file_.string(), read.reason, error);
      } else {
        Log::Warn("preferences file {} was unreadable ({}); moved it to {} and started from defaults", file_.string(),
                  read.reason, moved.string());
      }
      return;
    }
    case prefs_file::ReadResult::Status::Ok: break;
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
  // Asking counts as use even when the key is absent, which keeps TextForDisk from dropping it
  // later.
  used_.insert(key);
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void PrefStore::SetInt(const std::string& key, int value) {
  auto [it, inserted] = values_.try_emplace(key, value);
  if (inserted) used_.insert(key);
  if (!inserted) {
    // Setting an equal value leaves the store clean, so it causes no write.
    if (it->second == value) return;
    it->second = value;
  }
  dirty_ = true;
}

bool PrefStore::HasKey(const std::string& key) const {
  used_.insert(key);
  return values_.contains(key);
}

void PrefStore::DeleteKey(const std::string& key) {
  if (values_.erase(key) > 0) dirty_ = true;
}

void PrefStore::DeleteAll() {
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
}

std::vector<std::string> PrefStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (const auto& [key, value] : values_) keys.push_back(key);
  return keys;
}

void PrefStore::Collect() {
  uint64_t finished = 0;
  bool ok = true;
  std::string error;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Equal numbers mean no snapshot has ended since the last call. If several have, only the
    // newest result is seen.
    if (finished_ == collected_) return;
    finished = finished_;
    ok = finishedOk_;
    error = finishedError_;
  }
  collected_ = finished;
  if (!ok) {
    // Only the newest snapshot matters: a newer one may still be on its way.
    if (finished == queued_) dirty_ = true;
    // Runs for an outdated snapshot too: if 4 failed while 5 is queued, dirty_ stays as it was but
    // the retry wait still starts.
    NoteFailure(error);
    return;
  }
  if (failureLogged_) Log::Info("saved preferences to {} again", file_.string());
  hasFailed_ = false;
  failureLogged_ = false;
  lastError_.clear();
}

void PrefStore::NoteFailure(const std::string& error) {
  hasFailed_ = true;
  // Each failure restarts the retry wait, while the log line appears once until a save succeeds.
  lastFailure_ = clock_();
  lastError_ = error;
  if (failureLogged_) return;
  failureLogged_ = true;
  Log::Error("could not save preferences to {}: {}; keeping them in memory and retrying", file_.string(), error);
}

bool PrefStore::TextForDisk(std::string& text, std::string& error) {
  text = prefs_file::Serialize(values_);
  if (text.size() <= prefs_file::kMaxBytes) return true;
  // Keys from elsewhere that nothing here reads or writes: without them the
  // file stays one that can be read back.
  std::vector<std::string> foreign;
  for (const auto& [key, value] : values_) {
    if (!used_.contains(key)) foreign.push_back(key);
  }
  if (!foreign.empty()) {
    // The dropped keys leave memory as well, so later reads of them give defaults.
    for (const std::string& key : foreign) values_.erase(key);
    if (!droppedLogged_) {
      droppedLogged_ = true;
      Log::Warn("preferences file {} would exceed 1 MiB; dropped {} entries the game does not use (such as '{}')",
                file_.string(), foreign.size(), foreign.front());
    }
    text = prefs_file::Serialize(values_);
    if (text.size() <= prefs_file::kMaxBytes) return true;
  }
  // It could never be read back; keep the last file that can.
  error = "the preferences would exceed 1 MiB";
  return false;
}

bool PrefStore::Queue(Retry retry) {
  Collect();
  // A held save must go on even when nothing changed since, or it would never leave.
  if (!dirty_ && !held_) return true;
  if (protectFile_ || inMemoryOnly_) return false;
  if (retry == Retry::Throttled && hasFailed_ && clock_() - lastFailure_ < kRetryInterval) return false;
  if (dirty_) {
    // No copy is made yet: the text is built in HandOver, so edits made while the save is held go
    // out with it.
    held_ = true;
    dirty_ = false;
  }
  return HandOver(false);
}

bool PrefStore::HandOver(bool now) {
  if (!held_ || protectFile_ || inMemoryOnly_) return true;
  bool rides = false;  // a write job is posted and has not taken its snapshot yet
  {
    std::lock_guard<std::mutex> lock(mutex_);
    rides = jobPosted_ && waiting_ != taken_;
  }
  const auto time = clock_();
  // With the last write handed over at 0 ms, a call at 5 ms leaves held_ set and reports success;
  // one at 20 ms goes through.
  if (!now && !rides && lastHanded_ && time - *lastHanded_ < kMinWriteSpacing) return true;

  std::string text, error;
  held_ = false;
  if (!TextForDisk(text, error)) {
    dirty_ = true;
    NoteFailure(error);
    return false;
  }
  const uint64_t snapshot = ++queued_;
  bool post = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    waitingText_ = std::move(text);
    waiting_ = snapshot;
    // Tested and set under the lock WriteWaiting holds when it clears the flag, so no snapshot is
    // left without a job.
    post = !jobPosted_;
    jobPosted_ = true;
  }
  if (post) worker_->Post([this] { WriteWaiting(); });
  // A snapshot that replaces a waiting one adds no write, so it does not restart the spacing.
  if (!rides) lastHanded_ = time;
  return true;
}

bool PrefStore::Flush(Retry retry) {
  bool queued = Queue(retry);
  if (queued) queued = HandOver(true);
  worker_->WaitIdle();
  Collect();
  // Collect has just set dirty_ again if this save failed.
  return queued && !dirty_;
}

void PrefStore::WaitForWriter() {
  HandOver(true);
  worker_->WaitIdle();
  Collect();
}

void PrefStore::WriteWaiting() {
  for (;;) {
    std::string text;
    uint64_t snapshot = 0;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (waiting_ == taken_) {
        jobPosted_ = false;
        return;
      }
      text = std::move(waitingText_);
      // Numbers may be skipped: if 3 and 4 arrive while 2 is being written, the next one taken is
      // 4.
      snapshot = taken_ = waiting_;
    }
    std::string error;
    // Written without the lock, so the game thread can hand over newer text during slow disk work.
    const bool ok = prefs_file::WriteAtomically(file_, text, error);
    std::lock_guard<std::mutex> lock(mutex_);
    finished_ = snapshot;
    finishedOk_ = ok;
    finishedError_ = std::move(error);
  }
}

}  // namespace engine
