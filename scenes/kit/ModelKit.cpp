/*
 * Poses child objects and gives them coloured meshes, on top of the scene kit: Deco calls Part for
 * the object, then Visual for its renderer.
 */
#include "scenes/kit/ModelKit.h"

#include "engine/render/MeshRenderer.h"
#include "scenes/kit/SceneKit.h"

using namespace engine;

namespace kit {

// Channels must lie in 0 to 255: the casts wrap, so 256 would become 0.
Color Rgb(int r, int g, int b, int a) {
  return Color::FromBytes(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b),
                          static_cast<uint8_t>(a));
}

// Child sets only the position; scale and rotation are added here, all relative to the parent.
GameObject* Part(const std::string& name, GameObject* parent, const Vector3& at, const Vector3& scale,
                 const Vector3& euler) {
  GameObject* o = Child(name, parent, at);
  o->transform()->SetLocalScale(scale);
  o->transform()->SetLocalEulerAngles(euler);
  return o;
}

MeshRenderer* Deco(GameObject* parent, const std::string& name, const std::shared_ptr<Mesh>& mesh, const Color& color,
                   const Vector3& at, const Vector3& scale, const Vector3& euler, const char* shader) {
  return Visual(Part(name, parent, at, scale, euler), mesh, color, shader);
}

}  // namespace kit
