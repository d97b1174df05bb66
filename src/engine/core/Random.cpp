/*
 * Draws repeatable numbers from one shared generator, which starts from seed 1 until Seed is
 * called.
 */
#include "engine/core/Random.h"

std::mt19937& Random::Engine() {
  static std::mt19937 engine(1u);
  return engine;
}

void Random::Seed(uint32_t seed) { Engine().seed(seed); }

float Random::Range(float min, float max) {
  const double u = static_cast<double>(Engine()()) / 4294967295.0;  // [0, 1]
  return static_cast<float>(min + (static_cast<double>(max) - min) * u);
}

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  // Scales the 32-bit draw without a division: with span 6, a draw of 2^31 gives 3, and the
  // largest draw still gives 5.
  const uint64_t pick = (static_cast<uint64_t>(Engine()()) * span) >> 32;
  return static_cast<int>(min + static_cast<int64_t>(pick));
}
