#include "engine/animation/AnimatorSystem.h"

#include "engine/animation/Animator.h"

void AnimatorSystem::Add(Animator* animator) { animators_.Add(animator); }

void AnimatorSystem::LateFrame(float gameDt) {
  animators_.ForEach([&](Animator& a) {
    if (a.isActiveAndEnabled()) a.Advance(gameDt);
  });
}
