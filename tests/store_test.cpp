/*
 * Puts the key-value store through saving, reopening, damage and failed writes, using real files.
 * Each test gets an empty folder and a log capture that lasts from start to end. Most tests write
 * through one Store and read back through a fresh one, so that a value can only have come from
 * disk. Others plant a file or folder by hand and check the values, the log and what is left on
 * disk. Changes stay in memory until Save, or until the owning Engine is destroyed.
 */
#include "engine/store/Store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

namespace fs = std::filesystem;

struct StoreFiles : ::testing::Test {
  fs::path dir;
  std::string file;
  LogCapture log;
  void SetUp() override {
    dir = fs::path(::testing::TempDir()) /
          ("store-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an earlier run may have left if it stopped before TearDown.
    fs::remove_all(dir);
    fs::create_directories(dir);
    file = (dir / "store.json").string();
  }
  void TearDown() override { fs::remove_all(dir); }
  void Write(const std::string& path, const std::string& text) {
    // Binary, so that the damaged samples reach the disk byte for byte, line endings included.
    std::ofstream(path, std::ios::binary) << text;
  }
  std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string, not as an error.
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(StoreFiles, ValuesSurviveASaveAndReopen) {
  Store store;
  store.Open(file);
  EXPECT_EQ(store.GetInt("SceneIndex", 42), 42) << "a missing key reads as the default";
  store.SetInt("SceneIndex", 3);
  store.SetInt("Negative", -7);
  ASSERT_TRUE(store.Save());
  // Saving goes through this temporary file, and a successful save leaves none behind.
  EXPECT_FALSE(fs::exists(file + ".tmp"));
  Store again;
  again.Open(file);
  EXPECT_EQ(again.GetInt("SceneIndex"), 3);
  EXPECT_EQ(again.GetInt("Negative"), -7);
  again.DeleteAll();
  EXPECT_FALSE(again.HasKey("SceneIndex"));
  ASSERT_TRUE(again.Save());
  Store empty;
  empty.Open(file);
  EXPECT_FALSE(empty.HasKey("SceneIndex"));
  // Covers the first Open too: a file that does not exist yet is normal and logs nothing.
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(StoreFiles, TextsSurviveBesideTheNumbersAndABadOneCostsOnlyItself) {
  Store store;
  store.Open(file);
  // The line break inside the value has to survive being written as JSON.
  store.SetText("KeyBinding.Jump", "key:K\nkey:Left Ctrl");
  store.SetInt("SceneIndex", 4);
  ASSERT_TRUE(store.Save());
  Store again;
  again.Open(file);
  ASSERT_NE(again.GetText("KeyBinding.Jump"), nullptr);
  EXPECT_EQ(*again.GetText("KeyBinding.Jump"), "key:K\nkey:Left Ctrl");
  EXPECT_EQ(again.GetInt("SceneIndex"), 4);

  // The raw string stops inside the opening quote of Long. The filler makes that text one
  // character longer than kMaxText, and the last piece closes the quote and both objects.
  Write(file, R"({"version": 1, "values": {"SceneIndex": 3},
                  "texts": {"KeyBinding.Jump": 5, "KeyBinding.Pause": "key:Q", "Long": ")" +
                  std::string(Store::kMaxText + 1, 'x') + "\"}}");
  Store edited;
  edited.Open(file);
  EXPECT_EQ(edited.GetInt("SceneIndex"), 3) << "the progress is kept";
  EXPECT_EQ(edited.GetText("KeyBinding.Jump"), nullptr);
  EXPECT_EQ(edited.GetText("Long"), nullptr);
  EXPECT_EQ(*edited.GetText("KeyBinding.Pause"), "key:Q");
  EXPECT_TRUE(log.Contains("text \"KeyBinding.Jump\" is not a short text; skipped"));
  // A bad text is skipped alone, whereas a bad number condemns the whole file and sets it aside.
  EXPECT_FALSE(fs::exists(file + ".damaged"));
}

TEST_F(StoreFiles, AFailedSaveKeepsThePreviousValues) {
  Store store;
  store.Open(file);
  store.SetInt("SceneIndex", 1);
  ASSERT_TRUE(store.Save());
  const std::string before = Read(file);
  // A folder occupying the temporary name makes the write fail before the real file is touched.
  fs::create_directories(file + ".tmp");  // the temporary file cannot be written
  store.SetInt("SceneIndex", 2);
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(Read(file), before);
  EXPECT_TRUE(log.Contains("could not save"));
  Store again;
  again.Open(file);
  EXPECT_EQ(again.GetInt("SceneIndex"), 1);
}

TEST_F(StoreFiles, AnInterruptedSaveLeavesTheOldFileWhole) {
  Store store;
  store.Open(file);
  store.SetInt("SceneIndex", 5);
  ASSERT_TRUE(store.Save());
  Write(file + ".tmp", "{\"values\": {\"Scene");  // what a crash mid-save leaves behind
  Store again;
  again.Open(file);
  EXPECT_EQ(again.GetInt("SceneIndex"), 5);
  // The stale temporary file must not block later saves either.
  again.SetInt("SceneIndex", 6);
  ASSERT_TRUE(again.Save());
  Store third;
  third.Open(file);
  EXPECT_EQ(third.GetInt("SceneIndex"), 6);
}

TEST_F(StoreFiles, DamagedFilesReadAsEmptyAndAreKeptAside) {
  // Each entry pairs file contents with the reason expected in the log. 4294967297 is 2^32 + 1,
  // which would quietly become 1 if cut to 32 bits, and 1.5 must be refused, not rounded.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "not valid JSON (truncated or garbled)"},
      {"{\"version\": 1, \"values\": {\"SceneIndex\": 3", "not valid JSON (truncated or garbled)"},
      {"\x89PNG\r\n\x1a\n\xff\xfe garbage", "not valid JSON (truncated or garbled)"},
      {"[1, 2]", "missing the \"values\" object"},
      {"{\"values\": {\"SceneIndex\": \"three\"}}", "value of \"SceneIndex\" is not a 32-bit whole number"},
      {"{\"values\": {\"SceneIndex\": 1.5}}", "value of \"SceneIndex\" is not a 32-bit whole number"},
      {"{\"values\": {\"SceneIndex\": 4294967297}}", "value of \"SceneIndex\" is not a 32-bit whole number"},
  };
  for (auto& [text, problem] : cases) {
    log.Clear();
    // Removes the copy from the previous case, so the one read below belongs to this case.
    fs::remove(file + ".damaged");
    Write(file, text);
    Store store;
    store.Open(file);
    EXPECT_FALSE(store.HasKey("SceneIndex")) << text;
    // Compares the whole list, so one damaged file must give exactly one line.
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{"Store: " + file + " is damaged (" + problem +
                                        "); starting empty, the file is kept as " + file + ".damaged"}))
        << text;
    EXPECT_EQ(Read(file + ".damaged"), text);
    // A store that started empty after damage still has to accept and save new values.
    store.SetInt("SceneIndex", 2);
    EXPECT_TRUE(store.Save());
  }
}

TEST_F(StoreFiles, SomethingOtherThanAFileIsNeverRenamedOrReplaced) {
  const std::string folder = (dir / "folder").string();
  fs::create_directories(folder);
  Store store;
  store.Open(folder);
  EXPECT_EQ(log.Lines(),
            (std::vector<std::string>{"Store: " + folder + " is not a regular file; starting empty"}));
  store.SetInt("SceneIndex", 1);
  // The folder holds the target name, so the save has to report failure and leave it in place.
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_FALSE(fs::exists(folder + ".damaged"));
}

TEST_F(StoreFiles, WhatWasWrittenButNotSavedIsSavedWhenTheGameEnds) {
  {
    Store store;
    store.Open(file);
    store.SetInt("SceneIndex", 3);
    ASSERT_TRUE(store.Save());
  }
  {
    EngineOptions options;
    // This folder is never created: the engine has to open its store even without content.
    options.contentRoot = (dir / "no-content").string();
    options.storePath = file;
    Engine engine(options);
    EXPECT_EQ(engine.store.GetInt("SceneIndex"), 3);
    EXPECT_FALSE(engine.store.unsaved());
    // Deliberately not followed by Save. Leaving the block destroys the engine, which must write
    // the emptied store over the saved 3.
    engine.store.DeleteAll();
    EXPECT_TRUE(engine.store.unsaved());
  }
  Store again;
  again.Open(file);
  EXPECT_FALSE(again.HasKey("SceneIndex"));
}

TEST_F(StoreFiles, InMemoryStoresNeverTouchTheDisk) {
  Store store;
  store.OpenInMemory();
  store.SetInt("SceneIndex", 9);
  // Succeeds although nothing is written, so callers need no special case for stores in memory.
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(store.GetInt("SceneIndex"), 9);
  EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(StoreFiles, TheDefaultPlaceIsThePerUserDataFolder) {
  const char* saved = std::getenv("GAME_DATA_DIR");
  // Copied at once, because setenv may invalidate the pointer that getenv returned. After that the
  // pointer is only tested for null.
  const std::string previous = saved ? saved : "";
  // SetUp did not create the data folder, so it has to be made on the way to the first save.
  setenv("GAME_DATA_DIR", (dir / "data").c_str(), 1);
  EXPECT_EQ(Store::DefaultPath(), (dir / "data" / "store.json").string());
  Store store;  // never opened: saving must not lose what was set
  store.SetInt("SceneIndex", 4);
  EXPECT_TRUE(store.Save());
  Store again;
  again.Open("");
  EXPECT_EQ(again.GetInt("SceneIndex"), 4);
  // The environment belongs to the whole process, so it is put back for the tests that follow,
  // including the case where the variable was not set.
  if (saved)
    setenv("GAME_DATA_DIR", previous.c_str(), 1);
  else
    unsetenv("GAME_DATA_DIR");
}

}  // namespace
