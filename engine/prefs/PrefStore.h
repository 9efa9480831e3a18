#pragma once
// Integer preferences by string key, kept in memory and saved to one JSON
// file. Writes only mark the store dirty; Flush saves, atomically, and only
// when something changed. Outside trouble (a broken file, a full or read-only
// disk) is logged once and never loses what is in memory.
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace engine {

class PrefStore {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  // How long a failed save waits before the next attempt, so a read-only
  // disk does not cost a write every frame.
  static constexpr std::chrono::milliseconds kRetryInterval{1000};

  enum class Retry { Throttled, Now };

  explicit PrefStore(std::filesystem::path file);

  // Replaces what is in memory with the file. A missing file gives an empty
  // store; an unreadable one is moved aside; bad entries are dropped.
  void Load();

  int GetInt(const std::string& key, int defaultValue = 0) const;
  void SetInt(const std::string& key, int value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  bool dirty() const { return dirty_; }

  // Saves if dirty. Returns false when a save was due and did not happen;
  // the store then stays dirty. `Retry::Now` skips the wait after a failure
  // (pause and quit may be the last chance to save).
  bool Flush(Retry retry = Retry::Throttled);

  const std::filesystem::path& path() const { return file_; }

  // Tests drive the retry wait with their own clock.
  void SetClock(Clock clock) { clock_ = std::move(clock); }

 private:
  std::filesystem::path file_;
  std::map<std::string, int> values_;
  bool dirty_ = false;
  // The file could not be read nor moved aside: never save over it.
  bool protectFile_ = false;
  bool failureLogged_ = false;
  bool hasFailed_ = false;
  std::chrono::steady_clock::time_point lastFailure_{};
  Clock clock_;
};

}  // namespace engine
