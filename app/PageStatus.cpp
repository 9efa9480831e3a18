#include "app/PageStatus.h"

#include "app/autoplay/ScreenReader.h"
#include "app/autoplay/Strategy.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/GameController.h"
#include "game/PlayerData.h"
#include "sdk/ads/AdOverlay.h"
#include "world/Player.h"

#include <algorithm>
#include <optional>
#include <string>

namespace app {
namespace {

// Pixels from the window's top edge to the highest of the HUD's controls
// shown (the pause button, the level caption, the coin counter); none
// while none is shown.
std::optional<float> HudTop() {
  engine::GameObject* canvas = engine::GameObject::Find("Canvas");
  if (canvas == nullptr) return std::nullopt;
  std::optional<float> top;
  for (const char* path : {"MainPanel/btn_Pause", "MainPanel/text_Level", "GlobalPanel/Coins"}) {
    const std::string p(path);
    engine::Transform* t = canvas->transform()->Find(p.substr(0, p.find('/')));
    if (t != nullptr) t = t->Find(p.substr(p.find('/') + 1));
    if (t == nullptr || !t->gameObject()->activeInHierarchy()) continue;
    auto* rt = t->gameObject()->GetComponent<engine::RectTransform>();
    if (rt == nullptr) continue;
    const float fromTop =
        static_cast<float>(engine::Screen::windowHeight > 0 ? engine::Screen::windowHeight : engine::Screen::height) -
        static_cast<float>(engine::Screen::bottom) - rt->screenRect().yMax();
    top = top ? std::min(*top, fromTop) : fromTop;
  }
  return top;
}

}  // namespace

nlohmann::json PageStatus() {
  using autoplay::ScreenReader;
  nlohmann::json status = nlohmann::json::object();
  PlayerData* data = PlayerData::GetInstance();
  status["level"] = data != nullptr ? data->CurLevel : 0;
  status["coins"] = data != nullptr ? data->Coin() : 0;
  GameController* gc = ScreenReader::Controller();
  status["started"] = gc != nullptr && gc->hasStart;
  std::string panel;
  for (const char* name : autoplay::kPanels) {
    if (ScreenReader::PanelShown(name)) {
      panel = name;
      break;
    }
  }
  status["panel"] = panel;
  switch (sdk::AdOverlay::Current().fullScreen) {
    case sdk::AdOverlay::FullScreen::None: status["ad"] = ""; break;
    case sdk::AdOverlay::FullScreen::RewardedVideo: status["ad"] = "rewarded"; break;
    default: status["ad"] = "interstitial"; break;
  }
  if (Player* body = ScreenReader::Body()) {
    engine::Vector3 scale = body->transform()->localScale();
    status["shape"] = {{"x", scale.x}, {"y", scale.y}};
  }
  // The safe area as the game took it, and where the HUD's top row begins,
  // in CSS pixels from the page's edges: a notch must stay above the row.
  const engine::ScreenInsets& in = engine::Screen::safeInsets;
  const float css = engine::Screen::pixelRatio > 0.0f ? engine::Screen::pixelRatio : 1.0f;
  status["insets"] = {in.top / css, in.right / css, in.bottom / css, in.left / css};
  if (auto top = HudTop()) status["hudTop"] = *top / css;
  status["paused"] = engine::Engine::Instance().applicationPaused();
  status["time"] = engine::Time::time;  // game time: it stands still while the game waits
  status["frame"] = engine::Time::frameCount;
  return status;
}

}  // namespace app
