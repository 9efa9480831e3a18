/*
 * Keeps the list of enabled renderers that RenderSystem::Gather walks, hands out their materials
 * and tells whether a camera saw a renderer in the last frame. OnEnable and OnDisable edit the
 * list and note the draw serial, which isVisible uses to work out the answer when the frame listed
 * no scene.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
std::vector<Renderer*>& Registry() {
  // Never destroyed: renderers in statics may go after it at exit.
  static auto* all = new std::vector<Renderer*>();
  return *all;
}
}  // namespace

Renderer::Renderer(const Renderer& other)
    : Component(other),
      material_(other.ownsMaterial_ && other.material_ ? std::make_shared<Material>(*other.material_)
                                                       : other.material_),
      ownsMaterial_(other.ownsMaterial_) {}

Renderer::~Renderer() { Renderer::OnDisable(); }

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  material_ = std::move(material);
  ownsMaterial_ = false;
}

// The first call clones the shared material, so edits stay with this renderer; after
// SetSharedMaterial the next call clones again.
const std::shared_ptr<Material>& Renderer::material() {
  if (!ownsMaterial_) {
    material_ = material_ ? std::make_shared<Material>(*material_) : std::make_shared<Material>();
    if (!material_->name.empty()) material_->name += " (Instance)";
    ownsMaterial_ = true;
  }
  return material_;
}

const Material& Renderer::drawMaterial() const {
  static const Material fallback;
  return material_ ? *material_ : fallback;
}

bool Renderer::isVisible() const {
  const long serial = RenderSystem::drawSerial();
  if (RenderSystem::lastFrameListedScene()) return seenSerial_ >= 0 && seenSerial_ == serial;
  if (askedFor_ != serial) {
    askedFor_ = serial;
    // At serial 5, a renderer enabled at 4 was in time for that frame, one enabled at 5 was not;
    // one disabled at 5 still counts, one disabled at 4 does not.
    const bool listed =
        serial > 0 && enabledAt_ >= 0 && enabledAt_ < serial && (disabledAt_ < 0 || disabledAt_ >= serial);
    const GameObject* go = gameObject();
    seenThen_ = listed && go != nullptr && RenderSystem::LastCamerasSee(bounds(), go->layer());
  }
  return seenThen_;
}

void Renderer::OnEnable() {
  RenderSystem::Install();
  if (slot_.registered()) return;
  slot_.index = static_cast<int>(Registry().size());
  Registry().push_back(this);
  enabledAt_ = RenderSystem::drawSerial();
  disabledAt_ = -1;
}

void Renderer::OnDisable() {
  if (!slot_.registered()) return;
  disabledAt_ = RenderSystem::drawSerial();
  auto& all = Registry();
  // Swap-remove: order does not matter, the passes sort anyway.
  Renderer* last = all.back();
  all[slot_.index] = last;
  last->slot_.index = slot_.index;
  all.pop_back();
  // Must come last: when this is the back element, the swap above has just rewritten its index.
  slot_.index = -1;
}

const std::vector<Renderer*>& Renderer::All() { return Registry(); }

}  // namespace engine
