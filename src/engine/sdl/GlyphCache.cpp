/*
 * Turns characters of a TrueType font into small SDL textures and keeps them until the cache is
 * destroyed. Make reads the font and works out its scale and line measures; Get looks a character
 * up and calls Rasterise on a miss. The renderer and the font are held by pointer and reference,
 * so both must outlive the cache.
 */
#include "engine/sdl/GlyphCache.h"

#include <vector>

#include "engine/render/Font.h"

namespace {
// The game's font is pixel art: glyph edges stay hard like the sprites' instead of
// blurring into half-covered pixels.
constexpr unsigned char kInkThreshold = 128;
}  // namespace

std::unique_ptr<GlyphCache> GlyphCache::Make(SDL_Renderer* renderer, const Font& font, int pixelSize) {
  std::unique_ptr<GlyphCache> cache(new GlyphCache(renderer, font));
  const unsigned char* data = font.data.data();
  const int offset = stbtt_GetFontOffsetForIndex(data, 0);
  if (font.data.empty() || offset < 0 || !stbtt_InitFont(&cache->info_, data, offset)) return nullptr;
  cache->scale_ = stbtt_ScaleForPixelHeight(&cache->info_, static_cast<float>(pixelSize));
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&cache->info_, &ascent, &descent, &gap);
  cache->ascent_ = static_cast<float>(ascent) * cache->scale_;
  // The descent is normally negative, so subtracting it adds the part below the baseline: 800 -
  // (-200) + 0 units at a scale of 0.016 make a 16 pixel line.
  cache->lineHeight_ = static_cast<float>(ascent - descent + gap) * cache->scale_;
  return cache;
}

GlyphCache::~GlyphCache() {
  for (auto& [codepoint, glyph] : glyphs_)
    if (glyph.texture) SDL_DestroyTexture(glyph.texture);
}

const GlyphCache::Glyph& GlyphCache::Get(uint32_t codepoint) {
  if (auto it = glyphs_.find(codepoint); it != glyphs_.end()) return it->second;
  const bool known = stbtt_FindGlyphIndex(&info_, static_cast<int>(codepoint)) != 0;
  // The second test ends the recursion when the font lacks '?' too; its missing-glyph shape is
  // then used.
  if (!known && codepoint != '?') return Get('?');
  // Map entries stay in place as others are added, so returned references remain valid.
  return glyphs_.emplace(codepoint, Rasterise(codepoint)).first->second;
}

GlyphCache::Glyph GlyphCache::Rasterise(uint32_t codepoint) {
  Glyph glyph;
  int advance = 0, bearing = 0;
  stbtt_GetCodepointHMetrics(&info_, static_cast<int>(codepoint), &advance, &bearing);
  glyph.advance = static_cast<float>(advance) * scale_;
  int w = 0, h = 0;
  unsigned char* bitmap = stbtt_GetCodepointBitmap(&info_, 0, scale_, static_cast<int>(codepoint), &w, &h,
                                                   &glyph.left, &glyph.top);
  // Blank glyphs leave here without a texture but with their advance, so the pen still moves.
  if (!bitmap || w <= 0 || h <= 0) {
    stbtt_FreeBitmap(bitmap, nullptr);
    return glyph;
  }
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = bitmap[i] >= kInkThreshold ? 0xffffffffu : 0x00ffffffu;
  stbtt_FreeBitmap(bitmap, nullptr);
  glyph.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!glyph.texture) return glyph;
  SDL_UpdateTexture(glyph.texture, nullptr, pixels.data(), w * 4);
  SDL_SetTextureBlendMode(glyph.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(glyph.texture, SDL_ScaleModeNearest);
  glyph.width = w;
  glyph.height = h;
  return glyph;
}
