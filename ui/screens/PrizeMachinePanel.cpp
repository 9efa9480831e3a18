#include "ui/screens/PrizeMachinePanel.h"

#include "ads/AdRequests.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "game/Const.h"
#include "game/GameController.h"
#include "game/GameEvents.h"
#include "game/PlayerData.h"
#include "ui/screens/PrizeMachine.h"
#include "ui/screens/ScreenKit.h"
#include "world/EffectManager.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "ui/hud/BackKey.h"

#include <memory>
#include <string>

using namespace engine;

void PrizeMachinePanel::Awake() {
  BindClick(btn_OpenPrize.get(), this, &PrizeMachinePanel::OnClickBtnOpenPrize);
  BindClick(btn_GetDiamonds.get(), this, &PrizeMachinePanel::OnClickBtnGetDiamonds);
  BindClick(btn_Skip.get(), this, &PrizeMachinePanel::OnClickBtnSkip);
  BindClick(btn_Close.get(), this, &PrizeMachinePanel::OnClickBtnClose);
  if (GameController* gc = GameController::Instance.get()) {
    Handle<PrizeMachinePanel> self(this);
    gc->DiamondReward.Add([self] {
      if (PrizeMachinePanel* p = self.get()) p->GetDiamondReward();
    });
  } else {
    Log::Error("{}: no GameController for the diamond reward", name());
  }
  if (Button* b = btn_Skip.get()) {
    if (Graphic* g = b->GetComponent<Graphic>()) skipAlpha_ = g->alpha();
  }
}

void PrizeMachinePanel::OnEnable() {
  PrizeMachine* machine = prizeMachine.get();
  if (machine == nullptr) {
    Log::Error("{}: no prizeMachine", name());
    return;
  }
  machine->Init();
  if (GameObject* old = curPlayerLayout.get()) Object::Destroy(old);
  curPlayerLayout.Reset();
  if (GameObject* prize = machine->topPrize.get()) {
    screens::SetShown(topPrize.get(), true);
    GameObject* copy = Instantiate(prize, trans_TopPrizeLayout.get());
    copy->SetActive(true);
    Transform* t = copy->transform();
    t->SetPosition(t->position() - t->forward() * kTopPrizeDepth);
    // The card's caption says what it is; the skin's name under it would run
    // into the body at this size, so the body takes the middle alone.
    if (Transform* name = t->Find("Name")) name->gameObject()->SetActive(false);
    if (Transform* body = t->Find("Body")) {
      if (RectTransform* rt = RectTransform::Of(body->gameObject())) rt->SetAnchoredPosition({0, 0});
    }
    curPlayerLayout = copy;
  } else {
    // No rare skin left to win: no stale look of an earlier showing either.
    screens::SetShown(topPrize.get(), false);
  }
  screens::SetShown(hasDiamond.get(), true);
  screens::SetShown(noDiamond.get(), false);
  screens::SetShown(playerLayOutHightLight.get(), false);
  // A draw left running when the machine was last left had no hint to end it.
  screens::SetShown(coinGet.get(), false);
  curDiamondsNum = kDiamonds;
  UpdateDiamondsLayOut();
  screens::SetShown(btn_OpenPrize.get(), true);
  PlayerData::GetInstance()->DiamondNum = 0;  // three draws, however many were held
}

// The back key closes the machine, only while nothing lies over it.
void PrizeMachinePanel::Update() { hud::PressOnBackKey(btn_Close.get()); }

void PrizeMachinePanel::OnDisable() { ads::Withdraw(MoPubAdUnit::RewardedVideoAdUnits); }

bool PrizeMachinePanel::PoolHasPrizes() const {
  const PrizeMachine* machine = prizeMachine.get();
  return machine != nullptr && machine->eggs.Count() > 0;
}

void PrizeMachinePanel::UpdateDiamondsLayOut() {
  Transform* slots = trans_Diamonds.get();
  if (slots == nullptr) return;
  for (int k = 0; k < slots->childCount(); ++k) {
    Transform* slot = slots->GetChild(k);
    if (slot->childCount() == 0) continue;
    Transform* icon = slot->GetChild(0);
    const int i = slots->childCount() - 1 - k;  // spent from the first slot on
    Tweens::Kill(icon);
    if (i < curDiamondsNum) {
      icon->gameObject()->SetActive(true);
      Tweens::Scale(icon, Vector3::one(), kDiamondTween);
    } else {
      Handle<GameObject> gone(icon->gameObject());
      Tweens::Scale(icon, Vector3::zero(), kDiamondTween)->OnComplete([gone] {
        if (GameObject* o = gone.get()) o->SetActive(false);
      });
    }
  }
}

