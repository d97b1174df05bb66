#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Vec.h"

class Engine;

// Reloads the current scene when a file it uses changes on disk: the scene file and
// every asset loaded for it (templates, tilesets, sprite sheets and their images,
// animation controllers, sounds), so a designer sees an edit a moment after saving it.
// The hero (the object tagged "Player") keeps its place: it comes out of the start
// cabinet ("SpawnCabinet1"), which moves there with it.
class SceneReload {
 public:
  explicit SceneReload(Engine& engine) : engine_(engine) {}
  // Takes note of the files the loaded scene uses and their times.
  void Watch();
  // One look at the files' times; reloads on a change. True when it reloaded (even when
  // the new files have problems: then they are logged and the scene runs on as it was).
  bool Poll();

 private:
  using Times = std::map<std::string, std::filesystem::file_time_type>;
  Times CurrentTimes() const;
  void PlaceHero(const std::optional<Vec3>& where);

  Engine& engine_;
  Times times_;
};
