#include "engine/camera/CameraNoise.h"

#include <algorithm>
#include <cmath>

REGISTER_COMPONENT(CameraNoise);

namespace {
constexpr int kWaves = 3;
// Unrelated frequency ratios keep the sum from repeating visibly.
constexpr float kRatio[kWaves] = {1.0f, 2.31f, 4.73f};
constexpr float kWeight[kWaves] = {0.55f, 0.3f, 0.15f};
// How fast the shake's size follows a change of gain, per second.
constexpr float kResponse = 30;
constexpr double kTau = 6.283185307179586;

// A fixed phase in [0, 1) for each seed, axis and wave.
double PhaseOf(uint32_t seed, int axis, int wave) {
  uint32_t h = seed * 0x9E3779B1u ^ static_cast<uint32_t>(axis * 0x85EBCA6B + wave * 0xC2B2AE35);
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return (h & 0xFFFFFF) / static_cast<double>(0x1000000);
}
}  // namespace

CameraNoise::CameraNoise() = default;

void CameraNoise::Describe(TypeBuilder<CameraNoise>& t) {
  FIELD(t, amplitudeGain);
  FIELD(t, frequencyGain);
  FIELD(t, amplitude);
  FIELD(t, frequency);
  FIELD(t, referenceGain);
  FIELD(t, seed);
}

float CameraNoise::Wave(int axis) const {
  double sum = 0;
  for (int k = 0; k < kWaves; ++k)
    sum += kWeight[k] * std::sin(kTau * (phase_ * kRatio[k] + PhaseOf(seed, axis, k)));
  return static_cast<float>(sum);
}

Vec2 CameraNoise::Advance(float dt) {
  const float target = std::max(0.0f, frequencyGain) / std::max(referenceGain, 1e-6f);
  strength_ += (target - strength_) * std::min(1.0f, dt * kResponse);
  phase_ += static_cast<double>(dt) * frequency * std::min(strength_, 1.0f);
  const float size = amplitudeGain * strength_;
  offset_ = {amplitude.x * size * Wave(0), amplitude.y * size * Wave(1)};
  return offset_;
}
