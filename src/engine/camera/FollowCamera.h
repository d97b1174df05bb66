#pragma once
#include "engine/camera/Camera.h"
#include "engine/core/ComponentRegistry.h"

// A rig that keeps its target in frame: it moves a camera (the one on its own object
// unless `camera` names another) toward the target plus `offset`, not at all while the
// target stays inside the dead zone around the view's centre, and with damping (the
// time in seconds to close about two thirds of the gap; 0 snaps). A CameraNoise on the
// rig's object adds its shake on top of the followed position. Runs on game time.
class FollowCamera : public Component {
 public:
  FollowCamera();
  static void Describe(TypeBuilder<FollowCamera>& t);

  Ref<GameObject> follow;
  Ref<Camera> camera;
  float damping = 0.3f;
  Vec2 deadZone{0, 0};  // width and height in world units
  Vec2 offset{0, 0};

  // The followed point, before any shake.
  Vec2 rigPosition() const { return rig_; }
  Vec2 shake() const { return shake_; }
  // One frame of following; the camera system calls it.
  void Step(float dt);

 private:
  GameObject* Driven() const;
  Vec2 Desired(Vec2 target) const;
  Vec2 rig_;
  Vec2 shake_;
  Vec3 written_;
  bool placed_ = false;
};
