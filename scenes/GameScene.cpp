/*
 * Builds the game scene in code and maps scene names to build indices. Templates come first, then
 * the camera, the light, the track and world components and the canvas, and last the controller,
 * which receives what the earlier steps made. The order is a chain of needs: wiring takes both
 * templates and components, the HUD fills panels that the canvas step created by name, and the
 * effects take two transforms the HUD returns.
 */
#include "scenes/GameScene.h"

#include "ads/GameNet.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "game/GameController.h"
#include "game/ReferenceScreen.h"
#include "game/UIManager.h"
#include "scenes/hud/HudLayout.h"
#include "scenes/kit/GamePictures.h"
#include "scenes/kit/SceneKit.h"
#include "scenes/screens/ScreenLayouts.h"
#include "scenes/SplashScene.h"
#include "scenes/track/TrackTemplates.h"
#include "scenes/world/WorldTemplates.h"
#include "track/CameraCtrl.h"
#include "track/RewardLevel.h"
#include "track/SubstanceManager.h"
#include "world/ChaseItemManager.h"
#include "world/EffectManager.h"
#include "world/PlayerCtrl.h"

using namespace engine;

namespace scenes {
namespace {

// The layout builders and UIManager find panels by these exact names, so a name changed here must
// change at its users too.
const char* const kPanels[] = {"MainPanel",   "StartPanel",   "NextPanel",  "RewardLevelFinishPanel",
                               "RevivePanel", "RestartPanel", "PausePanel", "PrizeMachinePanel",
                               "SkinPanel"};

struct Backgrounds {
  GameObject* reward = nullptr;
  Transform* special = nullptr;
};

// Both backgrounds hang in front of the camera, far behind the track.
Backgrounds BuildBackgrounds(GameObject* camera) {
  Backgrounds b;
  // At distance 120 a vertical field of 60 degrees spans 2 x 120 x tan 30, about 139 units, so a
  // height of 160 covers it and a width of 260 covers windows up to about 1.88 to 1.
  b.reward = kit::Child("RewardBG", camera, Vector3(0.0f, 0.0f, 120.0f));
  kit::Visual(b.reward, Primitives::Quad(260.0f, 160.0f), Color::FromBytes(255, 226, 140), "Unlit");
  b.reward->SetActive(false);
  GameObject* special = kit::Child("SpecialBG", camera, Vector3(0.0f, 4.0f, 110.0f));
  kit::Visual(special, Primitives::Sphere(10.0f, 32, 16), Color(1.0f, 0.55f, 0.85f, 0.35f), "Transparent");
  special->SetActive(false);
  b.special = special->transform();
  return b;
}

GameObject* BuildCanvas() {
  RectTransform* root = RectTransform::Create("Canvas", nullptr);
  GameObject* canvas = root->gameObject();
  // Controls stay clear of a notch and a home indicator; the backdrops
  // (ScreenFill) and the 3D scene still fill the screen.
  canvas->AddComponent<Canvas>()->SetKeepsToSafeArea(true);
  auto* scaler = canvas->AddComponent<CanvasScaler>();
  scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution(Vector2(kReferenceWidth, kReferenceHeight));
  // At least the 1080 x 1920 the screens are laid out for, on every shape:
  // a taller phone adds room above and below, never takes it off the sides.
  scaler->SetScreenMatchMode(CanvasScaler::ScreenMatchMode::Expand);
  for (const char* name : kPanels) {
    RectTransform* panel = RectTransform::Create(name, canvas->transform());
    panel->Stretch();
    // Hidden before any component is added: the between-level builders do not hide a panel
    // themselves, and a visible one would wake its component before its fields are set.
    panel->gameObject()->SetActive(false);
  }
  RectTransform* global = RectTransform::Create("GlobalPanel", canvas->transform());
  global->Stretch();
  // It must sit on the canvas itself, since it looks only among its own direct children.
  canvas->AddComponent<UIManager>();
  return canvas;
}

}  // namespace

void BuildGameScene() {
  // Normally the splash scene has started the ad manager; a game scene run
  // on its own starts it here, the same way, and asks for the ads at once.
  if (!GameNet::ins) {
    GameNet* net = GameNet::Create();
    if (GameAd* ad = net->gameAd.get()) ad->isAutoLoadAll = true;
  }

  TrackTemplates track = BuildTrackTemplates();
  WorldTemplates world = BuildWorldTemplates();

  GameObject* camera = GameObject::Create("Main Camera");
  camera->SetTag("MainCamera");
  auto* cam = camera->AddComponent<Camera>();
  cam->fieldOfView = 60.0f;
  cam->clearFlags = CameraClearFlags::Gradient;
  cam->gradientTop = Color::FromBytes(150, 200, 255);
  cam->gradientBottom = Color::FromBytes(255, 225, 240);
  auto* cameraCtrl = camera->AddComponent<CameraCtrl>();
  Backgrounds bg = BuildBackgrounds(camera);

  GameObject* light = GameObject::Create("Directional Light");
  light->transform()->SetRotation(Quaternion::Euler(50.0f, -30.0f, 0.0f));
  light->AddComponent<Light>()->intensity = 1.05f;

  GameObject* controller = GameObject::Create("GameController");
  GameObject* builder = GameObject::Create("LevelBuilder", controller->transform());
  auto* normal = builder->AddComponent<SubstanceManager>();
  auto* reward = builder->AddComponent<RewardLevel>();
  WireTrackTemplates(track, normal, reward);

  auto* playerCtrl = GameObject::Create("PlayerCtrl")->AddComponent<PlayerCtrl>();
  auto* chase = GameObject::Create("ChaseItemManager")->AddComponent<ChaseItemManager>();
  auto* effects = GameObject::Create("EffectManager")->AddComponent<EffectManager>();
  // Takes normal as well as the world components, so the level builder has to exist by now.
  WireWorldTemplates(world, playerCtrl, normal, chase, effects);

  GameObject* canvas = BuildCanvas();
  HudLayout hud = BuildHudPanels(canvas);
  BuildBetweenLevelPanels(canvas, world);
  effects->coinIconTrans = hud.coinIconTrans;
  effects->coinEffectPos = hud.coinEffectPos;

  // Added to an active object, the component wakes at once, before the fields below are set, so
  // its Awake cannot use them.
  auto* gc = controller->AddComponent<GameController>();
  gc->playerCtrl = playerCtrl;
  gc->cameraCtrl = cameraCtrl;
  gc->chaseItemManager = chase;
  gc->rewarBG = bg.reward;
  gc->SpecialBGTrans = bg.special;
}

int SceneIndexByName(const std::string& name) {
  // This gives 0, the splash scene, and not kGameScene, which is 1.
  if (name == "game") return kFirstScene;
  // A test scene's name counts only once that scene is registered; until then it gives -1, like an
  // unknown name.
  if (name == "ad-test" && SceneManager::IsRegistered(kAdTestScene)) return kAdTestScene;
  if (name == "native-test" && SceneManager::IsRegistered(kNativeTestScene)) return kNativeTestScene;
  return -1;
}

void RegisterScenes() {
  uikit::RegisterGamePictures();
  // Passes the function itself; the scene is built when it is loaded, not here.
  SceneManager::Register(kGameScene, "Game", BuildGameScene);
  RegisterSplashScenes();
}

}  // namespace scenes
