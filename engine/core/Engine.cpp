/*
 * Drives the game frame by frame and carries components from waking to destruction. RunFrame runs
 * posted work and scene changes, then hooks, fixed steps, starts, updates, routines and destroys
 * in a set order. EnableComponent and DisableComponent put components on the per-frame lists and
 * take them off, and the walks run over copies or by index because callbacks may change what is
 * walked. Flags on the component (awoken_, enabledCalled_, started_, destroyRequested_) decide
 * which callbacks it still gets. Destruction asked for within a frame waits for ProcessDestroys,
 * so raw pointers stay good until then.
 */
#include "engine/core/Engine.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

Engine& Engine::Instance() {
  static Engine engine;
  return engine;
}

// The thread that first calls Instance() becomes the main thread, so that call has to come from
// the thread that runs the frames.
Engine::Engine() { MainThread::BindToCurrentThread(); }

// ---- hooks ----

int Engine::AddHook(FramePhase phase, std::function<void()> fn, int order) {
  Hook h{++lastHookId_, phase, order, std::make_shared<const std::function<void()>>(std::move(fn))};
  // Keeps hooks_ sorted by phase, then by order. upper_bound puts a new hook after its equals, so
  // ties run in the order they were added: with orders 0, 0, 5 in a phase, another 0 goes third.
  auto pos = std::upper_bound(hooks_.begin(), hooks_.end(), h, [](const Hook& a, const Hook& b) {
    if (a.phase != b.phase) return a.phase < b.phase;
    return a.order < b.order;
  });
  hooks_.insert(pos, std::move(h));
  return lastHookId_;
}

