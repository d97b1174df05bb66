/*
 * Keeps the registered animators and advances the active, enabled ones by game time.
 */
#include "platform/AnimatorSystem.h"

#include "platform/Animator.h"

void AnimatorSystem::Add(Animator* animator) { animators_.Add(animator); }

void AnimatorSystem::LateFrame(float gameDt) {
  animators_.ForEach([&](Animator& a) {
    if (a.isActiveAndEnabled()) a.Advance(gameDt);
  });
}
