#include "world/SelfDesrtoy.h"

#include "engine/render/Renderer.h"

using namespace engine;

// Start, not Awake: whoever adds this component sets exisTime first.
void SelfDesrtoy::Start() {
  Object::Destroy(gameObject(), exisTime);
  renderers_.clear();
  for (Renderer* r : gameObject()->GetComponentsInChildren<Renderer>(true)) renderers_.emplace_back(r);
}

// Gone from every camera: nobody will see the rest of it.
void SelfDesrtoy::LateUpdate() {
  bool visible = false;
  for (const auto& handle : renderers_) {
    const Renderer* r = handle.get();
    if (r != nullptr && r->gameObject()->activeInHierarchy() && r->isVisible()) {
      visible = true;
      break;
    }
  }
  if (wasVisible_ && !visible) Object::Destroy(gameObject());
  wasVisible_ = visible;
}