void Engine::RemoveHook(int id) {
  std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

void Engine::RunHooks(FramePhase phase) {
  // Hooks may add and remove hooks: the phase runs the ones it began with.
  if (hookRuns_.size() <= hookDepth_) hookRuns_.emplace_back();
  // Each nesting depth has its own list, so a hook that runs another phase does not disturb the
  // list being walked here.
  std::vector<HookFn>& now = hookRuns_[hookDepth_];
  for (const Hook& h : hooks_) {
    if (h.phase == phase) now.push_back(h.fn);
  }
  // Ends the run on scope exit, even by an exception. Clearing drops the shared hold on the
  // functions but keeps the vector's capacity for the next frame.
  struct Nesting {
    size_t& depth;
    std::vector<HookFn>& run;
    Nesting(size_t& d, std::vector<HookFn>& r) : depth(d), run(r) { ++depth; }
    ~Nesting() {
      run.clear();
      --depth;
    }
  } nesting(hookDepth_, now);
  for (const HookFn& fn : now) (*fn)();
}

// ---- the frame ----

void Engine::RunFrame(float realDeltaSeconds) {
  // While this is set, DestroyImmediate only queues its object, and templates are queued too.
  inFrame_ = true;
  MainThread::RunPending();
  SceneManager::ProcessPending();

  // A negative delta counts as zero and a long stall is cut to the maximum, so unscaledTime can
  // fall behind the wall clock.
  float real = std::clamp(realDeltaSeconds, 0.0f, Time::maximumDeltaTime);
  Time::unscaledDeltaTime = real;
  Time::unscaledTime += real;
  RunHooks(FramePhase::FrameStart);

  // Nothing is started, updated or destroyed in such a frame: queued starts and destroys wait for
  // the next full one. Unscaled time and frameCount still advance, so a routine's unscaled wait
  // may be over as soon as play resumes.
  if (suspended_ || away()) {
    Time::deltaTime = 0.0f;
    RunHooks(FramePhase::Input);
    RunHooks(FramePhase::Render);
    RunHooks(FramePhase::Overlay);
    RunHooks(FramePhase::Capture);
    ++Time::frameCount;
    inFrame_ = false;
    return;
  }

  float scaled = real * std::max(Time::timeScale, 0.0f);
  Time::deltaTime = scaled;
  Time::time += scaled;

  RunHooks(FramePhase::Input);
  RunHooks(FramePhase::UIEvents);

  // Time left over carries to the next frame. At 60 Hz with a step of 0.02, the sums run 0.0167
  // (no step), 0.0333 (one, leaving 0.0133), 0.03, 0.0267, 0.0233 and 0.02: five steps in six
  // frames. The last sum may round to just under 0.02, which the slack absorbs.
  fixedAccumulator_ += scaled;
  int steps = 0;
  const double step = Time::fixedDeltaTime;
  // Enough for the longest frame, so that a stall costs no physics time.
  const int maxSteps = static_cast<int>(std::ceil(Time::maximumDeltaTime / step)) + 1;
  // A little slack so that 60 Hz frames give the expected 50 Hz steps.
  while (fixedAccumulator_ + 1e-7 >= step && steps < maxSteps) {
    fixedAccumulator_ -= step;
    ++steps;
    Time::inFixedStep = true;
    // Code in the fixed step reads the step length from deltaTime; the frame's own value is put
    // back before anything else runs.
    Time::deltaTime = Time::fixedDeltaTime;
    RunUpdates(&Component::FixedUpdate, kFixedList, Component::kNoFixedUpdate);
    RunHooks(FramePhase::PhysicsStep);
    Time::deltaTime = scaled;
    Time::inFixedStep = false;
  }
  if (steps == maxSteps) fixedAccumulator_ = 0.0;  // too far behind: drop the backlog

  // This comes after the fixed steps, so a component waiting for Start gets its first Update this
  // frame but its first FixedUpdate in a later one.
  RunStarts();
  RunUpdates(&Component::Update, kUpdateList, Component::kNoUpdate);
  RunRoutines();
  RunHooks(FramePhase::Tweens);
  RunUpdates(&Component::LateUpdate, kLateList, Component::kNoLateUpdate);
  RunHooks(FramePhase::UILayout);
  RunHooks(FramePhase::Render);
  RunHooks(FramePhase::Overlay);
  RunHooks(FramePhase::Capture);
  ProcessDestroys();
  RunHooks(FramePhase::FrameEnd);
  ++Time::frameCount;
  inFrame_ = false;
}

void Engine::RunStarts() {
  // A Start may enable further components, which queue again and are taken in the next pass. The
  // cap stops an endless chain from hanging the frame; what is left waits for the next one.
  for (int pass = 0; pass < 16 && !startQueue_.empty(); ++pass) {
    std::vector<HandleBase> queue;
    queue.swap(startQueue_);
    for (HandleBase& h : queue) {
      auto* c = static_cast<Component*>(h.GetObject());
      if (c == nullptr) continue;
      // Cleared even if the component is now disabled, so that enabling it again can queue its
      // Start.
      c->startQueued_ = false;
      if (!c->enabledCalled_ || c->started_) continue;
      c->started_ = true;
      c->Start();
    }
  }
}

void Engine::List(Component* c, ListKind list) {
  int& slot = c->listSlots_[list];
  std::vector<Component*>& items = lists_[list].items;
  // Listing twice does nothing. The slot counts only if the list really holds this component
  // there, since a reset can leave an old number behind.
  if (slot >= 0 && static_cast<size_t>(slot) < items.size() && items[static_cast<size_t>(slot)] == c) return;
  slot = static_cast<int>(items.size());
  items.push_back(c);
}

void Engine::Unlist(Component* c, ListKind list) {
  int& slot = c->listSlots_[list];
  if (slot < 0) return;
  std::vector<Component*>& items = lists_[list].items;
  // A slot from before a reset may point past the list, or at another component.
  if (static_cast<size_t>(slot) < items.size() && items[static_cast<size_t>(slot)] == c) {
    // Leaves a hole instead of erasing, which would shift later components and make their slots
    // wrong.
    items[static_cast<size_t>(slot)] = nullptr;
    lists_[list].holes = true;
  }
  slot = -1;
}

void Engine::Compact(ListKind list) {
  ComponentList& l = lists_[list];
  if (!l.holes) return;
  size_t kept = 0;
  // Closes the holes in place and keeps the order: [A, null, B] becomes [A, B], with B's slot
  // going from 2 to 1. The write position never passes the read position.
  for (Component* c : l.items) {
    if (c == nullptr) continue;
    c->listSlots_[list] = static_cast<int>(kept);
    l.items[kept++] = c;
  }
  l.items.resize(kept);
  l.holes = false;
}

void Engine::RunUpdates(void (Component::*method)(), ListKind list, uint8_t notOverridden) {
  // Compacting first keeps nulls out of scratch_, which the loop does not check for. Components
  // enabled during the walk are not in the copy and wait for the next one.
  Compact(list);
  scratch_.assign(lists_[list].items.begin(), lists_[list].items.end());
  for (Component* c : scratch_) {
    // Destruction is deferred to the end of the frame, so the pointer is good;
    // the flags tell whether it is still running.
    if (!c->enabledCalled_ || !c->started_ || c->destroyRequested_) continue;
    (c->*method)();
    // The base method has just set this bit if the class does not override it, so the component
    // leaves the list after one empty call.
    if ((c->notOverridden_ & notOverridden) != 0) Unlist(c, list);
  }
}

void Engine::RunRoutines() {
  // Walks by index because a routine may start others. Those are appended and looked at in this
  // same pass, though a NextFrame wait holds until frameCount has moved on.
  for (size_t i = 0; i < routines_.size(); ++i) {
    RoutineEntry& r = routines_[i];
    if (!r.handle) continue;
    Component* owner = r.owner.get();
    if (owner == nullptr || !owner->enabledCalled_) {
      r.handle.destroy();
      r.handle = {};
      continue;
    }
    auto& p = r.handle.promise();
    bool ready = false;
    using K = Routine::promise_type::WaitKind;
    switch (p.wait) {
      case K::None: ready = true; break;
      case K::NextFrame: ready = Time::frameCount > p.frame; break;
      case K::Scaled: ready = Time::time + 1e-9 >= p.resumeAt; break;
      case K::Unscaled: ready = Time::unscaledTime + 1e-9 >= p.resumeAt; break;
      // An empty condition counts as met.
      case K::Until: ready = !p.until || p.until(); break;
    }
    if (!ready) continue;
    // Cleared before resuming, so the wait seen next time is one the routine set during this run.
    p.wait = K::None;
    Routine::Handle h = r.handle;
    running_ = h;
    h.resume();
    running_ = {};
    // The vector may have grown while the routine ran; a routine stopped
    // while it ran (its owner hid itself) is destroyed now that it paused.
    if (i < routines_.size() && routines_[i].handle == h && (h.done() || stopRunning_)) {
      h.destroy();
      routines_[i].handle = {};
    }
    stopRunning_ = false;
  }
  // Stopped entries stay as empty handles until here, so indexes hold during the walk.
  std::erase_if(routines_, [](const RoutineEntry& r) { return !r.handle; });
}

int Engine::StartRoutine(Component* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return 0;
  // A routine refused here is destroyed unrun and gives id 0. DisableComponent clears the flag
  // before OnDisable, so OnDisable cannot start one.
  if (owner == nullptr || !owner->enabledCalled_) {
    Log::Warn("routine not started: '{}' is not active", owner ? owner->name() : std::string("(none)"));
    h.destroy();
    return 0;
  }
  int id = ++lastRoutineId_;
  // Entered before its first run, so that disabling the owner during that run finds it and marks
  // it to stop.
  routines_.push_back(RoutineEntry{id, Handle<Component>(owner), h});
  // A routine may start another from inside itself; the outer one's state is saved here and put
  // back after the inner one pauses.
  Routine::Handle outer = running_;
  bool outerStop = stopRunning_;
  running_ = h;
  stopRunning_ = false;
  h.resume();  // run to the first co_await now
  bool stop = stopRunning_ || h.done();
  running_ = outer;
  stopRunning_ = outerStop;
  if (stop) {
    // Found again by handle, since the first run may have grown the vector. The id is returned
    // even if the routine has already finished.
    for (RoutineEntry& r : routines_) {
      if (r.handle == h) r.handle = {};
    }
    h.destroy();
  }
  return id;
}

size_t Engine::routineCount() const {
  return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(),
                                           [](const RoutineEntry& r) { return static_cast<bool>(r.handle); }));
}

