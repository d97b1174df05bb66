/*
 * Draws a frame's command lists through SDL: the camera's background first, then the world, then
 * the UI on top. Draw also uploads the current film picture, but it reaches the screen only when
 * DrawVideo is called afterwards. Image textures are made on first use and cached by path, from
 * pixels handed to AddDecoded when there are any, else from the file. Glyphs are cached by font
 * and pixel size. Failed images and fonts are cached as null too, so each is logged once and then
 * skipped rather than retried at every draw.
 */
#include "engine/sdl/DesktopRender.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/core/RunStats.h"
#include "engine/render/Font.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextLayout.h"
#include "engine/sdl/DesktopWindow.h"

namespace {

// Out-of-range colours are clamped before the conversion, since a value above 255 would not fit
// the byte. 0.5 gives 127.5, which rounds to 128.
Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

// Unrotated pictures snap their edges to whole pixels: neighbouring tiles then meet
// exactly and art pixels keep one size while the camera moves.
SDL_FRect Destination(const DrawCommand& c) {
  const float left = c.center.x - c.size.x * 0.5f, top = c.center.y - c.size.y * 0.5f;
  if (c.rotation != 0) return {left, top, c.size.x, c.size.y};
  // The size is the distance between the rounded edges, not the rounded size. A tile at 0.4 that
  // is 10.4 wide covers 0 to 11, and its neighbour at 10.8 starts at 11; rounding the width to 10
  // would leave a gap.
  const float x0 = std::round(left), y0 = std::round(top);
  return {x0, y0, std::round(left + c.size.x) - x0, std::round(top + c.size.y) - y0};
}

}  // namespace

DesktopRender::DesktopRender(DesktopWindow& window) : window_(window), renderer_(window.renderer()) {}

// The textures belong to the window's renderer, so this must run while that renderer still exists.
DesktopRender::~DesktopRender() {
  glyphs_.clear();
  if (video_) SDL_DestroyTexture(video_);
  ForgetTextures();
}

// Failed images are forgotten as well, so their next use tries the file again. Glyphs and the
// film's texture are kept.
void DesktopRender::ForgetTextures() {
  for (auto& [path, texture] : textures_)
    if (texture) SDL_DestroyTexture(texture);
  textures_.clear();
  decoded_.clear();
}

// Only stores the pixels; Texture makes the SDL texture when a sprite first needs it. A path
// already in textures_ is skipped, even if its image failed to load.
void DesktopRender::AddDecoded(std::vector<DecodedImage> images) {
  for (DecodedImage& image : images)
    if (!textures_.contains(image.path)) decoded_.insert_or_assign(image.path, std::move(image));
}

int DesktopRender::ScreenWidth() const { return window_.virtualSize().w; }
int DesktopRender::ScreenHeight() const { return window_.virtualSize().h; }

void DesktopRender::Draw(const DrawList& frame) {
  const RunStats::DriverScope driver;
  // Without a camera nothing is cleared, and the commands draw over what the target already holds.
  if (frame.camera.exists) {
    const SDL_Color bg = ToSdl(frame.camera.background);
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(renderer_);
    window_.FollowCamera(frame.camera.orthographicSize);
  }
  DrawCommands(frame.world);
  DrawCommands(frame.ui);
  UploadVideo(frame.video);
}

void DesktopRender::UploadVideo(const VideoPicture* picture) {
  const RunStats::DriverScope driver;
  // Cleared first, so that every early return below leaves DrawVideo with nothing to show.
  videoShown_ = false;
  if (!picture || picture->width <= 0 || picture->height <= 0) return;
  if (!video_ || picture->width != videoWidth_ || picture->height != videoHeight_) {
    if (video_) SDL_DestroyTexture(video_);
    video_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_IYUV, SDL_TEXTUREACCESS_STREAMING, picture->width,
                               picture->height);
    videoWidth_ = picture->width;
    videoHeight_ = picture->height;
    // The new texture is still blank; resetting the serial makes a picture with any other serial
    // upload, even if the old texture already held it.
    videoSerial_ = 0;
    if (!video_) {
      Log::Write(std::string("Cannot make a texture for the film (") + SDL_GetError() + ")");
      return;
    }
  }
  // A film slower than the display shows one picture for several frames; it is uploaded only once.
  if (picture->serial != videoSerial_) {
    SDL_UpdateYUVTexture(video_, nullptr, picture->planes[0], picture->strides[0], picture->planes[1],
                         picture->strides[1], picture->planes[2], picture->strides[2]);
    videoSerial_ = picture->serial;
  }
  videoShown_ = true;
}

