/*
 * Converts between screen pixels and canvas units with one scale for both axes, screen height over
 * reference height, so the canvas width follows the screen's shape. No result is kept: the screen
 * size comes in with each call.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

REGISTER_COMPONENT(Canvas);

Canvas::Canvas() = default;

void Canvas::Describe(TypeBuilder<Canvas>& t) {
  FIELD(t, referenceResolution);
  FIELD(t, sortingOrder);
}

float Canvas::ScaleFor(Vec2 screenSize) const { return screenSize.y / std::max(referenceResolution.y, 1.0f); }

Vec2 Canvas::SizeFor(Vec2 screenSize) const {
  // With a 1920x1080 reference, a 1440x720 screen gives scale 2/3 and a canvas of 2160x1080.
  const float scale = ScaleFor(screenSize);
  return scale > 0 ? screenSize / scale : referenceResolution;
}

Rect Canvas::SafeRectFor(Vec2 screenSize) const {
  const Vec2 size = SizeFor(screenSize);
  const auto* render = Engine::Exists() ? Engine::Get().FindSystem<RenderSystem>() : nullptr;
  const RenderSystem::SafeInsets in = render ? render->safeInsets() : RenderSystem::SafeInsets{};
  return {{in.left * size.x, in.bottom * size.y},
          {(1 - in.left - in.right) * size.x, (1 - in.top - in.bottom) * size.y}};
}

Vec2 Canvas::ToScreen(Vec2 p, Vec2 screenSize) const {
  const float scale = ScaleFor(screenSize);
  // The y axis flips: canvas y grows upwards, screen y downwards.
  return {p.x * scale, screenSize.y - p.y * scale};
}

Vec2 Canvas::FromScreen(Vec2 s, Vec2 screenSize) const {
  // The floor keeps a screen of zero height from dividing by zero.
  const float scale = std::max(ScaleFor(screenSize), 1e-6f);
  return {s.x / scale, (screenSize.y - s.y) / scale};
}