void Engine::StopRoutine(int id) {
  for (RoutineEntry& r : routines_) {
    if (r.id == id && r.handle) StopEntry(r);
  }
}

void Engine::StopRoutinesOf(const Component* owner) {
  for (RoutineEntry& r : routines_) {
    if (r.handle && r.owner.rawTarget() == owner) StopEntry(r);
  }
}

void Engine::StopEntry(RoutineEntry& r) {
  if (r.handle == running_) {
    // It is running right now (it stopped itself, or hid its owner):
    // destroying its frame here would pull the stack from under it.
    stopRunning_ = true;
    return;
  }
  r.handle.destroy();
  r.handle = {};
}

// ---- activation ----

void Engine::EnableComponent(Component* c) {
  if (c->enabledCalled_) return;
  // Set before OnEnable, so a nested call returns at once and an OnEnable that disables its own
  // component is undone properly.
  c->enabledCalled_ = true;
  List(c, kAllList);
  if ((c->notOverridden_ & Component::kNoFixedUpdate) == 0) List(c, kFixedList);
  if ((c->notOverridden_ & Component::kNoUpdate) == 0) List(c, kUpdateList);
  if ((c->notOverridden_ & Component::kNoLateUpdate) == 0) List(c, kLateList);
  if (!c->started_ && !c->startQueued_) {
    c->startQueued_ = true;
    // Queued as a handle, because the component may be destroyed before its Start comes.
    startQueue_.emplace_back(c);
  }
  c->OnEnable();
}

