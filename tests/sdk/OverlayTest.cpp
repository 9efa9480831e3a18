/*
 * Tests that the ad overlay's renderer builds a draw list matching what the ad network has on
 * screen. A test moves the network's clock by hand, runs a Frame, and reads the list that frame
 * left behind. Pieces turns the list's vertices back into rectangles, which the tests pick out by
 * colour or texture and compare with the rectangles AdOverlay::Current reports. Dump checks
 * nothing; it paints the same list into a picture for a person to look at.
 */
#include "SdkFixture.h"

#include "sdk/ads/AdOverlay.h"
#include "sdk/ads/AdOverlayRenderer.h"
#include "sdk/ads/BannerView.h"
#include "sdk/ads/InterstitialAd.h"
#include "sdk/ads/RewardedAd.h"

#include "engine/render/RenderDevice.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using sdk::AdOverlay;
using sdk::AdOverlayRenderer;

namespace {

// One quad of the list (every item here, glyphs included, is two triangles).
struct Piece {
  engine::Rect bounds;
  // Taken from the quad's first vertex, so a quad shaded from corner to corner would be known by
  // that one colour.
  engine::Color color;
  std::shared_ptr<engine::Texture> texture;
};

std::vector<Piece> Pieces(const engine::UIDrawList& list) {
  std::vector<Piece> out;
  const auto& vs = list.vertices();
  for (const engine::UIBatch& b : list.batches()) {
    // Steps one quad, six vertices, at a time within the batch: firstVertex 12 with vertexCount 12
    // gives quads at 12 and 18. Fewer than six vertices left over are skipped rather than read
    // past the batch.
    for (int i = b.firstVertex; i + 6 <= b.firstVertex + b.vertexCount; i += 6) {
      // The box grows from the first vertex over all six, so the order in which the renderer emits
      // the corners does not matter.
      float x0 = vs[i].position.x, x1 = x0, y0 = vs[i].position.y, y1 = y0;
      for (int k = i; k < i + 6; ++k) {
        x0 = std::min(x0, vs[k].position.x);
        x1 = std::max(x1, vs[k].position.x);
        y0 = std::min(y0, vs[k].position.y);
        y1 = std::max(y1, vs[k].position.y);
      }
      out.push_back({{x0, y0, x1 - x0, y1 - y0}, vs[i].color, b.texture});
    }
  }
  return out;
}

std::vector<Piece> WithColor(const std::vector<Piece>& pieces, const engine::Color& c) {
  std::vector<Piece> out;
  for (const Piece& p : pieces) {
    // The match is exact, so a piece counts only if the renderer's colour constant reached the
    // vertices unchanged, alpha included.
    if (p.color == c) out.push_back(p);
  }
  return out;
}

// MR_AD_OVERLAY_DUMP=DIR writes each list as DIR/<name>.ppm, drawn in
// software over a plain gradient, to look at what the overlay shows.
void Dump(const engine::UIDrawList& list, const std::string& name) {
  const char* dir = std::getenv("MR_AD_OVERLAY_DUMP");
  if (dir == nullptr || *dir == '\0') return;
  const int W = engine::Screen::width, H = engine::Screen::height;
  // Three floats per pixel, with row 0 at the bottom as in the overlay's coordinates; the rows are
  // turned round only when written out.
  std::vector<float> px(static_cast<size_t>(W) * H * 3);
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      float* p = &px[(static_cast<size_t>(y) * W + x) * 3];
      p[0] = 0.3f;
      p[1] = 0.5f + 0.3f * static_cast<float>(y) / static_cast<float>(H);
      p[2] = 0.8f;
    }
  }
  const auto& vs = list.vertices();
  for (const engine::UIBatch& b : list.batches()) {
    const engine::Texture& tex = *b.texture;
    const auto& tp = tex.pixels();
    for (int i = b.firstVertex; i + 3 <= b.firstVertex + b.vertexCount; i += 3) {
      const engine::UIVertex& a = vs[i];
      const engine::UIVertex& c1 = vs[i + 1];
      const engine::UIVertex& c2 = vs[i + 2];
      // Twice the signed area of the triangle p, q, (x, y): for p (0, 0), q (4, 0) and the point
      // (0, 3) it is 12. The sign tells on which side of the line p to q the point lies.
      auto edge = [](engine::Vector2 p, engine::Vector2 q, float x, float y) {
        return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x);
      };
      const float area = edge(a.position, c1.position, c2.position.x, c2.position.y);
      // A triangle without area covers no pixel and would make the weights below divide by zero.
      if (area == 0.0f) continue;
      // The triangle's box is cut to the screen, so a quad reaching past an edge never indexes
      // outside px.
      const int minX = std::max(0, static_cast<int>(std::min({a.position.x, c1.position.x, c2.position.x})));
      const int maxX = std::min(W - 1, static_cast<int>(std::max({a.position.x, c1.position.x, c2.position.x})));
      const int minY = std::max(0, static_cast<int>(std::min({a.position.y, c1.position.y, c2.position.y})));
      const int maxY = std::min(H - 1, static_cast<int>(std::max({a.position.y, c1.position.y, c2.position.y})));
      for (int y = minY; y <= maxY; ++y) {
        for (int x = minX; x <= maxX; ++x) {
          const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
          // Each weight comes from the edge opposite its vertex. Dividing by the signed area makes
          // the weights positive inside the triangle whichever way it winds, so one test for
          // negatives serves both windings.
          const float w0 = edge(c1.position, c2.position, fx, fy) / area;
          const float w1 = edge(c2.position, a.position, fx, fy) / area;
          const float w2 = 1.0f - w0 - w1;
          if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) continue;
          const float u = w0 * a.uv.x + w1 * c1.uv.x + w2 * c2.uv.x;
          const float v = w0 * a.uv.y + w1 * c1.uv.y + w2 * c2.uv.y;
          // At u = 1 a 320-pixel texture would give column 320, one past the last; the clamp makes
          // it 319.
          const int tx = std::clamp(static_cast<int>(u * static_cast<float>(tex.width())), 0, tex.width() - 1);
          const int ty = std::clamp(static_cast<int>(v * static_cast<float>(tex.height())), 0, tex.height() - 1);
          const uint8_t* t = &tp[(static_cast<size_t>(ty) * tex.width() + tx) * 4];
          const float alpha = a.color.a * t[3] / 255.0f;
          float* p = &px[(static_cast<size_t>(y) * W + x) * 3];
          const float src[3] = {a.color.r * t[0] / 255.0f, a.color.g * t[1] / 255.0f, a.color.b * t[2] / 255.0f};
          // Blends over what earlier triangles left in px, so the order of the list is the order
          // of painting and a later item covers an earlier one.
          for (int k = 0; k < 3; ++k) p[k] = p[k] * (1.0f - alpha) + src[k] * alpha;
        }
      }
    }
  }
  std::filesystem::create_directories(dir);
  std::ofstream out(std::filesystem::path(dir) / (name + ".ppm"), std::ios::binary);
  out << "P6\n" << W << " " << H << "\n255\n";
  for (int y = H - 1; y >= 0; --y) {  // PPM rows run top to bottom
    for (int x = 0; x < W; ++x) {
      const float* p = &px[(static_cast<size_t>(y) * W + x) * 3];
      // Adding 0.5 before the cut to an integer rounds to the nearest byte: 0.5 becomes 128, and
      // 1.0 stays 255.
      for (int k = 0; k < 3; ++k) out.put(static_cast<char>(std::clamp(p[k], 0.0f, 1.0f) * 255.0f + 0.5f));
    }
  }
}

