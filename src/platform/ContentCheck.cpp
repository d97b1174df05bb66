/*
 * Loads a content folder's scenes, templates and input bindings in a throwaway engine and gathers
 * the error texts; an empty result means that each of them loaded.
 */
#include "platform/ContentCheck.h"

#include <algorithm>
#include <filesystem>

#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/InputBindings.h"
#include "platform/Log.h"
#include "platform/SceneLoader.h"
#include "platform/Template.h"

std::vector<std::string> ContentCheck::Run(const std::string& contentRoot) {
  std::vector<std::string> problems;
  // Declared before the engine, so it is destroyed after it and covers the engine's start and end
  // too.
  LogCapture quiet;  // loading writes nothing the check does not report itself
  EngineOptions options;
  options.contentRoot = contentRoot;
  options.storeInMemory = true;
  Engine engine(options);
  SceneList list;
  // Without the scene list there is nothing to walk, so its error is returned alone.
  if (auto error = list.Load(contentRoot); !error.empty()) return {error};
  for (int i = 0; i < list.Count(); ++i) {
    auto built = SceneLoader::BuildScene(list.At(i).file);
    // The loader stops at a scene's first error, so a scene adds at most one problem.
    if (!built.ok()) problems.push_back(built.error);
  }
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<std::string> templates;
  const fs::path root(contentRoot);
  if (fs::is_directory(root / "templates", ec))
    for (auto& entry : fs::recursive_directory_iterator(root / "templates", ec))
      if (entry.is_regular_file() && entry.path().extension() == ".json")
        templates.push_back(fs::relative(entry.path(), root).generic_string());
  // Directory order is unspecified; sorting keeps the report the same from run to run.
  std::sort(templates.begin(), templates.end());
  for (auto& path : templates) {
    std::string error;
    if (!Assets::Get<Template>(path, error)) problems.push_back(error);
  }
  if (auto input = list.settings().find("input"); input != list.settings().end() && input->is_string()) {
    InputBindings bindings;
    if (auto error = bindings.Load(Assets::FullPath(input->get<std::string>()), input->get<std::string>());
        !error.empty())
      problems.push_back(error);
  }
  return problems;
}
