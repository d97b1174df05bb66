/*
 * Drives the hero's flamethrower, punch, clap and pound in a headless engine and checks the
 * recorded sounds, animator parameters, emitted particles and time scale they leave behind. Each
 * test builds a fresh world, feeds input with Hold or calls an operation by name, and reads the
 * result after a known number of frames. Frame counts matter, because fuel burns and slow motion
 * ends in game time. The last tests let the animator run, so that the strike zone, the pound and
 * its landing follow from input instead of direct calls.
 */
#include <gtest/gtest.h>

#include "engine/camera/CameraNoise.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleEmitter.h"
#include "player_test_world.h"
#include "scenery/CameraEffects.h"

namespace {

using Kind = HeadlessAudio::Kind;

// The hero on flat ground with the main camera following it.
struct Arena : HeroWorld {
  CameraNoise* noise = nullptr;
  // The first frame must run before Hide(false): creation hides and freezes the hero in that frame
  // and would undo an earlier reveal. Ten more frames let it settle from its start 0.05 above the
  // ground.
  Arena() {
    Ground({0, -0.5f}, {40, 1});
    MakeHero({0, 0.05f});
    noise = Instantiate("templates/MainCamera.json", {0, 0})->GetComponent<CameraNoise>();
    Frames(1);
    hero->Hide(false);
    Frames(10);
  }
  AudioSource& flame() { return *hero->flameParticlesAudioSource; }
  // A missing clip reads as "(none)", so no null clip is followed and a failed comparison prints
  // something useful.
  std::string FlameClip() { return flame().clip ? flame().clip->path : "(none)"; }
  Collider& flameZone() { return *hero->flameHit; }
  int FlameParticles() { return hero->flameParticles->totalEmitted(); }
};

}  // namespace

TEST(PlayerFlamethrower, WithoutTheItemNothingHappensAndAPunchPlaysNoHolsterSound) {
  Arena w;
  // Fuel is there, so the missing item alone must keep the weapon from being drawn.
  w.hero->ammo = 50;
  w.Hold("Mouse1=1", 5);
  w.Hold("Mouse0=1", 1);
  EXPECT_FALSE(w.hero->shooting);
  EXPECT_FALSE(w.hero->animator->GetBool("shooting"));
  EXPECT_EQ(w.SharedShots("sounds/equip.ogg"), 0);
  EXPECT_EQ(w.SharedShots("sounds/holster.ogg"), 0);
  EXPECT_EQ(w.hero->animator->TriggerCount("attack"), 1);
  EXPECT_EQ(w.hero->ammo, 50);
}

TEST(PlayerFlamethrower, FiringBurnsFuelEmitsFlameSwitchesTheZoneOnAndAPunchPutsItAway) {
  Arena w;
  w.manager->GetInventoryItem("flamethrower", nullptr);
  w.hero->ammo = 50;
  w.Hold("Mouse1=1", 1);
  EXPECT_TRUE(w.hero->shooting);
  EXPECT_EQ(w.SharedShots("sounds/equip.ogg"), 1);
  EXPECT_EQ(w.FlameClip(), "sounds/flame.ogg");
  EXPECT_TRUE(w.flameZone().enabled());
  w.Hold("Mouse1=1", 9);
  EXPECT_TRUE(w.flame().isPlaying());
  // The single frame above and these nine make ten: at 20 units a second and 0.02 s a frame that
  // is 4 units, which leaves 46.
  EXPECT_NEAR(w.hero->ammo, 50 - 20 * 10 * HeroWorld::kFrame, 1e-3);
  EXPECT_EQ(w.FlameParticles(), 10 * w.hero->flameParticleEmitAmount);

  // The fire button stays down, so the attack itself has to end the shooting.
  w.Hold("Mouse0=1 Mouse1=1", 1);
  EXPECT_FALSE(w.hero->shooting);
  EXPECT_EQ(w.hero->animator->TriggerCount("attack"), 1);
  EXPECT_EQ(w.SharedShots("sounds/holster.ogg"), 1);
  EXPECT_FALSE(w.flame().isPlaying());
  // Put away, the flame hurts nothing; its clip stays for the next time.
  EXPECT_FALSE(w.flameZone().enabled());
  EXPECT_EQ(w.FlameClip(), "sounds/flame.ogg");
  w.Hold("", 1);
  w.Hold("Mouse1=1", 1);
  EXPECT_TRUE(w.flameZone().enabled()) << "drawn again, the flame burns again";
}

