#pragma once
// Draws what AdOverlay::Current() says is on screen over everything else:
// banners, then the full-screen interstitial or rewarded video with its
// controls. It runs in the Overlay phase, which keeps going while a
// full-screen ad suspends the game. On the null device the list is still
// built, so tests and headless runs see what a phone would show.
//
//   sdk::LocalAdNetwork::Instance().Configure(settings);
//   sdk::AdOverlayRenderer::Install();
#include "sdk/ads/AdOverlay.h"
#include "sdk/ads/AdTexture.h"

#include "engine/math/Color.h"
#include "engine/render/Texture.h"
#include "engine/render/UIDrawList.h"

#include <cstddef>
#include <memory>

namespace sdk {

class AdOverlayRenderer {
 public:
  // Adds the Overlay-phase hook once; main thread.
  static void Install();
  static bool installed();

  // Replaces `list` with the draw items for `view`.
  static void Build(const AdOverlay::View& view, engine::UIDrawList& list);
  // What the hook drew in the last frame.
  static const engine::UIDrawList& lastList();

  // The GPU-side picture of a creative, made on first use and kept while the
  // creative lives, so a banner on screen for a minute is uploaded once.
  static std::shared_ptr<engine::Texture> TextureFor(const std::shared_ptr<const AdTexture>& creative);
  static size_t cachedTextures();
  // Drops the cache and the last list; every engine reset does this.
  static void Clear();

  // The look, shared with tests that pick items out of the list.
  static constexpr engine::Color kBackdrop{0.0f, 0.0f, 0.0f, 0.85f};
  static constexpr engine::Color kVideoBackdrop{0.0f, 0.0f, 0.0f, 1.0f};
  static constexpr engine::Color kCloseButton{0.1f, 0.1f, 0.1f, 0.8f};
  static constexpr engine::Color kCountdown{0.1f, 0.1f, 0.1f, 0.5f};
  static constexpr engine::Color kProgressTrack{1.0f, 1.0f, 1.0f, 0.25f};
  static constexpr engine::Color kProgressFill{1.0f, 0.78f, 0.16f, 1.0f};
  static constexpr engine::Color kLabelBack{0.96f, 0.78f, 0.16f, 1.0f};
  static constexpr engine::Color kRewardNote{0.35f, 0.85f, 0.45f, 1.0f};
};

}  // namespace sdk
