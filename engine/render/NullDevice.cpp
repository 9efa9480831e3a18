// The device for headless runs and tests: nothing is drawn. Batched, every
// call is accepted and counted, so batching and visibility behave exactly as
// with a GPU; visibility-only, the scene is not even listed.
#include "engine/render/RenderDevice.h"
#include "engine/render/UIDrawList.h"

namespace engine {

namespace {

class NullDevice final : public RenderDevice {
 public:
  explicit NullDevice(bool drawsScene) : drawsScene_(drawsScene) {}
  const char* name() const override { return "null"; }
  bool drawsPixels() const override { return false; }
  bool drawsScene() const override { return drawsScene_; }
  void BeginFrame(int, int) override {}
  void Clear(const CameraState&) override {}
  void SetFrameConstants(const FrameConstants&) override {}
  void DrawMesh(const Mesh&, const Material&, const MeshInstance*, int count) override {
    if (count > 0) ++drawCalls_;
  }
  void DrawParticles(const Material&, const ParticleVertex*, int count) override {
    if (count > 0) ++drawCalls_;
  }
  void DrawUI(const UIDrawList& list, int, int) override { drawCalls_ += static_cast<int>(list.batches().size()); }
  bool ReadPixels(int, int, std::vector<uint8_t>&) override { return false; }

 private:
  bool drawsScene_;
};

}  // namespace

std::unique_ptr<RenderDevice> RenderDevice::CreateNull(NullScene scene) {
  return std::make_unique<NullDevice>(scene == NullScene::Batched);
}

}  // namespace engine
