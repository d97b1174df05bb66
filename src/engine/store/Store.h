#pragma once
#include <map>
#include <string>

#include "engine/core/SpareNodes.h"

// The persistent store of integers (the game's saved progress) and of short texts (the
// player's choices that are names, such as a rebound key). A save is atomic: the
// values go to a temporary file that is flushed and then renamed over the old one,
// so a crash during a save keeps the previous values. A damaged file reads as empty,
// with a log line, and is kept aside as "<file>.damaged" instead of being lost.
class Store {
 public:
  // Empty path: the per-user data folder (see DefaultPath).
  void Open(const std::string& path);
  // Keeps values for this run only (content checks, tests, headless runs).
  void OpenInMemory();
  const std::string& path() const { return path_; }
  bool inMemory() const { return inMemory_; }

  int GetInt(const std::string& key, int defaultValue = 0) const;
  void SetInt(const std::string& key, int value);
  bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
  // Texts live beside the integers under keys of their own.
  const std::string* GetText(const std::string& key) const;
  void SetText(const std::string& key, const std::string& value);
  void RemoveText(const std::string& key);
  const std::map<std::string, std::string>& texts() const { return texts_; }
  // Longer texts are no player choice: a file holding one has them skipped on reading.
  static constexpr size_t kMaxText = 1024;
  // Writes the values to disk; returns false (and logs) when it could not.
  bool Save();
  void DeleteAll();
  // Changes since the last save; the engine saves them when the game ends.
  bool unsaved() const { return unsaved_; }

  // $GAME_DATA_DIR, else $XDG_DATA_HOME/<game>, else ~/.local/share/<game>.
  static std::string DefaultPath();
  // Hook for targets whose file system needs an explicit flush (the web build).
  static void (*afterSave)();

 private:
  void Read();
  bool WriteAtomically(const std::string& text) const;
  std::string path_;
  std::map<std::string, int> values_;
  // Progress first saved in play (a scene's index, a checkpoint) needs no new entry.
  SpareNodes<std::map<std::string, int>> spareValues_{8, 32};
  std::map<std::string, std::string> texts_;
  bool inMemory_ = false;
  bool unsaved_ = false;
};
