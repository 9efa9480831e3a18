#pragma once
// Keeps a passed wall from hiding the body: the follow camera runs some way
// behind, so for a moment after the body has gone through a wall the wall
// stands between them. From the moment the body is half through until the
// camera has passed the wall, the wall's blocks are drawn faint.
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

#include <memory>
#include <utility>
#include <vector>

namespace engine {
class Material;
class Renderer;
}  // namespace engine

class WallSeeThrough : public engine::Component {
 public:
  // How much of a faded block is still drawn, and how fast it fades.
  static constexpr float kFadedAlpha = 0.2f;
  static constexpr float kFadeSeconds = 0.06f;

  void Update() override;

  bool faded() const { return faded_; }

 private:
  // The far face of the blocks, along the wall's own forward axis.
  float FarFace() const;
  void FadeOut();
  void Restore();

  bool faded_ = false;
  bool done_ = false;
  // Each faded block's renderer with the material it had.
  std::vector<std::pair<engine::Handle<engine::Renderer>, std::shared_ptr<engine::Material>>> fadedBlocks_;
};
