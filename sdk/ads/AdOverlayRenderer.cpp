/*
 * Turns the overlay's current view into a draw list once per frame and hands it to the render
 * system. Install registers the Overlay-phase hook; the hook asks AdOverlay for a view, Build
 * fills the list back to front, and the same list stays readable through lastList afterwards. The
 * functions share one state object behind S() with no lock, so they belong on the main thread.
 * Creatives become textures on first use and leave the cache once their picture is gone.
 */
#include "sdk/ads/AdOverlayRenderer.h"

#include "engine/core/Engine.h"
#include "engine/core/MainThread.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace sdk {
namespace {

constexpr float kMarginDp = 12.0f;
constexpr float kLabelWidthDp = 30.0f;
constexpr float kLabelHeightDp = 20.0f;
constexpr float kLabelTextDp = 13.0f;
constexpr float kNoteTextDp = 15.0f;

// The picture is held weakly, so the cache never keeps a creative's pixels alive; the texture is
// held strongly and lasts at least until its entry is pruned or cleared.
struct CachedTexture {
  std::weak_ptr<const AdTexture> creative;
  std::shared_ptr<engine::Texture> texture;
};

struct State {
  bool installed = false;
  engine::UIDrawList last;
  // Keyed by address; the weak pointer tells a live creative from a new one
  // that happens to reuse a freed address.
  std::unordered_map<const AdTexture*, CachedTexture> textures;
  // Made once by Disc() and kept across Clear(), since it depends on no ad.
  std::shared_ptr<engine::Texture> disc;
};

State& S() {
  static auto* s = new State();  // the hook may run during exit
  return *s;
}

// A soft-edged white disc, tinted per use: close button and countdown.
const std::shared_ptr<engine::Texture>& Disc() {
  State& s = S();
  if (s.disc) return s.disc;
  constexpr int kSize = 64;
  // Filled with 0xff so the colour is white throughout and the loop has only alpha to write.
  std::vector<uint8_t> px(static_cast<size_t>(kSize) * kSize * 4, 0xff);
  const float c = (kSize - 1) * 0.5f;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float d = std::hypot(static_cast<float>(x) - c, static_cast<float>(y) - c);
      // Alpha falls off over one pixel at the rim. With c = 31.5, the pixel at (0, 31) lies about
      // 31.504 from the centre, giving 0.496 and alpha 126, while a corner at about 44.5 clamps to
      // 0.
      const float a = std::clamp(c - d + 0.5f, 0.0f, 1.0f);
      px[(static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 4 + 3] = static_cast<uint8_t>(a * 255.0f);
    }
  }
  s.disc = engine::Texture::FromRGBA(kSize, kSize, px.data());
  return s.disc;
}

void PruneTextures() {
  std::erase_if(S().textures, [](const auto& entry) { return entry.second.creative.expired(); });
}

void AddTextured(engine::UIDrawList& list, const engine::Rect& rect, std::shared_ptr<engine::Texture> texture,
                 const engine::Color& color = engine::Color::white()) {
  engine::UIQuad q;
  q.rect = rect;
  q.texture = std::move(texture);
  q.color = color;
  list.AddQuad(q);
}

void AddLabel(engine::UIDrawList& list, const std::string& text, const engine::Rect& rect, float size,
              const engine::Color& color, engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter) {
  engine::UIText t;
  t.text = text;
  t.rect = rect;
  t.color = color;
  t.style.fontSize = size;
  t.style.alignment = anchor;
  t.style.wrap = false;
  list.AddText(t);
}

// Whole seconds left, as a countdown reads them: 0.2 s left still shows "1".
int SecondsLeft(float seconds) { return static_cast<int>(std::ceil(std::max(seconds, 0.0f))); }

void AddCreative(engine::UIDrawList& list, const AdOverlay::View& v) {
  if (v.creative) {
    AddTextured(list, v.creativeRect, AdOverlayRenderer::TextureFor(v.creative));
  } else {
    list.AddRect(v.creativeRect, engine::Color::gray());  // never expected; keeps the ad visible
  }
}

void AddCloseButton(engine::UIDrawList& list, const AdOverlay::View& v) {
  AddTextured(list, v.closeButton, Disc(), AdOverlayRenderer::kCloseButton);
  AddLabel(list, "X", v.closeButton, v.closeButton.height * 0.5f, engine::Color::white());
}

}  // namespace

void AdOverlayRenderer::Install() {
  State& s = S();
  // Off the main thread this returns before the flag is set, so a later call on the main thread
  // can still install.
  if (s.installed || !engine::MainThread::IsMainThread()) return;
  s.installed = true;
  engine::Engine& e = engine::Engine::Instance();
  e.AddHook(engine::FramePhase::Overlay, [] {
    State& st = S();
    // A device that draws nothing (headless play) needs no list, nor the
    // creatives' textures; taps go by the overlay's own layout.
    if (!engine::RenderDevice::Current().drawsScene()) {
      // Emptied so that lastList() does not go on reporting items from an earlier frame.
      st.last.Clear();
      return;
    }
    Build(AdOverlay::Current(), st.last);
    engine::RenderSystem::DrawOverlay(st.last);
  });
  e.resetting.Add([] { Clear(); });
}

