/*
 * Tests the menu items, the links they open and the keyboard focus that moves between them. Most
 * tests build items on a bare canvas, run one frame so that the items come to life, then send
 * pointer or key input and read the result. What they read is the animator's "index" and "select"
 * parameters, the scene name, the save store, the opened addresses and the log. Time advances only
 * through the frames a test runs, 0.02 s each, so delays are checked by counting frames.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIImage.h"
#include "flow/ConfirmStep.h"
#include "flow/LinkTable.h"
#include "flow/MenuButton.h"
#include "flow/MenuFocus.h"
#include "flow_test_world.h"

namespace {

// Menu items built in code on a canvas in the fixture's "Other" scene; each is a UI
// button 200 x 80 at a canvas point, so the pointer can find it.
struct MenuWorld : FlowWorld {
  GameObject* canvas = nullptr;
  MenuFocus* focus = nullptr;
  Animator* anim = nullptr;

  // The scene is loaded before the canvas is made, so that the canvas belongs to "Other" and a
  // later change of scene name shows that an item acted.
  explicit MenuWorld(EngineOptions options = Options()) : FlowWorld(std::move(options)) {
    EXPECT_TRUE(engine.LoadSceneNow("Other"));
    canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    focus = canvas->AddComponent<MenuFocus>();
    anim = canvas->AddComponent<Animator>();
    std::string error;
    // The controller has just the two parameters the tests read, and one state without
    // transitions. The values therefore stay as the menu set them: "index" tells which item is
    // highlighted and "select" counts presses.
    anim->controller = AnimatorController::FromJson(
        {{"parameters", {{{"name", "index"}, {"type", "int"}}, {{"name", "select"}, {"type", "trigger"}}}},
         {"states", {{{"name", "Idle"}}}}},
        "menu parameters", error);
  }
  // An item at a canvas position relative to the centre; it is created at the next frame.
  MenuButton* Item(Vec2 at, bool interactable = true, GameObject* parent = nullptr) {
    GameObject* o = engine.CreateObject("Item", parent ? parent : canvas);
    // The object stays inactive while its parts are added, so nothing starts on a half-built item.
    // Callers set the remaining fields, such as anim, myIndex or links, after this returns but
    // before they run the next frame.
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
  // Moves the pointer onto the item and presses in the same step, so one call both highlights and
  // selects.
  void PressOn(Vec2 at) { Pointer(Screen(at).x, Screen(at).y, true); }
  // Three items from the top, the middle one disabled, all on the highlight animation;
  // pressing the bottom one starts a new game.
  std::vector<MenuButton*> Column() {
    // The order here gives the myIndex values: 0 on top, 1 for the disabled middle item, 2 at the
    // bottom. Tests compare Highlighted() with these numbers.
    std::vector<MenuButton*> items = {Item({0, 100}), Item({0, 0}, false), Item({0, -100})};
    for (int i = 0; i < 3; ++i) {
      items[static_cast<size_t>(i)]->anim = anim;
      items[static_cast<size_t>(i)]->myIndex = i;
    }
    // The handler is bound by its name, as in scene content, so pressing the button goes through
    // the engine's event call with the argument 2.
    items[2]->GetComponent<UIButton>()->onClick.push_back(
        {items[2]->gameObject(), "LoadSceneOnClick", EventArg(2)});
    return items;
  }
  // Gives the same input for that many frames in a row and does not release it. A caller that
  // wants a second separate step must run a frame without the value in between, or the direction
  // counts as still held.
  void Hold(const std::string& name, float value, int frames) {
    InputFrame f;
    f.values[name] = value;
    Frames(frames, f);
  }
  int Highlighted() const { return anim->GetInteger("index"); }
};

// One save state and what the menu should make of it. When saved is false the key is not written
// at all and index is ignored, which keeps "no save" apart from "scene 0 saved".
struct SavedCase {
  const char* what;
  bool saved;
  int index;
  bool continueOffered;
  const char* continueLoads;  // the scene Continue leads to
};
// GoogleTest finds this by its name and prints the case's description in place of the raw bytes of
// the struct.
void PrintTo(const SavedCase& c, std::ostream* os) { *os << c.what; }

class ContinueFromSave : public ::testing::TestWithParam<SavedCase> {};

}  // namespace

TEST_P(ContinueFromSave, IsOfferedOnlyForASavedSceneAndLoadsIt) {
  const SavedCase& c = GetParam();
  MenuWorld w;
  if (c.saved) w.engine.store.SetInt("SceneIndex", c.index);
  // The button starts disabled, so if it is interactable after the first frame the item itself
  // enabled it.
  MenuButton* item = w.Item({0, 0}, false);
  item->ContinueButton = item->GetComponent<UIButton>();
  // Hidden on purpose beforehand, so that the check below proves the menu brings the cursor back.
  Input::SetCursorVisible(false);
  w.Frames(1);
  EXPECT_EQ(item->ContinueButton->interactable, c.continueOffered);
  EXPECT_TRUE(Input::CursorVisible());

  // Called directly, which passes by the disabled button. Even then a missing or zero index leads
  // to scene 0, and an index outside the list, such as 40 or -3, leaves the current scene running.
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
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // engine opens the store.
  std::ofstream(file) << "{\"SceneIndex\": 2,";  // cut off mid-write
  EngineOptions options = FlowWorld::Options();
  // The store must read the real file here; with an in-memory store the damaged text would not be
  // seen.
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
  // The saved index 3 and the argument 7 below both differ from 2, so reaching scene 2 shows that
  // neither of them decides where a new game starts.
  w.engine.store.SetInt("SceneIndex", 3);
  MenuButton* item = w.Item({0, 0});
  item->anim = w.anim;
  item->myIndex = 4;
  w.Frames(1);
  item->LoadSceneOnClick(7);
  EXPECT_EQ(w.anim->GetInteger("index"), 4);
  // The second frame gives the new scene time to run and write its own index over the saved 3.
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
  // Puts the pointer somewhere off the items first, so that the next call is a real movement. A
  // pointer that has only appeared over an item does not highlight it.
  w.Pointer(0, 0, false);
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
  // These 1.2 s are longer than the second after which an opened link returns to the menu, so a
  // wrongly started return would show.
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
  // The addresses hold quotes, an ampersand and angle brackets, so any escaping on the way would
  // change them. "Krolm" differs from the stored key only in case and must not match; the empty
  // key stands for an item without a link.
  for (Link link :
       {Link{"krolm", "https://example.com/k?a=1&b='2'"}, Link{"yandle", "https://example.com/y\"<x>"},
        Link{"Krolm", nullptr}, Link{"", nullptr}}) {
    SCOPED_TRACE(link.key);
    MenuWorld w;
    MenuButton* item = w.Item({0, 0});
    item->openURL = link.key;
    item->links = std::make_shared<LinkTable>(std::map<std::string, std::string>{
        {"krolm", "https://example.com/k?a=1&b='2'"}, {"yandle", "https://example.com/y\"<x>"}});
    w.Frames(1);
    w.PressOn({0, 0});
    if (!link.opened) {
      EXPECT_TRUE(w.opened.empty());
      w.Frames(60);
      EXPECT_EQ(w.engine.sceneName(), "Other") << "no link, no return";
      continue;
    }
    EXPECT_EQ(w.opened, std::vector<std::string>{link.opened});
    // 45 frames are 0.9 s, still short of the second. The 8 frames that follow bring the wait to
    // 1.06 s, past it.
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
  item->links =
      std::make_shared<LinkTable>(std::map<std::string, std::string>{{"yandle", "https://example.com/y"}});
  item->quit = true;
  w.Frames(1);
  w.PressOn({0, 0});
  // Both effects are checked with no further frames run: the address has been opened and the quit
  // requested without the one-second wait.
  EXPECT_EQ(w.opened.size(), 1u);
  EXPECT_TRUE(w.engine.quitRequested());
  EXPECT_EQ(w.log.Count("Quit game!"), 1);

  // A fresh world is needed because the first one has already requested to quit and logged it.
  // Here CloseApp is called directly, with neither the quit flag nor a link set.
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
  // Continue was enabled in the first frame and keeps that state, since deleting the progress does
  // not recheck the button.
  EXPECT_TRUE(item->ContinueButton->interactable);
}

TEST(MainMenu, ClearingProgressTakesASecondPressWithinThreeSeconds) {
  FlowWorld w{FlowWorld::Options(TEST_CONTENT_DIR)};
  w.engine.store.SetInt("SceneIndex", 4);
  ASSERT_TRUE(w.engine.LoadSceneNow("Menu"));
  w.Frames(2);
  GameObject* item = w.engine.Find("ClearProgress");
  ASSERT_TRUE(item);
  auto* button = item->GetComponent<UIButton>();
  const UIText* label = item->GetComponent<ConfirmStep>()->label.get();
  ASSERT_TRUE(label);
  // Clicks the button directly, runs one frame so that the label can change, and returns the text
  // it then shows. The clicks within one call all fall before that frame.
  const auto pressed = [&](int presses) {
    for (int i = 0; i < presses; ++i) button->Click();
    w.Frames(1);
    return label->text;
  };
  EXPECT_EQ(pressed(1), "Press again to clear");
  EXPECT_TRUE(w.engine.store.HasKey("SceneIndex")) << "one press keeps the progress";
  // 155 frames are 3.1 s, just over the 3 s limit.
  w.Frames(155);  // past 3 s: the question is withdrawn
  EXPECT_EQ(label->text, "Clear progress");
  // This press finds no open question, so it starts a new three-second wait. The press two checks
  // later falls inside that wait and does clear the progress.
  EXPECT_EQ(pressed(1), "Press again to clear") << "a late second press only asks again";
  EXPECT_TRUE(w.engine.store.HasKey("SceneIndex"));
  EXPECT_EQ(pressed(1), "Progress cleared");
  EXPECT_FALSE(w.engine.store.HasKey("SceneIndex"));
  w.Frames(155);
  EXPECT_EQ(label->text, "Clear progress");
}

TEST(MainMenu, ALinkWithoutAnAddressIsNotOffered) {
  MenuWorld w;
  MenuButton* empty = w.Item({0, 100});
  empty->openURL = "krolm";
  // Two ways to have no address: this table knows the key but holds an empty address, while the
  // item below gets no table and depends on the content's links file.
  empty->links = std::make_shared<LinkTable>(std::map<std::string, std::string>{{"krolm", ""}});
  MenuButton* unread = w.Item({0, -100});
  unread->openURL = "yandle";  // the fixture content has no links file
  MenuButton* plain = w.Item({0, 0});
  w.Frames(1);
  EXPECT_FALSE(empty->gameObject()->activeSelf());
  EXPECT_FALSE(unread->gameObject()->activeSelf());
  EXPECT_TRUE(plain->gameObject()->activeSelf());
  // Logged once: the first item brings its own table and the plain item has no link key, so only
  // "yandle" needs the file.
  EXPECT_EQ(w.log.Count("Menu: missing asset \"links.json\"; the links are not offered"), 1);
}

TEST(MainMenu, AQuitItemIsNotOfferedWhereTheGameCannotQuit) {
  EngineOptions options = FlowWorld::Options();
  options.canQuit = false;
  MenuWorld w(options);
  MenuButton* quit = w.Item({0, 100});
  quit->quit = true;
  MenuButton* bound = w.Item({0, 200});
  // This item has no quit flag; what tells that it quits is the "CloseApp" handler on its button.
  // The handler has to be added before the first frame, when the menu decides what to offer.
  bound->GetComponent<UIButton>()->onClick.push_back({bound->gameObject(), "CloseApp", {}});
  MenuButton* link = w.Item({0, -100});
  link->quit = true;
  link->openURL = "krolm";
  link->links =
      std::make_shared<LinkTable>(std::map<std::string, std::string>{{"krolm", "https://example.com/k"}});
  MenuButton* plain = w.Item({0, 0});
  w.Frames(1);
  EXPECT_FALSE(quit->gameObject()->activeSelf());
  EXPECT_FALSE(bound->gameObject()->activeSelf()) << "its button quits";
  EXPECT_TRUE(link->gameObject()->activeSelf()) << "its link still leads somewhere";
  EXPECT_TRUE(plain->gameObject()->activeSelf());

  // The same flag under the default options, to show that the item is hidden because of canQuit
  // and not because of quit alone.
  MenuWorld desktop;
  MenuButton* shown = desktop.Item({0, 0});
  shown->quit = true;
  desktop.Frames(1);
  EXPECT_TRUE(shown->gameObject()->activeSelf());
}

TEST(MainMenu, TheLinksFileTakesWebAddressesOnly) {
  const std::string dir = ::testing::TempDir() + "flow_links";
  std::filesystem::create_directories(dir);
  struct Case {
    const char* json;
    const char* problem;  // empty: accepted
  };
  for (Case c :
       {Case{R"({"krolm": "https://a.example/x", "yandle": ""})", ""},
        Case{R"({"krolm": "file:///etc/passwd"})", "links.json: /krolm: \"file:///etc/passwd\" is not an"},
        Case{R"({"krolm": "https://"})", "is not an http:// or https:// address"},
        Case{R"({"krolm": 3})", "links.json: /krolm: expected a web address"},
        Case{R"({"other": "https://a.example"})", "links.json: /other: unknown link key"},
        Case{R"(["https://a.example"])", "links.json: /: expected an object"}}) {
    SCOPED_TRACE(c.json);
    // Opening the stream truncates the file, so each case replaces the one before it.
    std::ofstream(dir + "/links.json") << c.json;
    std::string error;
    auto table = LinkTable::Load(dir + "/links.json", "links.json", error);
    if (*c.problem == 0) {
      ASSERT_TRUE(table) << error;
      EXPECT_EQ(table->Address("krolm"), "https://a.example/x");
      EXPECT_EQ(table->Address("yandle"), "");
      continue;
    }
    EXPECT_FALSE(table);
    // The expected text is only a part of the message, so the rest of the wording may change
    // without breaking the case.
    EXPECT_NE(error.find(c.problem), std::string::npos) << error;
  }
  std::filesystem::remove_all(dir);
}

TEST(MenuFocus, DirectionsMoveTheHighlightOverUsableItemsAndSubmitPressesIt) {
  MenuWorld w;
  auto items = w.Column();
  w.Frames(1);
  EXPECT_EQ(w.focus->focused(), items[0]->GetComponent<UIButton>()) << "the first item is ready for a press";
  w.Press("VerticalDirection");  // up from the top wraps to the bottom
  EXPECT_EQ(w.Highlighted(), 2);
  // From the bottom, one step up would land on disabled item 1, so the highlight goes on to 0. The
  // empty frame afterwards releases the direction, which lets the next push count as a new step.
  w.Hold("VerticalDirection", 1, 1);
  w.Frames(1);
  EXPECT_EQ(w.Highlighted(), 0) << "the disabled item is skipped";
  // A partial value is enough for one step; the direction need not reach a full -1.
  w.Hold("VerticalDirection", -0.8f, 1);  // a stick pushed down
  w.Frames(1);
  EXPECT_EQ(w.Highlighted(), 2);

  InputFrame submit;
  submit.values["Submit"] = 1;
  // Submit is held for three frames and nothing fires. The next frame has no Submit value, which
  // is the release, and that runs the bottom item's handler and loads scene 2, "Level".
  w.Frames(3, submit);
  EXPECT_EQ(w.anim->TriggerCount("select"), 0) << "a press counts when it is let go";
  EXPECT_EQ(w.engine.sceneName(), "Other");
  w.Frames(1);
  EXPECT_EQ(w.engine.sceneName(), "Level");
}

TEST(MenuFocus, AHeldDirectionRepeatsAfterAPause) {
  struct Case {
    int frames;  // of 0.02 s
    int highlighted;
  };
  // With the middle item skipped, each step swaps between 0 and 2, so an odd number of steps ends
  // on 2 and an even number on 0. After 15 frames (0.3 s) only the first step has happened; by 25
  // (0.5 s) the repeat has begun, and by 31 and 37 one more step has followed each time.
  for (Case c : {Case{15, 2}, Case{25, 0}, Case{31, 2}, Case{37, 0}}) {
    SCOPED_TRACE(c.frames);
    MenuWorld w;
    w.Column();
    w.Frames(1);
    w.Hold("VerticalDirection", -1, c.frames);
    EXPECT_EQ(w.Highlighted(), c.highlighted);
  }
}

TEST(MenuFocus, ThePointerHighlightsDisabledItemsTooButKeysWinOverARestingPointer) {
  MenuWorld w;
  w.Column();
  w.Frames(1);
  const Vec2 middle = MenuWorld::Screen({0, 0});
  w.Pointer(middle.x, middle.y, false);
  EXPECT_EQ(w.Highlighted(), 0) << "the window opened under a resting pointer: no choice made";
  // One pixel of movement is enough to count as the player's choice, even onto a disabled item.
  w.Pointer(middle.x + 1, middle.y, false);
  EXPECT_EQ(w.Highlighted(), 1);
  w.Press("Submit");
  w.Press("Jump");
  EXPECT_EQ(w.anim->TriggerCount("select"), 0) << "a disabled item cannot be pressed";

  InputFrame down;
  down.values[UIEventSystem::kPointerX] = middle.x;
  down.values[UIEventSystem::kPointerY] = middle.y;
  down.values["VerticalDirection"] = -1;
  w.Frames(1, down);
  // Only the direction is let go; the pointer stays over the middle item for ten more frames. The
  // step down from 1 must still stand at 2.
  down.values.erase("VerticalDirection");
  w.Frames(10, down);
  EXPECT_EQ(w.Highlighted(), 2) << "the pointer did not move, so it does not take the highlight back";
}

TEST(MenuFocus, OnlyTheMenuOpenedLastAnswersAndThePressThatOpenedItIsNotItsOwn) {
  MenuWorld w;
  auto below = w.Column();
  w.Frames(1);
  GameObject* top = w.engine.CreateObject("Top", w.canvas);
  // Kept inactive while it is filled, so the lower menu stays the open one until SetActive below.
  top->SetActive(false);
  top->AddComponent<MenuFocus>();
  MenuButton* only = w.Item({300, 0}, true, top);
  only->anim = w.anim;
  // A number that no item of the lower column uses, so Highlighted() tells which menu answered.
  only->myIndex = 7;
  InputFrame submit;
  submit.values["Submit"] = 1;
  w.Frames(1, submit);
  // The menu opens while Submit is already down. The key is held for two more frames and then
  // released, and that release must press nothing in either menu.
  top->SetActive(true);
  w.Frames(2, submit);
  w.Frames(1);
  EXPECT_EQ(w.anim->TriggerCount("select"), 0);

  w.Press("VerticalDirection");
  EXPECT_EQ(w.Highlighted(), 7) << "the lower menu keeps still";
  w.Press("Submit");
  EXPECT_EQ(w.anim->TriggerCount("select"), 1);
  top->SetActive(false);
  w.Press("VerticalDirection");
  // The lower menu's highlight was still on its top item, so the step up wraps to the bottom item,
  // 2.
  EXPECT_EQ(w.Highlighted(), 2) << "closing the top menu hands the keys back";
}
