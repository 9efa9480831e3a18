#pragma once
// How big canvas units are on the screen. With ScaleWithScreenSize the canvas
// keeps the reference resolution's proportions: match 0 fits the width, 1 the
// height, values between blend the two (on a log scale, so halving one side
// and doubling the other cancel out). The Expand match instead makes the
// canvas at least the reference in both directions, whatever the screen's
// shape: what is laid out for the reference always fits, and a taller or
// wider screen adds room around it.
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {

class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

  ScaleMode uiScaleMode() const { return mode_; }
  void SetUiScaleMode(ScaleMode mode);
  Vector2 referenceResolution() const { return reference_; }
  void SetReferenceResolution(Vector2 resolution);
  ScreenMatchMode screenMatchMode() const { return screenMatch_; }
  void SetScreenMatchMode(ScreenMatchMode mode);
  float matchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float match);
  // ConstantPixelSize only.
  float scaleFactor() const { return constant_; }
  void SetScaleFactor(float factor);

  // Screen pixels per canvas unit for a screen of that size.
  float ScaleFor(float screenWidth, float screenHeight) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  ScaleMode mode_ = ScaleMode::ScaleWithScreenSize;
  ScreenMatchMode screenMatch_ = ScreenMatchMode::MatchWidthOrHeight;
  Vector2 reference_{1080.0f, 1920.0f};
  float match_ = 0.0f;
  float constant_ = 1.0f;
};

}  // namespace engine
