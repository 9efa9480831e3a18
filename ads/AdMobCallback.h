#pragma once
// The ad SDK raises its callbacks on its own worker thread, while elements
// and the manager live on the main thread. Each callback is posted there and
// runs only if the SDK object that raised it is still the element's current
// one: `token` lives exactly as long as that object is current, so a late
// answer for a replaced or destroyed ad, or for a gone element, is dropped.
#include "engine/core/MainThread.h"

#include <memory>

template <class Element>
auto OnMainThread(Element* element, const std::shared_ptr<void>& token, void (Element::*handler)()) {
  std::weak_ptr<void> weak = token;
  return [element, weak, handler](const auto&... /*callback arguments are not read*/) {
    engine::MainThread::Post([element, weak, handler] {
      if (weak.expired()) return;
      (element->*handler)();
    });
  };
}
