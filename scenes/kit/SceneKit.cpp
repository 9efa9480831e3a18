/*
 * Creates child objects, attaches renderers and box colliders to them, and makes or merges meshes
 * in code. The mesh helpers edit vertex lists directly and call MarkChanged once the edits are
 * done.
 */
#include "scenes/kit/SceneKit.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"

using namespace engine;

namespace kit {

GameObject* Child(const std::string& name, GameObject* parent, const Vector3& localPosition) {
  GameObject* o = GameObject::Create(name, parent ? parent->transform() : nullptr);
  o->transform()->SetLocalPosition(localPosition);
  return o;
}

MeshRenderer* Visual(GameObject* object, std::shared_ptr<Mesh> mesh, const Color& color, const char* shader) {
  return Visual(object, std::move(mesh), Material::Create(shader, color));
}

MeshRenderer* Visual(GameObject* object, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
  return object->AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
}

BoxCollider* Box(GameObject* object, const Vector3& center, const Vector3& size, bool trigger) {
  auto* c = object->AddComponent<BoxCollider>();
  c->SetCenter(center);
  c->SetSize(size);
  c->SetIsTrigger(trigger);
  return c;
}

// Shifts the box's vertices so that y starts at 0 and z at -top. With thickness 1 and top 0.2, z
// runs from -0.2 to 0.8.
std::shared_ptr<Mesh> GroundSlab(float width, float length, float thickness, float top) {
  auto mesh = Primitives::Box(Vector3(width, length, thickness));
  for (Vector3& p : mesh->positions) {
    p.y += length * 0.5f;
    p.z += thickness * 0.5f - top;
  }
  mesh->name = "GroundSlab";
  mesh->MarkChanged();
  return mesh;
}

// The mesh pointers must not be null; they are only read. Offsets move positions alone, since a
// shift leaves normals unchanged.
std::shared_ptr<Mesh> Merge(const std::vector<std::pair<std::shared_ptr<Mesh>, Vector3>>& parts) {
  auto out = std::make_shared<Mesh>("Merged");
  for (const auto& [mesh, offset] : parts) {
    // Indices count from each part's own first vertex, so they are raised by the vertices already
    // merged: after a 24-vertex part, index 0 becomes 24.
    auto base = static_cast<uint32_t>(out->positions.size());
    for (const Vector3& p : mesh->positions) out->positions.push_back(p + offset);
    for (const Vector3& n : mesh->normals) out->normals.push_back(n);
    for (const Vector2& uv : mesh->uvs) out->uvs.push_back(uv);
    for (uint32_t i : mesh->indices) out->indices.push_back(base + i);
  }
  // A part lacking uvs or normals leaves that list short and out of step with the positions, so
  // uvs are dropped and normals recomputed for the whole mesh.
  if (out->uvs.size() != out->positions.size()) out->uvs.clear();
  if (out->normals.size() != out->positions.size()) out->RecalculateNormals();
  out->MarkChanged();
  return out;
}

Color Pastel(int index) {
  static const Color colors[] = {
      Color::FromBytes(255, 179, 186), Color::FromBytes(255, 223, 186), Color::FromBytes(255, 255, 186),
      Color::FromBytes(186, 255, 201), Color::FromBytes(186, 225, 255), Color::FromBytes(214, 190, 255),
      Color::FromBytes(255, 204, 229), Color::FromBytes(200, 240, 235),
  };
  int n = static_cast<int>(sizeof colors / sizeof colors[0]);
  // The second modulo keeps negative indices in range: with 8 colours, -1 gives 7 and 8 gives 0.
  return colors[((index % n) + n) % n];
}

}  // namespace kit
