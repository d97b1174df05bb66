#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/TiledTileset.h"

// Turns the collision shapes of a tile layer into few colliders, grouped by the tiles'
// class: whole tiles merge into rectangles, each straight run of slope tiles into one
// outline, runs of equal strips (planks) into one box; other shapes stay one collider
// a tile. Fewer, larger colliders leave no seams for bodies that slide along the ground.
class TileColliders {
 public:
  struct Cell {
    const TiledTileset::Tile* tile = nullptr;
    bool flipX = false, flipY = false;
  };
  // Collider component entries ({"type": "BoxCollider2D", ...}) in layer units, by class.
  using Groups = std::map<std::string, nlohmann::json>;

  // cells[y * width + x], with row 0 at the bottom.
  TileColliders(int width, int height, std::vector<Cell> cells);
  // On a layout that cannot be merged safely, returns false with the cell and the problem.
  bool Build(Groups& out, int& problemX, int& problemY, std::string& problem);

 private:
  enum class Kind { None, Full, Slope, Strip, Other };
  struct Info {
    Kind kind = Kind::None;
    float low = 0, high = 0;  // slope: left and right heights; strip: bottom and top
    std::string className;
    std::vector<TiledTileset::Shape> shapes;  // flipped into place, tile units
  };
  struct Run {
    std::string className;
    std::vector<Vec2> outline;
  };

  Info Classify(const Cell& cell) const;
  const Info& At(int x, int y) const;
  bool FindSlopeRuns(std::vector<Run>& runs, int& px, int& py, std::string& problem);
  bool NextInRun(int x, int y, int dx, int& nx, int& ny) const;
  void AddBoxes(const std::vector<bool>& covered, Groups& out) const;
  void AddStrips(Groups& out) const;
  void AddOthers(Groups& out) const;

  int width_, height_;
  std::vector<Info> info_;
};
