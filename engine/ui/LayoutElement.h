#pragma once
// Overrides the sizes a layout group gives an element. Negative values are
// "not set": the element's own content (a sprite, a text, a nested group)
// decides. `ignoreLayout` takes the element out of its parent's group.
#include "engine/core/Component.h"

namespace engine {

class RectTransform;

// Along one axis: the least size, the wished one, and the share of any
// space left over.
struct LayoutSizes {
  float min = 0.0f;
  float preferred = 0.0f;
  float flexible = 0.0f;
};

class LayoutElement : public Component {
 public:
  bool ignoreLayout() const { return ignoreLayout_; }
  void SetIgnoreLayout(bool on);
  float minWidth() const { return minWidth_; }
  float minHeight() const { return minHeight_; }
  float preferredWidth() const { return preferredWidth_; }
  float preferredHeight() const { return preferredHeight_; }
  float flexibleWidth() const { return flexibleWidth_; }
  float flexibleHeight() const { return flexibleHeight_; }
  void SetMinWidth(float v) { Set(minWidth_, v); }
  void SetMinHeight(float v) { Set(minHeight_, v); }
  void SetPreferredWidth(float v) { Set(preferredWidth_, v); }
  void SetPreferredHeight(float v) { Set(preferredHeight_, v); }
  void SetFlexibleWidth(float v) { Set(flexibleWidth_, v); }
  void SetFlexibleHeight(float v) { Set(flexibleHeight_, v); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Set(float& field, float v);
  void Changed();
  bool ignoreLayout_ = false;
  float minWidth_ = -1.0f;
  float minHeight_ = -1.0f;
  float preferredWidth_ = -1.0f;
  float preferredHeight_ = -1.0f;
  float flexibleWidth_ = -1.0f;
  float flexibleHeight_ = -1.0f;
};

struct LayoutUtility {
  // axis 0: width, 1: height. Inactive elements have no size.
  static LayoutSizes GetSizes(const RectTransform* rt, int axis);
  static float GetMinSize(const RectTransform* rt, int axis) { return GetSizes(rt, axis).min; }
  static float GetPreferredSize(const RectTransform* rt, int axis) { return GetSizes(rt, axis).preferred; }
  static float GetFlexibleSize(const RectTransform* rt, int axis) { return GetSizes(rt, axis).flexible; }
  // True when a layout element on it asks to be left out of groups.
  static bool IgnoresLayout(const RectTransform* rt);
};

}  // namespace engine
