#include "app/autoplay/Strategy.h"

#include "game/GameController.h"
#include "game/PlayerData.h"

namespace autoplay {

void BestStrategy::Once(Play& play, const char* panel, const char* button) {
  int showing = play.Showings(panel);
  if (doneFor_[panel] == showing || play.ShownFor(panel) < 0.5) return;
  if (play.Tap(ScreenReader::Button(panel, button))) doneFor_[panel] = showing;
}

void BestStrategy::Frame(Play& play) {
  play.Look();
  if (play.HandleAd() || play.HandleSplash(true)) return;
  std::string_view top = play.Top();
  if (top != "MainPanel" && !top.empty()) steering_.LetGo(play);

  if (top == "PausePanel") {
    if (play.ShownFor(top) > 0.6) play.Tap(ScreenReader::Button(top, "btn_Resume"));
  } else if (top == "SkinPanel") {
    Shop(play);
  } else if (top == "PrizeMachinePanel") {
    PrizeMachine(play);
  } else if (top == "RevivePanel") {
    Once(play, "RevivePanel", "btn_Revive");
  } else if (top == "RestartPanel") {
    Once(play, "RestartPanel", "btn_Restart");
  } else if (top == "NextPanel") {
    Payout(play, "NextPanel", "btn_ClaimQuintuple");
  } else if (top == "RewardLevelFinishPanel") {
    Payout(play, "RewardLevelFinishPanel", "btn_ClaimQuituple");
  } else if (top == "StartPanel") {
    StartScreen(play);
  } else if (top == "MainPanel") {
    GameController* gc = ScreenReader::Controller();
    // The pause is taken during the start hop, when no drag is under way.
    if (pauseFor_ == play.Showings("StartPanel") && !paused_ && gc != nullptr && !gc->hasStart) {
      if (play.Tap(ScreenReader::Button("MainPanel", "btn_Pause"))) paused_ = true;
      return;
    }
    steering_.Frame(play);
  }
}

void BestStrategy::StartScreen(Play& play) {
  // Let the camera swing in first.
  if (play.ShownFor("StartPanel") < 1.0) return;
  const int showing = play.Showings("StartPanel");
  if (shopDecidedFor_ != showing) {
    shopDecidedFor_ = showing;
    // Into the shop whenever a skin is affordable, and now and then to look.
    const int coin = PlayerData::GetInstance()->Coin();
    if ((coin >= 500 || showing % 4 == 2) && play.Tap(ScreenReader::Button("StartPanel", "btn_Customize"))) {
      lastAction_ = play.now;
      return;
    }
  }
  if (play.now - lastAction_ < 0.5) return;
  std::optional<SeenButton> start = ScreenReader::Button("StartPanel", "TapArea");
  if (!start) start = ScreenReader::ButtonContaining("StartPanel", "Start");
  if (play.Tap(start)) {
    pauseFor_ = showing % 3 == 0 ? showing : 0;
    paused_ = false;
  }
}

void BestStrategy::Shop(Play& play) {
  if (play.ShownFor("SkinPanel") < 0.8 || play.now - lastAction_ < 2.0) return;
  const int coin = PlayerData::GetInstance()->Coin();
  // A purchase plays a short animation; the wait above lets it end.
  if ((coin >= 1000 && play.Tap(ScreenReader::Button("SkinPanel", "btn_Unlock1000Skin"))) ||
      (coin >= 500 && play.Tap(ScreenReader::Button("SkinPanel", "btn_Unlock500Skin")))) {
    lastAction_ = play.now;
    return;
  }
  const int visit = play.Showings("SkinPanel");
  if (doneFor_["SkinPanel"] != visit) {
    if (play.Tap(ScreenReader::ButtonContaining("SkinPanel", "GetCoin"))) {
      doneFor_["SkinPanel"] = visit;
      lastAction_ = play.now;
      return;
    }
    doneFor_["SkinPanel"] = visit;  // no video on offer this time
  }
  if (play.Tap(ScreenReader::Button("SkinPanel", "btn_Close"))) lastAction_ = play.now;
}

void BestStrategy::PrizeMachine(Play& play) {
  if (play.ShownFor("PrizeMachinePanel") < 1.0 || play.now - lastAction_ < 1.0) return;
  const int showing = play.Showings("PrizeMachinePanel");
  if (refillsFor_ != showing) {
    refillsFor_ = showing;
    refills_ = 0;
  }
  if (play.Tap(ScreenReader::Button("PrizeMachinePanel", "btn_OpenPrize"))) {
    lastAction_ = play.now;
    return;
  }
  // Nine prizes in the machine: three draws and two refills take them all.
  if (refills_ < 2 && play.Tap(ScreenReader::Button("PrizeMachinePanel", "btn_GetDiamonds"))) {
    ++refills_;
    lastAction_ = play.now;
    return;
  }
  // A draw and its reveal take 2.3 s; leave only once the last one is over.
  if (play.now - lastAction_ < 3.0) return;
  if (play.Tap(ScreenReader::Button("PrizeMachinePanel", "btn_Skip")) ||
      play.Tap(ScreenReader::Button("PrizeMachinePanel", "btn_Close"))) {
    lastAction_ = play.now;
  }
}

void BestStrategy::Payout(Play& play, const char* panel, const char* fivefold) {
  const int showing = play.Showings(panel);
  if (doneFor_[panel] == showing || play.ShownFor(panel) < 0.5) {
    // A video that never paid: the decline button still takes the bonus.
    if (doneFor_[panel] == showing && play.ShownFor(panel) > 15.0) play.Tap(ScreenReader::Button(panel, "btn_Skip"));
    return;
  }
  if (play.Tap(ScreenReader::Button(panel, fivefold)) || play.Tap(ScreenReader::Button(panel, "btn_Claim"))) {
    doneFor_[panel] = showing;
  }
}

}  // namespace autoplay
