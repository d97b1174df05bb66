/*
 * Builds scenes from fixture files and from JSON text written in the tests, then checks either the
 * resulting objects or the problem messages. LoaderProbe and LoaderMarker are registered so that
 * content can name them as components. Malformed text goes through SceneLoader alone, while the
 * malformed folder goes both through ContentCheck and through an engine loading the scene. In both
 * cases a faulty scene must leave the engine without objects.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/content/ContentCheck.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine_test_world.h"

namespace {

// A component with one field of each kind content can set.
class LoaderProbe : public Behaviour {
 public:
  enum class Mood { Calm, Angry };
  float speed = 1;
  int count = 0;
  bool flag = false;
  std::string label;
  Vec2 offset;
  Mood mood = Mood::Calm;
  // Content gives an object id for both references. This one resolves to the object itself, the
  // next to that object's LoaderProbe, which is a problem if it has none.
  Ref<GameObject> target;
  Ref<LoaderProbe> peer;
  // Written in content as a path such as "templates/Crate.json".
  std::shared_ptr<Template> spawn;
  std::vector<int> list;

  // Lists the fields that content may set. A key that is not listed here is reported as an unknown
  // field, so a new member needs its own FIELD line before a scene can use it.
  static void Describe(TypeBuilder<LoaderProbe>& t) {
    FIELD(t, speed);
    FIELD(t, count);
    FIELD(t, flag);
    FIELD(t, label);
    FIELD(t, offset);
    FIELD(t, mood);
    FIELD(t, target);
    FIELD(t, peer);
    FIELD(t, spawn);
    FIELD(t, list);
  }
};

}  // namespace

// An explicit specialization must stand in a namespace that encloses the primary template, so the
// unnamed namespace is closed before it and reopened after it.
template <>
struct EnumNames<LoaderProbe::Mood> {
  // The message expected for a bad mood, "expected one of Calm, Angry", gives the names in this
  // order.
  static const std::vector<std::pair<std::string, LoaderProbe::Mood>>& Get() {
    static const std::vector<std::pair<std::string, LoaderProbe::Mood>> names = {
        {"Calm", LoaderProbe::Mood::Calm}, {"Angry", LoaderProbe::Mood::Angry}};
    return names;
  }
};

namespace {
// Has no fields. Being registered, it lets an override name a component that is known but absent
// from the object, a different problem from an unknown name.
class LoaderMarker : public Behaviour {};
REGISTER_COMPONENT(LoaderProbe);
REGISTER_COMPONENT(LoaderMarker);

// GoogleTest constructs the fixture anew for each test, so objects built in one test do not reach
// the next.
struct Loader : ::testing::Test {
  Engine engine{TestEngineOptions()};
};

TEST_F(Loader, ReadsEveryKindOfValueAndReference) {
  auto built = SceneLoader::BuildScene("scenes/Everything.json");
  ASSERT_TRUE(built.ok()) << built.error;
  // The list is flat, with a child following its parent: Hero is 0, Hand 1, Crate7 2, Lid 3 and
  // Quiet 4. The indexes below depend on that order, and the assertion stops the test before a
  // short list could be indexed past its end.
  ASSERT_EQ(built.objects.size(), 5u);  // Hero, Hand, Crate7, Lid, Quiet
  GameObject* hero = built.objects[0].get();
  GameObject* crate = built.objects[2].get();
  EXPECT_EQ(hero->name, "Hero");
  EXPECT_EQ(hero->tag, "Player");
  EXPECT_EQ(hero->layer(), 9);
  EXPECT_EQ(hero->transform().localPosition(), Vec3(1, 2, 0));
  EXPECT_EQ(hero->transform().localRotation(), 45);
  EXPECT_EQ(hero->transform().localScale(), Vec3(-1, 1, 1));
  EXPECT_EQ(built.objects[1]->name, "Hand");
  EXPECT_EQ(built.objects[1]->parent(), hero);
  EXPECT_FALSE(built.objects[1]->activeSelf());

  auto* p = hero->GetComponent<LoaderProbe>();
  ASSERT_NE(p, nullptr);
  EXPECT_FLOAT_EQ(p->speed, 2.5f);
  EXPECT_EQ(p->count, 3);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->label, "hi");
  EXPECT_EQ(p->offset, Vec2(0.5f, -0.5f));
  EXPECT_EQ(p->mood, LoaderProbe::Mood::Angry);
  EXPECT_EQ(p->target.get(), crate) << "ids resolve to objects defined later in the file";
  // The same kind of id as for target, but resolved to the component on the crate.
  EXPECT_EQ(p->peer.get(), crate->GetComponent<LoaderProbe>());
  ASSERT_NE(p->spawn, nullptr);
  EXPECT_EQ(p->spawn->path, "templates/Crate.json");
  EXPECT_EQ(p->list, (std::vector<int>{1, 2, 3}));

  EXPECT_EQ(crate->name, "Crate7") << "the entry's own values win over the template's";
  EXPECT_EQ(crate->transform().localPosition(), Vec3(4, 0, 0));
  EXPECT_EQ(crate->transform().GetChild(0)->gameObject()->name, "Lid");
  auto* c = crate->GetComponent<LoaderProbe>();
  EXPECT_EQ(c->label, "overridden");
  EXPECT_EQ(c->target.get(), hero) << "overrides resolve ids of the scene file";
  EXPECT_EQ(c->spawn, p->spawn) << "assets are loaded once and shared, also when a template names itself";

  // Covers a component that starts disabled and a reference that stays empty.
  auto* quiet = built.objects[4]->GetComponent<LoaderProbe>();
  EXPECT_FALSE(quiet->enabled());
  EXPECT_FALSE(quiet->target);
}

struct BadCase {
  const char* scene;
  const char* message;  // the whole first problem
};
// GoogleTest finds this by argument-dependent lookup and prints the message for a failing case
// instead of the raw bytes of the struct.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.message; }

class MalformedScene : public Loader, public ::testing::WithParamInterface<BadCase> {};

// Compares the whole text of the first problem, so a change of wording or of the reported path
// fails a case. The PROBE rows begin with a valid object, which shows that a later fault also
// keeps the good objects from being built.
TEST_P(MalformedScene, NamesFileJsonPathAndProblemAndBuildsNothing) {
  const auto doc = nlohmann::json::parse(GetParam().scene);
  // The document is already parsed, so the path serves here as the name that the messages begin
  // with.
  auto built = SceneLoader::BuildSceneJson(doc, "scenes/Bad.json");
  EXPECT_EQ(built.error, GetParam().message);
  EXPECT_TRUE(built.objects.empty());
  EXPECT_TRUE(engine.objects().empty());
}

// Works by joining adjacent string literals, so the argument must itself be a literal and not a
// variable.
#define OBJ(fields) "{\"objects\": [" fields "]}"
// The object "plain" comes first, which puts the probe at /objects/1/components/0. It also gives
// the peer case an id that exists but whose object has no LoaderProbe.
#define PROBE(fields) OBJ("{\"id\": \"plain\"}, {\"components\": [{\"type\": \"LoaderProbe\", " fields "}]}")
#define AT "scenes/Bad.json: /objects/"

// Each path leads to the innermost faulty value: PROBE with "sped" gives
// /objects/1/components/0/sped. A bad list element is the exception, with its index in the message
// after the path. A fault inside a template is reported at the place that names the template,
// followed by the template's own file and path, as with BadChild. The count 3000000000 is whole
// but above 2147483647, so it gets a range problem and not a type problem.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedScene,
    ::testing::Values(
        BadCase{"[]", "scenes/Bad.json: /: expected a scene object {\"objects\": [...]}"},
        BadCase{"{\"objects\": [], \"extra\": 1}", "scenes/Bad.json: /extra: unknown key \"extra\""},
        BadCase{"{\"objects\": {}}", "scenes/Bad.json: /objects: expected an array"},
        BadCase{OBJ("3"), AT "0: expected an object"},
        BadCase{OBJ("{\"nmae\": \"x\"}"), AT "0/nmae: unknown key \"nmae\""},
        BadCase{OBJ("{\"name\": 3}"), AT "0/name: expected a text, got number"},
        BadCase{OBJ("{\"active\": 1}"), AT "0/active: expected true or false, got number"},
        BadCase{OBJ("{\"position\": [1]}"), AT "0/position: expected an array of 2 to 3 numbers"},
        BadCase{OBJ("{\"scale\": [1, \"x\"]}"), AT "0/scale: expected a number at index 1"},
        BadCase{OBJ("{\"layer\": \"Lava\"}"), AT "0/layer: unknown layer \"Lava\""},
        BadCase{OBJ("{\"layer\": 32}"), AT "0/layer: layer must be 0 to 31"},
        BadCase{OBJ("{\"id\": \"a\"}, {\"id\": \"a\"}"), AT "1/id: duplicate id \"a\""},
        BadCase{OBJ("{\"components\": {}}"), AT "0/components: expected an array"},
        BadCase{OBJ("{\"components\": [{\"speed\": 1}]}"),
                AT "0/components/0: expected {\"type\": component name, fields...}"},
        BadCase{OBJ("{\"components\": [{\"type\": \"Nope\"}]}"),
                AT "0/components/0/type: unknown component \"Nope\""},
        BadCase{PROBE("\"sped\": 1"), AT "1/components/0/sped: unknown field \"sped\" of LoaderProbe"},
        BadCase{PROBE("\"speed\": \"fast\""), AT "1/components/0/speed: expected a number, got string"},
        BadCase{PROBE("\"count\": 1.5"), AT "1/components/0/count: expected a whole number, got number"},
        BadCase{PROBE("\"count\": 3000000000"),
                AT "1/components/0/count: whole number out of range (-2147483648 to 2147483647)"},
        BadCase{PROBE("\"mood\": \"Sad\""), AT "1/components/0/mood: expected one of Calm, Angry"},
        BadCase{PROBE("\"enabled\": \"yes\""), AT "1/components/0/enabled: expected true or false"},
        BadCase{PROBE("\"list\": [1, \"two\"]"),
                AT "1/components/0/list: [1]: expected a whole number, got string"},
        BadCase{PROBE("\"target\": \"ghost\""),
                AT "1/components/0/target: dangling reference \"ghost\": no object has that id"},
        BadCase{PROBE("\"peer\": \"plain\""),
                AT "1/components/0/peer: object \"plain\" has no component of the needed type"},
        BadCase{PROBE("\"target\": 5"),
                AT "1/components/0/target: expected an object id or null, got number"},
        BadCase{PROBE("\"spawn\": \"templates/Nope.json\""),
                AT "1/components/0/spawn: missing asset \"templates/Nope.json\""},
        BadCase{PROBE("\"spawn\": \"../content/templates/Crate.json\""), AT
                "1/components/0/spawn: bad asset path \"../content/templates/Crate.json\" (must be relative, "
                "inside the content folder)"},
        BadCase{OBJ("{\"children\": [{\"children\": [{\"bogus\": 1}]}]}"),
                AT "0/children/0/children/0/bogus: unknown key \"bogus\""},
        BadCase{OBJ("{\"children\": 1}"), AT "0/children: expected an array"},
        BadCase{OBJ("{\"template\": \"templates/Nope.json\"}"),
                AT "0/template: missing asset \"templates/Nope.json\""},
        BadCase{OBJ("{\"template\": \"templates/BadChild.json\"}"),
                AT "0/template: templates/BadChild.json: /children/0/colour: unknown key \"colour\""},
        BadCase{OBJ("{\"template\": \"templates/Crate.json\", \"overrides\": {\"Nope\": {}}}"),
                AT "0/overrides/Nope: unknown component \"Nope\""},
        BadCase{OBJ("{\"template\": \"templates/Crate.json\", \"overrides\": {\"LoaderMarker\": {}}}"),
                AT "0/overrides/LoaderMarker: the object has no LoaderMarker"},
        BadCase{
            OBJ("{\"template\": \"templates/Crate.json\", \"overrides\": {\"LoaderProbe\": {\"lable\": 1}}}"),
            AT "0/overrides/LoaderProbe/lable: unknown field \"lable\" of LoaderProbe"}));

TEST_F(Loader, AnEntrysOwnValuesWinOverItsTemplates) {
  const auto doc =
      nlohmann::json::parse(OBJ("{\"template\": \"templates/Hidden.json\"}, {\"template\": "
                                "\"templates/Hidden.json\", \"active\": true}"));
  auto built = SceneLoader::BuildSceneJson(doc, "scenes/Copies.json");
  ASSERT_TRUE(built.ok()) << built.error;
  // The first copy takes its inactive state from the template, and the second overrides it with
  // its own "active": true.
  EXPECT_FALSE(built.objects[0]->activeSelf());
  EXPECT_TRUE(built.objects[1]->activeSelf());
}

// Loading goes on after a problem: the unknown component "Nope" does not hide the bad speed in the
// component after it. Problems come in document order, and the first of them is what the error
// member gives in the cases above.
TEST_F(Loader, ListsEveryProblemOfAFile) {
  const auto doc =
      nlohmann::json::parse(OBJ("{\"nmae\": 1}, {\"components\": [{\"type\": \"Nope\"}, {\"type\": "
                                "\"LoaderProbe\", \"speed\": true}]}"));
  auto built = SceneLoader::BuildSceneJson(doc, "scenes/Bad.json");
  EXPECT_EQ(built.errors,
            (std::vector<std::string>{AT "0/nmae: unknown key \"nmae\"",
                                      AT "1/components/0/type: unknown component \"Nope\"",
                                      AT "1/components/1/speed: expected a number, got boolean"}));
}

TEST_F(Loader, FilesThatCannotBeReadAreReported) {
  // Only the beginning is compared, since rfind from position 0 gives 0 exactly when the text
  // starts with the prefix. The details that follow are left open.
  EXPECT_EQ(SceneLoader::BuildScene("scenes/Truncated.json")
                .error.rfind("scenes/Truncated.json: /: not valid JSON", 0),
            0u);
  EXPECT_EQ(SceneLoader::BuildScene("scenes/Gone.json").error, "scenes/Gone.json: cannot open the file");
  // An absolute path is refused as a path, with another message than for a file that cannot be
  // opened.
  EXPECT_EQ(SceneLoader::BuildScene("/etc/hostname").error, "/etc/hostname: bad content path");
}

// Content that once crashed the game, hung it or ran it out of memory: each file is
// refused with the file, the JSON path and the problem, by the check and by play alike.
struct MalformedFile {
  const char* scene;  // the scene list's name; empty for files that no scene names
  // Pieces of text, each of which must occur somewhere in the reported lines. There must be at
  // least one, because PrintTo reads the first.
  std::vector<std::string> problems;
};
void PrintTo(const MalformedFile& c, std::ostream* os) { *os << c.problems.front(); }

// The 65th level of scenes/Deep.json's nesting.
std::string DeepestPlace() {
  std::string at = "scenes/Deep.json: /objects/0";
  // The top object is level 1, so 64 steps into children reach level 65, the first one beyond the
  // limit of 64.
  for (int i = 0; i < 64; ++i) at.append("/children/0");
  return at;
}

class MalformedContent : public ::testing::TestWithParam<MalformedFile> {
 protected:
  static constexpr const char* kContent = TEST_FIXTURE_DIR "/malformed/content";
  static const std::vector<std::string>& Checked() {
    // A function-local static, so the whole folder is checked once, on first use, and all the
    // cases search the same result.
    static const std::vector<std::string> problems = ContentCheck::Run(kContent);
    return problems;
  }
};

TEST_P(MalformedContent, TheCheckAndPlayBothNameTheFilePlaceAndProblem) {
  // A problem counts as found when some line contains it, so lines may say more than the case
  // lists.
  for (const std::string& problem : GetParam().problems)
    EXPECT_TRUE(std::any_of(Checked().begin(), Checked().end(),
                            [&](const std::string& line) { return line.find(problem) != std::string::npos; }))
        << "the check misses " << problem;
  // Cases without a scene name have nothing to play and end after the check.
  if (!*GetParam().scene) return;
  Engine engine(TestEngineOptions(kContent));
  // Has to exist before the load, or the problems logged during it would be missed.
  LogCapture log;
  // The load must fail as a whole: it returns false and leaves no objects behind, even when only
  // one field of one component is bad.
  EXPECT_FALSE(engine.LoadSceneNow(GetParam().scene));
  EXPECT_TRUE(engine.objects().empty());
  for (const std::string& problem : GetParam().problems) EXPECT_TRUE(log.Contains(problem)) << problem;
}

// Two kinds of number are refused. Values beyond 3.4e38 do not fit a float at all, while others
// fit but fall outside the field's range: a gravityScale of 3e+38 exceeds 1000, and a period of
// 1.4013e-45, the smallest positive float, is below 0.01. Paths such as /scenes/8/file are
// zero-based positions in the scene list of project.json, so inserting a scene earlier in that
// list changes the expected text.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, MalformedContent,
    ::testing::Values(
        MalformedFile{"HugeNumber", {"scenes/HugeNumber.json: /: not valid JSON ("}},
        MalformedFile{
            "BeyondFloat",
            {"scenes/BeyondFloat.json: /objects/0/position: number out of range (beyond 3.4e38) at index 0",
             "scenes/BeyondFloat.json: /objects/1/rotation: number out of range (beyond 3.4e38)",
             "scenes/BeyondFloat.json: /objects/2/components/0/mass: number out of range (beyond 3.4e38)"}},
        MalformedFile{
            "NegativeDrag",
            {"scenes/NegativeDrag.json: /objects/0/components/0/linearDrag: must be 0 to 1000000, got -1",
             "scenes/NegativeDrag.json: /objects/0/components/0/angularDrag: must be 0 to 1000000, got "
             "-0.5"}},
        MalformedFile{"Deep", {DeepestPlace() + ": objects nest too deeply (more than 64 levels)"}},
        MalformedFile{"Folder", {"scenes: is a folder, not a file (named at project.json: /scenes/4/file)"}},
        MalformedFile{
            "Particles",
            {"scenes/Particles.json: /objects/0/components/0/rate: must be 0 to 10000, got 1e+20",
             "scenes/Particles.json: /objects/0/components/0/burst: must be 0 to 10000, got 2147483647",
             "scenes/Particles.json: /objects/0/components/0/maxParticles: must be 0 to 10000, got "
             "2147483647"}},
        MalformedFile{
            "Runaway",
            {"scenes/Runaway.json: /objects/0/components/0/gravityScale: must be -1000 to 1000, got 3e+38",
             "scenes/Runaway.json: /objects/1/scale: must be -10000 to 10000, got 1e+30",
             "scenes/Runaway.json: /objects/2/components/0/period: must be 0.01 to 1000000, got 1.4013e-45"}},
        MalformedFile{
            "HugeFrame",
            {"scenes/HugeFrame.json: /objects/0/components/0/sprite: sprites/huge_frame.json: /frames/a/x: "
             "expected a whole number from 0 to 65536"}},
        MalformedFile{"Missing",
                      {"scenes/Missing.json: cannot open the file (named at project.json: /scenes/8/file)"}},
        MalformedFile{"",
                      {"templates/Triple.json: /children/0",
                       "more than 50000 objects (do templates include each other?)"}},
        MalformedFile{"", {"project.json: /physics/gravity: expected an array of 2 numbers"}}));

// Compares the complete list, so an additional problem, a lost one or another order fails. Faults
// in the scenes come before those in the templates, and a file that cannot be opened is reported
// with the place that names it.
TEST(ContentCheckRun, ListsTheProblemsOfEveryFile) {
  const auto problems = ContentCheck::Run(TEST_FIXTURE_DIR "/engine/content");
  EXPECT_EQ(problems,
            (std::vector<std::string>{
                "scenes/Broken.json: /objects/1/components/0/type: unknown component \"NoSuchComponent\"",
                "scenes/Broken.json: /objects/2/layer: layer must be 0 to 31",
                "scenes/Missing.json: cannot open the file (named at project.json: /scenes/4/file)",
                "templates/BadChild.json: /children/0/colour: unknown key \"colour\""}));
}

}  // namespace
