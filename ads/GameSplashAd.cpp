/*
 * Hooks the button, the two countdowns and the ad view to handlers, then runs a routine that
 * starts the background scene load and asks for the ad, at once if the ad SDK is ready, otherwise
 * when GameAd::EventInitDone fires. The ad's result either ends the splash or reveals the ad with
 * its own countdown. The ways to end meet in BeginGame, which shares isBeginGame_ with
 * LoadGameScene, so the scene may activate whichever of the two runs first.
 */
#include "ads/GameSplashAd.h"

#include "ads/GameAd.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

using namespace engine;

void GameSplashAd::Start() {
  Handle<GameSplashAd> self(this);
  // Listeners hold a handle and look the component up at each call, so a call whose handle no
  // longer resolves does nothing.
  auto relay = [self](void (GameSplashAd::*handler)()) {
    return [self, handler] {
      if (GameSplashAd* splash = self.get()) (splash->*handler)();
    };
  };
  if (Button* button = buttonClose.get())
    closeListener_.value = button->onClick.Add(relay(&GameSplashAd::ButtonClose_OnClick));
  else Log::Error("GameSplashAd '{}': buttonClose is not set", name());
  if (UITimeout* t = timeoutLoad.get())
    timeoutLoadListener_.value = t->EventTimeout.Add(relay(&GameSplashAd::TimeoutLoad_EventTimeout));
  else Log::Error("GameSplashAd '{}': timeoutLoad is not set", name());
  if (UITimeout* t = timeoutClose.get())
    timeoutCloseListener_.value = t->EventTimeout.Add(relay(&GameSplashAd::TimeoutClose_EventTimeout));
  if (AdMobNativeView* view = admob.get()) {
    loadEndListener_.value = view->EventLoadEnd.Add([self](bool isSucess) {
      if (GameSplashAd* splash = self.get()) splash->Admob_EventLoadEnd(isSucess);
    });
  } else {
    Log::Error("GameSplashAd '{}': admob is not set", name());
  }
  StartRoutine(StartSequence());
}

Routine GameSplashAd::StartSequence() {
  co_await Wait(0.2f);
  // Runs even if the splash has already ended: nothing else here starts the game scene, so
  // returning earlier would leave the player on the splash.
  LoadGameScene();
  // Closed during the first wait: no one would see the ad.
  if (isBeginGame_.value) co_return;
  GameAd* ad = GameAd::ins.get();
  if (ad != nullptr && ad->isInitSdk) {
    if (AdMobNativeView* view = admob.get()) view->LoadAd();
    co_return;
  }
  if (ad == nullptr) Log::Error("GameSplashAd '{}': no ad manager; the load countdown ends the splash", name());
  Handle<GameSplashAd> self(this);
  initDoneListener_.value = GameAd::EventInitDone.Add([self] {
    if (GameSplashAd* splash = self.get()) splash->GameAd_EventInitDone();
  });
}

void GameSplashAd::GameAd_EventInitDone() {
  // The listener goes after its first call, so the ad is requested once; the 0 tells OnDestroy
  // that nothing is left to remove.
  GameAd::EventInitDone.Remove(initDoneListener_.value);
  initDoneListener_.value = 0;
  if (AdMobNativeView* view = admob.get()) view->LoadAd();
}

void GameSplashAd::Admob_EventLoadEnd(bool isSucess) {
  if (!gameObject()->activeSelf()) return;
  StartRoutine(AdmobLoadEnd(isSucess));
}

Routine GameSplashAd::AdmobLoadEnd(bool isSucess) {
  // The load countdown stops whatever the result. End sets its time to the full duration, so its
  // Update returns early and cannot end the splash while the ad is on screen.
  if (UITimeout* t = timeoutLoad.get()) {
    t->gameObject()->SetActive(false);
    t->End();
  }
  if (!isSucess) {
    BeginGame();
    co_return;
  }
  AdMobNativeView* view = admob.get();
  if (view == nullptr) co_return;
  if (GameObject* content = view->goContent.get()) content->SetActive(true);
  // Shown afresh, so it counts from now.
  if (UITimeout* t = timeoutClose.get()) t->gameObject()->SetActive(true);
  co_await Wait(0.2f);
  // Looked up again because the view may have gone during the wait.
  if (AdMobNativeView* v = admob.get()) v->Reg();
}

void GameSplashAd::ButtonClose_OnClick() { BeginGame(); }
void GameSplashAd::TimeoutLoad_EventTimeout() { BeginGame(); }
void GameSplashAd::TimeoutClose_EventTimeout() { BeginGame(); }

void GameSplashAd::LoadGameScene() {
  // The engine loads one scene at a time in the background, so there is no
  // priority to lower.
  gameScene.value = SceneManager::LoadSceneAsync(gameSceneBuildIndex);
  gameScene.value->allowSceneActivation = isBeginGame_.value;
}

void GameSplashAd::BeginGame() {
  if (isBeginGame_.value) return;
  isBeginGame_.value = true;
  // Before the background load has started, LoadGameScene lets it through.
  if (gameScene.value) gameScene.value->allowSceneActivation = true;
  if (GameAd* ad = GameAd::ins.get()) ad->LoadAll();
}

void GameSplashAd::OnDestroy() {
  if (initDoneListener_.value != 0) GameAd::EventInitDone.Remove(initDoneListener_.value);
  if (Button* button = buttonClose.get()) button->onClick.Remove(closeListener_.value);
  if (UITimeout* t = timeoutLoad.get()) t->EventTimeout.Remove(timeoutLoadListener_.value);
  if (UITimeout* t = timeoutClose.get()) t->EventTimeout.Remove(timeoutCloseListener_.value);
  if (AdMobNativeView* view = admob.get()) view->EventLoadEnd.Remove(loadEndListener_.value);
}
