/*
 * Collects injected pointer and key events and turns them once per frame into state that game code
 * can poll. The Inject calls append to pending lists; BeginFrame, run by an engine hook in the
 * input phase, takes them, tells the listener, divides pointer events between overlay and game,
 * and updates the flags. Down and up flags hold until the next BeginFrame, while held flags last
 * until a release or Clear.
 */
#include "engine/input/Input.h"

#include "engine/core/HookOrder.h"
#include "engine/core/Engine.h"

#include <bitset>

namespace engine {
namespace {

constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);

struct State {
  std::vector<PointerEvent> pending;
  std::vector<PointerEvent> incoming;  // this frame's, being sorted
  std::vector<PointerEvent> frame;
  std::vector<PointerEvent> overlayFrame;
  bool overlayHeld = false;  // a press on the overlay not yet released
  std::vector<KeyEvent> pendingKeys;
  bool held = false;
  bool down = false;
  bool up = false;
  Vector2 position;
  std::bitset<kKeys> keysHeld, keysDown, keysUp;
  bool hooked = false;
  std::function<bool(Vector2)> overlay;  // kept across Clear, as the hook is
  Input::AppliedListener listener;
};

State& S() {
  static State s;
  return s;
}

size_t Index(KeyCode key) { return static_cast<size_t>(key); }
bool Valid(KeyCode key) { return key != KeyCode::None && key < KeyCode::Count; }

}  // namespace

// The flag ensures a single registration. With two hooks BeginFrame would run twice a frame, and
// the second run would wipe the presses found by the first.
void Input::EnsureHooked() {
  State& s = S();
  if (s.hooked) return;
  s.hooked = true;
  Engine& e = Engine::Instance();
  e.AddHook(
      FramePhase::Input, [] { Input::BeginFrame(); }, HookOrder::kInput);
  e.resetting.Add([] { Input::Clear(); });
}

// The pointer acts as button 0; other buttons report false.
bool Input::GetMouseButtonDown(int button) { return button == 0 && S().down; }
bool Input::GetMouseButton(int button) { return button == 0 && S().held; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().up; }
// The place of the last event given to the game; events taken by the overlay do not move it.
Vector3 Input::mousePosition() { return Vector3(S().position.x, S().position.y, 0.0f); }

bool Input::GetKeyDown(KeyCode key) { return Valid(key) && S().keysDown.test(Index(key)); }
bool Input::GetKey(KeyCode key) { return Valid(key) && S().keysHeld.test(Index(key)); }
bool Input::GetKeyUp(KeyCode key) { return Valid(key) && S().keysUp.test(Index(key)); }
bool Input::anyKeyDown() { return S().keysDown.any() || S().down; }

void Input::InjectPointerDown(Vector2 position) {
  EnsureHooked();
  S().pending.push_back({PointerEvent::Kind::Down, position});
}

void Input::InjectPointerMove(Vector2 position) {
  EnsureHooked();
  S().pending.push_back({PointerEvent::Kind::Move, position});
}

void Input::InjectPointerUp(Vector2 position) {
  EnsureHooked();
  S().pending.push_back({PointerEvent::Kind::Up, position});
}

// Both events are handled in one frame, so a tap that reaches the game sets down and up together
// and leaves held false.
void Input::InjectTap(Vector2 position) {
  InjectPointerDown(position);
  InjectPointerUp(position);
}

void Input::InjectKey(KeyCode key, bool down) {
  // Dropping invalid keys here is what lets BeginFrame index the bitsets unchecked.
  if (!Valid(key)) return;
  EnsureHooked();
  S().pendingKeys.push_back({key, down});
}

const std::vector<PointerEvent>& Input::frameEvents() { return S().frame; }
const std::vector<PointerEvent>& Input::overlayEvents() { return S().overlayFrame; }

void Input::SetOverlay(std::function<bool(Vector2)> covers) { S().overlay = std::move(covers); }

void Input::BeginFrame() {
  State& s = S();
  s.down = false;
  s.up = false;
  s.keysDown.reset();
  s.keysUp.reset();
  s.frame.clear();
  s.overlayFrame.clear();
  // After the swap, pointer events injected while this frame is being sorted wait in pending for
  // the next one.
  s.incoming.swap(s.pending);
  s.pending.clear();
  // A recording hears the events as they came, before the overlay takes its
  // share: played back, they are shared out the same way again.
  if (s.listener && (!s.incoming.empty() || !s.pendingKeys.empty())) s.listener(s.incoming, s.pendingKeys);
  for (const PointerEvent& e : s.incoming) {
    // A held press keeps its events with its owner; otherwise the point decides.
    bool toOverlay = s.overlayHeld;
    // The overlay is asked only while nobody holds a press, so a drag begun in the game stays with
    // the game even across the overlay. A press that begins on the overlay keeps its moves and its
    // release there, wherever they happen; a mere move over it claims nothing.
    if (!s.held && !s.overlayHeld && s.overlay && s.overlay(e.position)) {
      toOverlay = true;
      if (e.kind == PointerEvent::Kind::Down) s.overlayHeld = true;
    }
    if (toOverlay) {
      if (e.kind == PointerEvent::Kind::Up) s.overlayHeld = false;
      s.overlayFrame.push_back(e);
      continue;
    }
    s.frame.push_back(e);
    s.position = e.position;
    switch (e.kind) {
      case PointerEvent::Kind::Down:
        // A second press without a release (a lost event) just keeps holding.
        s.down = true;
        s.held = true;
        break;
      case PointerEvent::Kind::Up:
        // A release without a press the game knows of is not reported as up.
        if (s.held) s.up = true;
        s.held = false;
        break;
      case PointerEvent::Kind::Move: break;
    }
  }
  // Handled in order, so a key pressed and released within one frame sets both its down and up
  // bits and ends not held.
  for (const KeyEvent& k : s.pendingKeys) {
    size_t i = Index(k.key);
    if (k.down) {
      if (!s.keysHeld.test(i)) s.keysDown.set(i);  // auto-repeat is not a press
      s.keysHeld.set(i);
    } else {
      if (s.keysHeld.test(i)) s.keysUp.set(i);
      s.keysHeld.reset(i);
    }
  }
  s.pendingKeys.clear();
}

// Resets the input but carries over the overlay, the listener and the hooked flag. The engine's
// hook stays registered, so losing the flag would make the next EnsureHooked add a second one.
void Input::Clear() {
  State& s = S();
  bool hooked = s.hooked;
  std::function<bool(Vector2)> overlay = std::move(s.overlay);
  AppliedListener listener = std::move(s.listener);
  s = State{};
  s.hooked = hooked;
  s.overlay = std::move(overlay);
  s.listener = std::move(listener);
}

void Input::SetAppliedListener(AppliedListener listener) {
  EnsureHooked();
  S().listener = std::move(listener);
}

// Hooks in ahead of the first event, which would otherwise do it.
void Input::Install() { EnsureHooked(); }

// Drops only what is queued; held buttons and keys and this frame's events stay as they are.
void Input::DiscardPending() {
  State& s = S();
  s.pending.clear();
  s.pendingKeys.clear();
}

}  // namespace engine
