#include "world/SelfDesrtoy.h"

#include "engine/render/Renderer.h"

using namespace engine;

// Start, not Awake: whoever adds this component sets exisTime first.
void SelfDesrtoy::Start() { Object::Destroy(gameObject(), exisTime); }

// Gone from every camera: nobody will see the rest of it.
void SelfDesrtoy::LateUpdate() {
  bool visible = false;
  for (Renderer* r : gameObject()->GetComponentsInChildren<Renderer>()) {
    if (r->isVisible()) {
      visible = true;
      break;
    }
  }
  if (wasVisible_ && !visible) Object::Destroy(gameObject());
  wasVisible_ = visible;
}
