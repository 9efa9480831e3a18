/*
 * Turns a TrueType file into a single glyph atlas holding several baked sizes, and turns UTF-8
 * strings into positioned quads that point into it. Loading only packs and places the glyphs;
 * their pixels are drawn later by a callback the atlas holds, from a copy of the same placement
 * data. Layout decodes the text, breaks it into lines, picks a baked size and emits one quad per
 * visible glyph, remembering recent results. Measuring shares the decoding and line breaking. A
 * font that failed to load stays a usable object whose measurements and layouts come back empty.
 */
#include "engine/render/Font.h"

#include "engine/core/Log.h"
#include "engine/render/FontCharacters.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

namespace engine {

namespace {

// Baked sizes: layout picks the smallest one at least as large as asked,
// so glyphs are scaled down, which stays crisp.
constexpr int kSizes[] = {24, 48, 96};

std::vector<int> CodePoints() {
  // The order built here is the index order of every glyph array, and Index searches it by
  // bisection, so kFontCharacters has to list its inclusive ranges ascending and without overlap.
  std::vector<int> cps;
  for (const auto& [first, last] : kFontCharacters) {
    for (int c = first; c <= last; ++c) cps.push_back(c);
  }
  return cps;
}

// PlaceGlyphs and both stbtt_PackBegin calls must use the same padding, or the placed boxes and
// the drawn ones drift apart.
constexpr int kPadding = 1;

// The glyph boxes and offsets of one packed range, as stbtt_PackFontRangesRenderIntoRects
// leaves them, without drawing: layout needs them now, the pixels only a GPU.
void PlaceGlyphs(const stbtt_fontinfo& info, const stbtt_pack_range& range, const stbrp_rect* rects,
                 stbtt_packedchar* out) {
  // Every value below repeats the library's own arithmetic step by step, because Draw later
  // compares the two results byte for byte.
  const float scale = stbtt_ScaleForPixelHeight(&info, range.font_size);
  const int hOver = range.h_oversample, vOver = range.v_oversample;
  const float recipH = 1.0f / static_cast<float>(hOver), recipV = 1.0f / static_cast<float>(vOver);
  // Recentres what oversampling smears sideways: the shift is -0.25 pixel for an oversampling of 2
  // and 0 for 1.
  const float subX = stbtt__oversample_shift(hOver), subY = stbtt__oversample_shift(vOver);
  // Index of the glyph that stands in for characters the font lacks. It starts afresh for each
  // range, as ranges are gathered and drawn one call at a time.
  int missing = -1;
  for (int j = 0; j < range.num_chars; ++j) {
    const stbrp_rect& r = rects[j];
    stbtt_packedchar& bc = out[j];
    if (r.was_packed && r.w != 0 && r.h != 0) {
      const int glyph = stbtt_FindGlyphIndex(&info, range.array_of_unicode_codepoints[j]);
      // The packed rectangle includes padding on its left and top. One at x 10 that is 13 wide
      // holds a glyph box starting at 11 and 12 wide.
      const int x = r.x + kPadding, y = r.y + kPadding, w = r.w - kPadding, h = r.h - kPadding;
      int advance = 0, lsb = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      stbtt_GetGlyphHMetrics(&info, glyph, &advance, &lsb);
      stbtt_GetGlyphBitmapBox(&info, glyph, scale * static_cast<float>(hOver), scale * static_cast<float>(vOver), &x0,
                              &y0, &x1, &y1);
      bc.x0 = static_cast<unsigned short>(static_cast<stbtt_int16>(x));
      bc.y0 = static_cast<unsigned short>(static_cast<stbtt_int16>(y));
      bc.x1 = static_cast<unsigned short>(static_cast<stbtt_int16>(x + w));
      bc.y1 = static_cast<unsigned short>(static_cast<stbtt_int16>(y + h));
      bc.xadvance = scale * static_cast<float>(advance);
      // The box is in oversampled pixels, the offsets in baked ones. With an oversampling of 2, x0
      // = 3 and w = 12, xoff is 3 * 0.5 - 0.25 = 1.25 and xoff2 is 15 * 0.5 - 0.25 = 7.25.
      bc.xoff = static_cast<float>(x0) * recipH + subX;
      bc.yoff = static_cast<float>(y0) * recipV + subY;
      bc.xoff2 = static_cast<float>(x0 + w) * recipH + subX;
      bc.yoff2 = static_cast<float>(y0 + h) * recipV + subY;
      if (glyph == 0) missing = j;
    } else if (r.was_packed && r.w == 0 && r.h == 0 && missing >= 0) {
      // Further missing characters get an empty rectangle and share the box of the first one.
      bc = out[missing];
    } else {
      // A zeroed entry has x1 equal to x0, which LayoutNow takes as nothing to draw.
      bc = stbtt_packedchar{};
    }
  }
}

// What the atlas needs to draw its glyphs later.
struct GlyphDrawing {
  // Shared with the font because info points into these bytes, and the atlas may be read after the
  // font is gone.
  std::shared_ptr<std::vector<unsigned char>> ttf;
  stbtt_fontinfo info{};
  std::vector<int> codepoints;
  // The pointers inside still refer to the font's arrays, so Draw replaces both of them before
  // use.
  std::vector<stbtt_pack_range> ranges;  // with the oversampling they were placed with
  // One flat array: the rectangles of range i start at i * codepoints.size(). Rendering shifts
  // them in place by the padding, so they serve for one drawing only.
  std::vector<stbrp_rect> rects;
  std::vector<std::vector<stbtt_packedchar>> placed;  // what layout uses, to check the drawing against
  int width = 0, height = 0;
  std::string path;

