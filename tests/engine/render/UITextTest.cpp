#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/UIDrawList.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace engine {
namespace {

// Sums half the absolute cross product of each triangle's edges, taking the vertices three at a
// time. The absolute value makes winding irrelevant, but overlapping triangles count twice, so a
// fill that draws over itself shows up as too large. An empty list gives 0.
float Area(const UIDrawList& list) {
  float a = 0;
  const auto& v = list.vertices();
  for (size_t i = 0; i + 2 < v.size(); i += 3) {
    Vector2 e1 = v[i + 1].position - v[i].position, e2 = v[i + 2].position - v[i].position;
    a += Mathf::Abs(e1.x * e2.y - e1.y * e2.x) * 0.5f;
  }
  return a;
}

TEST(UIDrawList, RadialFillCoversItsShareOfTheRect) {
  // At multiples of 45 degrees the covered share of a square is exactly the amount.
  for (float amount : {0.0f, 0.125f, 0.25f, 0.5f, 0.625f, 0.875f, 1.0f}) {
    UIDrawList list;
    UIQuad q;
    q.rect = Rect(100, 100, 80, 80);
    q.fillMethod = FillMethod::Radial360;
    q.fillAmount = amount;
    list.AddQuad(q);
    // The square is 80 * 80 = 6400, so an amount of 0.125 should cover 800 and an amount of 0
    // nothing.
    EXPECT_NEAR(Area(list), 6400.0f * amount, 1.0f) << amount;
  }
}

TEST(UIDrawList, FillsStartAtTheirOriginAndRunTheirWay) {
  struct Case {
    FillMethod method;
    int origin;
    bool clockwise;
    Rect covered;  // where every vertex must lie
  };
  const Rect r(0, 0, 100, 50);
  // A quarter of the 100 by 50 rect is 25 wide when horizontal, starting at x = 75 from the right,
  // and 12.5 high when vertical, starting at y = 37.5 from the top. A radial quarter is one 50 by
  // 25 quadrant, and turning the other way picks its mirror image.
  const Case cases[] = {
      {FillMethod::Horizontal, FillOrigin::Left, true, Rect(0, 0, 25, 50)},
      {FillMethod::Horizontal, FillOrigin::Right, true, Rect(75, 0, 25, 50)},
      {FillMethod::Vertical, FillOrigin::Bottom, true, Rect(0, 0, 100, 12.5f)},
      {FillMethod::Vertical, FillOrigin::Top, true, Rect(0, 37.5f, 100, 12.5f)},
      // A quarter from the bottom, clockwise (y up): the lower-left quarter.
      {FillMethod::Radial360, FillOrigin::RadialBottom, true, Rect(0, 0, 50, 25)},
      {FillMethod::Radial360, FillOrigin::RadialBottom, false, Rect(50, 0, 50, 25)},
      {FillMethod::Radial360, FillOrigin::RadialTop, true, Rect(50, 25, 50, 25)},
  };
  for (const Case& c : cases) {
    UIDrawList list;
    UIQuad q;
    q.rect = r;
    q.fillMethod = c.method;
    q.fillOrigin = c.origin;
    q.fillClockwise = c.clockwise;
    q.fillAmount = 0.25f;
    list.AddQuad(q);
    // Without this an empty list would pass the vertex loop below unchecked.
    ASSERT_FALSE(list.empty());
    for (const UIVertex& v : list.vertices()) {
      EXPECT_GE(v.position.x, c.covered.xMin() - 1e-3f);
      EXPECT_LE(v.position.x, c.covered.xMax() + 1e-3f);
      EXPECT_GE(v.position.y, c.covered.yMin() - 1e-3f);
      EXPECT_LE(v.position.y, c.covered.yMax() + 1e-3f);
      // Texture coordinates follow the position, so the image is cut, not squeezed.
      EXPECT_NEAR(v.uv.x, v.position.x / 100.0f, 1e-4f);
      EXPECT_NEAR(v.uv.y, v.position.y / 50.0f, 1e-4f);
    }
    // Each covered rect has this same area, 1250, so a fill that stays inside it but is too small
    // fails here.
    EXPECT_NEAR(Area(list), 5000.0f * 0.25f, 1.0f);
  }
}

// Five quads give four batches: the first two share white texture, program and no clipping, and
// each later one changes some state from the quad before it.
TEST(UIDrawList, BatchesRunsThatShareStateAndKeepsOrder) {
  auto tex = Texture::Solid(Color::red(), 2);
  auto gray = Material::Create("UIEffect/ImageGray", Color(1, 1, 1, 0.5f));
  UIDrawList list;
  list.AddRect(Rect(0, 0, 10, 10), Color::white());
  list.AddRect(Rect(10, 0, 10, 10), Color::blue());
  UIQuad a;
  a.rect = Rect(0, 0, 5, 5);
  a.texture = tex;
  list.AddQuad(a);
  a.material = gray;
  list.AddQuad(a);
  a.material = nullptr;
  a.clipped = true;
  a.clipRect = Rect(0, 0, 3, 3);
  list.AddQuad(a);
  ASSERT_EQ(list.batches().size(), 4u);
  // Two quads of two triangles each, with no shared vertices: 2 * 6 = 12.
  EXPECT_EQ(list.batches()[0].vertexCount, 12);
  EXPECT_EQ(list.batches()[0].texture, Texture::White());
  EXPECT_EQ(list.batches()[1].texture, tex);
  EXPECT_EQ(list.batches()[2].program, ShaderProgram::UIGray);
  // The material's colour multiplies the quad's.
  EXPECT_FLOAT_EQ(list.vertices()[list.batches()[2].firstVertex].color.a, 0.5f);
  EXPECT_TRUE(list.batches()[3].clipped);
  EXPECT_EQ(list.itemCount(), 5);
}

// Splits the same five quads over three lists and expects the joined result to equal the list
// built in one go. Batches in a piece count firstVertex from that piece's own start, so appending
// has to shift them by the vertices already there.
TEST(UIDrawList, AppendedPiecesMatchOneListBuiltInOrder) {
  auto tex = Texture::Solid(Color::red(), 2);
  std::vector<UIQuad> quads(5);
  quads[0].rect = Rect(0, 0, 10, 10);
  quads[1].rect = Rect(10, 0, 10, 10);  // same batch as the first: joins it across pieces
  quads[2].rect = Rect(0, 10, 8, 8);
  quads[2].texture = tex;
  quads[2].fillMethod = FillMethod::Radial360;
  quads[2].fillAmount = 0.6f;
  quads[3].rect = Rect(5, 5, 4, 4);
  quads[3].texture = tex;
  quads[3].clipped = true;
  quads[3].clipRect = Rect(0, 0, 6, 6);
  // Has the state of the first two quads but comes after others, so it must open a batch of its
  // own; merging it back would change the drawing order.
  quads[4].rect = Rect(1, 1, 2, 2);
  UIDrawList whole;
  for (const UIQuad& q : quads) whole.AddQuad(q);

  UIDrawList pieces[3], joined;
  pieces[0].AddQuad(quads[0]);
  pieces[1].AddQuad(quads[1]);
  pieces[1].AddQuad(quads[2]);
  pieces[2].AddQuad(quads[3]);
  pieces[2].AddQuad(quads[4]);
  joined.AddQuad(quads[0]);
  joined.Clear();  // appending starts from what is there, here nothing
  for (const UIDrawList& p : pieces) joined.Append(p);
  // An empty piece must add no item, vertex or batch.
  joined.Append(UIDrawList());

  EXPECT_EQ(joined.itemCount(), whole.itemCount());
  ASSERT_EQ(joined.vertices().size(), whole.vertices().size());
  for (size_t i = 0; i < whole.vertices().size(); ++i) {
    EXPECT_EQ(joined.vertices()[i].position, whole.vertices()[i].position) << i;
    EXPECT_EQ(joined.vertices()[i].uv, whole.vertices()[i].uv) << i;
  }
  ASSERT_EQ(joined.batches().size(), whole.batches().size());
  for (size_t i = 0; i < whole.batches().size(); ++i) {
    EXPECT_EQ(joined.batches()[i].texture, whole.batches()[i].texture) << i;
    EXPECT_EQ(joined.batches()[i].clipped, whole.batches()[i].clipped) << i;
    EXPECT_EQ(joined.batches()[i].firstVertex, whole.batches()[i].firstVertex) << i;
    EXPECT_EQ(joined.batches()[i].vertexCount, whole.batches()[i].vertexCount) << i;
  }
}

// A quarter turn sends (x, y) to (-y, x), so the far corner (10, 20) lands on (-20, 10): x runs
// from -20 to 0 and y from 0 to 10.
TEST(UIDrawList, RotationTurnsAboutThePivot) {
  UIDrawList list;
  UIQuad q;
  q.rect = Rect(0, 0, 10, 20);
  q.pivot = Vector2(0, 0);
  q.rotation = 90.0f;
  list.AddQuad(q);
  for (const UIVertex& v : list.vertices()) {
    EXPECT_LE(v.position.x, 1e-4f);  // turned counter-clockwise onto the left
    EXPECT_GE(v.position.y, -1e-4f);
    EXPECT_LE(v.position.y, 10.0001f);
  }
}

class FontTest : public ::testing::Test {
 protected:
  std::shared_ptr<Font> font = Font::Default();
};

TEST_F(FontTest, LoadsTheSystemFont) {
  ASSERT_TRUE(font->valid()) << font->error();
  EXPECT_EQ(font->path(), Font::kDefaultPath);
  EXPECT_GT(font->atlas()->width(), 0);
  // Compares pointers: a second load of the same path must return the same Font object.
  EXPECT_EQ(Font::Load(Font::kDefaultPath), font);  // loaded once
}

// The glyphs are drawn into the atlas only once its pixels are read, exactly
// where layout put them.
TEST_F(FontTest, GlyphsAreDrawnWhenTheAtlasIsFirstReadWhereLayoutExpectsThem) {
  // Another spelling of the path: a font of its own, whatever other tests drew.
  auto fresh = Font::Load("/usr/share/fonts/truetype/dejavu/../dejavu/DejaVuSans-Bold.ttf");
  ASSERT_TRUE(fresh->valid()) << fresh->error();
  ASSERT_NE(fresh, font);
  EXPECT_FALSE(fresh->atlas()->pixelsMade());
  TextStyle style;
  style.fontSize = 40;
  const TextLayout layout = fresh->Layout("Coins", Rect(0, 0, 400, 100), style);
  ASSERT_EQ(layout.glyphs.size(), 5u);
  EXPECT_FALSE(fresh->atlas()->pixelsMade()) << "layout needs no pixels";

  Log::StartCapture();
  const Texture& atlas = *fresh->atlas();
  const std::vector<uint8_t>& pixels = atlas.pixels();
  const std::vector<std::string> logged = Log::Captured();
  Log::StopCapture();
  EXPECT_TRUE(atlas.pixelsMade());
  EXPECT_TRUE(logged.empty()) << logged.front();
  ASSERT_EQ(pixels.size(), static_cast<size_t>(atlas.width()) * atlas.height() * 4);
  // Each glyph's own piece of the atlas holds its ink.
  for (const TextGlyph& g : layout.glyphs) {
    const int x0 = static_cast<int>(g.uv.x * atlas.width()),
              x1 = static_cast<int>((g.uv.x + g.uv.width) * atlas.width());
    int y0 = static_cast<int>(g.uv.y * atlas.height()), y1 = static_cast<int>((g.uv.y + g.uv.height) * atlas.height());
    if (y1 < y0) std::swap(y0, y1);
    int ink = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) ink += atlas.GetPixel(x, y).a > 128 ? 1 : 0;
    EXPECT_GT(ink, 20) << "a glyph's piece of the atlas is empty";
  }
}

