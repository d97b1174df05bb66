#include "engine/animation/AnimatorSystem.h"

#include "engine/animation/Animator.h"

void AnimatorSystem::Add(Animator* animator) { animators_.Add(animator); }

void AnimatorSystem::RunPhase(FramePhase phase, float gameDt) {
  if (phase != FramePhase::Animation) return;
  animators_.ForEach([&](Animator& a) {
    if (a.isActiveAndEnabled()) a.Advance(gameDt);
  });
}

// Every animator made, the waiting copies' too, binds its controller once switched on.
void AnimatorSystem::SetAsideRoom(const TemplatePool&) {
  animators_.ForEach([](Animator& a) { a.SetAsideRoom(); });
}