  // Renders coverage into a one-channel bitmap, then widens it to white RGBA with the coverage as
  // alpha.
  void Draw(std::vector<uint8_t>& rgba) {
    std::vector<unsigned char> alpha(static_cast<size_t>(width) * height, 0);
    stbtt_pack_context pc;
    // Nothing is packed again here; the context only supplies the target bitmap and the padding.
    if (!stbtt_PackBegin(&pc, alpha.data(), width, height, 0, kPadding, nullptr)) return;
    const size_t n = codepoints.size();
    bool agree = true;
    for (size_t i = 0; i < ranges.size(); ++i) {
      // Zero-filled, so entries the renderer skips match the zeroed ones from PlaceGlyphs.
      std::vector<stbtt_packedchar> drawn(n);
      stbtt_pack_range range = ranges[i];
      range.array_of_unicode_codepoints = codepoints.data();
      range.chardata_for_range = drawn.data();
      stbtt_PackFontRangesRenderIntoRects(&pc, &info, &range, 1, rects.data() + i * n);
      agree = agree && std::memcmp(drawn.data(), placed[i].data(), n * sizeof(stbtt_packedchar)) == 0;
    }
    stbtt_PackEnd(&pc);
    if (!agree) Log::Error("Font: glyphs of {} were drawn where layout does not expect them", path);
    rgba.resize(alpha.size() * 4);
    for (size_t i = 0; i < alpha.size(); ++i) {
      rgba[i * 4 + 0] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255;
      rgba[i * 4 + 3] = alpha[i];
    }
  }
};

std::string& DefaultPath() {
  static std::string path = Font::kDefaultPath;
  return path;
}

}  // namespace

// Everything layout reads after loading. The arrays run in parallel: packed[size][Index(cp)] is
// the box of a code point at that baked size.
struct Font::Impl {
  // Recent layouts: most texts are laid out again unchanged (a label redrawn,
  // a counter that did not move), and kerning lookups are not cheap.
  struct Laid {
    std::string text;
    Rect rect;
    TextStyle style;
    TextLayout layout;
  };
  // Also bounds the linear search Layout makes on each call.
  static constexpr size_t kLaidKept = 64;
  std::vector<Laid> laid;
  size_t nextLaid = 0;  // the one replaced next, once all are in use

