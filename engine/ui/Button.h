#pragma once
// A tap target: onClick fires on a press and a release over the button while
// it is usable (see Selectable). A switched-off Button component (enabled
// false) takes no taps at all; they go to whatever handles them above it.
//
// Listeners are not copied with the button: a copy starts with none, and the
// component that owns it wires it, as for any copied template.
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
 public:
  Button() = default;
  Button(const Button& other) : Selectable(other) {}

  Event<> onClick;
  // Every button's tap, before its own listeners hear it (for a tap sound).
  static inline Event<Button*> anyClick;

  // As a tap would, when the button is usable.
  void Press();

  void OnPointerClick(const PointerEventData& e) override;
};

// Calls (owner->*handler)() on every click of `button` (if there is one).
// The listener holds a handle, so a destroyed owner is simply not called.
//   BindClick(btn_Close.get(), this, &SkinPanel::OnClickBtnClose);
template <class P>
void BindClick(Button* button, P* owner, void (P::*handler)()) {
  if (button == nullptr) return;
  Handle<P> self(owner);
  button->onClick.Add([self, handler] {
    if (P* p = self.get()) (p->*handler)();
  });
}

}  // namespace engine
