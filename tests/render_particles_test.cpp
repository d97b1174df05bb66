/*
 * Tests the particle emitter from seeded repeatability through emission limits to motion and
 * drawing. Each test runs an engine of its own; Emitter adds an emitter with random spread, speed
 * and lifetime, and tests that need exact numbers set those variations to zero. Frames of 0.1 s
 * then move the particles on.
 */
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/render/HeadlessRender.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderSystem.h"
#include "engine_test_world.h"

namespace {

const char* kMedia = TEST_FIXTURE_DIR "/media/content";

ParticleEmitter* Emitter(Engine& engine) {
  auto* e = engine.CreateObject("Sparks")->AddComponent<ParticleEmitter>();
  e->spread = 45;
  e->speedVariation = 1;
  e->lifetimeVariation = 0.2f;
  return e;
}

std::vector<Vec2> ThrowWithSeed(uint32_t seed) {
  EngineOptions options = TestEngineOptions(kMedia);
  // The seed goes into the options before the engine is built. The positions are read after 0.5 s,
  // and the caller checks for 20 of them to be sure that no particle ran out meanwhile.
  options.seed = seed;
  Engine engine(options);
  ParticleEmitter* e = Emitter(engine);
  e->Emit(20);
  for (int i = 0; i < 5; ++i) engine.Frame(0.1f);
  std::vector<Vec2> positions;
  for (const auto& p : e->particles()) positions.push_back(p.position);
  return positions;
}

TEST(ParticleEmitterTest, TheSameSeedThrowsTheSameParticles) {
  const auto first = ThrowWithSeed(7);
  ASSERT_EQ(first.size(), 20u);
  EXPECT_EQ(ThrowWithSeed(7), first);
  EXPECT_NE(ThrowWithSeed(8), first);
}

TEST(ParticleEmitterTest, EmitsBurstsAndStreamsAndLetsParticlesRunOut) {
  Engine engine(TestEngineOptions(kMedia));
  ParticleEmitter* e = Emitter(engine);
  e->lifetime = 1;
  e->lifetimeVariation = 0;
  e->burst = 5;
  e->rate = 10;
  e->maxParticles = 30;
  e->Play();
  EXPECT_TRUE(e->isPlaying());
  EXPECT_EQ(e->particleCount(), 5);
  for (int i = 0; i < 5; ++i) engine.Frame(0.1f);
  // The burst gives 5, and a rate of 10 per second over 0.5 s gives 5 more.
  EXPECT_EQ(e->totalEmitted(), 10);

  // Ten particles are still alive, so only 20 of these 100 find room.
  e->Emit(100);
  EXPECT_EQ(e->particleCount(), 30) << "never more than maxParticles";

  e->Stop();
  EXPECT_FALSE(e->isPlaying());
  const int before = e->totalEmitted();
  // Eleven frames make 1.1 s, just longer than the fixed lifetime of 1 s.
  for (int i = 0; i < 11; ++i) engine.Frame(0.1f);
  EXPECT_EQ(e->totalEmitted(), before);
  EXPECT_EQ(e->particleCount(), 0) << "a stopped emitter's particles live out their lives";

  e->gameObject()->SetActive(false);
  e->Emit(3);
  EXPECT_EQ(e->particleCount(), 0) << "an inactive emitter throws nothing";
}

TEST(ParticleEmitterTest, ParticlesFlyFallAndFadeOnGameTime) {
  Engine engine(TestEngineOptions(kMedia));
  ParticleEmitter* e = Emitter(engine);
  e->spread = 0;
  e->speedVariation = 0;
  e->lifetimeVariation = 0;
  e->speed = 4;
  e->direction = 0;
  e->gravity = {0, -10};
  e->lifetime = 2;
  e->startSize = 1;
  e->endSize = 0;
  e->transform().SetPosition({1, 1, 0});
  e->Emit(1);
  Time::SetTimeScale(0);
  engine.Frame(0.1f);
  EXPECT_EQ(e->particles()[0].position, (Vec2{1, 1}));
  Time::SetTimeScale(1);
  for (int i = 0; i < 10; ++i) engine.Frame(0.1f);
  const auto& p = e->particles()[0];
  // One second at speed 4 leads from x = 1 to 5. It is also half of the 2 s lifetime, so size and
  // alpha are both at 0.5.
  EXPECT_NEAR(p.position.x, 5, 1e-3);
  EXPECT_LT(p.position.y, 1);
  EXPECT_NEAR(e->SizeOf(p), 0.5f, 1e-3);
  EXPECT_NEAR(e->ColorOf(p).a, 0.5f, 1e-3);

  // A mirrored emitter throws the other way.
  e->transform().SetLocalScale({-1, 1, 1});
  e->Emit(1);
  engine.Frame(0.1f);
  // The first particle has lived 1.1 s of its 2 s, so the new one is at index 1.
  EXPECT_LT(e->particles()[1].position.x, 1);
}

TEST(ParticleEmitterTest, LiveParticlesInViewAreDrawn) {
  Engine engine(TestEngineOptions(kMedia));
  engine.CreateObject("Camera")->AddComponent<Camera>();
  ParticleEmitter* e = Emitter(engine);
  e->speed = 0;
  e->speedVariation = 0;
  e->Emit(3);
  engine.Frame(0.1f);
  const auto& render = static_cast<HeadlessRender&>(engine.System<RenderSystem>().backend());
  const auto drawn = render.For("Sparks");
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[0]->kind, DrawCommand::Kind::Particle);
  // The emitter sits at the origin and its particles do not move, so they draw at the middle of a
  // screen 1920 pixels wide.
  EXPECT_NEAR(drawn[0]->center.x, 960, 1e-3);
  EXPECT_NEAR(drawn[0]->size.x, e->SizeOf(e->particles()[0]) * 108, 1e-3);
}

}  // namespace
