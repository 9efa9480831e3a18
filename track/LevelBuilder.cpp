/*
 * Queues every child object for destruction, then has the subclass reset itself.
 */
#include "track/LevelBuilder.h"

void LevelBuilder::BuildLevel() {
  for (const auto& child : gameObject()->children()) engine::Object::Destroy(child.get());
  InitData();
}
