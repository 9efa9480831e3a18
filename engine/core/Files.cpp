/*
 * Opens regular files without waiting and writes whole buffers to descriptors, each failure
 * leaving errno for the caller.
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
  // The check is made on the open descriptor, not the path, so it holds for the very file that is
  // returned.
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int error = errno;
    why = std::strerror(error);
    ::close(fd);
    // Closing may change errno, so the saved value is put back.
    errno = error;
    return -1;
  }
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
    // Counted as an error, since no progress here would keep the loop turning.
    if (n == 0) {
      errno = EIO;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace engine::Files
