#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/RenderTypes.h"

namespace engine {

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) : mesh_(std::move(mesh)) {
  SetSharedMaterial(std::move(material));
}

Bounds MeshRenderer::bounds() const {
  if (!mesh_ || !transform()) return Bounds(transform() ? transform()->position() : Vector3::zero(), Vector3::zero());
  return TransformBounds(mesh_->bounds(), transform()->localToWorldMatrix());
}

void MeshRenderer::Submit(RenderFrame& frame) {
  if (!mesh_ || mesh_->indices.empty()) return;
  frame.items.push_back({mesh_.get(), &drawMaterial(), transform()->localToWorldMatrix()});
}

}  // namespace engine
