#pragma once
// The splash sequence. It loads the game scene in the background with its
// activation held back and shows the native ad meanwhile. The splash ends at
// the earliest of: the load countdown running out before the ad arrived, the
// ad failing, the close button, or the close countdown that runs while an ad
// is shown. Ending lets the game scene replace the splash and asks the ad
// manager for all its ads; it happens once, however often it is asked for.
#include "ads/AdMobNativeView.h"
#include "ads/UITimeout.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/UITypes.h"

#include <memory>

class GameSplashAd : public engine::Component {
 public:
  engine::Handle<UITimeout> timeoutLoad;  // bounds the wait for the ad
  engine::Handle<engine::Button> buttonClose;
  // Runs while the ad is shown and ends the splash when it runs out, so a
  // loaded ad never holds the player (or a headless run) at the splash.
  engine::Handle<UITimeout> timeoutClose;
  engine::Handle<AdMobNativeView> admob;
  int gameSceneBuildIndex = 1;  // set by the scene
  engine::Transient<std::shared_ptr<engine::AsyncOperation>> gameScene;

  // True once the splash has ended (the game scene may activate).
  bool hasBegunGame() const { return isBeginGame_.value; }

  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine StartSequence();
  void ButtonClose_OnClick();
  void TimeoutLoad_EventTimeout();
  void TimeoutClose_EventTimeout();
  void Admob_EventLoadEnd(bool isSucess);
  void GameAd_EventInitDone();
  engine::Routine AdmobLoadEnd(bool isSucess);
  void LoadGameScene();
  void BeginGame();

  engine::Transient<bool> isBeginGame_;
  engine::Transient<int> closeListener_;
  engine::Transient<int> timeoutLoadListener_;
  engine::Transient<int> timeoutCloseListener_;
  engine::Transient<int> loadEndListener_;
  engine::Transient<int> initDoneListener_;
};
