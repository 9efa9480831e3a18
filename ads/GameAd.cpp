/*
 * Runs the life cycle of the ad elements, one for each configured unit that the factory can serve.
 * Awake starts the factory, whose ready event creates the elements and sends the first loads if
 * they were asked for early. ReqAd starts a load, a loaded ad is shown if its wish is set, and a
 * load that takes too long ends and is requested again after a delay. An element's state decides
 * what each step may do, while isVisible keeps the game's wish between steps.
 */
#include "ads/GameAd.h"

#include "ads/AdMobFactory.h"
#include "ads/AnEventNameAd.h"
#include "ads/GameAn.h"
#include "ads/MoPubAdUnit.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <optional>

using namespace engine;

namespace {

float Now() { return static_cast<float>(Time::time); }

// Static state goes with the engine's test resets.
void HookReset() {
  // Keeps a second manager's Awake from adding the reset listener again.
  static bool hooked = false;
  if (hooked) return;
  hooked = true;
  Engine::Instance().resetting.Add([] {
    GameAd::ins.Reset();
    GameAd::EventInitDone.Clear();
    GameAd::EventRewardedVideoReceivedReward.Clear();
  });
}

}  // namespace

void GameAd::Awake() {
  HookReset();
  ins = this;
  adFactory = std::make_shared<AdMobFactory>();
  // The AdMob factory reports ready inside Init, so the elements exist and
  // EventInitDone has been raised before this step ends.
  Handle<GameAd> self(this);
  // Added before Init, because the factory raises the event inside that call and a later listener
  // would miss it.
  initDoneListener_ = adFactory->EventInitDone.Add([self] {
    if (GameAd* ad = self.get()) ad->AdFactory_EventInitDone();
  });
  adFactory->Init();
}

void GameAd::AdFactory_EventInitDone() {
  // Makes this a one-time step; a second run would rebuild the list and destroy elements in use.
  adFactory->EventInitDone.Remove(initDoneListener_);
  // Set before the event is raised, so a listener that calls LoadAll gets its loads at once. If
  // isAutoLoadAll then requests everything again, ReqAd skips the elements already loading.
  isInitSdk = true;
  CreateElements();
  EventInitDone.Invoke();
  if (isAutoLoadAll) ReqAllAd();
}

void GameAd::CreateElements() {
  adList.clear();
  Handle<GameAd> self(this);
  // Each element event goes through a handle to the manager, so an event raised after the manager
  // is gone is ignored.
  auto relay = [self](void (GameAd::*handler)(AdElement*)) {
    return [self, handler](AdElement* ad) {
      if (GameAd* manager = self.get()) (manager->*handler)(ad);
    };
  };
  for (const auto* units :
       {&MoPubAdUnit::BannerAdUnits, &MoPubAdUnit::InterstitialAdUnits, &MoPubAdUnit::RewardedVideoAdUnits}) {
    for (const std::string& unit : *units) {
      // The kind comes from looking up the unit id, not from the list being walked.
      AdType kind = MoPubAdUnit::GetAdType(unit);
      std::unique_ptr<AdElement> ad = adFactory->Create(kind);
      if (!ad) {
        Log::Warn("GameAd: no ad element for unit '{}'", unit);
        continue;
      }
      ad->id = unit;
      ad->adType = kind;
      ad->isVisible = false;
      ad->state = AdState::None;
      ad->EventLoaded.Add(relay(&GameAd::Ad_EventLoaded));
      ad->EventClose.Add(relay(&GameAd::Ad_EventClose));
      ad->EventRewardSucess.Add(relay(&GameAd::Ad_EventRewardSucess));
      ad->EventImpression.Add(relay(&GameAd::Ad_EventImpression));
      ad->Init();
      // The list owns the element through a pointer, so its address stays the same when the vector
      // grows; events and waiting routines rely on that raw address.
      adList.push_back(std::move(ad));
    }
  }
}

void GameAd::Update() {
  for (const auto& ad : adList) CheckTimeout(ad.get());
}

void GameAd::CheckTimeout(AdElement* ad) {
  // A load aged exactly kLoadTimeout still waits; only a longer one is ended. Leaving Loading also
  // means each load is counted as timed out once.
  if (ad->state != AdState::Loading || !(Now() - ad->startTime > kLoadTimeout)) return;
  ++stats.timeouts;
  ++KindStats(ad->adType).timeouts;
  MarkAdEnd(ad);
}

// Before the SDK is ready only the wish is stored, and AdFactory_EventInitDone acts on it.
void GameAd::LoadAll() {
  if (isInitSdk) ReqAllAd();
  else isAutoLoadAll = true;
}

void GameAd::ReqAllAd() {
  for (const auto& ad : adList) ReqAd(ad.get());
}

