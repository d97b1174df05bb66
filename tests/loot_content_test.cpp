/*
 * Breaks a crate with punches and kills enemies outright, then counts the gems that come out.
 * CrateScene sets up the floor, the hero and the crate and runs one frame before a test begins.
 * The crate test goes on to let the gems bounce and settle, then walks the hero over them to
 * collect them.
 */
#include <gtest/gtest.h>

#include "combat/Breakable.h"
#include "combat/EnemyBase.h"
#include "player_test_world.h"

namespace {

// The game's own hero, crate and gems on a long floor.
struct CrateScene : HeroWorld {
  Breakable* crate = nullptr;
  CrateScene() {
    Ground({0, -0.5f}, {60, 1});
    PlayingHero({-1.1f, 0.05f});
    crate = Instantiate("templates/Crate.json", {0, 0})->GetComponent<Breakable>();
    Frames(1);
  }
  int Gems() const {
    int n = 0;
    // An object waiting to be destroyed can still be in the list, so it must not count as a gem.
    for (auto& o : engine.objects()) n += o->name == "Gem" && !o->destroyPending();
    return n;
  }
  int BounceSounds() { return audio().Count(HeadlessAudio::Kind::OneShot, "sounds/bounce_soft.ogg", "Gem"); }
};

TEST(LootContent, PunchingACrateSpillsGemsThatBounceAudiblyAndCanBeCollected) {
  CrateScene w;
  for (int punch = 0; punch < 3; ++punch) {
    w.Hold("Mouse0=1", 1);
    w.Frames(30);
  }
  ASSERT_EQ(w.engine.Find("Crate"), nullptr) << "three punches break it";
  ASSERT_EQ(w.Gems(), 3);
  EXPECT_EQ(w.SharedShots("sounds/crate_hit.ogg"), 3);

  w.Frames(150);
  EXPECT_GT(w.BounceSounds(), 0);
  for (auto& o : w.engine.objects()) {
    if (o->name != "Gem") continue;
    EXPECT_GT(o->transform().position().y, 0.2f) << "resting on the floor";
  }

  // Sweep the floor from left to right: the hero walks into each gem and takes it.
  w.hero->GetComponent<Rigidbody2D>()->SetPosition({-20, 0.05f});
  w.Hold("Horizontal=1", 300);
  EXPECT_EQ(w.Gems(), 0);
  EXPECT_EQ(w.manager->gemAmount, 3);
  // Which of the three sounds a gem plays is left open; only the sum, one for each gem, is fixed.
  EXPECT_EQ(w.SharedShots("sounds/gem_1.ogg") + w.SharedShots("sounds/gem_2.ogg") +
                w.SharedShots("sounds/gem_3.ogg"),
            3);
}

TEST(LootContent, DeadEnemiesSpillGems) {
  for (auto [enemy, gems] : {std::pair{"Bug", 2}, std::pair{"Zombie", 3}}) {
    SCOPED_TRACE(enemy);
    // A new world for each enemy keeps the gems of one out of the count of the next.
    CrateScene w;
    GameObject* body = w.Instantiate(std::string("templates/") + enemy + ".json", {10, 1});
    w.Frames(1);
    body->GetComponent<EnemyBase>()->Die();
    EXPECT_EQ(w.Gems(), gems);
  }
}

}  // namespace
