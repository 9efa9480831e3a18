#pragma once
// The primary pointer (mouse button 0 or the first touch) and the keyboard.
//
// Every event, from the shells, the tests or the autoplayer, goes through the
// same Inject* calls. They are queued and applied at the start of the next
// frame (the Input phase), in order, so a press and a release that arrive
// within one frame still report both "down" and "up" in that frame, and the UI
// event system sees the frame's events in the order they happened.
//
// Positions are pixels, x to the right and y up from the bottom-left corner.
#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <functional>
#include <vector>

namespace engine {

struct PointerEvent {
  enum class Kind : uint8_t { Down, Move, Up };
  Kind kind = Kind::Move;
  Vector2 position;
};

struct KeyEvent {
  KeyCode key = KeyCode::None;
  bool down = true;  // false: released
};

class Input {
 public:
  // Only button 0 (the primary pointer) exists; other buttons read false.
  static bool GetMouseButtonDown(int button);  // pressed in this frame
  static bool GetMouseButton(int button);      // held at the end of the frame's events
  static bool GetMouseButtonUp(int button);    // released in this frame
  // Where the pointer was last seen (z is 0).
  static Vector3 mousePosition();
  static bool GetKeyDown(KeyCode key);
  static bool GetKey(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool anyKeyDown();

  // ---- the one injection path ----
  static void InjectPointerDown(Vector2 position);
  static void InjectPointerMove(Vector2 position);
  static void InjectPointerUp(Vector2 position);
  // down: the key goes down (and stays held until a release); false: released.
  static void InjectKey(KeyCode key, bool down = true);
  // A press and a release at one place: a tap, as a finger gives it.
  static void InjectTap(Vector2 position);

  // The pointer events applied in this frame, in order (the UI reads them).
  static const std::vector<PointerEvent>& frameEvents();

  // A layer drawn over the game (the ads) says which points it covers. A
  // press on it, and all the pointer does until its release, goes to that
  // layer alone: neither the game's pointer state nor frameEvents() see it.
  // A press elsewhere stays with the game until its release, wherever the
  // pointer goes; moves with nothing pressed go to whichever lies under them.
  static void SetOverlay(std::function<bool(Vector2)> covers);
  // This frame's pointer events that went to the overlay, in order.
  static const std::vector<PointerEvent>& overlayEvents();

  // Applies the queued events; the engine calls it at the Input phase (order
  // 100, so a shell hook with a lower order can pump its events first).
  static void BeginFrame();
  // Hooks BeginFrame into the frame. The first injection does it too, but one
  // made during the Input phase itself would then wait a frame; the shells
  // call this before their first frame so that every run applies its first
  // tap in the same frame as its later ones.
  static void Install();
  // Drops every state and queued event (tests reset through the engine).
  static void Clear();

  // Recordings: hears each frame's events as BeginFrame applies them (frames
  // without any stay silent). One listener; an empty function removes it.
  using AppliedListener = std::function<void(const std::vector<PointerEvent>&, const std::vector<KeyEvent>&)>;
  static void SetAppliedListener(AppliedListener listener);
  // Replays: forgets the events queued for the next frame (the live ones),
  // so that only what the recording injects afterwards counts.
  static void DiscardPending();

 private:
  static void EnsureHooked();
};

}  // namespace engine
