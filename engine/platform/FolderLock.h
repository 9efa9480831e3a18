#pragma once
// One game per data folder: an advisory lock on a file in the folder, held
// for the life of the process. Two games on one folder would save over each
// other's progress. The kernel lets go of the lock when the process ends in
// any way, so a killed game never blocks the next start.
#include <filesystem>
#include <string>

namespace engine {

class FolderLock {
 public:
  FolderLock() = default;
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // The lock file's name in the data folder.
  static constexpr const char* kFileName = "instance.lock";

  enum class Result {
    Held,
    InUse,        // another process holds it
    Unavailable,  // no lock file can be had (a read-only folder, where no game can save)
  };
  // Takes the lock on `folder`. Unless held, `why` says so in one line: the
  // folder is in use (naming the process when the lock file knows it), or the
  // lock file cannot be opened.
  Result Acquire(const std::filesystem::path& folder, std::string& why);
  void Release();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace engine