void Engine::DisableComponent(Component* c) {
  if (!c->enabledCalled_) return;
  c->enabledCalled_ = false;
  for (int list = 0; list < kListKinds; ++list) Unlist(c, static_cast<ListKind>(list));
  // Updates and routines have ended by the time OnDisable runs.
  StopRoutinesOf(c);
  c->OnDisable();
}

void Engine::ActivateTree(GameObject* o) {
  if (o == nullptr || !o->activeInHierarchy() || o->destroyRequested_) return;
  // Callbacks may change the object; walk by index and re-check each time.
  for (size_t i = 0; i < o->components_.size(); ++i) {
    Component* c = o->components_[i].get();
    if (!o->activeInHierarchy()) return;
    if (c->destroyRequested_) continue;
    // Awake runs once and just before the component's own OnEnable, so a later component on the
    // object may still be asleep at that point. Parents go before children.
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
      if (!o->activeInHierarchy()) return;
    }
    if (c->enabled_ && !c->enabledCalled_) EnableComponent(c);
  }
  // Callbacks may destroy or move children, so the walk uses handles and skips a child that now
  // has another parent.
  std::vector<HandleBase> kids;
  for (auto& child : o->children_) kids.emplace_back(child.get());
  for (HandleBase& h : kids) {
    if (auto* child = static_cast<GameObject*>(h.GetObject())) {
      if (child->parent_ == o) ActivateTree(child);
    }
  }
}

void Engine::DeactivateTree(GameObject* o) {
  if (o == nullptr) return;
  for (size_t i = 0; i < o->components_.size(); ++i) DisableComponent(o->components_[i].get());
  std::vector<HandleBase> kids;
  for (auto& child : o->children_) kids.emplace_back(child.get());
  for (HandleBase& h : kids) {
    if (auto* child = static_cast<GameObject*>(h.GetObject())) DeactivateTree(child);
  }
}

// ---- destruction ----

void Object::Destroy(Object* object, float delay) {
  if (object == nullptr) return;
  Engine::Instance().RequestDestroy(object, delay);
}

void Object::DestroyImmediate(Object* object) {
  if (object == nullptr) return;
  Engine& e = Engine::Instance();
  if (e.inFrame()) {
    // Something may be iterating it; the end of the frame is soon enough.
    e.RequestDestroy(object, 0.0f);
    return;
  }
  e.DestroyNow(object);
}

void Engine::RequestDestroy(Object* object, float delay) {
  if (auto* t = dynamic_cast<Transform*>(object)) {
    Log::Error("a Transform cannot be destroyed ('{}'); destroy its GameObject", t->name());
    return;
  }
  if (auto* go = dynamic_cast<GameObject*>(object); go && go->isTemplate() && !inFrame_) {
    DestroyNow(object);
    return;
  }
  // Delays run on scaled time: asked at time 10 with a delay of 2, the object goes at the end of
  // the first full frame to reach 12. Until then it runs as usual, whereas one with no delay is
  // flagged below and gets no more updates.
  destroys_.push_back(PendingDestroy{HandleBase(object), Time::time + std::max(delay, 0.0f)});
  if (delay <= 0.0f) object->destroyRequested_ = true;
}

