#include "game/GameController.h"

#include "ads/AdRequests.h"
#include "ads/GameAd.h"
#include "ads/GameAn.h"
#include "ads/MoPubAdUnit.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"
#include "game/Const.h"
#include "game/GameEvents.h"
#include "game/PlayerData.h"
#include "game/UIManager.h"
#include "track/CameraCtrl.h"
#include "track/RewardLevel.h"
#include "track/SubstanceManager.h"
#include "ui/hud/MainPanel.h"
#include "world/ChaseItemManager.h"
#include "world/EffectManager.h"
#include "world/Player.h"
#include "world/PlayerCtrl.h"

#include <chrono>

using namespace engine;

namespace {

void ShowPanel(const char* name, bool show) {
  if (UIManager* ui = UIManager::Instance.get()) ui->ShowPanel(name, show);
}

}  // namespace

void GameController::Awake() { Instance = this; }

void GameController::Start() {
  // Coins the last game's pay-out screen was left with reach the balance first.
  PlayerData::GetInstance()->BankPendingPayout();
  ads::ShowFirst(MoPubAdUnit::BannerAdUnits);
  Handle<GameController> self(this);
  rewardListener_ =
      GameAd::EventRewardedVideoReceivedReward.Add([self](const std::string& id, const std::string& kind, float value) {
        if (GameController* gc = self.get()) gc->GetReward(id, kind, value);
      });
  NextLevel();
}

void GameController::Update() { Screen::keepAwake = IsRunLive(); }

void GameController::OnDestroy() {
  Screen::keepAwake = false;
  GameAd::EventRewardedVideoReceivedReward.Remove(rewardListener_);
  if (Instance.get() == this) Instance.Reset();
}

void GameController::NextLevel() {
  const auto began = std::chrono::steady_clock::now();
  PlayerData* data = PlayerData::GetInstance();
  data->OnLevelBegin();
  bool reward = data->CurLevel % 6 == 0;
  if (GameObject* bg = rewarBG.get()) bg->SetActive(reward);
  if (!reward) {
    SetLevelType(Type::SubstanceManager);
    if (ChaseItemManager* chase = chaseItemManager.get()) chase->OnLevelBegin();
  } else {
    SetLevelType(Type::RewardLevel);
  }
  hasStart = false;
  canControl = false;
  // A run left during its start hop (paused, then home) must not go live
  // under the new level's start screen.
  EndStartHop();
  if (LevelBuilder* builder = levelBuilder.get()) builder->BuildLevel();
  Physics::SyncTransforms();  // the new track enters the physics world now, as part of the begin
  if (PlayerCtrl* pc = playerCtrl.get()) pc->OnLevelBegin();
  if (CameraCtrl* cam = cameraCtrl.get()) cam->OnLevelBegin();
  ExitSpecialTime();
  ShowPanel("MainPanel", false);
  ShowPanel("StartPanel", true);
  GameAn::LogEvent("START_LEVEL_" + std::to_string(data->CurLevel));
  const float buildMs = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - began).count();
  GameEvents::LevelBegun.Invoke(data->CurLevel, buildMs);
}

void GameController::SetLevelType(Type type) {
  // Cleared first: if the child is missing, no builder from the previous level is left to build
  // again.
  levelBuilder.Reset();
  Transform* child = transform()->Find("LevelBuilder");
  if (child == nullptr) return;
  if (type == Type::RewardLevel) levelBuilder = child->gameObject()->GetComponent<RewardLevel>();
  else levelBuilder = child->gameObject()->GetComponent<SubstanceManager>();
}

// A missing builder casts to null and counts as a normal level.
bool GameController::IsRewardLevel() const { return dynamic_cast<RewardLevel*>(levelBuilder.get()) != nullptr; }

bool GameController::IsRunLive() const { return hasStart && Time::timeScale > 0.0f; }

void GameController::GameStart() {
  // Input opens at once, while hasStart follows 0.7 seconds later, after the hop.
  canControl = true;
  if (PlayerCtrl* pc = playerCtrl.get()) pc->OnGameStart();
  if (ChaseItemManager* chase = chaseItemManager.get()) chase->OnGameStart();
  ShowPanel("MainPanel", true);
  startRoutine_ = StartRoutine(StartAfterHop());
}

void GameController::EndStartHop() {
  if (startRoutine_ != 0) StopRoutine(startRoutine_);
  startRoutine_ = 0;
}

Routine GameController::StartAfterHop() {
  co_await Wait(0.7f);
  // Forgets the routine as it ends, so NextLevel does not try to stop a finished one.
  startRoutine_ = 0;
  hasStart = true;
}

