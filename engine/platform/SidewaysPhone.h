#pragma once
// Whether the screen is a phone held sideways. The portrait game would be a
// narrow strip there, so the web shell covers it with a card that asks for
// the phone to be turned, and holds the game paused until it is. A phone is a
// touch screen (its main pointer a finger, or touch with no mouse at all);
// sideways, it is wider than tall and less than kSidewaysPhoneHeight CSS
// pixels high: phones are 320-430 there, tablets 600 and more. Tablets and
// desktops keep the letterboxed portrait picture.
namespace engine {

inline constexpr double kSidewaysPhoneHeight = 500.0;

bool IsSidewaysPhone(bool touchScreen, double cssWidth, double cssHeight);

}  // namespace engine
