#pragma once
#include <SDL2/SDL.h>
#include <stb/stb_truetype.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class Font;

// The glyphs of one TrueType font at one pixel size, each rasterised onto a small
// texture the first time it is drawn.
class GlyphCache {
 public:
  struct Glyph {
    SDL_Texture* texture = nullptr;  // none for blank glyphs such as the space
    int width = 0, height = 0;
    int left = 0, top = 0;  // offset of the bitmap from the pen, top relative to the baseline
    float advance = 0;
  };

  // Null when the font's data cannot be read as TrueType.
  static std::unique_ptr<GlyphCache> Make(SDL_Renderer* renderer, const Font& font, int pixelSize);
  ~GlyphCache();
  GlyphCache(const GlyphCache&) = delete;
  GlyphCache& operator=(const GlyphCache&) = delete;

  // Characters the font lacks are drawn as '?'.
  const Glyph& Get(uint32_t codepoint);
  float ascent() const { return ascent_; }
  float lineHeight() const { return lineHeight_; }

 private:
  GlyphCache(SDL_Renderer* renderer, const Font& font) : renderer_(renderer), font_(font) {}
  Glyph Rasterise(uint32_t codepoint);

  SDL_Renderer* renderer_;
  const Font& font_;
  stbtt_fontinfo info_{};
  float scale_ = 1, ascent_ = 0, lineHeight_ = 0;
  std::map<uint32_t, Glyph> glyphs_;
};
