#include "app/PageStatus.h"

#include "app/autoplay/ScreenReader.h"
#include "app/autoplay/Strategy.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/GameController.h"
#include "game/PlayerData.h"
#include "sdk/ads/AdOverlay.h"
#include "world/Player.h"

namespace app {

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
  status["paused"] = engine::Engine::Instance().applicationPaused();
  status["time"] = engine::Time::time;  // game time: it stands still while the game waits
  status["frame"] = engine::Time::frameCount;
  return status;
}

}  // namespace app