void DesktopRender::DrawVideo() {
  const RunStats::DriverScope driver;
  if (!videoShown_) return;
  // The whole target is cleared to black, which covers the scene drawn before and leaves the bars
  // around the film.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const ScreenFit::Rect r = ScreenFit::Letterbox(window_.outputSize(), {videoWidth_, videoHeight_});
  // A film 320 wide shown at 960 leaves no remainder and stays crisp; at 1000 the remainder is 40
  // and it is smoothed. The width cannot be zero here, as UploadVideo refuses such pictures.
  const SDL_Rect target{r.x, r.y, r.w, r.h};
  // Our films are pixel art: crisp at whole scales, smooth where pixels would come out uneven.
  SDL_SetTextureScaleMode(video_, r.w % videoWidth_ == 0 ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  SDL_RenderCopy(renderer_, video_, nullptr, &target);
}

void DesktopRender::DrawCommands(const std::vector<DrawCommand>& commands) {
  const RunStats::DriverScope driver;
  for (const DrawCommand& c : commands) DrawOne(c);
}

// A sprite whose texture could not be made draws nothing; only a command without a sprite becomes
// a plain rectangle. Text with a fully transparent colour loses its shadow and outline too.
void DesktopRender::DrawOne(const DrawCommand& c) {
  if (c.color.a <= 0) return;
  if (c.kind == DrawCommand::Kind::Text) {
    DrawText(c);
    return;
  }
  SDL_Texture* texture = c.sprite ? Texture(c.sprite->texture) : nullptr;
  if (texture)
    DrawPicture(c, texture);
  else if (!c.sprite)
    DrawRectangle(c);
}

void DesktopRender::DrawPicture(const DrawCommand& c, SDL_Texture* texture) {
  if (c.srcW <= 0 || c.srcH <= 0) return;
  // The command's source offset counts from the sprite's corner within its texture: a sprite at x
  // 32 with srcX 4 reads from 36.
  const SDL_Rect source{c.sprite->x + c.srcX, c.sprite->y + c.srcY, c.srcW, c.srcH};
  const SDL_FRect target = Destination(c);
  const SDL_Color tint = ToSdl(c.color);
  // Sprites can share a texture and SDL keeps these settings on it, so tint and alpha are set for
  // every draw.
  SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(texture, tint.a);
  const int flip = (c.flipX ? SDL_FLIP_HORIZONTAL : 0) | (c.flipY ? SDL_FLIP_VERTICAL : 0);
  SDL_RenderCopyExF(renderer_, texture, &source, &target, c.rotation, nullptr,
                    static_cast<SDL_RendererFlip>(flip));
}

void DesktopRender::DrawRectangle(const DrawCommand& c) {
  const SDL_Color color = ToSdl(c.color);
  const float radians = c.rotation * std::numbers::pi_v<float> / 180.0f;
  const float cs = std::cos(radians), sn = std::sin(radians);
  const float hx = c.size.x * 0.5f, hy = c.size.y * 0.5f;
  const float corners[4][2] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
  SDL_Vertex vertices[4];
  for (int i = 0; i < 4; ++i) {
    // Clockwise on the screen, as the rotation of every command.
    const float x = corners[i][0], y = corners[i][1];
    // With y pointing down, a 90 degree turn takes the point (10, 0) to (0, 10), from right of the
    // centre to below it.
    vertices[i] = {{c.center.x + x * cs - y * sn, c.center.y + x * sn + y * cs}, color, {0, 0}};
  }
  static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
  // Geometry without a texture uses the renderer's own blend mode; without this the colour's alpha
  // could be ignored.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer_, nullptr, vertices, 4, kIndices, 6);
}

void DesktopRender::DrawText(const DrawCommand& c) {
  // A fractional font size is cut to whole pixels for the glyphs: 16.7 uses the cache for 16.
  GlyphCache* glyphs = c.font && c.lineCount > 0 ? Glyphs(c.font, static_cast<int>(c.fontSize)) : nullptr;
  if (!glyphs) return;
  // Shadow and outline are one of the font's own pixels wide, so they look drawn with it.
  const float unit = c.fontSize / static_cast<float>(kFontGrid);
  // The order matters: shadow, then the outline as eight shifted copies around the text, then the
  // text itself over both.
  if (c.shadow.a > 0) DrawLines(c, *glyphs, {unit, unit}, c.shadow);
  if (c.outline.a > 0)
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (dx != 0 || dy != 0)
          DrawLines(c, *glyphs, {static_cast<float>(dx) * unit, static_cast<float>(dy) * unit}, c.outline);
  DrawLines(c, *glyphs, {0, 0}, c.color);
}

void DesktopRender::DrawLines(const DrawCommand& c, GlyphCache& glyphs, Vec2 offset, Color color) {
  const SDL_Color tint = ToSdl(color);
  const Vec2 block = c.TextCenter();
  float lineTop = block.y - c.textSize.y * 0.5f + offset.y;
  c.ForEachLine([&](std::string_view line) {
    float width = 0;
    // Each line is measured before it is drawn, because its start depends on its width. In a block
    // 100 wide, a line of 60 leaves 40 spare: alignment 1 starts it 20 in, alignment 2 starts it
    // 40 in.
    for (size_t i = 0; i < line.size();) width += glyphs.Get(NextCodepoint(line, i)).advance;
    const float spare = c.textSize.x - width;
    float pen = block.x - c.textSize.x * 0.5f + offset.x +
                (c.alignment == 1   ? spare * 0.5f
                 : c.alignment == 2 ? spare
                                    : 0.0f);
    // Only the drawn position is rounded; lineTop and pen keep their fractions, so rounding errors
    // do not add up along the text.
    const float baseline = std::round(lineTop + glyphs.ascent());
    for (size_t i = 0; i < line.size();) {
      const GlyphCache::Glyph& g = glyphs.Get(NextCodepoint(line, i));
      // A glyph without a texture draws nothing but still moves the pen.
      if (g.texture) {
        const SDL_FRect target{std::round(pen) + static_cast<float>(g.left),
                               baseline + static_cast<float>(g.top), static_cast<float>(g.width),
                               static_cast<float>(g.height)};
        SDL_SetTextureColorMod(g.texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(g.texture, tint.a);
        SDL_RenderCopyF(renderer_, g.texture, nullptr, &target);
      }
      pen += g.advance;
    }
    lineTop += glyphs.lineHeight();
  });
}

SDL_Texture* DesktopRender::Texture(const std::string& path) {
  if (auto it = textures_.find(path); it != textures_.end()) return it->second;
  SDL_Texture* texture = nullptr;
  if (auto read = decoded_.find(path); read != decoded_.end()) {
    texture = MakeTexture(read->second);
    // The pixels are dropped once they have been given to MakeTexture, whether or not it
    // succeeded.
    decoded_.erase(read);
  } else {
    texture = MakeTexture(DecodedImage::Read(path));
  }
  return textures_[path] = texture;
}

SDL_Texture* DesktopRender::MakeTexture(const DecodedImage& image) {
  if (!image.pixels) {
    Log::Write(image.path + ": cannot load the image (" + image.error + "); its sprites are not drawn");
    return nullptr;
  }
  SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                           image.width, image.height);
  if (!texture) {
    Log::Write(image.path + ": cannot make a texture (" + SDL_GetError() + ")");
    return nullptr;
  }
  // The pitch is four bytes a pixel with no padding between rows: 256 bytes for an image 64 wide.
  SDL_UpdateTexture(texture, nullptr, image.pixels.get(), image.width * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  return texture;
}

// The key holds the font's address, so a font must stay in place while its glyphs are in use. The
// returned pointer remains valid as the map grows, because the map owns each cache through a
// pointer.
GlyphCache* DesktopRender::Glyphs(const Font* font, int pixelSize) {
  auto key = std::make_pair(font, pixelSize);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second.get();
  auto cache = GlyphCache::Make(renderer_, *font, pixelSize);
  if (!cache) Log::Write(font->path + ": cannot read the font; its text is not drawn");
  return (glyphs_[key] = std::move(cache)).get();
}
