#pragma once
// The game's one preference store, reached from anywhere. Open binds it to a
// file; before that, reads give defaults and writes live in memory only.
#include "engine/prefs/PrefStore.h"

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class PlayerPrefs {
 public:
  // Flushes a store already open, then loads `file`.
  static void Open(const std::filesystem::path& file);
  // Flushes and drops the store (and the engine binding); for tests and shutdown.
  static void Close();
  static bool isOpen();

  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetInt(const std::string& key, int value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static std::vector<std::string> Keys();
  // Saves now if anything changed and waits until it is on disk (after a
  // failed save, not before the retry wait is over); false when nothing was
  // saved or nothing is open.
  static bool Save();
  // Waits until what was queued is on disk (tests).
  static void WaitForWriter();

  // Queues a save at the end of every frame that changed something (the
  // frame does not wait for it), and saves and waits on application pause
  // and quit. Call once after Open; calling again is harmless.
  static void BindToEngine();

  // The open store, or nullptr.
  static PrefStore* store();
};

}  // namespace engine
