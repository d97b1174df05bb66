/*
 * Runs the drone and bomb templates from the game's content in a headless world and checks
 * chasing, bombing, being hurt, dying and exploding. Field supplies the floor and a hero with
 * health to spare, Instantiate copies a template and Frames steps the world. Results are read from
 * recorded sounds, object names and animator states, so the tests depend on the names and values
 * in the templates as well as on the code.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "combat/Drone.h"
#include "enemy_test_world.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using Kind = HeadlessAudio::Kind;

// The hero hovers just above a long floor whose top is y = 0.
struct Field : EnemyWorld {
  Field() : EnemyWorld({0, 0.5f}) {
    Ground({0, -0.5f}, {80, 1});
    hero->health = 100;  // takes every bomb without dying
  }
  int Plays(const std::string& clip, const std::string& source) {
    return audio().Count(Kind::Play, clip, source);
  }
  // Objects already marked for destruction are left out, so the count drops as soon as one is
  // doomed.
  int Named(const std::string& name) const {
    int n = 0;
    for (auto& o : engine.objects()) n += o->name == name && !o->destroyPending();
    return n;
  }
};

}  // namespace

TEST(DroneTemplates, ADroneHumsChasesAboveTheGroundAndDropsHomingBombsThatBlowUpOnTheHero) {
  Field f;
  GameObject* drone = f.Instantiate("templates/Drone.json", {-7, 4});
  f.Frames(1);
  EXPECT_EQ(f.Plays("sounds/drone_hum.ogg", "Hum"), 1);
  const auto* hum = f.engine.Find("Hum")->GetComponent<AudioSource>();
  const float farVolume = hum->volume();
  float lowest = 10, nearest = 10;
  int mostBombs = 0;
  // 500 frames are 10 seconds of play.
  for (int i = 0; i < 500; ++i) {
    f.Frames(1);
    lowest = std::min(lowest, drone->transform().position().y);
    nearest = std::min(nearest, std::abs(drone->transform().position().x));
    mostBombs = std::max(mostBombs, f.Named("Bomb"));
  }
  EXPECT_LT(nearest, 1) << "it caught up with the hero";
  EXPECT_GT(hum->volume(), farVolume) << "its hum grows louder near the hero";
  EXPECT_GT(lowest, 2) << "and kept off the floor";
  EXPECT_GE(mostBombs, 1);
  const int dropped = f.Plays("sounds/bomb_drop.ogg", "Bomb");
  EXPECT_GE(dropped, 3) << "a bomb every few seconds";
  EXPECT_LT(f.hero->health, 100) << "bombs hit the hero";
  // The last bomb dropped may still be on its way when the loop ends, hence one fewer.
  EXPECT_GE(f.Plays("sounds/bomb_explode.ogg", "Explosion"), dropped - 1) << "and every one explodes";
}

TEST(DroneTemplates, APunchedDroneFlashesAndOnItsSecondHitDiesWithParticlesAndGems) {
  Field f;
  GameObject* drone = f.Instantiate("templates/Drone.json", {20, 4});
  f.Frames(1);
  auto* enemy = drone->GetComponent<EnemyBase>();
  f.manager->StartRoutine(enemy->Hit(1, 1));
  f.Frames(1);
  EXPECT_EQ(drone->GetComponent<Animator>()->currentStateName(), "Hurt");
  EXPECT_EQ(f.Shots("sounds/enemy_hurt.ogg", "Drone"), 1);
  // 2.4 seconds, long enough for the recovery to end so that the second hit is accepted.
  f.Frames(120);
  EXPECT_EQ(drone->GetComponent<Animator>()->currentStateName(), "Fly");
  f.manager->StartRoutine(enemy->Hit(1, 1));
  // A hit only lowers health; the death itself comes on a tick, so frames must pass before the
  // gems appear.
  f.Frames(2);
  EXPECT_EQ(f.Named("Drone"), 0);
  EXPECT_EQ(f.Named("Gem"), 3);
  EXPECT_EQ(f.Plays("sounds/enemy_death.ogg", "DeathParticles"), 1);
}

TEST(DroneTemplates, ABombIsHarmlessForItsDelayThenGoesOffOnTheGroundWithAFlash) {
  Field f;
  LogCapture log;
  // This height is the middle of the floor, so the bomb touches the ground from the start and only
  // its delay holds it back.
  GameObject* bomb = f.Instantiate("templates/Bomb.json", {30, -0.5f});
  // The handle reads as none once the bomb is gone, where the raw pointer would dangle.
  Ref<GameObject> body = bomb;
  f.Frames(10);
  ASSERT_TRUE(body) << "the fuse is still burning";
  f.Frames(10);
  EXPECT_FALSE(body);
  EXPECT_EQ(log.Count("I hit the ground!"), 1);
  EXPECT_EQ(f.Plays("sounds/bomb_explode.ogg", "Explosion"), 1);
  GameObject* flash = f.engine.Find("Explosion");
  ASSERT_TRUE(flash);
  EXPECT_EQ(flash->GetComponent<Animator>()->currentStateName(), "Boom");
  EXPECT_TRUE(flash->GetComponent<SpriteRenderer>()->enabled());
  f.Frames(30);
  EXPECT_FALSE(flash->GetComponent<SpriteRenderer>()->enabled()) << "the flash is over";
}

TEST(DroneTemplates, ABombThatMeetsNothingExplodesWhenItsLifeRunsOut) {
  Field f;
  GameObject* bomb = f.Instantiate("templates/Bomb.json", {-20, 25});
  Ref<GameObject> body = bomb;
  const float lifeSpan = bomb->GetComponent<Drone>()->lifeSpan;
  // The five frames of margin on either side absorb rounding: a life of 4 seconds would be about
  // 200 frames, checked at 195 and 205.
  f.Frames(static_cast<int>(lifeSpan / EnemyWorld::kFrame) - 5);
  ASSERT_TRUE(body);
  f.Frames(10);
  EXPECT_FALSE(body);
  EXPECT_EQ(f.Plays("sounds/bomb_explode.ogg", "Explosion"), 1);
}
