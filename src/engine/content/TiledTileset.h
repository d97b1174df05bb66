#pragma once
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/JsonReader.h"
#include "engine/core/Vec.h"
#include "engine/render/Sprite.h"

// One custom property of a map, layer, object or tile, as the map editor writes it:
// {"name": ..., "type": "int", "propertytype": ..., "value": ...}.
struct TiledProperty {
  std::string name;
  std::string type;  // bool, int, float, string, color, file, object or class
  nlohmann::json value;
  std::string at;  // JSON path of the value, for messages
};

// Reads a "properties" array (absent: none); fails on a malformed entry.
std::vector<TiledProperty> ReadTiledProperties(const JsonReader& r, const nlohmann::json& owner,
                                               const std::string& at);
const TiledProperty* FindTiledProperty(const std::vector<TiledProperty>& properties, const std::string& name);
// A path written relative to the folder of a content file, as a content path; empty when
// it leaves the content folder.
std::string ResolveContentPath(const std::string& fromFile, const std::string& relative);
// Width and height of a PNG file from its header; false when it is not a readable PNG.
bool ReadPngSize(const std::string& fullPath, int& width, int& height);

// A tileset of the map editor (.tsj, or embedded in a map): the tiles' pictures, their
// class, custom properties and collision shapes. Sprites of an external tileset are
// content assets named "tilesets/<name>.tsj#<tile id>".
class TiledTileset {
 public:
  // A collision shape in tile units: origin at the tile's bottom-left, y up.
  struct Shape {
    std::vector<Vec2> points;  // a polygon; empty for a circle
    Vec2 centre;
    float radius = 0;
  };
  struct Tile {
    int id = 0;
    std::string className;  // "class", or "type" in older editors
    std::vector<TiledProperty> properties;
    std::vector<Shape> shapes;
    std::shared_ptr<Sprite> sprite;  // the tile's picture
    std::string shapesAt;            // JSON path of its collision shapes, for messages
  };

  std::string path;  // the .tsj under the content folder, or the map holding it
  std::string at;    // JSON path of the tileset in that file ("" for a .tsj)
  int tileWidth = 16, tileHeight = 16;
  // Where a tile object's position lies on its picture, as fractions from the left and
  // from the bottom (the editor's "object alignment"; bottom-left by default).
  Vec2 objectAnchor{0, 0};
  std::map<int, Tile> tiles;  // every tile with a picture, by id

  const Tile* Find(int id) const;

  // Content asset: a .tsj file.
  static std::shared_ptr<TiledTileset> Load(const std::string& fullPath, const std::string& path,
                                            std::string& error);
  // A tileset object read from file (a .tsj, or a map's embedded one at `at`); image paths
  // are relative to file. Fails through r.
  static std::shared_ptr<TiledTileset> Read(const JsonReader& r, const nlohmann::json& doc,
                                            const std::string& at);
};
