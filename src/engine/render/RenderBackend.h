#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/RenderTypes.h"

class Sprite;
class Font;

// One thing to draw, already placed on the screen: every position and size is in
// screen pixels from the top-left, y down.
struct DrawCommand {
  enum class Kind { Sprite, Particle, Image, Text };
  Kind kind = Kind::Sprite;
  Ref<GameObject> source;          // the object that asked for it (tests, debugging)
  const Sprite* sprite = nullptr;  // none: a plain rectangle of the colour
  // The part of the sprite's frame to draw, in pixels from the frame's top-left
  // (less than the whole frame for a partly filled image).
  int srcX = 0, srcY = 0, srcW = 0, srcH = 0;
  Vec2 center;         // of the destination rectangle
  Vec2 size;           // of the destination rectangle, before rotation
  float rotation = 0;  // degrees, clockwise on the screen
  bool flipX = false, flipY = false;
  Color color;  // multiplies the sprite's pixels
  // Text only: laid out by the render system into lines that fit size.x, aligned
  // inside the rectangle; textSize is the block of lines (widest line, lines' height).
  // The list that holds the command keeps the characters.
  std::string_view text;
  const Font* font = nullptr;  // none: not drawn (no font could be read)
  float fontSize = 0;          // pixels, on the font's grid
  int alignment = 0;           // 0 left, 1 centre, 2 right
  int verticalAlignment = 0;   // 0 top, 1 middle, 2 bottom
  // The laid-out lines one after another, '\n' between them (kept with the text).
  std::string_view lines;
  int lineCount = 0;  // 0: nothing to draw (no font could be read)
  Vec2 textSize;
  Color outline{0, 0, 0, 0}, shadow{0, 0, 0, 0};  // transparent: none

  // Calls f with each line, top to bottom.
  template <class F>
  void ForEachLine(F&& f) const {
    size_t at = 0;
    for (int k = 0; k < lineCount; ++k) {
      const size_t end = std::min(lines.find('\n', at), lines.size());
      f(lines.substr(at, end - at));
      at = end + 1;
    }
  }

  // The centre of the block of lines on the screen.
  Vec2 TextCenter() const {
    const float spareX = size.x - textSize.x, spareY = size.y - textSize.y;
    return {center.x + (alignment == 0   ? -spareX
                        : alignment == 2 ? spareX
                                         : 0) *
                           0.5f,
            center.y + (verticalAlignment == 0   ? -spareY
                        : verticalAlignment == 2 ? spareY
                                                 : 0) *
                           0.5f};
  }
};

// A film's current picture as Y'CbCr 4:2:0 planes (chroma half size each way). The
// planes belong to the film's player and are valid only while the frame is drawn.
struct VideoPicture {
  int width = 0, height = 0;
  const uint8_t* planes[3] = {};
  int strides[3] = {};
  uint64_t serial = 0;  // changes whenever another picture is decoded
};

// What the camera sees this frame.
struct CameraView {
  bool exists = false;
  Vec2 position;               // world centre of the view
  float orthographicSize = 5;  // half the view's height in world units
  Color background{0, 0, 0, 1};
};

// A frame's complete picture, back to front: world sprites and particles sorted by
// layer, order and depth, then the UI canvases in their order.
struct DrawList {
  int screenWidth = 0, screenHeight = 0;
  CameraView camera;
  std::vector<DrawCommand> world;
  std::vector<DrawCommand> ui;
  // A playing film, drawn over everything, letterboxed to the whole window.
  const VideoPicture* video = nullptr;
  bool cursorVisible = true;

  DrawList() = default;
  DrawList(const DrawList& other) { *this = other; }
  DrawList& operator=(const DrawList& other);

  void Reserve(size_t commands, size_t textCharacters) {
    world.reserve(commands);
    ui.reserve(commands);
    texts_.reserve(textCharacters);
  }
  // Empties the lists; their storage stays for the next frame.
  void Clear() {
    world.clear();
    ui.clear();
    texts_.clear();
    video = nullptr;
  }
  // A copy of the text, kept with the list's contents (its storage stays for the next frame).
  std::string_view KeepText(std::string_view text);

 private:
  std::string texts_;
};

// Where frames go: a window (desktop, web) or a recorder (tests, the headless runner).
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  // The drawable size in pixels; the render system asks every frame.
  virtual int ScreenWidth() const = 0;
  virtual int ScreenHeight() const = 0;
  virtual void Draw(const DrawList& frame) = 0;
};
