#pragma once
#include <cstdint>
#include <random>

// The one seeded generator of the game. Conversions are our own, not the standard
// distributions, so a seed gives the same numbers on every target (desktop and web).
class Random {
 public:
  static void Seed(uint32_t seed);
  // Uniform float in [min, max], both ends included.
  static float Range(float min, float max);
  // Uniform int in [min, max); returns min when the range is empty.
  static int Range(int min, int maxExclusive);

 private:
  static std::mt19937& Engine();
};
