#pragma once
#include "engine/core/ComponentRegistry.h"
#include "engine/render/RenderTypes.h"

// The root of a screen-space UI. Elements below it are laid out in canvas units: the
// reference resolution, origin at the bottom-left, y up. The canvas is scaled to fit
// the screen's height, so the layout keeps its proportions on any display.
class Canvas : public Component {
 public:
  Canvas();
  static void Describe(TypeBuilder<Canvas>& t);

  Vec2 referenceResolution{1920, 1080};
  int sortingOrder = 0;  // canvases draw in ascending order, on top of the world

  // Canvas units per screen pixel are 1 / scale.
  float ScaleFor(Vec2 screenSize) const;
  // Canvas point -> screen pixel (from the top-left) and back.
  Vec2 ToScreen(Vec2 canvasPoint, Vec2 screenSize) const;
  Vec2 FromScreen(Vec2 screenPoint, Vec2 screenSize) const;
  // Width of the canvas in canvas units at that screen's aspect ratio.
  Vec2 SizeFor(Vec2 screenSize) const;
  // The part of the canvas clear of notches and rounded corners (the render system's
  // safe insets), in canvas units: what elements are anchored to.
  Rect SafeRectFor(Vec2 screenSize) const;
};
