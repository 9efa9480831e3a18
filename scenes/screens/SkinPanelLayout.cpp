#include "scenes/screens/SkinPanelLayout.h"

#include "engine/core/Resources.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenFill.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/Text.h"
#include "scenes/kit/FrontView.h"
#include "scenes/kit/UiKit.h"
#include "scenes/world/WorldTemplates.h"
#include "ui/screens/SkinItem.h"
#include "ui/screens/SkinPanel.h"
#include "ui/screens/ViewScroll.h"

#include <string>

using namespace engine;

namespace scenes {

using namespace uikit;

namespace {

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

// The look of a skin: a soft rounded body in the skin's colour with a face,
// and its name. The first child of a cell; the prize machine shows a copy.
void BuildSkinLook(Transform* cell, const GameObject* body, int skin) {
  RectTransform* look = Filling("Look", cell, 14);
  RectTransform* shape = Rt("Body", look->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 24}, {170, 170});
  // The body itself, from the front: its colours, bands, ears and crown.
  if (const Transform* model = body != nullptr ? body->transform()->Find("Shape") : nullptr) {
    DrawFrontView(shape, model, {0.0f, 0.56f, 0.0f}, 150.0f);
  } else {
    Panel(shape, kSoftPink);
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

}  // namespace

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
  shop->hintText = Label(Centred("Hint", root, {0, -540}, {900, 70}), "Unlock a random skin", 44, kInk,
                         TextAnchor::MiddleCenter, false);
  Button* getCoin = IconButton("btn_GetCoin", root, {0, -700}, {560, 160}, kOrange, kVideoIcon, "+150");
  getCoin->gameObject()->SetActive(false);
  shop->btns_GetCoin.emplace_back(getCoin);

  // Closed, it waits below the screen and slides up when opened.
  panel->GetComponent<RectTransform>()->SetAnchoredPosition({0, SkinPanel::kHiddenY});
}

}  // namespace scenes
