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
    Refused,      // a folder stands at the lock file's name: the player must look at it
    Unavailable,  // no lock file can be had (a read-only folder): this game must not save
  };
  // Takes the lock on `folder`. Unless held, `why` says so in one line: the
  // folder is in use (naming the process when the lock file knows it), or the
  // lock file cannot be had. Whatever else stands at the lock file's name (a
  // link, a FIFO, a device, a second name of another file) is not trusted:
  // it is replaced by a plain file, and `why` then says what was replaced.
  Result Acquire(const std::filesystem::path& folder, std::string& why);
  void Release();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace engine
