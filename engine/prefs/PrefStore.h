#pragma once
// Integer preferences by string key, kept in memory and saved to one JSON
// file. Writes only mark the store dirty; Queue hands a copy of what changed
// to a background writer and returns at once, Flush also waits for it. Each
// save is atomic, and saves reach the disk in the order they were made; one
// made while the writer is busy replaces an older one still waiting, so only
// the newest state is ever written next. Outside trouble (a broken file, a full
// or read-only disk) is logged once and never loses what is in memory.
#include "engine/core/Worker.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace engine {

class PrefStore {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  // How long a failed save waits before the next attempt, so a read-only
  // disk does not cost a write every frame.
  static constexpr std::chrono::milliseconds kRetryInterval{1000};
  // At most one new write per this span; what changes meanwhile is held and
  // goes out with the next one. A player's saves come seconds apart; only a
  // run faster than real time (headless) saves more often, and its disk is
  // spared writes nobody would miss. Flush and the writer's wait never hold.
  static constexpr std::chrono::milliseconds kMinWriteSpacing{20};

  enum class Retry { Throttled, Now };

  // The worker runs the writes (by default a thread of its own).
  explicit PrefStore(std::filesystem::path file, std::unique_ptr<Worker> worker = Worker::Create());
  // Waits for the save under way.
  ~PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  // Replaces what is in memory with the file. A missing file gives an empty
  // store; an unreadable one is moved aside; bad entries are dropped.
  void Load();

  int GetInt(const std::string& key, int defaultValue = 0) const;
  void SetInt(const std::string& key, int value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // Every key, in order.
  std::vector<std::string> Keys() const;

  // Changed since the last save was queued (or since a queued one failed).
  bool dirty() const { return dirty_; }

  // If dirty, queues a save and returns without waiting: a copy goes to the
  // writer now, or, when the last write began less than kMinWriteSpacing ago
  // and the writer has nothing waiting, with a later call (the game calls this
  // every frame). False when a save was due and could not be queued (the retry
  // wait after a failure, or a file that must not be written over). Failures
  // of earlier saves are picked up here and make the store dirty again.
  bool Queue(Retry retry = Retry::Throttled);
  // Queues as above and waits until the writer is done. Returns false when a
  // save was due and did not happen; the store then stays dirty. `Retry::Now`
  // skips the wait after a failure (pause and quit may be the last chance).
  bool Flush(Retry retry = Retry::Throttled);
  // Waits until what was queued is written, without queueing anything new.
  void WaitForWriter();

  const std::filesystem::path& path() const { return file_; }
  // From now on the file is never written, and changes stay in memory: for a
  // game that could not lock its data folder, where another may be saving.
  void KeepInMemory() { inMemoryOnly_ = true; }
  bool inMemoryOnly() const { return inMemoryOnly_; }
  // Why the newest failed save failed ("" when none has).
  const std::string& lastError() const { return lastError_; }
  Worker& worker() { return *worker_; }

  // Tests drive the retry wait with their own clock.
  void SetClock(Clock clock) { clock_ = std::move(clock); }

 private:
  // Game thread: takes in what the writer finished.
  void Collect();
  void NoteFailure(const std::string& error);
  // Gives the writer the newest state if a save is held, at once when `now`
  // or when it costs no extra write, else once the spacing has passed.
  bool HandOver(bool now);
  // The text to write; drops keys nobody asked for when it would not fit.
  bool TextForDisk(std::string& text, std::string& error);
  // Writer: writes the newest snapshot until none is waiting.
  void WriteWaiting();

  std::filesystem::path file_;
  std::map<std::string, int> values_;
  // Keys read or written since the store was loaded: the ones in use.
  mutable std::set<std::string> used_;
  bool dirty_ = false;
  // The file could not be read nor moved aside: never save over it.
  bool protectFile_ = false;
  bool inMemoryOnly_ = false;
  std::string lastError_;
  bool failureLogged_ = false;
  bool hasFailed_ = false;
  bool droppedLogged_ = false;
  std::chrono::steady_clock::time_point lastFailure_{};
  Clock clock_;
  // A save was queued but not yet handed to the writer (see kMinWriteSpacing).
  bool held_ = false;
  std::optional<std::chrono::steady_clock::time_point> lastHanded_;  // none before the first write
  uint64_t queued_ = 0;                                              // snapshots handed to the writer
  uint64_t collected_ = 0;

  // Shared with the writer.
  std::mutex mutex_;
  std::string waitingText_;
  uint64_t waiting_ = 0;  // the newest snapshot handed over
  uint64_t taken_ = 0;    // the newest one the writer took
  bool jobPosted_ = false;
  uint64_t finished_ = 0;  // the newest one written or failed
  bool finishedOk_ = true;
  std::string finishedError_;

  std::unique_ptr<Worker> worker_;  // last: gone first, while what it uses exists
};

}  // namespace engine
