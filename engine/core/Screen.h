#pragma once
// The size of what is drawn, in pixels. Set by the shell; headless runs use
// the UI's reference resolution. In a window wider than a phone the game is
// drawn in a centred portrait area: `left` and `bottom` place that area in
// the window, whose own size is `windowWidth` x `windowHeight`.
// `keepAwake` is the game's wish that the screen neither dims nor locks (a
// live run): the browser shell holds a screen wake lock for it while the page
// is shown; the desktop window keeps the screen on anyway, so it ignores it.
namespace engine {

// How far in from each edge of the drawn area the player can see and reach
// everything: a notch, a home indicator or rounded corners cover the rest.
// Pixels of the drawn area; all zero on the desktop.
struct ScreenInsets {
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  float left = 0.0f;
  friend bool operator==(const ScreenInsets&, const ScreenInsets&) = default;
};

struct Screen {
  static inline int width = 1080;
  static inline int height = 1920;
  static inline float dpi = 160.0f;
  static inline int left = 0;
  static inline int bottom = 0;
  static inline int windowWidth = 0;   // 0: the same as width
  static inline int windowHeight = 0;  // 0: the same as height
  // Pixels per CSS pixel: the page's device pixel ratio in a browser, the
  // drawable's pixels per window point on the desktop. Sizes meant for a
  // finger or an eye (a 44 px button, 12 px text) are in CSS pixels.
  static inline float pixelRatio = 1.0f;
  static inline ScreenInsets safeInsets{};
  static inline bool keepAwake = false;
};

}  // namespace engine
