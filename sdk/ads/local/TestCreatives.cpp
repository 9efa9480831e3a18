/*
 * Paints placeholder pictures and puts native ads together from fixed texts. Both entry points
 * take their variant from one shared counter, so a banner served between two native ads also moves
 * the native texts on by one. Each picture is a new shared texture, owned by whoever holds the
 * pointer.
 */
#include "sdk/ads/local/TestCreatives.h"

#include "sdk/ads/UnifiedNativeAd.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

namespace sdk {
namespace {

struct NativeSample {
  const char* headline;
  const char* body;
  const char* callToAction;
  const char* advertiser;
  const char* price;
  const char* store;
  double stars;
};

constexpr std::array<NativeSample, 3> kNativeSamples = {{
    {"Test Ad: Block Garden", "Grow a garden one block at a time. This is a test creative.", "Install",
     "Local Test Network", "Free", "Test Store", 4.5},
    {"Test Ad: Paper Planes", "Fold, throw, repeat. A test creative of the local ad network.", "Open",
     "Local Test Network", "0.99", "Test Store", 4.0},
    {"Test Ad: Tiny Harbour", "Build a harbour for tiny boats. This is a test creative.", "Learn more",
     "Local Test Network", "", "", 3.5},
}};

constexpr AdSize kInterstitial{320, 480};
constexpr AdSize kVideo{480, 270};
constexpr AdSize kNativeImage{382, 200};
constexpr AdSize kNativeIcon{128, 128};
constexpr AdSize kAdChoicesLogo{40, 40};
constexpr int kAdChoicesPalette = 4;  // the same logo on every native ad

std::shared_ptr<const AdTexture> Paint(AdSize size, int variant) {
  return std::make_shared<AdTexture>(AdTexture::TestCreative(size.width, size.height, variant));
}

}  // namespace

std::shared_ptr<const AdTexture> TestCreatives::Picture(AdFormat format, AdSize bannerSize) {
  const int variant = served_++;
  switch (format) {
    // Each side is raised to at least 1, so a size of {0, 50} is painted 1 by 50.
    case AdFormat::Banner: return Paint({std::max(bannerSize.width, 1), std::max(bannerSize.height, 1)}, variant);
    case AdFormat::Interstitial: return Paint(kInterstitial, variant);
    case AdFormat::Rewarded: return Paint(kVideo, variant);
    case AdFormat::Native: return Paint(kNativeImage, variant);
  }
  // Reached only by a value outside the four cases, such as a cast integer; it has used up a
  // variant too.
  return Paint(kInterstitial, variant);
}

std::shared_ptr<UnifiedNativeAd> TestCreatives::NativeAd(const std::string& unitId) {
  const int variant = served_++;
  // The texts repeat after three ads in a row: variant 4 takes sample 4 % 3 = 1, the paper planes.
  const NativeSample& s = kNativeSamples[static_cast<size_t>(variant) % kNativeSamples.size()];
  NativeAdAssets assets;
  assets.headline = s.headline;
  assets.body = s.body;
  assets.callToAction = s.callToAction;
  assets.advertiser = s.advertiser;
  assets.price = s.price;
  assets.store = s.store;
  assets.starRating = s.stars;
  // One variant on from the main image, so the two pictures of an ad are painted with different
  // numbers.
  assets.icon = Paint(kNativeIcon, variant + 1);
  assets.images.push_back(Paint(kNativeImage, variant));
  assets.adChoicesLogo = Paint(kAdChoicesLogo, kAdChoicesPalette);
  return std::make_shared<UnifiedNativeAd>(std::move(assets), unitId);
}

}  // namespace sdk
