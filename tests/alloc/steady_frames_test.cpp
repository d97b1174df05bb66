// Play allocates nothing: once a scene has run a moment, its frames (the HUD, music,
// patrolling enemies, animation, particles, sound, text) cost no heap allocation, and
// neither do the walkthroughs' busy stretches from the first frame after the load on
// (routines started, conversations opened and read, items picked up, sounds first
// played). Counting allocations is deterministic, so the tests hold on any machine.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "CountingAllocator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/ScriptedInput.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;

struct Case {
  const char* scene;
  const char* script;  // input to play before the counted frames ("" for none)
  int playedFrames;    // of the script, then the counted frames without input
};
void PrintTo(const Case& c, std::ostream* out) { *out << c.scene << "@" << c.playedFrames; }

class SteadyFrames : public testing::TestWithParam<Case> {};

TEST_P(SteadyFrames, AllocateNothing) {
  const Case& c = GetParam();
  Log::Sink previous = Log::SetSink([](const std::string&) {});
  EngineOptions options;
  options.contentRoot = TEST_CONTENT_DIR;
  options.storeInMemory = true;
  Engine engine(options);
  ASSERT_TRUE(engine.LoadSceneNow(c.scene));
  ScriptedInput walk, still;
  if (*c.script) {
    ASSERT_EQ(walk.LoadFile(std::string(TEST_CONTENT_DIR "/replays/") + c.script), "");
  }
  for (int i = 0; i < c.playedFrames; ++i) engine.Frame(walk, kFrame);
  // A moment to settle: what the first frames make for good (lists finding their size).
  for (int i = 0; i < 60; ++i) engine.Frame(still, kFrame);
  std::ostringstream allocating;
  uint64_t total = 0;
  for (int i = 0; i < 600 && engine.sceneName() == c.scene; ++i) {
    const uint64_t before = AllocationsSoFar();
    engine.Frame(still, kFrame);
    const uint64_t made = AllocationsSoFar() - before;
    total += made;
    if (made) allocating << " " << i << "(" << made << ")";
  }
  Log::SetSink(std::move(previous));
  EXPECT_EQ(total, 0u) << "frames that allocated (frame(allocations)):" << allocating.str();
}

// Frames [from, to) of a walkthrough, counted from the first frame after the scene loads.
struct Stretch {
  const char* scene;
  const char* script;
  int from, to;
};
void PrintTo(const Stretch& s, std::ostream* out) { *out << s.scene << "@" << s.from << "-" << s.to; }

class WalkthroughStretches : public testing::TestWithParam<Stretch> {};

TEST_P(WalkthroughStretches, AllocateNothing) {
  const Stretch& s = GetParam();
  Log::Sink previous = Log::SetSink([](const std::string&) {});
  EngineOptions options;
  options.contentRoot = TEST_CONTENT_DIR;
  options.storeInMemory = true;
  Engine engine(options);
  ASSERT_TRUE(engine.LoadSceneNow(s.scene));
  ScriptedInput walk;
  ASSERT_EQ(walk.LoadFile(std::string(TEST_CONTENT_DIR "/replays/") + s.script), "");
  std::ostringstream allocating;
  uint64_t total = 0;
  for (int i = 0; i < s.to; ++i) {
    const uint64_t before = AllocationsSoFar();
    engine.Frame(walk, kFrame);
    const uint64_t made = AllocationsSoFar() - before;
    ASSERT_EQ(engine.sceneName(), s.scene) << "the walkthrough left the scene at frame " << i;
    if (i < s.from || !made) continue;
    total += made;
    allocating << " " << i << "(" << made << ")";
  }
  Log::SetSink(std::move(previous));
  EXPECT_EQ(total, 0u) << "frames that allocated (frame(allocations)):" << allocating.str();
}

// The stretches leave out the frames in which an object is copied from a template or
// switched on in play (loot, remains, a platform's collider): those still allocate.
INSTANTIATE_TEST_SUITE_P(Walkthroughs, WalkthroughStretches,
                         testing::Values(
                             // The first frame; a conversation with options opened, typed, answered and
                             // closed; a talk zone walked through; gems picked up.
                             Stretch{"Level1", "level1_walkthrough.txt", 0, 429},
                             // A zombie's hit routine, a crate's freeze frame.
                             Stretch{"Level1", "level1_walkthrough.txt", 430, 586},
                             // Three conversations, the first at frame 41.
                             Stretch{"Level2", "level2_walkthrough.txt", 0, 315},
                             Stretch{"Level3", "level3_walkthrough.txt", 0, 144},
                             // Crates broken with their freeze-frame routines.
                             Stretch{"Level3", "level3_walkthrough.txt", 145, 191},
                             Stretch{"Level4", "level4_walkthrough.txt", 0, 187},
                             Stretch{"Level4", "level4_walkthrough.txt", 188, 234},
                             // The boss's opening routine and its first shots.
                             Stretch{"Boss", "boss_walkthrough.txt", 0, 424}));

// The pause menu opened over a level, its highlight moved down and up, and closed again:
// the frames it opens, answers and closes in allocate nothing.
TEST(PauseMenu, OpeningAnsweringAndClosingAllocateNothing) {
  Log::Sink previous = Log::SetSink([](const std::string&) {});
  EngineOptions options;
  options.contentRoot = TEST_CONTENT_DIR;
  options.storeInMemory = true;
  Engine engine(options);
  ASSERT_TRUE(engine.LoadSceneNow("Level1"));
  ScriptedInput play;
  ASSERT_EQ(play.Parse("60*\nPause=1\n30*\nVertical=-1\n30*\nVertical=1\n30*\nPause=1\n30*\n"), "");
  std::ostringstream allocating;
  uint64_t total = 0;
  float pausedScale = 1;
  for (int i = 0; i < 214; ++i) {
    const uint64_t before = AllocationsSoFar();
    engine.Frame(play, kFrame);
    const uint64_t made = AllocationsSoFar() - before;
    if (i == 120) pausedScale = engine.time.timeScale;
    if (i < 60 || !made) continue;
    total += made;
    allocating << " " << i << "(" << made << ")";
  }
  EXPECT_EQ(pausedScale, 0.0f) << "the menu was open";
  EXPECT_EQ(engine.time.timeScale, 1.0f) << "and closed again";
  Log::SetSink(std::move(previous));
  EXPECT_EQ(total, 0u) << "frames that allocated (frame(allocations)):" << allocating.str();
}

INSTANTIATE_TEST_SUITE_P(Levels, SteadyFrames,
                         testing::Values(Case{"Level1", "", 0}, Case{"Level2", "", 0}, Case{"Level3", "", 0},
                                         Case{"Level4", "", 0}, Case{"Boss", "", 0},
                                         Case{"Level1", "level1_walkthrough.txt", 1200},
                                         Case{"Level3", "level3_walkthrough.txt", 1500}));
}  // namespace
