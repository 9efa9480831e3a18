#pragma once
// Where a frame hook runs within its phase (lower first; 0 unless named
// here). The orders that matter are named in this one place, so that a reader
// sees why one comes before another.
namespace engine::HookOrder {

// Input: the run report opens the frame before anything reads or injects.
inline constexpr int kRunReportFrame = -100000;
// Input: a requested screenshot is taken as its frame begins, before the
// frame's input moves anything.
inline constexpr int kScreenshot = -100;
// Input: the built-in player presses, then a replay injects what was recorded,
// then the input system applies this frame's events, then the ad overlay takes
// the taps that land on it.
inline constexpr int kAutoplayer = 50;
inline constexpr int kReplay = 99;
inline constexpr int kInput = 100;
inline constexpr int kAdOverlay = 150;
// PhysicsStep: the 2D world steps after the 3D one.
inline constexpr int kPhysics2D = 10;
// UILayout: the game's sounds follow the body after the UI has laid out.
inline constexpr int kGameSounds = 1000;
// Overlay: the mixer runs after the overlay is drawn, once per frame.
inline constexpr int kMixer = 1000;
// FrameEnd: the run report closes its frame after the save is queued, and the
// pumped save writer runs last of all.
inline constexpr int kRunReportEnd = 100000;
inline constexpr int kPrefsPump = 1000000;

}  // namespace engine::HookOrder
