#include "engine/core/Object.h"

#include "engine/core/Handle.h"

#include <unordered_map>
#include <unordered_set>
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

struct HandleCopyScope::Impl {
  std::unordered_set<HandleBase*> handles;
  std::unordered_map<Object*, Object*> copies;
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

void HandleCopyScope::Map(Object* original, Object* copy) { impl_->copies[original] = copy; }

void HandleCopyScope::Remap() {
  for (HandleBase* handle : impl_->handles) {
    auto it = impl_->copies.find(handle->rawTarget());
    if (it != impl_->copies.end() && handle->GetObject() != nullptr) handle->Set(it->second);
  }
  impl_->handles.clear();
}

HandleBase::HandleBase(const HandleBase& other)
    : object_(other.object_), slot_(other.slot_), generation_(other.generation_) {
  if (currentScope != nullptr) currentScope->handles.insert(this);
}

HandleBase::~HandleBase() {
  // A temporary copied during the copy must not be remapped after it is gone.
  if (currentScope != nullptr) currentScope->handles.erase(this);
}

}  // namespace engine
