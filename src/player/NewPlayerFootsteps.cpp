// The hero's footsteps: the clip follows the surface it last stood on.
#include <cmath>

#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "player/NewPlayer.h"

void NewPlayer::PlayStepSound() {
  if (!audioSource) return;
  audioSource->pitch = Random::Range(0.9f, 1.1f);
  audioSource->PlayOneShot(stepSound, std::abs(Input::GetAxis("Horizontal")) / 10);
}
