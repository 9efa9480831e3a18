#pragma once
// A text in the element's rectangle: font size in canvas units, alignment,
// wrapping at the rectangle's width, line spacing, bold or regular. Layout
// groups see its natural size (one unwrapped line's width; the wrapped
// height at the element's width).
#include "engine/render/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UITypes.h"

#include <cstdint>
#include <vector>

#include <memory>
#include <string>

namespace engine {

class Text : public Graphic {
 public:
  enum class FontStyle { Normal, Bold };

  const std::string& text() const { return text_; }
  void SetText(std::string text);
  int fontSize() const { return fontSize_; }
  void SetFontSize(int size);
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor alignment);
  // Off: lines run past the rectangle instead of breaking.
  bool wrap() const { return wrap_; }
  void SetWrap(bool on);
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float spacing);
  FontStyle fontStyle() const { return style_; }
  void SetFontStyle(FontStyle style);
  // Null: the game's font in the chosen style.
  const std::shared_ptr<Font>& font() const { return font_; }
  void SetFont(std::shared_ptr<Font> font);
  std::shared_ptr<Font> usedFont() const;

  float preferredWidth() const override;
  float preferredHeight() const override;
  void Populate(UIDrawContext& context) const override;

 private:
  void Changed();
  // The last layout, in pixels from the rectangle's lower-left corner: an
  // unchanged text is not laid out again when something else redraws.
  struct Laid {
    const Font* font = nullptr;
    uint64_t version = 0;
    float size = 0.0f, width = 0.0f, height = 0.0f;
    std::vector<TextGlyph> glyphs;
  };
  mutable Transient<Laid> laid_;
  uint64_t version_ = 1;
  std::string text_;
  int fontSize_ = 40;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  bool wrap_ = true;
  float lineSpacing_ = 1.0f;
  FontStyle style_ = FontStyle::Normal;
  std::shared_ptr<Font> font_;
};

}  // namespace engine
