/*
 * Queues screenshot paths and turns the device's pixels into PNG files. CaptureScreenshot only
 * stores the path; ProcessPending, run once the frame is drawn, hands each one to WriteNow, which
 * reads the pixels back and passes them to WritePng. Failures are logged where they occur and not
 * retried.
 */
#include "engine/render/ScreenCapture.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine {

namespace {
std::vector<std::string>& Pending() {
  static std::vector<std::string> pending;
  return pending;
}
}  // namespace

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  // The cast makes the product a size_t: 30000 x 30000 x 4 bytes would overflow an int. A larger
  // buffer passes, its surplus unread.
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
    Log::Error("Screenshot {}: no image to write", path);
    return false;
  }
  // The folder must be there already: a mistyped path does not grow folders.
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  std::error_code ec;
  if (!parent.empty() && !std::filesystem::is_directory(parent, ec)) {
    Log::Error("Screenshot {}: the folder {} does not exist; not written", path, parent.string());
    return false;
  }
  // GL's first row is the bottom one; image files start at the top.
  const size_t stride = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> flipped(stride * height);
  for (int y = 0; y < height; ++y) {
    // With height 3, output rows 0, 1, 2 come from input rows 2, 1, 0.
    std::copy_n(rgba.data() + (height - 1 - y) * stride, stride, flipped.data() + y * stride);
  }
  // Encoded in memory before the file is opened: opening truncates, so a failed encode leaves an
  // existing file as it was.
  std::string png;
  // stb takes a plain function pointer, so the lambda cannot capture; the string travels through
  // context instead.
  auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &png, width, height, 4, flipped.data(), static_cast<int>(stride))) {
    Log::Error("Screenshot {}: cannot encode the image", path);
    return false;
  }
  // Never waits at the open (a FIFO without a reader); every write and the
  // close are checked, so a full disk is reported, not taken for success.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
  if (fd < 0) {
    Log::Error("Screenshot {}: cannot write the file ({})", path, std::strerror(errno));
    return false;
  }
  // Non-blocking mode was for the open alone. Left on, a write to a full pipe would fail with
  // EAGAIN rather than wait.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  bool ok = Files::WriteAll(fd, png.data(), png.size());
  // Saved at once, since close may overwrite errno. The close runs whether or not the write
  // worked, but its error is reported only when the write had none.
  int error = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    Log::Error("Screenshot {}: cannot write the file ({})", path, std::strerror(error));
    return false;
  }
  return true;
}

bool ScreenCapture::CaptureScreenshot(const std::string& path) {
  if (path.empty()) {
    Log::Error("Screenshot: no file name given");
    return false;
  }
  if (!RenderDevice::Current().drawsPixels()) {
    Log::Error("Screenshot {} not taken: the {} render device draws no pixels (headless run)", path,
               RenderDevice::Current().name());
    return false;
  }
  Pending().push_back(path);
  return true;
}

bool ScreenCapture::WriteNow(const std::string& path, int width, int height) {
  std::vector<uint8_t> rgba;
  if (!RenderDevice::Current().ReadPixels(width, height, rgba)) {
    Log::Error("Screenshot {}: cannot read the frame from the {} device", path, RenderDevice::Current().name());
    return false;
  }
  bool ok = WritePng(path, width, height, rgba);
  if (ok) Log::Info("Screenshot written to {}", path);
  return ok;
}

void ScreenCapture::ProcessPending(int width, int height) {
  if (Pending().empty()) return;
  std::vector<std::string> now;
  // Swapping empties the queue first, so a path added while these are written waits for the next
  // call and does not disturb the loop.
  now.swap(Pending());
  for (const std::string& path : now) WriteNow(path, width, height);
}

size_t ScreenCapture::pendingCount() { return Pending().size(); }

void ScreenCapture::ClearPending() { Pending().clear(); }

}  // namespace engine
