#include "ui/screens/StartPanel.h"

#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"  // Button.h needs it complete
#include "engine/ui/Text.h"
#include "game/GameController.h"
#include "game/PlayerData.h"
#include "game/UIManager.h"
#include "world/VibrateManager.h"

#include <string>

using namespace engine;

void StartPanel::Awake() {
  for (Button* b : {btn_Vibrate.get(), btn_NotVibrate.get()}) BindClick(b, this, &StartPanel::OnClick_BtnVibrate);
  BindClick(btn_Customize.get(), this, &StartPanel::OnClickBtnCustomize);
}

void StartPanel::OnEnable() {
  if (Text* t = text_Level.get()) t->SetText("LEVEL " + std::to_string(PlayerData::GetInstance()->CurLevel));
}

void StartPanel::StartGame() {
  if (GameController* gc = GameController::Instance.get()) gc->GameStart();
  gameObject()->SetActive(false);
}

void StartPanel::OnClickBtnCustomize() {
  // The start screen stays underneath the shop.
  if (UIManager* ui = UIManager::Instance.get()) ui->ShowPanel("SkinPanel", true);
}

void StartPanel::OnClick_BtnVibrate() {
  VibrateManager::isVibrate = !VibrateManager::isVibrate;
  if (Button* b = btn_Vibrate.get()) b->gameObject()->SetActive(VibrateManager::isVibrate);
  if (Button* b = btn_NotVibrate.get()) b->gameObject()->SetActive(!VibrateManager::isVibrate);
}
