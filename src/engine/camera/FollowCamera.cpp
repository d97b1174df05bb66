/*
 * Each Step moves an unshaken rig point toward the target, adds the shake and writes the sum to
 * the driven object. Keeping the two apart stops shake from feeding back into following, and
 * written_ lets the next Step recognise a move made elsewhere.
 */
#include "engine/camera/FollowCamera.h"

#include <cmath>

#include "engine/camera/CameraNoise.h"
#include "engine/camera/CameraSystem.h"
#include "engine/core/Engine.h"
#include "engine/render/MediaSystems.h"

REGISTER_COMPONENT(FollowCamera);

FollowCamera::FollowCamera() {
  EnsureMediaSystems();
  if (Engine::Exists()) Engine::Get().System<CameraSystem>().Add(this);
}

void FollowCamera::Describe(TypeBuilder<FollowCamera>& t) {
  FIELD(t, follow);
  FIELD(t, camera);
  FIELD(t, damping);
  FIELD(t, deadZone);
  FIELD(t, offset);
}

GameObject* FollowCamera::Driven() const { return camera ? camera->gameObject() : gameObject(); }

// Moves just far enough to put the target on the dead zone's edge: with width 4, rig x 0 and
// target x 5, the result is 3.
Vec2 FollowCamera::Desired(Vec2 target) const {
  Vec2 desired = rig_;
  const Vec2 half = deadZone * 0.5f;
  const Vec2 gap = target - rig_;
  if (gap.x > half.x) desired.x = target.x - half.x;
  if (gap.x < -half.x) desired.x = target.x + half.x;
  if (gap.y > half.y) desired.y = target.y - half.y;
  if (gap.y < -half.y) desired.y = target.y + half.y;
  return desired;
}

void FollowCamera::Step(float dt) {
  Transform& t = Driven()->transform();
  const Vec3 now = t.position();
  // Anyone else moving the camera (a cut, a teleport) sets where following resumes.
  if (!placed_ || Vec3::Distance(now, written_) > 1e-4f) rig_ = now.xy();
  placed_ = true;
  if (follow) {
    const Vec2 desired = Desired(follow->transform().position().xy() + offset);
    // The exponential makes the pace independent of frame rate: two half steps close as much as
    // one whole step.
    const float closed = damping <= 0 ? 1.0f : 1.0f - std::exp(-dt / damping);
    rig_ += (desired - rig_) * closed;
  }
  auto* noise = GetComponent<CameraNoise>();
  shake_ = noise && noise->enabled() ? noise->Advance(dt) : Vec2{};
  written_ = {rig_.x + shake_.x, rig_.y + shake_.y, now.z};
  t.SetPosition(written_);
}
