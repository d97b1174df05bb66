/*
 * Starts an engine on the content folder and gathers problem texts from physics settings, scenes,
 * templates, map editor files and input bindings into one list. A problem found in one of these
 * does not stop the checks after it. Only a project error ends the run early, and it is then the
 * sole entry.
 */
#include "engine/content/ContentCheck.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/content/Assets.h"
#include "engine/content/SceneLoader.h"
#include "engine/content/TiledProject.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/input/InputBindings.h"
#include "engine/physics/PhysicsWorld.h"

namespace {
// Binary mode keeps line ends as stored, so the text can be compared exactly. A file that cannot
// be opened reads as empty.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The map editor's project, when the folder has one, must match the components and templates.
std::vector<std::string> StaleTiledProject() {
  if (!Assets::Exists(TiledProject::kProjectFile)) return {};
  std::string problems;
  const auto objectTypes = TiledProject::ObjectTypes(problems);
  std::vector<std::string> stale;
  // Each file must equal the freshly generated text byte for byte, so even a difference in
  // whitespace counts as stale.
  for (auto& [path, doc] :
       {std::pair<std::string, nlohmann::json>{TiledProject::kProjectFile, TiledProject::Project()},
        {TiledProject::kObjectTypesFile, objectTypes}})
    if (ReadText(Assets::FullPath(path)) != TiledProject::Text(doc))
      stale.push_back(path + ": stale: run platformer-runner --tiled-project");
  return stale;
}

void Append(std::vector<std::string>& to, const std::vector<std::string>& from) {
  to.insert(to.end(), from.begin(), from.end());
}
}  // namespace

// Paths are relative to the root with forward slashes, such as templates/enemies/bat.json, the
// form Assets expects. A root without a templates folder gives an empty list.
std::vector<std::string> ContentCheck::TemplatePaths(const std::string& contentRoot) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<std::string> paths;
  const fs::path root(contentRoot);
  if (fs::is_directory(root / "templates", ec))
    for (auto& entry : fs::recursive_directory_iterator(root / "templates", ec))
      if (entry.is_regular_file() && entry.path().extension() == ".json")
        paths.push_back(fs::relative(entry.path(), root).generic_string());
  // Directory iteration has no specified order; sorting keeps the report's order the same between
  // runs.
  std::sort(paths.begin(), paths.end());
  return paths;
}

std::vector<std::string> ContentCheck::Run(const std::string& contentRoot) {
  LogCapture quiet;  // loading writes nothing the check does not report itself
  EngineOptions options;
  options.contentRoot = contentRoot;
  options.storeInMemory = true;
  Engine engine(options);
  if (!engine.projectError().empty()) return {engine.projectError()};
  const SceneList& list = engine.scenes();
  std::vector<std::string> problems;
  Append(problems, PhysicsWorld::SettingsProblems(list.settings()));
  for (int i = 0; i < list.Count(); ++i)
    Append(problems, SceneLoader::BuildScene(list.At(i).file, list.PlaceOf(i)).errors);
  for (auto& path : TemplatePaths(contentRoot)) {
    nlohmann::json object;
    // A template whose file cannot be read adds just its read error and is not built.
    if (auto error = ReadJsonFile(Assets::FullPath(path), path, object); !error.empty())
      problems.push_back(error);
    else
      Append(problems, SceneLoader::BuildTemplate(*Template::FromJson(std::move(object), path)).errors);
  }
  Append(problems, StaleTiledProject());
  // Bindings are checked only when the settings name their file as a string under "input".
  if (auto input = list.settings().find("input"); input != list.settings().end() && input->is_string()) {
    InputBindings bindings;
    if (auto error = bindings.Load(Assets::FullPath(input->get<std::string>()), input->get<std::string>());
        !error.empty())
      problems.push_back(error);
  }
  return problems;
}
