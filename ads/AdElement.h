#pragma once
// One ad placement as the manager sees it: one element per configured unit
// id. A network's subclass turns Req and Show into calls on its SDK and
// reports back through the four events; only the manager writes `state`,
// `startTime` and `endTime`. The base class is an element that does nothing.
#include "ads/AdType.h"
#include "engine/core/Event.h"

#include <string>

class AdElement {
 public:
  AdElement() = default;
  virtual ~AdElement() = default;
  AdElement(const AdElement&) = delete;
  AdElement& operator=(const AdElement&) = delete;

  engine::Event<AdElement*> EventLoaded;        // the network delivered an ad
  engine::Event<AdElement*> EventImpression;    // the ad opened on screen
  engine::Event<AdElement*> EventClose;         // a shown ad closed, or failed to show
  engine::Event<AdElement*> EventRewardSucess;  // a rewarded video granted its reward

  std::string id;  // the network's ad unit id
  AdState state = AdState::None;
  bool isVisible = false;  // the game's wish; the subclass reads it in Show
  float startTime = 0.0f;  // scaled game time of the current load request
  float endTime = 0.0f;    // scaled game time of the last End; recorded only
  float timeout = 0.0f;    // unused: the manager's load limit is its own
  AdType adType = AdType::Unknown;

  void Init() { OnInit(); }
  void Req() { OnReq(); }
  void Show() { OnShow(); }

 protected:
  virtual void OnInit() {}
  virtual void OnReq() {}
  virtual void OnShow() {}

  void OnLoaded() { EventLoaded.Invoke(this); }
  void OnClose() { EventClose.Invoke(this); }
  void OnRewardSucess() { EventRewardSucess.Invoke(this); }
  void OnEventImpression() { EventImpression.Invoke(this); }
};
