#pragma once
// The 2D pass: what the UI wants drawn this frame, in screen pixels with the
// origin at the bottom-left corner and y up. Items are drawn in the order they
// were added (later ones on top), after the 3D scene.
//
// The render system draws RenderSystem::ui() every frame and does not clear
// it: whoever fills it calls Clear() first and then adds everything again, so
// frames in which the UI does not run (a full-screen ad) show the last UI.
//
//   UIDrawList& ui = RenderSystem::ui();
//   ui.Clear();
//   UIQuad q;
//   q.rect = Rect(10, 10, 200, 80);
//   q.color = Color(1, 0.5f, 0, 0.8f);
//   q.texture = buttonTexture;             // null: plain colour
//   q.fillMethod = FillMethod::Radial360;  // a timer ring
//   q.fillAmount = 0.25f;
//   ui.AddQuad(q);
//   ui.AddText({.text = "Level 3", .rect = Rect(0, 900, 540, 60), .color = Color::white(),
//               .style = {.fontSize = 40, .alignment = TextAnchor::MiddleCenter}});
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };
// Where a fill starts. Horizontal: Left, Right. Vertical: Bottom, Top.
// Radial360: Bottom, Right, Top, Left.
namespace FillOrigin {
constexpr int Left = 0, Right = 1;
constexpr int Bottom = 0, Top = 1;
constexpr int RadialBottom = 0, RadialRight = 1, RadialTop = 2, RadialLeft = 3;
}  // namespace FillOrigin

struct UIQuad {
  Rect rect;                           // pixels, y up
  Rect uv{0, 0, 1, 1};                 // texture coordinates at rect's bottom-left corner, and their span
  Color color = Color::white();        // multiplies the texture, alpha included
  std::shared_ptr<Texture> texture;    // null: the material's texture, else plain colour
  std::shared_ptr<Material> material;  // null: the "UI" shader; its colour multiplies too
  bool clipped = false;
  Rect clipRect;  // pixels; with clipped, only what falls inside shows
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1.0f;    // 0..1, clamped
  int fillOrigin = 0;         // see FillOrigin
  bool fillClockwise = true;  // Radial360 only
  float rotation = 0.0f;      // degrees, counter-clockwise about the pivot
  Vector2 pivot{0.5f, 0.5f};  // in the rect, 0..1
};

struct UIText {
  std::string text;  // UTF-8; '\n' breaks lines
  Rect rect;         // laid out inside this (wrapping uses its width)
  Color color = Color::white();
  TextStyle style;
  std::shared_ptr<Font> font;          // null: Font::Default()
  std::shared_ptr<Material> material;  // null: the "UI" shader
  bool clipped = false;
  Rect clipRect;
};

// One vertex of the 2D pass.
struct UIVertex {
  Vector2 position;
  Vector2 uv;
  Color color;
};

// Consecutive triangles that share texture, program, blending and clipping.
struct UIBatch {
  std::shared_ptr<Texture> texture;  // never null
  ShaderProgram program = ShaderProgram::UI;
  BlendMode blend = BlendMode::Alpha;
  bool clipped = false;
  Rect clipRect;
  int firstVertex = 0;
  int vertexCount = 0;
};

class UIDrawList {
 public:
  void Clear();
  void AddQuad(const UIQuad& quad);
  // A plain coloured rectangle.
  void AddRect(const Rect& rect, const Color& color);
  // Returns the laid-out size of the text (zero when the font is missing).
  Vector2 AddText(const UIText& text);
  // Everything in `other`, after what is here: a UI keeps each element's
  // finished pieces and appends them instead of building them again.
  void Append(const UIDrawList& other);

  bool empty() const { return vertices_.empty(); }
  int itemCount() const { return items_; }

  // For backends: triangles, three vertices each.
  const std::vector<UIVertex>& vertices() const { return vertices_; }
  const std::vector<UIBatch>& batches() const { return batches_; }

 private:
  void Emit(const Vector2* triangles, int count, const UIQuad& quad);

  std::vector<UIVertex> vertices_;
  std::vector<UIBatch> batches_;
  int items_ = 0;
};

}  // namespace engine