TEST_F(FontTest, MeasuresAndWraps) {
  ASSERT_TRUE(font->valid());
  const Vector2 one = font->Measure("Coins", 40);
  const Vector2 two = font->Measure("Coins Coins", 40);
  EXPECT_GT(one.x, 40.0f);
  // More than double, because the space between the words has a width too.
  EXPECT_GT(two.x, one.x * 2);
  EXPECT_NEAR(one.y, font->LineHeight(40), 1e-3f);
  // Twice the size is twice the width.
  EXPECT_NEAR(font->Measure("Coins", 80).x, one.x * 2, 1.0f);
  // Narrower than two words: they go on two lines.
  const Vector2 wrapped = font->Measure("Coins Coins", 40, one.x * 1.5f);
  EXPECT_NEAR(wrapped.y, font->LineHeight(40) * 2, 1e-3f);
  EXPECT_NEAR(wrapped.x, one.x, 0.5f);
  EXPECT_NEAR(font->Measure("a\nb\nc", 20).y, font->LineHeight(20) * 3, 1e-3f);
}

TEST_F(FontTest, LayoutAlignsInsideTheRect) {
  ASSERT_TRUE(font->valid());
  const Rect rect(100, 200, 300, 100);
  struct Case {
    TextAnchor anchor;
    float expectLeft;  // where the text's left edge should be, roughly
  };
  // The expected left edges follow from this width: 100 + 300 = 400 is the rect's right edge, so
  // right-aligned text starts at 400 - w, and centred text has half of the leftover 300 - w before
  // it.
  const float w = font->Measure("Shop", 30).x;
  for (const Case& c : {Case{TextAnchor::UpperLeft, 100}, Case{TextAnchor::MiddleCenter, 100 + (300 - w) / 2},
                        Case{TextAnchor::LowerRight, 400 - w}}) {
    TextStyle style;
    style.fontSize = 30;
    style.alignment = c.anchor;
    TextLayout layout = font->Layout("Shop", rect, style);
    ASSERT_EQ(layout.glyphs.size(), 4u);
    // Starting from reversed extremes lets the first glyph replace all four values; the glyph
    // count asserted above makes sure there is one.
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    for (const TextGlyph& g : layout.glyphs) {
      left = std::min(left, g.rect.xMin());
      right = std::max(right, g.rect.xMax());
      bottom = std::min(bottom, g.rect.yMin());
      top = std::max(top, g.rect.yMax());
    }
    EXPECT_NEAR(left, c.expectLeft, 4.0f) << static_cast<int>(c.anchor);
    EXPECT_LE(right, rect.xMax() + 2.0f);
    EXPECT_GE(bottom, rect.yMin() - 1.0f);
    EXPECT_LE(top, rect.yMax() + 1.0f);
  }
}

