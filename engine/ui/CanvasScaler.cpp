/*
 * Works out how many screen pixels a canvas unit covers; changed settings are reported to UISystem
 * as layout changes, switching the component on or off as structure changes.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/math/Mathf.h"
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CanvasScaler::SetUiScaleMode(ScaleMode mode) {
  mode_ = mode;
  UISystem::LayoutChanged();
}

void CanvasScaler::SetReferenceResolution(Vector2 resolution) {
  reference_ = resolution;
  UISystem::LayoutChanged();
}

void CanvasScaler::SetScreenMatchMode(ScreenMatchMode mode) {
  screenMatch_ = mode;
  UISystem::LayoutChanged();
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
  match_ = Mathf::Clamp01(match);
  UISystem::LayoutChanged();
}

void CanvasScaler::SetScaleFactor(float factor) {
  constant_ = factor > 0.0f ? factor : 1.0f;
  UISystem::LayoutChanged();
}

float CanvasScaler::ScaleFor(float w, float h) const {
  if (mode_ == ScaleMode::ConstantPixelSize) return constant_;
  // A zero or negative size would break the divisions and logarithms below, so the scale falls
  // back to 1.
  if (w <= 0.0f || h <= 0.0f || reference_.x <= 0.0f || reference_.y <= 0.0f) return 1.0f;
  if (screenMatch_ == ScreenMatchMode::Expand) return std::min(w / reference_.x, h / reference_.y);
  float lw = std::log2(w / reference_.x);
  float lh = std::log2(h / reference_.y);
  // With reference 1080x1920 and screen 2160x1920, lw is 1 and lh is 0, so match 0.5 gives
  // exp2(0.5), about 1.41.
  return std::exp2(lw + (lh - lw) * match_);
}

void CanvasScaler::OnEnable() { UISystem::StructureChanged(); }
void CanvasScaler::OnDisable() { UISystem::StructureChanged(); }

}  // namespace engine
