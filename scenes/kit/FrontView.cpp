#include "scenes/kit/FrontView.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprites.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace scenes {
namespace {

struct Shape {
  const char* sprite;
  bool sliced;  // a rounded box keeps its corners round at any size
  Vector2 at;
  Vector2 size;
  float degrees;
  float depth;  // nearer the viewer is larger
  Color color;
};

// What a mesh looks like from the front: seen side-on, or end-on when its
// own up axis points at the viewer (a beak, a snout).
const char* SpriteFor(const std::string& mesh, bool endOn, bool& sliced) {
  sliced = false;
  if (mesh == "Sphere") return "circle";
  if (endOn && (mesh == "Cone" || mesh == "Cylinder" || mesh == "Capsule")) return "circle";
  if (mesh == "Cone") return "triangle";
  if (mesh == "Octahedron") return "rhombus";
  if (mesh == "RoundedBox" || mesh == "Capsule") {
    sliced = true;
    return "rounded";
  }
  return "white";
}

}  // namespace

void DrawFrontView(RectTransform* area, const Transform* model, const Vector3& centre, float scale) {
  if (area == nullptr || model == nullptr) return;
  const Matrix4x4 toModel = model->worldToLocalMatrix();
  std::vector<Shape> shapes;
  for (MeshRenderer* mr : model->gameObject()->GetComponentsInChildren<MeshRenderer>(true)) {
    if (!mr->sharedMesh() || !mr->sharedMaterial()) continue;
    const Matrix4x4 m = toModel * mr->transform()->localToWorldMatrix();
    const Bounds& b = mr->sharedMesh()->bounds();
    const Vector3 p = m.MultiplyPoint3x4(b.center);
    const Vector3 ax = m.MultiplyVector(Vector3(b.size().x, 0, 0));
    const Vector3 ay = m.MultiplyVector(Vector3(0, b.size().y, 0));
    const Vector3 az = m.MultiplyVector(Vector3(0, 0, b.size().z));
    const bool endOn = std::fabs(ay.z) > 0.7f * ay.magnitude();
    Shape s;
    s.sprite = SpriteFor(mr->sharedMesh()->name, endOn, s.sliced);
    s.at = Vector2(p.x - centre.x, p.y - centre.y) * scale;
    if (endOn) {
      s.size = Vector2(Vector2(ax.x, ax.y).magnitude(), Vector2(az.x, az.y).magnitude()) * scale;
      s.degrees = 0.0f;
    } else {
      s.size = Vector2(Vector2(ax.x, ax.y).magnitude(), Vector2(ay.x, ay.y).magnitude()) * scale;
      s.degrees = std::atan2(-ay.x, ay.y) * Mathf::Rad2Deg;
    }
    s.depth = p.z;
    s.color = mr->sharedMaterial()->color();
    if (s.size.x >= 1.0f && s.size.y >= 1.0f) shapes.push_back(s);
  }
  // Back to front; parts at one depth keep the model's order (a band after the body it wraps).
  std::stable_sort(shapes.begin(), shapes.end(), [](const Shape& a, const Shape& b) { return a.depth < b.depth; });
  int n = 0;
  for (const Shape& s : shapes) {
    RectTransform* rt = RectTransform::Create("Part" + std::to_string(n++), area->transform());
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetAnchoredPosition(s.at);
    rt->SetSizeDelta(s.size);
    rt->transform()->SetLocalEulerAngles(Vector3(0.0f, 0.0f, s.degrees));
    auto* img = rt->gameObject()->AddComponent<Image>();
    img->SetSprite(Sprites::Get(s.sprite));
    if (s.sliced) img->SetType(Image::Type::Sliced);
    img->SetColor(s.color);
    img->SetRaycastTarget(false);
  }
}

}  // namespace scenes
