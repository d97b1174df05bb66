/*
 * Steps the active follow rigs in the camera phase, chooses the main camera in one pass over the
 * registered ones, and forwards shakes to the current shaker.
 */
#include "engine/camera/CameraSystem.h"

#include "engine/camera/Camera.h"
#include "engine/camera/FollowCamera.h"
#include "engine/camera/ScreenShake.h"

void CameraSystem::Add(Camera* camera) { cameras_.Add(camera); }
void CameraSystem::Add(FollowCamera* rig) { rigs_.Add(rig); }

void CameraSystem::RunPhase(FramePhase phase, float gameDt) {
  if (phase != FramePhase::Camera) return;
  rigs_.ForEach([&](FollowCamera& rig) {
    if (rig.isActiveAndEnabled()) rig.Step(gameDt);
  });
}

Camera* CameraSystem::Main() {
  Camera* tagged = nullptr;
  Camera* first = nullptr;
  cameras_.ForEach([&](Camera& c) {
    if (!c.isActiveAndEnabled()) return;
    if (!first) first = &c;
    // Both picks keep their first match, so a later tagged camera does not displace an earlier
    // one.
    if (!tagged && c.gameObject()->tag == "MainCamera") tagged = &c;
  });
  return tagged ? tagged : first;
}

void CameraSystem::SetShaker(ScreenShake* shaker) { shaker_ = shaker; }

void CameraSystem::Shake(float power, float length) {
  if (ScreenShake* s = shaker_.get()) s->Shake(power, length);
}
