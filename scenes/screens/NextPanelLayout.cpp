#include "scenes/screens/NextPanelLayout.h"

#include "engine/core/Resources.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/kit/FrontView.h"
#include "scenes/kit/UiKit.h"
#include "scenes/world/WorldTemplates.h"
#include "ui/screens/NextPanel.h"

#include <string>
#include <vector>

using namespace engine;

namespace scenes {

using namespace uikit;

namespace {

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
      Picture(rt, "circle", kSoftPink);
    }
    pictures.emplace_back(tpl);
  }
  return pictures;
}

}  // namespace

void BuildNextPanel(GameObject* panel, const WorldTemplates& world) {
  Transform* root = panel->transform();
  Dim(root, kScreenDim);
  RectTransform* card = Card(root, {0, 80}, {920, 1240}, "LEVEL COMPLETE!");
  Transform* c = card->transform();

  // The chase set: a soft strip, then one round slot per character.
  RectTransform* set = Centred("trans_ChaseItemImages", c, {0, 310}, {800, 260});
  Panel(Filling("Strip", set->transform()), kSoft);
  for (int i = 0; i < 3; ++i) {
    RectTransform* slot =
        Centred("Slot" + std::to_string(i + 1), set->transform(), {-250.0f + 250.0f * i, 0}, {220, 220});
    Picture(slot, "circle", Color::FromBytes(220, 224, 240));
    RectTransform* tick = Rt("Image_Tick", slot->transform(), {1, 0}, {0.5f, 0.5f}, {-30, 30}, {96, 96});
    Picture(tick, "circle", kGreen);
    Picture(Centred("Mark", tick->transform(), {0, 0}, {64, 64}), "tick", kWhite);
    tick->gameObject()->SetActive(false);
  }

  // Diamonds held: three places, filled up to the count.
  RectTransform* diamonds = Centred("trans_Diamonds", c, {0, 100}, {480, 130});
  for (int i = 0; i < NextPanel::kDiamondsForPrizeMachine; ++i) {
    RectTransform* slot =
        Centred("Slot" + std::to_string(i), diamonds->transform(), {-150.0f + 150.0f * i, 0}, {120, 120});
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
  next->btn_ClaimQuintuple =
      IconButton("btn_ClaimQuintuple", c, {0, -330}, {640, 170}, kOrange, kVideoIcon, "CLAIM x5");
  next->btn_Skip = TextLink("btn_Skip", c, {0, -505}, "No, thanks");
  for (Button* b : {next->btn_Claim.get(), next->btn_ClaimQuintuple.get(), next->btn_Skip.get()}) {
    b->gameObject()->SetActive(false);
  }
  next->chaseItemImages = BuildChasePictures(world);
}

}  // namespace scenes
