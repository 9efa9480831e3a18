#pragma once
// The colours and veils every screen shares: bright and soft, readable over
// the sky gradient and on the white cards.
#include "engine/math/Color.h"

namespace uikit {

inline const engine::Color kInk = engine::Color::FromBytes(48, 54, 92);
inline const engine::Color kWhite = engine::Color::white();
inline const engine::Color kGreen = engine::Color::FromBytes(76, 205, 112);
inline const engine::Color kOrange = engine::Color::FromBytes(255, 150, 50);
inline const engine::Color kPurple = engine::Color::FromBytes(150, 110, 250);
inline const engine::Color kGold = engine::Color::FromBytes(255, 196, 52);
inline const engine::Color kGrey = engine::Color::FromBytes(150, 150, 168);
// Quiet but readable on white: the "No, thanks" links.
inline const engine::Color kQuiet = engine::Color::FromBytes(96, 100, 124);
// The soft back of strips, cells and tiles.
inline const engine::Color kSoft = engine::Color::FromBytes(238, 240, 252);
// The bonus level's ribbon: the reward track is gold, so the ribbon is not.
inline const engine::Color kHotPink = engine::Color::FromBytes(255, 105, 165);
// The prize machine's base and the stand-in look of a body or character.
inline const engine::Color kSoftPink = engine::Color::FromBytes(255, 150, 190);

// The dark veils behind cards: the HUD's over the running level, the
// between-level screens' a little darker.
inline constexpr float kHudDim = 0.55f;
inline constexpr float kScreenDim = 0.6f;

}  // namespace uikit
