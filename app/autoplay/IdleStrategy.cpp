/*
 * Taps one plain button per showing of a panel and leaves the running level alone: ads are handled
 * first, then the top panel decides which button is tapped.
 */
#include "app/autoplay/Strategy.h"

namespace autoplay {

void IdleStrategy::Frame(Play& play) {
  play.Look();
  // With false, HandleSplash does not press the splash's close button, but it still returns true
  // while the splash is up, which holds back the taps below.
  if (play.HandleAd() || play.HandleSplash(false)) return;
  std::string_view top = play.Top();
  if (top.empty() || top == "MainPanel" || play.ShownFor(top) < 0.8) return;
  const std::string panel(top);
  const int showing = play.Showings(top);
  if (doneFor_[panel] == showing) return;

  std::optional<SeenButton> tap;
  if (top == "StartPanel") {
    tap = ScreenReader::Button(top, "TapArea");
    if (!tap) tap = ScreenReader::ButtonContaining(top, "Start");
  } else if (top == "RevivePanel") {
    tap = ScreenReader::Button(top, "btn_Revive");
  } else if (top == "RestartPanel") {
    tap = ScreenReader::Button(top, "btn_Restart");
  } else if (top == "NextPanel" || top == "RewardLevelFinishPanel") {
    // The plain bonus: the claim button, or the decline of the video offer.
    tap = ScreenReader::Button(top, "btn_Claim");
    if (!tap) tap = ScreenReader::Button(top, "btn_Skip");
  } else if (top == "PrizeMachinePanel") {
    tap = ScreenReader::Button(top, "btn_Close");
    if (!tap) tap = ScreenReader::Button(top, "btn_Skip");
  } else if (top == "PausePanel") {
    tap = ScreenReader::Button(top, "btn_Resume");
  } else if (top == "SkinPanel") {
    tap = ScreenReader::Button(top, "btn_Close");
  }
  // The showing is marked only when the tap went through; a missing button or a refused tap is
  // tried again next frame.
  if (play.Tap(tap)) doneFor_[panel] = showing;
}

}  // namespace autoplay
