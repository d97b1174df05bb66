#pragma once
#include <SDL2/SDL.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/sdl/DecodedImage.h"
#include "engine/sdl/GlyphCache.h"

class DesktopWindow;

// Draws the frame's list with SDL's GPU renderer into the window's virtual screen:
// sprites and cut-out parts from their atlas textures (flipped, scaled, rotated),
// particles, UI images, plain rectangles and text. The virtual screen follows the
// camera so that one art pixel is one virtual pixel.
class DesktopRender : public RenderBackend {
 public:
  explicit DesktopRender(DesktopWindow& window);
  ~DesktopRender() override;
  DesktopRender(const DesktopRender&) = delete;
  DesktopRender& operator=(const DesktopRender&) = delete;

  int ScreenWidth() const override;
  int ScreenHeight() const override;
  void Draw(const DrawList& frame) override;
  // Draws into whatever the renderer targets now (the window, for overlays).
  void DrawCommands(const std::vector<DrawCommand>& commands);
  // The film of the last frame drawn, if any, over the whole window with bars (called
  // once the scene is in the window; the picture was taken while the frame was drawn).
  void DrawVideo();
  // Drops every image read so far: the next frame reads them from disk again.
  void ForgetTextures();
  // Images read ahead (while the window opened): each becomes a texture when first drawn.
  void AddDecoded(std::vector<DecodedImage> images);

 private:
  void DrawOne(const DrawCommand& c);
  void DrawPicture(const DrawCommand& c, SDL_Texture* texture);
  void DrawRectangle(const DrawCommand& c);
  void DrawText(const DrawCommand& c);
  SDL_Texture* Texture(const std::string& path);
  SDL_Texture* MakeTexture(const DecodedImage& image);

  GlyphCache* Glyphs(const Font* font, int pixelSize);
  void UploadVideo(const VideoPicture* picture);
  void DrawLines(const DrawCommand& c, GlyphCache& glyphs, Vec2 offset, Color color);

  DesktopWindow& window_;
  SDL_Renderer* renderer_;
  std::map<std::string, SDL_Texture*> textures_;  // null: could not be loaded (reported once)
  std::map<std::string, DecodedImage> decoded_;   // read, not a texture yet
  std::map<std::pair<const Font*, int>, std::unique_ptr<GlyphCache>> glyphs_;
  SDL_Texture* video_ = nullptr;  // the film's picture, Y'CbCr planes
  int videoWidth_ = 0, videoHeight_ = 0;
  uint64_t videoSerial_ = 0;
  bool videoShown_ = false;
};
