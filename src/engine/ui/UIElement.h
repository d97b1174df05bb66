#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Canvas.h"

// Common layout of UI elements. An element's rectangle in canvas units is placed by
// its object's position under the canvas, measured from `anchor` (fractions of the
// canvas's safe area: [0, 0] bottom-left, [1, 1] top-right, so corners stay clear of
// notches and rounded screen corners); `pivot` is the point of the
// rectangle at that position; the object's scale relative to the canvas scales it
// (a bar's local x scale is its fill).
class UIElement : public Component {
 public:
  static void Describe(TypeBuilder<UIElement>& t);

  Vec2 size{100, 100};
  Vec2 anchor{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Color color;

  // The nearest Canvas on this object or above; none outside a canvas.
  Canvas* canvas() const;
  // The rectangle in canvas units for a screen of that size; negative scales mirror it.
  Rect CanvasRect(Vec2 screenSize) const;
  // Rotation relative to the canvas, degrees counter-clockwise.
  float CanvasRotation() const;
  bool flippedX() const;
  bool flippedY() const;

  // Drawing order, compared as a sequence: the canvas's sortingOrder, then the place in
  // the scene's hierarchy (parents under their children, earlier siblings under later).
  const std::vector<long>& DrawKey() const;

 protected:
  UIElement();

 private:
  Vec2 ScaleInCanvas() const;
  // The canvas and the place in the hierarchy, found again when the hierarchy changes.
  void FindPlace() const;
  mutable Canvas* canvas_ = nullptr;
  mutable std::vector<long> drawKey_;
  mutable uint64_t placeFoundAt_ = UINT64_MAX;
};
