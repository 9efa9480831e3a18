/*
 * Takes an exclusive flock on a file in the data folder without waiting, and keeps the descriptor
 * in fd_ for as long as the lock is wanted. Only a Held result sets fd_; the other results leave
 * nothing open. The process id in the file serves the message alone, since the kernel's lock
 * decides who holds the folder.
 */
#include "engine/platform/FolderLock.h"

#include "engine/core/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

FolderLock::~FolderLock() { Release(); }

FolderLock::Result FolderLock::Acquire(const std::filesystem::path& folder, std::string& why) {
  // A flock belongs to one opening of the file, so a second Acquire would otherwise collide with
  // this object's own lock and report InUse.
  Release();
  const std::filesystem::path file = folder / kFileName;
  std::string error;
  int fd = Files::OpenRegular(file, O_RDWR | O_CREAT | O_NOFOLLOW, error);
  bool writable = fd >= 0;
  // A folder we may not write to: a lock file already there still locks.
  if (fd < 0 && (errno == EROFS || errno == EACCES)) fd = Files::OpenRegular(file, O_RDONLY | O_NOFOLLOW, error);
  if (fd < 0) {
    why = "cannot open the lock file " + file.string() + " (" + error + ")";
    return Result::Unavailable;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int lockError = errno;
    if (lockError != EWOULDBLOCK) {
      why = "cannot lock " + file.string() + " (" + std::strerror(lockError) + ")";
      ::close(fd);
      return Result::Unavailable;
    }
    // The holder wrote its process id when it took the lock.
    char text[32] = {};
    ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    ::close(fd);
    std::string pid;
    for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9'; ++i) pid += text[i];
    why = "the data folder " + folder.string() + " is in use by another morph-runner" +
          (pid.empty() ? std::string() : " (process " + pid + ")") + "; use another --data-dir";
    return Result::InUse;
  }
  const std::string pid = std::to_string(::getpid()) + "\n";
  // Written only once the lock is ours, so a losing process never wipes the holder's id. Emptying
  // first keeps old digits from trailing a shorter id.
  if (writable && ::ftruncate(fd, 0) == 0) Files::WriteAll(fd, pid.data(), pid.size());
  fd_ = fd;
  return Result::Held;
}

void FolderLock::Release() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing lets go of the lock
  fd_ = -1;
}

}  // namespace engine
