#pragma once
#include <stb/stb_truetype.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Font;

// The game's font is pixel art on a 10-pixel em: at other sizes its pixels come out uneven.
constexpr int kFontGrid = 10;
// The nearest size on the font's grid, at least one step.
int SnapFontSize(float pixels);
// The code point starting at byte i of UTF-8 text; i moves past it. Broken bytes read as '?'.
uint32_t NextCodepoint(std::string_view s, size_t& i);

// Where the lines of a text go: the metrics of a TrueType font at one pixel size. The
// render system lays labels out with it (and shrinks them to fit their boxes); the
// window draws the lines it was given, so both agree to the pixel.
class FontMetrics {
 public:
  // Shared per font and size; null when the font's data cannot be read as TrueType.
  static const FontMetrics* For(const std::shared_ptr<const Font>& font, int pixelSize);
  // Measures the font at every grid size up to kPreparedSizes pixels now, as it loads,
  // so that a text shrinking or a window growing in play allocates nothing.
  static void Prepare(const std::shared_ptr<const Font>& font);
  static constexpr int kPreparedSizes = 400;

  int pixelSize() const { return pixelSize_; }
  float ascent() const { return ascent_; }
  float lineHeight() const { return lineHeight_; }
  // Characters the font lacks take the place of '?'.
  float Advance(uint32_t codepoint) const;
  float Width(std::string_view line) const;
  // A line of a wrapped text: where its characters are in the text.
  struct Line {
    size_t start = 0, length = 0;
  };
  // Breaks at spaces and newlines so that each line fits the width (a longer word gets a
  // line of its own); a width of 0 or less never breaks at spaces. Appends the lines, so
  // a reused list costs no allocation.
  void Wrap(std::string_view text, float width, std::vector<Line>& lines) const;

 private:
  FontMetrics() = default;
  float Measure(uint32_t codepoint) const;
  std::shared_ptr<const Font> font_;  // the data the font info reads from
  stbtt_fontinfo info_{};
  int pixelSize_ = 0;
  float scale_ = 1, ascent_ = 0, lineHeight_ = 0;
  float ascii_[128] = {};  // every printable character's advance, measured up front
  mutable std::map<uint32_t, float> advances_;
};
