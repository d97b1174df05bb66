#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/input/ScriptedInput.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// Plays each scene from its first frame with the walkthrough recorded for it
// (content/replays/<scene>_walkthrough.txt), and in the menu presses New Game.
class WholeGame : public InputSource {
 public:
  void Start(const std::string& scene) {
    frame_ = 0;
    replay_.reset();
    std::string lower = scene;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    auto walk = std::make_unique<ScriptedInput>();
    if (walk->LoadFile(TEST_CONTENT_DIR "/replays/" + lower + "_walkthrough.txt").empty())
      replay_ = std::move(walk);
    menu_ = scene == "Menu";
  }

  bool Next(InputFrame& out) override {
    out = InputFrame{};
    out.frameTime = kFrame;
    ++frame_;
    if (replay_) return replay_->Next(out), out.frameTime = kFrame, true;
    if (menu_ && frame_ > 60 && frame_ < 66) out.values["Submit"] = 1;  // New Game, the first item
    return true;
  }

 private:
  std::unique_ptr<ScriptedInput> replay_;
  bool menu_ = false;
  int frame_ = 0;
};

}  // namespace

// From the splash: New Game, every level in turn, the boss and back to the menu, headless:
// each scene reached in order, each level saves its index for Continue, and what the
// splash keeps across loads lasts.
TEST(WorldPlaythrough, NewGamePlaysEveryLevelAndTheBossAndReturnsToTheMenu) {
  EngineOptions options;
  options.contentRoot = TEST_CONTENT_DIR;
  options.storeInMemory = true;
  Engine engine(options);
  WholeGame input;
  std::vector<std::string> route;
  std::map<std::string, int> indexOf;
  engine.onSceneLoad = [&](const std::string& name, int index) {
    route.push_back(name);
    indexOf[name] = index;
    Random::Seed(options.seed);  // each walkthrough was recorded from a fresh start of its scene
    input.Start(name);
  };
  ASSERT_TRUE(engine.LoadSceneNow("Splash"));
  std::map<std::string, int> saved;  // what "SceneIndex" held while each scene ran
  for (int frame = 0; frame < 20 * 60 * 60 && !(route.size() > 2 && engine.sceneName() == "Menu"); ++frame) {
    engine.Frame(input, kFrame);
    saved[engine.sceneName()] = engine.store.GetInt("SceneIndex", -1);
  }
  // The scene list is the story's order: after the splash and the menu, every scene in
  // turn (levels, films, the battle), then the menu again; the sample scene is no part.
  std::vector<std::string> expected = {"Splash", "Menu"};
  for (int i = 2; i < engine.scenes().Count(); ++i)
    if (engine.scenes().At(i).name != "Sample") expected.push_back(engine.scenes().At(i).name);
  expected.push_back("Menu");
  EXPECT_EQ(route, expected);
  EXPECT_TRUE(engine.Find("GameSettings")) << "the splash's settings object lasts the whole game";
  for (const char* level : {"Level1", "Level2", "Level3", "Level4", "Boss"})
    EXPECT_EQ(saved[level], indexOf[level]) << level << " did not save its index";
  ASSERT_GT(route.size(), 2u);
  EXPECT_EQ(indexOf[route[2]], 2) << "New Game starts at scene index 2";
}