  // Shared with the atlas, which draws the glyphs from it when first read.
  std::shared_ptr<std::vector<unsigned char>> ttf = std::make_shared<std::vector<unsigned char>>();
  // Points into the bytes of ttf, which must not change once the font is initialised.
  stbtt_fontinfo info{};
  std::vector<int> codepoints;
  std::vector<std::vector<stbtt_packedchar>> packed;  // per baked size
  int atlasW = 0, atlasH = 0;
  // In unscaled font units, with descent normally negative.
  int ascent = 0, descent = 0, lineGap = 0;

  // Position of a code point in the glyph arrays, or -1 if it was not baked.
  int Index(uint32_t cp) const {
    auto it = std::lower_bound(codepoints.begin(), codepoints.end(), static_cast<int>(cp));
    if (it == codepoints.end() || *it != static_cast<int>(cp)) return -1;
    return static_cast<int>(it - codepoints.begin());
  }
};

// Decodes by the lead byte's length bits. C3 A9 gives 3 from the lead byte, then (3 << 6) | 0x29 =
// 0xE9. Malformed input becomes U+FFFD rather than an error.
std::vector<uint32_t> DecodeUtf8(std::string_view s) {
  std::vector<uint32_t> out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = 0;
    uint32_t cp = c;
    if (c >= 0x80) {
      if ((c >> 5) == 6) {
        extra = 1;
        cp = c & 0x1F;
      } else if ((c >> 4) == 14) {
        extra = 2;
        cp = c & 0x0F;
      } else if ((c >> 3) == 30) {
        extra = 3;
        cp = c & 0x07;
      } else extra = -1;
    }
    // Checks that the last continuation byte exists before any is read, so a sequence cut off by
    // the end of the text fails here.
    bool ok = extra >= 0 && i + extra < s.size();
    for (int k = 1; ok && k <= extra; ++k) {
      const unsigned char cc = static_cast<unsigned char>(s[i + k]);
      ok = (cc & 0xC0) == 0x80;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      // Skips only the bad lead byte, so a valid character right after it survives: E2 82 41 gives
      // two U+FFFD and then 'A'.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

// Each failure returns with error_ set and valid_ still false; valid_ turns true only after the
// atlas and all glyph boxes are in place.
Font::Font(std::string path) : path_(std::move(path)), impl_(std::make_unique<Impl>()) {
  std::ifstream in(path_, std::ios::binary);
  if (!in) {
    error_ = "cannot open font file " + path_ + ": " + std::strerror(errno);
    Log::Error("Font: {}; text will not be drawn", error_);
    return;
  }
  impl_->ttf->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  const unsigned char* data = impl_->ttf->data();
  // The emptiness test comes first so that the library never looks for a header in an empty
  // buffer.
  if (impl_->ttf->empty() || !stbtt_InitFont(&impl_->info, data, stbtt_GetFontOffsetForIndex(data, 0))) {
    error_ = "font file " + path_ + " is not a TrueType font";
    Log::Error("Font: {}; text will not be drawn", error_);
    return;
  }
  stbtt_GetFontVMetrics(&impl_->info, &impl_->ascent, &impl_->descent, &impl_->lineGap);
  impl_->codepoints = CodePoints();
  const int n = static_cast<int>(impl_->codepoints.size());

  // Grow the atlas until every size fits. The glyphs are placed now; drawing
  // them, most of the cost, waits until the atlas's pixels are first read
  // (an upload to a GPU): a headless run never reads them.
  constexpr size_t kSizeCount = std::size(kSizes);
  const size_t count = static_cast<size_t>(n);
  std::vector<std::vector<stbtt_packedchar>> packed(kSizeCount, std::vector<stbtt_packedchar>(count));
  std::vector<stbtt_pack_range> ranges(kSizeCount);
  for (size_t i = 0; i < kSizeCount; ++i) {
    ranges[i].font_size = static_cast<float>(kSizes[i]);
    ranges[i].array_of_unicode_codepoints = impl_->codepoints.data();
    ranges[i].num_chars = n;
    ranges[i].chardata_for_range = packed[i].data();
  }
  std::vector<stbrp_rect> rects(kSizeCount * count);
  // Doubles the width, then the height: 1024x1024, 2048x1024, 2048x2048, 4096x2048, 4096x4096,
  // then gives up. A size that does not fit reaches the next step through the continue below.
  for (int w = 1024, h = 1024; w <= 4096; (w == h ? w *= 2 : h *= 2)) {
    stbtt_pack_context pc;
    if (!stbtt_PackBegin(&pc, nullptr, w, h, 0, kPadding, nullptr)) break;
    int gathered = 0;
    for (size_t i = 0; i < kSizeCount; ++i) {
      // Small sizes get horizontal oversampling for smoother edges.
      stbtt_PackSetOversampling(&pc, kSizes[i] < 32 ? 2 : 1, 1);
      // Gathers one size per call because oversampling is a setting of the context. The call also
      // records it in the range, where PlaceGlyphs and Draw read it.
      gathered += stbtt_PackFontRangesGatherRects(&pc, &impl_->info, &ranges[i], 1, rects.data() + i * count);
    }
    // All sizes are packed together, so they share one atlas.
    stbtt_PackFontRangesPackRects(&pc, rects.data(), gathered);
    stbtt_PackEnd(&pc);
    const bool fits =
        std::all_of(rects.begin(), rects.begin() + gathered, [](const stbrp_rect& r) { return r.was_packed != 0; });
    if (!fits) continue;
    for (size_t i = 0; i < kSizeCount; ++i)
      PlaceGlyphs(impl_->info, ranges[i], rects.data() + i * count, packed[i].data());

    // Takes copies of the placement data, and must do so before packed is moved into impl_ below.
    auto drawing = std::make_shared<GlyphDrawing>();
    drawing->ttf = impl_->ttf;
    drawing->info = impl_->info;
    drawing->codepoints = impl_->codepoints;
    drawing->ranges = ranges;
    drawing->rects = rects;
    drawing->placed = packed;
    drawing->width = w;
    drawing->height = h;
    drawing->path = path_;
    // Bitmap row 0 becomes texture row 0, so the packer's t runs the GL way too.
    atlas_ = Texture::Deferred(
        w, h, [drawing](std::vector<uint8_t>& rgba) { drawing->Draw(rgba); }, FilterMode::Bilinear);
    atlas_->name = "FontAtlas " + path_;
    impl_->packed = std::move(packed);
    impl_->atlasW = w;
    impl_->atlasH = h;
    sizes_.assign(std::begin(kSizes), std::end(kSizes));
    valid_ = true;
    return;
  }
  error_ = "glyphs of " + path_ + " do not fit an atlas";
  Log::Error("Font: {}; text will not be drawn", error_);
}

// Defined here, where Impl is a complete type, as the unique_ptr needs for deletion.
Font::~Font() = default;

// The cache holds each font until the program ends, and failed ones too: a missing file is
// reported once and not tried again. The key is the path as spelled.
std::shared_ptr<Font> Font::Load(const std::string& path) {
  static std::map<std::string, std::shared_ptr<Font>> cache;
  auto it = cache.find(path);
  if (it != cache.end()) return it->second;
  std::shared_ptr<Font> font(new Font(path));
  cache[path] = font;
  return font;
}

std::shared_ptr<Font> Font::Default() { return Load(DefaultPath()); }

// Affects later calls of Default; fonts already handed out stay as they are.
void Font::SetDefaultPath(std::string path) { DefaultPath() = std::move(path); }

float Font::LineHeight(float fontSize) const {
  if (!valid_) return 0.0f;
  const float scale = stbtt_ScaleForPixelHeight(&impl_->info, fontSize);
  // Descent is subtracted because it is negative. With ascent 1900, descent -500 and gap 100, size
  // 24 has scale 24 / 2400 = 0.01, giving a line height of 25.
  return (impl_->ascent - impl_->descent + impl_->lineGap) * scale;
}

float Font::Advance(uint32_t cp, uint32_t next, float fontSize) const {
  // Code points without a baked glyph are drawn as '?', so they advance like one.
  if (impl_->Index(cp) < 0) cp = '?';
  // Kerning must be looked up against the glyph really drawn. A next of 0 means no neighbour,
  // hence no kerning.
  if (next != 0 && impl_->Index(next) < 0) next = '?';
  const float scale = stbtt_ScaleForPixelHeight(&impl_->info, fontSize);
  int adv = 0, lsb = 0;
  stbtt_GetCodepointHMetrics(&impl_->info, static_cast<int>(cp), &adv, &lsb);
  float a = adv * scale;
  if (next != 0) a += stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(cp), static_cast<int>(next)) * scale;
  return a;
}

// Greedy breaking into half-open index ranges of cps. The newline or space at which a line breaks
// belongs to no line, and empty input gives one empty line.
std::vector<Font::Line> Font::BreakLines(const std::vector<uint32_t>& cps, float fontSize, float maxWidth) const {
  std::vector<Line> lines;
  size_t start = 0;
  // The equality lets a text ending in a newline produce a last, empty line: "a\n" gives {0,1} and
  // {2,2}.
  while (start <= cps.size()) {
    size_t end = start;
    float width = 0.0f;
    size_t lastSpace = SIZE_MAX;
    float widthAtSpace = 0.0f;
    while (end < cps.size() && cps[end] != '\n') {
      uint32_t next = end + 1 < cps.size() ? cps[end + 1] : 0;
      float adv = Advance(cps[end], next == '\n' ? 0 : next, fontSize);
      if (cps[end] == ' ') {
        // A space never triggers a break itself and may overhang. The width kept is the one before
        // it.
        lastSpace = end;
        widthAtSpace = width;
      } else if (width + adv > maxWidth && end > start) {
        // Too wide: break at the last space, or inside a word too long to fit.
        if (lastSpace != SIZE_MAX) {
          // With "aa bb", 10 per character and maxWidth 35, the first b would reach 40, so the
          // line is {0, 2} with width 20 and the next starts at 3.
          lines.push_back({start, lastSpace, widthAtSpace});
          start = lastSpace + 1;
        } else {
          // Reached only with at least one character on the line, so even a tiny maxWidth makes
          // progress.
          lines.push_back({start, end, width});
          start = end;
        }
        // Rescans from the new start, measuring again the characters that followed the space.
        end = start;
        width = 0.0f;
        lastSpace = SIZE_MAX;
        continue;
      }
      width += adv;
      ++end;
    }
    // Trailing spaces do not count towards alignment.
    size_t trimmed = end;
    float w = width;
    while (trimmed > start && cps[trimmed - 1] == ' ') {
      --trimmed;
      // Takes off the plain advance, without kerning, so the remainder can dip below zero; the
      // clamp below covers that.
      w -= Advance(' ', 0, fontSize);
    }
    lines.push_back({start, trimmed, std::max(w, 0.0f)});
    if (end >= cps.size()) break;
    start = end + 1;  // past the newline
  }
  return lines;
}

Vector2 Font::Measure(std::string_view text, float fontSize, float maxWidth) const {
  if (!valid_ || text.empty()) return Vector2::zero();
  auto lines = BreakLines(DecodeUtf8(text), fontSize, maxWidth);
  float w = 0.0f;
  for (const Line& l : lines) w = std::max(w, l.width);
  // Uses the plain line height; a style's lineSpacing only enters in Layout.
  return {w, LineHeight(fontSize) * static_cast<float>(lines.size())};
}

TextLayout Font::Layout(std::string_view text, const Rect& rect, const TextStyle& style) const {
  if (!valid_ || text.empty() || style.fontSize <= 0.0f) return {};
  auto same = [&](const Impl::Laid& l) {
    // The rect's position counts as well, since cached quads are in absolute coordinates. A new
    // style field that affects layout must be compared here, or stale results come back.
    return l.text == text && l.rect == rect && l.style.fontSize == style.fontSize &&
           l.style.alignment == style.alignment && l.style.wrap == style.wrap &&
           l.style.lineSpacing == style.lineSpacing;
  };
  for (const Impl::Laid& l : impl_->laid) {
    if (same(l)) return l.layout;
  }
  TextLayout out = LayoutNow(text, rect, style);
  Impl::Laid entry{std::string(text), rect, style, out};
  if (impl_->laid.size() < Impl::kLaidKept) {
    impl_->laid.push_back(std::move(entry));
  } else {
    // Replaces in ring order once 64 are held: the 65th layout overwrites entry 0, the 66th entry
    // 1.
    impl_->laid[impl_->nextLaid] = std::move(entry);
    impl_->nextLaid = (impl_->nextLaid + 1) % Impl::kLaidKept;
  }
  return out;
}

TextLayout Font::LayoutNow(std::string_view text, const Rect& rect, const TextStyle& style) const {
  TextLayout out;
  const std::vector<uint32_t> cps = DecodeUtf8(text);
  // Without wrapping the width is infinite, so only newlines break lines.
  const float maxWidth = style.wrap ? std::max(rect.width, 1.0f) : Mathf::Infinity;
  const std::vector<Line> lines = BreakLines(cps, style.fontSize, maxWidth);

  // Size 30 passes over 24 and takes 48, so k is 0.625. Above 96 the largest bake is scaled up
  // instead.
  size_t bake = 0;
  while (bake + 1 < sizes_.size() && sizes_[bake] < style.fontSize) ++bake;
  const float k = style.fontSize / static_cast<float>(sizes_[bake]);
  // Converts font units to pixels at the asked size, whereas k converts baked pixels.
  const float scale = stbtt_ScaleForPixelHeight(&impl_->info, style.fontSize);
  const float lineHeight = LineHeight(style.fontSize) * style.lineSpacing;
  const float blockHeight = lineHeight * static_cast<float>(lines.size());

  const int a = static_cast<int>(style.alignment);
  // An alignment of 5, for example, is column 2, row 1: right, middle.
  const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
  // Here y points up. For a middle row in a rect at y 0 with height 100, a block of 40 has its top
  // at 70 and ends at 30.
  float top = rect.yMax();
  if (row == 1) top = rect.y + (rect.height + blockHeight) * 0.5f;
  if (row == 2) top = rect.y + blockHeight;
  // The ascender sits at the line's top; the line gap goes below it.
  float baseline = top - impl_->ascent * scale;

  // Used as an index without a further check, so '?' has to be among kFontCharacters.
  const int questionMark = impl_->Index('?');
  for (const Line& line : lines) {
    out.lineWidths.push_back(line.width);
    float x = rect.x;
    if (column == 1) x = rect.x + (rect.width - line.width) * 0.5f;
    if (column == 2) x = rect.xMax() - line.width;
    for (size_t i = line.begin; i < line.end; ++i) {
      uint32_t cp = cps[i];
      int index = impl_->Index(cp);
      if (index < 0) index = questionMark;
      const stbtt_packedchar& pc = impl_->packed[bake][index];
      // Spaces and empty boxes add no quad but still move x below.
      if (cp != ' ' && pc.x1 > pc.x0) {
        // The packer's quad is in baked pixels, y down from the baseline.
        const float x0 = x + pc.xoff * k, x1 = x + pc.xoff2 * k;
        const float yTop = baseline - pc.yoff * k, yBottom = baseline - pc.yoff2 * k;
        const float s0 = pc.x0 / static_cast<float>(impl_->atlasW), s1 = pc.x1 / static_cast<float>(impl_->atlasW);
        const float t0 = pc.y0 / static_cast<float>(impl_->atlasH), t1 = pc.y1 / static_cast<float>(impl_->atlasH);
        // Bitmap rows run downwards, so the quad's bottom edge samples t1 and the texture rect has
        // a negative height: t0 = 0.25 and t1 = 0.5 give y 0.5, height -0.25.
        out.glyphs.push_back({Rect(x0, yBottom, x1 - x0, yTop - yBottom), Rect(s0, t1, s1 - s0, t0 - t1)});
      }
      // The last character of a line is not kerned against the one that starts the next.
      uint32_t next = i + 1 < line.end ? cps[i + 1] : 0;
      x += Advance(cp, next, style.fontSize);
    }
    baseline -= lineHeight;
  }
  float w = 0.0f;
  for (float lw : out.lineWidths) w = std::max(w, lw);
  out.size = {w, blockHeight};
  return out;
}

}  // namespace engine
