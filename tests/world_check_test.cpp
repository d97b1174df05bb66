/*
 * Runs WorldCheck over a fixture tree with broken links planted in its scenes and project file,
 * then over the game's own content, which must yield no problem at all. The fixture goes through
 * ContentCheck first, so what WorldCheck reports lies in the links between files and not in a file
 * that fails to load.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/content/ContentCheck.h"
#include "flow/WorldCheck.h"

namespace {
// Compares whole strings, so a changed word, scene path or object name counts as a missing report.
bool Reports(const std::vector<std::string>& problems, const std::string& text) {
  return std::any_of(problems.begin(), problems.end(), [&](auto& p) { return p == text; });
}
}  // namespace

TEST(WorldCheck, FindsEveryBrokenLinkOfTheWorldAndNamesTheSceneAndObject) {
  const std::string content = TEST_FIXTURE_DIR "/world/content";
  ASSERT_EQ(ContentCheck::Run(content), std::vector<std::string>{}) << "every file loads on its own";
  const auto problems = WorldCheck::Run(content);
  const std::vector<std::string> expected = {
      "scenes/Menu.json: FarAway: leads to scene index 9, outside the scene list",
      "scenes/Bad.json: a level without \"SpawnCabinet1\"",
      "scenes/Bad.json: a checkpoint without \"SpawnCabinet2\" to revive the hero at",
      "scenes/Bad.json: Stranger: the first conversation \"nobody\" is not in the dialogue table",
      "scenes/Bad.json: Dog: 2 voice clips for the 4 lines of \"dog1\"",
      "scenes/Bad.json: Dog: the second conversation \"dog9\" is not in the dialogue table",
      "scenes/Bad.json: Dog: wants \"bone\", which nothing in the scene gives",
      "scenes/Bad.json: Pad: the trampoline needs \"springs\", which nothing in the scene gives",
      "scenes/Bad.json: Exit: leads to \"Nowhere\", which is not in the scene list",
      "scenes/Lost.json: no way leads to this level from \"Start\"",
      "project.json: /layers: \"Collector\" stands at 15; the game's code takes it as layer 14",
  };
  // Each line is looked up on its own, so the order of the reports is free; the size comparison
  // after the loop catches any report beyond these.
  for (const auto& line : expected) EXPECT_TRUE(Reports(problems, line)) << line;
  EXPECT_EQ(problems.size(), expected.size())
      << "the good scene, reached by a name in another case, is clean";
}

TEST(WorldCheck, TheGamesOwnContentIsWholeAndEveryLevelIsReachable) {
  EXPECT_EQ(WorldCheck::Run(TEST_CONTENT_DIR), std::vector<std::string>{});
}
