/*
 * Works on raw descriptors that the caller owns: opening, writing in full, and moving a full file
 * aside. RotateWhenFull builds on OlderName and OpenRegular, but never measures the file, so the
 * caller must add what it writes to the size it passes in.
 */
#include "engine/core/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine::Files {

int OpenRegular(const std::filesystem::path& path, int flags, std::string& why, mode_t mode) {
  int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, mode);
  if (fd < 0) {
    // A FIFO opened for writing with no reader says ENXIO instead of waiting.
    const int error = errno;
    why = error == ENXIO ? "it is not a regular file" : std::strerror(error);
    errno = error;
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int error = errno;
    why = std::strerror(error);
    ::close(fd);
    // close may change errno, so the fstat error is put back for the caller.
    errno = error;
    return -1;
  }
  // The test is on the open descriptor, not the path, so the file cannot be swapped between test
  // and use.
  if (!S_ISREG(st.st_mode)) {
    why = "it is not a regular file";
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  const int status = ::fcntl(fd, F_GETFL);
  if (status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
  return fd;
}

bool WriteAll(int fd, const char* bytes, size_t size) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::write(fd, bytes + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = EIO;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

std::filesystem::path OlderName(const std::filesystem::path& path) {
  std::filesystem::path older = path;
  older.replace_filename(path.stem().string() + ".1" + path.extension().string());
  return older;
}

int RotateWhenFull(int fd, const std::filesystem::path& path, off_t limit, off_t& size) {
  if (fd < 0 || size < limit) return fd;
  if (::rename(path.c_str(), OlderName(path).c_str()) == 0) {
    std::string why;
    // The old descriptor stays open until the new one exists, so a failure here still leaves fd to
    // fall back on.
    const int fresh = OpenRegular(path, O_WRONLY | O_APPEND | O_CREAT, why);
    if (fresh >= 0) {
      ::close(fd);
      size = 0;
      return fresh;
    }
  }
  if (::ftruncate(fd, 0) == 0) size = 0;
  return fd;
}

}  // namespace engine::Files
