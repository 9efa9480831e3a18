// The countdown and the native ad's binding, on their own.
#include "SplashFixture.h"

#include "ads/AdMobNativeView.h"
#include "ads/UITimeout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Drives a countdown and a native ad view directly, without the splash scene around them.
// MakeCountdown wires a timeout to an image and a text and counts its expiries in raised; the
// tests then step the engine by frame lengths of their own and read the text, the fill and the
// count. The bind test builds a view for each of its cases, hands it an ad and checks which
// sprites and texts come out. Code that builds a second scene within one test calls Restart first.
struct Countdown {
  UITimeout* timeout;
  Image* image;
  Text* text;
  int raised = 0;
};

// A shown countdown in a scene of its own; frames run at the given length.
void MakeCountdown(float seconds, Countdown& c) {
  SceneManager::CreateScene("countdown");
  RectTransform* root = RectTransform::Create("Countdown", nullptr);
  // The root stays inactive while its parts are wired, so the countdown starts only at the final
  // SetActive, with its length, image, text and listener in place.
  root->gameObject()->SetActive(false);
  c.image = RectTransform::Create("Fill", root->transform())->gameObject()->AddComponent<Image>();
  c.text = RectTransform::Create("Percent", root->transform())->gameObject()->AddComponent<Text>();
  c.timeout = root->gameObject()->AddComponent<UITimeout>();
  c.timeout->timeout = seconds;
  c.timeout->imageProgess = c.image;
  c.timeout->textPercent = c.text;
  // The listener holds a reference to c, so the caller's Countdown must outlive the frames run on
  // it. A copy of c would not see the count go up.
  c.timeout->EventTimeout.Add([&c] { ++c.raised; });
  root->gameObject()->SetActive(true);
}

// Steps the engine alone; the fixture's Frame also moves the ad network's clock.
void RunFrame(float dt) { Engine::Instance().RunFrame(dt); }

}  // namespace

TEST_F(SplashTest, PercentTextTruncatesTowardZero) {
  const struct {
    float progress;
    const char* text;
  } cases[] = {{0.0f, "0%"}, {0.29f, "29%"}, {0.999f, "99%"}, {1.0f, "100%"}};
  // 0.29f lies slightly below 0.29. Times 100 in float it rounds to 29, but in double it stays
  // near 28.9999992 and would truncate to 28. 0.999 tells truncation from rounding, which would
  // give 100%.
  for (const auto& c : cases) EXPECT_EQ(UITimeout::PercentText(c.progress), c.text) << c.progress;
}

TEST_F(SplashTest, CountdownReads99AtNinetyNinePointNineAndRaisesOnceAtExpiry) {
  Countdown c;
  MakeCountdown(0.2f, c);
  // 0.1998 of 0.2 s is a progress of 0.999: almost full, but not yet expired.
  RunFrame(0.1998f);
  EXPECT_EQ(c.text->text(), "99%");
  EXPECT_NEAR(c.image->fillAmount(), 0.999f, 1e-4f);
  EXPECT_EQ(c.raised, 0);
  // The total is now 0.2998 s, past the end. The time is held at 0.2, so the fill stops at 1 and
  // the text at 100%.
  RunFrame(0.1f);
  EXPECT_EQ(c.text->text(), "100%");
  EXPECT_FLOAT_EQ(c.image->fillAmount(), 1.0f);
  EXPECT_FLOAT_EQ(c.timeout->time, 0.2f);
  EXPECT_EQ(c.raised, 1);
  for (int i = 0; i < 5; ++i) RunFrame(0.1f);
  EXPECT_EQ(c.raised, 1);

  // Shown again, it starts afresh.
  c.timeout->gameObject()->SetActive(false);
  c.timeout->gameObject()->SetActive(true);
  // 0.1 of 0.2 s reads 50% only if the time went back to zero on being shown. The next frame
  // brings it to 0.25 s, and expiry is raised a second time.
  RunFrame(0.1f);
  EXPECT_EQ(c.text->text(), "50%");
  RunFrame(0.15f);
  EXPECT_EQ(c.raised, 2);
}

