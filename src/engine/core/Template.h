#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

// A scene-object tree stored in content (one object with its children), copied into
// the scene at run time. It is checked when loaded, so a copy cannot fail later.
class Template {
 public:
  nlohmann::json object;
  std::string path;  // under the content folder, for messages

  static std::shared_ptr<Template> Load(const std::string& fullPath, const std::string& path,
                                        std::string& error);
  // A template made in code (tests, tools).
  static std::shared_ptr<Template> FromJson(nlohmann::json object, std::string path);
};
