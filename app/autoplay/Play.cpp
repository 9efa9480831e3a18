/*
 * Turns what is on the screen into timed taps, and into drags that reshape the body. Look has to
 * run first in a frame, because Top, ShownFor and Showings answer from the panel records it
 * refreshes. HandleAd and HandleSplash return true while an ad has the screen, so that the caller
 * can leave the frame to them. Steering::Frame takes a height from TargetHeight and drags the
 * shared pointer until the body shows it.
 */
#include "app/autoplay/Strategy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "game/GameController.h"
#include "game/ReferenceScreen.h"
#include "world/Player.h"
#include "world/PlayerCtrl.h"
#include "world/Structure.h"

using namespace engine;

namespace autoplay {

void Play::Look() {
  GameObject* canvas = ScreenReader::Canvas();
  for (size_t i = 0; i < std::size(kPanels); ++i) {
    GameObject* panel = canvas != nullptr ? panelObjects_[i].get() : nullptr;
    // The kept handle is looked up again once the panel is gone or hangs under another canvas.
    // With no canvas, the panels all count as hidden.
    if (canvas != nullptr && (panel == nullptr || panel->parentObject() != canvas)) {
      panel = ScreenReader::Panel(kPanels[i]);
      panelObjects_[i] = panel;
    }
    const bool shown = panel != nullptr && panel->activeInHierarchy();
    Seen& seen = panels_[i];
    // A negative since means hidden, so time and count change only as a panel appears, and one
    // showing keeps one number however long it lasts.
    if (shown && seen.since < 0.0) {
      seen.since = now;
      ++seen.count;
    } else if (!shown) {
      seen.since = -1.0;
    }
  }
}

int Play::IndexOf(std::string_view panel) {
  for (size_t i = 0; i < std::size(kPanels); ++i) {
    if (panel == kPanels[i]) return static_cast<int>(i);
  }
  return -1;
}

double Play::ShownFor(std::string_view panel) const {
  const int i = IndexOf(panel);
  // Hidden and unknown panels give -1, which fails any minimum wait; a panel first seen at 12.0
  // gives 0.5 at 12.5.
  return i < 0 || panels_[static_cast<size_t>(i)].since < 0.0 ? -1.0 : now - panels_[static_cast<size_t>(i)].since;
}

int Play::Showings(std::string_view panel) const {
  const int i = IndexOf(panel);
  return i < 0 ? 0 : panels_[static_cast<size_t>(i)].count;
}

std::string_view Play::Top() const {
  // The order of kPanels decides which panel wins when several are shown.
  for (size_t i = 0; i < std::size(kPanels); ++i) {
    if (panels_[i].since >= 0.0) return kPanels[i];
  }
  return {};
}

bool Play::Tap(const std::optional<SeenButton>& button) { return button && Tap(button->at); }

bool Play::Tap(Vector2 at) {
  if (!CanTap() || !pointer.Tap(at)) return false;
  lastTap_ = now;
  return true;
}

bool Play::HandleAd() {
  if (!ScreenReader::FullScreenAdUp()) return false;
  // A drag in progress must not stay pressed under the ad.
  pointer.Release();
  // A person reads the close button before reaching for it.
  if (std::optional<Vector2> close = ScreenReader::AdCloseSpot(); close && now - lastTap_ >= 0.5) {
    pointer.Tap(*close);
    lastTap_ = now;
  }
  return true;
}

bool Play::HandleSplash(bool closeIt) {
  GameObject* canvas = ScreenReader::Canvas();
  Transform* splash = canvas != nullptr ? canvas->transform()->Find("GameSplashAd") : nullptr;
  if (splash == nullptr || !splash->gameObject()->activeInHierarchy()) {
    closeSeen_ = -1.0;
    return false;
  }
  std::optional<SeenButton> close;
  for (const SeenButton& b : ScreenReader::TappableButtons(splash->gameObject())) {
    if (b.name == "ButtonClose") close = b;
  }
  // The 1.5 seconds count from when the close button became tappable, and start over if it goes
  // away.
  if (!close) {
    closeSeen_ = -1.0;
  } else if (closeSeen_ < 0.0) {
    closeSeen_ = now;
  } else if (closeIt && now - closeSeen_ > 1.5) {
    Tap(close);  // after a look at the ad
  }
  return true;
}

float Steering::TargetHeight() {
  Player* body = ScreenReader::Body();
  if (body == nullptr) return 1.0f;
  const Transform* t = body->transform();
  // The projector moves on to the next wall as the body reaches this one:
  // keep this one's shape until the whole body is through.
  auto along = [t](const Structure* wall) {
    return Vector3::Dot(wall->transform()->position() - t->position(), t->forward());
  };
  if (Structure* wall = wall_.get(); wall != nullptr && along(wall) < -1.4f) wall_.Reset();
  if (wall_.get() == nullptr) wall_ = ScreenReader::WallAhead();
  float height = 1.0f;
  if (Structure* wall = wall_.get()) {
    // Without a positive fit the height stays at the neutral 1.
    if (float fit = wall->FittingHeight(1.0f, 1.0f); fit > 0.0f) height = fit;
  }
  // Over a gap only a flat, wide body rests on both sides.
  if (ScreenReader::GapAlong(body, -0.75f, 2.0f)) height = Player::minScale;
  return height;
}

void Steering::Frame(Play& play) {
  GameController* gc = ScreenReader::Controller();
  Player* body = ScreenReader::Body();
  if (gc == nullptr || body == nullptr || !gc->hasStart || Time::timeScale == 0.0f) {
    target_ = 0.0f;
    play.pointer.Release();
    return;
  }
  target_ = TargetHeight();
  // Pressing takes a frame of its own: the finger goes down at the first spot clear of UI, and
  // dragging starts on a later call.
  if (!play.pointer.held()) {
    // A press is taken only while the body is not turning.
    if (!gc->canControl) return;
    const float h = static_cast<float>(Screen::height);
    for (float fy : {0.45f, 0.35f, 0.55f, 0.25f}) {
      Vector2 at(static_cast<float>(Screen::width) * 0.5f, h * fy);
      if (ScreenReader::FreeOfUI(at)) {
        play.pointer.Press(at);
        break;
      }
    }
    return;
  }
  // Closed loop on what the body shows: whatever else moved the shape, the
  // next move makes up the difference.
  const float error = target_ - body->transform()->localScale().y;
  // Differences this small are left alone, so the finger rests once the shape is right.
  if (Mathf::Abs(error) < 0.004f) return;
  // Turns a height difference into finger travel, undoing the per-pixel shift; a screen twice the
  // reference height needs twice the pixels.
  const float pixels = error / PlayerCtrl::kShiftPerPixel * static_cast<float>(Screen::height) / kReferenceHeight;
  Vector2 at = play.pointer.position();
  at.y = Mathf::Clamp(at.y + pixels, 1.0f, static_cast<float>(Screen::height) - 1.0f);
  play.pointer.MoveTo(at);
}

}  // namespace autoplay
