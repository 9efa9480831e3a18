#pragma once
// What the local network has on screen, for AdOverlay to draw: its loaded
// banners unless hidden, and at most one full-screen ad with when its close
// button comes, how far its video has played and when it pays. Shows,
// closes and clicks raise the SDK's callbacks in the SDK's order.
#include "sdk/ads/AdNetworkSettings.h"
#include "sdk/ads/AdTexture.h"
#include "sdk/ads/AdTypes.h"
#include "sdk/ads/local/AdScheduler.h"
#include "sdk/ads/local/AdSlot.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

struct BannerOnScreen {
  std::string unitId;
  AdSize size;
  AdPosition position = AdPosition::Bottom;
  std::shared_ptr<const AdTexture> creative;
};

struct FullScreenAd {
  AdFormat format = AdFormat::Interstitial;
  std::string unitId;
  double shownAt = 0.0;
  double closeAvailableAt = 0.0;  // interstitial close button
  double videoLength = 0.0;
  bool videoComplete = false;
  std::shared_ptr<const AdTexture> creative;
};

class AdsOnScreen {
 public:
  // `settings` are the network's, guarded by the scheduler's lock.
  AdsOnScreen(AdScheduler& scheduler, const AdNetworkSettings& settings);

  void AddBanner(const std::shared_ptr<detail::AdSlot>& slot);
  void SetBannerShown(const std::shared_ptr<detail::AdSlot>& slot, bool shown);
  std::vector<BannerOnScreen> VisibleBanners() const;
  bool ClickBanner(const std::string& unitId);

  // Puts a loaded interstitial or rewarded ad up, or refuses as the SDK does.
  void Show(const std::shared_ptr<detail::AdSlot>& slot);
  std::optional<FullScreenAd> FullScreen() const;
  bool FullScreenShown() const;
  // The close button: false when nothing closable is up.
  bool CloseFullScreen();
  // A tap on the creative itself: the user follows the ad.
  void ClickFullScreen();

  // A destroyed ad leaves the screen, without callbacks.
  void ForgetLocked(const std::shared_ptr<detail::AdSlot>& slot);
  void ClearLocked();

 private:
  struct Presentation {
    uint64_t id = 0;
    std::weak_ptr<detail::AdSlot> slot;
    FullScreenAd ad;
  };

  void EndVideo(uint64_t presentationId);
  void AutoClose(uint64_t presentationId);

  AdScheduler& scheduler_;
  const AdNetworkSettings& settings_;
  std::vector<std::weak_ptr<detail::AdSlot>> banners_;
  std::optional<Presentation> presentation_;
  uint64_t lastPresentationId_ = 0;
};

}  // namespace sdk