void GameController::LevelFinish() {
  canControl = false;
  hasStart = false;
  EndStartHop();
  PlayerData* data = PlayerData::GetInstance();
  const int level = data->CurLevel;
  data->LevelFinish();
  GameEvents::LevelFinished.Invoke(level, IsRewardLevel());
  ShowPanel(IsRewardLevel() ? "RewardLevelFinishPanel" : "NextPanel", true);
  // Asked for last: an interstitial shown at once stops the frames, and the
  // save it makes as it comes up must hold the new level and what its screen
  // will pay.
  ads::ShowFirst(MoPubAdUnit::InterstitialAdUnits);
}

void GameController::Fail() {
  canControl = false;
  hasStart = false;
  EndStartHop();  // a fallen body's run does not go live when the hop would have ended
  GameEvents::LevelFailed.Invoke(PlayerData::GetInstance()->CurLevel);
  if (ads::RewardedVideoReady()) ShowPanel("RevivePanel", true);
  else ShowPanel("RestartPanel", true);
}

void GameController::GetReward(const std::string&, const std::string& rewardType, float) {
  if (rewardType == Const::REWARD_REVIVE) {
    // A revive is for the fall whose panel still offers it: a reward that
    // comes after a skip, a restart or a new level revives nothing.
    UIManager* ui = UIManager::Instance.get();
    if (hasStart || ui == nullptr || !ui->IsShown("RevivePanel")) {
      engine::Log::Info("reward {} came with no revive on offer; nothing granted", rewardType);
      return;
    }
    Revive();
    ShowPanel("RevivePanel", false);
  } else if (rewardType == Const::REWARD_GET150COIN) {
    PlayerData* data = PlayerData::GetInstance();
    data->AddCoin(150);
    if (EffectManager* fx = EffectManager::Instance.get()) fx->ShowCoinGetEffect(150);
  } else if (rewardType == Const::REWARD_GETDIAMONDS) {
    DiamondReward.Invoke();
  } else if (rewardType == Const::REWARD_GETQUITUPLECOIN) {
    QuitupleCoinReward.Invoke();
  } else if (rewardType == Const::REWARD_GET_REWARDLEVEL_QUITUPLECOINS) {
    RewardLevelQuitupleCoins.Invoke();
  } else {
    return;
  }
  const PlayerData* data = PlayerData::GetInstance();
  engine::Log::Info("reward {} granted: {} coins, level {}", rewardType, data->Coin(), data->CurLevel);
}

void GameController::Revive() {
  PlayerCtrl* pc = playerCtrl.get();
  Player* body = pc ? pc->curPlayer.get() : nullptr;
  if (body != nullptr) {
    Transform* t = body->transform();
    Vector3 p = t->position();
    // Puts the body at track height and two units ahead: from (1, -3, 10), facing +z, it goes to
    // (1, 0, 12). The move comes before OnRevive, so that call sees the new place.
    p.y = 0.0f;
    t->SetPosition(p + t->forward() * 2.0f);
    body->OnRevive();
  }
  hasStart = true;
  // Back on the track the body takes the player's presses at once, whatever
  // a turn or the start hop had held back when it fell.
  canControl = true;
  GameEvents::Revived.Invoke();
  EnterSpecialTime();
}

void GameController::AddEnergy() {
  if (IsRewardLevel()) return;
  PlayerData* data = PlayerData::GetInstance();
  data->Energy += 1;
  // The display is told before the special state resets the energy, so it sees the full count.
  if (MainPanel* hud = MainPanel::Instance.get()) hud->ChangeEnergy();
  // The eighth point starts the special state.
  if (data->Energy > 7) EnterSpecialTime();
}

void GameController::EnterSpecialTime() {
  PlayerData* data = PlayerData::GetInstance();
  // Tested before the flag is set, so entering again while already special repeats the effects but
  // not the event.
  if (!data->IsSpecialState) GameEvents::SpecialStateEntered.Invoke();
  data->IsSpecialState = true;
  if (PlayerCtrl* pc = playerCtrl.get()) pc->EnterSpecialState();
  if (CameraCtrl* cam = cameraCtrl.get()) cam->EnterSpecialState();
  if (Transform* bg = SpecialBGTrans.get()) {
    bg->gameObject()->SetActive(true);
    // Back to size 1 first, so the backdrop grows to 4.5 over one second on each entry.
    bg->SetLocalScale(Vector3::one());
    Tweens::Scale(bg, Vector3(4.5f, 4.5f, 4.5f), 1.0f);
  }
  if (MainPanel* hud = MainPanel::Instance.get()) hud->EnterSpecialState();
  data->Energy = 0;
}

void GameController::ExitSpecialTime() {
  if (Transform* bg = SpecialBGTrans.get()) bg->gameObject()->SetActive(false);
  if (PlayerCtrl* pc = playerCtrl.get()) pc->ExitSpecialState();
  if (CameraCtrl* cam = cameraCtrl.get()) cam->ExitSpecialState();
  PlayerData::GetInstance()->IsSpecialState = false;
}
