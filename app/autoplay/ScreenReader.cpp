#include "app/autoplay/ScreenReader.h"

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/GameController.h"
#include "sdk/ads/AdOverlay.h"
#include "world/Player.h"
#include "world/PlayerCtrl.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

using namespace engine;

namespace autoplay {
namespace {

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool Contains(std::string_view text, std::string_view part) {
  auto it = std::search(text.begin(), text.end(), part.begin(), part.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
  return it != text.end();
}

// The object that takes a click at this graphic, as the event system finds it.
GameObject* ClickTarget(GameObject* o) {
  for (; o != nullptr; o = o->parentObject()) {
    for (const auto& c : o->components()) {
      if (c->isActiveAndEnabled() && dynamic_cast<IPointerClickHandler*>(c.get()) != nullptr) return o;
    }
  }
  return nullptr;
}

// The buttons under `o` on objects whose name `wanted` accepts, in the
// order of the hierarchy. Names are looked at first: a search for one button
// need not look into every object's components.
template <typename Wanted>
void Collect(const GameObject* o, const Wanted& wanted, std::vector<engine::Button*>& out) {
  if (!o->activeInHierarchy()) return;
  if (wanted(o->name())) {
    for (engine::Button* b : o->GetComponents<engine::Button>()) out.push_back(b);
  }
  for (const auto& child : o->children()) Collect(child.get(), wanted, out);
}

// Where a tap would press `b` now, if anywhere: the centre first; a label
// lying over it may leave another part open.
std::optional<SeenButton> TapSpot(engine::Button* b) {
  if (!b->IsInteractable()) return std::nullopt;
  auto* rt = b->gameObject()->GetComponent<RectTransform>();
  if (rt == nullptr) return std::nullopt;
  const Vector2 centre = EventSystem::ScreenPositionOf(rt);
  const Rect box = rt->screenRect();
  for (float fy : {0.5f, 0.25f, 0.75f}) {
    for (float fx : {0.5f, 0.25f, 0.75f}) {
      Vector2 at = (fx == 0.5f && fy == 0.5f) ? centre : Vector2(box.x + box.width * fx, box.y + box.height * fy);
      Graphic* hit = EventSystem::Raycast(at);
      if (hit != nullptr && ClickTarget(hit->gameObject()) == b->gameObject()) {
        return SeenButton{b, b->gameObject()->name(), at};
      }
    }
  }
  return std::nullopt;
}

template <typename Wanted>
std::vector<SeenButton> Tappable(const GameObject* root, const Wanted& wanted, bool firstOnly) {
  std::vector<SeenButton> out;
  if (root == nullptr || ScreenReader::FullScreenAdUp()) return out;
  UISystem::EnsureLayout();
  std::vector<engine::Button*> buttons;
  Collect(root, wanted, buttons);
  for (engine::Button* b : buttons) {
    if (std::optional<SeenButton> seen = TapSpot(b)) {
      out.push_back(std::move(*seen));
      if (firstOnly) break;
    }
  }
  return out;
}

}  // namespace

// A person knows where the canvas is after one look; a search of every
// object each time it is read would cost more than the frame it reads.
GameObject* ScreenReader::Canvas() {
  static Handle<GameObject> seen;
  GameObject* canvas = seen.get();
  if (canvas == nullptr || !canvas->activeInHierarchy() || canvas->name() != "Canvas") {
    canvas = GameObject::Find("Canvas");
    seen = canvas;
  }
  return canvas;
}

GameObject* ScreenReader::Panel(std::string_view name) {
  GameObject* canvas = Canvas();
  if (canvas == nullptr) return nullptr;
  // Panels stay where they are: remembered by name while they are still the
  // canvas's children.
  struct Known {
    std::string name;
    Handle<GameObject> panel;
  };
  static std::vector<Known> known;
  auto it = std::find_if(known.begin(), known.end(), [&](const Known& k) { return k.name == name; });
  if (it != known.end()) {
    GameObject* p = it->panel.get();
    if (p != nullptr && p->parentObject() == canvas && p->name() == name) return p;
  }
  Transform* t = canvas->transform()->Find(name);
  GameObject* p = t != nullptr ? t->gameObject() : nullptr;
  if (it != known.end()) it->panel = p;
  else known.push_back({std::string(name), p});
  return p;
}

bool ScreenReader::PanelShown(std::string_view name) {
  GameObject* p = Panel(name);
  return p != nullptr && p->activeInHierarchy();
}

std::vector<SeenButton> ScreenReader::TappableButtons(const GameObject* root) {
  return Tappable(
      root, [](std::string_view) { return true; }, false);
}

std::optional<SeenButton> ScreenReader::Button(std::string_view panel, std::string_view name) {
  GameObject* p = Panel(panel);
  if (p == nullptr || !p->activeInHierarchy()) return std::nullopt;
  std::vector<SeenButton> found = Tappable(
      p, [name](std::string_view n) { return SameName(n, name); }, true);
  if (found.empty()) return std::nullopt;
  return found.front();
}

std::optional<SeenButton> ScreenReader::ButtonContaining(std::string_view panel, std::string_view part) {
  GameObject* p = Panel(panel);
  if (p == nullptr || !p->activeInHierarchy()) return std::nullopt;
  std::vector<SeenButton> found = Tappable(
      p, [part](std::string_view n) { return Contains(n, part); }, true);
  if (found.empty()) return std::nullopt;
  return found.front();
}

bool ScreenReader::FullScreenAdUp() { return sdk::AdOverlay::FullScreenUp(); }

std::optional<Vector2> ScreenReader::AdCloseSpot() {
  sdk::AdOverlay::View view = sdk::AdOverlay::Current();
  if (view.fullScreen == sdk::AdOverlay::FullScreen::None || !view.closeButtonVisible) return std::nullopt;
  // A rewarded video closed early pays nothing: wait for its end.
  if (view.fullScreen == sdk::AdOverlay::FullScreen::RewardedVideo && !view.rewardEarned) return std::nullopt;
  return view.closeButton.center();
}

bool ScreenReader::FreeOfUI(Vector2 screen) {
  UISystem::EnsureLayout();
  return EventSystem::Raycast(screen) == nullptr;
}

GameController* ScreenReader::Controller() { return GameController::Instance.get(); }

Player* ScreenReader::Body() {
  GameController* gc = Controller();
  PlayerCtrl* pc = gc != nullptr ? gc->playerCtrl.get() : nullptr;
  return pc != nullptr ? pc->curPlayer.get() : nullptr;
}

Structure* ScreenReader::WallAhead() {
  GameController* gc = Controller();
  PlayerCtrl* pc = gc != nullptr ? gc->playerCtrl.get() : nullptr;
  return pc != nullptr ? pc->AheadStructure() : nullptr;
}

namespace {

// Whether there is ground under a spot, remembered for a moment: the body
// moves a few spots a frame, so nearly every spot it looks at it has just
// seen. Spots lie on a quarter-unit grid, so that the next frame asks about
// the same ones.
class GroundMemory {
 public:
  static constexpr float kGrid = 0.25f;
  // Heights a little coarser: the ray reaches well below the ground either way.
  static constexpr float kHeightGrid = 0.5f;
  // Long enough for a spot to cross the whole look-ahead once; short of the
  // time a new level takes to be laid (a finish or a fall, a screen, a tap).
  static constexpr double kKeepSeconds = 0.75;

