#pragma once
// Small shared pieces of the between-level screens: showing or hiding a part
// that may be missing. Buttons are bound with engine::BindClick, ads asked
// for through ads/AdRequests.h.
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace screens {

inline void SetShown(engine::Component* c, bool shown) {
  if (c != nullptr) c->gameObject()->SetActive(shown);
}
inline void SetShown(engine::GameObject* o, bool shown) {
  if (o != nullptr) o->SetActive(shown);
}

}  // namespace screens
