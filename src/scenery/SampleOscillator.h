#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"

// A sample behaviour for the engine's runner: swings its object, turns the swing round
// when "Jump" goes down and reports where it is every `reportEvery` seconds of game time.
class SampleOscillator : public Behaviour {
 public:
  float amplitude = 1;
  float period = 2;
  float reportEvery = 1;

  static void Describe(TypeBuilder<SampleOscillator>& t) {
    FIELD(t, amplitude);
    FIELD(t, period, NumberRange{0.01, 1e6});
    FIELD(t, reportEvery);
    t.Operation("Report", &SampleOscillator::Report);
  }

  void OnCreate() override;
  void OnTick() override;
  void Report();

 private:
  float phase_ = 0;
  float direction_ = 1;
  float originX_ = 0;
};
