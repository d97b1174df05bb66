#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

class Template;

// Reads a JSON file; returns an error naming path and the parse problem, or empty.
std::string ReadJsonFile(const std::string& fullPath, const std::string& path, nlohmann::json& out);

// Builds scene objects from content. Nothing is made live here: on any error the whole
// result is discarded, so a bad file never leaves a half-built scene. Every error names
// the file, the JSON path and the problem.
class SceneLoader {
 public:
  struct Result {
    std::vector<std::unique_ptr<GameObject>> objects;  // parents before children
    std::string error;                                 // the first problem, empty on success
    std::vector<std::string> errors;                   // every problem found, in file order
    bool ok() const { return error.empty(); }
  };
  // A scene file under the content folder: {"objects": [ ... ]}. namedAt, when given, is
  // the place that names the file ("project.json: /scenes/2/file"); a file that cannot be
  // read is reported with it, so the designer knows which entry to mend.
  static Result BuildScene(const std::string& path, const std::string& namedAt = {});
  static Result BuildSceneJson(const nlohmann::json& doc, const std::string& file);
  static Result BuildTemplate(const Template& original);
};
