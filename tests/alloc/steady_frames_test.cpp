// Play allocates nothing: once a scene has run a moment, its frames (the HUD, music,
// patrolling enemies, animation, particles, sound, text) cost no heap allocation, and
// neither do the walkthroughs' busy stretches from the first frame after the load on
// (routines started, conversations opened and read, items picked up, sounds first
// played). Counting allocations is deterministic, so the tests hold on any machine.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "CountingAllocator.h"
#include "combat/Breakable.h"
#include "combat/EnemyBase.h"
#include "combat/Instantiator.h"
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

// The stretches leave out the frames in which a bomb is copied from its template in play:
// those still allocate. Loot comes from copies built with the scene.
INSTANTIATE_TEST_SUITE_P(Walkthroughs, WalkthroughStretches,
                         testing::Values(
                             // The first frame; a conversation with options opened, typed, answered and
                             // closed; a talk zone walked through; gems picked up.
                             Stretch{"Level1", "level1_walkthrough.txt", 0, 429},
                             // A zombie's hit routine, a crate's freeze frame.
                             Stretch{"Level1", "level1_walkthrough.txt", 430, 586},
                             // The whole meadow to its exit: crates broken and zombies
                             // beaten for their loot, the gems picked up.
                             Stretch{"Level1", "level1_walkthrough.txt", 0, 2150},
                             // Three conversations, the first at frame 41.
                             Stretch{"Level2", "level2_walkthrough.txt", 0, 315},
                             Stretch{"Level3", "level3_walkthrough.txt", 0, 144},
                             // Crates broken with their freeze-frame routines.
                             Stretch{"Level3", "level3_walkthrough.txt", 145, 191},
                             Stretch{"Level4", "level4_walkthrough.txt", 0, 187},
                             Stretch{"Level4", "level4_walkthrough.txt", 188, 234},
                             // The boss's opening routine and its first shots.
                             Stretch{"Boss", "boss_walkthrough.txt", 0, 424},
                             // The boss's ship and gun, whose clips key more objects than a
                             // character's, play their next states.
                             Stretch{"Boss", "boss_walkthrough.txt", 425, 500}));

// Inputs held down, by their virtual names (the long ones among them) and by the keys
// and gamepad controls bound to them: no frame of holding them allocates.
struct Held {
  const char* controls;  // one line of an input script
  const char* input;     // a virtual input they hold
};
void PrintTo(const Held& h, std::ostream* out) { *out << h.controls; }

class HeldInput : public testing::TestWithParam<Held> {};

TEST_P(HeldInput, AllocatesNothing) {
  const Held& h = GetParam();
  Log::Sink previous = Log::SetSink([](const std::string&) {});
  EngineOptions options;
  options.contentRoot = TEST_CONTENT_DIR;
  options.storeInMemory = true;
  Engine engine(options);
  ASSERT_EQ(engine.LoadBindings(), "");
  ASSERT_TRUE(engine.LoadSceneNow("Level3"));
  ScriptedInput hold;
  ASSERT_EQ(hold.Parse(std::string("60*\n300* ") + h.controls + "\n"), "");
  for (int i = 0; i < 60; ++i) engine.Frame(hold, kFrame);
  std::ostringstream allocating;
  uint64_t total = 0;
  for (int i = 0; i < 300; ++i) {
    const uint64_t before = AllocationsSoFar();
    engine.Frame(hold, kFrame);
    const uint64_t made = AllocationsSoFar() - before;
    total += made;
    if (made) allocating << " " << i << "(" << made << ")";
  }
  Log::SetSink(std::move(previous));
  EXPECT_NE(engine.input.Axis(h.input), 0.0f) << h.input << " was held";
  EXPECT_EQ(engine.sceneName(), "Level3");
  EXPECT_EQ(total, 0u) << "frames held that allocated (frame(allocations)):" << allocating.str();
}

INSTANTIATE_TEST_SUITE_P(Inputs, HeldInput,
                         testing::Values(Held{"VerticalDirection=1", "VerticalDirection"},
                                         Held{"VerticalDirection=-1 HorizontalDirection=1",
                                              "HorizontalDirection"},
                                         Held{"key:Up=1", "VerticalDirection"},
                                         Held{"key:Down=1 key:Right=1", "HorizontalDirection"},
                                         Held{"pad:dpup=1 pad:leftx=-1", "HorizontalDirection"}));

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
// Loot drops as well: every crate, pot and enemy that drops loot breaks or dies in turn,
// and the frames while the loot flies, bounces and settles allocate nothing (the copies
// were built with the scene, and what switching them on fills was set aside).
class LootDrops : public testing::TestWithParam<const char*> {};

TEST_P(LootDrops, AllocateNothing) {
  const std::string scene = GetParam();
  Log::Sink previous = Log::SetSink([](const std::string&) {});
  EngineOptions options;
  options.contentRoot = TEST_CONTENT_DIR;
  options.storeInMemory = true;
  Engine engine(options);
  ASSERT_TRUE(engine.LoadSceneNow(scene));
  ScriptedInput still;
  for (int i = 0; i < 60; ++i) engine.Frame(still, kFrame);
  std::vector<Breakable*> crates;
  for (Breakable* b : engine.FindObjectsOfType<Breakable>())
    if (b->instantiator && b->health > 0) crates.push_back(b);
  std::vector<EnemyBase*> enemies;
  for (EnemyBase* e : engine.FindObjectsOfType<EnemyBase>())
    if (e->instantiator && !e->isBomb) enemies.push_back(e);
  ASSERT_FALSE(crates.empty() && enemies.empty()) << scene << " drops no loot";
  // One a third of a second, as the hero's blows come; then the last loot settles.
  constexpr int kApart = 20;
  const int drops = static_cast<int>(crates.size() + enemies.size());
  std::ostringstream allocating;
  uint64_t total = 0;
  for (int i = 0; i < drops * kApart + 240 && engine.sceneName() == scene; ++i) {
    const uint64_t start = AllocationsSoFar();
    if (i % kApart == 0 && i / kApart < drops) {
      const auto which = static_cast<size_t>(i / kApart);
      if (which < crates.size())
        crates[which]->Die();
      else
        enemies[which - crates.size()]->Die();
    }
    engine.Frame(still, kFrame);
    const uint64_t made = AllocationsSoFar() - start;
    total += made;
    if (made) allocating << " " << i << "(" << made << ")";
  }
  Log::SetSink(std::move(previous));
  EXPECT_EQ(total, 0u) << crates.size() << " crates and " << enemies.size()
                       << " enemies dropping loot, one every " << kApart
                       << " frames; frames that allocated (frame(allocations)):" << allocating.str();
}

INSTANTIATE_TEST_SUITE_P(Levels, LootDrops, testing::Values("Level1", "Level2", "Level3", "Level4"));
}  // namespace
