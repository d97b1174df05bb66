/*
 * Checks that a session written by InputRecorder and played back through ScriptedInput runs
 * exactly as it did live. RunFollower builds a fresh engine with one moving object, lets a
 * callback drive the frames and returns the logged lines, which the test compares as text. The
 * recorder must be closed before the script loads its file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/ScriptedInput.h"

namespace {
// Moves by the input each physics step and reports each frame where it is and what
// time it saw, so any difference in input or frame time shows in the log.
class InputFollower : public Behaviour {
 public:
  void OnTick() override {
    if (Input::GetButtonDown("Jump")) ++jumps_;
    // Nine significant digits tell any two floats apart, so equal lines mean equal values and not
    // merely close ones.
    char line[128];
    std::snprintf(line, sizeof line, "x=%.9g dt=%.9g jumps=%d", transform().position().x, Time::deltaTime(),
                  jumps_);
    Log::Write(line);
  }
  void OnPhysicsStep() override {
    Vec3 p = transform().position();
    p.x += Input::GetAxis("Horizontal") * Time::deltaTime();
    transform().SetPosition(p);
  }

 private:
  int jumps_ = 0;
};

std::vector<std::string> RunFollower(const std::function<void(Engine&)>& frames) {
  EngineOptions options;
  options.contentRoot = TEST_FIXTURE_DIR;
  Engine engine(options);
  engine.store.OpenInMemory();
  engine.CreateObject("Follower")->AddComponent<InputFollower>();
  // Capturing starts after the setup, so the lines returned are those of the frames alone.
  LogCapture log;
  frames(engine);
  return log.Lines();
}

std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / (name + std::to_string(::getpid()))).string();
}
}  // namespace

TEST(Replay, ARecordedSessionReplaysExactly) {
  const std::string path = TempPath("replay-test-");
  // Uneven frame times, a stall longer than the frame cap, odd analog values, taps.
  auto live = RunFollower([&](Engine& engine) {
    InputRecorder recorder;
    ASSERT_EQ(recorder.Open(path, "scene=Test seed=1\nsecond header line"), "");
    for (int f = 0; f < 240; ++f) {
      InputFrame frame;
      // Frame times run from 0.0161 to 0.0189 s, with the stall at frame 100.
      frame.frameTime = f == 100 ? 0.35f : 0.0161f + 0.0007f * static_cast<float>(f % 5);
      // Every third frame leaves the axis out. The rest reach from -1.01 (frame 7) to 1.012 (frame
      // 13), a little past the usual range of -1 to 1.
      if (f % 3) frame.values["Horizontal"] = 0.337f * static_cast<float>(f % 7) - 1.01f;
      if (f % 40 < 2) frame.values["Jump"] = 1;
      recorder.Record(frame);
      engine.input.BeginFrame(frame);
      engine.Frame(frame.frameTime);
    }
    EXPECT_EQ(recorder.Close(), "");
  });

  ScriptedInput script;
  ASSERT_EQ(script.LoadFile(path), "");
  EXPECT_EQ(script.frameCount(), 240u);
  auto replayed = RunFollower([&](Engine& engine) {
    // The live frames did not last a sixtieth, so the dt in the lines matches only if the recorded
    // times replace this one.
    for (int f = 0; f < 240; ++f) engine.Frame(script, 1.0f / 60.0f);
  });
  std::remove(path.c_str());

  ASSERT_EQ(live.size(), 240u);
  EXPECT_EQ(live, replayed);
  // Guards against two runs that agree merely because nothing moved.
  EXPECT_NE(live.front(), live.back());
}

TEST(Replay, RecordingToAnUnwritablePlaceIsReported) {
  InputRecorder recorder;
  const std::string error = recorder.Open("/nonexistent-folder/session.txt", "");
  EXPECT_NE(error.find("/nonexistent-folder/session.txt"), std::string::npos);
  EXPECT_FALSE(recorder.recording());
  recorder.Record(InputFrame{});  // harmless when not recording
  EXPECT_EQ(recorder.Close(), "");
}
