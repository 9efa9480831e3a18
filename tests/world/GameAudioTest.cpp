// The game's sounds on the null device, over a short scripted run on the
// real scene: each thing the player does or meets starts its sound (a table
// of event and sound), the music and the special state's loop run while they
// should, and the sound and music switches are the player's, kept across a
// restart, with saves from before them reading as on.
#include "tests/ui/screens/ScreensFixture.h"

#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/Const.h"
#include "world/GameAudio.h"
#include "game/GameEvents.h"
#include "world/SoundBank.h"
#include "tests/engine/prefs/TempFolder.h"
#include "ui/hud/MainPanel.h"
#include "ui/hud/PausePanel.h"
#include "ui/screens/StartPanel.h"
#include "world/ChaseItem.h"
#include "world/ChaseItemManager.h"
#include "world/Player.h"
#include "world/PlayerCtrl.h"
#include "world/Structure.h"

#include <algorithm>
#include <functional>
#include <map>

using namespace engine;

namespace {

class GameAudioTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    Random::InitState(7);  // the same tracks each time
    auto device = std::make_unique<NullAudioDevice>(Audio::kDefaultVoices);
    null = device.get();
    Audio::Install(std::move(device));
    GameAudio::Install();
    Audio::MakeClips();
  }
  void TearDown() override {
    GameAudio::Uninstall();
    Audio::Uninstall();
    ScreensTest::TearDown();
  }

  Player* Body() const { return gc->playerCtrl->curPlayer.get(); }
  Transform* Builder() const { return gc->transform()->Find("LevelBuilder"); }
  // The walls still standing ahead, nearest first.
  std::vector<Structure*> WallsAhead() const {
    auto walls = Builder()->gameObject()->GetComponentsInChildren<Structure>();
    std::erase_if(walls, [](Structure* w) { return w->hasCollideEnter || w->hasColliderExit || w->hasExploded; });
    const Vector3 at = Body()->transform()->position();
    std::sort(walls.begin(), walls.end(), [&](Structure* a, Structure* b) {
      return Vector3::Distance(a->transform()->position(), at) < Vector3::Distance(b->transform()->position(), at);
    });
    return walls;
  }
  // Sets the body just before the nearest wall, in the shape that fits its
  // hole or far from it, and runs until it is through or thrown back.
  void RunIntoNextWall(bool fitting = true) {
    std::vector<Structure*> walls = WallsAhead();
    ASSERT_FALSE(walls.empty());
    Structure* wall = walls.front();
    const float fit = wall->FittingHeight();
    const float h = fitting ? fit : (fit > 1.0f ? Player::minScale : Player::maxScale);
    Transform* t = Body()->transform();
    const Vector3 at = wall->transform()->position();
    t->SetPosition(Vector3(at.x, t->position().y, at.z) - t->forward() * 2.5f);
    t->SetLocalScale(Vector3(2.0f - h, h, 1.0f));
    for (int i = 0; i < 120 && !wall->hasColliderExit && !wall->hasExploded && !Body()->hasCollideStructure; ++i) {
      Frames(1);
    }
  }
  void OntoACoin() {
    // The nearest coin still there.
    GameObject* coin = nullptr;
    const Vector3 from = Body()->transform()->position();
    auto distance = [&](GameObject* o) { return Vector3::Distance(o->transform()->position(), from); };
    for (Collider* c : Builder()->gameObject()->GetComponentsInChildren<Collider>()) {
      GameObject* o = c->gameObject();
      if (o->name() != "Coin" || o->destroyRequested()) continue;
      if (coin == nullptr || distance(o) < distance(coin)) coin = o;
    }
    ASSERT_NE(coin, nullptr);
    Transform* t = Body()->transform();
    const Vector3 at = coin->transform()->position();
    t->SetPosition(Vector3(at.x, t->position().y, at.z));
    Frames(3);
  }
  void OntoTheChaseCharacter() {
    ChaseItem* item = gc->chaseItemManager->curItem.get();
    ASSERT_NE(item, nullptr);
    // As the physics reports the body running into it.
    item->OnTriggerEnter(Body()->GetComponent<Collider>());
    Frames(1);
  }
  // A drag up the screen, a frame per step.
  void DragUp() {
    const Vector2 from(540, 700);
    Input::InjectPointerDown(from);
    Frames(1);
    for (int i = 1; i <= 10; ++i) {
      Input::InjectPointerMove(from + Vector2(0, 40.0f * static_cast<float>(i)));
      Frames(1);
    }
    Input::InjectPointerUp(from + Vector2(0, 400));
    Frames(1);
  }
  bool Sounding(const std::string& clip) const {
    for (int v = 0; v < null->voiceCount(); ++v) {
      if (null->clipOn(v) == clip) return true;
    }
    return false;
  }

  NullAudioDevice* null = nullptr;
};

