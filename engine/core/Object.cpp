#include "engine/core/Object.h"

#include "engine/core/Handle.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct Registry {
  std::vector<uint32_t> generations;  // odd = alive
  std::vector<uint32_t> freeSlots;
};

// Never destroyed: objects owned by other statics (scenes, templates) may
// be deleted during static destruction and still need their slot.
Registry& GetRegistry() {
  static Registry* registry = new Registry;
  return *registry;
}

}  // namespace

Object::Object() { Register(); }

Object::Object(const Object&) { Register(); }

void Object::Register() {
  Registry& r = GetRegistry();
  if (!r.freeSlots.empty()) {
    slot_ = r.freeSlots.back();
    r.freeSlots.pop_back();
  } else {
    slot_ = static_cast<uint32_t>(r.generations.size());
    r.generations.push_back(0);
  }
  generation_ = ++r.generations[slot_];  // now odd: alive
}

Object::~Object() {
  Registry& r = GetRegistry();
  ++r.generations[slot_];  // even: dead; old handles no longer match
  r.freeSlots.push_back(slot_);
}

bool Object::IsAlive(uint32_t slot, uint32_t generation) {
  const Registry& r = GetRegistry();
  return slot < r.generations.size() && r.generations[slot] == generation;
}

// ---- handle copy scopes ----

// Flat lists: a copy records a few hundred entries at most, and node-based
// containers spent most of a level's build allocating.
struct HandleCopyScope::Impl {
  std::vector<HandleBase*> handles;                 // copied during the scope, still alive
  std::vector<std::pair<Object*, Object*>> copies;  // original, copy; sorted by Remap
  HandleCopyScope::Impl* outer = nullptr;
};

namespace {
thread_local HandleCopyScope::Impl* currentScope = nullptr;
}

HandleCopyScope::HandleCopyScope() : impl_(new Impl) {
  impl_->outer = currentScope;
  currentScope = impl_;
}

HandleCopyScope::~HandleCopyScope() {
  currentScope = impl_->outer;
  delete impl_;
}

void HandleCopyScope::Map(Object* original, Object* copy) { impl_->copies.emplace_back(original, copy); }

void HandleCopyScope::Remap() {
  auto& copies = impl_->copies;
  // Each original is copied once; should one be mapped twice, the last copy wins.
  std::stable_sort(copies.begin(), copies.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (HandleBase* handle : impl_->handles) {
    Object* target = handle->rawTarget();
    auto it = std::upper_bound(copies.begin(), copies.end(), target,
                               [](Object* t, const auto& entry) { return t < entry.first; });
    if (it != copies.begin() && std::prev(it)->first == target && handle->GetObject() != nullptr) {
      handle->Set(std::prev(it)->second);
    }
  }
  impl_->handles.clear();
}

HandleBase::HandleBase(const HandleBase& other)
    : object_(other.object_), slot_(other.slot_), generation_(other.generation_) {
  if (currentScope != nullptr) currentScope->handles.push_back(this);
}

HandleBase::~HandleBase() {
  // A temporary copied during the copy must not be remapped after it is gone.
  // Temporaries go soon after they are made: look from the newest end.
  if (currentScope == nullptr) return;
  auto& handles = currentScope->handles;
  auto it = std::find(handles.rbegin(), handles.rend(), this);
  if (it == handles.rend()) return;
  *it = handles.back();
  handles.pop_back();
}

}  // namespace engine
