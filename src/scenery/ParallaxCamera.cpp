#include "scenery/ParallaxCamera.h"

#include "engine/core/GameObject.h"

REGISTER_COMPONENT(ParallaxCamera);

namespace {
// The tilt a camera takes after its first report when content left it at 0.
constexpr float kDefaultTilt = 3.15f;
}  // namespace

// Room for a scene's backgrounds, so that subscribing in their creation allocates nothing.
ParallaxCamera::ParallaxCamera() { onCameraTranslate.reserve(8); }

void ParallaxCamera::Describe(TypeBuilder<ParallaxCamera>& t) { FIELD(t, tilt); }

void ParallaxCamera::OnCreate() {
  const Vec3 p = transform().position();
  Remember(p.x, p.y);
}

void ParallaxCamera::OnTick() {
  const Vec3 p = transform().position();
  // Exact comparison: any movement at all is reported.
  if (p.x == oldPositionX && p.y + tilt == oldPositionY) return;
  const float deltaX = oldPositionX - p.x;
  const float deltaY = oldPositionY - (p.y + tilt);
  for (const ParallaxCameraDelegate& subscriber : onCameraTranslate) subscriber(deltaX, deltaY);
  Remember(p.x, p.y);
  if (tilt == 0) tilt = kDefaultTilt;
}

void ParallaxCamera::Remember(float x, float y) {
  oldPositionX = x;
  oldPositionY = y + tilt;
}