void Engine::ProcessDestroys() {
  if (destroys_.empty()) return;
  // Due requests are moved out first, because an OnDestroy may queue more; those wait for the next
  // call.
  std::vector<PendingDestroy> due;
  for (size_t i = 0; i < destroys_.size();) {
    if (destroys_[i].when <= Time::time + 1e-9) {
      due.push_back(destroys_[i]);
      destroys_.erase(destroys_.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
  for (PendingDestroy& d : due) {
    if (Object* o = d.target.GetObject()) DestroyNow(o);
  }
}

void Engine::DestroyTree(GameObject* o) {
  o->destroyRequested_ = true;
  bool live = o->scene_ && o->scene_->isLive();
  if (live) {
    // All the object's components are disabled before the first OnDestroy. Those that never woke
    // get none, and nothing is freed here.
    for (size_t i = 0; i < o->components_.size(); ++i) DisableComponent(o->components_[i].get());
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->awoken_) {
        c->awoken_ = false;
        c->OnDestroy();
      }
    }
  }
  for (size_t i = 0; i < o->children_.size(); ++i) DestroyTree(o->children_[i].get());
}

void Engine::DestroyNow(Object* object) {
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    // The callbacks in DestroyTree may have destroyed the object already; the handle tells.
    HandleBase keep(go);
    DestroyTree(go);
    if (keep.GetObject() == nullptr) return;
    std::unique_ptr<GameObject> owned = go->Detach();
    // `owned` deletes the subtree here.
    return;
  }
  auto* c = dynamic_cast<Component*>(object);
  if (c == nullptr) return;
  GameObject* o = c->gameObject_;
  // A Transform lives as long as its object and is not removed alone.
  if (o == nullptr || c == o->transform_) return;
  c->destroyRequested_ = true;
  if (o->scene_ && o->scene_->isLive()) {
    DisableComponent(c);
    if (c->awoken_) {
      c->awoken_ = false;
      c->OnDestroy();
    }
  }
  std::erase_if(o->components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
}

// ---- application ----

void Engine::SetApplicationPaused(bool paused, PauseHolder holder) {
  const auto bit = static_cast<uint8_t>(holder);
  const bool wasAway = away();
  // Each holder has its own bit. With an ad (2) and the shell (1) both holding, the value is 3;
  // when the shell lets go it is 2, so the game stays paused and no pause event is raised.
  pauseHolders_ = paused ? (pauseHolders_ | bit) : (pauseHolders_ & ~bit);
  // Raised whenever the shell begins to hold, even if an ad has already paused the game.
  if (away() && !wasAway) Interrupt();
  paused = pauseHolders_ != 0;
  if (paused_ == paused) return;
  paused_ = paused;
  // Its own list: this may be called from inside an Update, while scratch_ is walked.
  Compact(kAllList);
  std::vector<Component*> now(lists_[kAllList].items);
  for (Component* c : now) {
    if (c && c->enabledCalled_ && !c->destroyRequested_) c->OnApplicationPause(paused);
  }
  applicationPause.Invoke(paused);
}

void Engine::Quit() {
  // Components and listeners are told once; further calls do nothing until a Reset.
  if (quitRequested_) return;
  quitRequested_ = true;
  Compact(kAllList);
  std::vector<Component*> now(lists_[kAllList].items);
  for (Component* c : now) {
    if (c && c->enabledCalled_ && !c->destroyRequested_) c->OnApplicationQuit();
  }
  applicationQuit.Invoke();
}

void Engine::Reset() {
  // Unloading comes first, while the lists and routines its callbacks may touch are still whole.
  // Hooks are kept across a reset.
  SceneManager::UnloadAll();
  for (RoutineEntry& r : routines_) {
    // Destroys the frames directly, without the running check in StopEntry, so Reset must not be
    // called from inside a routine.
    if (r.handle) r.handle.destroy();
  }
  routines_.clear();
  destroys_.clear();
  startQueue_.clear();
  // What survived the unload keeps a stale slot; List and Unlist check it.
  for (ComponentList& l : lists_) {
    l.items.clear();
    l.holes = false;
  }
  MainThread::Clear();
  resetting.Invoke();
  fixedAccumulator_ = 0.0;
  paused_ = false;
  pauseHolders_ = 0;
  quitRequested_ = false;
  suspended_ = false;
  Time::deltaTime = 0.0f;
  Time::unscaledDeltaTime = 0.0f;
  Time::time = 0.0;
  Time::unscaledTime = 0.0;
  Time::timeScale = 1.0f;
  Time::frameCount = 0;
  Screen::keepAwake = false;
}

}  // namespace engine