bool AdOverlayRenderer::installed() { return S().installed; }

const engine::UIDrawList& AdOverlayRenderer::lastList() { return S().last; }

size_t AdOverlayRenderer::cachedTextures() { return S().textures.size(); }

void AdOverlayRenderer::Clear() {
  State& s = S();
  s.last.Clear();
  s.textures.clear();
}

std::shared_ptr<engine::Texture> AdOverlayRenderer::TextureFor(const std::shared_ptr<const AdTexture>& creative) {
  if (!creative) return nullptr;
  auto& textures = S().textures;
  auto it = textures.find(creative.get());
  // A hit needs both the address and the live picture to match: lock() gives null for an expired
  // entry, which cannot equal the non-null creative, so a reused address falls through to a fresh
  // upload.
  if (it != textures.end() && it->second.creative.lock() == creative) return it->second.texture;

  // Creatives are immutable once delivered, so one upload serves for as long as it is shown.
  const size_t expected =
      static_cast<size_t>(std::max(creative->width, 0)) * static_cast<size_t>(std::max(creative->height, 0)) * 4;
  // Pixels are passed only if the buffer is long enough for the stated size (320 x 50 needs 64000
  // bytes); a shorter one is replaced by null.
  auto texture = engine::Texture::FromRGBA(creative->width, creative->height,
                                           creative->pixels.size() >= expected ? creative->pixels.data() : nullptr);
  texture->name = "ad creative";
  textures[creative.get()] = {creative, texture};
  return texture;
}

void AdOverlayRenderer::Build(const AdOverlay::View& v, engine::UIDrawList& list) {
  list.Clear();
  // Done on every build, even when no ad is up, so textures of dropped creatives do not wait for
  // the next ad to be let go.
  PruneTextures();

  for (const AdOverlay::Banner& b : v.banners) {
    if (b.creative) AddTextured(list, b.rect, TextureFor(b.creative));
  }
  if (v.fullScreen == AdOverlay::FullScreen::None) return;

  const float d = AdOverlay::Density();
  const float m = kMarginDp * d;
  const bool video = v.fullScreen == AdOverlay::FullScreen::RewardedVideo;

  list.AddRect(v.screen, video ? kVideoBackdrop : kBackdrop);
  AddCreative(list, v);

  // The "Ad" badge in the top-left corner, level with the close button.
  const float top = v.closeButton.center().y;
  // y is the lower edge, so half the badge height comes off the button's centre. At a density of 3
  // the badge is 90 x 60 pixels and starts 36 from the left edge.
  const engine::Rect badge(v.screen.x + m, top - kLabelHeightDp * d * 0.5f, kLabelWidthDp * d, kLabelHeightDp * d);
  list.AddRect(badge, kLabelBack);
  AddLabel(list, "Ad", badge, kLabelTextDp * d, engine::Color(0.1f, 0.1f, 0.1f, 1.0f));

  if (video) {
    list.AddRect(v.progressBar, kProgressTrack);
    engine::UIQuad fill;
    fill.rect = v.progressBar;
    fill.color = kProgressFill;
    fill.fillMethod = engine::FillMethod::Horizontal;
    fill.fillOrigin = engine::FillOrigin::Left;
    // The fill shares the track's rect, so a progress of 0.25 covers its left quarter.
    fill.fillAmount = v.progress;
    list.AddQuad(fill);

    const float noteX = badge.xMax() + m;
    // The note takes the gap between badge and close button, one margin off each; if they come too
    // close the gap would be negative, so the width stops at 0.
    const engine::Rect note(noteX, badge.y, std::max(v.closeButton.x - m - noteX, 0.0f), badge.height);
    if (v.rewardEarned) {
      AddLabel(list, "Reward earned", note, kNoteTextDp * d, kRewardNote, engine::TextAnchor::MiddleLeft);
    } else {
      AddLabel(list, "Reward in " + std::to_string(SecondsLeft(v.videoRemaining)) + " s", note, kNoteTextDp * d,
               engine::Color::white(), engine::TextAnchor::MiddleLeft);
    }
  }

  if (v.closeButtonVisible) {
    AddCloseButton(list, v);
  } else {
    // Where the button will appear, so the wait is plain to see.
    AddTextured(list, v.closeButton, Disc(), kCountdown);
    AddLabel(list, std::to_string(SecondsLeft(v.closeCountdown)), v.closeButton, v.closeButton.height * 0.5f,
             engine::Color(1.0f, 1.0f, 1.0f, 0.8f));
  }
}

}  // namespace sdk
