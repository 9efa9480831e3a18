/*
 * Turns game events and the body's state into sound through the Audio mixer. Install registers the
 * clip makers, sets volumes and mutes, subscribes the listeners and hooks Update into the frame;
 * Uninstall undoes the subscriptions, the hook and the loops. Both work on one State, where 0
 * stands for no hook or sound. Events play at once through World or Ui, while Update compares the
 * body and the special state with what it last saw.
 */
#include "world/GameAudio.h"

#include "engine/audio/Audio.h"
#include "engine/core/HookOrder.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/GameController.h"
#include "game/GameEvents.h"
#include "game/PlayerData.h"
#include "world/Player.h"
#include "world/PlayerCtrl.h"
#include "world/SoundBank.h"

#include <cmath>
#include <functional>
#include <vector>

using namespace engine;

namespace {

struct State {
  bool installed = false;
  std::vector<std::function<void()>> unsubscribe;
  int hook = 0;
  int music = 0;
  int specialLoop = 0;
  float musicPitch = 1.0f;
  // Coin streak.
  double lastCoinAt = -1.0;
  int streak = 0;
  // The body whose shape was last heard, and its height then.
  Handle<Transform> body;
  float heardHeight = 1.0f;
};

State& S() {
  static State s;
  return s;
}

// Pairs each subscription with its own removal for Uninstall to run. The closure holds the event
// by reference, so the event must outlive the subscription.
template <class E, class F>
void On(E& event, F&& fn) {
  const int id = event.Add(std::forward<F>(fn));
  S().unsubscribe.push_back([&event, id] { event.Remove(id); });
}

// Looked up afresh at each call, since PlayerCtrl replaces the body at a level start or skin
// change. Null when a link is missing; World then plays without a position.
Transform* Body() {
  GameController* gc = GameController::Instance.get();
  PlayerCtrl* pc = gc != nullptr ? gc->playerCtrl.get() : nullptr;
  Player* p = pc != nullptr ? pc->curPlayer.get() : nullptr;
  return p != nullptr ? p->transform() : nullptr;
}

// World sounds come from where the body is: that is where it touches things.
void World(const std::string& clip, float gain = 1.0f, float pitch = 1.0f) {
  SoundOptions o;
  o.gain = gain;
  o.pitch = pitch;
  if (Transform* body = Body()) {
    o.positional = true;
    o.position = body->position();
  }
  Audio::Play(clip, AudioGroup::Effects, o);
}

void Ui(const std::string& clip, float gain = 1.0f) {
  SoundOptions o;
  o.gain = gain;
  Audio::Play(clip, AudioGroup::UI, o);
}

// The gap runs from the previous coin, not from the streak's start. First coin: streak 0, pitch 1;
// the next within 0.45 s: streak 1, pitch 2^(1/12), about 1.06; from the thirteenth on it holds at
// 12, pitch 2.
void OnCoin() {
  State& s = S();
  const double now = Time::time;
  s.streak = s.lastCoinAt >= 0.0 && now - s.lastCoinAt <= GameAudio::kCoinStreakGap
                 ? Mathf::Min(s.streak + 1, GameAudio::kCoinStreakSteps)
                 : 0;
  s.lastCoinAt = now;
  World(SoundBank::kCoin, 0.7f, std::pow(2.0f, static_cast<float>(s.streak) / 12.0f));
}

void Listen() {
  using G = GameEvents;
  On(Button::anyClick, [](Button*) { Ui(SoundBank::kButtonTap, 0.6f); });
  On(G::CoinPicked, [](bool) { OnCoin(); });
  On(G::DiamondPicked, [] { World(SoundBank::kDiamond, 0.8f); });
  On(G::WallPassedClean, [] { World(SoundBank::kWallPass, 0.7f); });
  On(G::WallHit, [] { World(SoundBank::kWallHit); });
  On(G::WallExploded, [] { World(SoundBank::kWallExplode, 0.9f); });
  On(G::SpecialStateEntered, [] { World(SoundBank::kSpecialStart, 0.9f); });
  On(G::ChaseItemCaught, [](int) { World(SoundBank::kChaseCaught, 0.9f); });
  On(G::LevelFailed, [](int) { World(SoundBank::kFall, 0.8f); });
  On(G::Revived, [] { World(SoundBank::kRevive, 0.9f); });
  On(G::LevelFinished, [](int, bool) { Ui(SoundBank::kLevelComplete, 0.9f); });
  On(G::RewardLevelBanked, [](int) { Ui(SoundBank::kRewardBank, 0.9f); });
  On(G::CoinsSpent, [](int) { Ui(SoundBank::kPurchase, 0.9f); });
  On(G::EggLaid, [] { Ui(SoundBank::kEggDrop, 0.8f); });
  On(G::PrizeRevealed, [](int, bool top) {
    if (top) Ui(SoundBank::kEggRevealTop, 1.0f);
    else Ui(SoundBank::kEggReveal, 0.7f);
  });
}

void StartMusic() {
  SoundOptions o;
  o.loop = true;
  o.gain = 0.5f;
  o.priority = 100;
  S().music = Audio::Play(SoundBank::kMusic, AudioGroup::Music, o);
}

// The body's shape: a soft stretch sound whenever its height has moved on by
// a step, pitched by how tall it is now (the shorter, the lower).
void HearBody() {
  State& s = S();
  Transform* body = Body();
  GameController* gc = GameController::Instance.get();
  if (body == nullptr || gc == nullptr || !gc->hasStart) {
    s.body.Reset();
    return;
  }
  const float height = body->localScale().y;
  // A new body, or the same one after a break in the run, just sets the height to compare with;
  // otherwise a respawn would sound like a stretch.
  if (s.body.get() != body) {
    s.body = body;
    s.heardHeight = height;
    return;
  }
  // Small changes leave heardHeight alone, so a slow drag adds up: from 1.0, a height of 1.1 is
  // silent and 1.16 sounds.
  if (std::fabs(height - s.heardHeight) < GameAudio::kStretchStep) return;
  s.heardHeight = height;
  // Height 1 gives pitch 1; the limits of Player::Shift, 1.6 and 0.4, give about 1.28 and 0.78.
  World(SoundBank::kStretch, 0.5f, std::pow(2.0f, (height - 1.0f) * 0.6f));
}

void FollowSpecialState() {
  State& s = S();
  GameController* gc = GameController::Instance.get();
  const bool special = gc != nullptr && gc->hasStart && PlayerData::GetInstance()->IsSpecialState;
  // The handle doubles as the memory of the last state, so the loop starts and stops once per
  // change.
  if (special && s.specialLoop == 0) {
    SoundOptions o;
    o.loop = true;
    o.gain = 0.45f;
    o.priority = 50;
    s.specialLoop = Audio::Play(SoundBank::kSpecialLoop, AudioGroup::Effects, o);
  } else if (!special && s.specialLoop != 0) {
    Audio::Stop(s.specialLoop);
    s.specialLoop = 0;
  }
  // The music hurries a little while the special state lasts.
  const float target = special ? GameAudio::kSpecialMusicPitch : 1.0f;
  // 0.2 a second in real time, so the 0.06 up to kSpecialMusicPitch takes 0.3 s. Min and Max below
  // keep the pitch from overshooting the target.
  const float step = Time::unscaledDeltaTime * 0.2f;
  s.musicPitch =
      s.musicPitch < target ? Mathf::Min(target, s.musicPitch + step) : Mathf::Max(target, s.musicPitch - step);
  Audio::SetPitch(s.music, s.musicPitch);
}

}  // namespace

