#pragma once
// A camera on its object's transform, looking along its forward (+z).
// Screen points are pixels measured up from the bottom-left corner of the
// screen (Screen::width x Screen::height); their z is the distance in front
// of the camera.
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Ray.h"
#include "engine/render/RegistrySlot.h"
#include "engine/render/RenderTypes.h"

#include <cstdint>
#include <vector>

namespace engine {

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  Color gradientTop{0.45f, 0.70f, 0.95f, 1.0f};
  Color gradientBottom{0.90f, 0.95f, 1.0f, 1.0f};
  int depth = 0;                       // cameras draw in rising depth order
  uint32_t cullingMask = 0xFFFFFFFFu;  // layers drawn, one bit per layer

  // The enabled camera tagged "MainCamera", else the first enabled one; null if none.
  static Camera* main();
  // Enabled cameras on active objects of live scenes, in depth order.
  static std::vector<Camera*> allCameras();

  float aspect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  CameraState state() const;
  Matrix4x4 worldToCameraMatrix() const { return state().view(); }
  Matrix4x4 projectionMatrix() const { return state().projection(); }

  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Ray ScreenPointToRay(const Vector3& screen) const;
  // 0..1 across the screen, z as for screen points.
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  // Whether a world-space box lies (at least partly) inside this camera's view.
  bool IsVisible(const Bounds& worldBounds) const;

  void OnEnable() override;
  void OnDisable() override;
  ~Camera() override;

 private:
  RegistrySlot slot_;
};

}  // namespace engine
