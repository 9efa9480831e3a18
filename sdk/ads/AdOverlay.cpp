/*
 * Works out where ads lie on the screen and what a tap on them does, and halts the game while a
 * full-screen ad is up. Current takes a snapshot of the ad network as a View, HitTest finds what
 * lies under a point of it, and HandleTap passes the result back to the network. Pointer events
 * count as a tap when press and release meet the same target. ApplySuspension compares the
 * network's state with the last one told to the engine and reports changes only. Rectangles are in
 * pixels, with y growing upward.
 */
#include "sdk/ads/AdOverlay.h"

#include "sdk/ads/LocalAdNetwork.h"

#include "engine/core/Engine.h"
#include "engine/core/MainThread.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"

#include <algorithm>

namespace sdk {
namespace {

constexpr float kReferenceWidthDp = 360.0f;
constexpr float kCloseSizeDp = 32.0f;
constexpr float kCloseTargetCss = 48.0f;  // what a finger hits: the button's drawn disc is its middle
constexpr float kCloseMarginDp = 12.0f;
constexpr float kProgressHeightDp = 4.0f;
constexpr float kCardMarginDp = 24.0f;

// Main thread only.
bool suspensionApplied = false;
// True between a press and its release. It lives outside ProcessPointerEvents so that
// ForgetSuspension can drop a press halfway.
bool pressed = false;

// Centres the texture in the area at the largest size that fits without distortion. A 600 x 600
// texture in a 300 x 600 area is scaled by 0.5 and sits 150 above the bottom. Without a usable
// texture, the whole area is returned.
engine::Rect Fit(const engine::Rect& area, const AdTexture* texture) {
  if (texture == nullptr || texture->width <= 0 || texture->height <= 0) return area;
  float scale =
      std::min(area.width / static_cast<float>(texture->width), area.height / static_cast<float>(texture->height));
  float w = static_cast<float>(texture->width) * scale;
  float h = static_cast<float>(texture->height) * scale;
  return {area.x + (area.width - w) * 0.5f, area.y + (area.height - h) * 0.5f, w, h};
}

}  // namespace

// Pixels per dp, taken from the width alone: a screen 1080 wide gives 3, so a banner of 320 dp is
// 960 pixels wide. The lower bound of 1 keeps the result above zero before the screen has a size.
float AdOverlay::Density() { return std::max(static_cast<float>(engine::Screen::width), 1.0f) / kReferenceWidthDp; }

engine::Rect AdOverlay::SafeArea() {
  const engine::ScreenInsets& in = engine::Screen::safeInsets;
  const float W = static_cast<float>(engine::Screen::width);
  const float H = static_cast<float>(engine::Screen::height);
  // The origin is the bottom left corner, hence left and bottom insets first. Width and height
  // stay at least 1 even if the insets exceed the screen.
  return {in.left, in.bottom, std::max(W - in.left - in.right, 1.0f), std::max(H - in.bottom - in.top, 1.0f)};
}

engine::Rect AdOverlay::BannerRect(AdSize size, AdPosition position) {
  const float d = Density();
  const float w = static_cast<float>(size.width) * d;
  const float h = static_cast<float>(size.height) * d;
  // Placed in the safe area, as the real SDKs place theirs: clear of a notch
  // and of the home indicator's band.
  const engine::Rect safe = SafeArea();
  const float x0 = safe.x, y0 = safe.y, x1 = safe.xMax(), y1 = safe.yMax();
  // A banner wider than the safe area gets an x left of it and sticks out equally on both sides.
  const float cx = x0 + (safe.width - w) * 0.5f;
  switch (position) {
    case AdPosition::Top: return {cx, y1 - h, w, h};
    case AdPosition::Bottom: return {cx, y0, w, h};
    case AdPosition::TopLeft: return {x0, y1 - h, w, h};
    case AdPosition::TopRight: return {x1 - w, y1 - h, w, h};
    case AdPosition::BottomLeft: return {x0, y0, w, h};
    case AdPosition::BottomRight: return {x1 - w, y0, w, h};
    case AdPosition::Center: return {cx, y0 + (safe.height - h) * 0.5f, w, h};
  }
  // Reached only by a value that none of the cases covers, which is treated as Bottom.
  return {cx, y0, w, h};
}

// A square in the safe area's top right corner. On a screen 1080 wide with a pixel ratio of 3, the
// side is the larger of 96 and 144, and the margin is 36.
engine::Rect AdOverlay::CloseButtonRect() {
  const float d = Density();
  // Big enough for a finger on any phone, however narrow its screen.
  const float s = std::max(kCloseSizeDp * d, kCloseTargetCss * engine::Screen::pixelRatio);
  const float m = kCloseMarginDp * d;
  const engine::Rect safe = SafeArea();
  return {safe.xMax() - m - s, safe.yMax() - m - s, s, s};
}

bool AdOverlay::FullScreenUp() { return LocalAdNetwork::Instance().FullScreenShown(); }

AdOverlay::View AdOverlay::Current() {
  LocalAdNetwork& network = LocalAdNetwork::Instance();
  View v;
  for (const auto& b : network.VisibleBanners())
    v.banners.push_back({b.unitId, BannerRect(b.size, b.position), b.creative});

  auto ad = network.FullScreen();
  // With no full-screen ad the view holds just the banners, and its other fields keep their
  // defaults.
  if (!ad) return v;
  const double now = network.Now();
  const float W = static_cast<float>(engine::Screen::width);
  const float H = static_cast<float>(engine::Screen::height);
  v.fullScreen = ad->format == AdFormat::Rewarded ? FullScreen::RewardedVideo : FullScreen::Interstitial;
  v.unitId = ad->unitId;
  v.screen = {0.0f, 0.0f, W, H};
  v.creative = ad->creative;
  // An interstitial is a card over the dimmed game, clear of the close row;
  // a video fills the width as a player does.
  engine::Rect area = v.screen;
  v.closeButton = CloseButtonRect();
  const engine::Rect safe = SafeArea();
  if (v.fullScreen == FullScreen::Interstitial) {
    const float side = kCardMarginDp * Density();
    // Height kept free above the card: the button, its margin and one margin more. At a density
    // and pixel ratio of 1 that is 12 + 48 + 12 = 72.
    const float top = safe.yMax() - v.closeButton.y + kCloseMarginDp * Density();
    area = {safe.x + side, safe.y + side, std::max(safe.width - 2.0f * side, 1.0f),
            std::max(safe.height - side - top, 1.0f)};
  }
  v.creativeRect = Fit(area, ad->creative.get());
  // Until this moment the button takes no taps, and the countdown holds the seconds left.
  v.closeButtonVisible = now >= ad->closeAvailableAt;
  v.closeCountdown = static_cast<float>(std::max(0.0, ad->closeAvailableAt - now));
  if (v.fullScreen == FullScreen::RewardedVideo) {
    v.progressBar = {0.0f, safe.y, W, kProgressHeightDp * Density()};
    v.rewardEarned = ad->videoComplete;
    // A video of no length counts as fully played, which also avoids dividing by zero. Six seconds
    // into a video of 15, progress is 0.4 and 9 seconds remain. Once the network reports
    // completion, that overrides the clock.
    double p = ad->videoLength > 0.0 ? (now - ad->shownAt) / ad->videoLength : 1.0;
    v.progress = ad->videoComplete ? 1.0f : static_cast<float>(std::clamp(p, 0.0, 1.0));
    v.videoRemaining =
        ad->videoComplete ? 0.0f : static_cast<float>(std::max(0.0, ad->videoLength - (now - ad->shownAt)));
  }
  return v;
}

// Tests in order of what lies on top. The close button goes before the creative because a video
// can reach beneath it, and banners are not considered while a full-screen ad is up.
AdOverlay::Hit AdOverlay::HitTest(const View& v, engine::Vector2 p) {
  if (v.fullScreen != FullScreen::None) {
    if (v.closeButtonVisible && v.closeButton.Contains(p)) return {Hit::Kind::CloseButton, v.unitId};
    if (v.creativeRect.Contains(p)) return {Hit::Kind::Creative, v.unitId};
    return {Hit::Kind::Backdrop, v.unitId};  // a full-screen ad takes every tap
  }
  // The last banner is drawn on top.
  for (auto it = v.banners.rbegin(); it != v.banners.rend(); ++it) {
    if (it->rect.Contains(p)) return {Hit::Kind::Banner, it->unitId};
  }
  return {};
}

// Returns whether an ad took the tap. For a banner, that is the network's answer.
bool AdOverlay::HandleTap(engine::Vector2 screenPos) {
  LocalAdNetwork& network = LocalAdNetwork::Instance();
  const View v = Current();
  const Hit hit = HitTest(v, screenPos);
  switch (hit.kind) {
    case Hit::Kind::None: return false;
    case Hit::Kind::CloseButton: network.CloseFullScreen(); return true;
    case Hit::Kind::Creative:
      // Tapping a video does not leave it; tapping an interstitial follows the ad.
      if (v.fullScreen == FullScreen::Interstitial) network.ClickFullScreen();
      return true;
    case Hit::Kind::Backdrop: return true;
    case Hit::Kind::Banner: return network.ClickBanner(hit.unitId);
  }
  return false;
}

bool AdOverlay::Covers(engine::Vector2 screenPos) { return HitTest(Current(), screenPos).kind != Hit::Kind::None; }

void AdOverlay::ProcessPointerEvents() {
  // Static, because press and release may arrive in different frames.
  static Hit pressedOn;
  // engine::Input has handed over what began on an ad; the game saw none of it.
  for (const engine::PointerEvent& e : engine::Input::overlayEvents()) {
    if (e.kind == engine::PointerEvent::Kind::Down) {
      pressedOn = HitTest(Current(), e.position);
      pressed = true;
    } else if (e.kind == engine::PointerEvent::Kind::Up) {
      // The view is built anew for the release, so an ad that changed in between is noticed. A
      // press on the close button that slides onto the creative does nothing.
      if (pressed && pressedOn.kind != Hit::Kind::None && HitTest(Current(), e.position) == pressedOn) {
        HandleTap(e.position);
      }
      pressed = false;
    }
  }
  ApplySuspension();  // a close takes effect in this frame
}

// Off the main thread this does nothing; the change is then picked up by the next ApplySuspension
// that ProcessPointerEvents makes.
void AdOverlay::Sync() {
  if (!engine::MainThread::IsMainThread()) return;
  if (engine::Engine::Instance().inFrame()) {
    // Posted tasks run before the engine decides whether the frame is suspended.
    engine::MainThread::Post([] { ApplySuspension(); });
    return;
  }
  ApplySuspension();
}

void AdOverlay::ApplySuspension() {
  const bool up = LocalAdNetwork::Instance().FullScreen().has_value();
  // Repeated calls without a change stop here. The flag is set before the engine is told, so a
  // call that comes back here from the engine stops as well.
  if (up == suspensionApplied) return;
  suspensionApplied = up;
  engine::Engine& e = engine::Engine::Instance();
  e.SetSuspended(up);
  e.SetApplicationPaused(up, engine::Engine::PauseHolder::FullScreenAd);
}

// Resets only the overlay's own memory and tells the engine nothing. If an ad is still up, the
// next ApplySuspension suspends the engine again.
void AdOverlay::ForgetSuspension() {
  suspensionApplied = false;
  pressed = false;
}

}  // namespace sdk
