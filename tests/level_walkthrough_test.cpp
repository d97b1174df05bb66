/*
 * Runs three checks on every level in a table: the start cabinet reveals the hero, an autopilot
 * reaches the exit, and a recorded input script does the same. Each test builds its own run of the
 * level and steps the engine one frame of 1/60 s at a time, so no state passes from one test to
 * the next through the fixture. The pilot decides its input from the live world, while the replay
 * repeats fixed input. Both therefore end in the scene that the table names as next, and a pilot
 * run can be saved under the file name the replay test loads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "content_run.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/FollowCamera.h"
#include "engine/core/Engine.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/SkeletonRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "level_autopilot.h"
#include "player/GameManager.h"
#include "player/NewPlayer.h"
#include "scenery/CameraEffects.h"
#include "scenery/ParallaxBackground.h"

namespace {

using autopilot::kFrame;

// Each level on the game's own content, headless: where its exit leads, how far right
// its exit stands, and the sounds that playing it through must make.
struct LevelCase {
  const char* scene;
  const char* next;
  // Must lie short of the point where the scene changes: the hero's x is sampled only while the
  // level is still loaded, and the furthest sample has to exceed this value.
  float exitX;
  std::vector<const char*> sounds;
};
// GoogleTest finds this by argument-dependent lookup and shows the scene name in its messages
// instead of the struct's raw bytes.
void PrintTo(const LevelCase& level, std::ostream* out) { *out << level.scene; }

const LevelCase kLevels[] = {
    {"Level1",
     "Level2",
     190,
     {"sounds/jump", "sounds/land", "sounds/step_grass", "sounds/step_stone", "sounds/punch", "sounds/gem_",
      "sounds/crate_hit", "sounds/enemy_hurt", "sounds/checkpoint", "music/level"}},
    {"Level2", "Level3", 195, {"sounds/step_grass", "sounds/punch", "sounds/checkpoint", "music/fields"}},
    {"Level3",
     "Level4",
     198,
     {"sounds/step_stone", "sounds/pound", "sounds/crate_break", "sounds/checkpoint", "music/cave"}},
    {"Level4",
     "BossIntro",
     155,
     {"sounds/trampoline", "sounds/item_get", "sounds/checkpoint", "music/heights"}},
};

// "Level1" plays content/replays/level1_walkthrough.txt.
std::string ReplayName(const std::string& scene) {
  std::string lower = scene;
  // The lambda takes unsigned char because std::tolower is undefined for negative char values.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower + "_walkthrough.txt";
}
std::string ReplayPath(const std::string& scene) { return TEST_CONTENT_DIR "/replays/" + ReplayName(scene); }

using LevelRun = ContentRun;

// The x range the strips of a parallax layer cover in the world.
std::pair<float, float> Covered(GameObject& layer) {
  // Starts inverted so that the first strip sets both ends; strips over 0 to 10 and 10 to 20 give
  // {0, 20}. A layer without strips keeps the inverted range and fails the coverage checks.
  float left = 1e9f, right = -1e9f;
  for (Transform* strip : layer.transform().children()) {
    const Rect r = strip->gameObject()->GetComponent<SpriteRenderer>()->WorldBounds();
    left = std::min(left, r.min.x);
    right = std::max(right, r.min.x + r.size.x);
  }
  return {left, right};
}

class Levels : public testing::TestWithParam<LevelCase> {};

}  // namespace

TEST_P(Levels, TheStartCabinetPlacesAndRevealsTheHeroAndTheCameraFollowsIt) {
  LevelRun run(GetParam().scene);
  run.engine.Frame(kFrame);
  NewPlayer* hero = NewPlayer::Instance();
  ASSERT_TRUE(hero);
  EXPECT_TRUE(hero->frozen);
  EXPECT_FALSE(hero->GetComponent<SkeletonRenderer>()->enabled());
  for (int i = 0; i < 60; ++i) run.engine.Frame(kFrame);

  EXPECT_TRUE(hero->GetComponent<SkeletonRenderer>()->enabled());
  GameObject* cabinet = run.engine.Find("SpawnCabinet1");
  ASSERT_TRUE(cabinet);
  const Vec3 spawn = cabinet->transform().GetChild(0)->position();
  EXPECT_NEAR(hero->transform().position().x, spawn.x, 1e-3);
  EXPECT_NEAR(hero->transform().position().y, spawn.y, 0.06);
  EXPECT_TRUE(hero->grounded);
  EXPECT_EQ(run.Played("sounds/cabinet_open"), 1);
  EXPECT_TRUE(run.engine.Find("SpawnCabinet2"));

  Camera* camera = Camera::main();
  ASSERT_TRUE(camera);
  EXPECT_EQ(run.engine.System<CameraSystem>().shaker(), camera->GetComponent<CameraEffects>());
  EXPECT_EQ(camera->GetComponent<FollowCamera>()->follow.get(), hero->gameObject());
  // The hero is about a tenth of the view's height, so the player sees what is coming.
  const float heroShare = 1.6f / camera->ViewRect().size.y;
  // With a hero height of 1.6 units, these bounds keep the view between about 13.3 and 20 units
  // high.
  EXPECT_GT(heroShare, 0.08f);
  EXPECT_LT(heroShare, 0.12f);
  GameManager* manager = GameManager::Instance();
  ASSERT_TRUE(manager);
  EXPECT_TRUE(manager->playerUI);
  EXPECT_TRUE(manager->dialogueBox);
}

TEST_P(Levels, AnAutopilotGetsFromTheStartCabinetToTheExitPastTheCheckpoint) {
  const LevelCase& level = GetParam();
  LevelRun run(level.scene);
  autopilot::Pilot pilot;
  GameObject* background = run.engine.Find("Background");
  ASSERT_TRUE(background && background->GetComponent<ParallaxBackground>());
  bool checkpoint = false;
  float furthest = 0;
  int frames = 0;
  // The cap is 14400 frames, 240 seconds of game time, so a stuck pilot ends in a failed check
  // instead of looping forever.
  for (; frames < 240 * 60 && run.engine.sceneName() == level.scene; ++frames) {
    run.engine.Frame(pilot, kFrame);
    // The frame just played may have switched scenes, and background belongs to the level, so the
    // loop leaves before touching its layers.
    if (run.engine.sceneName() != level.scene) break;
    if (GameManager::Instance()->HasItem("reachedCheckpoint")) checkpoint = true;
    if (NewPlayer* hero = NewPlayer::Instance())
      furthest = std::max(furthest, hero->transform().position().x);
    // Wherever the camera goes, every background layer still fills the view's width.
    const Rect view = Camera::main()->ViewRect();
    for (Transform* layer : background->transform().children()) {
      const auto [left, right] = Covered(*layer->gameObject());
      ASSERT_LE(left, view.min.x) << layer->gameObject()->name << " at frame " << frames;
      ASSERT_GE(right, view.min.x + view.size.x) << layer->gameObject()->name << " at frame " << frames;
    }
  }
  // These frames go through the pilot too, so they become part of the saved script, and the next
  // scene must still be current after them.
  for (int i = 0; i < 60; ++i) run.engine.Frame(pilot, kFrame);  // a second of the next scene
  // Saving comes before the expectations below, so a run that misses one of them is still written.
  if (const char* record = std::getenv("LEVEL_WALKTHROUGH_RECORD")) {
    pilot.Save(std::string(record) + "/" + ReplayName(level.scene),
               std::string("# scene=") + level.scene +
                   " seed=1\n# Runs, jumps, punches and talks through the level to its exit: made by the "
                   "autopilot of\n# tests/level_autopilot.h (LEVEL_WALKTHROUGH_RECORD=<dir> game_tests "
                   "--gtest_filter='*Autopilot*').\n");
  }
  EXPECT_TRUE(checkpoint);
  EXPECT_GT(furthest, level.exitX);
  EXPECT_EQ(run.engine.sceneName(), level.next)
      << "stopped at x " << furthest << " after " << frames << " frames";
  for (const char* clip : level.sounds) EXPECT_GT(run.Played(clip), 0) << clip;
}

TEST_P(Levels, TheRecordedWalkthroughPlaysTheLevelToItsExit) {
  const LevelCase& level = GetParam();
  LevelRun run(level.scene);
  ScriptedInput walk;
  // LoadFile returns an empty string on success, so a failure prints the returned text.
  ASSERT_EQ(walk.LoadFile(ReplayPath(level.scene)), "");
  float furthest = 0;
  for (int frames = 0; frames < 240 * 60 && run.engine.sceneName() == level.scene; ++frames) {
    run.engine.Frame(walk, kFrame);
    // Once the scene has changed, the hero's x would belong to another map and spoil the distance
    // reported on failure.
    if (NewPlayer* hero = NewPlayer::Instance(); hero && run.engine.sceneName() == level.scene)
      furthest = std::max(furthest, hero->transform().position().x);
  }
  EXPECT_EQ(run.engine.sceneName(), level.next) << "the replay stopped at x " << furthest;
  EXPECT_GT(run.Played("sounds/jump"), 0);
}

// The scene name becomes the test's suffix, as in Level1, so scenes in the table must be unique
// and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(World, Levels, testing::ValuesIn(kLevels),
                         [](const testing::TestParamInfo<LevelCase>& level) { return level.param.scene; });
