#include "sdk/ads/local/TestCreatives.h"

#include "sdk/ads/UnifiedNativeAd.h"

#include <gtest/gtest.h>

// Ads in a row look different, a native ad taking its turn too; a restarted
// run draws the same pictures again, as screenshots and replays expect.
TEST(TestCreativesTest, EachAdGetsTheNextPictureAndARestartRepeatsThem) {
  sdk::TestCreatives creatives;
  const auto first = creatives.Picture(sdk::AdFormat::Interstitial);
  const auto second = creatives.Picture(sdk::AdFormat::Interstitial);
  const auto native = creatives.NativeAd("ca-app-pub-0000000000000000/0000000004");
  const auto fourth = creatives.Picture(sdk::AdFormat::Interstitial);
  EXPECT_NE(first->pixels, second->pixels);
  EXPECT_NE(second->pixels, fourth->pixels);
  EXPECT_NE(first->pixels, fourth->pixels) << "the native ad took the third picture";

  const auto banner = creatives.Picture(sdk::AdFormat::Banner, sdk::AdSize::Banner);
  EXPECT_EQ(banner->width, 320);
  EXPECT_EQ(banner->height, 50);

  creatives.Restart();
  EXPECT_EQ(creatives.Picture(sdk::AdFormat::Interstitial)->pixels, first->pixels);
  EXPECT_EQ(creatives.Picture(sdk::AdFormat::Interstitial)->pixels, second->pixels);
  EXPECT_EQ(creatives.NativeAd("ca-app-pub-0000000000000000/0000000004")->GetHeadlineText(), native->GetHeadlineText());
}
