#pragma once
// The pieces every 3D template is made of: colours in bytes, posed child
// parts, the shared primitive meshes and coloured decorations.
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Primitives.h"

#include <memory>
#include <string>

namespace engine {
class Mesh;
class MeshRenderer;
}  // namespace engine

namespace kit {

engine::Color Rgb(int r, int g, int b, int a = 255);

engine::GameObject* Part(const std::string& name, engine::GameObject* parent, const engine::Vector3& at,
                         const engine::Vector3& scale = engine::Vector3::one(),
                         const engine::Vector3& euler = engine::Vector3::zero());

// The primitive meshes the templates share, made once per build.
struct Meshes {
  std::shared_ptr<engine::Mesh> sphere = engine::Primitives::Sphere(0.5f, 16, 10);
  // Eyes, shines and the like, a few pixels across: a third of the triangles
  // and no visible facets at that size.
  std::shared_ptr<engine::Mesh> feature = engine::Primitives::Sphere(0.5f, 10, 6);
  std::shared_ptr<engine::Mesh> cube = engine::Primitives::Box();
  std::shared_ptr<engine::Mesh> cone = engine::Primitives::Cone(0.5f, 1.0f, 12);
  std::shared_ptr<engine::Mesh> cylinder = engine::Primitives::Cylinder(0.5f, 1.0f, 12);
  std::shared_ptr<engine::Mesh> capsule = engine::Primitives::Capsule(0.5f, 2.0f, 12);
  std::shared_ptr<engine::Mesh> star = engine::Primitives::Octahedron(1.0f, 1.0f);
  // Wall blocks: a plain box whose edges the beveled shader rounds, a
  // twenty-fifth of a modelled rounded box's triangles.
  std::shared_ptr<engine::Mesh> block = engine::Primitives::Box(engine::Vector3(0.97f, 0.97f, 0.97f));
  std::shared_ptr<engine::Mesh> quad = engine::Primitives::Quad(1.0f, 1.0f);
};

// A decoration: a mesh at a local pose, in a colour of its own.
engine::MeshRenderer* Deco(engine::GameObject* parent, const std::string& name,
                           const std::shared_ptr<engine::Mesh>& mesh, const engine::Color& color,
                           const engine::Vector3& at, const engine::Vector3& scale,
                           const engine::Vector3& euler = engine::Vector3::zero(), const char* shader = "Standard");

}  // namespace kit
