/*
 * Follows input from text or device state to what game code reads. ScriptedInput and InputBindings
 * both produce an InputFrame, which holds values by name and may carry a frame time; the engine
 * turns successive frames into button edges and axis values. ControlCapture adds newly pressed
 * controls to a frame during a wait. The parsers and loaders return an empty text on success and
 * otherwise a message that names the place of the problem.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/ControlCapture.h"
#include "engine/input/InputBindings.h"
#include "engine/input/ScriptedInput.h"
#include "engine_test_world.h"

namespace {

// Ignores the result of Next, so a caller may ask for more frames than the script has and look at
// what the extra ones hold.
std::vector<InputFrame> All(ScriptedInput& script, size_t n) {
  std::vector<InputFrame> frames(n);
  for (auto& f : frames) script.Next(f);
  return frames;
}

TEST(InputScript, ReadsValuesRepeatsFrameTimesAndComments) {
  ScriptedInput script;
  // The comment line makes no frame. The repeat gives frames 0 to 2, the empty line frame 3, the
  // jump line frame 4 and the last line frame 5, six in all. One line ends in a carriage return,
  // which must not become part of a value.
  ASSERT_EQ(script.Parse("# warm up\n"
                         "3* Horizontal=1\n"
                         "\n"
                         "dt=0.05 Jump=1 Horizontal=-0.5   # jump while turning\r\n"
                         "Mouse0=1"),
            "");
  EXPECT_EQ(script.frameCount(), 6u);
  // Asks for one frame past the end.
  auto f = All(script, 7);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(f[i].Get("Horizontal"), 1);
  EXPECT_TRUE(f[3].values.empty()) << "an empty line is a frame without input";
  EXPECT_FLOAT_EQ(f[4].frameTime, 0.05f);
  EXPECT_EQ(f[4].Get("Jump"), 1);
  EXPECT_EQ(f[4].Get("Horizontal"), -0.5f);
  EXPECT_EQ(f[0].frameTime, 0) << "no dt: the caller's frame time";
  EXPECT_EQ(f[5].Get("Mouse0"), 1);
  EXPECT_TRUE(f[6].values.empty()) << "after the script every frame is empty";
  InputFrame after;
  EXPECT_FALSE(script.Next(after));
}

TEST(InputScript, ProblemsNameTheLine) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Jump=1\nJump", "s:2: expected name=value with a finite number, got \"Jump\""},
      {"=1", "s:1: expected name=value with a finite number, got \"=1\""},
      {"Jump=yes", "s:1: expected name=value with a finite number, got \"Jump=yes\""},
      {"Jump=nan", "s:1: expected name=value with a finite number, got \"Jump=nan\""},
      {"0* Jump=1", "s:1: bad repeat count \"0*\""},
      {"x* Jump=1", "s:1: bad repeat count \"x*\""},
      {"99999999999* Jump=1", "s:1: bad repeat count \"99999999999*\""},
      {"\n\ndt=-1", "s:3: dt must not be negative"},
  };
  for (auto& [text, message] : cases) {
    ScriptedInput script;
    EXPECT_EQ(script.Parse(text, "s"), message) << text;
  }
  ScriptedInput script;
  EXPECT_EQ(script.LoadFile("/nonexistent/script.txt"),
            "/nonexistent/script.txt: cannot open the input script");
}

TEST(InputScript, ALongHoldCostsNoMemoryPerFrame) {
  ScriptedInput script;
  // The count is the sum of the repeats, 10,000,000 + 1, from a script of only two lines.
  ASSERT_EQ(script.Parse("10000000* Horizontal=1\nJump=1"), "");
  EXPECT_EQ(script.frameCount(), 10'000'001u);
}

TEST(InputScript, RecordedLinesReadBackTheSame) {
  InputFrame frame;
  // 1/60 has no exact binary form, and the time is compared for equality below, so the written
  // text must carry enough digits to give back the same float.
  frame.frameTime = 1 / 60.0f;
  // Key names hold the format's own characters: "Left Ctrl", "=", "#", "%".
  frame.values = {{"Horizontal", -0.333333343f},
                  {"Jump", 1},
                  {"Idle", 0},
                  {"key:Left Ctrl", 1},
                  {"key:=", 1},
                  {"key:#", 1},
                  {"key:%", 1}};
  ScriptedInput script;
  const std::string line = ScriptedInput::FormatFrame(frame);
  // A space separates the entries on a line, so one inside a name has to be escaped.
  EXPECT_NE(line.find("key:Left%20Ctrl=1"), std::string::npos) << line;
  ASSERT_EQ(script.Parse(line), "");
  InputFrame back;
  script.Next(back);
  EXPECT_EQ(back.frameTime, frame.frameTime);
  // "Idle" is missing here because a value of 0 is not written to the line.
  EXPECT_EQ(back.values, (InputValues{{"Horizontal", -0.333333343f},
                                      {"Jump", 1},
                                      {"key:Left Ctrl", 1},
                                      {"key:=", 1},
                                      {"key:#", 1},
                                      {"key:%", 1}}));
  // The escape has one hex digit where %20 has two.
  EXPECT_EQ(script.Parse("key:%2=1", "s"), "s:1: bad %-escape in \"key:%2=1\"");
}

TEST(InputEdges, ButtonsGoDownHeldAndUpAcrossFrames) {
  Engine engine(TestEngineOptions());
  ScriptedInput script;
  // This makes five frames: empty, then Jump with Mouse1 and Horizontal, then Jump alone, then
  // empty, then a slight push on VerticalDirection.
  ASSERT_EQ(script.Parse("\nJump=1 Mouse1=1 Horizontal=3\nJump=1\n\nVerticalDirection=-0.25"), "");
  struct Seen {
    bool down, held, up, pointerDown, pointerUp;
    float horizontal;
  };
  std::vector<Seen> seen;
  for (int i = 0; i < 5; ++i) {
    engine.Frame(script, 0.02f);
    // Sampled straight after each frame, since the down and up edges last for one frame only: Jump
    // is down in frame 1, merely held in frame 2 and up in frame 3.
    seen.push_back({Input::GetButtonDown("Jump"), Input::GetButton("Jump"), Input::GetButtonUp("Jump"),
                    Input::GetMouseButtonDown(1), Input::GetMouseButtonUp(1), Input::GetAxis("Horizontal")});
  }
  EXPECT_FALSE(seen[0].held);
  EXPECT_TRUE(seen[1].down && seen[1].held && !seen[1].up);
  EXPECT_TRUE(seen[1].pointerDown);
  EXPECT_EQ(seen[1].horizontal, 1) << "axes are clamped to -1..1";
  EXPECT_TRUE(!seen[2].down && seen[2].held && !seen[2].up);
  EXPECT_TRUE(seen[2].pointerUp);
  EXPECT_TRUE(!seen[3].down && !seen[3].held && seen[3].up);
  EXPECT_FALSE(seen[4].up);
  // The last frame's state still stands after the loop, so it can be read here.
  EXPECT_EQ(Input::GetAxis("VerticalDirection"), -0.25f);
  EXPECT_FALSE(Input::GetButton("VerticalDirection")) << "a light push is not a press";
  Input::SetCursorVisible(false);
  EXPECT_FALSE(Input::CursorVisible());
}

TEST(InputBindingsFile, MapsControlsToVirtualNames) {
  InputBindings bindings;
  ASSERT_EQ(bindings.FromJson(nlohmann::json::parse(R"({
      "Horizontal": {"positive": ["key:Right"], "negative": ["key:Left"], "analog": ["pad:leftx"]},
      "Jump": {"positive": ["key:Space", "pad:a"]}})"),
                              "b.json"),
            "");
  auto resolve = [&](InputBindings::DeviceState state) { return bindings.Resolve(state); };
  EXPECT_EQ(resolve({{"key:Right", 1}}).Get("Horizontal"), 1);
  EXPECT_EQ(resolve({{"key:Left", 1}}).Get("Horizontal"), -1);
  // Opposite keys cancel out: 1 - 1 = 0.
  EXPECT_EQ(resolve({{"key:Left", 1}, {"key:Right", 1}}).Get("Horizontal"), 0);
  EXPECT_EQ(resolve({{"pad:leftx", 0.1f}}).Get("Horizontal"), 0) << "inside the dead zone";
  // Outside the dead zone the value passes through as it is, without being rescaled.
  EXPECT_EQ(resolve({{"pad:leftx", -0.6f}}).Get("Horizontal"), -0.6f);
  EXPECT_EQ(resolve({{"pad:a", 1}}).Get("Jump"), 1);
  // With no control active the frame has no entries at all, not entries of 0.
  EXPECT_TRUE(resolve({}).values.empty());
}

TEST(InputBindingsFile, ProblemsNameFileAndPath) {
  // The path after the file name leads to the faulty element, with array positions counted from 0:
  // the 3 in the fifth case is at /Jump/positive/1. The misspelt "postive" is deliberate, as an
  // unknown key must be reported and not skipped.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"[]", "b.json: /: expected an object of input names"},
      {R"({"Jump": 1})",
       "b.json: /Jump: expected {\"positive\": [...], \"negative\": [...], \"analog\": [...]}"},
      {R"({"Jump": {"postive": []}})", "b.json: /Jump/postive: unknown key \"postive\""},
      {R"({"Jump": {"positive": "key:Space"}})", "b.json: /Jump/positive: expected an array of controls"},
      {R"({"Jump": {"positive": ["key:Space", 3]}})", "b.json: /Jump/positive/1: expected a control name"},
  };
  for (auto& [text, message] : cases) {
    InputBindings bindings;
    EXPECT_EQ(bindings.FromJson(nlohmann::json::parse(text), "b.json"), message) << text;
  }
}

TEST(InputBindingsFile, TheGameBindsEveryNameItsCodeReads) {
  InputBindings bindings;
  ASSERT_EQ(bindings.Load(TEST_CONTENT_DIR "/input/bindings.json", "input/bindings.json"), "");
  // Checks only that each name has an entry in the file, not which controls it lists.
  for (const char* name : {"Horizontal", "VerticalDirection", "HorizontalDirection", "Submit", "Jump",
                           "Fire1", "Pause", "Cancel", "Mouse0", "Mouse1"})
    EXPECT_TRUE(bindings.bindings().count(name)) << name;
}

TEST(InputBindingsFile, TalkingHasControlsOfItsOwnSoThatItNeverJumps) {
  InputBindings bindings;
  ASSERT_EQ(bindings.Load(TEST_CONTENT_DIR "/input/bindings.json", "input/bindings.json"), "");
  struct Case {
    const char* control;
    bool talks, jumps;
  };
  for (Case c :
       {Case{"key:Return", true, false}, Case{"pad:y", true, false}, Case{"touch:talk", true, false},
        Case{"key:Space", false, true}, Case{"pad:a", false, true}, Case{"touch:jump", false, true}}) {
    SCOPED_TRACE(c.control);
    // Each control is resolved alone, so a shared binding would show up as both talking and
    // jumping.
    const InputFrame frame = bindings.Resolve({{c.control, 1.0f}});
    EXPECT_EQ(frame.Get("Submit") > 0, c.talks);
    EXPECT_EQ(frame.Get("Jump") > 0, c.jumps);
  }
}

}  // namespace

TEST(InputCapture, OnlyKeysAndButtonsPressedDuringTheWaitArePassedOn) {
  // One capture serves the whole test because it remembers held controls between calls; the calls
  // below depend on their order.
  ControlCapture capture;
  auto frame = [&](InputBindings::DeviceState state, bool capturing) {
    // Starts empty on each call, so the result holds only what the capture added this time.
    InputFrame f;
    capture.AddTo(state, capturing, f);
    return f.values;
  };
  EXPECT_TRUE(frame({{"key:K", 1}}, false).empty()) << "nothing while no wait is on";
  // Shift and the stick were held as the wait began: neither is the player's choice.
  EXPECT_TRUE(frame({{"key:Left Shift", 1}, {"pad:leftx", 1}}, true).empty());
  // Shift has been down since the wait began and is still ignored, while pad:a was up in the frame
  // before and so counts as new.
  EXPECT_TRUE(frame({{"key:Left Shift", 1}, {"pad:a", 1}, {"mouse:0", 1}}, true) ==
              (InputValues{{"pad:a", 1}}))
      << "a new button is; the mouse is no key";
  // An empty state marks Shift as released, without which the next press would still look like the
  // old hold.
  EXPECT_TRUE(frame({}, true).empty());
  EXPECT_TRUE(frame({{"key:Left Shift", 1}}, true) == (InputValues{{"key:Left Shift", 1}}))
      << "let go and pressed again, it counts";
  // K is already down before the next wait starts, so in the call after this one it is a held key
  // and not a choice.
  EXPECT_TRUE(frame({{"key:K", 1}}, false).empty());
  EXPECT_TRUE(frame({{"key:K", 1}}, true).empty()) << "a new wait starts afresh";
}
