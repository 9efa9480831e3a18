#pragma once
// Screenshots as PNG. CaptureScreenshot asks for the next drawn frame; the
// render system writes it in the Capture phase, after the UI and the
// overlays are drawn and before the shell shows the frame.
#include <string>
#include <vector>

namespace engine {

class ScreenCapture {
 public:
  // False (with a logged error) when the current device draws no pixels
  // (headless) or the path is empty; the file is written at the end of this
  // frame's drawing, or the next one if that has passed. Parent folders are made.
  static bool CaptureScreenshot(const std::string& path);
  // Reads what the current device has drawn and writes it now. For tests,
  // tools and the Capture phase.
  static bool WriteNow(const std::string& path, int width, int height);
  // Writes every pending request; the render system calls it.
  static void ProcessPending(int width, int height);
  static size_t pendingCount();
  static void ClearPending();
};

// RGBA rows bottom first (GL order), written top first as image files are.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgbaBottomUp);

}  // namespace engine
