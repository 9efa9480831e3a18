/*
 * Checks how ad units are classified and configured, how element events behave when a listener
 * leaves, and what the factory makes. The unit lists and app ids are static members of
 * MoPubAdUnit, so a test may change or empty them and leave the fixture to restore them. Settings
 * reach Configure through a reader built from a map, and refused values show up as captured
 * warning lines.
 */
#include "AdsFixture.h"

#include "ads/AdMobFactory.h"
#include "ads/AnEventNameAd.h"

#include <map>

namespace {

// The reader keeps its own copy of the map, so it may outlive the argument. A key that is absent
// returns the fallback, so a row with one key leaves the other settings at what Configure passed
// in. An empty string in the map is still a value and is returned as it is.
MoPubAdUnit::SettingReader From(std::map<std::string, std::string> values) {
  return [values](const std::string& key, const std::string& fallback) {
    auto it = values.find(key);
    return it == values.end() ? fallback : it->second;
  };
}

std::vector<std::string> Warnings() {
  std::vector<std::string> out;
  for (const std::string& line : engine::Log::Captured()) {
    if (line.starts_with("warn")) out.push_back(line);
  }
  return out;
}

}  // namespace

TEST_F(AdsTest, AdTypeComesFromTheFirstListThatHoldsTheUnit) {
  struct Case {
    std::string unit;
    AdType type;
  };
  // The rows copy the ids before the lists change below. The native unit gives Unknown although it
  // has a list of its own, and the match is exact: one trailing space makes the banner's id
  // unknown.
  const Case cases[] = {
      {Banner(), AdType::Banner},   {Interstitial(), AdType::Interstitial},
      {Rewarded(), AdType::Reward}, {MoPubAdUnit::NativeAdUnits.front(), AdType::Unknown},
      {"", AdType::Unknown},        {Banner() + " ", AdType::Unknown},
  };
  for (const Case& c : cases) EXPECT_EQ(MoPubAdUnit::GetAdType(c.unit), c.type) << "'" << c.unit << "'";

  // A unit in two lists is the banner's; with no lists there is no first unit.
  MoPubAdUnit::InterstitialAdUnits.push_back(Banner());
  EXPECT_EQ(MoPubAdUnit::GetAdType(Banner()), AdType::Banner);
  EXPECT_EQ(MoPubAdUnit::GetInitUnitAd(), Banner());
  MoPubAdUnit::BannerAdUnits.clear();
  // The banner's id was added at the back, so front() is still the original interstitial unit, and
  // this shows the search moving on from the empty banner list.
  EXPECT_EQ(MoPubAdUnit::GetInitUnitAd(), Interstitial());
  MoPubAdUnit::InterstitialAdUnits.clear();
  MoPubAdUnit::RewardedVideoAdUnits.clear();
  // All three lists are empty now, so Banner() and its siblings must not be called: front() on an
  // empty vector is undefined.
  EXPECT_EQ(MoPubAdUnit::GetInitUnitAd(), "");
}

