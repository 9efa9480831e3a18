/*
 * Keeps a list of the enabled cameras and combines a camera's fields, its transform and the screen
 * size into a CameraState, which does the projection math. OnEnable puts a camera on the list and
 * OnDisable takes it off; main and allCameras read that list. Each conversion builds a fresh
 * state, so a changed field or screen size counts from the next call on.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<Camera*>& Registry() {
  static auto* all = new std::vector<Camera*>();  // outlives cameras held in statics
  return *all;
}
}  // namespace

Camera* Camera::main() {
  Camera* first = nullptr;
  // The list is in the order of enabling, so among several tagged cameras the one enabled first
  // wins.
  for (Camera* c : Registry()) {
    if (c->CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

std::vector<Camera*> Camera::allCameras() {
  // Sorts a copy, because main() depends on the registry's own order. The sort is stable, so
  // cameras of equal depth keep the order they were enabled in.
  std::vector<Camera*> out = Registry();
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return out;
}

// At least 1, so aspect() and WorldToViewportPoint do not divide by zero while the screen has no
// size.
int Camera::pixelWidth() const { return std::max(Screen::width, 1); }
int Camera::pixelHeight() const { return std::max(Screen::height, 1); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

CameraState Camera::state() const {
  CameraState s;
  if (transform()) {
    s.position = transform()->position();
    s.rotation = transform()->rotation();
  }
  s.fieldOfView = fieldOfView;
  s.nearClip = nearClipPlane;
  s.farClip = farClipPlane;
  s.aspect = aspect();
  s.orthographic = orthographic;
  s.orthographicSize = orthographicSize;
  s.clearFlags = clearFlags;
  s.backgroundColor = backgroundColor;
  s.gradientTop = gradientTop;
  s.gradientBottom = gradientBottom;
  return s;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  return state().WorldToScreenPoint(world, pixelWidth(), pixelHeight());
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  return state().ScreenToWorldPoint(screen, pixelWidth(), pixelHeight());
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
  return state().ScreenPointToRay(Vector2(screen.x, screen.y), pixelWidth(), pixelHeight());
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  Vector3 s = WorldToScreenPoint(world);
  return {s.x / static_cast<float>(pixelWidth()), s.y / static_cast<float>(pixelHeight()), s.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
  return ScreenToWorldPoint({v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z});
}

bool Camera::IsVisible(const Bounds& worldBounds) const {
  return Frustum(state().viewProjection()).Intersects(worldBounds);
}

void Camera::OnEnable() {
  RenderSystem::Install();
  if (slot_.registered()) return;
  // Only marks the camera as listed; it is no position in the registry, and OnDisable searches by
  // pointer.
  slot_.index = 0;
  Registry().push_back(this);
}

void Camera::OnDisable() {
  if (!slot_.registered()) return;
  std::erase(Registry(), this);
  slot_.index = -1;
}

// Leaves no dangling pointer in the registry when a camera is destroyed while enabled.
Camera::~Camera() { Camera::OnDisable(); }

}  // namespace engine
