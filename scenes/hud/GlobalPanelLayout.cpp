/*
 * Builds the coin counter at the panel's top right and a marker at its centre, giving GlobalPanel
 * the label and the caller the icon and marker.
 */
#include "scenes/hud/GlobalPanelLayout.h"

#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/kit/UiKit.h"
#include "ui/hud/GlobalPanel.h"

using namespace engine;

namespace scenes {

using namespace uikit;

HudLayout BuildGlobalPanel(GameObject* panel) {
  Transform* root = panel->transform();
  RectTransform* pill = Rt("Coins", root, {1.0f, 1.0f}, {1.0f, 1.0f}, {-kEdge, -60}, {290, 110});
  Panel(pill, Color(0.0f, 0.0f, 0.0f, 0.32f));
  RectTransform* icon = Rt("CoinIcon", pill->transform(), {0.0f, 0.5f}, {0.5f, 0.5f}, {58, 0}, {88, 88});
  Picture(icon, "coin", kWhite);
  // The right edge stays 28 units inside the pill, so a longer number grows left, towards the
  // icon.
  Text* coins = Label(Rt("text_Coin", pill->transform(), {1.0f, 0.5f}, {1.0f, 0.5f}, {-28, 0}, {170, 100}), "0", 60,
                      kWhite, TextAnchor::MiddleRight);
  RectTransform* flyFrom = Centred("CoinEffectPos", root, {0, 0}, {10, 10});

  panel->AddComponent<GlobalPanel>()->text_Coin = coins;
  // Both transforms hang under panel, so they last no longer than it does.
  return HudLayout{icon->transform(), flyFrom->transform()};
}

}  // namespace scenes
