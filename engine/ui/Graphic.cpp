#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

#include <cmath>

namespace engine {

// ---- UIDrawContext ----

Vector2 UIDrawContext::scale() const {
  Vector3 ax = world.MultiplyVector(Vector3(1, 0, 0));
  Vector3 ay = world.MultiplyVector(Vector3(0, 1, 0));
  return {Vector2(ax.x, ax.y).magnitude(), Vector2(ay.x, ay.y).magnitude()};
}

void UIDrawContext::AddQuad(UIQuad quad) {
  Rect local = quad.rect;
  if (local.width <= 0.0f || local.height <= 0.0f) return;
  Vector3 o = world.MultiplyPoint3x4(Vector3::zero());
  Vector3 ax = world.MultiplyVector(Vector3(1, 0, 0));
  Vector2 s = scale();
  if (s.x <= 0.0f || s.y <= 0.0f) return;  // scaled to nothing (a pop-in at 0)
  // The rectangle unrotated around the element's pivot, turned by the
  // Transform's angle about that pivot.
  quad.rect = Rect(o.x + local.x * s.x, o.y + local.y * s.y, local.width * s.x, local.height * s.y);
  quad.pivot = Vector2(-local.x / local.width, -local.y / local.height);
  quad.rotation = std::atan2(ax.y, ax.x) * Mathf::Rad2Deg;
  quad.color.a *= alpha;
  if (clipped) {
    quad.clipped = true;
    quad.clipRect = clipRect;
  }
  if (records) {
    records->push_back({graphic, quad.rect, quad.color, quad.fillMethod == FillMethod::None ? 1.0f : quad.fillAmount,
                        quad.clipped, quad.clipRect, false});
  }
  if (list) list->AddQuad(quad);
}

void UIDrawContext::AddText(UIText text) {
  Vector3 o = world.MultiplyPoint3x4(Vector3::zero());
  Vector2 s = scale();
  if (s.x <= 0.0f || s.y <= 0.0f) return;
  Rect local = text.rect;
  text.rect = Rect(o.x + local.x * s.x, o.y + local.y * s.y, local.width * s.x, local.height * s.y);
  text.style.fontSize *= s.y;
  text.color.a *= alpha;
  if (clipped) {
    text.clipped = true;
    text.clipRect = clipRect;
  }
  if (records) records->push_back({graphic, text.rect, text.color, 1.0f, text.clipped, text.clipRect, true});
  if (list && !text.text.empty()) list->AddText(text);
}

// ---- Graphic ----

Graphic::~Graphic() { UISystem::StructureChanged(); }

void Graphic::Awake() { RectTransform::Of(gameObject()); }

void Graphic::OnEnable() {
  UISystem::EnsureHooked();
  UISystem::StructureChanged();
  RelayoutParent();
}

void Graphic::OnDisable() {
  UISystem::StructureChanged();
  RelayoutParent();
}

void Graphic::Redraw() { UISystem::DrawChanged(); }

void Graphic::RelayoutParent() {
  if (gameObject() == nullptr) return;
  if (auto* rt = GetComponent<RectTransform>()) rt->MarkLayoutInputChanged();
}

void Graphic::SetColor(const Color& c) {
  if (c == color_) return;
  color_ = c;
  Redraw();
}

void Graphic::SetAlpha(float a) {
  if (a == color_.a) return;
  color_.a = a;
  Redraw();
}

void Graphic::SetRaycastTarget(bool on) {
  if (on == raycastTarget_) return;
  raycastTarget_ = on;
  Redraw();
}

void Graphic::SetMaterial(std::shared_ptr<Material> material) {
  material_ = std::move(material);
  Redraw();
}

void Graphic::SetShader(std::string_view shaderName) { SetMaterial(Material::Create(shaderName)); }

void Graphic::SetTint(const Color& c) {
  if (c == tint_) return;
  tint_ = c;
  Redraw();
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }

}  // namespace engine
