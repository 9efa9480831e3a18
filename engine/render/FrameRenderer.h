#pragma once
// Turns a RenderFrame into device calls: an opaque pass batched by (mesh,
// material) into instanced draws, a transparent pass sorted back to front,
// a particle pass, then the UI on top. Materials that draw alike but for
// their colour count as one; each instance carries its own colour.
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderTypes.h"

#include <vector>

namespace engine {

class FrameRenderer {
 public:
  // BeginFrame, the scene, then frame.ui if set.
  void Draw(RenderDevice& device, const RenderFrame& frame);
  // Clear and the three 3D passes for one camera (several cameras share a frame).
  void DrawScene(RenderDevice& device, const RenderFrame& frame);
  void DrawUI(RenderDevice& device, const UIDrawList& list, int width, int height);

  // Since the last Draw or ResetStats.
  const RenderStats& stats() const { return stats_; }
  void ResetStats(const RenderDevice& device);

 private:
  // The material a batch goes by: the first this frame that draws like it.
  const Material* BatchMaterial(const Material* material);

  std::vector<std::pair<const Material*, const DrawItem*>> opaque_;          // batch material, item
  std::vector<std::pair<const Material*, const Material*>> batchMaterials_;  // material, what its batch goes by
  std::vector<std::pair<float, const DrawItem*>> transparent_;
  std::vector<MeshInstance> instances_;
  std::vector<std::pair<float, const ParticleSprite*>> sprites_;
  std::vector<ParticleVertex> particleVertices_;
  RenderStats stats_;
  int deviceCallsAtReset_ = 0;
};

}  // namespace engine
