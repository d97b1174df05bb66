#pragma once
#include "engine/core/ComponentRegistry.h"
#include "engine/render/RenderTypes.h"

// An orthographic view of the world centred on its object's position. The main camera
// is the active, enabled one tagged "MainCamera", else the first active, enabled one.
class Camera : public Component {
 public:
  Camera();
  static void Describe(TypeBuilder<Camera>& t);

  float orthographicSize = 5;  // half the view's height in world units
  Color backgroundColor{0.1f, 0.1f, 0.15f, 1};

  static Camera* main();

  Vec2 position() const;
  // Width over height of the screen the game draws to.
  float aspect() const;
  // The world rectangle in view.
  Rect ViewRect() const;
  // Screen points are pixels from the top-left, y down.
  Vec2 WorldToScreenPoint(Vec2 world) const;
  Vec2 ScreenToWorldPoint(Vec2 screen) const;
  // World units -> screen pixels.
  float PixelsPerUnit() const;
};