class OverlayTest : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    engine::RenderDevice::UseNull();
    AdOverlayRenderer::Install();
  }
  // The renderer's own list, not a copy. Pieces copies out what a test wants to compare across
  // frames.
  static const engine::UIDrawList& Drawn() { return AdOverlayRenderer::lastList(); }
};

}  // namespace

TEST_F(OverlayTest, NothingOnScreenDrawsNothing) {
  Frame();
  EXPECT_TRUE(Drawn().empty());
  EXPECT_EQ(Drawn().itemCount(), 0);

  // A banner still loading shows nothing either.
  sdk::BannerView banner("ca-app-pub-0000000000000000/0000000003", sdk::AdSize::Banner, sdk::AdPosition::Bottom);
  banner.LoadAd(Request());
  // Half of the one-second load latency, so the answer is still to come.
  Net().AdvanceTime(0.5);
  Frame();
  EXPECT_TRUE(Drawn().empty());
}

TEST_F(OverlayTest, LoadedBannerIsOneTexturedQuadAtItsRect) {
  sdk::BannerView banner("ca-app-pub-0000000000000000/0000000003", sdk::AdSize::Banner, sdk::AdPosition::Bottom);
  banner.LoadAd(Request());
  Net().AdvanceTime(1.0);
  Frame();

  const AdOverlay::View view = AdOverlay::Current();
  ASSERT_EQ(view.banners.size(), 1u);
  const auto pieces = Pieces(Drawn());
  ASSERT_EQ(pieces.size(), 1u);
  // The 960 pixel wide banner leaves (1080 - 960) / 2 = 60 pixels on each side, and y = 0 is the
  // bottom edge.
  EXPECT_EQ(pieces[0].bounds, engine::Rect(60, 0, 960, 150));
  ASSERT_NE(pieces[0].texture, nullptr);
  // The texture keeps the creative's own size; the quad stretches it three times to fill the
  // rectangle.
  EXPECT_EQ(pieces[0].texture->width(), 320);
  EXPECT_EQ(pieces[0].texture->height(), 50);
  EXPECT_EQ(pieces[0].texture->pixels(), view.banners[0].creative->pixels);
  Dump(Drawn(), "banner");

  // Later frames draw the same upload.
  Frame();
  Frame();
  EXPECT_EQ(Pieces(Drawn()).at(0).texture, pieces[0].texture);
  EXPECT_EQ(AdOverlayRenderer::cachedTextures(), 1u);

  banner.Hide();
  Frame();
  EXPECT_TRUE(Drawn().empty());
}

