#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIImage.h"
#include "flow/MenuButton.h"
#include "flow_test_world.h"

namespace {

// Menu items built in code on a canvas in the fixture's "Other" scene; each is a UI
// button 200 x 80 at a canvas point, so the pointer can find it.
struct MenuWorld : FlowWorld {
  GameObject* canvas = nullptr;
  Animator* anim = nullptr;

  explicit MenuWorld(EngineOptions options = Options()) : FlowWorld(std::move(options)) {
    EXPECT_TRUE(engine.LoadSceneNow("Other"));
    canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    anim = canvas->AddComponent<Animator>();
    std::string error;
    anim->controller = AnimatorController::FromJson(
        {{"parameters", {{{"name", "index"}, {"type", "int"}}, {{"name", "select"}, {"type", "trigger"}}}},
         {"states", {{{"name", "Idle"}}}}},
        "menu parameters", error);
  }
  // An item at a canvas position relative to the centre; it is created at the next frame.
  MenuButton* Item(Vec2 at, bool interactable = true) {
    GameObject* o = engine.CreateObject("Item", canvas);
    o->SetActive(false);
    o->transform().SetLocalPosition({at.x, at.y, 0});
    o->AddComponent<UIImage>()->size = {200, 80};
    o->AddComponent<UIButton>()->interactable = interactable;
    auto* item = o->AddComponent<MenuButton>();
    o->SetActive(true);
    return item;
  }
  // The screen point of a canvas position relative to the centre.
  static Vec2 Screen(Vec2 at) { return {960 + at.x, 540 - at.y}; }
  void PressOn(Vec2 at) { Pointer(Screen(at).x, Screen(at).y, true); }
};

struct SavedCase {
  const char* what;
  bool saved;
  int index;
  bool continueOffered;
  const char* continueLoads;  // the scene Continue leads to
};
void PrintTo(const SavedCase& c, std::ostream* os) { *os << c.what; }

class ContinueFromSave : public ::testing::TestWithParam<SavedCase> {};

}  // namespace

TEST_P(ContinueFromSave, IsOfferedOnlyForASavedSceneAndLoadsIt) {
  const SavedCase& c = GetParam();
  MenuWorld w;
  if (c.saved) w.engine.store.SetInt("SceneIndex", c.index);
  MenuButton* item = w.Item({0, 0}, false);
  item->ContinueButton = item->GetComponent<UIButton>();
  Input::SetCursorVisible(false);
  w.Frames(1);
  EXPECT_EQ(item->ContinueButton->interactable, c.continueOffered);
  EXPECT_TRUE(Input::CursorVisible());

  item->ButtonClicked();
  w.Frames(1);
  EXPECT_EQ(w.engine.sceneName(), c.continueLoads);
}

// Scenes of the fixture list: 0 Splash, 1 Menu, 2 Level, 3 Other (where the menu is).
INSTANTIATE_TEST_SUITE_P(Saves, ContinueFromSave,
                         ::testing::Values(SavedCase{"fresh install", false, 0, false, "Splash"},
                                           SavedCase{"scene 0 saved", true, 0, false, "Splash"},
                                           SavedCase{"scene 1 saved", true, 1, true, "Menu"},
                                           SavedCase{"scene 2 saved", true, 2, true, "Level"},
                                           SavedCase{"beyond the scene list", true, 40, false, "Other"},
                                           SavedCase{"negative", true, -3, false, "Other"}));

TEST(MainMenu, ADamagedSaveReadsAsNoProgress) {
  const std::string dir = ::testing::TempDir() + "flow_damaged_save";
  std::filesystem::create_directories(dir);
  const std::string file = dir + "/save.json";
  std::ofstream(file) << "{\"SceneIndex\": 2,";  // cut off mid-write
  EngineOptions options = FlowWorld::Options();
  options.storeInMemory = false;
  options.storePath = file;
  MenuWorld w(options);
  MenuButton* item = w.Item({0, 0}, false);
  item->ContinueButton = item->GetComponent<UIButton>();
  w.Frames(1);
  EXPECT_FALSE(item->ContinueButton->interactable);
  item->ButtonClicked();
  w.Frames(1);
  EXPECT_EQ(w.engine.sceneName(), "Splash") << "absent means scene 0";
  std::filesystem::remove_all(dir);
}

