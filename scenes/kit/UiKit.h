#pragma once
// Small builders for the game's screens, in canvas units at the 1080 x 1920
// reference, and the sizes they share.
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "scenes/kit/Palette.h"

#include <functional>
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

// Every control keeps this far from the screen's sides: 16 CSS pixels on the
// narrowest phone (360 wide: a third of a pixel a unit), a little more here.
inline constexpr float kEdge = 54.0f;
// A round icon button (pause, switches, close): 44 CSS pixels and more on
// every phone, whose canvas is at least 1080 units across 360 pixels.
inline constexpr float kRoundButton = 144.0f;
// The height of a quiet text link, which is a finger's target all the same.
inline constexpr float kLinkHeight = 144.0f;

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
engine::Button* BigButton(const std::string& name, engine::Transform* parent, engine::Vector2 pos, engine::Vector2 size,
                          const engine::Color& color, const std::string& caption, int fontSize = 64);

// A dark veil of `opacity` over the whole panel and out to the screen's edges
// (a notch's band too), which also keeps taps off what lies beneath.
void Dim(engine::Transform* panel, float opacity);
// A centred white card with a title at its top.
engine::RectTransform* Card(engine::Transform* panel, engine::Vector2 pos, engine::Vector2 size,
                            const std::string& title);
// A round icon button.
engine::Button* RoundButton(const char* name, engine::Transform* parent, engine::Vector2 anchor, engine::Vector2 pivot,
                            engine::Vector2 pos, float size, const engine::Color& color);
// A caption with an icon before it, centred in the button.
engine::Button* IconButton(const std::string& name, engine::Transform* parent, engine::Vector2 pos,
                           engine::Vector2 size, const engine::Color& color, const char* icon,
                           const std::string& caption);
// A quiet text link: the decline of a video offer. Its text is the button's graphic.
engine::Button* TextLink(const std::string& name, engine::Transform* parent, engine::Vector2 pos,
                         const std::string& caption);
// A white disc with a cross, at the top left: the coin counter keeps the top right.
engine::Button* CloseButton(engine::Transform* parent);
// The sign of a rewarded video: a play triangle.
inline const char* const kVideoIcon = "play";

// The part of a template's name after its first '_': "Body_Jelly" is "Jelly".
std::string ShortName(const engine::GameObject* tpl, const std::string& fallback);

// The canvas's panel of that name; a missing one is logged as a fault of `layout`.
engine::GameObject* FindPanel(engine::GameObject* canvas, const char* name, const char* layout);

// Builds the canvas's panel `name` while it is hidden, so that its component
// wakes up only once its fields are set; a missing one is logged as a fault of `layout`.
void BuildHidden(engine::GameObject* canvas, const char* name, const char* layout,
                 const std::function<void(engine::GameObject*)>& build);

}  // namespace uikit