struct Step {
  const char* what;
  std::string sound;
  std::function<void()> act;
};

}  // namespace

TEST_F(GameAudioTest, EachEventOfAScriptedRunStartsItsSound) {
  StartScene(2, 1000);
  ASSERT_TRUE(Sounding(SoundBank::kMusic)) << "the music runs from the first frame";
  PrizeMachinePanel* machinePanel = nullptr;
  const Step steps[] = {
      {"a tap on the start screen", SoundBank::kButtonTap,
       [&] {
         TapAt(Panel("StartPanel")->transform()->Find("TapArea")->gameObject()->GetComponent<RectTransform>());
         Run(1.0f);  // the start hop
         ASSERT_TRUE(gc->hasStart);
       }},
      {"a clean pass through a wall", SoundBank::kWallPass, [&] { RunIntoNextWall(); }},
      {"a drag stretches the body", SoundBank::kStretch,
       [&] {
         DragUp();
         Run(1.5f);  // it wobbles back
       }},
      {"a coin on the track", SoundBank::kCoin, [&] { OntoACoin(); }},
      {"the chase character caught", SoundBank::kChaseCaught, [&] { OntoTheChaseCharacter(); }},
      {"the special state begins", SoundBank::kSpecialStart,
       [&] {
         gc->EnterSpecialTime();
         Frames(1);
       }},
      {"a wall in the special state", SoundBank::kWallExplode, [&] { RunIntoNextWall(/*fitting=*/false); }},
      {"a fall off the track", SoundBank::kFall,
       [&] {
         gc->ExitSpecialTime();
         Frames(1);
         EXPECT_FALSE(Sounding(SoundBank::kSpecialLoop)) << "the loop ends with the special state";
         gc->Fail();
       }},
      {"the revive", SoundBank::kRevive,
       [&] {
         // No video was ready, so the fall showed the restart screen; a revive
         // is paid only while its panel offers it, so the offer is put up here.
         UIManager::Instance->ShowPanel("RestartPanel", false);
         UIManager::Instance->ShowPanel("RevivePanel", true);
         gc->GetReward("unit", Const::REWARD_REVIVE, 0.0f);
       }},
      {"a wall in the wrong shape", SoundBank::kWallHit,
       [&] {
         // A fresh track, the body at its start.
         gc->NextLevel();
         Frames(2);
         TapAt(Panel("StartPanel")->transform()->Find("TapArea")->gameObject()->GetComponent<RectTransform>());
         Run(1.0f);
         RunIntoNextWall(/*fitting=*/false);
         ASSERT_TRUE(Body()->hasCollideStructure);
       }},
      {"the level complete", SoundBank::kLevelComplete, [&] { gc->LevelFinish(); }},
      {"a skin bought", SoundBank::kPurchase,
       [&] {
         UIManager::Instance->ShowPanel("SkinPanel", true);
         Run(0.6f);
         Tap(PanelComponent<SkinPanel>("SkinPanel")->btn_Unlock500Skin.get());
         Run(3.0f);
         UIManager::Instance->ShowPanel("SkinPanel", false);
       }},
      {"an egg let go by the prize machine", SoundBank::kEggDrop,
       [&] {
         PlayerData::GetInstance()->DiamondNum = 3;
         FinishLevel("PrizeMachinePanel");
         machinePanel = PanelComponent<PrizeMachinePanel>("PrizeMachinePanel");
         Run(1.5f);
         machinePanel->prizeMachine->eggs[0] = 10;
         Tap(machinePanel->btn_OpenPrize.get());
       }},
      {"the egg opens on coins", SoundBank::kEggReveal, [&] { Run(2.5f); }},
      {"the egg opens on the top prize", SoundBank::kEggRevealTop,
       [&] {
         machinePanel->prizeMachine->eggs[0] = PrizeMachine::kTopPrize;
         Tap(machinePanel->btn_OpenPrize.get());
         Run(2.5f);
       }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const int before = null->starts(step.sound);
    step.act();
    if (HasFatalFailure()) return;
    EXPECT_GE(null->starts(step.sound), before + 1) << step.sound << " was not played";
    if (step.sound == SoundBank::kSpecialStart) {
      EXPECT_TRUE(Sounding(SoundBank::kSpecialLoop)) << "the special state's loop runs";
    }
  }
  // Every sound asked for reached the device: none were dropped on the way.
  for (const auto& [name, count] : null->startsByClip()) {
    if (name == SoundBank::kMusic || name == SoundBank::kSpecialLoop) continue;  // loops start again when heard again
    EXPECT_EQ(count, Audio::playCount(name)) << name;
  }
}

TEST_F(GameAudioTest, ABankedRewardLevelSoundsItsBanking) {
  StartScene(6);
  PlayerData::GetInstance()->CurLevelCoin = 12;
  FinishLevel("RewardLevelFinishPanel");
  Tap(PanelComponent<RewardLevelFinishPanel>("RewardLevelFinishPanel")->btn_Claim.get());
  EXPECT_EQ(null->starts(SoundBank::kRewardBank), 1);
  EXPECT_EQ(null->starts(SoundBank::kButtonTap), 1);
}

TEST_F(GameAudioTest, AQuickStreakOfCoinsRisesInPitch) {
  StartScene(2);
  std::vector<float> pitches;
  for (int i = 0; i < 3; ++i) {
    GameEvents::CoinPicked.Invoke(false);
    float pitch = 0.0f;
    for (int v = 0; v < null->voiceCount(); ++v) {
      if (null->clipOn(v) == SoundBank::kCoin) pitch = std::max(pitch, null->paramsOf(v).pitch);
    }
    pitches.push_back(pitch);
    Run(0.2f);
  }
  EXPECT_LT(pitches[0], pitches[1]);
  EXPECT_LT(pitches[1], pitches[2]);
  Run(1.0f);  // a pause ends the streak
  GameEvents::CoinPicked.Invoke(false);
  for (int v = 0; v < null->voiceCount(); ++v) {
    if (null->clipOn(v) != SoundBank::kCoin) continue;
    EXPECT_FLOAT_EQ(null->paramsOf(v).pitch, pitches[0]);
  }
}

TEST_F(GameAudioTest, TheMusicHurriesInTheSpecialStateAndPausesWithTheGame) {
  StartScene(2);
  TapAt(Panel("StartPanel")->transform()->Find("TapArea")->gameObject()->GetComponent<RectTransform>());
  Run(1.0f);
  auto music = [&] {
    for (int v = 0; v < null->voiceCount(); ++v) {
      if (null->clipOn(v) == SoundBank::kMusic) return v;
    }
    return -1;
  };
  ASSERT_GE(music(), 0);
  // The pause screen holds the music; resuming lets it go on.
  Tap(PanelComponent<MainPanel>("MainPanel")->btn_Pause.get());
  ASSERT_EQ(Time::timeScale, 0.0f);
  EXPECT_TRUE(null->pausedOn(music()));
  Tap(PanelComponent<PausePanel>("PausePanel")->btn_Resume.get());
  EXPECT_FALSE(null->pausedOn(music()));

  EXPECT_FLOAT_EQ(null->paramsOf(music()).pitch, 1.0f);
  gc->EnterSpecialTime();
  Run(0.5f);
  ASSERT_TRUE(gc->hasStart);
  EXPECT_FLOAT_EQ(null->paramsOf(music()).pitch, GameAudio::kSpecialMusicPitch);
  gc->ExitSpecialTime();
  Run(0.5f);
  EXPECT_FLOAT_EQ(null->paramsOf(music()).pitch, 1.0f);
}

// A start screen's switches over a save folder: taps switch and save; a new
// launch (the store read again) shows and plays what was saved.
TEST_F(GameAudioTest, TheSwitchesAreKeptAcrossARestartAndOldSavesReadAsOn) {
  prefs_test::TempFolder folder;
  const auto file = folder / "prefs.json";
  // A save from before the switches existed.
  prefs_test::WriteFile(file, R"({"PLAYER_CURLEVEL": 4, "PLAYER_COIN": 120})");
  PlayerPrefs::Open(file);
  EXPECT_TRUE(GameAudio::isSound());
  EXPECT_TRUE(GameAudio::isMusic());

  StartScene(4, 120);  // as the old save stands
  StartPanel* start = PanelComponent<StartPanel>("StartPanel");
  EXPECT_TRUE(Visible(start->soundOnButton.get()));
  EXPECT_FALSE(Visible(start->soundOffButton.get()));
  EXPECT_TRUE(Visible(start->musicOnButton.get()));
  EXPECT_FALSE(Visible(start->musicOffButton.get()));

  Tap(start->musicOnButton.get());
  EXPECT_FALSE(Visible(start->musicOnButton.get()));
  EXPECT_TRUE(Visible(start->musicOffButton.get()));
  Frames(1);
  EXPECT_FALSE(Sounding(SoundBank::kMusic));
  const int taps = null->starts(SoundBank::kButtonTap);
  Tap(start->soundOnButton.get());
  EXPECT_TRUE(Visible(start->soundOffButton.get()));
  Tap(start->soundOffButton.get());
  Tap(start->soundOnButton.get());
  // Each tap is heard as the switch stood before it: on, off, on.
  EXPECT_EQ(null->starts(SoundBank::kButtonTap), taps + 2);
  EXPECT_EQ(Audio::playCount(SoundBank::kButtonTap), taps + 3);
  PlayerPrefs::Close();  // the quit flushes

  // The next launch.
  Engine::Instance().Reset();
  PlayerData::ResetInstance();
  PlayerPrefs::Open(file);
  EXPECT_FALSE(GameAudio::isSound());
  EXPECT_FALSE(GameAudio::isMusic());
  EXPECT_EQ(PlayerPrefs::GetInt(Const::PLAYER_CURLEVEL), 4) << "the old keys are untouched";
  EXPECT_EQ(PlayerPrefs::GetInt(Const::PLAYER_COIN), 120);
  GameAudio::Install();
  StartScene(2);
  start = PanelComponent<StartPanel>("StartPanel");
  EXPECT_TRUE(Visible(start->soundOffButton.get()));
  EXPECT_TRUE(Visible(start->musicOffButton.get()));
  EXPECT_FALSE(Visible(start->soundOnButton.get()));
  EXPECT_FALSE(Visible(start->musicOnButton.get()));
  EXPECT_FALSE(Sounding(SoundBank::kMusic));
  const int before = null->starts(SoundBank::kButtonTap);
  Tap(start->musicOffButton.get());
  EXPECT_EQ(null->starts(SoundBank::kButtonTap), before) << "sound is off";
  Frames(1);
  EXPECT_TRUE(Sounding(SoundBank::kMusic)) << "the music comes on with its switch";
  PlayerPrefs::Close();
}