void PrizeMachinePanel::OnClickBtnOpenPrize() {
  PrizeMachine* machine = prizeMachine.get();
  if (machine == nullptr || curDiamondsNum <= 0 || !PoolHasPrizes()) return;
  --curDiamondsNum;
  UpdateDiamondsLayOut();
  screens::SetShown(btn_OpenPrize.get(), false);
  screens::SetShown(hintImage.get(), false);
  auto prize = std::make_shared<int>(0);
  SequencePtr sequence = machine->LayAnEgg(*prize);
  // After the draw, so that the offer of more diamonds sees what the pool has left.
  if (curDiamondsNum <= 0) {
    screens::SetShown(hasDiamond.get(), false);
    StartRoutine(ShowNoDiamond());
  }
  if (!sequence) return;
  // The reveal belongs to the draw, not to the screen: leaving the machine
  // meanwhile still pays it.
  Handle<PrizeMachinePanel> self(this);
  sequence->OnComplete([self, prize] {
    if (PrizeMachinePanel* p = self.get()) p->Reveal(*prize);
  });
}

void PrizeMachinePanel::Reveal(int prize) {
  PrizeMachine* machine = prizeMachine.get();
  const bool shown = isActiveAndEnabled();
  PlayerData* data = PlayerData::GetInstance();
  if (prize == PrizeMachine::kTopPrize && machine != nullptr && !machine->HasTopPrize()) {
    prize = machine->replacedPrize;  // no rare skin was locked: the coins the top prize pushed out
  }
  GameEvents::PrizeRevealed.Invoke(prize != PrizeMachine::kTopPrize ? prize : 0, prize == PrizeMachine::kTopPrize);
  if (prize != PrizeMachine::kTopPrize) {
    data->AddCoin(prize);
    GameObject* display = coinGet.get();
    if (display != nullptr && shown) {
      display->SetActive(true);
      if (Transform* num = display->transform()->Find("Text_CoinNum")) {
        if (Text* t = num->gameObject()->GetComponent<Text>()) t->SetText(std::to_string(prize));
      }
    }
    if (EffectManager* fx = EffectManager::Instance.get()) {
      fx->ShowCoinGetEffect(prize, display != nullptr ? display->transform()->position() : transform()->position());
    }
  } else {
    if (GameObject* look = curPlayerLayout.get()) {
      Transform* t = look->transform();
      Tweens::Scale(t, t->localScale() * kTopPrizeScale, kTopPrizeGrow)->SetEase(Ease::OutBack);
    }
    if (shown) screens::SetShown(playerLayOutHightLight.get(), true);
    if (machine != nullptr) data->UnlockSkin(machine->lockedSkinIndex);
  }
  if (shown) StartRoutine(ShowHint());
}

Routine PrizeMachinePanel::ShowHint() {
  co_await Wait(kHintDelay);
  screens::SetShown(hintImage.get(), true);
  // Never offered with the pool drawn dry.
  screens::SetShown(btn_OpenPrize.get(), curDiamondsNum > 0 && PoolHasPrizes());
  screens::SetShown(coinGet.get(), false);
}

Routine PrizeMachinePanel::ShowNoDiamond() {
  screens::SetShown(noDiamond.get(), true);
  // More diamonds are offered only while the pool has prizes left to draw.
  if (!ads::RewardedVideoReady() || !PoolHasPrizes()) {
    screens::SetShown(btn_Skip.get(), true);
    screens::SetShown(btn_GetDiamonds.get(), false);
    co_return;
  }
  screens::SetShown(btn_GetDiamonds.get(), true);
  screens::SetShown(btn_Skip.get(), false);
  co_await Wait(kSkipDelay);
  Button* skip = btn_Skip.get();
  if (skip == nullptr) co_return;
  skip->gameObject()->SetActive(true);
  if (Graphic* g = skip->GetComponent<Graphic>()) UITweens::FadeIn(g, skipAlpha_, kSkipFade);
}

void PrizeMachinePanel::OnClickBtnGetDiamonds() {
  screens::SetShown(noDiamond.get(), false);
  ads::AskForRewardedVideo(Const::REWARD_GETDIAMONDS);
  GetDiamondReward();  // at the tap: a video that never pays still leaves the diamonds
}

void PrizeMachinePanel::GetDiamondReward() {
  // The video's own reward comes on top of the tap's refill; either is
  // ignored once the screen is gone or the pool is drawn dry.
  if (!isActiveAndEnabled() || !PoolHasPrizes()) return;
  screens::SetShown(btn_OpenPrize.get(), true);
  screens::SetShown(hasDiamond.get(), true);
  screens::SetShown(noDiamond.get(), false);
  curDiamondsNum = kDiamonds;
  UpdateDiamondsLayOut();
}

void PrizeMachinePanel::OnClickBtnSkip() {
  if (GameController* gc = GameController::Instance.get()) gc->NextLevel();
  gameObject()->SetActive(false);
}

void PrizeMachinePanel::OnClickBtnClose() { OnClickBtnSkip(); }
