/*
 * Builds three screens in code: the splash and two developer screens for ads. Small helpers make a
 * rect and put an image, text or button on it; larger builders combine these into the countdown
 * bar, the ad card and the close button. Each scene function then writes pointers to the finished
 * widgets into the public fields of one controller component, which is how the controller reaches
 * them. The file keeps no state between calls, so whatever a later step needs travels through
 * return values and out-parameters. The scene functions are handed to SceneManager under their
 * build indices.
 */
#include "scenes/SplashScene.h"

#include "ads/AdMobNativeTest.h"
#include "ads/AdMobNativeView.h"
#include "ads/GameAd.h"
#include "ads/GameAdTest.h"
#include "ads/GameNet.h"
#include "ads/GameSplashAd.h"
#include "ads/MoPubAdUnit.h"
#include "ads/UITimeout.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/Text.h"
#include "game/ReferenceScreen.h"
#include "scenes/GameScene.h"
#include "scenes/kit/UiKit.h"

#include <string>

using namespace engine;

namespace scenes {
namespace {

// The splash's palette: the game's pastel sky, a dark ink, one accent.
const Color kSky = Color::FromBytes(150, 200, 255);
// Has two roles: the text colour on the light splash and the camera background of both developer
// screens, whose titles are therefore white. A change here affects both.
const Color kInk = Color::FromBytes(52, 48, 78);
const Color kAccent = Color::FromBytes(255, 120, 170);
const Color kCard = Color::FromBytes(255, 255, 255);
// Tints the ad card's main image and icon from the moment they are built.
const Color kPlaceholder = Color::FromBytes(232, 236, 245);

// A UI element at a point of its parent: anchored at `anchor`, its pivot
// there too, `pos` away from it, of `size` canvas units.
RectTransform* Element(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
  RectTransform* rt = RectTransform::Create(name, parent);
  rt->SetAnchors(anchor, anchor);
  // With the pivot equal to the anchor, pos reads as an inset from that edge or corner. Anchor (1,
  // 1) with pos (-24, -24) puts the element's top right corner 24 units left of and below the
  // parent's.
  rt->SetPivot(anchor);
  rt->SetAnchoredPosition(pos);
  // Both anchors are the same point, so the size delta is the element's actual size. If the
  // anchors were spread apart it would be added to the parent's extent instead.
  rt->SetSizeDelta(size);
  return rt;
}

// Makes a child that covers its parent's whole rect and follows its size, used for backgrounds,
// button labels and overlays.
RectTransform* Fill(const std::string& name, Transform* parent) {
  RectTransform* rt = RectTransform::Create(name, parent);
  rt->Stretch();
  return rt;
}

// Puts an image on an existing rect. Without a sprite name none is set and the image stays a plain
// coloured area. Callers may still change the returned image, as the countdown bar and the ring do
// to become Filled.
Image* ImageOn(RectTransform* rt, const Color& color, const char* sprite = nullptr) {
  Image* image = rt->gameObject()->AddComponent<Image>();
  image->SetColor(color);
  if (sprite != nullptr) {
    image->SetSprite(Sprites::Get(sprite));
    // Slicing keeps the rounded corners from being distorted when the sprite covers a wide rect;
    // "circle" and "ring" keep the default type. The std::string makes this compare characters,
    // since == on two char pointers would compare addresses.
    if (std::string(sprite) == "rounded") image->SetType(Image::Type::Sliced);
  }
  return image;
}

Text* TextOn(RectTransform* rt, const std::string& value, int size, const Color& color,
             TextAnchor alignment = TextAnchor::MiddleCenter, bool bold = false) {
  Text* text = rt->gameObject()->AddComponent<Text>();
  text->SetText(value);
  text->SetFontSize(size);
  text->SetColor(color);
  text->SetAlignment(alignment);
  if (bold) text->SetFontStyle(Text::FontStyle::Bold);
  // Labels lie on top of the buttons they belong to, so they must not catch the touch meant for
  // the button.
  text->SetRaycastTarget(false);
  return text;
}

// A rounded button with a centred label; the label is the button's child.
Button* ButtonOn(RectTransform* rt, const std::string& label, const Color& color, int fontSize,
                 Text** labelOut = nullptr) {
  // The image is made first because the button needs it as its target graphic.
  Image* back = ImageOn(rt, color, "rounded");
  Button* button = rt->gameObject()->AddComponent<Button>();
  button->SetTargetGraphic(back);
  Text* text = TextOn(Fill("Text", rt->transform()), label, fontSize, Color::white(), TextAnchor::MiddleCenter, true);
  // Hands out the label for callers that change the text later, as the ad card does with its call
  // to action. Callers with a fixed label leave labelOut null.
  if (labelOut != nullptr) *labelOut = text;
  return button;
}

void BuildCamera(const Color& background) {
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->clearFlags = CameraClearFlags::SolidColor;
  camera->backgroundColor = background;
}

RectTransform* BuildCanvas() {
  RectTransform* root = RectTransform::Create("Canvas", nullptr);
  // The camera's clear colour is the splash's sky beyond the safe area.
  root->gameObject()->AddComponent<Canvas>()->SetKeepsToSafeArea(true);
  auto* scaler = root->gameObject()->AddComponent<CanvasScaler>();
  // Scales by the smaller of the two ratios to the reference size. An area of 1536 x 2048 gives
  // 1.42 across and 1.07 down, so 1.07 is used and the canvas becomes 1440 x 1920, with the extra
  // room at the sides.
  scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution(Vector2(kReferenceWidth, kReferenceHeight));
  // At least the 1080 x 1920 the screens are laid out for, on every shape:
  // a taller phone adds room above and below, never takes it off the sides.
  scaler->SetScreenMatchMode(CanvasScaler::ScreenMatchMode::Expand);
  return root;
}

// The load countdown: a bar filling from the left and the percent beside it.
UITimeout* BuildLoadCountdown(Transform* parent) {
  // The bar, label and percent are children of this one root, so they move and hide together. The
  // UITimeout sits on the root as well.
  RectTransform* root =
      Element("TimeoutLoad", parent, Vector2(0.5f, 0.0f), Vector2(0.0f, 220.0f), Vector2(760.0f, 150.0f));
  TextOn(Element("Label", root->transform(), Vector2(0.5f, 1.0f), Vector2(0.0f, 0.0f), Vector2(760.0f, 60.0f)),
         "Loading", 40, kInk);
  // The bar takes 600 units from the left and the percent 150 from the right, which leaves 10 of
  // the 760 between them. The offset of 10 lines up their middles: 10 + 44 / 2 = 32, and half of
  // the percent's 64 is 32.
  RectTransform* bar =
      Element("Bar", root->transform(), Vector2(0.0f, 0.0f), Vector2(0.0f, 10.0f), Vector2(600.0f, 44.0f));
  ImageOn(bar, Color(1.0f, 1.0f, 1.0f, 0.6f), "rounded");
  Image* fill = ImageOn(Fill("Fill", bar->transform()), kAccent);
  fill->SetType(Image::Type::Filled);
  fill->SetFillMethod(FillMethod::Horizontal);
  fill->SetFillOrigin(FillOrigin::Left);
  // Starts empty to agree with the "0%" beside it.
  fill->SetFillAmount(0.0f);
  Text* percent =
      TextOn(Element("Percent", root->transform(), Vector2(1.0f, 0.0f), Vector2(0.0f, 0.0f), Vector2(150.0f, 64.0f)),
             "0%", 44, kInk, TextAnchor::MiddleRight, true);
  UITimeout* countdown = root->gameObject()->AddComponent<UITimeout>();
  countdown->timeout = 5.0f;
  countdown->imageProgess = fill;
  countdown->textPercent = percent;
  return countdown;
}

// The ad card, hidden until an ad is bound. The view is its own content, so
// its fade-in runs when the card is shown.
AdMobNativeView* BuildAdCard(Transform* parent) {
  // The children are placed by hand, measured from the card's top: image 40 to 535, icon and
  // headline 575 to 745, body 775 to 965. The button's top edge is at 1160 - 40 - 140 = 980, only
  // 15 below the body, so making one block taller means moving the others or enlarging the card.
  RectTransform* card =
      Element("AdMobNativeView", parent, Vector2(0.5f, 0.5f), Vector2(0.0f, -60.0f), Vector2(960.0f, 1160.0f));
  ImageOn(card, kCard, "rounded");
  GameObject* go = card->gameObject();
  // A CanvasGroup on the card's root lets a single alpha fade the card and its children together.
  auto* group = go->AddComponent<CanvasGroup>();
  auto* view = go->AddComponent<AdMobNativeView>();
  view->goContent = go;
  view->adViewGroup = group;
  // The last two numbers repeat the card's own width and height, so they have to change together
  // with the size given above.
  view->adViewOffset = Rect(60.0f, 40.0f, 960.0f, 1160.0f);

  // Shows a soft placeholder when an ad brings no main image.
  view->imageTexture =
      ImageOn(Element("Image", card->transform(), Vector2(0.5f, 1.0f), Vector2(0.0f, -40.0f), Vector2(880.0f, 495.0f)),
              kPlaceholder);
  // This logo and the badge below start 24 units from the card's top while the image starts at 40,
  // so they overlap its upper corners. They are created after the image in order to be drawn over
  // it.
  view->adChoicesLogo = ImageOn(
      Element("AdChoices", card->transform(), Vector2(1.0f, 1.0f), Vector2(-24.0f, -24.0f), Vector2(56.0f, 56.0f)),
      Color::white());
  RectTransform* badge =
      Element("AdBadge", card->transform(), Vector2(0.0f, 1.0f), Vector2(24.0f, -24.0f), Vector2(84.0f, 52.0f));
  ImageOn(badge, Color::FromBytes(255, 196, 60), "rounded");
  TextOn(Fill("Text", badge->transform()), "Ad", 38, kInk, TextAnchor::MiddleCenter, true);

  view->iconTexture =
      ImageOn(Element("Icon", card->transform(), Vector2(0.0f, 1.0f), Vector2(40.0f, -575.0f), Vector2(170.0f, 170.0f)),
              kPlaceholder);
  view->headlineText = TextOn(
      Element("Headline", card->transform(), Vector2(0.0f, 1.0f), Vector2(240.0f, -575.0f), Vector2(680.0f, 170.0f)),
      "", 52, kInk, TextAnchor::MiddleLeft, true);
  view->bodyText =
      TextOn(Element("Body", card->transform(), Vector2(0.5f, 1.0f), Vector2(0.0f, -775.0f), Vector2(880.0f, 190.0f)),
             "", 40, Color::FromBytes(96, 92, 120), TextAnchor::UpperLeft);
  // The view needs just the label, so the button pointer is dropped and the text is taken through
  // labelOut.
  Text* label = nullptr;
  ButtonOn(
      Element("CallToAction", card->transform(), Vector2(0.5f, 0.0f), Vector2(0.0f, 40.0f), Vector2(700.0f, 140.0f)),
      "", Color::FromBytes(70, 180, 120), 52, &label);
  view->callToActionText = label;
  // Comes last, once the children exist and the view's fields are set. The children are hidden
  // along with the card's object, so one switch brings the whole card back.
  go->SetActive(false);
  return view;
}

// The close button in the top right corner; while an ad is shown a ring
// around it fills up, and the splash closes by itself when it is full.
Button* BuildCloseButton(Transform* parent, UITimeout** closeCountdown) {
  // Returns the button and passes the ring's countdown out through closeCountdown, which is
  // written without a check and so must not be null.
  RectTransform* rt = Element("ButtonClose", parent, Vector2(1.0f, 1.0f), Vector2(-uikit::kEdge, -60.0f),
                              Vector2(uikit::kRoundButton, uikit::kRoundButton));
  Image* back = ImageOn(rt, Color(0.0f, 0.0f, 0.0f, 0.35f), "circle");
  Button* button = rt->gameObject()->AddComponent<Button>();
  button->SetTargetGraphic(back);
  TextOn(Fill("Text", rt->transform()), "X", 64, Color::white(), TextAnchor::MiddleCenter, true);

  // The ring has its own object under the button, so it can be switched on and off while the
  // button stays as it is.
  RectTransform* ringRt = Fill("TimeoutClose", rt->transform());
  Image* ring = ImageOn(ringRt, Color::white(), "ring");
  // The ring covers the whole button and would otherwise take its touches.
  ring->SetRaycastTarget(false);
  ring->SetType(Image::Type::Filled);
  ring->SetFillMethod(FillMethod::Radial360);
  ring->SetFillOrigin(FillOrigin::RadialTop);
  ring->SetFillAmount(0.0f);
  UITimeout* countdown = ringRt->gameObject()->AddComponent<UITimeout>();
  countdown->timeout = 5.0f;
  countdown->imageProgess = ring;
  // Switches off the ring alone; the dark disc and the X are left active.
  ringRt->gameObject()->SetActive(false);
  *closeCountdown = countdown;
  return button;
}

}  // namespace

// Creates GameNet first, so it exists before the splash controller is added, and adds that
// controller last, when the widgets it points to are ready.
void BuildSplashScene() {
  GameNet::Create();
  BuildCamera(kSky);
  RectTransform* canvas = BuildCanvas();

  RectTransform* splash = Fill("GameSplashAd", canvas->transform());
  // Uses the same colour as the camera, so no seam shows where the safe area ends. It fills the
  // screen, hence no raycasts.
  ImageOn(splash, kSky)->SetRaycastTarget(false);

  RectTransform* title =
      Element("Title", splash->transform(), Vector2(0.5f, 1.0f), Vector2(0.0f, -170.0f), Vector2(1000.0f, 220.0f));
  TextOn(title, MoPubAdUnit::AppName, 120, kInk, TextAnchor::MiddleCenter, true);
  // The body: a soft blob under the title.
  ImageOn(Element("Blob", splash->transform(), Vector2(0.5f, 0.5f), Vector2(0.0f, 0.0f), Vector2(360.0f, 360.0f)),
          Color(1.0f, 0.55f, 0.8f, 0.9f), "circle")
      ->SetRaycastTarget(false);

  UITimeout* load = BuildLoadCountdown(splash->transform());
  // Creation order is drawing order here: the card comes after the blob and hides it when shown,
  // and the close button comes after the card to stay on top. On a canvas 1920 high the card's top
  // edge is at 1480 from the bottom, 50 below the title's box.
  AdMobNativeView* view = BuildAdCard(splash->transform());
  UITimeout* close = nullptr;
  Button* button = BuildCloseButton(splash->transform(), &close);

  // The fields are filled after AddComponent has returned, so code of the component that runs
  // inside that call cannot see them yet.
  auto* sequence = splash->gameObject()->AddComponent<GameSplashAd>();
  sequence->timeoutLoad = load;
  sequence->timeoutClose = close;
  sequence->buttonClose = button;
  sequence->admob = view;
  sequence->gameSceneBuildIndex = kGameScene;
}

void BuildAdTestScene() {
  // The net pointer is used unchecked, but its gameAd may be empty; the flag is then skipped and
  // the screen is still built.
  GameNet* net = GameNet::Create();
  // Nothing else asks for the ads here: request them once the SDK is up.
  if (GameAd* ad = net->gameAd.get()) ad->isAutoLoadAll = true;
  BuildCamera(kInk);
  RectTransform* canvas = BuildCanvas();

  RectTransform* screen = Fill("GameAdTest", canvas->transform());
  TextOn(Element("Title", screen->transform(), Vector2(0.5f, 1.0f), Vector2(0.0f, -120.0f), Vector2(1000.0f, 120.0f)),
         "Ad test", 80, Color::white(), TextAnchor::MiddleCenter, true);
  // Six buttons of 140 with five gaps of 40 take 1040 of the 1100 units. A seventh would need
  // 1220, so the column has to grow with it.
  RectTransform* column =
      Element("Buttons", screen->transform(), Vector2(0.5f, 0.5f), Vector2(0.0f, 0.0f), Vector2(760.0f, 1100.0f));
  auto* layout = column->gameObject()->AddComponent<VerticalLayoutGroup>();
  layout->SetSpacing(40.0f);
  layout->SetChildAlignment(TextAnchor::UpperCenter);

  auto* test = screen->gameObject()->AddComponent<GameAdTest>();
  // Makes one button in the column. It sets a size but no position, because the layout group
  // places the children; the order of the calls below is the order from top to bottom.
  auto add = [&](const char* name, const char* label, const Color& color) {
    RectTransform* rt = RectTransform::Create(name, column->transform());
    rt->SetSizeDelta(Vector2(760.0f, 140.0f));
    return ButtonOn(rt, label, color, 48);
  };
  const Color show = Color::FromBytes(70, 180, 120);
  const Color hide = Color::FromBytes(200, 90, 110);
  test->buttonShowBanner = add("ButtonShowBanner", "Show banner", show);
  test->buttonHideBanner = add("ButtonHideBanner", "Hide banner", hide);
  test->buttonShowInterstitial = add("ButtonShowInterstitial", "Show interstitial", show);
  test->buttonHideInterstitial = add("ButtonHideInterstitial", "Hide interstitial", hide);
  test->buttonShowRewarded = add("ButtonShowRewarded", "Show rewarded video", show);
  test->buttonHideRewarded = add("ButtonHideRewarded", "Hide rewarded video", hide);
}

void BuildNativeTestScene() {
  BuildCamera(kInk);
  RectTransform* canvas = BuildCanvas();
  RectTransform* screen = Fill("AdMobNativeTest", canvas->transform());
  auto* test = screen->gameObject()->AddComponent<AdMobNativeTest>();

  TextOn(Element("Title", screen->transform(), Vector2(0.5f, 1.0f), Vector2(0.0f, -100.0f), Vector2(1000.0f, 110.0f)),
         "Native ad test", 72, Color::white(), TextAnchor::MiddleCenter, true);
  // Anchored at the screen's top left corner, so a positive x moves right and a negative y moves
  // down.
  auto raw = [&](const char* name, Vector2 pos, Vector2 size) {
    RawImage* r =
        Element(name, screen->transform(), Vector2(0.0f, 1.0f), pos, size)->gameObject()->AddComponent<RawImage>();
    return r;
  };
  test->iconTexture = raw("Icon", Vector2(60.0f, -260.0f), Vector2(200.0f, 200.0f));
  test->adChoicesLogo = raw("AdChoices", Vector2(300.0f, -260.0f), Vector2(80.0f, 80.0f));

  // Two pictures of the template's 480 width with one gap of 20 take 980 of the 1000 units; a
  // third at that size would run past the list.
  RectTransform* list = Element("TextureList", screen->transform(), Vector2(0.5f, 1.0f), Vector2(0.0f, -500.0f),
                                Vector2(1000.0f, 560.0f));
  auto* row = list->gameObject()->AddComponent<HorizontalLayoutGroup>();
  row->SetSpacing(20.0f);
  row->SetChildAlignment(TextAnchor::MiddleCenter);
  test->textureList = list->gameObject();
  // The picture template, outside the list so the layout leaves it alone.
  RectTransform* picture =
      Element("PTexture", screen->transform(), Vector2(0.5f, 0.5f), Vector2(0.0f, 0.0f), Vector2(480.0f, 270.0f));
  test->pTexture = picture->gameObject()->AddComponent<RawImage>();
  picture->gameObject()->SetActive(false);

  // Seven lines of 96 with six gaps of 16 take 768 of the 800 units, so an eighth line needs a
  // taller box.
  RectTransform* lines =
      Element("Texts", screen->transform(), Vector2(0.5f, 0.0f), Vector2(0.0f, 80.0f), Vector2(1000.0f, 800.0f));
  auto* column = lines->gameObject()->AddComponent<VerticalLayoutGroup>();
  column->SetSpacing(16.0f);
  // The name serves as both the object's name and the starting text: "price" shows as "price=".
  auto line = [&](const char* name) {
    RectTransform* rt = RectTransform::Create(name, lines->transform());
    rt->SetSizeDelta(Vector2(1000.0f, 96.0f));
    return TextOn(rt, std::string(name) + "=", 40, Color::white(), TextAnchor::MiddleLeft);
  };
  test->advertiserText = line("advertiserText");
  test->bodyText = line("bodyText");
  test->callToActionText = line("callToActionText");
  test->headlineText = line("headlineText");
  test->price = line("price");
  test->store = line("store");
  test->starRating = line("starRating");
}

// Passes the builders as functions instead of calling them. It has to run before one of these
// scenes is asked for.
void RegisterSplashScenes() {
  SceneManager::Register(kSplashScene, "Splash", BuildSplashScene);
  SceneManager::Register(kAdTestScene, "ad-test", BuildAdTestScene);
  SceneManager::Register(kNativeTestScene, "native-test", BuildNativeTestScene);
}

}  // namespace scenes
