#pragma once
// The size of what is drawn, in pixels. Set by the shell; headless runs use
// the UI's reference resolution.
namespace engine {

struct Screen {
  static inline int width = 1080;
  static inline int height = 1920;
  static inline float dpi = 160.0f;
};

}  // namespace engine
