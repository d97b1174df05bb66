#include "scenery/ParallaxLayer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

REGISTER_COMPONENT(ParallaxLayer);

void ParallaxLayer::Describe(TypeBuilder<ParallaxLayer>& t) { FIELD(t, parallaxFactor); }

void ParallaxLayer::OnCreate() {
  if (parallaxFactor >= 0) return;
  const float grow = std::fabs(parallaxFactor * 1.1f) + 1;
  transform().SetLocalScale(transform().localScale() * grow);
}

namespace {
// The share of the camera's movement a layer of factor 1 takes per report: what ten
// frame times give at 60 frames a second, the rate the backgrounds were tuned at. A
// share that followed the frame time would let layers drift off at low frame rates
// (Level1's sky leaves the view at 20 fps).
constexpr float kShare = 10.0f / 60;
}  // namespace

void ParallaxLayer::Move(float deltaX, float deltaY) {
  const Vec3 p = transform().localPosition();
  // Slow motion and the pause still hold the layers as they did.
  const float step = kShare * Time::timeScale();
  newPos = p;
  newPos.x = p.x - parallaxFactor * deltaX * step;
  newPos.y = p.y - parallaxFactor * deltaY * step;
  transform().SetLocalPosition(newPos);
}
