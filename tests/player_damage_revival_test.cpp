/*
 * Checks what follows a death once the screen is covered: with the checkpoint item the same hero
 * rises at the second cabinet and the scene stays, without it the scene is loaded again. Most
 * tests use a small fixture whose cover acts at once; the last one runs the same flow through the
 * game's own templates. DieAndCover kills the hero and steps until the reset has been called, and
 * the tests then look at which objects survived. After a reload the raw pointers held by Arena are
 * stale until FindAll runs.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/content/SceneLoader.h"
#include "engine/core/Time.h"
#include "player/PlayerUI.h"
#include "player_test_world.h"

namespace {

constexpr float kFrame = 0.02f;

// The small fixture scene "Arena": game manager, a HUD whose cover calls ResetScene at
// once, ground, a hero and two spawn cabinets that place and reveal it.
struct Arena {
  Engine engine{Options()};
  GameManager* manager = nullptr;
  PlayerUI* hud = nullptr;
  NewPlayer* hero = nullptr;

  static EngineOptions Options() {
    EngineOptions o;
    o.contentRoot = TEST_FIXTURE_DIR "/player_damage";
    o.storeInMemory = true;
    return o;
  }

  // Loads the scene; prepare runs before its objects are created.
  explicit Arena(const std::function<void(Engine&)>& prepare = {}) {
    // EXPECT and not ASSERT, because ASSERT returns from the function and cannot be used in a
    // constructor.
    EXPECT_TRUE(engine.LoadSceneNow("Arena"));
    if (prepare) prepare(engine);
    Frames(20);  // created, placed at the first cabinet and revealed
    FindAll();
  }
  void FindAll() {
    // Read from the singletons again after a reload, when the old objects are gone. Without a
    // manager, hud is null.
    manager = GameManager::Instance();
    hud = manager ? manager->playerUI.get() : nullptr;
    hero = NewPlayer::Instance();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine.input.BeginFrame({});
      engine.Frame(kFrame);
    }
  }
  // Frames until the condition holds; false if it never does within the limit.
  bool RunUntil(const std::function<bool()>& done, int limit) {
    // Tested before each frame, so a condition that already holds costs no frame, and once more
    // after the last one.
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
  bool Visible() const { return hero->GetComponent<SkeletonRenderer>()->enabled(); }
  float SpotX(const std::string& cabinet) const {
    // The cabinet's first child marks the spot where the hero is placed.
    return engine.Find(cabinet)->transform().GetChild(0)->position().x;
  }
  int Opens(const std::string& cabinet) const {
    return engine.Find(cabinet)->GetComponent<Animator>()->TriggerCount("open");
  }
  // Kills the hero and runs on until the cover has called ResetScene.
  void DieAndCover() {
    // At zero health the next accepted hit kills. The 300 frames allowed are about six seconds,
    // which covers the five-second wait before the cover.
    hero->health = 0;
    hero->Hit(1, 1);
    ASSERT_TRUE(hero->dead);
    ASSERT_TRUE(RunUntil([&] { return hud->animator->IsInState("Covered"); }, 300));
    Frames(3);  // the cover's event
  }
};

}  // namespace

TEST(PlayerDamageRevival, WithTheCheckpointTheSameHeroRisesAtTheSecondCabinetKeepingItsGains) {
  Arena w;
  ASSERT_TRUE(w.hero && w.hud);
  EXPECT_NEAR(w.hero->transform().position().x, w.SpotX("SpawnCabinet1"), 1e-4);
  w.manager->GetInventoryItem("reachedCheckpoint", nullptr);
  w.manager->GetInventoryItem("chair", nullptr);
  w.manager->gemAmount = 7;
  w.hero->ammo = 40;
  // The scene does not contain this object, so a reload would remove it.
  GameObject* marker = w.engine.CreateObject("NotInTheScene");
  // A Ref turns false once its object is destroyed, so it can tell whether the old hero is still
  // there; a raw pointer could not.
  const Ref<NewPlayer> before = w.hero;

  w.DieAndCover();
  EXPECT_EQ(w.hud->loadSceneName, "Arena");
  ASSERT_TRUE(before);
  EXPECT_EQ(w.engine.Find("NotInTheScene"), marker) << "no reload";
  EXPECT_FALSE(w.hero->dead);
  EXPECT_EQ(w.hero->health, 3);
  EXPECT_EQ(w.Opens("SpawnCabinet2"), 1);

  w.Frames(20);
  EXPECT_TRUE(w.Visible());
  EXPECT_FALSE(w.hero->frozen);
  EXPECT_NEAR(w.hero->transform().position().x, w.SpotX("SpawnCabinet2"), 1e-4);
  EXPECT_EQ(w.manager->gemAmount, 7);
  EXPECT_EQ(w.hero->ammo, 40);
  EXPECT_TRUE(w.manager->HasItem("chair"));
  EXPECT_TRUE(w.manager->HasItem("reachedCheckpoint"));
  // Still the single opening from the start of the scene: the revival did not use the first
  // cabinet.
  EXPECT_EQ(w.Opens("SpawnCabinet1"), 1);
}

TEST(PlayerDamageRevival, WithoutTheCheckpointTheSceneReloadsWithANewHeroAtTheFirstCabinet) {
  Arena w;
  w.manager->gemAmount = 7;
  w.engine.CreateObject("NotInTheScene");
  const Ref<NewPlayer> before = w.hero;

  w.DieAndCover();
  w.Frames(1);  // the load happens at the end of the frame
  EXPECT_FALSE(before);
  EXPECT_EQ(w.engine.Find("NotInTheScene"), nullptr);
  EXPECT_EQ(w.engine.sceneName(), "Arena");
  // The hero pointer is stale here. The new scene gets the same 20 frames as in the constructor
  // before its objects are looked up.
  w.Frames(20);
  w.FindAll();
  ASSERT_TRUE(w.hero);
  EXPECT_FALSE(w.hero->dead);
  EXPECT_EQ(w.hero->health, 3);
  EXPECT_TRUE(w.Visible());
  EXPECT_NEAR(w.hero->transform().position().x, w.SpotX("SpawnCabinet1"), 1e-4);
  EXPECT_EQ(w.manager->gemAmount, 0) << "the reloaded scene starts over";
}

TEST(PlayerDamageRevival, WithoutASecondCabinetTheRevivedHeroStaysHiddenAndFrozen) {
  // Renamed before the first frame, so the hero's search by name finds no second cabinet.
  Arena w([](Engine& e) { e.Find("SpawnCabinet2")->name = "Elsewhere"; });
  w.manager->GetInventoryItem("reachedCheckpoint", nullptr);
  w.DieAndCover();
  EXPECT_FALSE(w.hero->dead);
  EXPECT_EQ(w.hero->health, 3);
  // Two seconds, far longer than the 20 frames after which the checkpoint test sees the hero
  // revealed.
  w.Frames(100);
  EXPECT_FALSE(w.Visible());
  EXPECT_TRUE(w.hero->frozen);
  EXPECT_EQ(w.Opens("SpawnCabinet1"), 1) << "the first cabinet is not a stand-in";
  EXPECT_EQ(w.Opens("Elsewhere"), 0);
}

namespace {

// The game's own templates: hero, both spawn cabinets, HUD and camera, with a checkpoint.
struct ContentCheckpoint : HeroWorld {
  PlayerUI* hud = nullptr;
  ContentCheckpoint() : HeroWorld(false) {
    nlohmann::json doc;
    const std::string error =
        ReadJsonFile(TEST_FIXTURE_DIR "/player_damage/checkpoint_scene.json", "checkpoint_scene.json", doc);
    EXPECT_TRUE(error.empty()) << error;
    auto built = SceneLoader::BuildSceneJson(doc, "checkpoint_scene.json");
    // Build errors are reported one by one as test failures. The built objects then move into the
    // engine, and the members are looked up after the frames have run.
    for (auto& e : built.errors) ADD_FAILURE() << e;
    engine.Adopt(std::move(built.objects));
    Frames(60);  // out of the first cabinet
    manager = GameManager::Instance();
    hero = NewPlayer::Instance();
    hud = manager->playerUI.get();
    manager->GetInventoryItem("reachedCheckpoint", nullptr);
  }
};

}  // namespace

TEST(PlayerDamageRevival, TheGamesCoverAndSecondCabinetBringTheHeroBackInSight) {
  ContentCheckpoint w;
  ASSERT_TRUE(w.hero && w.hud);
  ASSERT_TRUE(w.Visible());
  w.hero->health = 0;
  w.hero->Hit(-1, 1);
  EXPECT_EQ(w.SharedShots("sounds/death.ogg"), 1);
  EXPECT_EQ(w.hero->deathParticles->totalEmitted(), 10);
  bool hidden = true;
  // The first frame runs at the death's 0.6 and adds 0.012 game seconds, the other 249 add 0.02
  // each: 4.992 in total, just short of the five-second wait, so the hero must stay unseen
  // throughout.
  for (int i = 0; i < 250; ++i) {
    w.Frames(1);
    hidden = hidden && !w.Visible();
  }
  EXPECT_TRUE(hidden) << "the world goes on five seconds without the hero";
  // The cover closes, revives, opens; the cabinet reveals the hero.
  int frames = 0;
  while (!w.Visible() && frames++ < 200) w.Frames(1);
  ASSERT_TRUE(w.Visible());
  // Two frames give a hurt trigger left over from the killing hit the chance to fire.
  w.Frames(2);
  EXPECT_NE(w.hero->animator->currentStateName(), "hurt") << "the killing hit is not replayed";
  EXPECT_FALSE(w.hero->frozen);
  EXPECT_EQ(w.hero->health, w.hero->maxHealth);
  const GameObject* cabinet = w.engine.Find("SpawnCabinet2");
  EXPECT_NEAR(w.hero->transform().position().x, cabinet->transform().GetChild(0)->position().x, 1e-4);
  EXPECT_EQ(Time::timeScale(), 1);
}
