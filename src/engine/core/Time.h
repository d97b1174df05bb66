#pragma once
#include <cstdint>

// Game time: the real frame time, capped, times the one global time scale.
// Inside a physics step, deltaTime() is the fixed step.
class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float timeScale();
  static void SetTimeScale(float scale);  // negative values are treated as 0
  static float fixedDeltaTime();
  static double time();  // game seconds since start
  static int64_t frameCount();
};

// The clock state an engine owns.
struct TimeState {
  float timeScale = 1;
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 0.1f;  // a long stall never becomes a huge jump
  int maxStepsPerFrame = 5;
  float accumulator = 0;
  double time = 0;
  int64_t frameCount = 0;
  bool inPhysicsStep = false;
};
