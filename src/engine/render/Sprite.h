#pragma once
#include <memory>
#include <string>

#include "engine/core/Vec.h"

// One frame of a sprite sheet. Content names it "sprites/<sheet>.json#<frame>"; the
// frame is a rectangle of the sheet's image, in pixels from the image's top-left.
class Sprite {
 public:
  std::string name;     // the frame name
  std::string texture;  // content path of the sheet's image
  int x = 0, y = 0, width = 0, height = 0;
  // Fractions of the frame from its left and from its bottom: the point at the object's position.
  Vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 16;

  // Size in world units.
  Vec2 worldSize() const {
    return {static_cast<float>(width) / pixelsPerUnit, static_cast<float>(height) / pixelsPerUnit};
  }

  // path is "<sheet file>#<frame name>"; the sheet is loaded (and shared) on first use.
  static std::shared_ptr<Sprite> Load(const std::string& fullPath, const std::string& path,
                                      std::string& error);
};
