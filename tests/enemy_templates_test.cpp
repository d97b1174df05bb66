/*
 * Plays the Bug and Zombie templates on a small platform and checks patrolling, dying and waking
 * over many frames. Platform lays the ground, copies the enemy just above it and runs five frames
 * so that it can settle. By default the hero is 100 units away and plays no part; only the zombie
 * test brings it close.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "enemy_test_world.h"
#include "engine/render/ParticleEmitter.h"

namespace {

// A 6-unit platform (top at y = 0) with an enemy copied from its template standing on it.
struct Platform : EnemyWorld {
  GameObject* enemy = nullptr;
  // standHeight is how far the enemy's position lies above its feet; the extra 0.05 lets it drop
  // onto the ground rather than start inside it.
  Platform(const std::string& templatePath, float standHeight, Vec2 heroAt = {100, 0.5f})
      : EnemyWorld(heroAt) {
    Ground({0, -0.5f}, {6, 1});
    enemy = Instantiate(templatePath, {0, standHeight + 0.05f});
    Frames(5);
  }
  int Named(const std::string& name) const {
    int n = 0;
    for (auto& o : engine.objects()) n += o->name == name && !o->destroyPending();
    return n;
  }
};

}  // namespace

TEST(EnemyTemplates, ABugPatrolsItsPlatformWithoutFallingOff) {
  Platform p("templates/Bug.json", 0.3f);
  float lowest = 10, left = 10, right = -10;
  // 600 frames are 12 seconds, time to cross the platform and turn.
  for (int i = 0; i < 600; ++i) {
    p.Frames(1);
    const Vec3 at = p.enemy->transform().position();
    lowest = std::min(lowest, at.y);
    left = std::min(left, at.x);
    right = std::max(right, at.x);
  }
  // The bug's position rests near 0.3, so anything under 0.2 would mean it had left the platform,
  // which spans -3 to 3.
  EXPECT_GT(lowest, 0.2f);
  EXPECT_GT(left, -3);
  EXPECT_LT(right, 3);
  EXPECT_GT(right - left, 3) << "it walks the platform, turning at both ends";
  EXPECT_GT(p.Shots("sounds/bug_step.ogg", "Bug"), 10);
}

TEST(EnemyTemplates, AKilledBugFlashesThenDiesWithParticlesSoundAndGems) {
  Platform p("templates/Bug.json", 0.3f);
  auto* enemy = p.enemy->GetComponent<EnemyBase>();
  auto* animator = p.enemy->GetComponent<Animator>();
  p.manager->StartRoutine(enemy->Hit(1, 1));
  p.Frames(1);
  EXPECT_EQ(animator->currentStateName(), "Hurt");
  EXPECT_EQ(p.Shots("sounds/enemy_hurt.ogg", "Bug"), 1);
  p.Frames(120);
  // Health is emptied directly, so the next tick alone must bring about the death.
  enemy->health = 0;
  p.Frames(1);
  EXPECT_EQ(p.Named("Bug"), 0);
  EXPECT_EQ(p.Named("Gem"), 2);
  GameObject* particles = p.engine.Find("DeathParticles");
  ASSERT_TRUE(particles);
  EXPECT_GT(particles->GetComponent<ParticleEmitter>()->totalEmitted(), 0);
  EXPECT_EQ(p.audio().Count(HeadlessAudio::Kind::Play, "sounds/enemy_death.ogg", "DeathParticles"), 1);
}

TEST(EnemyTemplates, AZombieSleepsUntilTheHeroComesNearThenWakesWithASoundAndChases) {
  Platform p("templates/Zombie.json", 0.85f, {-20, 0.5f});
  auto* animator = p.enemy->GetComponent<Animator>();
  p.Frames(50);
  EXPECT_EQ(animator->currentStateName(), "Sleep");
  // From 20 units away the hero jumps to 2.5 left of the platform's middle, where the zombie
  // sleeps.
  p.hero->transform().SetPosition({-2.5f, 0.5f});
  p.Frames(40);
  EXPECT_EQ(animator->currentStateName(), "Walk");
  EXPECT_EQ(p.Shots("sounds/zombie_wake.ogg"), 1);
  EXPECT_LT(p.enemy->transform().position().x, -0.5f) << "towards the hero";
}
