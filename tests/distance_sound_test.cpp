/*
 * Places sound emitters around the hero and checks the volume and pitch they give their audio
 * source. Volume is 1 minus distance over range, recomputed as the hero moves and held at 0 beyond
 * the range, while the pitch is drawn once. Emitters are built inactive and switched on last, so
 * that their settings are in place when the component starts.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "audio/TwoDimensionalSound.h"
#include "enemy_test_world.h"
#include "engine/core/Random.h"

namespace {

// Inactive takes only x and y, so the full position is set again afterwards to keep the depth. The
// returned pointer belongs to the world's object and lives no longer than the world.
TwoDimensionalSound* Emitter(EnemyWorld& w, Vec3 at, float range, float randomPitchAdder = 0) {
  GameObject* o = w.Inactive("Emitter", at.xy());
  o->transform().SetPosition(at);
  o->AddComponent<AudioSource>()->playOnAwake = false;
  auto* sound = o->AddComponent<TwoDimensionalSound>();
  sound->range = range;
  sound->randomPitchAdder = randomPitchAdder;
  o->SetActive(true);
  return sound;
}

}  // namespace

// magnitude is the value before clamping: at distance 20 with range 10 it is 1 - 20/10 = -1, while
// the volume stops at 0. The offset {3, 0, 4} has length 5 and gives 0.5, which it would not if
// depth were ignored.
TEST(DistanceSound, VolumeFallsLinearlyWithTheHerosDistanceDepthIncluded) {
  struct Case {
    Vec3 offset;
    float volume, magnitude;
  };
  const Case cases[] = {
      {{0, 0, 0}, 1, 1},   {{5, 0, 0}, 0.5f, 0.5f}, {{0, -5, 0}, 0.5f, 0.5f}, {{10, 0, 0}, 0, 0},
      {{20, 0, 0}, 0, -1}, {{3, 0, 4}, 0.5f, 0.5f}, {{0, 0, 10}, 0, 0},
  };
  for (const Case& c : cases) {
    EnemyWorld w({0, 0.5f});
    const Vec3 hero = w.hero->transform().position();
    TwoDimensionalSound* sound = Emitter(w, hero + c.offset, 10);
    w.Frames(2);
    // The vector points from the hero to the emitter, so it equals the offset with its sign.
    const Vec3 d = sound->distanceBetweenPlayer;
    EXPECT_NEAR(d.x, c.offset.x, 1e-4f);
    EXPECT_NEAR(d.z, c.offset.z, 1e-4f);
    EXPECT_NEAR(sound->magnitude, c.magnitude, 1e-4f) << c.offset.x << "," << c.offset.y << "," << c.offset.z;
    EXPECT_NEAR(sound->audioSource->volume(), c.volume, 1e-4f)
        << c.offset.x << "," << c.offset.y << "," << c.offset.z;
  }
}

TEST(DistanceSound, FollowsTheHeroEveryTickWhetherOrNotTheSourcePlays) {
  EnemyWorld w({0, 0.5f});
  TwoDimensionalSound* sound = Emitter(w, {0, 0.5f, 0}, 4);
  w.Frames(1);
  EXPECT_FALSE(sound->audioSource->isPlaying());
  EXPECT_FLOAT_EQ(sound->audioSource->volume(), 1);
  // Two units away with a range of 4 gives 1 - 2/4 = 0.5, and a single frame has to be enough.
  w.hero->transform().SetPosition(Vec3{2, 0.5f, 0});
  w.Frames(1);
  EXPECT_NEAR(sound->audioSource->volume(), 0.5f, 1e-4f);
}

// The emitter sits at the hero's starting point, where dividing distance by range would be 0/0. A
// NaN would then pass into the volume.
TEST(DistanceSound, ARangeOfZeroIsSilentRatherThanNotANumber) {
  EnemyWorld w({0, 0.5f});
  TwoDimensionalSound* sound = Emitter(w, {0, 0.5f, 0}, 0);
  w.Frames(2);
  EXPECT_FALSE(std::isnan(sound->magnitude));
  EXPECT_FLOAT_EQ(sound->audioSource->volume(), 0);
}

TEST(DistanceSound, PitchShiftsOnceWithinMinusAThirdToTheFullAdder) {
  EnemyWorld w({0, 0.5f});
  // Both start outside the possible pitches, so the first emitter replaces them.
  float lowest = 2, highest = 0;
  for (int i = 0; i < 200; ++i) {
    // With an adder of 0.3 the pitch lies between 1 - 0.1 and 1 + 0.3. Many emitters are needed to
    // see values near both ends.
    TwoDimensionalSound* sound = Emitter(w, {0, 0, 0}, 10, 0.3f);
    w.Frames(1);
    const float pitch = sound->audioSource->pitch;
    // Later frames must not draw again, or the pitch would waver while the sound plays.
    w.Frames(2);
    EXPECT_FLOAT_EQ(sound->audioSource->pitch, pitch);
    lowest = std::min(lowest, pitch);
    highest = std::max(highest, pitch);
  }
  EXPECT_GE(lowest, 0.9f - 1e-5f);
  EXPECT_LE(highest, 1.3f + 1e-5f);
  EXPECT_LT(lowest, 0.95f);  // both ends are reached, not just one side
  EXPECT_GT(highest, 1.25f);
}

TEST(DistanceSound, DrivesTheSourceItIsGivenAndTheWindmillLoadsWithOne) {
  EnemyWorld w({0, 0.5f});
  GameObject* other = w.Inactive("Speaker", {0, 0});
  auto* given = other->AddComponent<AudioSource>();
  given->playOnAwake = false;
  other->SetActive(true);
  GameObject* o = w.Inactive("Emitter", {0, 0.5f});
  o->AddComponent<AudioSource>()->playOnAwake = false;
  auto* sound = o->AddComponent<TwoDimensionalSound>();
  // Assigned while the emitter is inactive. Starting up must keep this source and not replace it
  // with the one on its own object.
  sound->audioSource = given;
  sound->range = 10;
  o->SetActive(true);
  w.Instantiate("templates/Windmill.json", {100, 0});
  w.Frames(1);
  EXPECT_EQ(sound->audioSource.get(), given);
  EXPECT_FLOAT_EQ(given->volume(), 1);
  EXPECT_FLOAT_EQ(o->GetComponent<AudioSource>()->volume(), 1);  // the default, untouched
}
