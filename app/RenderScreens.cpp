// render-screens DIR [WxH [TOP,RIGHT,BOTTOM,LEFT]]: opens the game in a
// window of that size (540x960 unless told), with a phone's safe-area insets
// if given (window pixels), and writes a PNG of every screen into DIR: the splash with its
// ad, the start screen, the shop, the HUD, the interstitial and the pause
// panel, revive, restart, level complete, the bonus level's finish, the prize
// machine full and out of diamonds, and a rewarded video. For looking at the
// layout on a phone's shape without a phone; run it under xvfb-run.
#include "ads/GameAd.h"
#include "app/App.h"
#include "ads/MoPubAdUnit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/DesktopShell.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/GameController.h"
#include "game/PlayerData.h"
#include "game/UIManager.h"
#include "scenes/GameScene.h"
#include "sdk/ads/AdOverlayRenderer.h"
#include "sdk/ads/LocalAdNetwork.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Tour {
 public:
  Tour(DesktopShell& shell, std::filesystem::path dir) : shell_(shell), dir_(std::move(dir)) {}

  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) shell_.RunOneFrame();
  }
  void Shot(const std::string& name) {
    ScreenCapture::CaptureScreenshot((dir_ / (name + ".png")).string());
    shell_.RunOneFrame();
    std::cout << (dir_ / (name + ".png")).string() << '\n';
  }
  static GameObject* Find(const char* path) {
    std::string p(path);
    const size_t cut = p.find('/');
    GameObject* go = GameObject::Find(p.substr(0, cut));
    if (go == nullptr || cut == std::string::npos) return go;
    Transform* t = go->transform();
    for (size_t at = cut + 1; t != nullptr && at <= p.size();) {
      const size_t next = p.find('/', at);
      t = t->Find(p.substr(at, next == std::string::npos ? std::string::npos : next - at));
      if (next == std::string::npos) break;
      at = next + 1;
    }
    return t ? t->gameObject() : nullptr;
  }
  void Tap(const Component* widget) {
    if (widget == nullptr) return;
    Input::InjectTap(EventSystem::ScreenPositionOf(widget->GetComponent<RectTransform>()));
    shell_.RunOneFrame();
  }
  void Tap(const GameObject* go) {
    if (go != nullptr) Tap(go->GetComponent<RectTransform>());
  }
  static GameObject* Panel(const char* name) { return Find((std::string("Canvas/") + name).c_str()); }
  static void Show(const char* name) { UIManager::Instance->ShowPanel(name, true); }
  static void Hide(const char* name) {
    if (GameObject* p = Panel(name)) p->SetActive(false);
  }

 private:
  DesktopShell& shell_;
  std::filesystem::path dir_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) {
    std::cerr << "usage: render-screens DIR [WxH [TOP,RIGHT,BOTTOM,LEFT]]\n";
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  int w = 540, h = 960;
  if (argc >= 3 && std::sscanf(argv[2], "%dx%d", &w, &h) != 2) {
    std::cerr << "render-screens: a size is WxH, such as 412x915\n";
    return 2;
  }
  ScreenInsets insets;
  if (argc == 4 && std::sscanf(argv[3], "%f,%f,%f,%f", &insets.top, &insets.right, &insets.bottom, &insets.left) != 4) {
    std::cerr << "render-screens: insets are TOP,RIGHT,BOTTOM,LEFT, such as 48,0,34,0\n";
    return 2;
  }
  // One seed, so the same build draws the same level and coins each time and
  // two builds' pictures can be compared pixel for pixel.
  app::SeedRun(1);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const std::filesystem::path prefs = dir / "prefs.json";
  std::filesystem::remove(prefs, ec);
  PlayerPrefs::Open(prefs);
  PlayerPrefs::BindToEngine();

  DesktopShell::Config config;
  config.width = w;
  config.height = h;
  config.limits.frameTime = [](float) { return kFrame; };
  DesktopShell shell(config);
  if (std::string failure = shell.Open(); !failure.empty()) {
    std::cerr << "render-screens: cannot open a window (" << failure << ")\n";
    return 1;
  }
  sdk::AdNetworkSettings ads;
  ads.loadLatency = 0.3;
  ads.latencyJitter = 0.0;
  ads.bannerRefresh = 0.0;
  sdk::LocalAdNetwork::Instance().Configure(ads);
  sdk::LocalAdNetwork::Instance().StartClock(sdk::AdClock::EngineFrames);
  sdk::AdOverlayRenderer::Install();
  scenes::RegisterScenes();

  // A desktop window has no notch: the phone's insets stand in for one.
  DesktopShell::SetDrawableSize(Screen::windowWidth, Screen::windowHeight, insets);
  Tour tour(shell, dir);
  PlayerData::GetInstance()->SetCoin(1250);
  SceneManager::LoadScene(scenes::kSplashScene);
  tour.Run(2.0f);
  tour.Shot("splash");
  tour.Tap(Tour::Find("Canvas/GameSplashAd/ButtonClose"));
  tour.Run(2.0f);  // the game scene, and its ads loaded
  tour.Shot("start");

  tour.Tap(Tour::Find("Canvas/StartPanel/btn_Customize"));
  tour.Run(1.0f);
  tour.Shot("shop");
  tour.Tap(Tour::Find("Canvas/SkinPanel/btn_Close"));
  tour.Run(1.0f);

  tour.Tap(Tour::Find("Canvas/StartPanel/TapArea"));
  // The body stays at the start, so that no fall brings up a screen of its own.
  GameController::Instance->StopAllRoutines();
  tour.Run(1.5f);
  tour.Shot("hud");
  tour.Tap(Tour::Find("Canvas/MainPanel/btn_Pause"));
  tour.Run(3.5f);
  tour.Shot("interstitial");
  sdk::LocalAdNetwork::Instance().CloseFullScreen();
  tour.Run(0.5f);
  tour.Shot("pause");
  tour.Tap(Tour::Find("Canvas/PausePanel/Card/btn_Resume"));

  const struct {
    const char* panel;
    const char* file;
  } panels[] = {{"RevivePanel", "revive"},
                {"RestartPanel", "restart"},
                {"NextPanel", "next"},
                {"RewardLevelFinishPanel", "bonus-finish"}};
  for (const auto& p : panels) {
    Tour::Show(p.panel);
    tour.Run(2.5f);
    tour.Shot(p.file);
    Tour::Hide(p.panel);
  }

  PlayerData::GetInstance()->DiamondNum = 3;
  Tour::Show("PrizeMachinePanel");
  tour.Run(2.0f);
  tour.Shot("prize");
  for (int i = 0; i < 3; ++i) {
    tour.Tap(Tour::Find("Canvas/PrizeMachinePanel/btn_OpenPrize"));
    tour.Run(2.5f);
  }
  tour.Run(1.5f);
  tour.Shot("prize-empty");
  Tour::Hide("PrizeMachinePanel");

  GameAd::ins->ShowAd(MoPubAdUnit::RewardedVideoAdUnits.front(), true);
  tour.Run(1.0f);
  tour.Shot("video");
  sdk::LocalAdNetwork::Instance().CloseFullScreen();
  tour.Run(0.2f);
  PlayerPrefs::Close();
  return 0;
}
