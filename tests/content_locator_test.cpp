/*
 * Checks where the content folder is looked for, in which order, and what is said when none is
 * found. The fixture builds a temporary tree with a bin folder in the role of the program's own.
 * Places lists the candidates, Find picks the first that holds a project file and records those it
 * tried, and NotFoundMessage turns that record into text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/ContentLocator.h"

namespace {

namespace fs = std::filesystem;

struct ContentLocatorFolders : ::testing::Test {
  fs::path root;
  void SetUp() override {
    // The running test's name is part of the folder name, so the tests of this fixture do not
    // disturb each other's trees.
    root = fs::path(::testing::TempDir()) /
           ("locator-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted earlier run may have left, since a stray project file would
    // change which place wins.
    fs::remove_all(root);
    fs::create_directories(root / "bin");
  }
  void TearDown() override { fs::remove_all(root); }
  std::string Bin() const { return (root / "bin").string(); }
  void MakeContent(const fs::path& folder) {
    fs::create_directories(folder);
    // The temporary stream closes at the end of the statement, so the file is complete before Find
    // looks for it.
    std::ofstream(folder / "project.json") << "{}";
  }
};

TEST_F(ContentLocatorFolders, LooksBesideTheProgramThenTheCheckoutThenThePrefix) {
  // The trailing slash must make no difference: the second place is still root/content and not
  // bin/content.
  const auto places = ContentLocator::Places(Bin() + "/");
  ASSERT_GE(places.size(), 3u);
  EXPECT_EQ(places[0], (root / "bin/content").string());
  EXPECT_EQ(places[1], (root / "content").string());
  EXPECT_EQ(places[2], (root / "share/platformer/content").string());
  // The data folder the build was made for comes last, and only a program of unknown
  // whereabouts looks there alone.
  EXPECT_EQ(ContentLocator::Places("").size(), 1u);
  EXPECT_EQ(places.back(), ContentLocator::Places("").front());
}

TEST_F(ContentLocatorFolders, TakesTheFirstPlaceHoldingAProjectFile) {
  struct Case {
    std::vector<std::string> made;  // folders under root holding content
    std::string expected;
  };
  const Case cases[] = {
      {{"bin/content", "content", "share/platformer/content"}, "bin/content"},
      {{"content", "share/platformer/content"}, "content"},
      {{"share/platformer/content"}, "share/platformer/content"},
  };
  for (const auto& c : cases) {
    // Starts again from an empty tree, or the bin/content made for the first case would win in the
    // later ones too.
    fs::remove_all(root);
    fs::create_directories(root / "bin");
    for (const auto& folder : c.made) MakeContent(root / folder);
    const auto found = ContentLocator::Find(Bin());
    EXPECT_EQ(found.folder, (root / c.expected).string()) << c.expected;
    // The search stops at the first hit, so the last place tried is the one found.
    EXPECT_EQ(found.tried.back(), found.folder);
  }
}

TEST_F(ContentLocatorFolders, AFolderWithoutAProjectFileIsNotContent) {
  fs::create_directories(root / "bin/content/scenes");
  // A folder called project.json must not count, so a test for mere existence would wrongly stop
  // here.
  fs::create_directories(root / "content/project.json");  // a folder of that name
  MakeContent(root / "share/platformer/content");
  EXPECT_EQ(ContentLocator::Find(Bin()).folder, (root / "share/platformer/content").string());
}

TEST_F(ContentLocatorFolders, NothingFoundNamesEveryPlaceLookedInAndTheOption) {
  const auto found = ContentLocator::Find(Bin());
  // The last place lies outside the temporary tree, so content really installed there would be
  // found and the rest could not be tested.
  if (!found.folder.empty()) GTEST_SKIP() << "content is installed in " << found.folder;
  EXPECT_EQ(found.tried, ContentLocator::Places(Bin()));
  const std::string message = ContentLocator::NotFoundMessage(found);
  // Each place must stand on a line of its own, indented by two spaces.
  for (const auto& place : found.tried)
    EXPECT_NE(message.find("\n  " + place + "\n"), std::string::npos) << place;
  EXPECT_NE(message.find("--content DIR"), std::string::npos);
}

TEST(ContentLocator, KnowsTheRunningProgramsFolder) {
  const fs::path folder = ContentLocator::ExecutableFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_TRUE(fs::exists(folder / "game_tests"));
}

}  // namespace