TEST_F(OverlayTest, TextureCacheFollowsTheCreative) {
  Configure([](sdk::AdNetworkSettings& s) { s.bannerRefresh = 10.0; });
  sdk::BannerView banner("ca-app-pub-0000000000000000/0000000003", sdk::AdSize::Banner, sdk::AdPosition::Bottom);
  banner.LoadAd(Request());
  Net().AdvanceTime(1.0);
  Frame();
  // Holding the pointer keeps the first texture alive, so the second cannot turn up at the same
  // address and pass for it.
  const auto first = Pieces(Drawn()).at(0).texture;

  // Ten seconds until the refresh asks again and one more for the answer: loaded at 1, asked at
  // 11, answered at 12.
  Net().AdvanceTime(11.0);  // the refresh brings a new creative
  Frame();
  const auto second = Pieces(Drawn()).at(0).texture;
  EXPECT_NE(second, first);
  EXPECT_EQ(AdOverlayRenderer::TextureFor(AdOverlay::Current().banners.at(0).creative), second);
  EXPECT_EQ(AdOverlayRenderer::cachedTextures(), 1u) << "the old creative's texture is let go";
}

TEST_F(OverlayTest, RewardedProgressFillFollowsTheVideo) {
  Configure([](sdk::AdNetworkSettings& s) { s.videoLength = 10.0; });
  sdk::RewardedAd ad("ca-app-pub-0000000000000000/0000000002");
  ad.LoadAd(Request());
  Net().AdvanceTime(1.0);
  ad.Show();

  const engine::Rect bar = AdOverlay::Current().progressBar;
  // Runs a frame and returns the right end of the fill. A lambda that returns a value cannot use
  // ASSERT, so a missing fill is reported by EXPECT and returns -1, which no expected position
  // matches.
  auto fillEnd = [&] {
    Frame();
    const auto fills = WithColor(Pieces(Drawn()), AdOverlayRenderer::kProgressFill);
    EXPECT_EQ(fills.size(), 1u);
    if (fills.empty()) return -1.0f;
    EXPECT_FLOAT_EQ(fills[0].bounds.x, bar.x);
    EXPECT_FLOAT_EQ(fills[0].bounds.height, bar.height);
    return fills[0].bounds.xMax();
  };

  Net().AdvanceTime(2.5);
  EXPECT_NEAR(fillEnd(), bar.x + bar.width * 0.25f, 0.01f);
  // 2.5 + 5.0 seconds of a ten-second video is three quarters.
  Net().AdvanceTime(5.0);
  EXPECT_NEAR(fillEnd(), bar.x + bar.width * 0.75f, 0.01f);
  Dump(Drawn(), "rewarded");

  // The track spans the whole bar and the creative is drawn from its texture.
  const auto pieces = Pieces(Drawn());
  const auto tracks = WithColor(pieces, AdOverlayRenderer::kProgressTrack);
  ASSERT_EQ(tracks.size(), 1u);
  EXPECT_EQ(tracks[0].bounds, bar);
  const auto creative = AdOverlayRenderer::TextureFor(AdOverlay::Current().creative);
  EXPECT_EQ(std::count_if(pieces.begin(), pieces.end(), [&](const Piece& p) { return p.texture == creative; }), 1);

  // The clock is now at 12.5 seconds, past the video's end: the fill stops at the end of the bar,
  // and the ad stays up to be drawn.
  Net().AdvanceTime(5.0);
  EXPECT_NEAR(fillEnd(), bar.xMax(), 0.01f);
  EXPECT_TRUE(AdOverlay::Current().rewardEarned);
  Dump(Drawn(), "rewarded-earned");
}

