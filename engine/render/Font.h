#pragma once
// TrueType text: a font baked into one atlas at a few pixel sizes, text
// measurement and layout. Layout works in pixels with y up (the UI's screen
// space). A font whose file cannot be read logs one clear error naming the
// file and then lays out nothing, so text disappears instead of the game.
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

struct TextStyle {
  float fontSize = 32.0f;  // pixels from the lowest descender to the highest ascender
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;          // break lines at spaces to fit the rect's width
  float lineSpacing = 1.0f;  // multiplies the font's line height
};

struct TextGlyph {
  Rect rect;  // pixels, y up
  Rect uv;    // atlas coordinates for rect's bottom-left corner and size (height may be negative)
};

struct TextLayout {
  std::vector<TextGlyph> glyphs;
  std::vector<float> lineWidths;
  Vector2 size;  // of the laid-out block: widest line, all lines' height
};

class Font {
 public:
  static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

  // Never null; check valid(). Each path is loaded once.
  static std::shared_ptr<Font> Load(const std::string& path);
  // The game's font (DejaVu Sans Bold unless SetDefaultPath chose another).
  static std::shared_ptr<Font> Default();
  static void SetDefaultPath(std::string path);

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  bool valid() const { return valid_; }
  const std::string& path() const { return path_; }
  const std::string& error() const { return error_; }

  float LineHeight(float fontSize) const;
  // Width of the widest line and height of all lines; wraps at maxWidth when it is finite.
  Vector2 Measure(std::string_view text, float fontSize, float maxWidth = Mathf::Infinity) const;
  TextLayout Layout(std::string_view text, const Rect& rect, const TextStyle& style) const;

  const std::shared_ptr<Texture>& atlas() const { return atlas_; }
  const std::vector<int>& bakedSizes() const { return sizes_; }

  struct Impl;

 private:
  explicit Font(std::string path);
  struct Line {
    size_t begin, end;  // code point range
    float width;
  };
  std::vector<Line> BreakLines(const std::vector<uint32_t>& cps, float fontSize, float maxWidth) const;
  TextLayout LayoutNow(std::string_view text, const Rect& rect, const TextStyle& style) const;
  float Advance(uint32_t cp, uint32_t next, float fontSize) const;

  std::string path_;
  std::string error_;
  bool valid_ = false;
  std::vector<int> sizes_;
  std::shared_ptr<Texture> atlas_;
  std::unique_ptr<Impl> impl_;
};

// UTF-8 to code points; bad bytes become U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view text);

}  // namespace engine
