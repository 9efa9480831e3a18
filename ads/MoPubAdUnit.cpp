/*
 * Holds the identifiers in static strings and lists that start from compiled-in defaults and are
 * rewritten together by Configure. Each setting goes through Read, which checks it against its row
 * in kFields and falls back to the default when the form is wrong. Configure pairs those rows with
 * the variables by position, then compares the units with each other and with the app id.
 * GetAdType and GetInitUnitAd read the same lists, so their answers follow the latest Configure.
 */
#include "ads/MoPubAdUnit.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <set>
#include <string_view>

namespace {

// Our own ids, of the forms the services publish; settings.json overrides them.
constexpr const char* kAppName = "Morph Runner";
constexpr const char* kAppBundleId = "com.morphrunner.game";
constexpr const char* kAdMobAppId = "ca-app-pub-5284619374026518~4172639058";
constexpr const char* kFacebookAppId = "418263950172645";
constexpr const char* kUmengAppKey = "5f49b555545856f3ae9b726d";
constexpr const char* kBannerAdUnit = "ca-app-pub-5284619374026518/1639204857";
constexpr const char* kInterstitialAdUnit = "ca-app-pub-5284619374026518/7302948165";
constexpr const char* kRewardedVideoAdUnit = "ca-app-pub-5284619374026518/3958120476";
constexpr const char* kNativeAdUnit = "ca-app-pub-5284619374026518/6027415839";

constexpr std::string_view kPublisherPrefix = "ca-app-pub-";

// False for empty text, where std::all_of alone would say true; the name and bundle checks rely on
// this to refuse empty parts.
bool AllOf(std::string_view s, bool (*ok)(char)) { return !s.empty() && std::all_of(s.begin(), s.end(), ok); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLowerHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f'); }
bool IsLowerAlnum(char c) { return IsDigit(c) || (c >= 'a' && c <= 'z'); }
// Refuses the space, the control characters below it and DEL (127).
bool IsWordChar(char c) { return c != ' ' && c >= '!' && c != 127; }

bool IsDigits(std::string_view s, size_t count) { return s.size() == count && AllOf(s, IsDigit); }

// ca-app-pub-<16 digits><separator><10 digits>
bool IsAdMobId(std::string_view s, char separator) {
  // 27 is 16 digits, one separator and 10 digits; with the 11-character prefix an id is 38
  // characters long. Checking the length first keeps rest[16] and the substr calls in range.
  if (s.size() != kPublisherPrefix.size() + 27 || !s.starts_with(kPublisherPrefix)) return false;
  std::string_view rest = s.substr(kPublisherPrefix.size());
  return IsDigits(rest.substr(0, 16), 16) && rest[16] == separator && IsDigits(rest.substr(17), 10);
}

bool IsAppName(std::string_view s) {
  // Splits at the first space. A second space lands in the second part, where IsWordChar refuses
  // it: "Morph Runner" passes, "Morph Runner 2" does not.
  size_t space = s.find(' ');
  return space != std::string_view::npos && AllOf(s.substr(0, space), IsWordChar) &&
         AllOf(s.substr(space + 1), IsWordChar);
}

// Takes the text between dots part by part: "com.morphrunner.game" gives com, morphrunner and
// game, so parts ends at 3. A leading, trailing or doubled dot makes an empty part, which fails.
bool IsBundleId(std::string_view s) {
  int parts = 0;
  size_t from = 0;
  for (;;) {
    size_t dot = s.find('.', from);
    std::string_view part = s.substr(from, dot == std::string_view::npos ? std::string_view::npos : dot - from);
    // AllOf must come first: it refuses an empty part, on which front() would be undefined.
    if (!AllOf(part, IsLowerAlnum) || IsDigit(part.front())) return false;
    ++parts;
    if (dot == std::string_view::npos) break;
    from = dot + 1;
  }
  return parts == 3;
}

// One setting: its key, its default, the words that complete the warning "is not ...", and the
// check of its form.
struct Field {
  const char* key;
  const char* fallback;
  const char* form;
  bool (*valid)(std::string_view);
};

std::string Read(const MoPubAdUnit::SettingReader& setting, const Field& f) {
  // With an empty reader, as RestoreDefaults passes, calling it would throw, so the fallback is
  // used directly.
  std::string value = setting ? setting(f.key, f.fallback) : std::string(f.fallback);
  if (value == f.fallback || f.valid(value)) return value;
  engine::Log::Warn("ad setting '{}' = '{}' is not {}; using the default '{}'", f.key, value, f.form, f.fallback);
  return f.fallback;
}

// The order matters: five single ids in the order of `targets` in Configure, then four units in
// the order of `lists`. A row moved here alone would put its value into the wrong variable.
const Field kFields[] = {
    {"appName", kAppName, "two words", IsAppName},
    {"appBundleId", kAppBundleId, "three lower-case parts joined by dots", IsBundleId},
    {"admobAppId", kAdMobAppId, "of the form ca-app-pub-<16 digits>~<10 digits>",
     [](std::string_view s) { return IsAdMobId(s, '~'); }},
    {"facebookAppId", kFacebookAppId, "15 digits", [](std::string_view s) { return IsDigits(s, 15); }},
    {"umengAppKey", kUmengAppKey, "24 lower-case hexadecimal characters",
     [](std::string_view s) { return s.size() == 24 && AllOf(s, IsLowerHex); }},
    {"bannerAdUnit", kBannerAdUnit, "of the form ca-app-pub-<16 digits>/<10 digits>",
     [](std::string_view s) { return IsAdMobId(s, '/'); }},
    {"interstitialAdUnit", kInterstitialAdUnit, "of the form ca-app-pub-<16 digits>/<10 digits>",
     [](std::string_view s) { return IsAdMobId(s, '/'); }},
    {"rewardedVideoAdUnit", kRewardedVideoAdUnit, "of the form ca-app-pub-<16 digits>/<10 digits>",
     [](std::string_view s) { return IsAdMobId(s, '/'); }},
    {"nativeAdUnit", kNativeAdUnit, "of the form ca-app-pub-<16 digits>/<10 digits>",
     [](std::string_view s) { return IsAdMobId(s, '/'); }},
};

}  // namespace

std::string MoPubAdUnit::AppName = kAppName;
std::string MoPubAdUnit::AppBundleId = kAppBundleId;
std::string MoPubAdUnit::AdMobAppId = kAdMobAppId;
std::string MoPubAdUnit::FacebookAppId = kFacebookAppId;
std::string MoPubAdUnit::UmengAppKey = kUmengAppKey;
std::vector<std::string> MoPubAdUnit::BannerAdUnits = {kBannerAdUnit};
std::vector<std::string> MoPubAdUnit::InterstitialAdUnits = {kInterstitialAdUnit};
std::vector<std::string> MoPubAdUnit::RewardedVideoAdUnits = {kRewardedVideoAdUnit};
std::vector<std::string> MoPubAdUnit::NativeAdUnits = {kNativeAdUnit};

bool MoPubAdUnit::IsHasItem(const std::vector<std::string>& array, const std::string& item) {
  return std::find(array.begin(), array.end(), item) != array.end();
}

AdType MoPubAdUnit::GetAdType(const std::string& adUnit) {
  if (IsHasItem(BannerAdUnits, adUnit)) return AdType::Banner;
  if (IsHasItem(InterstitialAdUnits, adUnit)) return AdType::Interstitial;
  if (IsHasItem(RewardedVideoAdUnits, adUnit)) return AdType::Reward;
  return AdType::Unknown;
}

std::string MoPubAdUnit::GetInitUnitAd() {
  if (!BannerAdUnits.empty()) return BannerAdUnits.front();
  if (!InterstitialAdUnits.empty()) return InterstitialAdUnits.front();
  if (!RewardedVideoAdUnits.empty()) return RewardedVideoAdUnits.front();
  return "";
}

void MoPubAdUnit::Configure(const SettingReader& setting) {
  std::string* const targets[] = {&AppName, &AppBundleId, &AdMobAppId, &FacebookAppId, &UmengAppKey};
  for (size_t i = 0; i < std::size(targets); ++i) *targets[i] = Read(setting, kFields[i]);
  std::vector<std::string>* const lists[] = {&BannerAdUnits, &InterstitialAdUnits, &RewardedVideoAdUnits,
                                             &NativeAdUnits};
  // The unit rows follow the five single ids, so list i reads row 5 + i; i = 0 reads kFields[5],
  // bannerAdUnit. Each list ends with exactly one entry, which the front() below needs.
  for (size_t i = 0; i < std::size(lists); ++i) *lists[i] = {Read(setting, kFields[std::size(targets) + i])};

  // Each id is well formed by now; a shared unit would give two placements
  // one kind, and a unit of another publisher is served nothing.
  const std::string publisher = AdMobAppId.substr(0, kPublisherPrefix.size() + 16);
  // `publisher` is the first 11 + 16 = 27 characters of the app id, up to but not including its
  // '~', so it can be compared with units that have '/' there.
  std::set<std::string> seen;
  bool consistent = true;
  for (auto* list : lists) {
    const std::string& unit = list->front();
    // insert(...).second is false for a unit already seen. Once `consistent` is false it stays
    // false and the remaining units are not examined.
    consistent = consistent && seen.insert(unit).second && unit.starts_with(publisher);
  }
  // This only warns; the configured units stay in use.
  if (!consistent) {
    engine::Log::Warn("ad units should be four distinct units of the publisher of admobAppId '{}'", AdMobAppId);
  }
}

void MoPubAdUnit::RestoreDefaults() { Configure({}); }
