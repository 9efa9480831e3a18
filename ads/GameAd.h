#pragma once
// The one ad manager. It makes one element per configured banner,
// interstitial and rewarded unit, keeps them loaded in the background
// (a load that hangs for more than 20 s is ended and tried again 1 s later),
// shows and hides them for the screens, and relays rewarded-video rewards.
// All of it runs on the main thread, in scaled game time.
#include "ads/AdElement.h"
#include "ads/AdFactory.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

// Counters for the run report.
struct AdStats {
  int loadRequests = 0;  // loads sent to the network
  int showRequests = 0;  // ShowAd(unit, true) of a known kind
  int impressions = 0;
  int rewards = 0;   // rewards relayed to the game
  int timeouts = 0;  // loads ended by the time limit
};

class GameAd : public engine::Component {
 public:
  static constexpr float kLoadTimeout = 20.0f;  // seconds a load may take
  static constexpr float kRequestDelay = 1.0f;  // from End to the next request

  static inline engine::Handle<GameAd> ins;
  // Raised once the SDK is initialised and the elements exist.
  static inline engine::Event<> EventInitDone;
  // (unit id, the stored rewardType, 0) when a rewarded video grants its reward.
  static inline engine::Event<std::string, std::string, float> EventRewardedVideoReceivedReward;

  bool isAutoLoadAll = false;  // request everything as soon as the SDK is ready
  // Banner units, then interstitials, then rewarded, each in configuration order.
  // Shared so the component stays copyable; the elements are never replaced.
  std::vector<std::shared_ptr<AdElement>> adList;
  bool isInitSdk = false;
  // The reward kind of the next reward; a screen sets it right after its show
  // request. Never cleared here.
  std::string rewardType;
  AdStats stats;
  // The same counters by kind of ad (Unknown units are never requested).
  const AdStats& StatsOf(AdType kind) const;

  // Stores the wish and shows or hides the ad if it is loaded; a wish to show
  // also logs the request event of the element's kind.
  void ShowAd(const std::string& adUnit, bool isVisible);
  // The show rule alone, for a screen that holds the element.
  void ShowAd(AdElement* ad, bool isVisible);
  // The element of the unit id, or none (with a warning).
  AdElement* GetAdElement(const std::string& adUnit);
  // Requests everything now, or as soon as the SDK is ready.
  void LoadAll();
  void ReqAllAd();

  void Awake() override;
  void Update() override;

 private:
  void AdFactory_EventInitDone();
  void CreateElements();
  void ReqAd(AdElement* ad);
  void MarkAdLoaded(AdElement* ad);
  void MarkAdEnd(AdElement* ad);
  void CheckTimeout(AdElement* ad);
  engine::Routine WaitReqAd(AdElement* ad);
  void LogEventAdReq(const AdElement* ad);

  void Ad_EventLoaded(AdElement* ad) { MarkAdLoaded(ad); }
  void Ad_EventClose(AdElement* ad) { MarkAdEnd(ad); }
  void Ad_EventRewardSucess(AdElement* ad);
  void Ad_EventImpression(AdElement* ad);

  AdStats& KindStats(AdType kind);

  std::array<AdStats, 4> kindStats_{};   // by AdType
  std::shared_ptr<AdFactory> adFactory;  // always the AdMob factory
  int initDoneListener_ = 0;
};
