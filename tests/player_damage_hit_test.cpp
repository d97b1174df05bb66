/*
 * Checks how the hero takes a hit: when Hit is refused, what an accepted one costs, and how death
 * follows. An accepted hit changes velocity, health and triggers at once; a short slowdown of game
 * time then runs over the next frames, and its end brings the cry and a second shake. Recovery
 * refuses further hits for a while, so tests that need another accepted hit call Recover first.
 * Waits are in game time, so the current time scale decides how many frames they take.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/CameraNoise.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SpriteRenderer.h"
#include "player/PlayerUI.h"
#include "player_test_world.h"

namespace {

using Kind = HeadlessAudio::Kind;

// The hero template on flat ground, with the camera that shakes and the HUD whose
// health bar pulses; the recorded sounds start empty.
struct DamageArena : HeroWorld {
  CameraNoise* noise = nullptr;
  PlayerUI* hud = nullptr;

  DamageArena() {
    Ground({0, -0.5f}, {40, 1});
    MakeHero({0, 0.05f});
    noise = Instantiate("templates/MainCamera.json", {0, 0})->GetComponent<CameraNoise>();
    hud = Instantiate("templates/HUD.json", {0, 0})->GetComponent<PlayerUI>();
    manager->playerUI = hud;
    Frames(1);
    hero->Hide(false);
    Frames(10);
    // Cleared last, so that nothing left over from settling counts towards a test.
    audio().Clear();
    noise->frequencyGain = 0;
  }
  // The time scale is static and outlives this world; without the reset, a test that ends during a
  // freeze would slow the next one.
  ~DamageArena() { Time::SetTimeScale(1); }

  // One-shots on the shared source, in order.
  std::vector<std::string> SharedClips() {
    // The shared source is recognised by the name of the manager's game object, so sounds from the
    // hero's own source are left out.
    std::vector<std::string> clips;
    for (const auto& call : audio().calls())
      if (call.kind == Kind::OneShot && call.sourceName == manager->gameObject()->name)
        clips.emplace_back(call.clip);
    return clips;
  }
  int HeroTriggers(const std::string& name) const { return hero->animator->TriggerCount(name); }
  int HudHurts() const { return hud->animator->TriggerCount("hurt"); }
  int DeathParticles() const { return hero->deathParticles->totalEmitted(); }
  // Until the recovery time is over and the hero can be hit again.
  void Recover() {
    // The limit stops an endless wait. A failed assertion here leaves just this helper, not the
    // calling test.
    for (int i = 0; i < 500 && hero->recovering; ++i) Frames(1);
    ASSERT_FALSE(hero->recovering);
  }
};

}  // namespace

TEST(PlayerDamageHit, RefusedWhileRecoveringPoundingOrFrozen) {
  struct Case {
    const char* why;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    void (*set)(NewPlayer&);
  };
  const Case cases[] = {
      {"recovering", [](NewPlayer& h) { h.recovering = true; }},
      {"pounding", [](NewPlayer& h) { h.pounding = true; }},
      {"frozen (talking)", [](NewPlayer& h) { h.Freeze(true); }},
      {"hidden", [](NewPlayer& h) { h.Hide(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    DamageArena w;
    c.set(*w.hero);
    // An accepted hit resets the counter to 0, so 0.5 still standing shows a refusal before any
    // change. It is checked before frames run, as recovery moves it.
    w.hero->recoveryCounter = 0.5f;
    const Vec2 velocity = w.hero->velocity;
    const float launch = w.hero->launch;
    w.hero->Hit(1, 1);
    EXPECT_EQ(w.hero->velocity.y, velocity.y);
    EXPECT_EQ(w.hero->launch, launch);
    EXPECT_EQ(w.hero->recoveryCounter, 0.5f);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(w.noise->frequencyGain, 0);
    // A refusal must start nothing delayed either: ten frames outlast the hurt freeze, whose end
    // would bring a cry.
    w.Frames(10);
    EXPECT_EQ(w.hero->health, 3);
    EXPECT_FALSE(w.hero->dead);
    EXPECT_EQ(w.HeroTriggers("hurt"), 0);
    EXPECT_EQ(w.HudHurts(), 0);
    EXPECT_TRUE(w.SharedClips().empty());
  }
}

TEST(PlayerDamageHit, AnAcceptedHitKnocksBackCostsHealthAndFreezesTheFrame) {
  DamageArena w;
  // The first argument gives the direction of the push and the second the cost: launch becomes
  // -launchPower.x, and health goes from 3 to 1.
  w.hero->Hit(-1, 2);
  EXPECT_EQ(w.hero->velocity.y, w.hero->launchPower.y);
  EXPECT_EQ(w.hero->launch, -w.hero->launchPower.x);
  EXPECT_TRUE(w.hero->recovering);
  EXPECT_EQ(w.hero->recoveryCounter, 0);
  EXPECT_EQ(w.hero->health, 1);
  EXPECT_EQ(w.HeroTriggers("hurt"), 1);
  EXPECT_EQ(w.HudHurts(), 1);
  EXPECT_EQ(w.noise->frequencyGain, 100);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f);
  EXPECT_EQ(w.SharedClips(), std::vector<std::string>{"sounds/punch.ogg"});

  // 0.007 game seconds at 0.1 of a 0.02 s frame: the fourth frame ends the freeze.
  w.Frames(3);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f);
  // Cleared while the freeze still runs, so the 100 read below must come from the second shake.
  w.noise->frequencyGain = 0;
  w.Frames(1);
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(w.SharedClips(), (std::vector<std::string>{"sounds/punch.ogg", "sounds/hurt_1.ogg"}));
  EXPECT_EQ(w.noise->frequencyGain, 100) << "the second shake comes with the cry";
  EXPECT_EQ(w.hero->animator->currentStateName(), "hurt");
  w.Frames(5);
  EXPECT_LT(w.hero->graphic->transform().localScale().x, 0) << "pushed left, it faces the push";
  EXPECT_LT(w.hero->transform().position().x, -0.05f);
}

TEST(PlayerDamageHit, HurtCriesPlayInListOrderAndWrapAround) {
  DamageArena w;
  std::vector<int> next;
  for (int i = 0; i < 4; ++i) {
    // Refilled each round so that no hit kills. The index read after each recovery names the next
    // cry: with three in the list it goes 1, 2, back to 0, then 1.
    w.hero->health = 3;
    w.hero->Hit(1, 1);
    w.Recover();
    next.push_back(w.hero->whichHurtSound);
  }
  EXPECT_EQ(next, (std::vector<int>{1, 2, 0, 1}));
  std::vector<std::string> cries;
  for (const std::string& clip : w.SharedClips())
    if (clip != "sounds/punch.ogg") cries.push_back(clip);
  EXPECT_EQ(cries, (std::vector<std::string>{"sounds/hurt_1.ogg", "sounds/hurt_2.ogg", "sounds/hurt_3.ogg",
                                             "sounds/hurt_1.ogg"}));
}

TEST(PlayerDamageHit, WithoutHurtCriesAHitStillEndsItsFreeze) {
  DamageArena w;
  // With an empty list there is no index to wrap: it stays 0, and the freeze must still restore
  // the time scale.
  w.hero->hurtSounds.clear();
  w.hero->Hit(1, 1);
  w.Frames(5);
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(w.hero->whichHurtSound, 0);
  EXPECT_EQ(w.SharedClips(), std::vector<std::string>{"sounds/punch.ogg"});
}

TEST(PlayerDamageDeath, AHeroAtMinusTwoLivesAndTheNextAcceptedHitKillsItOnce) {
  DamageArena w;
  w.hero->health = 1;
  // Death is decided by the health before the hit: 1 is above zero, so the hero survives and drops
  // to -2 unclamped. The next accepted hit finds it below zero and kills.
  w.hero->Hit(1, 3);
  EXPECT_EQ(w.hero->health, -2);
  EXPECT_FALSE(w.hero->dead);
  w.Recover();
  EXPECT_TRUE(w.Visible());

  w.hero->Hit(1, 3);
  EXPECT_TRUE(w.hero->dead);
  EXPECT_EQ(w.hero->health, -2) << "the killing hit costs nothing more";
  EXPECT_FALSE(w.Visible());
  EXPECT_TRUE(w.hero->frozen);
  EXPECT_EQ(w.DeathParticles(), 10);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.6f);
  EXPECT_EQ(w.HeroTriggers("hurt"), 2) << "a killing hit is still a hit";
  EXPECT_EQ(w.hero->velocity.y, w.hero->launchPower.y);
  w.hero->Hit(1, 3);  // a second killer in the same frame
  // At the death's time scale of 0.6 one frame is 0.012 game seconds, more than the freeze's
  // 0.007, so a single frame ends it instead of the usual four.
  w.Frames(1);
  EXPECT_EQ(Time::timeScale(), 1) << "the hurt freeze's restore overrides the slow motion";

  // Recovery runs on while dead. Once it is over, being frozen is what still refuses the hit.
  w.Recover();
  w.hero->Hit(1, 3);  // the dead hero is frozen
  // Six seconds at full speed, enough for the five-second wait to end and for a second death to
  // show in the counts.
  w.Frames(300);
  int deaths = 0;
  for (const std::string& clip : w.SharedClips()) deaths += clip == "sounds/death.ogg";
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(w.DeathParticles(), 10);
  EXPECT_EQ(w.hud->animator->TriggerCount("coverScreen"), 1);
}

TEST(PlayerDamageDeath, TheCoverStartsAfterFiveGameSecondsWithTheActiveSceneToReload) {
  DamageArena w;
  w.hero->health = 0;
  w.hero->Hit(1, 1);
  w.Frames(1);               // the hurt freeze ends; then the wait runs at full speed
  Time::SetTimeScale(0.5f);  // something else slows the world: the wait is in game time
  int frames = 0;
  // About 499 frames are expected, so the limit of 1000 matters only if the cover never starts.
  while (w.hud->animator->TriggerCount("coverScreen") == 0 && frames < 1000) {
    w.Frames(1);
    ++frames;
  }
  // 0.012 game seconds went by in the first frame, 0.01 in each one after it.
  EXPECT_NEAR(frames, (5 - 0.012f) / 0.01f, 1.5f);
  EXPECT_EQ(w.hud->loadSceneName, w.engine.sceneName());
  // The 0.5 set above has to be gone by the time the cover starts.
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_TRUE(w.hero->dead);
  EXPECT_FALSE(w.Visible());
}

TEST(PlayerDamageFreezeFrame, SlowsTimeForAnInstantUnderItsStartersOwnership) {
  DamageArena w;
  // The routine's first part runs inside StartRoutine, so time is slow before any frame has
  // passed. Run alone it brings neither recovery nor sound; those belong to Hit.
  w.manager->StartRoutine(w.hero->FreezeFrameEffect());  // any behaviour but the hero
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f);
  w.Frames(3);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f);
  w.Frames(1);
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(w.hero->recovering);
  EXPECT_TRUE(w.SharedClips().empty());
}

TEST(PlayerDamageFlash, APickupsFlashShowsTheWhiteFrameAndSparesAPunch) {
  DamageArena w;
  w.hero->FlashEffect();
  EXPECT_EQ(w.HeroTriggers("flash"), 1);
  w.Frames(1);
  EXPECT_EQ(w.hero->animator->currentStateName(), "flash");
  EXPECT_EQ(w.hero->graphic->GetComponent<SpriteRenderer>()->sprite->name, "hero_hurt_1");
  w.Frames(10);
  EXPECT_EQ(w.hero->animator->currentStateName(), "idle");

  // During a punch the trigger is still counted, but the state must stay punch, so that a pickup
  // cannot cut the strike short.
  w.Hold("Mouse0=1", 1);
  w.hero->FlashEffect();
  w.Frames(1);
  EXPECT_EQ(w.hero->animator->currentStateName(), "punch");
  w.Frames(30);
  EXPECT_EQ(w.hero->animator->TriggerCount("flash"), 2);
  EXPECT_FALSE(w.hero->attackHit->activeSelf());
}

TEST(PlayerDamageHit, AHitCutsAPunchShortAndSwitchesItsZoneOff) {
  DamageArena w;
  GameObject& zone = *w.hero->attackHit;
  w.Hold("Mouse0=1", 1);
  // The zone comes on some frames into the punch; stepping until then puts the hit in the middle
  // of the strike.
  for (int i = 0; i < 10 && !zone.activeSelf(); ++i) w.Frames(1);
  ASSERT_TRUE(zone.activeSelf());
  w.hero->Hit(1, 1);
  w.Frames(1);
  EXPECT_EQ(w.hero->animator->currentStateName(), "hurt");
  EXPECT_FALSE(zone.activeSelf());
  // Long enough to leave the hurt state, so a zone wrongly left on or switched on again would show
  // here.
  w.Frames(60);
  EXPECT_NE(w.hero->animator->currentStateName(), "hurt");
  EXPECT_FALSE(zone.activeSelf());
}
