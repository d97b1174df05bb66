#include "engine/content/SceneReload.h"

#include "engine/content/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Sprite.h"

SceneReload::Times SceneReload::CurrentTimes() const {
  std::vector<std::string> files = Assets::LoadedPaths();
  for (auto& sprite : Assets::Loaded<Sprite>())
    if (sprite) files.push_back(sprite->texture);
  if (engine_.sceneIndex() >= 0) files.push_back(engine_.scenes().At(engine_.sceneIndex()).file);
  Times times;
  for (auto& path : files) {
    const std::string file = path.substr(0, path.find('#'));
    std::error_code ec;
    const auto time = std::filesystem::last_write_time(Assets::FullPath(file), ec);
    times[file] = ec ? std::filesystem::file_time_type::min() : time;  // gone counts as a change too
  }
  return times;
}

void SceneReload::Watch() { times_ = CurrentTimes(); }

bool SceneReload::Poll() {
  if (times_.empty()) return false;
  Times now;
  for (auto& [file, time] : times_) {
    std::error_code ec;
    const auto current = std::filesystem::last_write_time(Assets::FullPath(file), ec);
    now[file] = ec ? std::filesystem::file_time_type::min() : current;
  }
  if (now == times_) return false;
  std::optional<Vec3> where;
  if (GameObject* hero = engine_.FindWithTag("Player")) where = hero->transform().position();
  // Everything is read again from disk; the running scene keeps what it holds until it goes.
  Assets::Clear();
  const std::string scene = engine_.sceneName();
  if (engine_.LoadSceneNow(scene)) {
    PlaceHero(where);
    Log::Write("Reloaded " + scene);
  }
  Watch();
  times_.insert(now.begin(), now.end());  // a failed load still waits for the next save
  return true;
}

void SceneReload::PlaceHero(const std::optional<Vec3>& where) {
  GameObject* hero = engine_.FindWithTag("Player");
  if (!where || !hero) return;
  hero->transform().SetPosition(*where);
  if (auto* body = hero->GetComponent<Rigidbody2D>()) body->SetPosition(where->xy());
  // The cabinet reveals the hero at its spawn point (its first child): bring that point here.
  GameObject* cabinet = engine_.Find("SpawnCabinet1");
  if (!cabinet) return;
  Transform* spot = cabinet->transform().childCount() ? cabinet->transform().GetChild(0) : nullptr;
  const Vec3 offset = spot ? spot->position() - cabinet->transform().position() : Vec3{};
  cabinet->transform().SetPosition(*where - offset);
}
