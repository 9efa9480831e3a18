#pragma once
// The back key (Esc on desktop, a phone's back button) is taken by at most one
// screen per frame, so the press that opens the pause panel does not close it
// again in the same frame; and it presses a screen's button only as a tap
// would: while the button is shown, can be pressed and nothing lies over it.
namespace engine {
class Button;
}

namespace hud {

// True once per frame, for the first caller, when the back key went down.
bool TakeBackKey();
// Whether a tap at the button's centre would reach it: it is shown and no
// panel lies over it.
bool IsTopmost(const engine::Button* button);
// When the back key went down this frame, presses `button` if a tap could
// (and takes the key). True when it pressed.
bool PressOnBackKey(engine::Button* button);

}  // namespace hud
