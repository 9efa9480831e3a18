#pragma once
// Small helpers for building scenes and templates in code.
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

#include <memory>
#include <string>

namespace engine {
class Mesh;
class Material;
class MeshRenderer;
class BoxCollider;
}  // namespace engine

namespace kit {

// A child object (of a template or of a scene object) at a local position.
engine::GameObject* Child(const std::string& name, engine::GameObject* parent,
                          const engine::Vector3& localPosition = engine::Vector3::zero());

engine::MeshRenderer* Visual(engine::GameObject* object, std::shared_ptr<engine::Mesh> mesh, const engine::Color& color,
                             const char* shader = "Standard");
engine::MeshRenderer* Visual(engine::GameObject* object, std::shared_ptr<engine::Mesh> mesh,
                             std::shared_ptr<engine::Material> material);

engine::BoxCollider* Box(engine::GameObject* object, const engine::Vector3& center, const engine::Vector3& size,
                         bool trigger = false);

// A slab for a ground child: `length` along the mesh's own +y from 0, `width`
// across x, `thickness` along z from -top to thickness-top. Ground children
// are turned by (90, 0, 0), so +y runs along the track and the walking
// surface lies `top` above the child's origin.
std::shared_ptr<engine::Mesh> GroundSlab(float width, float length, float thickness, float top);

// Merges meshes, each moved by its offset, into one.
std::shared_ptr<engine::Mesh> Merge(
    const std::vector<std::pair<std::shared_ptr<engine::Mesh>, engine::Vector3>>& parts);

// Pastel colours of the track.
engine::Color Pastel(int index);

}  // namespace kit
