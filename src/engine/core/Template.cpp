#include "engine/core/Template.h"

#include <map>

#include "engine/content/SceneLoader.h"

std::shared_ptr<Template> Template::FromJson(nlohmann::json object, std::string path) {
  auto t = std::make_shared<Template>();
  t->object = std::move(object);
  t->path = std::move(path);
  return t;
}

std::shared_ptr<Template> Template::Load(const std::string& fullPath, const std::string& path,
                                         std::string& error) {
  // A template that refers to itself (a drone dropping drones) is being checked by the
  // outer load already: hand back the same object instead of recursing.
  static std::map<std::string, std::shared_ptr<Template>> inProgress;
  if (auto it = inProgress.find(path); it != inProgress.end()) return it->second;
  nlohmann::json object;
  if (error = ReadJsonFile(fullPath, path, object); !error.empty()) return nullptr;
  auto t = FromJson(std::move(object), path);
  inProgress[path] = t;
  auto check = SceneLoader::BuildTemplate(*t);
  inProgress.erase(path);
  if (!check.ok()) {
    error = check.error;
    return nullptr;
  }
  return t;
}
