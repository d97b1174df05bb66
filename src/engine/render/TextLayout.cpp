/*
 * Measures text in a font and breaks it into lines. FontMetrics::For supplies cached metrics for a
 * font and pixel size; Wrap tries each word with Width, which decodes codepoints and adds up their
 * advances. The define makes stb_truetype emit its function bodies here, so it must precede the
 * include and stand in one source file only.
 */
#define STB_TRUETYPE_IMPLEMENTATION
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Font.h"

// Rounds to the nearest grid step but never below one: with a grid of 4, 13 would become 12 and 1
// would become 4.
int SnapFontSize(float pixels) {
  return std::max(1, static_cast<int>(std::lround(pixels / kFontGrid))) * kFontGrid;
}

// Needs i inside s and moves it past what was read. The bytes e2 82 ac have two extra bytes: the
// lead leaves 2, then 0x82, then 0x20ac.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i++);
  if (lead < 0x80) return lead;
  const int extra = (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xe ? 2 : (lead >> 3) == 0x1e ? 3 : -1;
  if (extra < 0) return '?';
  uint32_t cp = lead & (0x3f >> extra);
  for (int k = 0; k < extra; ++k) {
    // A broken sequence gives '?' and leaves i on the offending byte, which is read next as a new
    // lead.
    if (i >= s.size() || (byte(i) & 0xc0) != 0x80) return '?';
    cp = (cp << 6) | (byte(i++) & 0x3f);
  }
  return cp;
}

const FontMetrics* FontMetrics::For(const std::shared_ptr<const Font>& font, int pixelSize) {
  static std::map<std::pair<std::string, int>, std::unique_ptr<FontMetrics>> cache;
  if (!font) return nullptr;
  auto key = std::make_pair(font->path, pixelSize);
  // The font is compared as well as its path, so one loaded again gets fresh metrics; replacing
  // the entry ends pointers handed out for the old one.
  if (auto it = cache.find(key); it != cache.end() && it->second && it->second->font_ == font)
    return it->second.get();
  std::unique_ptr<FontMetrics> metrics(new FontMetrics());
  // stb_truetype points into the font's data without copying it, so the metrics must keep the font
  // alive.
  metrics->font_ = font;
  metrics->pixelSize_ = pixelSize;
  const unsigned char* data = font->data.data();
  const int offset = font->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(data, 0);
  if (offset < 0 || !stbtt_InitFont(&metrics->info_, data, offset)) metrics.reset();
  if (metrics) {
    metrics->scale_ = stbtt_ScaleForPixelHeight(&metrics->info_, static_cast<float>(pixelSize));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&metrics->info_, &ascent, &descent, &gap);
    metrics->ascent_ = static_cast<float>(ascent) * metrics->scale_;
    // Descent is negative below the baseline: 800, -200 and gap 100 make 1100 units, or 22 pixels
    // at size 20. Measure needs scale_, so the ASCII table comes after it.
    metrics->lineHeight_ = static_cast<float>(ascent - descent + gap) * metrics->scale_;
    for (uint32_t c = 0; c < std::size(metrics->ascii_); ++c) metrics->ascii_[c] = metrics->Measure(c);
  }
  return (cache[key] = std::move(metrics)).get();
}

void FontMetrics::Prepare(const std::shared_ptr<const Font>& font) {
  for (int size = kFontGrid; size <= kPreparedSizes; size += kFontGrid) For(font, size);
}

float FontMetrics::Advance(uint32_t codepoint) const {
  if (codepoint < std::size(ascii_)) return ascii_[codepoint];
  if (auto it = advances_.find(codepoint); it != advances_.end()) return it->second;
  return advances_[codepoint] = Measure(codepoint);
}

float FontMetrics::Measure(uint32_t codepoint) const {
  // Glyph 0 means the font lacks the character, which then takes the width of '?'. Excluding '?'
  // itself stops endless recursion.
  if (stbtt_FindGlyphIndex(&info_, static_cast<int>(codepoint)) == 0 && codepoint != '?') return Measure('?');
  int advance = 0, bearing = 0;
  stbtt_GetCodepointHMetrics(&info_, static_cast<int>(codepoint), &advance, &bearing);
  return static_cast<float>(advance) * scale_;
}

float FontMetrics::Width(std::string_view line) const {
  float width = 0;
  for (size_t i = 0; i < line.size();) width += Advance(NextCodepoint(line, i));
  return width;
}

void FontMetrics::Wrap(std::string_view text, float width, std::vector<Line>& lines) const {
  size_t start = 0;
  // With <=, an empty text still gives one line and "a\n" gives two.
  while (start <= text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    // The line so far is text[lineStart, lineEnd), empty when they meet; the word starts at wordStart.
    size_t lineStart = start, lineEnd = start, wordStart = start;
    for (size_t i = start; i <= end; ++i) {
      if (i < end && text[i] != ' ') continue;
      // A line and the next word are the text from the line's start: one space joins them.
      const bool empty = lineEnd == lineStart;
      const size_t joinedStart = empty ? wordStart : lineStart;
      // In room for five equal characters, "aa bb cc" becomes "aa bb" and "cc", without the space
      // between. A first word is taken unmeasured, so an overlong one stands alone; a width of 0
      // or less breaks only at newlines.
      if (empty || width <= 0 || Width(text.substr(joinedStart, i - joinedStart)) <= width) {
        lineStart = joinedStart;
      } else {
        lines.push_back({lineStart, lineEnd - lineStart});
        lineStart = wordStart;
      }
      lineEnd = i;
      wordStart = i + 1;
    }
    lines.push_back({lineStart, lineEnd - lineStart});
    start = end + 1;
  }
}
