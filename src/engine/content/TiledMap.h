#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/SceneLoader.h"

// A map saved by the Tiled editor (.tmj) read as a scene. Tile layers become tile
// sprites and merged colliders, object layers template instances (an object's class
// names the template, its custom properties set fields), image layers parallax layers,
// map properties scene settings. 16 map pixels are one world unit; y points up.
class TiledMap {
 public:
  struct Conversion {
    nlohmann::json scene;  // a scene document, as SceneLoader reads it
    // Where each scene entry came from: its JSON path and the map's, for messages.
    std::vector<std::pair<std::string, std::string>> origins;
    std::vector<std::string> errors;  // problems of the map itself
  };
  // Reads the map document of the content file at path into a scene document.
  static Conversion Convert(const nlohmann::json& map, const std::string& path);
  // Reads, converts and builds; every problem names the map and the JSON path in it.
  static SceneLoader::Result Build(const std::string& path);
  // The map path of a problem that SceneLoader reported on the converted document.
  static std::string MapProblem(const Conversion& conversion, const std::string& path,
                                const std::string& problem);
};
