#include "scenes/screens/RewardLevelFinishPanelLayout.h"

#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/kit/UiKit.h"
#include "ui/screens/RewardLevelFinishPanel.h"

using namespace engine;

namespace scenes {

using namespace uikit;

void BuildRewardLevelFinishPanel(GameObject* panel) {
  Transform* root = panel->transform();
  Dim(root, kScreenDim);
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
  finish->btn_ClaimQuituple =
      IconButton("btn_ClaimQuituple", c, {0, -290}, {640, 170}, kOrange, kVideoIcon, "CLAIM x5");
  finish->btn_Skip = TextLink("btn_Skip", c, {0, -460}, "No, thanks");
  // All three wait for the screen to choose.
  for (Button* b : {finish->btn_Claim.get(), finish->btn_ClaimQuituple.get(), finish->btn_Skip.get()}) {
    b->gameObject()->SetActive(false);
  }
}

}  // namespace scenes