TEST_F(SplashTest, CountdownOfZeroNeverFiresAndEndStopsQuietly) {
  Countdown zero;
  MakeCountdown(0.0f, zero);
  // A length of zero means no countdown, not one that has already run out: a full second of frames
  // raises nothing.
  for (int i = 0; i < 10; ++i) RunFrame(0.1f);
  EXPECT_EQ(zero.raised, 0);

  // This brings up a fresh engine, so the pointers held in zero are not used past this point.
  Restart([](sdk::AdNetworkSettings&) {});
  Countdown ended;
  MakeCountdown(1.0f, ended);
  RunFrame(0.25f);
  ended.timeout->End();
  // These frames add 2.5 s, well past the 1 s length, so a countdown still running would have
  // expired.
  for (int i = 0; i < 10; ++i) RunFrame(0.25f);
  EXPECT_EQ(ended.raised, 0);
  EXPECT_EQ(ended.text->text(), "25%");  // the last value stays
  EXPECT_FLOAT_EQ(ended.image->fillAmount(), 0.25f);
}

// Each picture gets a sprite over its whole texture with its pivot at the
// lower left; a missing (or empty) one leaves its image without a sprite,
// and an ad without a main image binds none.
TEST_F(SplashTest, BindLeavesImagesOfMissingTexturesWithoutASprite) {
  auto texture = [](int w, int h) {
    return std::make_shared<const sdk::AdTexture>(sdk::AdTexture::TestCreative(w, h, 1));
  };
  const struct {
    const char* name;
    // A null pointer stands for a picture the ad lacks, a default-made texture for one that is
    // there but empty. Both must end without a sprite.
    std::shared_ptr<const sdk::AdTexture> icon;
    std::vector<std::shared_ptr<const sdk::AdTexture>> images;
    bool iconSprite, imageSprite;
  } cases[] = {
      {"all there", texture(64, 64), {texture(320, 180), texture(100, 100)}, true, true},
      {"no icon, no main image", nullptr, {}, false, false},
      {"empty pictures",
       std::make_shared<const sdk::AdTexture>(),
       {std::make_shared<const sdk::AdTexture>()},
       false,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart([](sdk::AdNetworkSettings&) {});
    SceneManager::CreateScene("bind");
    RectTransform* root = RectTransform::Create("View", nullptr);
    auto* view = root->gameObject()->AddComponent<AdMobNativeView>();
    auto image = [&](const char* name) {
      return RectTransform::Create(name, root->transform())->gameObject()->AddComponent<Image>();
    };
    auto text = [&](const char* name) {
      return RectTransform::Create(name, root->transform())->gameObject()->AddComponent<Text>();
    };
    view->adChoicesLogo = image("AdChoices");
    view->iconTexture = image("Icon");
    view->imageTexture = image("Image");
    view->headlineText = text("Headline");
    view->bodyText = text("Body");
    view->callToActionText = text("CallToAction");
    // Something bound before must not survive a bind that has nothing for it.
    view->iconTexture->SetSprite(Sprite::Create(Texture::White()));

    sdk::NativeAdAssets assets;
    assets.headline = "Headline";
    assets.body = "Body";
    assets.callToAction = "Install";
    assets.icon = c.icon;
    assets.images = c.images;
    assets.adChoicesLogo = texture(40, 20);
    // Bind takes no arguments and works from the view's own ad, so nativeAd has to be set before
    // the call.
    view->nativeAd = std::make_shared<sdk::UnifiedNativeAd>(assets);
    view->Bind();

    const auto& logo = view->adChoicesLogo->sprite();
    ASSERT_TRUE(logo);
    // The logo is supplied in every case, so it is checked without a flag: its sprite must cover
    // the whole 40 by 20 texture.
    EXPECT_EQ(logo->rect, Rect(0, 0, 40, 20));
    EXPECT_EQ(logo->pivot, Vector2(0, 0));
    EXPECT_EQ(logo->texture->width(), 40);
    EXPECT_EQ(static_cast<bool>(view->iconTexture->sprite()), c.iconSprite);
    EXPECT_EQ(static_cast<bool>(view->imageTexture->sprite()), c.imageSprite);
    if (c.imageSprite) {
      // The first entry of images is the main one: 320 by 180 is bound, not the 100 by 100 that
      // follows it.
      EXPECT_EQ(view->imageTexture->sprite()->rect, Rect(0, 0, 320, 180));
    }
    // The aspect setting is expected on all three images, including those left without a sprite.
    for (Image* i : {view->adChoicesLogo.get(), view->iconTexture.get(), view->imageTexture.get()}) {
      EXPECT_TRUE(i->preserveAspect());
    }
    EXPECT_EQ(view->headlineText->text(), "Headline");
    EXPECT_EQ(view->bodyText->text(), "Body");
    EXPECT_EQ(view->callToActionText->text(), "Install");
  }
}
