#include "scenery/CameraEffects.h"

#include <algorithm>

#include "engine/camera/CameraSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "player/NewPlayer.h"

REGISTER_COMPONENT(CameraEffects);

namespace {
constexpr float kReducedShake = 0.25f;
}  // namespace

void CameraEffects::Describe(TypeBuilder<CameraEffects>& t) { FIELD(t, shakeLength); }

void CameraEffects::OnCreate() {
  Engine::Get().System<CameraSystem>().SetShaker(this);
  NewPlayer* hero = NewPlayer::Instance();
  virtualCamera = GetComponent<FollowCamera>();
  multiChannelPerlin = GetComponent<CameraNoise>();
  if (virtualCamera && hero) virtualCamera->follow = hero->gameObject();
}

void CameraEffects::OnTick() {
  if (!multiChannelPerlin) return;
  // One frame of g += (0 - g) * dt * rate. A frame long enough to overshoot stops at
  // zero instead of flipping the gain's sign.
  const float keep = 1 - Time::deltaTime() * (10 - shakeLength);
  multiChannelPerlin->frequencyGain *= std::max(keep, 0.0f);
}

void CameraEffects::Shake(float shake, float length) {
  // Players who feel sick from motion ask for a gentler screen.
  const float gentle = Engine::Exists() && Engine::Get().playerSettings.reducedShake ? kReducedShake : 1.0f;
  if (multiChannelPerlin) multiChannelPerlin->frequencyGain = shake * gentle;
  shakeLength = length;
}
