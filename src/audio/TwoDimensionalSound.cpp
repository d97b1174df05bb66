#include "audio/TwoDimensionalSound.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "player/NewPlayer.h"

REGISTER_COMPONENT(TwoDimensionalSound);

void TwoDimensionalSound::Describe(TypeBuilder<TwoDimensionalSound>& t) {
  FIELD(t, audioSource);
  FIELD(t, randomPitchAdder);
  FIELD(t, range);
}

void TwoDimensionalSound::OnCreate() {
  if (!audioSource) audioSource = GetComponent<AudioSource>();
  // Skewed upwards: copies of one sound mostly sound a little brighter, never much duller.
  if (audioSource) audioSource->pitch += Random::Range(-randomPitchAdder / 3, randomPitchAdder);
}

void TwoDimensionalSound::OnTick() {
  const NewPlayer* hero = NewPlayer::Instance();
  if (!hero) return;
  distanceBetweenPlayer = transform().position() - hero->transform().position();
  const float d = distanceBetweenPlayer.Magnitude();
  // A range of 0 would divide by zero and hand the source a NaN volume: silent instead.
  magnitude = range != 0 ? (range - d) / range : 0;
  if (audioSource) audioSource->SetVolume(std::min(magnitude, 1.0f));
}
