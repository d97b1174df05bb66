/*
 * Tests the hit and death sequences of EnemyBase: when a hit is refused, what an accepted one does
 * at once, and what follows when health runs out. Target builds one floating enemy, with or
 * without a movement controller, and Victim adds a parent group, death particles and loot. Hit
 * starts the routine on the manager, and the effects before its first wait are visible as soon as
 * the call returns, so many checks run no frame. Death from lost health needs a tick. The time
 * scale is global, and tests set it to an odd value first to see whether the sequence touches it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "combat/Instantiator.h"
#include "enemy_test_world.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleEmitter.h"

namespace {

constexpr const char* kHitSound = "sounds/enemy_hurt.ogg";

// An enemy hovering in the air (no gravity), created and ready to be hit: a walker, or
// with withController false an enemy that has no movement controller (a plain bomb).
struct Target : EnemyWorld {
  Zombie* walker = nullptr;
  EnemyBase* enemy = nullptr;
  Animator* animator = nullptr;

  explicit Target(bool withController = true) {
    if (withController) {
      walker = Walker(Zombie::EnemyType::Bug, {0, 5}, [](Zombie& z, EnemyBase&) { z.gravityModifier = 0; });
      enemy = walker->GetComponent<EnemyBase>();
    } else {
      // No Animator is added here, so the animator pointer stays null for this enemy.
      GameObject* bomb = Inactive("Bomb", {0, 5});
      bomb->AddComponent<AudioSource>()->playOnAwake = false;
      enemy = bomb->AddComponent<EnemyBase>();
      bomb->SetActive(true);
    }
    std::string error;
    enemy->hitSound = Assets::Get<AudioClip>(kHitSound, error);
    animator = enemy->animator.get();
    // One frame lets the enemy be created, so that hits meet it in its running state.
    Frames(1);
  }
  // Starts the hit sequence the way an attack zone does: under another behaviour.
  void Hit(int launchDirection, int hitPower) {
    manager->StartRoutine(enemy->Hit(launchDirection, hitPower));
  }
  // Without an animator no flash can be counted, so the plain bomb reports zero.
  int HurtFlashes() const { return animator ? animator->TriggerCount("hurt") : 0; }
};

}  // namespace

TEST(EnemyHit, IsRefusedWithNoEffectWhenRecoveringWhenAPoundIsMissingOrWithoutAController) {
  struct Case {
    const char* what;
    bool withController;
    std::function<void(Target&)> setUp;
  };
  const Case cases[] = {
      {"recovering", true, [](Target& t) { t.walker->recovering = true; }},
      {"pound required, hero not pounding", true, [](Target& t) { t.enemy->requirePound = true; }},
      {"no movement controller", false, [](Target&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Target t(c.withController);
    c.setUp(t);
    // An accepted hit puts the scale back to 1, so a scale still at 0.5 shows that the sequence
    // never got that far.
    Time::SetTimeScale(0.5f);
    t.Hit(1, 1);
    EXPECT_EQ(t.enemy->health, 3);
    EXPECT_EQ(t.HurtFlashes(), 0);
    EXPECT_EQ(t.shake->frequencyGain, 0);
    EXPECT_EQ(t.Shots(kHitSound), 0);
    EXPECT_EQ(Time::timeScale(), 0.5f) << "a refused hit leaves the clock alone";
    if (t.walker) {
      EXPECT_EQ(t.walker->launch, 0);
    }
  }
}

TEST(EnemyHit, AnAcceptedHitShakesDamagesFlashesSoundsAndKnocksTheWalkerAway) {
  for (const int side : {1, -1}) {
    SCOPED_TRACE(side);
    Target t;
    // The walker first faces against the launch, so the checks below prove that the hit turned it
    // round.
    t.walker->direction = t.walker->directionSmooth = static_cast<float>(-side);
    // The pitch and the time scale start away from 1, so that their reset can be seen.
    t.enemy->audioSource->pitch = 0.7f;
    Time::SetTimeScale(0.3f);
    t.Hit(side, 2);
    EXPECT_EQ(t.enemy->health, 1);
    EXPECT_EQ(t.HurtFlashes(), 1);
    EXPECT_EQ(t.shake->frequencyGain, 100);
    EXPECT_EQ(t.Shots(kHitSound, "Bug"), 1);
    EXPECT_EQ(t.enemy->audioSource->pitch, 1);
    // For side -1 the launch is -2 while the upward speed is still 10: the side decides only the
    // horizontal part.
    EXPECT_FLOAT_EQ(t.walker->launch, static_cast<float>(side) * 2.0f);
    EXPECT_FLOAT_EQ(t.walker->velocity.y, 10);
    EXPECT_EQ(t.walker->direction, side);
    EXPECT_EQ(t.walker->directionSmooth, side);
    EXPECT_TRUE(t.walker->recovering);
    EXPECT_EQ(t.walker->recoveryCounter, 0);
    EXPECT_EQ(Time::timeScale(), 1);
  }
}

TEST(EnemyHit, APoundRequiredCountsWhileTheHeroPoundsAndBouncesIt) {
  Target t;
  t.enemy->requirePound = true;
  t.hero->pounding = true;
  t.Hit(1, 1);
  EXPECT_EQ(t.enemy->health, 2);
  EXPECT_FALSE(t.hero->pounding) << "PoundEffect ends the pound";
  // The bounce is a weaker jump, about 71% of the normal take-off speed.
  EXPECT_FLOAT_EQ(t.hero->velocity.y, t.hero->jumpTakeOffSpeed / 1.4f);
}

TEST(EnemyHit, ASecondHitIsIgnoredUntilTheWalkersRecoveryEnds) {
  Target t;
  t.Hit(1, 1);
  t.Frames(1);
  t.Hit(1, 1);
  EXPECT_EQ(t.enemy->health, 2);
  t.Frames(97);  // 1.96 s of the 2 s recovery
  t.Hit(1, 1);
  EXPECT_EQ(t.enemy->health, 2);
  // This makes 101 frames since the first hit, or 2.02 seconds, just past the recovery.
  t.Frames(3);
  ASSERT_FALSE(t.walker->recovering);
  t.Hit(1, 1);
  EXPECT_EQ(t.enemy->health, 1);
}

namespace {

// An enemy inside a group, with death particles, and loot of one template.
struct Victim : Target {
  // The enemy's parent, which has to take over the particles when the enemy dies.
  GameObject* group = nullptr;
  GameObject* particles = nullptr;
  ParticleEmitter* emitter = nullptr;

  Victim() {
    group = engine.CreateObject("Enemies");
    enemy->transform().SetParent(&group->transform());
    particles = engine.CreateObject("DeathParticles", enemy->gameObject());
    // Kept off with playOnAwake set, so the burst of 5 comes only when the death switches the
    // object on.
    particles->SetActive(false);
    emitter = particles->AddComponent<ParticleEmitter>();
    emitter->burst = 5;
    emitter->playOnAwake = true;
    GameObject* loot = engine.CreateObject("Loot", enemy->gameObject());
    auto* spawner = loot->AddComponent<Instantiator>();
    spawner->objects = {Template::FromJson({{"name", "Gem"}}, "Gem")};
    enemy->deathParticles = particles;
    enemy->instantiator = spawner;
  }
  int Gems() const {
    int n = 0;
    for (auto& o : engine.objects()) n += o->name == "Gem" && !o->destroyPending();
    return n;
  }
};

}  // namespace

TEST(EnemyDeath, HealthDrivenBelowZeroDiesOnceOnTheNextTickWithParticlesMovedOutAndLoot) {
  Victim v;
  Ref<GameObject> body = v.enemy->gameObject();
  v.Hit(1, 5);
  // Health is not clamped: 3 - 5 leaves -2, and the death check must accept values below zero.
  EXPECT_EQ(v.enemy->health, -2);
  EXPECT_FALSE(body->destroyPending()) << "a hit never kills by itself";
  // Set after the hit, which itself restores the scale, so that the 1 read below can only come
  // from the death.
  Time::SetTimeScale(0.4f);
  v.Frames(1);
  EXPECT_FALSE(body);
  EXPECT_EQ(v.Gems(), 1);
  EXPECT_TRUE(v.particles->activeInHierarchy());
  // Moved up to the group, the particles outlive the enemy that held them.
  EXPECT_EQ(v.particles->parent(), v.group);
  EXPECT_EQ(v.emitter->totalEmitted(), 5);
  EXPECT_EQ(Time::timeScale(), 1);
  v.Frames(3);
  EXPECT_EQ(v.Gems(), 1);
}

TEST(EnemyDeath, TwoKillsInOneFrameMakeOneDeathWithOneLootAndOneBurst) {
  Victim v;
  v.hero->pounding = true;
  v.enemy->Die();
  // The first Die cleared the flag through its bounce; raising it again makes a second bounce
  // visible.
  v.hero->pounding = true;  // as if still pounding when the second killer strikes
  v.enemy->Die();
  v.Hit(1, 1);
  EXPECT_TRUE(v.hero->pounding) << "the second death and the late hit do not bounce the hero again";
  EXPECT_EQ(v.Shots(kHitSound), 0);
  v.Frames(2);
  EXPECT_EQ(v.Gems(), 1);
  EXPECT_EQ(v.emitter->totalEmitted(), 5);
}

TEST(EnemyDeath, ShakesHarderThanAHitAndBouncesAPoundingHero) {
  Victim v;
  v.hero->pounding = true;
  v.enemy->Die();
  // Twice the 100 of an ordinary hit.
  EXPECT_EQ(v.shake->frequencyGain, 200);
  EXPECT_FALSE(v.hero->pounding);
  EXPECT_EQ(v.enemy->health, 0);
}
