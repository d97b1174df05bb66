/*
 * Checks that players can change keys and gamepad buttons, that the changes are stored and read
 * back, and that the menu and on-screen hints follow them. The first tests call the rebinding
 * functions directly on the game's own bindings file. Those after them play the real menu scene
 * with nothing but device presses, so a press goes through the bindings, the menu and the store as
 * it would in the game. Menu positions are reached by counting presses, so a change to the order
 * of the menu's rows changes these counts too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/input/PlayerBindings.h"
#include "flow/ControlHint.h"
#include "flow/ControlItem.h"
#include "flow/ControlsMenu.h"
#include "flow/MenuButton.h"
#include "flow_test_world.h"

namespace {

using Device = InputBindings::Device;
using Slot = InputBindings::Slot;

InputBindings GameBindings() {
  InputBindings bindings;
  // ASSERT returns from the function without a value, so it cannot be used in one that returns
  // something; a failed load is recorded here and the test goes on.
  EXPECT_EQ(bindings.Load(TEST_CONTENT_DIR "/input/bindings.json", "input/bindings.json"), "");
  return bindings;
}

// The controls screen's actions, as its rows list them.
std::vector<PlayerBindings::Action> Actions() {
  const std::vector<std::vector<const char*>> rows = {{"Horizontal-", "HorizontalDirection-"},
                                                      {"Horizontal", "HorizontalDirection"},
                                                      {"Jump"},
                                                      {"Fire1", "Mouse0"},
                                                      {"Mouse1"},
                                                      {"Submit"}};
  std::vector<PlayerBindings::Action> actions;
  for (auto& row : rows) {
    actions.emplace_back();
    for (const char* slot : row) actions.back().push_back(Slot::Parse(slot));
  }
  return actions;
}
// Positions in the list that Actions returns; they have to move along with its rows.
constexpr size_t kLeft = 0, kJump = 2, kPunch = 3, kFlame = 4, kTalk = 5;

using Controls = std::vector<std::string>;

// The game's menu scene with its bindings, played through device controls only: every
// frame goes through the bindings as the window's would.
struct ControlsWorld : FlowWorld {
  // The bindings come first, as the scene is driven through them. The two empty frames let its
  // objects be created and settle before the first press.
  explicit ControlsWorld(EngineOptions options = Options(TEST_CONTENT_DIR)) : FlowWorld(std::move(options)) {
    EXPECT_EQ(engine.LoadBindings(), "");
    EXPECT_TRUE(engine.LoadSceneNow("Menu"));
    Step({});
    Step({});
  }
  void Step(const InputFrame& frame) { engine.Frame(frame, kFrame); }
  // One frame with the device control held, one with it let go.
  void Tap(const std::string& control) {
    // The frame without input matters: a control held through two taps in a row would count as one
    // long press, and the second tap would do nothing.
    InputFrame down;
    down.values[control] = 1;
    Step(down);
    Step({});
  }
  void Taps(const std::string& control, int times) {
    for (int i = 0; i < times; ++i) Tap(control);
  }
  bool Open(const char* name) { return engine.Find(name) != nullptr; }
  std::string Prompt() { return engine.Find("Prompt")->GetComponent<UIText>()->text; }
  // What the held control does now.
  bool Does(const std::string& control, const char* input) {
    // Asks the bindings directly without running a frame, so the question itself presses nothing
    // in the menu.
    return engine.bindings.Resolve({{control, 1.0f}}).Get(input) != 0;
  }
};

}  // namespace

TEST(Rebinding, TheNewKeyIsTheActionsOwnAndItsOldHolderLosesItOrSwaps) {
  InputBindings b = GameBindings();
  const auto actions = Actions();
  struct Case {
    size_t action;
    const char* control;
    int lostBy;
    bool swapped;
    size_t loser;
    Controls loserHas;
  };
  // A holder with another key left just loses the one taken: Left has A and the left arrow and
  // keeps the arrow. A holder with no other gets the old key in exchange: K was all that Flame
  // had, so it receives Space. No listed action holds F, so lostBy is -1 and the last case checks
  // that Flame keeps its K.
  for (const Case& c : {Case{kJump, "key:K", static_cast<int>(kFlame), true, kFlame, {"key:Space"}},
                        Case{kPunch, "key:A", static_cast<int>(kLeft), false, kLeft, {"key:Left"}},
                        Case{kTalk, "pad:a", static_cast<int>(kJump), true, kJump, {"pad:y"}},
                        Case{kJump, "key:F", -1, false, kFlame, {"key:K"}}}) {
    SCOPED_TRACE(c.control);
    b.ResetToDefaults();
    Device device{};
    ASSERT_TRUE(InputBindings::DeviceOf(c.control, device));
    const auto change = PlayerBindings::Rebind(b, actions, c.action, c.control);
    EXPECT_EQ(change.lostBy, c.lostBy);
    EXPECT_EQ(change.swapped, c.swapped);
    // An action can cover several slots, and each of them has to end up with the new control
    // alone.
    for (const Slot& slot : actions[c.action]) EXPECT_EQ(b.Controls(slot, device), Controls{c.control});
    for (const Slot& slot : actions[c.loser]) EXPECT_EQ(b.Controls(slot, device), c.loserHas) << slot.Name();
  }
  // Only the device rebound changes, and what no player rebinds stays.
  b.ResetToDefaults();
  // Punch covers both Fire1 and Mouse0, so L has to work for both and J for neither, while the
  // gamepad, mouse and touch controls of the same slots stay as they were.
  PlayerBindings::Rebind(b, actions, kPunch, "key:L");
  EXPECT_EQ(b.Controls(Slot{"Fire1"}, Device::Gamepad), Controls{"pad:x"});
  EXPECT_EQ(b.Resolve({{"mouse:0", 1.0f}}).Get("Mouse0"), 1) << "the mouse still punches";
  EXPECT_EQ(b.Resolve({{"touch:punch", 1.0f}}).Get("Fire1"), 1);
  EXPECT_EQ(b.Resolve({{"key:L", 1.0f}}).Get("Mouse0"), 1);
  EXPECT_EQ(b.Resolve({{"key:J", 1.0f}}).Get("Mouse0"), 0);
}

TEST(Rebinding, StoredBindingsComeBackAndDamagedOnesKeepTheirDefaultsWithALogLine) {
  InputBindings b = GameBindings();
  PlayerBindings::Rebind(b, Actions(), kJump, "key:K");
  Store store;
  store.OpenInMemory();
  PlayerBindings::Write(b, store);
  EXPECT_EQ(*store.GetText("KeyBinding.Jump"), "key:K");
  // Jump took K from the flame, which got Space in return, so one rebinding leaves two changed
  // slots to store.
  EXPECT_EQ(*store.GetText("KeyBinding.Mouse1"), "key:Space");
  EXPECT_EQ(store.GetText("PadBinding.Jump"), nullptr) << "an unchanged slot keeps no key";
  InputBindings again = GameBindings();
  PlayerBindings::Read(store, again);
  // Only the differences are stored, so they have to be read on top of freshly loaded defaults to
  // give the same bindings.
  EXPECT_EQ(again.bindings(), b.bindings());

  struct Case {
    const char* key;
    const char* text;
  };
  // One bad line spoils the whole entry: "key:K\nkey:" leaves Jump on Space and does not keep the
  // K. The device has to fit the key's prefix as well, so a gamepad control under KeyBinding is
  // refused.
  for (Case c :
       {Case{"KeyBinding.Jump", "pad:a"}, Case{"PadBinding.Jump", "pad:banana"}, Case{"KeyBinding.Jump", ""},
        Case{"KeyBinding.Jump", "key:K\nkey:"}, Case{"KeyBinding.Jump", "key:\x01"},
        Case{"KeyBinding.Nothing", "key:K"}, Case{"PadBinding.Jump", "pad:leftx"}}) {
    SCOPED_TRACE(c.key + std::string(" = ") + c.text);
    Store damaged;
    damaged.OpenInMemory();
    damaged.SetText(c.key, c.text);
    damaged.SetText("KeyBinding.Pause", "key:Q");  // beside it, a good one still counts
    InputBindings read = GameBindings();
    LogCapture log;
    PlayerBindings::Read(damaged, read);
    EXPECT_TRUE(log.Contains("Bindings: the stored \"" + std::string(c.key) + "\" is damaged"));
    EXPECT_EQ(read.Controls(Slot{"Jump"}, Device::Keyboard), Controls{"key:Space"});
    EXPECT_EQ(read.Controls(Slot{"Jump"}, Device::Gamepad), Controls{"pad:a"});
    EXPECT_EQ(read.Controls(Slot{"Pause"}, Device::Keyboard), Controls{"key:Q"});
  }

  // Reset clears the stored texts along with the bindings in use, or the old keys would be back at
  // the next start.
  PlayerBindings::Reset(b, store);
  EXPECT_TRUE(store.texts().empty());
  EXPECT_EQ(b.bindings(), GameBindings().bindings());
}

TEST(Rebinding, KeysAloneRebindFromTheMenuAndTheKeyWorksAtOnceAndAfterARestart) {
  const std::string dir = ::testing::TempDir() + "flow_controls";
  // The store is a real file here, so one left by an earlier run has to go before the test starts.
  std::filesystem::remove_all(dir);
  EngineOptions options = FlowWorld::Options(TEST_CONTENT_DIR);
  options.storeInMemory = false;
  options.storePath = dir + "/save.json";
  {
    // This world lives in a block of its own and is gone before the second one opens the same
    // file.
    ControlsWorld w(options);
    w.Tap("key:Down");  // past the disabled Continue
    w.Tap("key:Return");
    ASSERT_TRUE(w.Open("OptionsScreen"));
    w.Taps("key:Down", 6);
    w.Tap("key:Return");
    ASSERT_TRUE(w.Open("ControlsScreen"));
    EXPECT_FALSE(w.Open("MusicVolume")) << "the options hide behind it";
    w.Taps("key:S", 4);  // WASD moves through the list too: Left, Right, Up, Down, Jump
    w.Tap("key:Return");
    EXPECT_NE(w.Prompt().find("Press a key or button for Jump"), std::string::npos) << w.Prompt();
    EXPECT_EQ(w.engine.Find("Jump")->GetComponent<ControlItem>()->KeysText(), "Space");

    w.Tap("key:Down");  // waiting: this key is Jump's, not a move through the list
    EXPECT_EQ(*w.engine.store.GetText("KeyBinding.Jump"), "key:Down");
    EXPECT_TRUE(w.Does("key:Down", "Jump")) << "in use at once";
    // Down had two keys and still has S, so it gets nothing in exchange and Space is left without
    // a use.
    EXPECT_EQ(w.Prompt(), "Jump: Down arrow; taken from Down, pound, which keeps S");
    EXPECT_TRUE(w.Does("key:S", "VerticalDirection"));
    EXPECT_FALSE(w.Does("key:Down", "VerticalDirection"));
    EXPECT_FALSE(w.Does("key:Space", "Jump"));

    // Escape gives up a wait without closing the screen; the binding stays.
    w.Tap("key:Return");
    w.Tap("key:Escape");
    EXPECT_TRUE(w.Open("ControlsScreen"));
    EXPECT_EQ(*w.engine.store.GetText("KeyBinding.Jump"), "key:Down");
    // Nor does a wait outlast a player who walked away.
    w.Tap("key:Return");
    // Each tap is two frames, so 802 frames pass without a key, enough for the wait to run out.
    w.Taps("", 8 * 50 + 1);
    EXPECT_FALSE(w.engine.input.capturing());
    // Had the wait still been open, Backspace would have been taken as Jump's new key and the
    // screen would have stayed.
    w.Tap("key:Backspace");
    EXPECT_FALSE(w.Open("ControlsScreen")) << "back to the options";
    EXPECT_TRUE(w.Open("MusicVolume"));

    // Clearing the progress is no reason to lose the keys.
    w.engine.CreateObject("Clear")->AddComponent<MenuButton>()->DeleteAll();
    EXPECT_EQ(*w.engine.store.GetText("KeyBinding.Jump"), "key:Down");
  }
  ControlsWorld again(options);
  // Nothing was rebound in this world, so the binding can only have come from the file.
  EXPECT_TRUE(again.Does("key:Down", "Jump"));
  EXPECT_FALSE(again.Does("key:Space", "Jump"));
}

TEST(Rebinding, AGamepadAloneRebindsAndResetsFromTheMenu) {
  ControlsWorld w;
  w.Tap("pad:dpdown");
  w.Tap("pad:a");
  w.Taps("pad:dpdown", 6);
  w.Tap("pad:a");
  ASSERT_TRUE(w.Open("ControlsScreen"));
  // Seven down from Left at the top: Right, Up, Down, Jump, Punch, Flame, Talk.
  w.Taps("pad:dpdown", 7);  // to Talk
  w.Tap("pad:a");
  // The A that opened the wait is not taken as its answer; the next press is. Punch had only X on
  // the gamepad, so it gets Talk's Y in exchange.
  w.Tap("pad:x");
  EXPECT_TRUE(w.Does("pad:x", "Submit"));
  EXPECT_TRUE(w.Does("pad:y", "Fire1")) << "punching took talking's old button";
  EXPECT_EQ(w.engine.Find("Punch")->GetComponent<ControlItem>()->ButtonsText(), "Y");
  // B cancels the wait; then Reset to defaults, two down past Pause.
  w.Tap("pad:a");
  w.Tap("pad:b");
  EXPECT_TRUE(w.Open("ControlsScreen"));
  w.Taps("pad:dpdown", 2);
  // A still confirms in the menu although Submit now sits on X, so a player cannot lose the way to
  // the reset by rebinding Talk.
  w.Tap("pad:a");
  EXPECT_TRUE(w.Does("pad:y", "Submit"));
  EXPECT_TRUE(w.engine.store.texts().empty());
  EXPECT_EQ(w.Prompt(), "Every key and button is back to its default");
  w.Tap("pad:b");
  EXPECT_FALSE(w.Open("ControlsScreen"));
}

TEST(Rebinding, ARowNamingNoInputSaysSo) {
  ControlsWorld w;
  w.Tap("key:Down");
  w.Tap("key:Return");
  w.Taps("key:Down", 6);
  w.Tap("key:Return");
  ASSERT_TRUE(w.Open("ControlsScreen"));
  // Checked before the faulty row is added, as its message would match the same text.
  EXPECT_FALSE(w.log.Contains("ControlItem")) << "the game's own rows are sound";
  auto* row = w.engine.CreateObject("Typo")->AddComponent<ControlItem>();
  row->title = "Jump";
  row->slots = {"Jmp"};
  // The row looks up its slots during a frame, not when it is added, which leaves time to fill in
  // its fields above.
  w.Step({});
  EXPECT_TRUE(w.log.Contains("ControlItem \"Jump\": \"Jmp\" names no input of the bindings"));
}

TEST(ControlHint, NamesTheFirstKeyAndButtonEachTimeItShowsAfterARebinding) {
  ControlsWorld w;
  GameObject* line = w.engine.CreateObject("Hint");
  // Kept inactive while its parts are put together, so the hint first shows once its slot, action
  // and label are set.
  line->SetActive(false);
  auto* text = line->AddComponent<UIText>();
  auto* hint = line->AddComponent<ControlHint>();
  hint->slot = "Fire1";
  hint->action = "the other answer";
  hint->label = text;
  // The hint writes its label when it becomes active. Switching the line off first makes every
  // call a new showing, as activating an active object would change nothing.
  const auto show = [&] {
    line->SetActive(false);
    line->SetActive(true);
    return text->text;
  };
  EXPECT_EQ(show(), "J or X: the other answer");
  w.engine.bindings.SetControls(Slot::Parse("Fire1"), Device::Keyboard, {"key:Return"});
  EXPECT_EQ(show(), "Enter or X: the other answer");
  // With no gamepad button left, the " or " goes as well and the key stands alone.
  w.engine.bindings.SetControls(Slot::Parse("Fire1"), Device::Gamepad, {});
  EXPECT_EQ(show(), "Enter: the other answer");
  w.engine.bindings.SetControls(Slot::Parse("Fire1"), Device::Keyboard, {});
  EXPECT_EQ(show(), "the other answer") << "nothing to press on either device: the action alone";
  hint->touchText = "Tap an answer";
  w.engine.input.touchInUse = true;
  EXPECT_EQ(show(), "Tap an answer") << "on a touch screen the answers are tapped";
}
