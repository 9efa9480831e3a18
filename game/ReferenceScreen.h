#pragma once
// The game is laid out for a 1080 x 1920 portrait screen. Its canvases scale
// from it, and drags and effect sizes are measured in its pixels, so that they
// feel alike at any window size.
inline constexpr float kReferenceWidth = 1080.0f;
inline constexpr float kReferenceHeight = 1920.0f;
