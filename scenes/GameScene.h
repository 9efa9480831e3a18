#pragma once
// The game's scenes by build index.
namespace scenes {

inline constexpr int kSplashScene = 0;
inline constexpr int kGameScene = 1;

// Registers every scene with the scene manager (once per process is enough;
// calling again replaces the registrations).
void RegisterScenes();

// Builds the game scene into the scene being loaded.
void BuildGameScene();

}  // namespace scenes
