#include "scenes/ScreenLayouts.h"

#include "engine/core/Log.h"
#include "scenes/kit/FrontView.h"
#include "scenes/kit/UiKit.h"
#include "engine/core/Resources.h"
#include "engine/math/Color.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenFill.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/Text.h"
#include "game/PlayerData.h"
#include "scenes/world/WorldTemplates.h"
#include "ui/screens/NextPanel.h"
#include "ui/screens/PrizeMachine.h"
#include "ui/screens/PrizeMachinePanel.h"
#include "ui/screens/RewardLevelFinishPanel.h"
#include "ui/screens/ScreenCut.h"
#include "ui/screens/SkinItem.h"
#include "ui/screens/SkinPanel.h"
#include "ui/screens/ViewScroll.h"

#include <string>
#include <vector>

using namespace engine;

namespace scenes {
namespace {

using namespace uikit;

// ---- palette: the HUD's bright, soft colours ----
constexpr float kDim = 0.6f;  // the veil behind the screens' cards
constexpr float kTopPrizeShown = 0.66f;  // the top prize's look before it is won, against its size in the shop
const Color kSoft = Color::FromBytes(238, 240, 252);
const Color kPink = Color::FromBytes(255, 150, 190);
const Color kGlass(0.78f, 0.92f, 1.0f, 0.55f);

// ---- builders beyond scenes/UiKit ----

// A caption with an icon before it, centred in the button.
Button* IconButton(const std::string& name, Transform* parent, Vector2 pos, Vector2 size, const Color& color,
                   const char* icon, const std::string& caption) {
  RectTransform* rt = Centred(name, parent, pos, size);
  Panel(rt, color, true);
  auto* b = rt->gameObject()->AddComponent<Button>();
  Picture(Centred("Icon", rt->transform(), {-size.x * 0.5f + 90.0f, 0}, {90, 90}), icon, kWhite);
  Label(Rt("Text", rt->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {45, 0}, {size.x - 190, size.y}), caption, 58, kWhite);
  return b;
}

// A quiet text link: the decline of a video offer. Its text is the button's graphic.
Button* TextLink(const std::string& name, Transform* parent, Vector2 pos, const std::string& caption) {
  RectTransform* rt = Centred(name, parent, pos, {460, kLinkHeight});
  Text* t = Label(rt, caption, 54, kQuiet);
  t->SetRaycastTarget(true);
  return rt->gameObject()->AddComponent<Button>();
}

// A white disc with a cross, at the top left: the coin counter keeps the top right.
Button* CloseButton(Transform* parent) {
  RectTransform* rt = Rt("btn_Close", parent, {0.0f, 1.0f}, {0.0f, 1.0f}, {kEdge, -70}, {kRoundButton, kRoundButton});
  Picture(rt, "circle", Color(1, 1, 1, 0.95f), true);
  for (float angle : {45.0f, -45.0f}) {
    RectTransform* bar = Centred("Bar", rt->transform(), {0, 0}, {74, 16});
    bar->transform()->SetLocalEulerAngles({0, 0, angle});
    Picture(bar, "rounded", kInk);
  }
  return rt->gameObject()->AddComponent<Button>();
}

// A button whose coin, at its right end, is where the coins it pays fly
// from: its pivot sits on the coin, and a coin flight starts at the pivot.
Button* CoinButton(const std::string& name, Transform* parent, Vector2 pos, Vector2 size, const Color& color,
                   const std::string& caption) {
  Button* b = BigButton(name, parent, pos, size, color, caption);
  RectTransform* rt = b->GetComponent<RectTransform>();
  const float coinX = size.x * 0.5f - 80.0f;
  Picture(Centred("Coin", rt->transform(), {coinX, 0}, {100, 100}), "coin", kWhite);
  if (Transform* text = rt->transform()->Find("Text")) {
    // The caption centres on what the coin leaves of the button.
    text->gameObject()->GetComponent<RectTransform>()->SetOffsetMax({-100, 0});
  }
  rt->SetPivot({0.5f + coinX / size.x, 0.5f});
  rt->SetAnchoredPosition(pos + Vector2(coinX, 0.0f));
  return b;
}

// The sign of a rewarded video: a play triangle.
const char* const kVideoIcon = "play";


// The part of a template's name after its first '_': "Body_Jelly" is "Jelly".
std::string ShortName(const GameObject* tpl, const std::string& fallback) {
  if (tpl == nullptr) return fallback;
  const std::string& n = tpl->name();
  const size_t cut = n.find('_');
  return cut == std::string::npos ? n : n.substr(cut + 1);
}

// A round face: eyes and a shine on a disc of the character's colour. Only
// the disc is coloured, so a grey material on it greys the whole picture.
void Face(Transform* parent, float size) {
  for (float x : {-0.18f, 0.18f}) {
    Picture(Centred("Eye", parent, {x * size, 0.06f * size}, {0.12f * size, 0.15f * size}), "circle",
            Color::FromBytes(30, 30, 40));
  }
  Picture(Centred("Shine", parent, {-0.22f * size, 0.26f * size}, {0.14f * size, 0.1f * size}), "circle",
          Color(1, 1, 1, 0.7f));
}

// ---- level complete ----

std::vector<Handle<GameObject>> BuildChasePictures(const WorldTemplates& world) {
  std::vector<Handle<GameObject>> pictures;
  for (size_t i = 0; i < world.chaseItems.size(); ++i) {
    const GameObject* chase = world.chaseItems[i];
    GameObject* tpl = Resources::CreateTemplate("ChasePicture_" + ShortName(chase, std::to_string(i + 1)));
    RectTransform* rt = RectTransform::Of(tpl);
    rt->Stretch();
    rt->SetOffsetMin({22, 22});
    rt->SetOffsetMax({-22, -22});
    // The animal itself, from the front, as the level shows it.
    if (const Transform* model = chase != nullptr ? chase->transform()->Find("Model") : nullptr) {
      DrawFrontView(Centred("Front", tpl->transform(), {0, 0}, {176, 176}), model, {0.0f, 0.3f, 0.0f}, 230.0f);
    } else {
      Picture(rt, "circle", kPink);
    }
    pictures.emplace_back(tpl);
  }
  return pictures;
}

void BuildNextPanel(GameObject* panel, const WorldTemplates& world) {
  Transform* root = panel->transform();
  Dim(root, kDim);
  RectTransform* card = Card(root, {0, 80}, {920, 1240}, "LEVEL COMPLETE!");
  Transform* c = card->transform();

  // The chase set: a soft strip, then one round slot per character.
  RectTransform* set = Centred("trans_ChaseItemImages", c, {0, 310}, {800, 260});
  Panel(Filling("Strip", set->transform()), kSoft);
  for (int i = 0; i < 3; ++i) {
    RectTransform* slot = Centred("Slot" + std::to_string(i + 1), set->transform(), {-250.0f + 250.0f * i, 0}, {220, 220});
    Picture(slot, "circle", Color::FromBytes(220, 224, 240));
    RectTransform* tick = Rt("Image_Tick", slot->transform(), {1, 0}, {0.5f, 0.5f}, {-30, 30}, {96, 96});
    Picture(tick, "circle", kGreen);
    Picture(Centred("Mark", tick->transform(), {0, 0}, {64, 64}), "tick", kWhite);
    tick->gameObject()->SetActive(false);
  }

  // Diamonds held: three places, filled up to the count.
  RectTransform* diamonds = Centred("trans_Diamonds", c, {0, 100}, {480, 130});
  for (int i = 0; i < NextPanel::kDiamondsForPrizeMachine; ++i) {
    RectTransform* slot = Centred("Slot" + std::to_string(i), diamonds->transform(), {-150.0f + 150.0f * i, 0}, {120, 120});
    Picture(slot, "diamond", Color(0.2f, 0.22f, 0.35f, 0.18f));
    Picture(Filling("Icon", slot->transform()), "diamond", kWhite)->gameObject()->SetActive(false);
  }

  // The bonus: the amount, then its coin. The coins paid fly from the claim
  // button's coin up the card's right side to the counter, so the amount
  // keeps to the left of their path and stays readable while they fly.
  RectTransform* bonus = Centred("Bonus", c, {0, -90}, {520, 170});
  Panel(bonus, Color::FromBytes(255, 244, 210));
  Text* amount = Label(Centred("text_CurLevelCoin", bonus->transform(), {-130, 0}, {230, 130}), "35", 110, kInk,
                       TextAnchor::MiddleRight);
  Picture(Centred("Coin", bonus->transform(), {75, 0}, {120, 120}), "coin", kWhite);

  auto* next = panel->AddComponent<NextPanel>();
  next->trans_ChaseItemImages = set->transform();
  next->trans_Diamonds = diamonds->transform();
  next->text_CurLevelCoin = amount;
  next->btn_Claim = CoinButton("btn_Claim", c, {0, -330}, {600, 170}, kGreen, "CLAIM");
  next->btn_ClaimQuintuple = IconButton("btn_ClaimQuintuple", c, {0, -330}, {640, 170}, kOrange, kVideoIcon, "CLAIM x5");
  next->btn_Skip = TextLink("btn_Skip", c, {0, -505}, "No, thanks");
  for (Button* b : {next->btn_Claim.get(), next->btn_ClaimQuintuple.get(), next->btn_Skip.get()}) {
    b->gameObject()->SetActive(false);
  }
  next->chaseItemImages = BuildChasePictures(world);
}

// ---- reward-level finish ----

void BuildRewardLevelFinishPanel(GameObject* panel) {
  Transform* root = panel->transform();
  Dim(root, kDim);
  RectTransform* card = Card(root, {0, 80}, {880, 1160}, "BONUS LEVEL!");
  Transform* c = card->transform();
  // The coins paid burst from the big coin and fly up to the counter: the
  // amount stands far enough below it to stay clear of the burst.
  Picture(Centred("Glow", c, {0, 230}, {380, 380}), "star", Color(1.0f, 0.85f, 0.35f, 0.45f));
  RectTransform* coin = Centred("coinImageTrans", c, {0, 230}, {240, 240});
  Picture(coin, "coin", kWhite);
  Text* amount = Label(Centred("text_Coin", c, {0, -95}, {600, 130}), "0", 120, kInk);

  auto* finish = panel->AddComponent<RewardLevelFinishPanel>();
  finish->coinImageTrans = coin->transform();
  finish->text_Coin = amount;
  finish->btn_Claim = BigButton("btn_Claim", c, {0, -290}, {600, 170}, kGreen, "CLAIM");
  finish->btn_ClaimQuituple = IconButton("btn_ClaimQuituple", c, {0, -290}, {640, 170}, kOrange, kVideoIcon, "CLAIM x5");
  finish->btn_Skip = TextLink("btn_Skip", c, {0, -460}, "No, thanks");
  // All three wait for the screen to choose.
  for (Button* b : {finish->btn_Claim.get(), finish->btn_ClaimQuituple.get(), finish->btn_Skip.get()}) {
    b->gameObject()->SetActive(false);
  }
}

// ---- skin shop ----

// The look of a skin: a soft rounded body in the skin's colour with a face,
// and its name. The first child of a cell; the prize machine shows a copy.
void BuildSkinLook(Transform* cell, const GameObject* body, int skin) {
  RectTransform* look = Filling("Look", cell, 14);
  RectTransform* shape = Rt("Body", look->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 24}, {170, 170});
  // The body itself, from the front: its colours, bands, ears and crown.
  if (const Transform* model = body != nullptr ? body->transform()->Find("Shape") : nullptr) {
    DrawFrontView(shape, model, {0.0f, 0.56f, 0.0f}, 150.0f);
  } else {
    Panel(shape, kPink);
    Face(shape->transform(), 170.0f);
  }
  Label(Rt("Name", look->transform(), {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 4}, {240, 60}),
        ShortName(body, "Skin " + std::to_string(skin)), 38, kInk);
}

GameObject* BuildSkinCell(Transform* cells, const GameObject* body, int skin) {
  RectTransform* cell = RectTransform::Create("SkinItem" + std::to_string(skin), cells);
  Image* back = Panel(cell, kSoft, true);
  auto* button = cell->gameObject()->AddComponent<Button>();
  button->SetTargetGraphic(back);
  BuildSkinLook(cell->transform(), body, skin);

  RectTransform* mask = Filling("LockedMask", cell->transform());
  Panel(mask, Color(0.16f, 0.18f, 0.3f, 0.78f));
  Picture(Centred("Lock", mask->transform(), {0, 16}, {110, 110}), "lock", kWhite);
  Label(Rt("Question", mask->transform(), {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 6}, {200, 60}), "?", 44, kWhite);

  // The selection frame: a rounded outline over everything else.
  RectTransform* frame = Filling("Kuang", cell->transform(), -10);
  Image* outline = Panel(frame, kGold);
  outline->SetFillCenter(false);
  frame->gameObject()->SetActive(false);

  cell->gameObject()->AddComponent<SkinItem>();
  return cell->gameObject();
}

void BuildSkinPanel(GameObject* panel, const WorldTemplates& world) {
  Transform* root = panel->transform();
  RectTransform* backdrop = Filling("Backdrop", root);
  Picture(backdrop, "white", Color::FromBytes(208, 222, 255), true);
  backdrop->gameObject()->AddComponent<ScreenFill>();
  Label(Rt("Title", root, {0.5f, 1.0f}, {0.5f, 1.0f}, {0, -80}, {700, 120}), "SKINS", 96, kInk);

  // The pages, side by side in a horizontal scroll view.
  const Vector2 page{960, 820};
  RectTransform* view = Centred("SkinScrowView", root, {0, 230}, page);
  Picture(view, "white", Color(1, 1, 1, 0.0f), true);  // a swipe between cells still lands here
  view->gameObject()->AddComponent<RectMask2D>();
  RectTransform* content = Rt("SkinContent", view->transform(), {0, 0.5f}, {0, 0.5f}, {0, 0}, {page.x * 2, page.y});
  auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
  scroll->SetContent(content);
  scroll->vertical = false;
  scroll->inertia = false;  // the pager decides where it rests
  const char* pageNames[] = {"Page_Common", "Page_Rare"};
  const char* captions[] = {"COMMON  -  500", "RARE  -  1000"};
  for (int p = 0; p < 2; ++p) {
    RectTransform* pageRt = Rt(pageNames[p], content->transform(), {0, 0.5f}, {0, 0.5f}, {page.x * p, 0}, page);
    RectTransform* cells = Rt("Items", pageRt->transform(), {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 0}, {900, 720});
    auto* grid = cells->gameObject()->AddComponent<GridLayoutGroup>();
    grid->SetCellSize({280, 330});
    grid->SetSpacing({30, 40});
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount, 3);
    grid->SetChildAlignment(TextAnchor::MiddleCenter);
    for (int i = 0; i < SkinPanel::kItemsPerPage; ++i) {
      const int skin = p * SkinPanel::kItemsPerPage + i;
      const GameObject* body = skin < static_cast<int>(world.playerTemplates.size())
                                   ? world.playerTemplates[static_cast<size_t>(skin)]
                                   : nullptr;
      BuildSkinCell(cells->transform(), body, skin);
    }
    Label(Rt("Caption", pageRt->transform(), {0.5f, 1.0f}, {0.5f, 1.0f}, {0, 0}, {700, 80}), captions[p], 50,
          p == 0 ? kGreen : kPurple);
  }