TEST_F(OverlayTest, CloseButtonOnlyOnceItIsShown) {
  Configure([](sdk::AdNetworkSettings& s) { s.interstitialCloseDelay = 3.0; });
  sdk::InterstitialAd ad("ca-app-pub-0000000000000000/0000000001");
  ad.LoadAd(Request());
  Net().AdvanceTime(1.0);
  ad.Show();
  Net().AdvanceTime(2.5);
  Frame();

  const AdOverlay::View view = AdOverlay::Current();
  ASSERT_FALSE(view.closeButtonVisible);
  auto pieces = Pieces(Drawn());
  EXPECT_TRUE(WithColor(pieces, AdOverlayRenderer::kCloseButton).empty());
  // The countdown takes the close button's place, so just one of the two is drawn in any frame
  // checked here.
  auto countdown = WithColor(pieces, AdOverlayRenderer::kCountdown);
  ASSERT_EQ(countdown.size(), 1u);
  EXPECT_EQ(countdown[0].bounds, view.closeButton);
  auto backdrop = WithColor(pieces, AdOverlayRenderer::kBackdrop);
  ASSERT_EQ(backdrop.size(), 1u);
  EXPECT_EQ(backdrop[0].bounds, view.screen);
  Dump(Drawn(), "interstitial-countdown");

  // Brings the ad to exactly 3.0 seconds, the full delay, which is enough for the button to
  // appear.
  Net().AdvanceTime(0.5);
  Frame();
  pieces = Pieces(Drawn());
  auto close = WithColor(pieces, AdOverlayRenderer::kCloseButton);
  ASSERT_EQ(close.size(), 1u);
  EXPECT_EQ(close[0].bounds, view.closeButton);
  EXPECT_TRUE(WithColor(pieces, AdOverlayRenderer::kCountdown).empty());
  Dump(Drawn(), "interstitial-close");

  // The tap alone takes the ad down; the network's clock does not move before the next frame.
  EXPECT_TRUE(AdOverlay::HandleTap(view.closeButton.center()));
  Frame();
  EXPECT_TRUE(Drawn().empty());
}
