/*
 * Loads scenes by name and by index from the fixture project's list and checks which objects
 * outlive the change, what is logged when a load is refused, and how faults in the project file
 * are worded. A requested load waits for the end of the frame, so the tests ask for it, run a
 * frame and only then look at the scene. The fixture starts each test in the menu scene and
 * captures the log from there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine_test_world.h"

namespace {

// Shared by all probes of the process and not reset by a new engine, so SetUp zeroes them before
// it loads the menu.
int gCreated = 0, gDestroyed = 0;

class SceneProbe : public Behaviour {
 public:
  void OnCreate() override { ++gCreated; }
  void OnDestroyed() override { ++gDestroyed; }
};
REGISTER_COMPONENT(SceneProbe);

struct Scenes : ::testing::Test {
  Engine engine{TestEngineOptions()};
  LogCapture log;
  void SetUp() override {
    gCreated = gDestroyed = 0;
    ASSERT_TRUE(engine.LoadSceneNow("Menu"));
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (auto& o : engine.objects()) names.push_back(o->name);
    return names;
  }
};

TEST_F(Scenes, ComeFromTheOrderedList) {
  EXPECT_EQ(engine.scenes().Count(), 6);
  EXPECT_EQ(engine.scenes().At(1).name, "Level");
  EXPECT_EQ(engine.sceneName(), "Menu");
  EXPECT_EQ(engine.sceneIndex(), 0);
  EXPECT_EQ(engine.scenes().LayerIndex("Ground"), 8);
  EXPECT_EQ(engine.scenes().LayerIndex("Nowhere"), -1);
}

TEST_F(Scenes, ALoadReplacesTheSceneAtTheEndOfTheFrameKeepingSurvivors) {
  engine.Frame(0.02f);
  engine.LoadScene("Level");
  EXPECT_EQ(engine.sceneName(), "Menu") << "nothing changes before the frame ends";
  engine.Frame(0.02f);
  EXPECT_EQ(engine.sceneName(), "Level");
  EXPECT_EQ(engine.sceneIndex(), 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Keeper", "Holder", "Kept", "Ground"}))
      << "a marked object below an unmarked one keeps its whole tree";
  // Title is the only probe of the menu that goes; Keeper's stays with its object and is not
  // created a second time.
  EXPECT_EQ(gDestroyed, 1);
  // The load comes at the very end of a frame, so OnCreate of the level's objects has to wait for
  // the next one.
  engine.Frame(0.02f);
  EXPECT_EQ(gCreated, 3) << "Title and Keeper in the menu, Ground in the level";
  EXPECT_EQ(engine.Find("Ground")->layer(), 8);
}

TEST_F(Scenes, RunTimeSurvivorsStayToo) {
  GameObject* made = engine.CreateObject("Made");
  GameObject* child = engine.CreateObject("Inner", made);
  // Only the child is marked, yet its unmarked parent has to stay as well, because survival goes
  // by whole trees.
  engine.DontDestroyOnLoad(child);
  engine.LoadScene(1);
  engine.Frame(0.02f);
  EXPECT_NE(engine.Find("Made"), nullptr);
  EXPECT_NE(engine.Find("Inner"), nullptr);
  EXPECT_EQ(engine.Find("Title"), nullptr);
}

struct NameCase {
  const char* asked;
  int expectedIndex;
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << '"' << c.asked << '"'; }

class SceneNames : public Scenes, public ::testing::WithParamInterface<NameCase> {};

TEST_P(SceneNames, MatchExactlyFirstThenRegardlessOfCase) {
  engine.LoadScene(GetParam().asked);
  engine.Frame(0.02f);
  EXPECT_EQ(engine.sceneIndex(), GetParam().expectedIndex);
  EXPECT_EQ(engine.scenes().IndexOf(GetParam().asked), GetParam().expectedIndex);
}

// "LEVEL" has an exact match at 2 and must get it, although "Level" at 1 comes earlier and differs
// only in case. "level" has no exact match and takes the first one that fits when case is ignored.
INSTANTIATE_TEST_SUITE_P(Lookup, SceneNames,
                         ::testing::Values(NameCase{"Level", 1}, NameCase{"LEVEL", 2}, NameCase{"level", 1},
                                           NameCase{"lEvEl", 1}, NameCase{"menu", 0}));

TEST_F(Scenes, UnknownNamesAndIndicesLogAndLoadNothing) {
  engine.LoadScene("Nowhere");
  engine.LoadScene("scenes/Level.json");  // a file path is not a scene name
  // The list has six scenes, so 5 is the last valid index and 6 the first one past it.
  engine.LoadScene(6);
  engine.LoadScene(-1);
  engine.Frame(0.02f);
  EXPECT_EQ(engine.sceneName(), "Menu");
  // The whole log is compared, so this also requires that loading the menu in SetUp wrote nothing.
  EXPECT_EQ(log.Lines(),
            (std::vector<std::string>{"Scene \"Nowhere\" is not in the scene list; nothing loaded",
                                      "Scene \"scenes/Level.json\" is not in the scene list; nothing loaded",
                                      "Scene index 6 is outside the scene list (0 to 5); nothing loaded",
                                      "Scene index -1 is outside the scene list (0 to 5); nothing loaded"}));
}

TEST_F(Scenes, ASceneThatFailsToLoadLeavesTheCurrentOneRunning) {
  const auto before = Names();
  engine.Frame(0.02f);
  engine.LoadScene("Broken");
  engine.Frame(0.02f);
  EXPECT_EQ(engine.sceneName(), "Menu");
  EXPECT_EQ(Names(), before);
  EXPECT_EQ(gDestroyed, 0);
  // Both faults come from a single load: the loader goes on past the first one, and the running
  // scene is left as it was.
  EXPECT_EQ(log.Lines(),
            (std::vector<std::string>{
                "scenes/Broken.json: /objects/1/components/0/type: unknown component \"NoSuchComponent\"",
                "scenes/Broken.json: /objects/2/layer: layer must be 0 to 31"}));
  log.Clear();
  // This call loads on the spot, without waiting for a frame to end, and so can report the failure
  // as its result.
  EXPECT_FALSE(engine.LoadSceneNow("Missing"));
  EXPECT_EQ(log.Lines(),
            (std::vector<std::string>{
                "scenes/Missing.json: cannot open the file (named at project.json: /scenes/4/file)"}));
}

TEST(SceneList, ProjectFileProblemsNameFileAndPath) {
  struct Case {
    nlohmann::json project;
    std::string expected;
  };
  // In these nested braces a list made up of pairs that begin with a text becomes a JSON object
  // and other lists become arrays, so {"layers", {1}} gives layers the array [1]. One pair of
  // braces more or less changes what a case tests.
  const std::vector<Case> cases = {
      {nlohmann::json::array(), "project.json: /: expected an object"},
      {{{"scenes", 3}}, "project.json: /scenes: expected an array"},
      {{{"scenes", {{{"name", "A"}}}}}, "project.json: /scenes/0: expected {\"name\": text, \"file\": text}"},
      {{{"scenes", {{{"name", "A"}, {"file", "../secret.json"}}}}},
       "project.json: /scenes/0/file: bad content path \"../secret.json\""},
      {{{"scenes", {{{"name", "A"}, {"file", "a.json"}}, {{"name", "A"}, {"file", "b.json"}}}}},
       "project.json: /scenes/1/name: duplicate scene name \"A\""},
      {{{"scenes", nlohmann::json::array()}, {"layers", {1}}}, "project.json: /layers/0: expected a text"},
      {{{"scenes", nlohmann::json::array()}, {"input", "/etc/passwd"}},
       "project.json: /input: expected a path under the content folder"},
  };
  const std::string dir = ::testing::TempDir() + "/scene-list-case";
  std::filesystem::create_directories(dir);
  for (auto& c : cases) {
    // The unnamed stream is closed at the end of this statement, which puts the text on disk
    // before Load reads it. Each case overwrites the file of the one before.
    std::ofstream(dir + "/project.json") << c.project.dump();
    SceneList list;
    EXPECT_EQ(list.Load(dir), c.expected) << c.project.dump();
  }
  std::ofstream(dir + "/project.json") << "{\"scenes\": [";
  SceneList list;
  // rfind with position 0 only asks whether the message begins with this text; what follows it is
  // left open.
  EXPECT_EQ(list.Load(dir).rfind("project.json: /: not valid JSON", 0), 0u);
}

}  // namespace
