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
  void SetSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

  Bounds bounds() const override;
  Bounds localBounds() const { return mesh_ ? mesh_->bounds() : Bounds(); }
  void Submit(RenderFrame& frame) override;

 private:
  std::shared_ptr<Mesh> mesh_;
};

}  // namespace engine
