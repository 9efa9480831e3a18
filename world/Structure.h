#pragma once
// One wall across the track: blocks (direct children, each a StructureItem)
// around a hole. The wall's own box collider is a trigger volume around it:
// leaving it cleanly earns energy and shows a fading outline of the blocks;
// reaching it in the special state blows the wall apart.
#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"

#include <memory>

namespace engine {
class Collider;
class Material;
}  // namespace engine

class Structure : public engine::Component {
 public:
  bool hasCollideEnter = false;
  bool hasColliderExit = false;
  // Blown apart already: a second push is not a second wall.
  bool hasExploded = false;

  // The hole as a player sees it, in the wall's own units: width and height,
  // its bottom on the ground at the wall's origin, centred across the track.
  engine::Vector2 holeSize{1.0f, 1.0f};

  // The look of the outline copies of a passed wall (a "Toon/RimOutline"
  // material); each copy keeps its block's colour. Unset: the plain shader.
  static inline std::shared_ptr<engine::Material> outlineMaterial;

  void Awake() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerStay(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;

  void Explode();

  // The hole in world units (the wall's world scale applied).
  engine::Vector2 HoleWorldSize() const;
  // For a body of the given neutral size (scale 1, 1): the y scale on the
  // drag line x + y = 2 that passes the hole with the most room on both
  // sides, or 0 when no shape in [0.4, 1.6] fits.
  float FittingHeight(float bodyWidth = 1.0f, float bodyHeight = 1.0f) const;

 private:
  void Entry(engine::Collider* other);
};