TEST_F(AdsTest, SettingsOverrideTheIdsAndAWrongFormKeepsTheDefaultWithOneLine) {
  struct Case {
    std::string key;
    std::string value;
    const std::string* field;
    bool accepted;
  };
  const std::string admob = MoPubAdUnit::AdMobAppId;
  const std::string umeng = MoPubAdUnit::UmengAppKey;
  const std::string facebook = MoPubAdUnit::FacebookAppId;
  const std::string banner = Banner();
  // The refused forms stay close to the accepted ones. The second app id has '/' for '~'. The
  // third moves a digit across the '~', with 15 and 11 digits for 16 and 10, so its total length
  // is unchanged and a length check alone would let it through. The second umengAppKey differs
  // only in its upper-case hex digits.
  const Case cases[] = {
      {"admobAppId", "ca-app-pub-5284619374026518~0000000001", &MoPubAdUnit::AdMobAppId, true},
      {"admobAppId", "ca-app-pub-5284619374026518/0000000001", &MoPubAdUnit::AdMobAppId, false},
      {"admobAppId", "ca-app-pub-528461937402651~00000000012", &MoPubAdUnit::AdMobAppId, false},
      {"umengAppKey", "0123456789abcdef01234567", &MoPubAdUnit::UmengAppKey, true},
      {"umengAppKey", "0123456789ABCDEF01234567", &MoPubAdUnit::UmengAppKey, false},
      {"facebookAppId", "12345678901234", &MoPubAdUnit::FacebookAppId, false},
      {"bannerAdUnit", "ca-app-pub-5284619374026518/0000000009", &MoPubAdUnit::BannerAdUnits.front(), true},
      {"bannerAdUnit", "", &MoPubAdUnit::BannerAdUnits.front(), false},
      {"appBundleId", "com.example.Game", &MoPubAdUnit::AppBundleId, false},
      {"appName", "Runner", &MoPubAdUnit::AppName, false},
  };
  for (const Case& c : cases) {
    // Each row starts from the defaults; otherwise a value accepted in one row would be the
    // starting value of the next row with the same key.
    MoPubAdUnit::RestoreDefaults();
    const std::string before = *c.field;
    // Capture begins after the restore, so the count covers what Configure logs.
    engine::Log::StartCapture();
    MoPubAdUnit::Configure(From({{c.key, c.value}}));
    // Configure refills the lists, so look the field up again.
    const std::string& now = c.key == "bannerAdUnit" ? Banner() : *c.field;
    EXPECT_EQ(now, c.accepted ? c.value : before) << c.key << " = " << c.value;
    // Both directions matter: a refused value gives exactly one line, and an accepted one gives
    // none.
    EXPECT_EQ(Warnings().size(), c.accepted ? 0u : 1u) << c.key << " = " << c.value;
    engine::Log::StopCapture();
  }
  MoPubAdUnit::RestoreDefaults();
  EXPECT_EQ(MoPubAdUnit::AdMobAppId, admob);
  EXPECT_EQ(MoPubAdUnit::UmengAppKey, umeng);
  EXPECT_EQ(MoPubAdUnit::FacebookAppId, facebook);
  EXPECT_EQ(Banner(), banner);

  // Two placements sharing a unit are told of once.
  engine::Log::StartCapture();
  MoPubAdUnit::Configure(From({{"interstitialAdUnit", banner}}));
  EXPECT_EQ(Warnings().size(), 1u);
}

namespace {

// Exposes the raising side of the base element.
class RaisingElement : public AdElement {
 public:
  using AdElement::OnClose;
  using AdElement::OnEventImpression;
  using AdElement::OnLoaded;
  using AdElement::OnRewardSucess;
};

}  // namespace

TEST_F(AdsTest, AListenerThatRemovesItselfDuringARaiseIsCalledOnceForIt) {
  using Raise = void (RaisingElement::*)();
  struct Case {
    // Pointers to members let one loop body run the same check on four events, each paired with
    // the method that raises it.
    engine::Event<AdElement*> AdElement::*event;
    Raise raise;
  };
  const Case cases[] = {
      {&AdElement::EventLoaded, &RaisingElement::OnLoaded},
      {&AdElement::EventImpression, &RaisingElement::OnEventImpression},
      {&AdElement::EventClose, &RaisingElement::OnClose},
      {&AdElement::EventRewardSucess, &RaisingElement::OnRewardSucess},
  };
  for (const Case& c : cases) {
    RaisingElement element;
    (element.*c.raise)();  // no listener: nothing happens
    std::vector<std::string> calls;
    engine::Event<AdElement*>& event = element.*c.event;
    // The listener needs its own id to remove itself, but Add returns that id only after the
    // lambda is made. So self is declared first and captured by reference, and it is filled in
    // before the first raise.
    int self = 0;
    self = event.Add([&](AdElement* ad) {
      EXPECT_EQ(ad, &element);
      calls.push_back("self");
      event.Remove(self);
    });
    // This listener sits behind the one that leaves, so it would be skipped if the removal shifted
    // the list under the running raise.
    event.Add([&](AdElement*) { calls.push_back("next"); });
    (element.*c.raise)();
    (element.*c.raise)();
    // The first raise gives "self" and "next", the second only "next".
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "next", "next"}));
  }

  // The base element accepts its operations and does nothing.
  RaisingElement plain;
  plain.Init();
  plain.Req();
  plain.Show();
  EXPECT_EQ(plain.state, AdState::None);
}

TEST_F(AdsTest, AdMobFactoryReportsReadyInsideInitAndMakesNoUnknownElement) {
  AdMobFactory factory;
  bool done = false;
  // The listener must be added before Init, which raises the event before it returns; no frame
  // runs in this test to deliver it later.
  factory.EventInitDone.Add([&] { done = true; });
  factory.Init();
  EXPECT_TRUE(done);
  EXPECT_EQ(factory.Create(AdType::Unknown), nullptr);
  for (AdType type : {AdType::Banner, AdType::Interstitial, AdType::Reward}) {
    EXPECT_NE(factory.Create(type), nullptr) << static_cast<int>(type);
  }
}
