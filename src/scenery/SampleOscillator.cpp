/*
 * Swings the object along x about the position it had at creation, while a repeating call logs
 * where it is. Each tick advances a phase that the sine turns into an offset; y and z keep their
 * current values.
 */
#include "scenery/SampleOscillator.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

REGISTER_COMPONENT(SampleOscillator);

void SampleOscillator::OnCreate() {
  originX_ = transform().position().x;
  InvokeRepeating("Report", reportEvery, reportEvery);
}

void SampleOscillator::OnTick() {
  if (Input::GetButtonDown("Jump")) {
    // Reversing the phase's direction, not the offset, lets the swing turn back without a jump.
    direction_ = -direction_;
    Log::Write(gameObject()->name + " turned");
  }
  if (period <= 0) return;
  // Phase counts whole swings: with period 2, half a second adds 0.25, where the sine peaks at
  // full amplitude.
  phase_ += direction_ * Time::deltaTime() / period;
  Vec3 p = transform().position();
  p.x = originX_ + amplitude * std::sin(2 * std::numbers::pi_v<float> * phase_);
  transform().SetPosition(p);
}

void SampleOscillator::Report() {
  char line[96];
  std::snprintf(line, sizeof line, "%s at x=%.3f", gameObject()->name.c_str(), transform().position().x);
  Log::Write(line);
}
