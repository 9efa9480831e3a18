#include "scenes/screens/PrizeMachinePanelLayout.h"

#include "engine/core/Resources.h"
#include "engine/math/Color.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenFill.h"
#include "engine/ui/Text.h"
#include "scenes/kit/UiKit.h"
#include "ui/screens/PrizeMachine.h"
#include "ui/screens/PrizeMachinePanel.h"

#include <string>

using namespace engine;

namespace scenes {

using namespace uikit;

namespace {

constexpr float kTopPrizeShown = 0.66f;  // the top prize's look before it is won, against its size in the shop
const Color kGlass(0.78f, 0.92f, 1.0f, 0.55f);

GameObject* BuildEggPile() {
  GameObject* pile = Resources::CreateTemplate("EggPile");
  RectTransform::Of(pile)->SetSizeDelta({10, 10});
  const Color shells[] = {Color::FromBytes(255, 190, 210), Color::FromBytes(170, 215, 255),
                          Color::FromBytes(255, 225, 140), Color::FromBytes(190, 240, 190),
                          Color::FromBytes(215, 190, 255), Color::FromBytes(255, 205, 170)};
  // Twelve eggs, three more than the pool's nine draws; dropped loosely so
  // they tumble into a heap.
  for (int i = 0; i < 12; ++i) {
    const float x = -210.0f + 90.0f * static_cast<float>(i % 5) + (i / 5 % 2 == 0 ? 0.0f : 40.0f);
    const float y = 150.0f * static_cast<float>(i / 5);
    GameObject* egg = Resources::CreateTemplateChild("Egg" + std::to_string(i), pile->transform());
    RectTransform* rt = RectTransform::Of(egg);
    rt->SetAnchoredPosition({x, y});
    rt->SetSizeDelta({112, 134});
    Picture(rt, "circle", shells[i % 6]);
    GameObject* shine = Resources::CreateTemplateChild("Shine", egg->transform());
    RectTransform* srt = RectTransform::Of(shine);
    srt->SetAnchoredPosition({-24, 30});
    srt->SetSizeDelta({30, 40});
    Picture(srt, "circle", Color(1, 1, 1, 0.65f));
    egg->AddComponent<CircleCollider2D>()->SetRadius(57.0f);
    egg->AddComponent<Rigidbody2D>()->SetFreezeRotation(true);  // upright eggs slide to rest instead of rolling on
  }
  return pile;
}

// A static 2D wall of the machine.
void Wall(Transform* machine, const char* name, Vector2 pos, Vector2 size) {
  RectTransform* rt = Centred(name, machine, pos, size);
  rt->gameObject()->AddComponent<BoxCollider2D>()->SetSize(size);
}

PrizeMachine* BuildMachine(Transform* root) {
  // Laid eggs drop to 530 below the machine's middle (the pile sits 280 up
  // and drops to -810 in its own space): the outlet is there.
  RectTransform* machine = Centred("PrizeMachine", root, {0, 60}, {620, 1000});
  Transform* m = machine->transform();
  // Drawn back to front: the base, the glass dome, the outlet; the eggs come last.
  RectTransform* base = Rt("Base", m, {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 0}, {600, 450});
  Panel(base, kSoftPink);
  Picture(Centred("Stripe", base->transform(), {0, 120}, {520, 40}), "rounded", Color(1, 1, 1, 0.45f));
  Picture(Centred("Dome", m, {0, 200}, {580, 580}), "circle", kGlass);
  Panel(Centred("Outlet", m, {20, -430}, {230, 150}), Color::FromBytes(90, 60, 110));
  // A floor and two sides hold the pile in the dome.
  Wall(m, "Floor", {0, -80}, {600, 60});
  Wall(m, "LeftSide", {-275, 260}, {40, 700});
  Wall(m, "RightSide", {275, 260}, {40, 700});

  auto* pm = machine->gameObject()->AddComponent<PrizeMachine>();
  pm->eggsTemplate = BuildEggPile();
  return pm;
}

}  // namespace

// Every control stays above the bottom 160 pixels, where the banner sits.
void BuildPrizeMachinePanel(GameObject* panel) {
  Transform* root = panel->transform();
  Dim(root, kScreenDim);
  // Behind the title the level's HUD would show through the dim: a solid
  // header band hides it whole, finished with a thin rule along its foot.
  RectTransform* band = Rt("TitleBand", root, {0.0f, 1.0f}, {0.5f, 1.0f}, {0, 0}, {0, 360});
  band->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
  band->SetSizeDelta({0, 360});
  Picture(band, "white", Color::FromBytes(30, 32, 58));
  band->gameObject()->AddComponent<ScreenFill>();  // up into a notch's band too
  RectTransform* rule = Rt("Rule", band->transform(), {0.0f, 0.0f}, {0.5f, 0.0f}, {0, 0}, {0, 8});
  rule->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
  rule->SetSizeDelta({0, 8});
  Picture(rule, "white", Color(1.0f, 0.77f, 0.2f, 0.8f));
  Label(Rt("Title", root, {0.5f, 1.0f}, {0.5f, 1.0f}, {-75, -80}, {560, 120}), "LUCKY EGGS", 84, kWhite);

  auto* pmp = panel->AddComponent<PrizeMachinePanel>();
  pmp->prizeMachine = BuildMachine(root);

  // The top prize on show, top right, under the coin counter. The skin's
  // look is shown small, so that once won it grows half again and still
  // fits under the caption, inside its lit tile.
  RectTransform* top = Centred("TopPrize", root, {336, 595}, {300, 330});
  Panel(top, kGold);
  Label(Rt("Caption", top->transform(), {0.5f, 1.0f}, {0.5f, 1.0f}, {0, -8}, {280, 56}), "TOP PRIZE", 42, kWhite);
  // A pale tile under the prize: a yellow skin does not melt into the gold card.
  Panel(Centred("Tile", top->transform(), {0, -32}, {264, 240}), kSoft);
  RectTransform* light = Centred("playerLayOutHightLight", top->transform(), {0, -32}, {264, 240});
  Panel(light, Color::FromBytes(255, 250, 228));
  Picture(Centred("Shine", light->transform(), {0, 4}, {270, 270}), "star", Color(1.0f, 0.78f, 0.16f, 0.85f));
  light->gameObject()->SetActive(false);
  RectTransform* layout = Centred("trans_TopPrizeLayout", top->transform(), {0, -36}, {210, 230});
  layout->transform()->SetLocalScale(Vector3(kTopPrizeShown, kTopPrizeShown, 1.0f));
  pmp->topPrize = top->gameObject();
  pmp->trans_TopPrizeLayout = layout->transform();
  pmp->playerLayOutHightLight = light->gameObject();

  // A coin prize: its coins fly from the outlet, where the egg came out, up
  // to the counter; the amount shows high over the dome, left of their path.
  RectTransform* coins = Centred("coinGet", root, {20, -370}, {10, 10});
  const Vector2 shown{-10, 790};  // the amount, from the outlet
  Panel(Centred("Back", coins->transform(), shown, {380, 160}), Color::FromBytes(255, 244, 210));
  Label(Centred("Text_CoinNum", coins->transform(), shown + Vector2(-100, 0), {180, 130}), "0", 96, kInk,
        TextAnchor::MiddleRight);
  Picture(Centred("Coin", coins->transform(), shown + Vector2(75, 0), {110, 110}), "coin", kWhite);
  coins->gameObject()->SetActive(false);
  pmp->coinGet = coins->gameObject();

  // Diamonds and the open button under the machine.
  RectTransform* has = Filling("hasDiamond", root);
  Label(Centred("Caption", has->transform(), {0, -495}, {800, 60}), "One diamond, one egg", 44, kWhite,
        TextAnchor::MiddleCenter, false);
  RectTransform* diamonds = Centred("trans_Diamonds", root, {0, -590}, {460, 120});
  for (int i = 0; i < PrizeMachinePanel::kDiamonds; ++i) {
    RectTransform* slot =
        Centred("Slot" + std::to_string(i), diamonds->transform(), {-150.0f + 150.0f * i, 0}, {110, 110});
    Picture(slot, "diamond", Color(1, 1, 1, 0.2f));
    Picture(Filling("Icon", slot->transform()), "diamond", kWhite);
  }
  pmp->hasDiamond = has->gameObject();
  pmp->trans_Diamonds = diamonds->transform();
  pmp->btn_OpenPrize = IconButton("btn_OpenPrize", root, {0, -720}, {540, 150}, kGreen, "diamond", "OPEN");

  // The hint points at the open button, so it goes with the diamonds when they
  // run out instead of peeking out from under the out-of-diamonds box.
  RectTransform* hint = Centred("hintImage", has->transform(), {370, -720}, {110, 110});
  hint->transform()->SetLocalEulerAngles({0, 0, 180});  // pointing at the button
  Picture(hint, "arrow", kGold);
  Tweens::LocalMoveX(hint->transform(), 400.0f, 0.4f)->SetEase(Ease::InOutQuad)->SetLoops(-1, LoopType::Yoyo);
  pmp->hintImage = hint->gameObject();

  // Out of diamonds: three more for a video, or leave.
  RectTransform* none = Centred("noDiamond", root, {0, -625}, {920, 340});
  Panel(none, kWhite, true);
  // Stacked and fitted: with no video to offer, no empty band where "+3" would be.
  auto* stack = none->gameObject()->AddComponent<VerticalLayoutGroup>();
  stack->SetPadding(RectOffset{0, 0, 8, 20});
  stack->SetSpacing(6);
  stack->SetChildAlignment(TextAnchor::UpperCenter);
  none->gameObject()->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  Label(Rt("Caption", none->transform(), {0.5f, 1.0f}, {0.5f, 1.0f}, {0, -16}, {860, 56}), "Out of diamonds", 50, kInk);
  pmp->btn_GetDiamonds =
      IconButton("btn_GetDiamonds", none->transform(), {0, -5}, {540, 140}, kOrange, kVideoIcon, "+3");
  pmp->btn_Skip = TextLink("btn_Skip", none->transform(), {0, -110}, "No, thanks");
  pmp->btn_GetDiamonds->gameObject()->SetActive(false);
  pmp->btn_Skip->gameObject()->SetActive(false);
  none->gameObject()->SetActive(false);
  pmp->noDiamond = none->gameObject();

  pmp->btn_Close = CloseButton(root);
}

}  // namespace scenes