// A failed load still returns a Font object, so callers test valid() and not the pointer. Such a
// font measures as zero and adds no vertices to a list.
TEST(FontMissing, LogsTheFileAndDrawsNothing) {
  Log::StartCapture();
  auto font = Font::Load("/nonexistent/fonts/Missing-Bold.ttf");
  auto lines = Log::Captured();
  Log::StopCapture();
  EXPECT_FALSE(font->valid());
  EXPECT_NE(font->error().find("/nonexistent/fonts/Missing-Bold.ttf"), std::string::npos);
  // Has to stop the test here, since back() on an empty vector is undefined.
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("/nonexistent/fonts/Missing-Bold.ttf"), std::string::npos) << lines.back();
  EXPECT_EQ(font->Measure("Hello", 30), Vector2::zero());
  UIDrawList list;
  UIText t;
  t.text = "Hello";
  t.rect = Rect(0, 0, 100, 40);
  t.font = font;
  EXPECT_EQ(list.AddText(t), Vector2::zero());
  EXPECT_TRUE(list.empty());
}

TEST(Utf8, DecodesAndReplacesBadBytes) {
  EXPECT_EQ(DecodeUtf8("A\xC3\xA9\xE2\x82\xAC"), (std::vector<uint32_t>{'A', 0xE9, 0x20AC}));
  EXPECT_EQ(DecodeUtf8("\xFF"
                       "b\xE2\x82"),
            (std::vector<uint32_t>{0xFFFD, 'b', 0xFFFD, 0xFFFD}));
}

}  // namespace
}  // namespace engine
