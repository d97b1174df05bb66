/*
 * Builds draw commands for the shown touch controls, the stick first and then the buttons, and
 * loads each picture by name on first use. Commands hold raw sprite pointers owned by the
 * overlay's map, so the overlay must outlive them.
 */
#include "engine/sdl/TouchOverlay.h"

#include <algorithm>

#include "engine/content/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"

namespace {
constexpr const char* kSheet = "sprites/ui.json#ui_touch_";
// See-through enough to watch the game underneath, firmer while pressed.
constexpr float kAlpha = 0.5f, kPressedAlpha = 0.8f;

DrawCommand Ring(const Sprite* sprite, Vec2 center, float diameter, bool pressed, float opacity) {
  DrawCommand c;
  c.kind = DrawCommand::Kind::Image;
  c.sprite = sprite;
  c.srcW = sprite ? sprite->width : 0;
  c.srcH = sprite ? sprite->height : 0;
  c.center = center;
  c.size = {diameter, diameter};
  // Capped at opaque: a pressed control at factor 2 would reach 1.6.
  c.color = {1, 1, 1, std::min(1.0f, (pressed ? kPressedAlpha : kAlpha) * opacity)};
  return c;
}
}  // namespace

std::vector<DrawCommand> TouchOverlay::Commands(const TouchControls& touch, float opacity) {
  std::vector<DrawCommand> commands;
  const TouchControls::Pad& pad = touch.pad();
  if (pad.shown) {
    commands.push_back(Ring(Picture("stick_base"), pad.center, pad.radius * 2, pad.held, opacity));
    // Added after the base so that it lies on top, at half the base's diameter.
    commands.push_back(Ring(Picture("stick_knob"), pad.knob, pad.radius, pad.held, opacity));
  }
  for (const TouchControls::Button& b : touch.buttons()) {
    if (!b.shown) continue;
    // Keeps what follows the first colon. Without a colon, npos + 1 wraps to 0 and the whole name
    // is used.
    const std::string name = b.control.substr(b.control.find(':') + 1);
    commands.push_back(
        Ring(Picture(b.pressed ? name + "_pressed" : name), b.center, b.radius * 2, b.pressed, opacity));
  }
  return commands;
}

const Sprite* TouchOverlay::Picture(const std::string& name) {
  if (auto it = sprites_.find(name); it != sprites_.end()) return it->second.get();
  std::string error;
  auto sprite = Assets::Get<Sprite>(kSheet + name, error);
  if (!sprite) Log::Write(error + "; the touch control is drawn plain");
  // A failed load is stored as null too, so it is logged once per name.
  return (sprites_[name] = std::move(sprite)).get();
}
