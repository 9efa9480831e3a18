#pragma once
// The back key (Esc on desktop, a phone's back button) is taken by at most one
// screen per frame, so the press that opens the pause panel does not close it
// again in the same frame.
namespace hud {

// True once per frame, for the first caller, when the back key went down.
bool TakeBackKey();

}  // namespace hud
