#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/render/MediaSystems.h"
#include "engine/render/RenderSystem.h"

REGISTER_COMPONENT(ParticleEmitter);

namespace {
constexpr float kDegrees = 3.14159265f / 180;
}

ParticleEmitter::ParticleEmitter() {
  EnsureMediaSystems();
  if (Engine::Exists()) Engine::Get().System<RenderSystem>().Add(this);
}

void ParticleEmitter::Describe(TypeBuilder<ParticleEmitter>& t) {
  FIELD(t, sprite);
  FIELD(t, lifetime);
  FIELD(t, lifetimeVariation);
  FIELD(t, speed);
  FIELD(t, speedVariation);
  FIELD(t, direction);
  FIELD(t, spread);
  FIELD(t, gravity);
  FIELD(t, startSize);
  FIELD(t, endSize);
  FIELD(t, startColor);
  FIELD(t, endColor);
  // Bounded so that one emitter cannot take all the memory or a frame's time.
  FIELD(t, rate, NumberRange{0, kMostParticles});
  FIELD(t, burst, NumberRange{0, kMostParticles});
  FIELD(t, playOnAwake);
  FIELD(t, maxParticles, NumberRange{0, kMostParticles});
  FIELD(t, sortingLayer);
  FIELD(t, sortingOrder);
}

void ParticleEmitter::EmitOne() {
  // Always three draws per particle, so the game's random sequence does not depend on
  // which variations are set.
  float angle = direction + transform().rotation() + Random::Range(-spread, spread);
  const float v = speed + Random::Range(-speedVariation, speedVariation);
  const float life = lifetime + Random::Range(-lifetimeVariation, lifetimeVariation);
  if (transform().lossyScale().x < 0) angle = 180 - angle;  // a mirrored emitter throws the other way
  Particle p;
  p.position = transform().position().xy();
  p.velocity = Vec2{std::cos(angle * kDegrees), std::sin(angle * kDegrees)} * v;
  p.lifetime = std::max(life, 0.01f);
  particles_.push_back(p);
  ++totalEmitted_;
}

void ParticleEmitter::SetAsideRoom() { particles_.reserve(static_cast<size_t>(std::max(maxParticles, 1))); }

void ParticleEmitter::Emit(int count) {
  if (!isActiveAndEnabled()) return;
  for (int i = 0; i < count && particleCount() < maxParticles; ++i) EmitOne();
}

void ParticleEmitter::Play() {
  if (!isActiveAndEnabled()) return;
  playing_ = true;
  Emit(burst);
}

void ParticleEmitter::Stop() {
  playing_ = false;
  rateDebt_ = 0;
}

void ParticleEmitter::Clear() { particles_.clear(); }

float ParticleEmitter::SizeOf(const Particle& p) const {
  return startSize + (endSize - startSize) * std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
}

Color ParticleEmitter::ColorOf(const Particle& p) const {
  return Color::Lerp(startColor, endColor, std::clamp(p.age / p.lifetime, 0.0f, 1.0f));
}

Rect ParticleEmitter::WorldBounds() const {
  Rect bounds{transform().position().xy(), {}};
  for (const Particle& p : particles_) {
    const float half = SizeOf(p) * 0.5f;
    bounds = Rect::Union(bounds, {p.position - Vec2{half, half}, {2 * half, 2 * half}});
  }
  return bounds;
}

void ParticleEmitter::Simulate(float dt) {
  if (dt <= 0) return;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!playing_ || !(rate > 0)) return;
  // More than fits is dropped anyway; the cap keeps the conversion in range whatever code sets.
  rateDebt_ = std::min(rateDebt_ + rate * dt, static_cast<float>(std::max(maxParticles, 0)));
  const int due = static_cast<int>(rateDebt_);
  rateDebt_ -= static_cast<float>(due);
  Emit(due);
}

void ParticleEmitter::OnEnable() {
  // Room for the emitter's whole number as it comes into play (a scene's own emitters
  // and the copies set aside for it: as the scene loads), not a growth at every new high
  // in the frames after.
  SetAsideRoom();
  if (playOnAwake) Play();
}

void ParticleEmitter::OnDisable() {
  Stop();
  Clear();
}
