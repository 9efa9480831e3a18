#pragma once
// The splash scene (build index 0) and the two developer screens.
#include "scenes/GameScene.h"  // the build indices

namespace scenes {

// Start-up: GameNet, the title, the load countdown, the native ad card and
// the close button; it hands over to the game scene.
void BuildSplashScene();
// Buttons that show and hide each ad kind ("ad-test").
void BuildAdTestScene();
// Every asset of one native ad ("native-test").
void BuildNativeTestScene();

// Registers the splash at kSplashScene and the developer screens at
// kAdTestScene ("ad-test") and kNativeTestScene ("native-test").
void RegisterSplashScenes();

}  // namespace scenes
