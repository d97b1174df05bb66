/*
 * Checks when the engine resumes coroutines and makes timed calls by name, and what ends or pauses
 * them. A behaviour writes down the frame number at each step, and the tests run a chosen number
 * of frames of fixed length and compare those numbers. Each test has an engine of its own, so its
 * frames count from 1 and the expected numbers can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine_test_world.h"

namespace {

// Marks the frame on which each step of its routines ran.
class Sequencer : public Behaviour {
 public:
  std::vector<int64_t> marks;
  int calls = 0;

  // Publishes Call under the text name by which the tests invoke and cancel it.
  static void Describe(TypeBuilder<Sequencer>& t) { t.Operation("Call", &Sequencer::Call); }
  void Call() {
    marks.push_back(Time::frameCount());
    ++calls;
  }

  Routine Wait(float seconds, int times) {
    for (int i = 0; i < times; ++i) {
      co_await WaitSeconds{seconds};
      Mark();
    }
  }
  Routine EveryFrame(int times) {
    for (int i = 0; i < times; ++i) {
      co_await NextFrame{};
      Mark();
    }
  }
  Routine StopsItself() {
    Mark();
    co_await NextFrame{};
    StopRoutine("self");
    Mark();  // the current step still finishes
    co_await NextFrame{};
    Mark();
  }
  void Mark() { marks.push_back(Time::frameCount()); }
};
REGISTER_COMPONENT(Sequencer);

struct Routines : ::testing::Test {
  // Members are initialised in the order they are declared: the engine has to exist before the
  // owner, and the owner before its component.
  Engine engine{TestEngineOptions()};
  GameObject* owner = engine.CreateObject("owner");
  Sequencer* seq = owner->AddComponent<Sequencer>();
  void Run(int frames, float dt = 0.02f) {
    for (int i = 0; i < frames; ++i) engine.Frame(dt);
  }
};

struct WaitCase {
  float seconds;
  float frameTime;
  int64_t resumeFrame;  // counted from the frame that started it
};
void PrintTo(const WaitCase& c, std::ostream* os) {
  *os << c.seconds << " s at " << c.frameTime << " s a frame";
}

class Waits : public Routines, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(Waits, ResumeOnceThatMuchGameTimeHasPassed) {
  const WaitCase c = GetParam();
  engine.Frame(c.frameTime);
  const int64_t start = Time::frameCount();
  seq->StartRoutine(seq->Wait(c.seconds, 1));
  // Three frames more than expected, so a slightly late resume shows up as a wrong frame number
  // and not as a missing mark.
  Run(static_cast<int>(c.resumeFrame) + 3, c.frameTime);
  ASSERT_EQ(seq->marks.size(), 1u);
  EXPECT_EQ(seq->marks[0] - start, c.resumeFrame);
}

// A wait ends on the first frame at which the elapsed time reaches it: 0.05 s at 0.02 s a frame is
// passed at 0.06 s, on the third. A wait of zero still lasts until the next frame.
INSTANTIATE_TEST_SUITE_P(GameTime, Waits,
                         // 0.3 s at 0.1 s, 0.6 s at 0.02 s and 0.2 s at 1/60 s each fall a
                         // rounding error short of zero when counted down in floats.
                         ::testing::Values(WaitCase{0.5f, 0.02f, 25}, WaitCase{0.3f, 0.1f, 3},
                                           WaitCase{0.6f, 0.02f, 30}, WaitCase{0.2f, 1 / 60.0f, 12},
                                           WaitCase{0.0f, 0.02f, 1}, WaitCase{0.05f, 0.02f, 3}));

TEST_F(Routines, WaitsCountScaledTimeAndStandStillAtScaleZero) {
  seq->StartRoutine(seq->Wait(0.2f, 1));
  Time::SetTimeScale(0);
  Run(100);
  EXPECT_TRUE(seq->marks.empty());
  Time::SetTimeScale(0.5f);
  // At half speed a 0.02 s frame counts as 0.01 s, so 0.2 s takes 20 frames; the 100 stopped ones
  // added nothing.
  Run(19);
  EXPECT_TRUE(seq->marks.empty());
  Run(1);
  EXPECT_EQ(seq->marks.size(), 1u);
}

TEST_F(Routines, NextFrameResumesOncePerFrame) {
  Run(1);
  seq->StartRoutine(seq->EveryFrame(3));
  Run(5);
  EXPECT_EQ(seq->marks, (std::vector<int64_t>{2, 3, 4}));
  EXPECT_EQ(engine.runningRoutines(), 0);
}

TEST_F(Routines, StopByNameEndsOnlyThatOne) {
  seq->StartRoutine(seq->EveryFrame(100), "a");
  seq->StartRoutine(seq->EveryFrame(100), "b");
  Run(2);
  seq->StopRoutine("a");
  seq->StopRoutine("");  // an empty name stops nothing
  Run(3);
  // Both routines mark two frames, which makes 4, then "b" alone marks three more.
  EXPECT_EQ(seq->marks.size(), 2u * 2 + 3);
  EXPECT_EQ(engine.runningRoutines(), 1);
  seq->StopAllRoutines();
  EXPECT_EQ(engine.runningRoutines(), 0);
}

TEST_F(Routines, ARoutineCanStopItself) {
  seq->StartRoutine(seq->StopsItself(), "self");
  Run(4);
  // The second mark is made after StopRoutine but in the same step; the third lies behind a wait
  // that is never resumed.
  EXPECT_EQ(seq->marks.size(), 2u);
}

TEST_F(Routines, EndWithTheOwnersDestructionOrDeactivation) {
  GameObject* other = engine.CreateObject("other");
  auto* second = other->AddComponent<Sequencer>();
  seq->StartRoutine(seq->EveryFrame(100));
  second->StartRoutine(second->EveryFrame(100));
  Run(1);
  owner->SetActive(false);
  engine.Destroy(other);
  Run(1);
  EXPECT_EQ(engine.runningRoutines(), 0);
  owner->SetActive(true);
  Run(3);
  EXPECT_EQ(seq->marks.size(), 1u) << "reactivation does not bring a routine back";
  owner->SetActive(false);
  seq->StartRoutine(seq->EveryFrame(1));
  EXPECT_EQ(engine.runningRoutines(), 0) << "an inactive owner cannot start one";
}

TEST_F(Routines, RepeatingCallsComeAfterTheDelayThenEveryPeriod) {
  Run(1);  // frame 1
  seq->InvokeRepeating("Call", 0.1f, 0.04f);
  Run(12);
  // The 0.1 s delay is five frames of 0.02 s after frame 1, and the 0.04 s period is two frames.
  // Frame 13 is the last one run, so the call due on 14 is still pending when it is cancelled.
  EXPECT_EQ(seq->marks, (std::vector<int64_t>{6, 8, 10, 12}));
  seq->CancelInvoke("Call");
  Run(5);
  EXPECT_EQ(seq->calls, 4);
  seq->Invoke("Call", 0.02f);
  Run(5);
  EXPECT_EQ(seq->calls, 5) << "a single timed call runs once";
}

TEST_F(Routines, RepeatingCallsPauseWhileTheOwnerIsInactive) {
  seq->InvokeRepeating("Call", 0.02f, 0.02f);
  Run(2);
  owner->SetActive(false);
  Run(10);
  EXPECT_EQ(seq->calls, 2);
  owner->SetActive(true);
  Run(1);
  // The ten inactive frames are not made up for. Unlike a routine, which deactivation ends for
  // good, a repeating call carries on.
  EXPECT_EQ(seq->calls, 3);
}

}  // namespace
