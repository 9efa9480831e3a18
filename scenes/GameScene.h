#pragma once
// The game's scenes by build index.

#include <string>

namespace scenes {

inline constexpr int kSplashScene = 0;
inline constexpr int kGameScene = 1;
inline constexpr int kAdTestScene = 10;
inline constexpr int kNativeTestScene = 11;
// Where the game starts.
inline constexpr int kFirstScene = kSplashScene;

// "game" (the first scene), "ad-test", "native-test"; -1 for anything else.
int SceneIndexByName(const std::string& name);

// Registers every scene with the scene manager, and the game's pictures with
// the sprites (once per process is enough; calling again replaces the scenes'
// registrations).
void RegisterScenes();

// Builds the game scene into the scene being loaded.
void BuildGameScene();

}  // namespace scenes
