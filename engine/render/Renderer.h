#pragma once
// Base of the components that draw something: a material, visibility, and
// a place in the list the render system draws from. Subclasses that override
// OnEnable or OnDisable must call these.
#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/RegistrySlot.h"

#include <memory>
#include <vector>

namespace engine {

struct RenderFrame;

class Renderer : public Component {
 public:
  Renderer() = default;
  // A copy of a renderer with its own material gets its own material too.
  Renderer(const Renderer& other);
  ~Renderer() override;

  // The material as shared with others (this renderer's own copy once material() made one).
  const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<Material> material);
  // This renderer's own copy of its material, made on the first call; change
  // it without touching the objects that share the original.
  const std::shared_ptr<Material>& material();
  bool hasOwnMaterial() const { return ownsMaterial_; }

  // Seen by any camera in the last drawn frame (the null device answers too;
  // when it lists no scene, by the renderer's bounds when first asked).
  bool isVisible() const;
  // World-space box around what is drawn.
  virtual Bounds bounds() const = 0;

  void OnEnable() override;
  void OnDisable() override;

  // ---- the render system ----
  // Enabled renderers on active objects of live scenes, in no set order.
  static const std::vector<Renderer*>& All();
  // Adds what this renderer draws for the frame's camera.
  virtual void Submit(RenderFrame& frame) = 0;
  void MarkSeen(long drawSerial) { seenSerial_ = drawSerial; }

 protected:
  // The material to draw with: the set one, or a plain white "Standard".
  const Material& drawMaterial() const;

 private:
  std::shared_ptr<Material> material_;
  bool ownsMaterial_ = false;
  long seenSerial_ = -1;
  // In the list from the draw after enabledAt_ up to the draw disabledAt_
  // (draw serials; -1: still in it), for frames that did not list it.
  long enabledAt_ = -1;
  long disabledAt_ = -1;
  // The answer for an unlisted frame, worked out on the first question.
  mutable long askedFor_ = -1;
  mutable bool seenThen_ = false;
  RegistrySlot slot_;
};

}  // namespace engine
