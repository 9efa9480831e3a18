#pragma once
// What the ads put over the game, in screen pixels (origin at the lower-left
// corner, y up, like the UI's screen positions). The render room draws it
// from Current(); presses on it go to HandleTap and never reach the game.
// The ads are laid out as on a phone 360 dp wide, so a 320 x 50 banner keeps
// its share of the screen at any window size.
#include "sdk/ads/AdTexture.h"
#include "sdk/ads/AdTypes.h"

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

#include <memory>
#include <string>
#include <vector>

namespace sdk {

class AdOverlay {
 public:
  enum class FullScreen { None, Interstitial, RewardedVideo };

  struct Banner {
    std::string unitId;
    engine::Rect rect;
    std::shared_ptr<const AdTexture> creative;
  };

  struct View {
    std::vector<Banner> banners;  // drawn first
    FullScreen fullScreen = FullScreen::None;
    std::string unitId;
    engine::Rect screen;        // the dimmed backdrop
    engine::Rect creativeRect;  // the creative, aspect kept, centred
    std::shared_ptr<const AdTexture> creative;
    bool closeButtonVisible = false;
    engine::Rect closeButton;
    float closeCountdown = 0.0f;  // interstitial: seconds until the close button
    engine::Rect progressBar;     // rewarded: the whole track
    float progress = 0.0f;        // rewarded: share of the video played, 0..1
    float videoRemaining = 0.0f;  // rewarded: seconds of video left
    bool rewardEarned = false;
  };

  static View Current();
  // Whether Current() would show a full-screen ad; cheap enough for every frame.
  static bool FullScreenUp();

  // A tap at `screenPos`: the close button closes the full-screen ad, the
  // creative follows the ad, a banner is clicked. Returns true when an ad
  // took the tap (a full-screen ad takes every tap).
  static bool HandleTap(engine::Vector2 screenPos);
  // True where an ad lies over the game (everywhere while a full-screen ad is
  // up): engine::Input gives the presses made there to the ads alone.
  static bool Covers(engine::Vector2 screenPos);
  // The pointer path: each frame's presses and releases that engine::Input
  // handed to the ads; a press and a release on the same target make a tap.
  // Runs as an Input hook, so it works while the game is suspended.
  static void ProcessPointerEvents();

  // Pixels per dp for the current screen.
  static float Density();
  static engine::Rect BannerRect(AdSize size, AdPosition position);
  static engine::Rect CloseButtonRect();
  // The part of the screen clear of a notch and a home indicator (engine::Screen::safeInsets).
  static engine::Rect SafeArea();

  // Main thread: suspends the game and reports it paused while a full-screen
  // ad is up, and undoes both when it has gone. Between frames it acts at
  // once; inside a frame it posts the change to the start of the next one,
  // since a pause raised from inside the game's updates would re-enter them.
  static void Sync();
  // The engine reset clears its suspension by itself.
  static void ForgetSuspension();

 private:
  friend class LocalAdNetwork;  // runs the frame hooks
  friend class AdsOnScreen;     // an ad that closes by itself lifts the suspension
  static void ApplySuspension();

  struct Hit {
    enum class Kind { None, CloseButton, Creative, Backdrop, Banner };
    Kind kind = Kind::None;
    std::string unitId;
    friend bool operator==(const Hit&, const Hit&) = default;
  };
  static Hit HitTest(const View& view, engine::Vector2 screenPos);
};

}  // namespace sdk