TEST(PlayerFlamethrower, WithoutFuelItSputtersAndRefuellingWhileHeldBringsTheFlameBack) {
  Arena w;
  w.manager->GetInventoryItem("flamethrower", nullptr);
  w.hero->ammo = 0;
  w.Hold("Mouse1=1", 5);
  // An empty tank does not stop the weapon being drawn; the clip, the zone and the particles tell
  // dry from burning.
  EXPECT_TRUE(w.hero->shooting);
  EXPECT_EQ(w.FlameClip(), "sounds/out_of_ammo.ogg");
  EXPECT_FALSE(w.flameZone().enabled());
  EXPECT_EQ(w.FlameParticles(), 0);
  EXPECT_EQ(w.hero->ammo, 0);

  // There is no release in between, so the held weapon has to notice the fuel within one frame.
  // The dry frames emitted nothing, so the total below equals a single frame's amount.
  w.hero->ammo = 30;
  w.Hold("Mouse1=1", 1);
  EXPECT_EQ(w.FlameClip(), "sounds/flame.ogg");
  EXPECT_TRUE(w.flameZone().enabled());
  EXPECT_EQ(w.FlameParticles(), w.hero->flameParticleEmitAmount);

  w.Hold("", 1);  // released
  EXPECT_FALSE(w.hero->shooting);
  EXPECT_EQ(w.SharedShots("sounds/holster.ogg"), 1);
}

// Freezing is not the holster path: the shooting flag and the burning zone go off, but the flame
// sound and the animator's bool stay on and no holster sound plays.
TEST(PlayerFlamethrower, FreezingClearsShootingWithoutPuttingItAway) {
  Arena w;
  w.manager->GetInventoryItem("flamethrower", nullptr);
  w.hero->ammo = 50;
  w.Hold("Mouse1=1", 3);
  w.hero->Freeze(true);
  // Taken after the freeze, so a later difference could come only from the three frozen frames
  // with the button held.
  const int particles = w.FlameParticles();
  w.Hold("Mouse1=1", 3);
  EXPECT_FALSE(w.hero->shooting);
  EXPECT_TRUE(w.flame().isPlaying());
  EXPECT_TRUE(w.hero->animator->GetBool("shooting"));
  EXPECT_EQ(w.SharedShots("sounds/holster.ogg"), 0);
  EXPECT_EQ(w.FlameParticles(), particles);
  EXPECT_FALSE(w.flameZone().enabled()) << "no flame, no burning zone";
}

TEST(PlayerAttacks, PunchAndClapPlayOnTheSharedSourceAndShake) {
  Arena w;
  for (const char* op : {"PunchEffect", "ClapEffect"}) {
    // Cleared for each operation, otherwise the first one's gain would satisfy the second one's
    // check.
    w.noise->frequencyGain = 0;
    ASSERT_TRUE(w.hero->CallOperation(op));
    EXPECT_EQ(w.noise->frequencyGain, 100) << op;
  }
  EXPECT_EQ(w.SharedShots("sounds/punch.ogg"), 1);
  EXPECT_EQ(w.SharedShots("sounds/clap.ogg"), 1);
}

TEST(PlayerAttacks, SubtractAmmoBurnsOneFrameOfFuelOnlyWhileAnyIsLeft) {
  Arena w;
  w.hero->ammo = 0.1f;
  // Set by hand because no frame runs before the calls. One call takes 20 * 0.02 = 0.4, so 0.1
  // falls to -0.3 without being clamped; the next call finds nothing above zero and takes nothing.
  w.engine.time.deltaTime = 0.02f;
  w.hero->SubtractAmmo();
  EXPECT_NEAR(w.hero->ammo, -0.3f, 1e-6);
  w.hero->SubtractAmmo();
  EXPECT_NEAR(w.hero->ammo, -0.3f, 1e-6);
}

TEST(PlayerPound, HopsOnlyWhenNotRisingAndSlowsTimeForHalfAGameSecond) {
  struct Case {
    float vy;
    float after;
  };
  // With launchPower.y at 8 the hop is 4, and it replaces the vertical speed instead of adding to
  // it: -3 becomes 4, not 1. A hero already rising at 3 keeps its 3.
  for (const Case c : {Case{0, 4}, Case{-3, 4}, Case{3, 3}}) {
    SCOPED_TRACE(c.vy);
    Arena w;
    w.hero->launchPower = {6, 8};
    w.hero->velocity = {1.5f, c.vy};
    ASSERT_TRUE(w.hero->CallOperation("ActivatePound"));
    EXPECT_EQ(w.hero->velocity.y, c.after);
    EXPECT_EQ(w.hero->velocity.x, 1.5f);
    EXPECT_TRUE(w.hero->pounding);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.6f);
    // Clips are matched by the start of their name, so whichever numbered sound is played counts,
    // and there must be exactly one.
    int shots = 0;
    for (const auto& call : w.audio().calls())
      shots += call.kind == Kind::OneShot && call.clip.rfind("sounds/pound_activate_", 0) == 0;
    EXPECT_EQ(shots, 1);
    // 0.5 game seconds at 0.6 of 0.02 s a frame: 42 frames.
    w.Frames(41);
    // 41 frames make 0.492 game seconds, just short of the half second; the next one brings 0.504.
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.6f);
    w.Frames(1);
    EXPECT_EQ(Time::timeScale(), 1);
    // The slow motion runs out on its own, while the pound lasts until PoundEffect ends it.
    EXPECT_TRUE(w.hero->pounding);
  }
}