  bool GroundAt(Vector3 origin, int mask) {
    const int64_t x = std::lround(origin.x / kGrid), y = std::lround(origin.y / kHeightGrid),
                  z = std::lround(origin.z / kGrid);
    const double now = Time::time;
    // What is forgotten changes only with the time or the mask: once a frame.
    if (now != prunedAt_ || mask != prunedMask_) {
      std::erase_if(seen_,
                    [&](const Spot& s) { return now - s.when > kKeepSeconds || now < s.when || s.mask != mask; });
      prunedAt_ = now;
      prunedMask_ = mask;
    }
    for (const Spot& s : seen_) {
      if (s.x == x && s.y == y && s.z == z) return s.ground;
    }
    const Vector3 at(static_cast<float>(x) * kGrid, static_cast<float>(y) * kHeightGrid, static_cast<float>(z) * kGrid);
    const bool ground = Physics::Raycast(at, Vector3(0.0f, -1.0f, 0.0f), 4.0f, mask, QueryTriggerInteraction::Ignore);
    seen_.push_back({x, y, z, mask, now, ground});
    return ground;
  }

 private:
  struct Spot {
    int64_t x, y, z;
    int mask;
    double when;
    bool ground;
  };
  std::vector<Spot> seen_;
  double prunedAt_ = -1.0;
  int prunedMask_ = 0;
};

}  // namespace

bool ScreenReader::GapAlong(const Player* body, float from, float to) {
  if (body == nullptr) return false;
  static GroundMemory memory;
  const Transform* t = body->transform();
  const Vector3 forward = t->forward();
  const Vector3 base = t->position();
  // Solid things only, and neither the body itself nor the projector's marks.
  const int mask = Physics::DefaultRaycastLayers & ~(1 << body->gameObject()->layer()) & ~PlayerCtrl::kProjectorMask;
  for (float d = from; d <= to + 1e-3f; d += 0.25f) {
    if (!memory.GroundAt(base + forward * d + Vector3(0.0f, 1.5f, 0.0f), mask)) return true;
  }
  return false;
}

}  // namespace autoplay
