/*
 * Holds the one device that drawing goes through and swaps it on request, putting a null device in
 * place of an empty pointer so that Current has something to return.
 */
#include "engine/render/RenderDevice.h"

#include "engine/core/Log.h"

namespace engine {

namespace {
std::unique_ptr<RenderDevice>& CurrentSlot() {
  static std::unique_ptr<RenderDevice> device = RenderDevice::CreateNull();
  return device;
}
}  // namespace

RenderDevice& RenderDevice::Current() { return *CurrentSlot(); }

void RenderDevice::SetCurrent(std::unique_ptr<RenderDevice> device) {
  CurrentSlot() = device ? std::move(device) : CreateNull();
}

bool RenderDevice::UseOpenGL(bool gles) {
  // The current device is replaced only after creation succeeds.
  auto device = CreateOpenGL(gles);
  if (!device) return false;
  Log::Info("Render device: {}", device->name());
  SetCurrent(std::move(device));
  return true;
}

void RenderDevice::UseNull(NullScene scene) { SetCurrent(CreateNull(scene)); }

}  // namespace engine