  // Page dots under the view.
  RectTransform* dots = Centred("Dots", root, {0, -210}, {200, 40});
  auto* row = dots->gameObject()->AddComponent<HorizontalLayoutGroup>();
  row->SetSpacing(30);
  row->SetChildAlignment(TextAnchor::MiddleCenter);
  GameObject* dot = Resources::CreateTemplate("PageDot");
  RectTransform::Of(dot)->SetSizeDelta({36, 36});
  dot->AddComponent<Image>()->SetSprite(Sprites::Get("circle"));
  dot->GetComponent<Image>()->SetRaycastTarget(false);
  auto* pager = view->gameObject()->AddComponent<ViewScroll>();
  pager->selectedImagesParent = dots->transform();
  pager->selectedImageTemplate = dot;

  auto* shop = panel->AddComponent<SkinPanel>();
  shop->SkinContent = content->transform();
  shop->btn_Close = CloseButton(root);
  shop->btn_Unlock500Skin = IconButton("btn_Unlock500Skin", root, {-255, -400}, {450, 170}, kGreen, "coin", "500");
  shop->btn_Unlock1000Skin = IconButton("btn_Unlock1000Skin", root, {255, -400}, {450, 170}, kPurple, "coin", "1000");
  shop->hintText =
      Label(Centred("Hint", root, {0, -540}, {900, 70}), "Unlock a random skin", 44, kInk, TextAnchor::MiddleCenter, false);
  Button* getCoin = IconButton("btn_GetCoin", root, {0, -700}, {560, 160}, kOrange, kVideoIcon, "+150");
  getCoin->gameObject()->SetActive(false);
  shop->btns_GetCoin.emplace_back(getCoin);

