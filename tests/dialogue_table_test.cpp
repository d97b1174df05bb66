/*
 * Checks the loaded dialogue table against a hand-kept list of keys, line counts and option
 * positions. The fixture builds a DialogueWorld and reads the map through a reference, so its
 * tests see what the Dialogue component holds after a first frame. Keys follow one scheme: a
 * conversation name and, where there are options, that name plus Choice1 and Choice2. The last
 * test loads a scene instead.
 */
#include <gtest/gtest.h>

#include <set>

#include "dialogue_test_world.h"

namespace {

// choiceLine is the index of the one filled reply in both Choice lists. choiceLength is the size
// of those lists, which may run past that index: gramble2a has its reply at 9 in lists of 14.
struct Shape {
  const char* key;
  size_t lines;
  int choiceLine;  // -1: no options
  size_t choiceLength;
};

// Every conversation the game's content refers to, with the shape the box relies on.
const Shape kShapes[] = {
    {"character2a", 4, 1, 2},
    {"orvik1a", 2, -1, 0},
    {"orvik1b", 1, -1, 0},
    {"rover1", 3, -1, 0},
    {"rover2", 3, -1, 0},
    {"gramble2a", 14, 9, 14},
    {"vantrel1a", 8, 2, 3},
    {"vantrel1b", 4, -1, 0},
    {"dog1", 4, 1, 2},
    {"dog2", 5, 3, 4},
    {"dog3", 7, 4, 5},
    {"dog4", 8, -1, 0},
    {"dog5", 2, -1, 0},
    {"drZembel1", 11, 8, 11},
    {"drZembel2", 2, -1, 0},
    {"checkpoint", 2, -1, 0},
    {"originSetUp1a", 4, 1, 2},
    {"originSetUp2a", 4, 1, 2},
    {"signPost1", 2, 0, 2},
    {"signPost2", 4, 0, 2},
    {"knuckles", 6, 0, 2},
    {"boar", 6, 0, 2},
    {"scareKrolm", 6, 0, 2},
    {"eMeme", 6, 0, 2},
    {"bigChungus", 6, 0, 2},
    {"quill", 6, -1, 0},
    {"pibble1", 7, 4, 5},
    {"pibble2", 5, 2, 3},
    {"pibbleBounceExplain1", 6, 3, 4},
    {"brixo1", 2, -1, 0},
    {"brixo2", 14, 7, 8},
};

struct DialogueTableTest : testing::Test {
  DialogueWorld world;
  // Must stay below world: members are initialized in declaration order, and this one reads
  // world.box.
  const std::map<std::string, Dialogue::Lines>& table = world.box->dialogue->dialogue;
};

TEST_F(DialogueTableTest, HoldsExactlyTheConversationsAndChoiceListsWithTheirShapes) {
  std::set<std::string> expected;
  size_t lines = 0;
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(s.key);
    expected.insert(s.key);
    // at() throws on a missing key, so the test stops here first, with the key in the trace.
    ASSERT_TRUE(table.count(s.key));
    EXPECT_EQ(table.at(s.key).size(), s.lines);
    lines += table.at(s.key).size();
    const std::string key = s.key;
    if (s.choiceLine < 0) {
      EXPECT_FALSE(table.count(key + "Choice1") || table.count(key + "Choice2"));
      continue;
    }
    for (const char* suffix : {"Choice1", "Choice2"}) {
      expected.insert(key + suffix);
      ASSERT_TRUE(table.count(key + suffix)) << suffix;
      const auto& replies = table.at(key + suffix);
      // With choiceLine 1 and length 2, reply 0 must be empty and reply 1 filled.
      ASSERT_EQ(replies.size(), s.choiceLength) << suffix;
      for (size_t i = 0; i < replies.size(); ++i)
        EXPECT_EQ(replies[i].empty(), static_cast<int>(i) != s.choiceLine) << suffix << " at " << i;
    }
  }
  EXPECT_EQ(lines, 164u);
  // 20 of the 31 conversations have options and add two lists each. A key entered twice in kShapes
  // would collapse in the set and break this count.
  EXPECT_EQ(expected.size(), 31u + 40u);
  std::set<std::string> actual;
  for (auto& [key, _] : table) actual.insert(key);
  EXPECT_EQ(actual, expected);
}

TEST_F(DialogueTableTest, EveryLineIsShortPlainText) {
  for (auto& [key, lines] : table)
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      // Choice lists are blank at the lines that offer no option; a conversation itself may hold
      // no blank line.
      if (key.find("Choice") != std::string::npos && line.empty()) continue;
      EXPECT_FALSE(line.empty()) << key << " " << i;
      // size() counts bytes, so a multi-byte character uses up more than one of the 121.
      EXPECT_LE(line.size(), 121u) << key << " " << i;
      EXPECT_EQ(line.find_first_of("\n\r<>"), std::string::npos) << key << " " << i;
    }
}

TEST_F(DialogueTableTest, SharedTextsAreRepeatedInEachEntry) {
  EXPECT_EQ(table.at("originSetUp1a"), table.at("originSetUp2a"));
  EXPECT_EQ(table.at("originSetUp1aChoice2"), table.at("originSetUp2aChoice2"));
  for (const char* grave : {"boar", "scareKrolm", "eMeme", "bigChungus"}) {
    EXPECT_EQ(table.at(grave)[0], table.at("knuckles")[0]) << grave;
    EXPECT_EQ(table.at(grave)[4], table.at("knuckles")[4]) << grave;
    EXPECT_EQ(table.at(std::string(grave) + "Choice1"), table.at("signPost1Choice1")) << grave;
  }
  EXPECT_EQ(table.at("quill")[0], table.at("knuckles")[0]);
}

// A plain TEST, because the fixture's world already runs a frame in its constructor.
TEST(DialogueTable, IsCompleteAsItsSceneLoadsBeforeAnyFrame) {
  Engine engine{TestEngineOptions(TEST_CONTENT_DIR)};
  ASSERT_TRUE(engine.LoadSceneNow("Level1"));
  const Dialogue* dialogue = engine.FindObjectOfType<Dialogue>();
  ASSERT_NE(dialogue, nullptr);
  EXPECT_EQ(dialogue->dialogue.count("orvik1b"), 1u);
}

}  // namespace
