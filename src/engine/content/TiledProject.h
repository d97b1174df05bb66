#pragma once
#include <nlohmann/json.hpp>
#include <string>

// The Tiled project of the content folder, made from the component registry and the
// templates, so the editor offers every template with its components' fields and values:
//   platformer.tiled-project   a class per component (its fields and defaults), an enum per
//                              enumeration field
//   tiled/objecttypes.json     an object type per template: a class property per root
//                              component, holding the template's own values
class TiledProject {
 public:
  static constexpr const char* kProjectFile = "platformer.tiled-project";
  static constexpr const char* kObjectTypesFile = "tiled/objecttypes.json";

  // Both documents for the content folder the engine reads. Problems with a template
  // are listed in problems (the template is left out).
  static nlohmann::json Project();
  static nlohmann::json ObjectTypes(std::string& problems);
  // Writes both under the content folder; returns an error text, or empty.
  static std::string Write();
  // The text a document is written as.
  static std::string Text(const nlohmann::json& doc);
};
