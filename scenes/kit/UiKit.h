#pragma once
// Small builders for the game's screens, in canvas units at the 1080 x 1920
// reference, and the palette they share.
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
enum class TextAnchor;
}  // namespace engine

namespace uikit {

inline const engine::Color kInk = engine::Color::FromBytes(48, 54, 92);
inline const engine::Color kWhite = engine::Color::white();
inline const engine::Color kGreen = engine::Color::FromBytes(76, 205, 112);
inline const engine::Color kOrange = engine::Color::FromBytes(255, 150, 50);
inline const engine::Color kPurple = engine::Color::FromBytes(150, 110, 250);
inline const engine::Color kGold = engine::Color::FromBytes(255, 196, 52);
inline const engine::Color kGrey = engine::Color::FromBytes(150, 150, 168);
// Every control keeps this far from the screen's sides: 16 CSS pixels on the
// narrowest phone (360 wide: a third of a pixel a unit), a little more here.
inline constexpr float kEdge = 54.0f;
// A round icon button (pause, switches, close): 44 CSS pixels and more on
// every phone, whose canvas is at least 1080 units across 360 pixels.
inline constexpr float kRoundButton = 144.0f;
// The height of a quiet text link, which is a finger's target all the same.
inline constexpr float kLinkHeight = 144.0f;

// Quiet but readable on white: the "No, thanks" links.
inline const engine::Color kQuiet = engine::Color::FromBytes(96, 100, 124);

engine::RectTransform* Rt(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                          engine::Vector2 pivot, engine::Vector2 pos, engine::Vector2 size);
// Centred on the parent's centre.
engine::RectTransform* Centred(const std::string& name, engine::Transform* parent, engine::Vector2 pos,
                               engine::Vector2 size);
engine::RectTransform* Filling(const std::string& name, engine::Transform* parent, float inset = 0.0f);
// Decoration never takes a tap; only the controls do.
engine::Image* Picture(engine::RectTransform* rt, const char* sprite, const engine::Color& color, bool taps = false);
engine::Image* Panel(engine::RectTransform* rt, const engine::Color& color, bool taps = false);
engine::Text* Label(engine::RectTransform* rt, const std::string& s, int size, const engine::Color& color);
engine::Text* Label(engine::RectTransform* rt, const std::string& s, int size, const engine::Color& color,
                    engine::TextAnchor align, bool bold = true);
// A big rounded button with a caption: thumb-sized on a phone.
engine::Button* BigButton(const std::string& name, engine::Transform* parent, engine::Vector2 pos,
                          engine::Vector2 size, const engine::Color& color, const std::string& caption,
                          int fontSize = 64);

// A dark veil of `opacity` over the whole panel and out to the screen's edges
// (a notch's band too), which also keeps taps off what lies beneath.
void Dim(engine::Transform* panel, float opacity);
// A centred white card with a title at its top.
engine::RectTransform* Card(engine::Transform* panel, engine::Vector2 pos, engine::Vector2 size,
                            const std::string& title);
// The canvas's panel of that name; a missing one is logged as a fault of `layout`.
engine::GameObject* FindPanel(engine::GameObject* canvas, const char* name, const char* layout);

}  // namespace uikit
