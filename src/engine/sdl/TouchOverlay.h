#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/TouchControls.h"
#include "engine/render/RenderBackend.h"

// The pictures of the touch controls: the UI sheet's translucent rings, drawn at the
// window's resolution on top of the scaled picture.
class TouchOverlay {
 public:
  // opacity: the player's factor on the standard see-through look.
  std::vector<DrawCommand> Commands(const TouchControls& touch, float opacity);

 private:
  // "ui_touch_<name>" from the UI sheet; plain squares if the sheet lacks it.
  const Sprite* Picture(const std::string& name);
  std::map<std::string, std::shared_ptr<Sprite>> sprites_;
};
