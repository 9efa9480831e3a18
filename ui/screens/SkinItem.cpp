/*
 * Ties a shop cell to a skin number taken from its place in the hierarchy. SkinPanel runs Init and
 * then CheckLocked, which sets the cell's look from the player data. A tap or Unlock makes the
 * skin current and has the panel move the frame.
 */
#include "ui/screens/SkinItem.h"

#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/PlayerData.h"
#include "ui/screens/ScreenKit.h"
#include "ui/screens/SkinPanel.h"

#include <string>

using namespace engine;

void SkinItem::Init(SkinPanel* panel) {
  m_Btn = GetComponent<Button>();
  BindClick(m_Btn.get(), this, &SkinItem::OnClickMBtn);
  Transform* t = transform();
  if (Transform* k = t->Find("Kuang")) kuang = k->gameObject();
  if (Transform* mask = t->Find("LockedMask")) {
    lockedMask = mask->gameObject();
    mask->SetLocalPosition(Vector3::zero());
  }
  if (t->childCount() > 0) playerModel = t->GetChild(0)->gameObject();
  SetSkinIndex();
  // Until this is set, OnEnable skips its refresh.
  skinPanel = panel;
}

// Refreshed at every showing of the shop, so a skin won elsewhere shows.
void SkinItem::OnEnable() {
  if (skinPanel) CheckLocked();
}

// The third cell gets 2 if its grandparent's name contains "Common", otherwise 2 + kItemsPerPage,
// so reordering cells changes their skins.
void SkinItem::SetSkinIndex() {
  const int index = transform()->GetSiblingIndex();
  Transform* cells = transform()->parent();
  Transform* page = cells ? cells->parent() : nullptr;
  const bool common = page != nullptr && page->gameObject()->name().find("Common") != std::string::npos;
  skinIndex = common ? index : index + SkinPanel::kItemsPerPage;
}

void SkinItem::ShowKuang(bool show) { screens::SetShown(kuang.get(), show); }

void SkinItem::CheckLocked() {
  const std::vector<int>& unlocked = PlayerData::GetInstance()->UnlockedSkinIndexs;
  // An index outside the list counts as locked, which also keeps the lookup in bounds.
  hasLocked =
      skinIndex < 0 || skinIndex >= static_cast<int>(unlocked.size()) || unlocked[static_cast<size_t>(skinIndex)] == 0;
  screens::SetShown(lockedMask.get(), hasLocked);
  screens::SetShown(playerModel.get(), !hasLocked);
  if (Button* b = m_Btn.get()) b->SetEnabled(!hasLocked);  // a locked cell lets taps through
}

void SkinItem::Unlock() {
  // Recorded first, because CheckLocked reads the player data.
  PlayerData::GetInstance()->UnlockSkin(skinIndex);
  CheckLocked();
  OnClickMBtn();
}

void SkinItem::OnClickMBtn() {
  PlayerData::GetInstance()->SetCurSkinIndex(skinIndex);
  if (SkinPanel* panel = skinPanel.get()) panel->SetKuang(this);
}
