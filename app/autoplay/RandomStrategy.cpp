/*
 * Plays by dice, one decision at a time. A frame either carries on the drag in progress or, once
 * the wait since the last decision is over, rolls for a new action. Drag state lives across
 * frames: the press sets release time and speed together, and later frames only apply them.
 */
#include "app/autoplay/Strategy.h"

#include "engine/core/Screen.h"
#include "engine/math/Mathf.h"

#include <vector>

using namespace engine;

namespace autoplay {

void RandomStrategy::Frame(Play& play) {
  play.Look();
  if (play.HandleAd() || play.HandleSplash(play.Chance(0.02))) return;
  const float w = static_cast<float>(Screen::width);
  const float h = static_cast<float>(Screen::height);

  if (play.pointer.held()) {
    if (play.now >= releaseAt_) {
      play.pointer.Release();
    } else {
      Vector2 at = play.pointer.position();
      at.y = Mathf::Clamp(at.y + dragSpeed_, 1.0f, h - 1.0f);
      play.pointer.MoveTo(at);
    }
    return;
  }
  if (play.now < nextAction_) return;
  // Set before the choice is made, so a turn that finds nothing to press still costs its wait.
  nextAction_ = play.now + play.Random(0.2, 1.5);

  std::string_view top = play.Top();
  if (top == "MainPanel" || top.empty()) {
    // Mostly drags on the track; now and then a pause or a stray tap.
    if (play.Chance(0.04)) {
      play.Tap(ScreenReader::Button("MainPanel", "btn_Pause"));
    } else if (play.Chance(0.1)) {
      // Rolled only after the 4% pause roll fails, so stray taps come at 0.96 * 0.1 = 9.6% of
      // turns.
      play.Tap(Vector2(static_cast<float>(play.Random(0.0, w)), static_cast<float>(play.Random(0.0, h))));
    } else {
      Vector2 at(static_cast<float>(play.Random(0.2 * w, 0.8 * w)), static_cast<float>(play.Random(0.3 * h, 0.7 * h)));
      if (!ScreenReader::FreeOfUI(at)) return;
      play.pointer.Press(at);
      releaseAt_ = play.now + play.Random(0.1, 1.2);
      // Pixels per frame, up to 2% of the height either way: 20 at a height of 1000.
      dragSpeed_ = static_cast<float>(play.Random(-0.02, 0.02)) * h;
    }
    return;
  }
  // On a panel: one of its buttons, or once in a while anywhere at all.
  if (play.Chance(0.15)) {
    play.Tap(Vector2(static_cast<float>(play.Random(0.0, w)), static_cast<float>(play.Random(0.0, h))));
    return;
  }
  std::vector<SeenButton> buttons = ScreenReader::TappableButtons(ScreenReader::Panel(top));
  if (buttons.empty()) return;
  // The distribution includes both ends, hence size() - 1; the empty check above keeps that from
  // wrapping.
  play.Tap(buttons[std::uniform_int_distribution<size_t>(0, buttons.size() - 1)(play.rng)]);
}

}  // namespace autoplay
