/*
 * Checks what the hero's first frame sets up: the saved scene index, health, visibility, cheat
 * items and spawn cabinets. Fields such as maxHealth and cheatItems are set between MakeHero and
 * Frames(1), because creation reads them in that frame.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "player_test_world.h"

TEST(PlayerCreation, SavesTheSceneIndexAtOnce) {
  // The process id keeps test processes that run side by side out of each other's store.
  const auto dir = std::filesystem::temp_directory_path() / ("hero-store-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "store.json").string();
  {
    EngineOptions o;
    o.contentRoot = TEST_FIXTURE_DIR "/player/content";
    o.storePath = path;
    Engine engine(o);
    ASSERT_TRUE(engine.LoadSceneNow("Second"));
    engine.Frame(0.02f);
    // A second store reads the file while the engine is still alive, so the index must already be
    // on disk; -1 would mean that the key is missing.
    Store saved;
    saved.Open(path);
    EXPECT_EQ(saved.GetInt("SceneIndex", -1), 1);
  }
  std::filesystem::remove_all(dir);
}

TEST(PlayerCreation, StartsHiddenFrozenAndCursorlessWithFullHealth) {
  HeroWorld w;
  w.Ground({0, -0.5f}, {4, 1});
  w.MakeHero({0, 0.05f});
  w.hero->maxHealth = 4;
  w.Frames(1);
  EXPECT_FALSE(w.Visible());
  EXPECT_TRUE(w.hero->frozen);
  EXPECT_FALSE(w.engine.input.cursorVisible);
  EXPECT_EQ(w.hero->health, 4);
  EXPECT_EQ(w.hero->origLocalScale, Vec3(1, 1, 1));
  EXPECT_EQ(w.hero->audioSource.get(), w.hero->GetComponent<AudioSource>());
  EXPECT_EQ(w.hero->flameParticlesAudioSource.get(), w.hero->flameParticles->GetComponent<AudioSource>());
  EXPECT_EQ(NewPlayer::Instance(), w.hero);
}

TEST(PlayerCreation, CheatItemsAreHeldOnceAndARefusedOneDoesNotStopTheRest) {
  HeroWorld w;
  w.manager->GetInventoryItem("chair", nullptr);  // a game manager that outlived a reload
  w.MakeHero({0, 0});
  w.hero->cheatItems = {"chair", "flamethrower"};
  w.hero->maxHealth = 3;
  LogCapture log;
  w.Frames(1);
  EXPECT_EQ(w.manager->inventory.size(), 2u);
  EXPECT_TRUE(w.manager->HasItem("flamethrower"));
  // The chair is already held, so granting it again is refused with one log line; the flamethrower
  // after it is still added, which makes two items.
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(w.hero->health, 3);
}

TEST(PlayerCreation, OpensTheFirstSpawnCabinetOnly) {
  HeroWorld w;
  GameObject* first = w.Instantiate("templates/SpawnCabinet.json", {3, 0});
  // The hero finds its cabinets by object name, so the names must be in place before its first
  // frame.
  first->name = "SpawnCabinet1";
  GameObject* second = w.Instantiate("templates/SpawnCabinet.json", {6, 0});
  second->name = "SpawnCabinet2";
  w.MakeHero({0, 0});
  w.Frames(1);
  EXPECT_EQ(w.hero->spawnCabinet1.get(), first->GetComponent<Animator>());
  EXPECT_EQ(w.hero->spawnCabinet2.get(), second->GetComponent<Animator>());
  EXPECT_EQ(first->GetComponent<Animator>()->TriggerCount("open"), 1);
  EXPECT_EQ(second->GetComponent<Animator>()->TriggerCount("open"), 0);
}

TEST(PlayerCreation, AHeroOutsideTheSceneListLeavesTheSavedIndexAlone) {
  HeroWorld w;
  // Stored before the hero's first frame, so a write by creation would replace the 3.
  w.engine.store.SetInt("SceneIndex", 3);
  w.MakeHero({0, 0});
  w.Frames(1);
  EXPECT_EQ(w.engine.store.GetInt("SceneIndex", -1), 3);
}
