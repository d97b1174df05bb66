/*
 * Tests the interface from scene JSON to clicks and draw commands. UITest builds a scene, feeds
 * pointer input frame by frame and reads either the log of operations that buttons called or the
 * commands recorded by the headless backend. Clicks arrive at MenuProbe, which notes each
 * operation and its argument. Layout is checked in screen pixels, with y growing downwards, while
 * scenes give positions in canvas units with y growing upwards.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/render/HeadlessRender.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "engine_test_world.h"

namespace {

using nlohmann::json;

const char* kMedia = TEST_FIXTURE_DIR "/media/content";

// MenuProbe is created from the scene and cannot be handed a log, so it writes through this
// pointer, which UITest sets and clears.
CallLog* gClicks = nullptr;

class MenuProbe : public Behaviour {
 public:
  // The strings given here are the names that a button's onClick entries use; a method left out
  // cannot be called from a scene.
  static void Describe(TypeBuilder<MenuProbe>& t) {
    t.Operation("Continue", &MenuProbe::Continue);
    t.Operation("LoadSceneOnClick", &MenuProbe::LoadSceneOnClick);
    t.Operation("Open", &MenuProbe::Open);
  }
  void Continue() { gClicks->Add("Continue"); }
  void LoadSceneOnClick(int n) { gClicks->Add("Load " + std::to_string(n)); }
  void Open(GameObject* o) { gClicks->Add("Open " + (o ? o->name : std::string("none"))); }
};
// Registration is what lets the scene JSON below ask for a component by this type name.
REGISTER_COMPONENT(MenuProbe);

// A canvas with a menu: the Continue and New buttons overlap at the centre, New on top.
const json kMenu = {
    {"objects",
     {{{"id", "menu"}, {"name", "Menu"}, {"components", {{{"type", "MenuProbe"}}}}},
      {{"id", "canvas"},
       {"name", "Canvas"},
       {"components", {{{"type", "Canvas"}}}},
       {"children",
        {{{"name", "Continue"},
          {"components",
           {{{"type", "UIImage"}, {"size", {400, 100}}},
            {{"type", "UIButton"}, {"onClick", {{{"target", "menu"}, {"operation", "Continue"}}}}}}}},
         {{"name", "New"},
          {"position", {0, -25}},
          {"components",
           {{{"type", "UIText"}, {"size", {400, 100}}, {"text", "New game"}},
            {{"type", "UIButton"},
             {"onClick",
              {{{"target", "menu"}, {"operation", "LoadSceneOnClick"}, {"int", 2}},
               {{"target", "menu"}, {"operation", "Open"}, {"object", "canvas"}}}}}}}},
         {{"name", "Quit"},
          {"position", {0, -300}},
          {"components",
           {{{"type", "UIImage"}, {"size", {200, 80}}},
            {{"type", "UIButton"}, {"onClick", {{{"target", "menu"}, {"operation", "Quit"}}}}}}}}}}}}}};

class UITest : public ::testing::Test {
 protected:
  UITest() : engine(TestEngineOptions(kMedia)) { gClicks = &clicks; }
  ~UITest() override { gClicks = nullptr; }

  void Load(const json& scene) {
    // The second argument is the name that error messages start with; the scene itself comes from
    // the JSON value.
    auto built = SceneLoader::BuildSceneJson(scene, "scenes/menu.json");
    // A failed assertion leaves only this helper, not the test that called it, so the test would
    // go on without the scene's objects.
    ASSERT_TRUE(built.ok()) << built.error;
    engine.Adopt(std::move(built.objects));
  }
  // One frame with the pointer at a screen point, button 0 held or not.
  void Pointer(float x, float y, bool held) {
    InputFrame f;
    f.values[UIEventSystem::kPointerX] = x;
    f.values[UIEventSystem::kPointerY] = y;
    f.values["Mouse0"] = held ? 1.0f : 0.0f;
    // The input has to be in place before the engine's frame runs, because the interface reads the
    // pointer during that frame.
    engine.input.BeginFrame(f);
    engine.Frame(0.1f);
  }
  // A click takes two frames, one with the button held and one with it let go, and the operations
  // run once both have passed.
  void Click(float x, float y) {
    Pointer(x, y, true);
    Pointer(x, y, false);
  }
  HeadlessRender& render() { return static_cast<HeadlessRender&>(engine.System<RenderSystem>().backend()); }

  Engine engine;
  CallLog clicks;
};

TEST_F(UITest, ClicksReachTheTopmostButtonUnderThePointer) {
  Load(kMenu);
  // Continue is centred at 540 and 100 high, so it covers 490 to 590. New sits 25 lower and covers
  // 515 to 615, which leaves y = 500 to Continue alone.
  Click(960, 500);  // only Continue reaches up here
  EXPECT_EQ(clicks.calls, (std::vector<std::string>{"Continue"}));
  clicks.calls.clear();
  Click(960, 540);  // both overlap; New is drawn later, so on top
  // Both entries of the button's list run, in the order in which the scene gives them, and the id
  // canvas arrives as the object named Canvas.
  EXPECT_EQ(clicks.calls, (std::vector<std::string>{"Load 2", "Open Canvas"}));
  clicks.calls.clear();
  Click(100, 100);
  EXPECT_TRUE(clicks.calls.empty());
}

TEST_F(UITest, APressNeedsItsReleaseOnTheSameInteractableButton) {
  Load(kMenu);
  Pointer(960, 500, true);
  Pointer(100, 100, false);  // slid off before letting go
  EXPECT_TRUE(clicks.calls.empty());

  auto* cont = engine.Find("Continue")->GetComponent<UIButton>();
  cont->interactable = false;
  Click(960, 500);
  EXPECT_TRUE(clicks.calls.empty());
  // The colour is read from the last frame of the click, which ran with the button already
  // switched off.
  const auto drawn = render().For("Continue");
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0]->color, cont->disabledColor) << "a button that cannot be used looks it";
  cont->interactable = true;
  // The same button works again once it is made interactable, so the ignored click has left
  // nothing behind.
  Click(960, 500);
  EXPECT_EQ(clicks.Count("Continue"), 1);
}

TEST_F(UITest, ABindingToAnOperationNobodyHasIsLogged) {
  Load(kMenu);
  LogCapture log;
  // Quit is placed 300 units below the centre, so its middle on the screen is at 540 + 300.
  Click(960, 840);
  // The scene loads without complaint although MenuProbe has no such operation; the name is looked
  // up when the button is clicked.
  EXPECT_EQ(log.Count("Button \"Quit\": no behaviour on \"Menu\" has the operation \"Quit\""), 1);
}

TEST_F(UITest, BindingsAreCheckedWhenTheSceneLoads) {
  // The rows cover an unknown target, a missing operation, an unknown key and two arguments at
  // once. That no object offers an operation Go is not among the expected errors, as that is left
  // to the click.
  const std::pair<json, const char*> bad[] = {
      {{{"target", "nobody"}, {"operation", "Go"}}, "onClick: [0]: /target: dangling reference \"nobody\""},
      {{{"target", "menu"}}, "onClick: [0]: /operation: expected the name of a public operation"},
      {{{"target", "menu"}, {"operation", "Go"}, {"colour", 1}}, "onClick: [0]: /colour: unknown key"},
      {{{"target", "menu"}, {"operation", "Go"}, {"int", 1}, {"float", 2}}, "more than one argument"},
  };
  for (auto& [call, expected] : bad) {
    const json scene = {{"objects",
                         {{{"id", "menu"}, {"name", "Menu"}},
                          {{"name", "B"}, {"components", {{{"type", "UIButton"}, {"onClick", {call}}}}}}}}};
    auto built = SceneLoader::BuildSceneJson(scene, "scenes/menu.json");
    EXPECT_NE(built.error.find(expected), std::string::npos) << built.error;
    // Searching backwards from position 0 can match only at the start, so the message must begin
    // with the file and the path to the button, which is the second object.
    EXPECT_EQ(built.error.rfind("scenes/menu.json: /objects/1/components/0/onClick", 0), 0u) << built.error;
  }
}

TEST_F(UITest, LaysOutByAnchorPivotAndScaleOnAnyScreen) {
  Load({{"objects",
         {{{"name", "Canvas"},
           {"components", {{{"type", "Canvas"}}}},
           {"children",
            {{{"name", "Bar"},
              {"position", {40, -40}},
              {"scale", {0.5, 1, 1}},
              {"components",
               {{{"type", "UIImage"},
                 {"size", {400, 20}},
                 {"anchor", {0, 1}},
                 {"pivot", {0, 1}},
                 {"sprite", "sprites/test.json#a"}}}}},
             {{"name", "Gauge"},
              {"components",
               {{{"type", "UIImage"},
                 {"size", {100, 100}},
                 {"fillMethod", "Vertical"},
                 {"fillAmount", 0.25},
                 {"sprite", "sprites/test.json#b"}}}}},
             {{"name", "Gems"},
              {"components",
               {{{"type", "UIText"}, {"text", "12"}, {"fontSize", 40}, {"alignment", "Right"}}}}}}}}}}});
  render().width = 1280;
  render().height = 720;  // two thirds of the reference height
  // The scale is 720 / 1080, or 2/3, and is applied to positions and sizes alike in the checks
  // below.
  engine.Frame(0.1f);
  const auto bar = render().For("Bar");
  ASSERT_EQ(bar.size(), 1u);
  // Top-left corner 40 units in from the canvas's top-left, half its width by scale.
  EXPECT_NEAR(bar[0]->center.x - bar[0]->size.x / 2, 40 * 2 / 3.0f, 1e-3);
  EXPECT_NEAR(bar[0]->center.y - bar[0]->size.y / 2, 40 * 2 / 3.0f, 1e-3);
  // The width of 400 units is halved by the object's scale, which gives 200 units, or about 133
  // pixels.
  EXPECT_NEAR(bar[0]->size.x, 200 * 2 / 3.0f, 1e-3);

  const auto gauge = render().For("Gauge");
  ASSERT_EQ(gauge.size(), 1u);
  EXPECT_NEAR(gauge[0]->size.y, 25 * 2 / 3.0f, 1e-3);
  // The gauge reaches 50 units below the centre, and the middle of its 25-unit fill is 12.5 above
  // that edge. That makes 37.5 units, or 25 pixels, below 360.
  EXPECT_NEAR(gauge[0]->center.y, 360 + (50 - 12.5f) * 2 / 3.0f, 1e-3) << "a vertical fill keeps the bottom";
  // The picture is cut the same way as the fill: a quarter of 16 rows is the 4 rows from 12 down.
  EXPECT_EQ(gauge[0]->srcY, 12);
  EXPECT_EQ(gauge[0]->srcH, 4);

  const auto gems = render().For("Gems");
  ASSERT_EQ(gems.size(), 1u);
  EXPECT_EQ(gems[0]->kind, DrawCommand::Kind::Text);
  EXPECT_EQ(gems[0]->text, "12");
  // 40 units would be about 26.7 pixels at this scale, which becomes 30.
  EXPECT_EQ(gems[0]->fontSize, 30) << "on the font's 10-pixel grid";
  EXPECT_EQ(gems[0]->alignment, 2);
  // Three commands for three elements show that the canvas itself draws nothing.
  EXPECT_EQ(render().last().ui.size(), 3u);
}

TEST_F(UITest, TheFrameKeepsItsOwnTextsAndFollowsTheHierarchysOrder) {
  Load({{"objects",
         {{{"name", "Canvas"},
           {"components", {{{"type", "Canvas"}}}},
           {"children",
            {{{"name", "Back"}, {"components", {{{"type", "UIImage"}}}}},
             {{"name", "Line"},
              {"components", {{{"type", "UIText"}, {"text", "a line far longer than a short text"}}}}},
             {{"name", "Count"}, {"components", {{{"type", "UIText"}, {"text", "3"}}}}}}}}}}});
  // The interface commands are listed in the order drawn, so a later name lies on top of an
  // earlier one.
  auto names = [&] {
    std::vector<std::string> out;
    for (const DrawCommand& c : render().last().ui) out.push_back(c.source->name);
    return out;
  };
  engine.Frame(0.1f);
  EXPECT_EQ(names(), (std::vector<std::string>{"Back", "Line", "Count"}));
  auto* line = engine.Find("Line")->GetComponent<UIText>();
  // The component's string changes while the recorded frame is still being read, so the command
  // must not refer to the component's own characters.
  line->text = "changed after the frame, and long enough to move";
  ASSERT_EQ(render().For("Line").size(), 1u);
  EXPECT_EQ(render().For("Line")[0]->text, "a line far longer than a short text") << "what was drawn stays";
  EXPECT_EQ(render().For("Count")[0]->text, "3");

  // Moved to the end of the canvas's children, the back image now draws last.
  GameObject* back = engine.Find("Back");
  back->transform().SetParent(nullptr, false);
  back->transform().SetParent(&engine.Find("Canvas")->transform(), false);
  engine.Frame(0.1f);
  EXPECT_EQ(names(), (std::vector<std::string>{"Line", "Count", "Back"}));
  // The text set after the first frame shows up in the second.
  EXPECT_EQ(render().For("Line")[0]->text, line->text);
}

}  // namespace

// Corner elements follow the screen's edges at any width and keep out of the hidden
// edges; clicks find them where they are drawn.
TEST_F(UITest, ElementsAnchorToTheSafeAreaOfScreensOfAnyShape) {
  const json corner = {
      {"objects",
       {{{"id", "menu"}, {"name", "Menu"}, {"components", {{{"type", "MenuProbe"}}}}},
        {{"name", "Canvas"},
         {"components", {{{"type", "Canvas"}}}},
         {"children",
          {{{"name", "Gems"},
            {"components",
             {{{"type", "UIImage"}, {"size", {100, 50}}, {"anchor", {1, 1}}, {"pivot", {1, 1}}},
              {{"type", "UIButton"}, {"onClick", {{{"target", "menu"}, {"operation", "Continue"}}}}}}}}}}}}}};
  Load(corner);
  struct Case {
    int w, h;
    RenderSystem::SafeInsets insets;
    Vec2 topRight;  // of the drawn picture, in screen pixels
  };
  // The insets are fractions of the screen, with the top second and the right third. In the fourth
  // row 2532 × 0.95 gives 2405.4. In the last one 0.9 and 2 are both held to 0.25, which gives
  // 1920 × 0.75 = 1440 and 1080 × 0.25 = 270, and the NaN must not disturb either.
  const Case cases[] = {
      {1920, 1080, {}, {1920, 0}},
      {2560, 1080, {}, {2560, 0}},                             // wider: still at the corner
      {1440, 1080, {}, {1440, 0}},                             // 4:3
      {2532, 1170, {0.05f, 0, 0.05f, 0.02f}, {2405.4f, 0}},    // a phone's notch at either side
      {1920, 1080, {0, 0.1f, 0.1f, 0}, {1728, 108}},           // a hidden top and right edge
      {1920, 1080, {0, 0.9f, 2, std::nanf("")}, {1440, 270}},  // nonsense is held to a quarter
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    render().width = c.w;
    render().height = c.h;
    // One engine serves every case, so the insets are set each time, even when empty, to replace
    // those of the case before.
    engine.System<RenderSystem>().SetSafeInsets(c.insets);
    engine.Frame(0.1f);
    const auto drawn = render().For("Gems");
    ASSERT_EQ(drawn.size(), 1u);
    // The command holds centre and size, and with y growing downwards the top edge is the centre
    // minus half the height.
    const Vec2 topRight{drawn[0]->center.x + drawn[0]->size.x / 2, drawn[0]->center.y - drawn[0]->size.y / 2};
    EXPECT_NEAR(topRight.x, c.topRight.x, 0.5f);
    EXPECT_NEAR(topRight.y, c.topRight.y, 0.5f);
    // The log is emptied so that the count of 1 belongs to this case alone.
    clicks.calls.clear();
    // The point lies 5 pixels inside the corner just measured, so a hit test using other insets
    // than the drawing would miss the button in the cases with a hidden edge.
    Click(topRight.x - 5, topRight.y + 5);
    EXPECT_EQ(clicks.Count("Continue"), 1) << "clicked where it is drawn";
  }
}
