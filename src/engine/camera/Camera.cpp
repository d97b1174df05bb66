/*
 * Converts between world units and screen pixels using the orthographic size, the object's
 * position and the render system's screen size. Both point conversions share one view rectangle
 * and one scale, so each undoes the other.
 */
#include "engine/camera/Camera.h"

#include <algorithm>

#include "engine/camera/CameraSystem.h"
#include "engine/core/Engine.h"
#include "engine/render/MediaSystems.h"
#include "engine/render/RenderSystem.h"

REGISTER_COMPONENT(Camera);

namespace {
Vec2 ScreenSize() {
  auto* render = Engine::Exists() ? Engine::Get().FindSystem<RenderSystem>() : nullptr;
  // Without an engine or render system, a 1920x1080 screen is assumed.
  return render ? render->screenSize() : Vec2{1920, 1080};
}
}  // namespace

Camera::Camera() {
  EnsureMediaSystems();
  if (Engine::Exists()) Engine::Get().System<CameraSystem>().Add(this);
}

void Camera::Describe(TypeBuilder<Camera>& t) {
  FIELD(t, orthographicSize);
  FIELD(t, backgroundColor);
}

Camera* Camera::main() {
  auto* cameras = Engine::Exists() ? Engine::Get().FindSystem<CameraSystem>() : nullptr;
  return cameras ? cameras->Main() : nullptr;
}

Vec2 Camera::position() const { return transform().position().xy(); }

float Camera::aspect() const {
  const Vec2 screen = ScreenSize();
  return screen.y > 0 ? screen.x / screen.y : 1.0f;
}

Rect Camera::ViewRect() const {
  const Vec2 size{2 * orthographicSize * aspect(), 2 * orthographicSize};
  return {position() - size * 0.5f, size};
}

// One scale serves both axes because the view's width follows the aspect. Size 5 on a
// 1080-pixel-high screen gives 1080 / 10 = 108; the floor prevents division by zero.
float Camera::PixelsPerUnit() const { return ScreenSize().y / std::max(2 * orthographicSize, 1e-6f); }

Vec2 Camera::WorldToScreenPoint(Vec2 world) const {
  const Rect view = ViewRect();
  const float ppu = PixelsPerUnit();
  return {(world.x - view.min.x) * ppu, (view.max().y - world.y) * ppu};
}

Vec2 Camera::ScreenToWorldPoint(Vec2 screen) const {
  const Rect view = ViewRect();
  const float ppu = PixelsPerUnit();
  return {view.min.x + screen.x / ppu, view.max().y - screen.y / ppu};
}
