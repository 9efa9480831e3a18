/*
 * Runs the screen shown before a run: its controls start the level, open the skin shop and flip
 * the vibration, sound and music switches. Awake binds the buttons, OnEnable refreshes the level
 * label, and Update watches for input so that an untouched, uncovered screen is drawn at a reduced
 * rate. That rate is set on the render system, not on the panel, so OnDisable has to lift it.
 */
#include "ui/screens/StartPanel.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"  // Button.h needs it complete
#include "engine/ui/Text.h"
#include "game/GameController.h"
#include "game/PlayerData.h"
#include "game/UIManager.h"
#include "world/GameAudio.h"
#include "world/VibrateManager.h"

#include <string>

using namespace engine;

namespace {
// Waiting for the player, the screen shows only idle animations (coins
// turning, the chase character): they are drawn at this rate, which spares a
// phone's battery, from this long after the last touch until the next.
constexpr float kIdleFramesPerSecond = 15.0f;
constexpr double kCalmAfterSeconds = 1.0;
}  // namespace

void StartPanel::Awake() {
  // Both buttons of a pair call the same toggle, which flips the current state whichever of them
  // was tapped.
  for (Button* b : {btn_Vibrate.get(), btn_NotVibrate.get()}) BindClick(b, this, &StartPanel::OnClick_BtnVibrate);
  BindClick(btn_Customize.get(), this, &StartPanel::OnClickBtnCustomize);
  for (Button* b : {soundOnButton.get(), soundOffButton.get()}) BindClick(b, this, &StartPanel::ToggleSound);
  for (Button* b : {musicOnButton.get(), musicOffButton.get()}) BindClick(b, this, &StartPanel::ToggleMusic);
  ShowAudioSwitches();
}

void StartPanel::OnEnable() {
  if (Text* t = text_Level.get()) t->SetText("LEVEL " + std::to_string(PlayerData::GetInstance()->CurLevel));
}

// Update stops with the panel, so without this a run begun from a calm screen would stay limited
// to 15 frames a second.
void StartPanel::OnDisable() { RenderSystem::LimitIdleFrameRate(0.0f); }

void StartPanel::Update() {
  const Vector3 pointer = Input::mousePosition();
  if (Input::GetMouseButton(0) || Input::GetMouseButtonUp(0) || Input::anyKeyDown() || pointer != lastPointer_) {
    lastInput_ = Time::unscaledTime;
  }
  lastPointer_ = pointer;
  // With the last input at 10.0 s the screen turns calm at 11.0 s, whatever the time scale. An
  // open panel on top keeps the full rate.
  const bool calm = Time::unscaledTime - lastInput_ >= kCalmAfterSeconds && !Covered();
  RenderSystem::LimitIdleFrameRate(calm ? kIdleFramesPerSecond : 0.0f);
}

bool StartPanel::Covered() const {
  Transform* parent = transform()->parent();
  if (parent == nullptr) return false;
  // Found by name among this panel's siblings: renaming or reparenting either one makes it stop
  // counting as a cover.
  for (const char* name : {"SkinPanel", "PrizeMachinePanel"}) {
    Transform* panel = parent->Find(name);
    if (panel != nullptr && panel->gameObject()->activeSelf()) return true;
  }
  return false;
}

void StartPanel::StartGame() {
  if (GameController* gc = GameController::Instance.get()) gc->GameStart();
  // Deactivating the object also runs OnDisable, which lifts the frame limit.
  gameObject()->SetActive(false);
}

void StartPanel::OnClickBtnCustomize() {
  // The start screen stays underneath the shop.
  if (UIManager* ui = UIManager::Instance.get()) ui->ShowPanel("SkinPanel", true);
}

void StartPanel::OnClick_BtnVibrate() {
  VibrateManager::isVibrate = !VibrateManager::isVibrate;
  // Both buttons follow the flag just flipped, so exactly one of the pair is left active.
  if (Button* b = btn_Vibrate.get()) b->gameObject()->SetActive(VibrateManager::isVibrate);
  if (Button* b = btn_NotVibrate.get()) b->gameObject()->SetActive(!VibrateManager::isVibrate);
}

void StartPanel::ToggleSound() {
  GameAudio::SetSound(!GameAudio::isSound());
  ShowAudioSwitches();
}

void StartPanel::ToggleMusic() {
  GameAudio::SetMusic(!GameAudio::isMusic());
  ShowAudioSwitches();
}

// They show what the saved switches say, whatever the scene started with.
void StartPanel::ShowAudioSwitches() {
  const bool sound = GameAudio::isSound();
  const bool music = GameAudio::isMusic();
  if (Button* b = soundOnButton.get()) b->gameObject()->SetActive(sound);
  if (Button* b = soundOffButton.get()) b->gameObject()->SetActive(!sound);
  if (Button* b = musicOnButton.get()) b->gameObject()->SetActive(music);
  if (Button* b = musicOffButton.get()) b->gameObject()->SetActive(!music);
}
