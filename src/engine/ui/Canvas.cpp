#include "engine/ui/Canvas.h"

#include <algorithm>

REGISTER_COMPONENT(Canvas);

Canvas::Canvas() = default;

void Canvas::Describe(TypeBuilder<Canvas>& t) {
  FIELD(t, referenceResolution);
  FIELD(t, sortingOrder);
}

float Canvas::ScaleFor(Vec2 screenSize) const { return screenSize.y / std::max(referenceResolution.y, 1.0f); }

Vec2 Canvas::SizeFor(Vec2 screenSize) const {
  const float scale = ScaleFor(screenSize);
  return scale > 0 ? screenSize / scale : referenceResolution;
}

Vec2 Canvas::ToScreen(Vec2 p, Vec2 screenSize) const {
  const float scale = ScaleFor(screenSize);
  return {p.x * scale, screenSize.y - p.y * scale};
}

Vec2 Canvas::FromScreen(Vec2 s, Vec2 screenSize) const {
  const float scale = std::max(ScaleFor(screenSize), 1e-6f);
  return {s.x / scale, (screenSize.y - s.y) / scale};
}
