#include "engine/platform/FolderLock.h"

#include "engine/core/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace engine {
namespace {

// What lstat found at the lock file's name, in a few words, or "" for a file we can lock.
std::string Untrusted(const struct stat& st) {
  if (S_ISLNK(st.st_mode)) return "a link";
  if (S_ISFIFO(st.st_mode)) return "a FIFO";
  if (S_ISSOCK(st.st_mode)) return "a socket";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
  if (S_ISREG(st.st_mode) && st.st_nlink > 1) return "a second name of another file";
  return "";
}

// Removes the odd name at `file` while holding a lock on the folder itself,
// so two games starting together never remove a lock file the other has just
// made. "" or why it could not.
std::string RemoveUntrusted(const std::filesystem::path& folder, const std::filesystem::path& file) {
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return std::strerror(errno);
  // Held for a moment only; a folder locked for long is someone else's business.
  bool locked = false;
  for (int i = 0; i < 200 && !locked; ++i) {
    locked = ::flock(dir, LOCK_EX | LOCK_NB) == 0;
    if (!locked) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::string error;
  if (!locked) {
    error = "the folder stays locked";
  } else {
    struct stat st {};
    // Looked at again under the folder's lock: only what is still odd goes.
    if (::lstat(file.c_str(), &st) == 0 && !Untrusted(st).empty() && ::unlink(file.c_str()) != 0 && errno != ENOENT) {
      error = std::strerror(errno);
    }
  }
  ::close(dir);  // lets go of the folder's lock
  return error;
}

}  // namespace

FolderLock::~FolderLock() { Release(); }

FolderLock::Result FolderLock::Acquire(const std::filesystem::path& folder, std::string& why) {
  Release();
  why.clear();
  const std::filesystem::path file = folder / kFileName;
  // A few rounds: another game may replace what we looked at meanwhile.
  for (int round = 0; round < 8; ++round) {
    struct stat st {};
    if (::lstat(file.c_str(), &st) == 0) {
      if (S_ISDIR(st.st_mode)) {
        why = "the lock file " + file.string() + " is a folder; remove it, or use another --data-dir";
        return Result::Refused;
      }
      if (const std::string odd = Untrusted(st); !odd.empty()) {
        if (std::string error = RemoveUntrusted(folder, file); !error.empty()) {
          why = "cannot replace the lock file " + file.string() + ", which is " + odd + " (" + error + ")";
          return Result::Unavailable;
        }
        why = "the lock file " + file.string() + " was " + odd + "; replaced it with a plain file";
        continue;
      }
    }
    std::string error;
    int fd = Files::OpenRegular(file, O_RDWR | O_CREAT | O_NOFOLLOW, error);
    bool writable = fd >= 0;
    // A folder we may not write to: a lock file already there still locks.
    if (fd < 0 && (errno == EROFS || errno == EACCES)) fd = Files::OpenRegular(file, O_RDONLY | O_NOFOLLOW, error);
    if (fd < 0) {
      // Something odd appeared at the name since we looked: look again.
      if (errno == ELOOP || errno == EINVAL || errno == ENXIO) continue;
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
    // The lock counts only if the name still leads to the file we locked.
    struct stat heldStat {
    }, named{};
    if (::fstat(fd, &heldStat) != 0 || ::lstat(file.c_str(), &named) != 0 || heldStat.st_dev != named.st_dev ||
        heldStat.st_ino != named.st_ino || !Untrusted(named).empty()) {
      ::close(fd);
      continue;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (writable && ::ftruncate(fd, 0) == 0) Files::WriteAll(fd, pid.data(), pid.size());
    fd_ = fd;
    return Result::Held;
  }
  why = "cannot take the lock " + file.string() + " (what is there keeps changing)";
  return Result::Unavailable;
}

void FolderLock::Release() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing lets go of the lock
  fd_ = -1;
}

}  // namespace engine
