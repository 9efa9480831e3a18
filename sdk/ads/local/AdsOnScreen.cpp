/*
 * Tracks the banners and the single full-screen presentation, and turns shows, closes and clicks
 * into callbacks. Show puts an ad up and schedules its end under a presentation id; EndVideo,
 * AutoClose or CloseFullScreen then takes it down. State changes under the scheduler's lock, while
 * callbacks are either queued as jobs or delivered after the lock is released. Slots are held
 * weakly, so a presentation or banner entry does not keep an ad alive.
 */
#include "sdk/ads/local/AdsOnScreen.h"

#include "sdk/ads/AdOverlay.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

#include <algorithm>

namespace sdk {
namespace {

using detail::AdCallback;
using detail::AdSlot;

// The test ad network's reward, as its test units pay.
const Reward kTestReward{"coins", 10.0};

AdCallback Callback(AdCallback::Kind kind) { return {kind, {}, {}, nullptr}; }
AdCallback RewardCallback() { return {AdCallback::Kind::EarnedReward, {}, kTestReward, nullptr}; }

}  // namespace

AdsOnScreen::AdsOnScreen(AdScheduler& scheduler, const AdNetworkSettings& settings)
    : scheduler_(scheduler), settings_(settings) {}

// ---- banners ----

void AdsOnScreen::AddBanner(const std::shared_ptr<AdSlot>& slot) {
  std::lock_guard<std::mutex> lock(scheduler_.mutex());
  // Entries of ads that are gone are swept out here, so the list does not grow with every banner
  // ever made.
  std::erase_if(banners_, [](const std::weak_ptr<AdSlot>& w) { return w.expired(); });
  banners_.push_back(slot);
}

void AdsOnScreen::SetBannerShown(const std::shared_ptr<AdSlot>& slot, bool shown) {
  if (!slot) return;
  std::lock_guard<std::mutex> lock(scheduler_.mutex());
  slot->shown = shown;
}

std::vector<BannerOnScreen> AdsOnScreen::VisibleBanners() const {
  std::lock_guard<std::mutex> lock(scheduler_.mutex());
  std::vector<BannerOnScreen> out;
  for (const auto& weak : banners_) {
    auto slot = weak.lock();
    // A banner that is reloading stays in the list, because a new load leaves its loaded flag set.
    if (!slot || slot->destroyed || !slot->loaded || !slot->shown) continue;
    out.push_back({slot->unitId, slot->size, slot->position, slot->creative});
  }
  return out;
}

bool AdsOnScreen::ClickBanner(const std::string& unitId) {
  std::lock_guard<std::mutex> lock(scheduler_.mutex());
  // Only the first visible banner with this unit id gets the click, even if several share the id.
  for (const auto& weak : banners_) {
    auto slot = weak.lock();
    if (!slot || slot->unitId != unitId || !slot->loaded || !slot->shown || slot->destroyed) continue;
    engine::Log::Info("banner {} clicked; a phone would open the advertiser's page", unitId);
    // The SDK's order for a click that opens an in-app page and comes back.
    scheduler_.ScheduleCallbackLocked(0.0, slot, Callback(AdCallback::Kind::Opening));
    scheduler_.ScheduleCallbackLocked(0.0, slot, Callback(AdCallback::Kind::LeavingApplication));
    scheduler_.ScheduleCallbackLocked(0.0, slot, Callback(AdCallback::Kind::Closed));
    return true;
  }
  return false;
}

// ---- the full-screen ad ----

void AdsOnScreen::Show(const std::shared_ptr<AdSlot>& slot) {
  if (!slot) return;
  {
    std::lock_guard<std::mutex> lock(scheduler_.mutex());
    if (slot->destroyed) return;
    const bool rewarded = slot->format == AdFormat::Rewarded;
    std::string refusal;
    if (!slot->loaded) {
      refusal = "The ad is not ready to be shown.";
    } else if (presentation_) {
      refusal = "Another full-screen ad is already showing.";
    }
    if (!refusal.empty()) {
      if (rewarded) {
        // Queued rather than raised here, so the listener does not run inside the caller's Show.
        scheduler_.ScheduleCallbackLocked(0.0, slot, {AdCallback::Kind::FailedToShow, refusal, {}, nullptr});
      } else {
        engine::Log::Warn("interstitial {}: {} Nothing shown.", slot->unitId, refusal);
      }
      // An ad refused because another is showing keeps its loaded flag and can be shown later.
      return;
    }
    // One load pays for one show: a second Show is refused until another load succeeds.
    slot->loaded = false;
    const double now = scheduler_.NowLocked();
    Presentation p;
    p.id = ++lastPresentationId_;
    p.slot = slot;
    p.ad.format = slot->format;
    p.ad.unitId = slot->unitId;
    p.ad.shownAt = now;
    // With a close delay of 5, an interstitial shown at 10 can be closed from 15 on. A rewarded ad
    // can be closed at once, at the price of the reward.
    p.ad.closeAvailableAt = rewarded ? now : now + settings_.interstitialCloseDelay;
    p.ad.videoLength = rewarded ? settings_.videoLength : 0.0;
    p.ad.creative = slot->creative;
    presentation_ = p;
    scheduler_.ScheduleCallbackLocked(0.0, slot, Callback(AdCallback::Kind::Opening));
    const uint64_t id = p.id;
    if (rewarded) {
      // The job carries the id, not the slot. If presentation 1 is closed early and 2 goes up, the
      // job for 1 finds a different id and leaves 2 alone. Auto-closing a rewarded ad is also left
      // to this job.
      scheduler_.ScheduleLocked(settings_.videoLength, [this, id] { EndVideo(id); });
    } else if (settings_.autoClose) {
      scheduler_.ScheduleLocked(settings_.interstitialCloseDelay, [this, id] { AutoClose(id); });
    }
  }
  // Comes after the locked block, so code reached from here can take the network's lock.
  if (engine::MainThread::IsMainThread()) AdOverlay::Sync();
}

// Runs as a job when the video's time is up. With autoClose and a negative rewardAfterClose the
// reward is raised first and Closed right after it. With autoClose and rewardAfterClose 0.5,
// Closed comes now and the reward half a second later. Without autoClose the ad stays up, marked
// as watched, until CloseFullScreen.
void AdsOnScreen::EndVideo(uint64_t presentationId) {
  std::shared_ptr<AdSlot> slot;
  bool close = false;
  bool rewardNow = true;
  {
    std::lock_guard<std::mutex> lock(scheduler_.mutex());
    if (!presentation_ || presentation_->id != presentationId) return;  // closed early
    presentation_->ad.videoComplete = true;
    slot = presentation_->slot.lock();
    close = settings_.autoClose;
    rewardNow = settings_.rewardAfterClose < 0.0;
    if (close) presentation_.reset();
    if (close && !rewardNow && slot) {
      // Even with a delay of 0 this follows Closed, because the queued job cannot start until the
      // present one has finished.
      scheduler_.ScheduleCallbackLocked(settings_.rewardAfterClose, slot, RewardCallback());
    }
  }
  // The presentation is already gone if the ad auto-closes, so a listener that shows another ad
  // from here is not refused on its account.
  if (rewardNow) detail::Deliver(slot, RewardCallback());
  if (close) {
    detail::Deliver(slot, Callback(AdCallback::Kind::Closed));
    engine::MainThread::Post([] { AdOverlay::ApplySuspension(); });  // before the next frame decides
  }
}

void AdsOnScreen::AutoClose(uint64_t presentationId) {
  std::shared_ptr<AdSlot> slot;
  {
    std::lock_guard<std::mutex> lock(scheduler_.mutex());
    // The close button may have been used first, and another ad may be up by now; the id tells
    // them apart.
    if (!presentation_ || presentation_->id != presentationId) return;
    slot = presentation_->slot.lock();
    presentation_.reset();
  }
  detail::Deliver(slot, Callback(AdCallback::Kind::Closed));
  engine::MainThread::Post([] { AdOverlay::ApplySuspension(); });  // before the next frame decides
}

bool AdsOnScreen::CloseFullScreen() {
  {
    std::lock_guard<std::mutex> lock(scheduler_.mutex());
    if (!presentation_) return false;
    if (scheduler_.NowLocked() < presentation_->ad.closeAvailableAt) return false;
    // A video closed before its end pays nothing: its end job finds no presentation.
    auto slot = presentation_->slot.lock();
    const bool watched = presentation_->ad.videoComplete;
    presentation_.reset();
    // Queued before the reward, so with rewardAfterClose 0 both are due together and Closed still
    // runs first.
    if (slot) scheduler_.ScheduleCallbackLocked(0.0, slot, Callback(AdCallback::Kind::Closed));
    // A negative rewardAfterClose means EndVideo has already paid, so paying here too would give
    // the reward twice.
    if (slot && watched && settings_.rewardAfterClose >= 0.0) {
      scheduler_.ScheduleCallbackLocked(settings_.rewardAfterClose, slot, RewardCallback());
    }
  }
  if (engine::MainThread::IsMainThread()) AdOverlay::Sync();
  return true;
}

void AdsOnScreen::ClickFullScreen() {
  std::lock_guard<std::mutex> lock(scheduler_.mutex());
  if (!presentation_) return;
  auto slot = presentation_->slot.lock();
  if (!slot) return;
  engine::Log::Info("{} {} clicked; a phone would open the advertiser's page", FormatName(slot->format), slot->unitId);
  // The ad stays up after a click; closing it is a separate step.
  scheduler_.ScheduleCallbackLocked(0.0, slot, Callback(AdCallback::Kind::LeavingApplication));
}

std::optional<FullScreenAd> AdsOnScreen::FullScreen() const {
  std::lock_guard<std::mutex> lock(scheduler_.mutex());
  if (!presentation_) return std::nullopt;
  return presentation_->ad;
}

bool AdsOnScreen::FullScreenShown() const {
  std::lock_guard<std::mutex> lock(scheduler_.mutex());
  return presentation_.has_value();
}

// ---- ads that go ----

void AdsOnScreen::ForgetLocked(const std::shared_ptr<AdSlot>& slot) {
  std::erase_if(banners_, [&](const std::weak_ptr<AdSlot>& w) {
    auto s = w.lock();
    return !s || s == slot;
  });
  // No callback is raised, and a video or auto-close job still queued finds no presentation with
  // its id.
  if (presentation_ && presentation_->slot.lock() == slot) presentation_.reset();
}

// lastPresentationId_ keeps counting, so a job left from before cannot match a later presentation.
void AdsOnScreen::ClearLocked() {
  banners_.clear();
  presentation_.reset();
}

}  // namespace sdk
