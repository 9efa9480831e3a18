#pragma once
// What a frame is made of, independent of any backend: the camera, the light,
// the 3D draw items and particle sprites.
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Ray.h"

#include <vector>

namespace engine {

class Mesh;
class Material;
class UIDrawList;

enum class CameraClearFlags { SolidColor, Gradient, Depth, Nothing };

struct CameraState {
  Vector3 position;
  Quaternion rotation;        // the camera looks along rotation * +z
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  float aspect = 1.0f;  // width / height
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view's height in world units
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  Color gradientTop{0.45f, 0.70f, 0.95f, 1.0f};  // with CameraClearFlags::Gradient
  Color gradientBottom{0.90f, 0.95f, 1.0f, 1.0f};

  Matrix4x4 view() const;
  Matrix4x4 projection() const;
  Matrix4x4 viewProjection() const { return projection() * view(); }
  Vector3 forward() const { return rotation * Vector3::forward(); }

  // Screen points are pixels up from the bottom-left corner of a width x height
  // view; z is the distance in front of the camera along its forward axis.
  Vector3 WorldToScreenPoint(const Vector3& world, int width, int height) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen, int width, int height) const;
  Ray ScreenPointToRay(const Vector2& screen, int width, int height) const;
};

struct LightState {
  Vector3 direction{0.3f, -0.8f, 0.5f};  // the way the light travels (normalised by the backend)
  Color color = Color::white();
  float intensity = 1.0f;
  Color ambient{0.45f, 0.45f, 0.5f, 1.0f};
};

// Six planes, normals pointing inwards.
class Frustum {
 public:
  Frustum() = default;
  explicit Frustum(const Matrix4x4& viewProjection);
  // Conservative: may say yes for a box just outside near a corner, never no for one inside.
  bool Intersects(const Bounds& worldBounds) const;
  bool Contains(const Vector3& point) const;

 private:
  Vector4 planes_[6];
};

// The world-space box around a local box moved by an affine matrix.
Bounds TransformBounds(const Bounds& local, const Matrix4x4& world);

struct DrawItem {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  Matrix4x4 world;
};

// One instance of an instanced draw: where it stands and the colour its own
// material gives it (materials that draw alike but for colour share a draw).
struct MeshInstance {
  Matrix4x4 world;
  Color color = Color::white();
};

// One camera-facing square.
struct ParticleSprite {
  Vector3 position;
  float size = 1.0f;
  Color color = Color::white();
  float rotation = 0.0f;  // degrees about the view axis
};

struct ParticleDraw {
  const Material* material = nullptr;
  std::vector<ParticleSprite> sprites;
};

struct ParticleVertex {
  Vector3 position;
  Vector2 uv;
  Color color;
};

// Everything one camera draws.
struct RenderFrame {
  int width = 1;
  int height = 1;
  CameraState camera;
  LightState light;
  std::vector<DrawItem> items;
  std::vector<ParticleDraw> particles;
  // Drop items outside the camera's frustum (callers that test visibility
  // themselves pass only visible ones and may switch this off).
  bool cull = true;
  const UIDrawList* ui = nullptr;  // drawn on top by FrameRenderer::Draw
};

struct RenderStats {
  int opaqueBatches = 0;
  int transparentDraws = 0;
  int particleDraws = 0;
  int uiBatches = 0;
  int itemsDrawn = 0;
  int itemsCulled = 0;
  int drawCalls = 0;  // as the device counted them
};

}  // namespace engine