TEST(MainMenu, NewGameAlwaysStartsAtSceneTwo) {
  MenuWorld w;
  w.engine.store.SetInt("SceneIndex", 3);
  MenuButton* item = w.Item({0, 0});
  item->anim = w.anim;
  item->myIndex = 4;
  w.Frames(1);
  item->LoadSceneOnClick(7);
  EXPECT_EQ(w.anim->GetInteger("index"), 4);
  w.Frames(2);
  EXPECT_EQ(w.engine.sceneIndex(), 2);
  EXPECT_EQ(w.engine.store.GetInt("SceneIndex"), 2) << "the new scene's hero records it";
}

TEST(MainMenu, HoveringHighlightsAndAPressSelects) {
  MenuWorld w;
  MenuButton* top = w.Item({0, 100});
  MenuButton* bottom = w.Item({0, -100});
  top->anim = bottom->anim = w.anim;
  top->myIndex = 0;
  bottom->myIndex = 1;
  w.Frames(1);
  w.Pointer(MenuWorld::Screen({0, -100}).x, MenuWorld::Screen({0, -100}).y, false);
  EXPECT_EQ(w.anim->GetInteger("index"), 1);
  EXPECT_EQ(w.anim->TriggerCount("select"), 0);
  w.PressOn({0, 100});
  EXPECT_EQ(w.anim->GetInteger("index"), 0);
  EXPECT_EQ(w.anim->TriggerCount("select"), 1);
  w.Pointer(0, 0, false);
  EXPECT_EQ(w.anim->GetInteger("index"), 0) << "off every item nothing changes";
}

TEST(MainMenu, AnItemWithoutAnimatorOrLinkDoesNothing) {
  MenuWorld w;
  w.Item({0, 0});
  w.Frames(1);
  w.PressOn({0, 0});
  w.Frames(60);
  EXPECT_EQ(w.anim->GetInteger("index"), 0);
  EXPECT_TRUE(w.opened.empty());
  EXPECT_EQ(w.engine.sceneName(), "Other");
  EXPECT_FALSE(w.engine.quitRequested());
}

TEST(MainMenu, LinkKeysOpenTheirAddressesUnchangedAndReturnToTheMenuASecondLater) {
  struct Link {
    const char* key;
    const char* opened;
  };
  for (Link link :
       {Link{"krolm", "https://example.com/k?a=1&b='2'"}, Link{"yandle", "https://example.com/y\"<x>"},
        Link{"Krolm", nullptr}, Link{"", nullptr}}) {
    SCOPED_TRACE(link.key);
    MenuWorld w;
    MenuButton* item = w.Item({0, 0});
    item->openURL = link.key;
    item->krolmURL = "https://example.com/k?a=1&b='2'";
    item->yandleURL = "https://example.com/y\"<x>";
    w.Frames(1);
    w.PressOn({0, 0});
    if (!link.opened) {
      EXPECT_TRUE(w.opened.empty());
      w.Frames(60);
      EXPECT_EQ(w.engine.sceneName(), "Other") << "no link, no return";
      continue;
    }
    EXPECT_EQ(w.opened, std::vector<std::string>{link.opened});
    w.Frames(45);
    EXPECT_EQ(w.engine.sceneName(), "Other");
    w.Frames(8);
    EXPECT_EQ(w.engine.sceneName(), "Menu") << "\"menu\" reaches the scene named \"Menu\"";
  }
}

TEST(MainMenu, QuittingLogsAndAQuittingLinkQuitsAtOnce) {
  MenuWorld w;
  MenuButton* item = w.Item({0, 0});
  item->openURL = "yandle";
  item->quit = true;
  w.Frames(1);
  w.PressOn({0, 0});
  EXPECT_EQ(w.opened.size(), 1u);
  EXPECT_TRUE(w.engine.quitRequested());
  EXPECT_EQ(w.log.Count("Quit game!"), 1);

  MenuWorld bound;
  bound.Item({0, 0})->CloseApp();
  EXPECT_TRUE(bound.engine.quitRequested());
  EXPECT_EQ(bound.log.Count("Quit game!"), 1);
}

TEST(MainMenu, DeleteAllForgetsTheProgressForTheNextMenuOnly) {
  MenuWorld w;
  w.engine.store.SetInt("SceneIndex", 2);
  MenuButton* item = w.Item({0, 0}, false);
  item->ContinueButton = item->GetComponent<UIButton>();
  w.Frames(1);
  item->DeleteAll();
  EXPECT_FALSE(w.engine.store.HasKey("SceneIndex"));
  EXPECT_TRUE(item->ContinueButton->interactable);
}
