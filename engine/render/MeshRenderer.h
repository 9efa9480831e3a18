#pragma once
// Draws a shared mesh with a material at its object's transform.
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

#include <memory>

namespace engine {

class MeshRenderer : public Renderer {
 public:
  MeshRenderer() = default;
  explicit MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material = nullptr);

  const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
  void SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    boundsFor_ = {};
  }

  Bounds bounds() const override;
  Bounds localBounds() const { return mesh_ ? mesh_->bounds() : Bounds(); }
  void Submit(RenderFrame& frame) override;

 private:
  std::shared_ptr<Mesh> mesh_;
  // The world box is worked out again only once the transform has moved or
  // the mesh's own box has changed: most of a level stands still.
  struct BoundsKey {
    const Transform* transform = nullptr;
    uint32_t changeCount = 0;
    Bounds local;
    bool operator==(const BoundsKey&) const = default;
  };
  mutable BoundsKey boundsFor_;
  mutable Bounds worldBounds_;
};

}  // namespace engine
