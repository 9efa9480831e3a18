#pragma once
// A component's place in a render registry. Copies start unregistered, so a
// component copied by Instantiate registers itself when it is enabled.
namespace engine {

struct RegistrySlot {
  int index = -1;
  RegistrySlot() = default;
  RegistrySlot(const RegistrySlot&) {}
  RegistrySlot& operator=(const RegistrySlot&) { return *this; }
  bool registered() const { return index >= 0; }
};

}  // namespace engine
