#pragma once
// The size of what is drawn, in pixels. Set by the shell; headless runs use
// the UI's reference resolution. In a window wider than a phone the game is
// drawn in a centred portrait area: `left` and `bottom` place that area in
// the window, whose own size is `windowWidth` x `windowHeight`.
// `keepAwake` is the game's wish that the screen neither dims nor locks (a
// live run): the browser shell holds a screen wake lock for it while the page
// is shown; the desktop window keeps the screen on anyway, so it ignores it.
namespace engine {

struct Screen {
  static inline int width = 1080;
  static inline int height = 1920;
  static inline float dpi = 160.0f;
  static inline int left = 0;
  static inline int bottom = 0;
  static inline int windowWidth = 0;   // 0: the same as width
  static inline int windowHeight = 0;  // 0: the same as height
  static inline bool keepAwake = false;
};

}  // namespace engine