TEST(PlayerPound, APoundWhilePoundingChangesNothing) {
  Arena w;
  w.hero->CallOperation("ActivatePound");
  // Longer than the 42 frames of slow motion, so a time scale of 1 at the end shows that the
  // second call did not start it again.
  w.Frames(50);
  const size_t calls = w.audio().calls().size();
  // A falling hero would get the hop if the call were accepted, so an unchanged -2 proves the
  // refusal.
  w.hero->velocity = {0, -2};
  w.hero->CallOperation("ActivatePound");
  EXPECT_EQ(w.hero->velocity.y, -2);
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(w.audio().calls().size(), calls);
}

TEST(PlayerPound, PoundEffectBouncesShakesAndStartsRecoveryOnlyWhilePounding) {
  Arena w;
  w.hero->PoundEffect();
  EXPECT_EQ(w.SharedShots("sounds/pound.ogg"), 0);
  EXPECT_FALSE(w.hero->recovering);

  w.hero->CallOperation("ActivatePound");
  // PoundEffect has to clear this pending trigger itself, as no frame runs in which the animator
  // could use it up.
  w.hero->animator->SetTrigger("attack");
  w.hero->PoundEffect();
  EXPECT_FALSE(w.hero->pounding);
  EXPECT_FLOAT_EQ(w.hero->velocity.y, 5);
  EXPECT_TRUE(w.hero->animator->GetBool("pounded"));
  EXPECT_FALSE(w.hero->animator->GetBool("attack"));
  EXPECT_EQ(w.SharedShots("sounds/pound.ogg"), 1);
  EXPECT_EQ(w.noise->frequencyGain, 200);
  EXPECT_TRUE(w.hero->recovering);
  EXPECT_EQ(w.hero->recoveryCounter, 0);
}

TEST(PlayerAnimations, APunchSwitchesThePunchZoneForTheStrikeAndCallsPunchEffect) {
  Arena w;
  GameObject& zone = *w.hero->attackHit;
  EXPECT_FALSE(zone.activeSelf());
  w.Hold("Mouse0=1", 1);
  // The 25 frames outlast the punch, so the zone must go on and off again within them; the count
  // proves it was on at all.
  int activeFrames = 0;
  for (int i = 0; i < 25; ++i) {
    w.Frames(1);
    activeFrames += zone.activeSelf();
  }
  EXPECT_GT(activeFrames, 2);
  EXPECT_FALSE(zone.activeSelf());
  EXPECT_EQ(w.SharedShots("sounds/punch.ogg"), 1);
  EXPECT_TRUE(w.hero->animator->IsInState("idle"));
}

TEST(PlayerAnimations, WithTheChairADownwardAttackInTheAirPoundsAndTheLandingEndsIt) {
  Arena w;
  w.manager->GetInventoryItem("chair", nullptr);
  w.Hold("Jump=1", 1);
  w.Frames(8);
  // The downward axis comes in the same frame as the attack, in mid-air. With the chair held this
  // gives a pound; the next test sends the same input without it.
  w.Hold("Mouse0=1 VerticalDirection=-1", 1);
  w.Frames(2);
  EXPECT_TRUE(w.hero->animator->IsInState("pound"));
  EXPECT_TRUE(w.hero->pounding);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.6f);
  // Bounded, so a landing that never ends the pound fails the check below instead of hanging the
  // test.
  for (int i = 0; i < 200 && w.hero->pounding; ++i) w.Frames(1);
  EXPECT_FALSE(w.hero->pounding);
  EXPECT_EQ(w.SharedShots("sounds/pound.ogg"), 1);
  EXPECT_TRUE(w.hero->recovering);
  EXPECT_FALSE(w.hero->jumping);  // the pound's landing also lands the jump
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST(PlayerAnimations, WithoutTheChairTheSameAttackIsAPunch) {
  Arena w;
  w.Hold("Jump=1", 1);
  w.Frames(8);
  w.Hold("Mouse0=1 VerticalDirection=-1", 1);
  w.Frames(2);
  EXPECT_TRUE(w.hero->animator->IsInState("punch"));
  EXPECT_FALSE(w.hero->pounding);
}