void GameAd::ReqAd(AdElement* ad) {
  // Only a new or ended element may load, so an ad that is loading, loaded or on screen is not
  // replaced by a repeated request.
  if (ad->state != AdState::None && ad->state != AdState::End) return;
  ad->state = AdState::Loading;
  ad->startTime = Now();
  ++stats.loadRequests;
  ++KindStats(ad->adType).loadRequests;
  ad->Req();
}

void GameAd::MarkAdLoaded(AdElement* ad) {
  ad->state = AdState::Loaded;
  // Meets a wish made while the ad was loading. An interstitial asked for during the load opens
  // here, ends up in Show and has its wish cleared; without a wish it stays Loaded.
  ShowAd(ad, ad->isVisible);
}

void GameAd::MarkAdEnd(AdElement* ad) {
  ad->state = AdState::End;
  ad->endTime = Now();
  StartRoutine(WaitReqAd(ad));
}

// The element belongs to this manager, which owns the routine too.
Routine GameAd::WaitReqAd(AdElement* ad) {
  co_await Wait(kRequestDelay);
  // ReqAd checks the state again after the wait. If two waits were started for one element, the
  // first moves it to Loading and the second does nothing.
  ReqAd(ad);
}

AdElement* GameAd::GetAdElement(const std::string& adUnit) {
  for (const auto& ad : adList) {
    if (ad->id == adUnit) return ad.get();
  }
  Log::Warn("GameAd: no ad element for unit '{}'", adUnit);
  return nullptr;
}

void GameAd::ShowAd(const std::string& adUnit, bool isVisible) {
  AdElement* ad = GetAdElement(adUnit);
  if (ad == nullptr) return;
  ShowAd(ad, isVisible);
  // A request is counted when the game asks, even if the ad is not loaded yet. The later show from
  // MarkAdLoaded uses the other overload and so is not counted twice.
  if (isVisible) LogEventAdReq(ad);
}

void GameAd::ShowAd(AdElement* ad, bool isVisible) {
  if (ad == nullptr) return;
  ad->isVisible = isVisible;  // the wish is kept whatever the state
  if (ad->state != AdState::Loaded) return;
  ad->Show();
  // Without a wish the element stays Loaded, so a later request can still show it without a new
  // load.
  if (ad->isVisible) ad->state = AdState::Show;
  // The banner SDK reports no impression of its own (only an opening, on a
  // tap): a banner is seen when it goes on screen.
  if (ad->isVisible && ad->adType == AdType::Banner) ++KindStats(AdType::Banner).impressions;
  // One show uses up a full-screen wish; a banner keeps its wish.
  if (ad->adType != AdType::Banner) ad->isVisible = false;
}

void GameAd::LogEventAdReq(const AdElement* ad) {
  const std::string* name = nullptr;
  switch (ad->adType) {
    case AdType::Banner: name = &AnEventNameAd::AdBannerReq; break;
    case AdType::Interstitial: name = &AnEventNameAd::AdInterstitialReq; break;
    case AdType::Reward: name = &AnEventNameAd::ADRewardReq; break;
    case AdType::Unknown: return;
  }
  ++stats.showRequests;
  ++KindStats(ad->adType).showRequests;
  GameAn::LogEvent(*name, 1.0f, std::nullopt);
}

void GameAd::Ad_EventImpression(AdElement* ad) {
  const std::string* name = nullptr;
  switch (ad->adType) {
    case AdType::Banner: name = &AnEventNameAd::AdBannerImpression; break;
    case AdType::Interstitial: name = &AnEventNameAd::AdInterstitialImpression; break;
    case AdType::Reward: name = &AnEventNameAd::ADRewardImpression; break;
    case AdType::Unknown: return;
  }
  ++stats.impressions;
  if (ad->adType != AdType::Banner) ++KindStats(ad->adType).impressions;  // a banner's counts when shown
  GameAn::LogEvent(*name, 1.0f, std::nullopt);
}

// rewardType is read when the reward arrives, not when the video was asked for. The element's
// state is not touched, so the reward counts the same before or after the close.
void GameAd::Ad_EventRewardSucess(AdElement* ad) {
  ++stats.rewards;
  ++KindStats(ad->adType).rewards;
  // What the network says the reward is does not matter; the kind is ours.
  EventRewardedVideoReceivedReward.Invoke(ad->id, rewardType, 0.0f);
}

AdStats& GameAd::KindStats(AdType kind) {
  const auto at = static_cast<size_t>(kind);
  // The enum value is the index. A value past the end falls back to slot 0, which Unknown uses,
  // and a negative one becomes a huge size_t and lands there too.
  return kindStats_[at < kindStats_.size() ? at : 0];
}

const AdStats& GameAd::StatsOf(AdType kind) const {
  const auto at = static_cast<size_t>(kind);
  return kindStats_[at < kindStats_.size() ? at : 0];
}
