#include "engine/animation/AnimatorSystem.h"

#include "engine/animation/Animator.h"

void AnimatorSystem::Add(Animator* animator) { animators_.Add(animator); }

void AnimatorSystem::RunPhase(FramePhase phase, float gameDt) {
  if (phase != FramePhase::Animation) return;
  animators_.ForEach([&](Animator& a) {
    if (a.isActiveAndEnabled()) a.Advance(gameDt);
  });
}
