#pragma once
#include <memory>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Sprite.h"

// Short-lived sprites thrown from the object's position: bursts by Emit, a steady
// stream while playing. Particles live in world space and move on game time; every
// random choice comes from the game's one generator, so a seed replays them exactly.
class ParticleEmitter : public Component {
 public:
  struct Particle {
    Vec2 position, velocity;
    float age = 0, lifetime = 1;
  };

  // The most that rate, burst and maxParticles may ask for.
  static constexpr int kMostParticles = 10000;

  ParticleEmitter();
  static void Describe(TypeBuilder<ParticleEmitter>& t);

  std::shared_ptr<Sprite> sprite;  // none: a plain square of the particle's colour
  float lifetime = 1;              // seconds
  float lifetimeVariation = 0;     // each particle lives lifetime ± this
  float speed = 2;                 // world units per second
  float speedVariation = 0;
  float direction = 90;     // degrees in the object's space, 90 = up
  float spread = 30;        // degrees either side of direction
  Vec2 gravity{0, -9.81f};  // world units per second squared
  float startSize = 0.25f;  // world units, over the particle's life
  float endSize = 0;
  Color startColor;
  Color endColor{1, 1, 1, 0};
  float rate = 0;  // particles per second while playing
  int burst = 0;   // emitted at once by Play
  bool playOnAwake = false;
  int maxParticles = 256;
  SortingLayer sortingLayer = SortingLayer::Foreground;
  int sortingOrder = 0;

  void Emit(int count);
  // Room for the emitter's whole number (a scene load sets it aside for every emitter).
  void SetAsideRoom();
  void Play();
  void Stop();  // stops emitting; live particles run out their lives
  void Clear();
  bool isPlaying() const { return playing_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Every particle emitted since creation, for tests and tools.
  int totalEmitted() const { return totalEmitted_; }
  const std::vector<Particle>& particles() const { return particles_; }

  // Size and colour of a particle at its age.
  float SizeOf(const Particle& p) const;
  Color ColorOf(const Particle& p) const;
  Rect WorldBounds() const;

  // Moves the particles and emits the stream; the render system calls it each frame.
  void Simulate(float dt);
  void OnEnable() override;
  void OnDisable() override;

  Visibility visibility;

 private:
  void EmitOne();
  std::vector<Particle> particles_;
  float rateDebt_ = 0;
  int totalEmitted_ = 0;
  bool playing_ = false;
};