  // Closed, it waits below the screen and slides up when opened.
  panel->GetComponent<RectTransform>()->SetAnchoredPosition({0, SkinPanel::kHiddenY});
}

// ---- prize machine ----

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
  Panel(base, kPink);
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

// Every control stays above the bottom 160 pixels, where the banner sits.
void BuildPrizeMachinePanel(GameObject* panel) {
  Transform* root = panel->transform();
  Dim(root, kDim);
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
    RectTransform* slot = Centred("Slot" + std::to_string(i), diamonds->transform(), {-150.0f + 150.0f * i, 0}, {110, 110});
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
  pmp->btn_GetDiamonds = IconButton("btn_GetDiamonds", none->transform(), {0, -5}, {540, 140}, kOrange, kVideoIcon, "+3");
  pmp->btn_Skip = TextLink("btn_Skip", none->transform(), {0, -110}, "No, thanks");
  pmp->btn_GetDiamonds->gameObject()->SetActive(false);
  pmp->btn_Skip->gameObject()->SetActive(false);
  none->gameObject()->SetActive(false);
  pmp->noDiamond = none->gameObject();

  pmp->btn_Close = CloseButton(root);
}

}  // namespace

void BuildBetweenLevelPanels(GameObject* canvas, const WorldTemplates& world) {
  if (canvas == nullptr) {
    Log::Error("screen layout: no canvas");
    return;
  }
  if (GameObject* p = FindPanel(canvas, "NextPanel", "screen layout")) BuildNextPanel(p, world);
  if (GameObject* p = FindPanel(canvas, "RewardLevelFinishPanel", "screen layout")) BuildRewardLevelFinishPanel(p);
  if (GameObject* p = FindPanel(canvas, "SkinPanel", "screen layout")) BuildSkinPanel(p, world);
  if (GameObject* p = FindPanel(canvas, "PrizeMachinePanel", "screen layout")) BuildPrizeMachinePanel(p);
  // P saves a screenshot into the data folder's ScreenShot folder.
  if (canvas->GetComponent<ScreenCut>() == nullptr) canvas->AddComponent<ScreenCut>();
}

}  // namespace scenes
