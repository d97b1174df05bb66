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

void ParallaxLayer::Move(float deltaX, float deltaY) {
  const Vec3 p = transform().localPosition();
  const float step = Time::deltaTime() * 10;
  newPos = p;
  newPos.x = p.x - parallaxFactor * deltaX * step;
  newPos.y = p.y - parallaxFactor * deltaY * step;
  transform().SetLocalPosition(newPos);
}
