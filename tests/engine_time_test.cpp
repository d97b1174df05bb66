/*
 * Runs the engine with chosen frame lengths and checks how they become game time, fixed physics
 * steps and an ordered series of frame phases. Frame time is first capped, then scaled, and the
 * result is saved up until it pays for whole steps of 0.02 s. A behaviour counts the ticks and
 * steps it gets, while a system and a second behaviour write into one shared log to show the order
 * of work inside a frame.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine_test_world.h"

namespace {

// Counts ticks and steps and remembers the step length each step saw.
class Clockwatcher : public Behaviour {
 public:
  int ticks = 0, steps = 0;
  // No frame gives a negative delta, so -1 means the callback has not run, which a 0 could not
  // tell apart from stopped time.
  float tickDelta = -1, stepDelta = -1;
  void OnTick() override {
    ++ticks;
    tickDelta = Time::deltaTime();
  }
  void OnPhysicsStep() override {
    ++steps;
    stepDelta = Time::deltaTime();
  }
};

struct Clock : ::testing::Test {
  Engine engine{TestEngineOptions()};
  Clockwatcher* watch = engine.CreateObject("watch")->AddComponent<Clockwatcher>();
  void Run(int frames, float dt) {
    for (int i = 0; i < frames; ++i) engine.Frame(dt);
  }
};

TEST_F(Clock, GameTimeIsCappedFrameTimeTimesTheScale) {
  Time::SetTimeScale(0.5f);
  engine.Frame(0.04f);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.02f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.04f);
  EXPECT_FLOAT_EQ(watch->tickDelta, 0.02f);
  engine.Frame(5.0f);  // a stall
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), engine.time.maximumDeltaTime);
  Time::SetTimeScale(-3);
  EXPECT_EQ(Time::timeScale(), 0) << "a negative scale is no time at all";
  // The scale has to be back above zero here, or the broken frame times below would give a zero
  // delta whatever the clock made of them.
  Time::SetTimeScale(1);
  for (float broken : {-0.5f, std::numeric_limits<float>::quiet_NaN()}) {
    engine.Frame(broken);
    EXPECT_EQ(Time::deltaTime(), 0) << broken;
  }
  // A NaN added to the running time even once would stay in it for good.
  EXPECT_FALSE(std::isnan(Time::time()));
}

struct StepCase {
  float scale;
  float frameTime;
  int frames;
  int expectedSteps;
};
void PrintTo(const StepCase& c, std::ostream* os) {
  *os << "scale " << c.scale << ", " << c.frames << " frames of " << c.frameTime << " s";
}

class FixedStep : public Clock, public ::testing::WithParamInterface<StepCase> {};

TEST_P(FixedStep, RunsAsOftenAsGameTimeAllowsAndNeverShorter) {
  const StepCase c = GetParam();
  Time::SetTimeScale(c.scale);
  Run(c.frames, c.frameTime);
  EXPECT_EQ(watch->steps, c.expectedSteps);
  EXPECT_EQ(watch->ticks, c.frames) << "frame ticks run whatever the scale";
  // With time stopped no step runs, and stepDelta is still at its starting value.
  if (c.expectedSteps > 0) {
    EXPECT_FLOAT_EQ(watch->stepDelta, 0.02f);
  }
}

// Expected steps are the scaled game time divided by 0.02 s: 60 frames of 1/60 s at scale 0.5 make
// 0.5 s, which is 25 steps. Three frames capped to 0.1 s make 0.3 s, which is 15.
INSTANTIATE_TEST_SUITE_P(Scales, FixedStep,
                         ::testing::Values(StepCase{1, 1 / 60.0f, 60, 50},     // one second of game time
                                           StepCase{0.5f, 1 / 60.0f, 60, 25},  // half as often
                                           StepCase{1, 0.02f, 10, 10},         // one step per frame exactly
                                           StepCase{1, 0.005f, 40, 10},        // a step every fourth frame
                                           StepCase{0, 1 / 60.0f, 60, 0},      // stopped
                                           StepCase{1, 1.0f, 3, 15}));         // each frame capped to 0.1 s

TEST_F(Clock, StepsPerFrameAreCappedAndTheBacklogDropped) {
  engine.time.maxStepsPerFrame = 2;
  engine.Frame(0.1f);  // five steps' worth
  EXPECT_EQ(watch->steps, 2);
  // Two of the five steps have run. If all three others were kept, this frame of no length would
  // run two of them and the count would be 4.
  engine.Frame(0.0f);
  EXPECT_EQ(watch->steps, 3) << "at most one step is carried over, not the whole backlog";
  engine.Frame(0.0f);
  EXPECT_EQ(watch->steps, 3);
}

TEST_F(Clock, AtScaleZeroGameTimeStandsStill) {
  Run(5, 0.02f);
  const double before = Time::time();
  Time::SetTimeScale(0);
  Run(30, 0.02f);
  EXPECT_EQ(Time::time(), before);
  EXPECT_EQ(watch->steps, 5);
  // Ticks go on through the 30 stopped frames on top of the first 5, but each of those sees a
  // delta of zero.
  EXPECT_EQ(watch->ticks, 35);
  EXPECT_EQ(watch->tickDelta, 0);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.02f);
}

// Writes down each phase it is called in, and the input current there.
class PhaseRecorder : public EngineSystem {
 public:
  CallLog log;
  void RunPhase(FramePhase phase, float) override {
    log.Add(std::string(FramePhaseName(phase)) + (Engine::Get().input.ButtonDown("Jump") ? " jump" : ""));
  }
};

class PhaseProbe : public Behaviour {
 public:
  // Set by the test after AddComponent has returned. That is early enough because OnCreate waits
  // for the next frame; it could not be called from within AddComponent.
  CallLog* log = nullptr;
  bool slowTick = false;
  void OnCreate() override { log->Add("create"); }
  void OnTick() override {
    log->Add("tick");
    if (slowTick) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  void OnPhysicsStep() override { log->Add("step"); }
};

TEST(FramePhases, EachPhaseDoesTheEnginesWorkThenTheSystemsInFrameOrderAndIsTimed) {
  Engine engine{TestEngineOptions()};
  engine.System<PhysicsWorld>();  // a system that only steps takes no phase
  CallLog& log = engine.System<PhaseRecorder>().log;
  auto* probe = engine.CreateObject("probe")->AddComponent<PhaseProbe>();
  probe->log = &log;
  probe->slowTick = true;
  InputFrame jump;
  jump.values["Jump"] = 1;
  // The frame is exactly one fixed step long, so "step" has to appear once in the log.
  engine.Frame(jump, engine.time.fixedDeltaTime);
  // The probe's "create", "tick" and "step" each stand before the entry of their phase, since
  // systems are called after the engine's own work. Jump counts as pressed from the input phase
  // through to the scene load, so the press lasts the whole frame.
  EXPECT_EQ(log.calls,
            (std::vector<std::string>{"input jump", "create", "creations jump", "tick", "ticks jump",
                                      "routines jump", "step", "physics steps jump", "animation jump",
                                      "camera jump", "particles jump", "visibility jump", "video jump",
                                      "render jump", "audio jump", "destroys jump", "scene load jump"}));
  const FrameTimings& timings = engine.frameTimings();
  EXPECT_GE(timings[FramePhase::Ticks], 0.005) << "the tick slept 5 ms";
  double sum = 0;
  for (FramePhase phase : kFramePhases) {
    EXPECT_GE(timings[phase], 0) << FramePhaseName(phase);
    sum += timings[phase];
  }
  EXPECT_DOUBLE_EQ(timings.total(), sum);
}

}  // namespace
