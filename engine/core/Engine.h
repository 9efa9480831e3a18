#pragma once
// The frame loop. Upper rooms (physics, tweens, UI, rendering, preferences)
// hook into fixed phases of the frame:
//   Input, UIEvents, [per fixed step: FixedUpdate, PhysicsStep], Start,
//   Update, routines, Tweens, LateUpdate, UILayout, Render, Overlay, Capture,
//   end-of-frame destroys, FrameEnd.
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Component;
class GameObject;

// FrameStart hooks run before the frame decides whether it is suspended, so
// what they change about the suspension holds for the whole frame.
enum class FramePhase {
  FrameStart,
  Input,
  UIEvents,
  PhysicsStep,
  Tweens,
  UILayout,
  Render,
  Overlay,
  Capture,
  FrameEnd
};

class Engine {
 public:
  static Engine& Instance();

  int AddHook(FramePhase phase, std::function<void()> fn, int order = 0);
  void RemoveHook(int id);

  // One whole frame; `realDeltaSeconds` is the wall time since the last one.
  void RunFrame(float realDeltaSeconds);
  bool inFrame() const { return inFrame_; }

  // Application state as a phone reports it.
  Event<bool> applicationPause;  // true: going to the background
  Event<> applicationQuit;
  // Several things may hold the application paused at once (the shell: the
  // window or page is away; a full-screen ad); it resumes when none does, and
  // applicationPause is raised only when that changes.
  enum class PauseHolder : uint8_t { Shell = 1, FullScreenAd = 2 };
  void SetApplicationPaused(bool paused, PauseHolder holder = PauseHolder::Shell);
  bool applicationPaused() const { return paused_; }
  // While the shell holds the pause (the window or page is away) the frames
  // that still come are suspended ones: game time stands still, as it does
  // where the page gets no frames at all.
  bool away() const { return (pauseHolders_ & static_cast<uint8_t>(PauseHolder::Shell)) != 0; }
  // The player was taken from the game: the window or page went away, or the
  // screen turned. Raised as it happens; a live run is to wait for the player.
  Event<> interrupted;
  void Interrupt() { interrupted.Invoke(); }
  void Quit();
  bool quitRequested() const { return quitRequested_; }

  // While suspended (a full-screen ad is up) only FrameStart, Input, Render,
  // Overlay and Capture run; scaled time stands still. So it is while away().
  void SetSuspended(bool suspended) { suspended_ = suspended; }
  bool suspended() const { return suspended_; }

  // Tests: destroys every scene and template, stops routines, resets time,
  // then raises `resetting` so each room drops its state.
  Event<> resetting;
  void Reset();

  // ---- used by core ----
  void ActivateTree(GameObject* object);
  void DeactivateTree(GameObject* object);
  void EnableComponent(Component* component);
  void DisableComponent(Component* component);
  void RequestDestroy(Object* object, float delay);
  void DestroyNow(Object* object);
  int StartRoutine(Component* owner, Routine routine);
  void StopRoutine(int id);
  void StopRoutinesOf(const Component* owner);
  size_t routineCount() const;

 private:
  Engine();
  using HookFn = std::shared_ptr<const std::function<void()>>;
  struct Hook {
    int id;
    FramePhase phase;
    int order;
    HookFn fn;  // shared, so that a phase under way keeps a removed hook alive
  };
  struct RoutineEntry {
    int id;
    Handle<Component> owner;
    Routine::Handle handle;
  };
  struct PendingDestroy {
    HandleBase target;
    double when;
  };

  // Enabled components in live scenes, in activation order: all of them, and
  // those of each per-frame method (less the ones found not to override it).
  enum ListKind { kFixedList, kUpdateList, kLateList, kAllList, kListKinds };
  struct ComponentList {
    std::vector<Component*> items;  // holes (null) until compacted
    bool holes = false;
  };

  void StopEntry(RoutineEntry& r);
  void RunHooks(FramePhase phase);
  void RunStarts();
  void RunUpdates(void (Component::*method)(), ListKind list, uint8_t notOverridden);
  void RunRoutines();
  void ProcessDestroys();
  void List(Component* c, ListKind list);
  void Unlist(Component* c, ListKind list);
  void Compact(ListKind list);
  void DestroyTree(GameObject* object);

  std::vector<Hook> hooks_;
  int lastHookId_ = 0;
  // The hooks of each phase under way (a hook may run a phase of its own),
  // kept between frames so that running them allocates nothing.
  std::deque<std::vector<HookFn>> hookRuns_;  // a deque: growing keeps the outer ones in place
  size_t hookDepth_ = 0;
  ComponentList lists_[kListKinds];
  std::vector<Component*> scratch_;
  std::vector<HandleBase> startQueue_;
  std::vector<RoutineEntry> routines_;
  int lastRoutineId_ = 0;
  Routine::Handle running_;   // the routine being resumed, if any
  bool stopRunning_ = false;  // it was stopped while it ran
  std::vector<PendingDestroy> destroys_;
  double fixedAccumulator_ = 0.0;
  bool inFrame_ = false;
  bool paused_ = false;
  uint8_t pauseHolders_ = 0;
  bool quitRequested_ = false;
  bool suspended_ = false;
};

}  // namespace engine
