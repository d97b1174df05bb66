#pragma once
#include "engine/core/ComponentList.h"
#include "engine/core/EngineSystem.h"

class Animator;

// Advances every active animator once a frame, after the physics steps, on game time.
class AnimatorSystem : public EngineSystem {
 public:
  void Add(Animator* animator);
  void RunPhase(FramePhase phase, float gameDt) override;
  void SetAsideRoom(const TemplatePool& copies) override;

 private:
  ComponentList<Animator> animators_;
};
