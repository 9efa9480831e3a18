#pragma once
// What a splash on the MoPub native-splash plugin would hold. No scene uses
// it: the splash shows the AdMob native ad (GameSplashAd).
#include "ads/MopubNativeSplashPlugin.h"
#include "ads/UITimeout.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneManager.h"

#include <memory>

class MopubNativeSplash : public engine::Component {
 public:
  engine::Handle<UITimeout> timeout;
  std::shared_ptr<MopubNativeSplashPlugin> nativeAd;
  std::shared_ptr<engine::AsyncOperation> gameScene;
  bool isDestory = false;
};
