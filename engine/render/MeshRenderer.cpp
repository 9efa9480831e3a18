#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/RenderTypes.h"

namespace engine {

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) : mesh_(std::move(mesh)) {
  SetSharedMaterial(std::move(material));
}

Bounds MeshRenderer::bounds() const {
  const Transform* t = transform();
  if (!mesh_ || !t) return Bounds(t ? t->position() : Vector3::zero(), Vector3::zero());
  // The count is taken before the matrix is read: the pose the box is made
  // from is then never newer than the count it is kept under.
  const BoundsKey key{t, t->changeCount(), mesh_->bounds()};
  if (key != boundsFor_) {
    worldBounds_ = TransformBounds(mesh_->bounds(), t->localToWorldMatrix());
    boundsFor_ = key;
  }
  return worldBounds_;
}

void MeshRenderer::Submit(RenderFrame& frame) {
  if (!mesh_ || mesh_->indices.empty()) return;
  frame.items.push_back({mesh_.get(), &drawMaterial(), transform()->localToWorldMatrix()});
}

}  // namespace engine