void GameAudio::Install(float soundVolume, float musicVolume) {
  // Without this a second install would subscribe everything twice and double each sound.
  Uninstall();
  State& s = S();
  s.installed = true;
  if (!Audio::installed()) Audio::InstallDefault(true);
  for (const std::string& name : SoundBank::Names()) {
    if (Audio::HasClip(name)) continue;  // made for this device already
    Audio::AddClipMaker(name, [name] { return SoundBank::Make(name); });
  }
  Audio::SetVolume(AudioGroup::Effects, soundVolume);
  Audio::SetVolume(AudioGroup::UI, soundVolume);
  Audio::SetVolume(AudioGroup::Music, musicVolume);
  Audio::SetMuted(AudioGroup::Effects, !isSound());
  Audio::SetMuted(AudioGroup::UI, !isSound());
  Audio::SetMuted(AudioGroup::Music, !isMusic());
  Listen();
  // After the frame's updates and tweens, before the mixer's own turn.
  s.hook = Engine::Instance().AddHook(
      FramePhase::UILayout, [] { Update(); }, HookOrder::kGameSounds);
}

void GameAudio::Uninstall() {
  State& s = S();
  if (!s.installed) return;
  // Must run before State is cleared, as the list lives in it. Clearing also zeroes the music
  // handle, which makes the first Update of the next install start the music.
  for (auto& off : s.unsubscribe) off();
  if (s.hook != 0) Engine::Instance().RemoveHook(s.hook);
  Audio::Stop(s.music);
  Audio::Stop(s.specialLoop);
  s = State{};
}

bool GameAudio::installed() { return S().installed; }

bool GameAudio::isSound() { return PlayerPrefs::GetInt(kSoundOnKey, 1) != 0; }

bool GameAudio::isMusic() { return PlayerPrefs::GetInt(kMusicOnKey, 1) != 0; }

// Mutes and leaves the volume alone, so switching back on restores the level given to Install.
void GameAudio::SetSound(bool on) {
  PlayerPrefs::SetInt(kSoundOnKey, on ? 1 : 0);
  Audio::SetMuted(AudioGroup::Effects, !on);
  Audio::SetMuted(AudioGroup::UI, !on);
}

void GameAudio::SetMusic(bool on) {
  PlayerPrefs::SetInt(kMusicOnKey, on ? 1 : 0);
  Audio::SetMuted(AudioGroup::Music, !on);
}

void GameAudio::Update() {
  if (!S().installed) return;
  Camera* cam = Camera::main();
  Audio::SetListener(cam != nullptr ? cam->transform() : nullptr);
  // From the first frame on, so that a run that counts sounds hears it start.
  if (S().music == 0) StartMusic();
  // Both calls come after the music's start, as FollowSpecialState sets the pitch on its handle.
  HearBody();
  FollowSpecialState();
}
