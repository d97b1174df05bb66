/*
 * Plays the boss fight on the game's real content and checks its waking, its warnings, its restart
 * after a death and its end. Three tests feed scripted input and watch the ship's animators,
 * sounds and health frame by frame. The last hands control to BattlePilot, which reads the live
 * world each frame, chooses one action and records the input it gave. That record can be saved as
 * a walkthrough script. Ship and hero are looked up afresh as the fight goes on, since a restart
 * replaces them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "combat/Boss.h"
#include "combat/EnemyBase.h"
#include "content_run.h"
#include "engine/core/Engine.h"
#include "engine/input/ScriptedInput.h"
#include "items/Collectable.h"
#include "player/GameManager.h"
#include "player/NewPlayer.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// The battle on the game's own content, headless.
struct BattleRun : ContentRun {
  BattleRun() : ContentRun("Boss") {}
  bool InBattle() const { return engine.sceneName() == "Boss"; }
  // Returns null when the scene has no ship, so callers must check before use.
  static Boss* Ship() {
    GameObject* ship = Engine::Get().Find("Ship");
    return ship ? ship->GetComponent<Boss>() : nullptr;
  }
};

// Fights like a careful player: keeps out from under the ship while a gun charges or
// fires, runs to a gun lowered to the ground and punches it from the side, punches
// walkers and bombs that come close, and once the ship is down walks to the gate.
class BattlePilot : public InputSource {
 public:
  // Each frame is recorded, even an empty one while the hero is missing, frozen or in another
  // scene. Leaving such frames out would shift the later inputs when the script is replayed.
  bool Next(InputFrame& out) override {
    out = InputFrame{};
    out.frameTime = kFrame;
    NewPlayer* hero = NewPlayer::Instance();
    if (hero && !hero->frozen && Engine::Get().sceneName() == "Boss") Decide(*hero, out);
    played_.Add(out);
    return true;
  }

  void Save(const std::string& path) const {
    played_.Save(
        path,
        "# scene=Boss seed=1\n# Fights the boss ship to the end and walks out through the gate: made by "
        "the autopilot of\n# tests/boss_battle_test.cpp (BOSS_WALKTHROUGH_RECORD=<file> game_tests).\n");
  }

 private:
  static constexpr float kArenaLeft = 5, kArenaRight = 43, kMiddle = 24, kGateX = 42;
  static constexpr float kClear = 3.4f;  // from the ship's middle to past its outer guns
  PlayedScript played_;
  // Both count frames: cooldown_ is the wait before the next punch, blocked_ how long the hero has
  // been stuck. A fleeSide_ of 0 means no escape is under way.
  int cooldown_ = 0, blocked_ = 0;
  float fleeSide_ = 0;

  static bool Firing(const Animator& gun) { return gun.IsInState("Charge") || gun.IsInState("Fire"); }
  static bool Lowered(const Animator& gun, float heroY) {
    return gun.IsInState("Lowering") && gun.transform().position().y < heroY + 1.9f;
  }

  // The nearest live enemy or bomb within reach at the punch's height, as its signed
  // distance; bombs are looked for at any height.
  static bool Nearest(Vec3 p, float reach, bool bombsOnly, float& dx) {
    bool found = false;
    for (auto* e : Engine::Get().FindObjectsOfType<EnemyBase>()) {
      const Vec3 q = e->transform().position();
      const bool inReach = std::abs(q.x - p.x) < reach && (bombsOnly || std::abs(q.y - p.y - 0.8f) < 0.9f);
      if (e->health <= 0 || (bombsOnly && !e->isBomb) || !inReach) continue;
      if (!found || std::abs(q.x - p.x) < std::abs(dx)) dx = q.x - p.x;
      found = true;
    }
    return found;
  }

  void Punch(InputFrame& out) {
    if (cooldown_ > 0) return;
    out.values["Mouse0"] = 1;
    // Decide takes one off per frame before acting, so punches are at least 14 frames apart, and
    // the button is released in between rather than held.
    cooldown_ = 14;
  }
  // A slight push to turn the hero without running. Callers punch only when the facing they read
  // already matches, so the turn comes in one frame and the punch in a later one.
  static void Face(float side, InputFrame& out) { out.values["Horizontal"] = side * 0.05f; }
  // Runs towards x, jumping over what stops it (a freed gunner is a solid body).
  void RunTo(const NewPlayer& hero, float x, InputFrame& out) {
    const float d = x - hero.transform().position().x;
    if (std::abs(d) <= 0.15f) return;
    out.values["Horizontal"] = d > 0 ? 1.0f : -1.0f;
    // Counts frames in a row spent on the ground at under 0.5 speed. The fifth such frame presses
    // jump; one faster or airborne frame starts the count again.
    blocked_ = hero.grounded && std::abs(hero.velocity.x) < 0.5f ? blocked_ + 1 : 0;
    if (blocked_ > 4) {
      out.values["Jump"] = 1;
      blocked_ = 0;
    }
  }
  // Faces what stands within reach and punches it; false when nothing does.
  bool Fight(Vec3 p, float facing, InputFrame& out) {
    float dx = 0;
    if (!Nearest(p, 1.9f, false, dx)) return false;
    const float side = dx >= 0 ? 1.0f : -1.0f;
    Face(side, out);
    if (facing == side) Punch(out);
    return true;
  }
  static Vec3 NearestHeart(Vec3 p) {
    // The far-off starting x doubles as the answer for no heart at all: the caller's distance
    // limit of 40 then rejects it.
    Vec3 best{1e9f, 0, 0};
    for (auto* c : Engine::Get().FindObjectsOfType<Collectable>())
      if (c->itemType == Collectable::ItemType::Health &&
          std::abs(c->transform().position().x - p.x) < std::abs(best.x - p.x))
        best = c->transform().position();
    return best;
  }

  // Picks the first thing that applies, so the order is the strategy: leave or wake the ship,
  // escape from a beam, fight what is near, avoid a bomb, punch a lowered gun, fetch a heart, and
  // otherwise wait in the middle. Moving a fight or a heart above the escape would keep the hero
  // under a beam.
  void Decide(NewPlayer& hero, InputFrame& out) {
    if (cooldown_ > 0) --cooldown_;
    const Vec3 p = hero.transform().position();
    const float facing = hero.graphic && hero.graphic->transform().localScale().x < 0 ? -1.0f : 1.0f;
    Boss* boss = BattleRun::Ship();
    if (!boss || boss->health <= 0) {
      if (!Fight(p, facing, out)) RunTo(hero, kGateX + 0.5f, out);  // the gate opens once the ship is down
      return;
    }
    const float shipX = boss->transform().position().x;
    if (!boss->shipAnimator->GetBool("awake")) {
      RunTo(hero, shipX, out);  // it wakes as the hero comes near
      return;
    }
    bool danger = false;
    const Animator* lowered = nullptr;
    for (size_t i = 0; i < boss->guns.size(); ++i) {
      const Animator* gun = boss->guns[i].get();
      if (!gun) continue;
      // The breakable parts match the guns by index. A missing entry counts as not broken, and a
      // broken gun is no longer a target though it can still signal danger.
      const bool broken = i < boss->gunsBreakableObjects.size() && boss->gunsBreakableObjects[i] &&
                          boss->gunsBreakableObjects[i]->health <= 0;
      if (Firing(*gun)) danger = true;
      if (!broken && Lowered(*gun, p.y)) lowered = gun;
    }
    if (danger && std::abs(p.x - shipX) < kClear + 0.5f) {
      // Out from under it, on the side the hero is on unless the wall is too near; the ship
      // follows, so the spot moves with it.
      if (fleeSide_ == 0) fleeSide_ = p.x >= shipX ? 1.0f : -1.0f;
      float spot = shipX + fleeSide_ * (kClear + 1);
      // With the ship at 40 and the hero to its right, the spot is 44.4, beyond the right limit of
      // 43, so the side flips and the hero runs to 35.6.
      if (spot < kArenaLeft || spot > kArenaRight) {
        fleeSide_ = -fleeSide_;
        spot = shipX + fleeSide_ * (kClear + 1);
      }
      RunTo(hero, spot, out);
      return;
    }
    fleeSide_ = 0;
    if (Fight(p, facing, out)) return;
    float bombDx = 0;
    if (!lowered && Nearest(p, 4.5f, true, bombDx)) {
      // Away from a bomb, or under it when the wall leaves no room; a lowered gun is worth
      // the risk.
      const float away = p.x - (bombDx >= 0 ? 4.0f : -4.0f);
      // With the hero at 10 and a bomb to the right, 6 is inside the arena and it runs there. At 8
      // the spot would be 4, past the left limit, so it runs to the bomb's x instead.
      RunTo(hero, away > kArenaLeft && away < kArenaRight ? away : p.x + bombDx, out);
      return;
    }
    if (lowered) {
      const float gx = lowered->transform().position().x;
      const float side = p.x < gx ? -1.0f : 1.0f;
      const float spot = std::clamp(gx + side * 0.75f, kArenaLeft, kArenaRight);
      // This margin is wider than the 0.15 at which RunTo stops, so the hero cannot come to rest
      // just outside punching position.
      if (std::abs(p.x - spot) > 0.25f) {
        RunTo(hero, spot, out);
      } else {
        Face(-side, out);
        if (facing == -side) Punch(out);
      }
      return;
    }
    const Vec3 heart = NearestHeart(p);
    if (hero.health < hero.maxHealth && std::abs(heart.x - p.x) < 40) {
      RunTo(hero, heart.x, out);
      return;
    }
    RunTo(hero, kMiddle, out);
  }
};

GameObject* Child(const Component& of, const std::string& name) {
  // Looks at direct children only and returns null when none has the name.
  for (Transform* child : of.transform().children())
    if (child->gameObject()->name == name) return child->gameObject();
  return nullptr;
}

}  // namespace

TEST(BossBattle, TheShipWakesAsTheHeroComesNearWithItsSongAndArmsItsGuns) {
  BattleRun run;
  for (int i = 0; i < 60; ++i) run.engine.Frame(kFrame);
  Boss* boss = BattleRun::Ship();
  ASSERT_TRUE(boss);
  EXPECT_FALSE(boss->shipAnimator->GetBool("awake")) << "the hero comes out of its cabinet far from it";
  EXPECT_TRUE(GameManager::Instance()->HasItem("fightingBoss"));
  EXPECT_TRUE(run.engine.Find("MooringLeft") && run.engine.Find("MooringRight"))
      << "the parked ship is moored";
  ScriptedInput walk;
  ASSERT_EQ(walk.Parse("150* Horizontal=1\n60*\n"), "");
  // The script remembers its place: these frames use up the 150 of walking, and the later loop
  // uses the 60 of standing still.
  for (int i = 0; i < 150; ++i) run.engine.Frame(walk, kFrame);
  EXPECT_TRUE(boss->shipAnimator->GetBool("awake"));
  EXPECT_TRUE(boss->initialized);
  EXPECT_FALSE(run.engine.Find("MooringLeft") || run.engine.Find("MooringRight")) << "it broke its moorings";
  for (int i = 0; i < 60; ++i) run.engine.Frame(walk, kFrame);
  EXPECT_TRUE(boss->initializedGuns);
  EXPECT_EQ(run.Played("sounds/release"), 1);
  EXPECT_GT(run.Played("music/boss"), 0);
}

TEST(BossBattle, EveryBeamIsTelegraphedByAGlowingChargeAndTheChargeSound) {
  BattleRun run;
  ScriptedInput script;
  ASSERT_EQ(script.Parse("60*\n200* Horizontal=1\n1500*\n"), "");
  for (int frame = 0; frame < 60; ++frame) run.engine.Frame(script, kFrame);
  Boss* boss = BattleRun::Ship();
  ASSERT_TRUE(boss && boss->guns.size() == 4);
  std::vector<int> charging(4, 0);
  std::vector<bool> wasFiring(4, false);
  // The early starting value makes a beam that comes before any charge sound fail the 90-frame
  // check.
  int beams = 0, lastChargeSound = -1000, chargeSounds = 0;
  for (int frame = 60; frame < 1760; ++frame) {
    run.engine.Frame(script, kFrame);
    if (const int n = run.Played("sounds/boss_charge"); n > chargeSounds) {
      chargeSounds = n;
      lastChargeSound = frame;
    }
    for (size_t i = 0; i < 4; ++i) {
      const Animator* gun = boss->guns[i].get();
      ASSERT_TRUE(gun);
      GameObject* blast = Child(*gun, "Blast");
      ASSERT_TRUE(blast);
      // Counts frames of charging, holds the count while the gun fires and clears it in other
      // states. The beam appears after the charge state may have ended, so the count must survive
      // until then.
      charging[i] = gun->IsInState("Charge") ? charging[i] + 1 : gun->IsInState("Fire") ? charging[i] : 0;
      const bool firing = blast->activeSelf();
      // Only the frame in which the beam appears is checked, so a long beam counts once. It needs
      // at least 70 frames of charge, about 1.2 seconds.
      if (firing && !wasFiring[i]) {
        ++beams;
        EXPECT_GE(charging[i], 70) << "gun " << i << " at frame " << frame << ": a beam without a long glow";
        EXPECT_LT(frame - lastChargeSound, 90) << "gun " << i << " at frame " << frame << ": no charge sound";
        EXPECT_FALSE(Child(*gun, "Warning")->activeSelf()) << "the warning gives way to the beam";
      }
      wasFiring[i] = firing;
    }
  }
  // Without this, a run in which no gun fired would pass every check above.
  EXPECT_GE(beams, 2);
}

TEST(BossBattle, DyingAfterTheCheckpointStartsTheFightAgainFromTheCabinet) {
  BattleRun run;
  ScriptedInput walk;
  ASSERT_EQ(walk.Parse("60*\n200* Horizontal=1\n"), "");
  for (int i = 0; i < 260; ++i) run.engine.Frame(walk, kFrame);
  ASSERT_TRUE(GameManager::Instance()->HasItem("reachedCheckpoint"));
  Boss* first = BattleRun::Ship();
  ASSERT_TRUE(first && first->initialized);
  // Breaking one gun takes one from the ship's health, 4 to 3, so the restart has visible damage
  // to undo.
  first->gunsBreakableObjects[0]->Die();
  ASSERT_EQ(first->health, 3);
  NewPlayer* hero = NewPlayer::Instance();
  hero->health = 0;  // the next hit kills
  hero->recovering = false;
  hero->Hit(1, 1);
  ASSERT_TRUE(hero->dead);
  ScriptedInput still;
  ASSERT_EQ(still.Parse("840*\n"), "");
  for (int i = 0; i < 14 * 60; ++i) run.engine.Frame(still, kFrame);
  ASSERT_EQ(run.engine.sceneName(), "Boss");
  Boss* again = BattleRun::Ship();
  ASSERT_TRUE(again);
  EXPECT_NE(again, first);
  EXPECT_EQ(again->health, 4);
  EXPECT_FALSE(again->shipAnimator->GetBool("awake")) << "asleep again, away from the revived hero";
  EXPECT_FALSE(NewPlayer::Instance()->dead);
}

TEST(BossBattle, AnAutopilotBreaksEveryGunBringsTheShipDownAndWalksOutThroughTheGate) {
  BattleRun run;
  BattlePilot pilot;
  bool shipDown = false, ended = false;
  int frames = 0, deaths = 0;
  bool wasDead = false;
  // Gives up after 14400 frames, four minutes of game time, so a stuck pilot fails the test rather
  // than hanging it.
  for (; frames < 240 * 60 && run.InBattle(); ++frames) {
    run.engine.Frame(pilot, kFrame);
    if (!run.InBattle()) break;
    if (Boss* boss = BattleRun::Ship()) {
      shipDown = shipDown || boss->health <= 0;
      // The ship is also not awake before the fight, so this counts only once its health has run
      // out.
      ended = ended || (shipDown && !boss->shipAnimator->GetBool("awake"));
    }
    const bool dead = NewPlayer::Instance() && NewPlayer::Instance()->dead;
    // Adds one only on the frame the hero dies, however long it then stays dead.
    deaths += dead && !wasDead;
    wasDead = dead;
  }
  // Saving comes before the checks, so a failed run leaves its script too. The extra 60 frames
  // carry the recording one second past the end of the fight.
  if (const char* record = std::getenv("BOSS_WALKTHROUGH_RECORD")) {
    for (int i = 0; i < 60; ++i) run.engine.Frame(pilot, kFrame);
    pilot.Save(record);
  }
  EXPECT_TRUE(shipDown);
  EXPECT_TRUE(ended);
  EXPECT_EQ(deaths, 0);
  EXPECT_EQ(run.engine.sceneName(), "Ending") << "after " << frames << " frames";
  for (const char* clip : {"sounds/boss_charge", "sounds/boss_shoot", "sounds/boss_hit", "sounds/ball_drop",
                           "sounds/guns_init", "sounds/bomb_explode"})
    EXPECT_GT(run.Played(clip), 0) << clip;
}
