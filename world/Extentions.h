#pragma once
// Small effects shared by the world's components.
#include "engine/tween/Sequence.h"

namespace engine {
class GameObject;
}

struct Extentions {
  // Grows the object to scaleTilling times its size (linear) while its
  // material fades out, both over 0.5 s. The caller destroys it on completion.
  static engine::SequencePtr DoFadeEffect(engine::GameObject* obj, float scaleTilling);
};
