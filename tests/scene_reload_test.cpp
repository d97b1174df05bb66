/*
 * Edits content files under a running engine and checks that the scene follows. The fixture writes
 * a tiny project to disk, and each test loads Room, calls Watch, saves a changed file and calls
 * Poll by hand. The order matters: Watch comes before the edit it should notice, and a frame runs
 * after Poll before the new scene is looked at.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/content/SceneReload.h"
#include "engine/core/Log.h"
#include "engine_test_world.h"

namespace {

namespace fs = std::filesystem;

// A content folder of its own, so the test can edit files as a designer does. Named
// after the test and the process: tests run side by side, several checkouts too.
struct SceneReloadTest : ::testing::Test {
  fs::path root =
      fs::temp_directory_path() /
      ("scene-reload-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
       std::to_string(getpid()));

  SceneReloadTest() {
    fs::remove_all(root);
    fs::create_directories(root / "scenes");
    fs::create_directories(root / "templates");
    Write("project.json", R"({"scenes": [{"name": "Room", "file": "scenes/Room.json"}]})");
    Write("templates/Thing.json", R"({"name": "Lamp"})");
    Write("scenes/Room.json", R"({"objects": [
      {"name": "Hero", "tag": "Player", "position": [1, 1]},
      {"name": "SpawnCabinet1", "position": [1, 0], "children": [{"name": "Spot", "position": [0, 1]}]},
      {"template": "templates/Thing.json", "position": [3, 0]}]})");
  }
  ~SceneReloadTest() override { fs::remove_all(root); }

  // Saved a moment later than before: file times can be coarse.
  void Write(const std::string& file, const std::string& text) {
    const fs::path path = root / file;
    const bool existed = fs::exists(path);
    // Read before the write, because opening the stream truncates the file and gives it a new
    // time.
    const auto before = existed ? fs::last_write_time(path) : fs::file_time_type{};
    std::ofstream(path) << text;
    // The stream above is a temporary, closed at the end of its statement, so no late flush can
    // overwrite this time. Two saves in the same clock tick still end up two seconds apart.
    if (existed) fs::last_write_time(path, before + std::chrono::seconds(2));
  }
};

TEST_F(SceneReloadTest, ASavedTemplateReloadsTheSceneWithTheHeroWhereItWas) {
  Engine engine(TestEngineOptions(root.string()));
  ASSERT_TRUE(engine.LoadSceneNow("Room"));
  SceneReload reload(engine);
  reload.Watch();
  EXPECT_FALSE(reload.Poll()) << "nothing changed";
  // Away from the loaded position (1, 1), so a plain reload could not pass the checks below.
  engine.FindWithTag("Player")->transform().SetPosition({6, 2, 0});

  Write("templates/Thing.json", R"({"name": "Torch"})");
  LogCapture log;
  EXPECT_TRUE(reload.Poll());
  engine.Frame(1.0f / 60);
  EXPECT_NE(engine.Find("Torch"), nullptr) << "the edit shows";
  EXPECT_EQ(engine.Find("Lamp"), nullptr) << "the old scene is gone";
  EXPECT_EQ(engine.FindWithTag("Player")->transform().position(), Vec3(6, 2, 0));
  // Spot loads at (1, 0) + (0, 1) = (1, 1), the hero's own starting point, and has to move along
  // with the hero.
  EXPECT_EQ(engine.Find("Spot")->transform().position(), Vec3(6, 2, 0))
      << "the cabinet reveals the hero there";
  EXPECT_TRUE(log.Contains("Reloaded Room"));
  EXPECT_FALSE(reload.Poll()) << "one reload a save";
}

TEST_F(SceneReloadTest, ABrokenSaveIsReportedAndTheSceneRunsOnUntilTheNextSave) {
  Engine engine(TestEngineOptions(root.string()));
  ASSERT_TRUE(engine.LoadSceneNow("Room"));
  SceneReload reload(engine);
  reload.Watch();
  LogCapture log;
  Write("scenes/Room.json", R"({"objects": [{"nmae": "Typo"}]})");
  // True means that a change was seen, not that the scene was replaced: this save is rejected.
  EXPECT_TRUE(reload.Poll());
  EXPECT_TRUE(log.Contains("scenes/Room.json: /objects/0/nmae: unknown key \"nmae\""));
  EXPECT_NE(engine.Find("Lamp"), nullptr) << "the scene as it was";
  // The broken save is used up by one Poll, so the same error is not reported again on each call.
  EXPECT_FALSE(reload.Poll());
  Write("scenes/Room.json", R"({"objects": [{"name": "Fixed"}]})");
  EXPECT_TRUE(reload.Poll());
  engine.Frame(1.0f / 60);
  EXPECT_NE(engine.Find("Fixed"), nullptr);
}

}  // namespace
