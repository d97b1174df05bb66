/*
 * Merges the collision shapes of a grid of tiles into few colliders, written as component JSON in
 * one list per class name. Each cell is classified once at construction; Build then works only
 * from that. Slope runs come first, because their outlines decide which whole tiles the boxes
 * leave out; boxes, slope polygons, strips and the remaining shapes follow. A cell (x, y) covers x
 * to x + 1 and y to y + 1, with row 0 at the bottom. When slopes meet in a peak, Build returns
 * false before it adds a collider.
 */
#include "engine/content/TileColliders.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

namespace {

using nlohmann::json;

constexpr float kEpsilon = 1e-3f;

bool Near(float a, float b) { return std::fabs(a - b) < kEpsilon; }

// Numbers as the eye reads them: no float noise in the colliders' sizes.
json Num(float v) {
  const double r = std::round(static_cast<double>(v) * 10000) / 10000;
  if (r == std::floor(r)) return static_cast<int64_t>(r);
  return r;
}
json Point(Vec2 p) { return {Num(p.x), Num(p.y)}; }

// x and y are the lower left corner, while offset is the centre: columns 2 to 4 of row 0 give size
// [3, 1] and offset [3.5, 0.5].
json Box(float x, float y, float w, float h) {
  return {
      {"type", "BoxCollider2D"}, {"size", {Num(w), Num(h)}}, {"offset", {Num(x + w / 2), Num(y + h / 2)}}};
}

json Polygon(const std::vector<Vec2>& points) {
  json list = json::array();
  for (Vec2 p : points) list.push_back(Point(p));
  return {{"type", "PolygonCollider2D"}, {"points", list}};
}

// The distinct corners of a polygon.
std::vector<Vec2> Corners(const std::vector<Vec2>& points) {
  std::vector<Vec2> out;
  for (Vec2 p : points)
    if (std::none_of(out.begin(), out.end(), [&](Vec2 q) { return Near(p.x, q.x) && Near(p.y, q.y); }))
      out.push_back(p);
  return out;
}

bool HasCorner(const std::vector<Vec2>& corners, float x, float y) {
  return std::any_of(corners.begin(), corners.end(), [&](Vec2 c) { return Near(c.x, x) && Near(c.y, y); });
}

// Inside a convex outline or on its edge.
bool Inside(const std::vector<Vec2>& outline, Vec2 p) {
  bool positive = false, negative = false;
  for (size_t i = 0; i < outline.size(); ++i) {
    const Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
    // The sign tells on which side of the edge p lies. In a convex outline an inner point is on
    // the same side of all edges, whichever way they wind; within kEpsilon it counts as on the
    // edge.
    const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    if (cross > kEpsilon) positive = true;
    if (cross < -kEpsilon) negative = true;
  }
  return !(positive && negative);
}

void Add(TileColliders::Groups& out, const std::string& className, json collider) {
  auto& list = out[className];
  if (list.is_null()) list = json::array();
  list.push_back(std::move(collider));
}

}  // namespace

TileColliders::TileColliders(int width, int height, std::vector<Cell> cells)
    : width_(width), height_(height) {
  // Keeps the order of cells, which must hold width * height entries row by row, as At computes y
  // * width + x.
  info_.reserve(cells.size());
  for (const Cell& c : cells) info_.push_back(Classify(c));
}

TileColliders::Info TileColliders::Classify(const Cell& cell) const {
  Info info;
  if (!cell.tile || cell.tile->shapes.empty()) return info;
  info.className = cell.tile->className;
  const Vec2 size = cell.tile->sprite ? cell.tile->sprite->worldSize() : Vec2{1, 1};
  for (TiledTileset::Shape s : cell.tile->shapes) {
    for (Vec2& p : s.points) p = {cell.flipX ? size.x - p.x : p.x, cell.flipY ? size.y - p.y : p.y};
    // One mirror reverses the winding, two together are a half turn and keep it.
    if (cell.flipX != cell.flipY) std::reverse(s.points.begin(), s.points.end());  // keep the winding
    s.centre = {cell.flipX ? size.x - s.centre.x : s.centre.x, cell.flipY ? size.y - s.centre.y : s.centre.y};
    info.shapes.push_back(std::move(s));
  }
  // The fallback: circles, several shapes on a tile and outlines that fit no case below stay as
  // they are.
  info.kind = Kind::Other;
  if (info.shapes.size() != 1 || info.shapes[0].points.empty()) return info;
  const std::vector<Vec2> c = Corners(info.shapes[0].points);
  if (std::any_of(c.begin(), c.end(), [](Vec2 p) {
        return !(Near(p.x, 0) || Near(p.x, 1)) || p.y < -kEpsilon || p.y > 1 + kEpsilon;
      }))
    return info;
  // The highest and lowest corner on each side of the tile, started from the opposite ends. The
  // ramp (0,0), (1,0), (1,1) gives left 0, right 1 and both lows 0, so it becomes a slope with low
  // 0 and high 1.
  float left = 0, right = 0, leftLow = 1, rightLow = 1;
  for (Vec2 p : c) {
    (Near(p.x, 0) ? left : right) = std::max(Near(p.x, 0) ? left : right, p.y);
    (Near(p.x, 0) ? leftLow : rightLow) = std::min(Near(p.x, 0) ? leftLow : rightLow, p.y);
  }
  const size_t columns = std::count_if(c.begin(), c.end(), [&](Vec2 p) { return Near(p.x, 0); });
  if (c.size() == 4 && columns == 2 && Near(leftLow, rightLow) && Near(left, right)) {
    info.kind = Near(leftLow, 0) && Near(left, 1) ? Kind::Full : Kind::Strip;
    info.low = leftLow;
    info.high = left;
  } else if (Near(leftLow, 0) && Near(rightLow, 0) && !Near(left, right) && HasCorner(c, 0, left) &&
             HasCorner(c, 1, right) && HasCorner(c, 0, 0) && HasCorner(c, 1, 0) && c.size() <= 4) {
    info.kind = Kind::Slope;
    // For a slope these are the surface heights at the left and right edge, so a falling one has
    // low above high.
    info.low = left;
    info.high = right;
  }
  return info;
}

const TileColliders::Info& TileColliders::At(int x, int y) const {
  static const Info kNone;
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return kNone;
  return info_[static_cast<size_t>(y * width_ + x)];
}

// The slope tile that continues the run through (x, y) one column over (dx = +1 or -1):
// same class and gradient, and its surface starts where this one's ends.
bool TileColliders::NextInRun(int x, int y, int dx, int& nx, int& ny) const {
  const Info& here = At(x, y);
  const float gradient = here.high - here.low;
  // Heights are compared across rows: a tile in row 2 rising from 0 to 1 ends at 3, where one in
  // row 3 with low 0 carries on. Hence the search one row up and down.
  const float edge = static_cast<float>(y) + (dx > 0 ? here.high : here.low);
  for (int row = y - 1; row <= y + 1; ++row) {
    const Info& next = At(x + dx, row);
    if (next.kind != Kind::Slope || next.className != here.className || !Near(next.high - next.low, gradient))
      continue;
    if (!Near(static_cast<float>(row) + (dx > 0 ? next.low : next.high), edge)) continue;
    nx = x + dx;
    ny = row;
    return true;
  }
  return false;
}

bool TileColliders::FindSlopeRuns(std::vector<Run>& runs, int& px, int& py, std::string& problem) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      int nx = 0, ny = 0;
      if (At(x, y).kind != Kind::Slope || NextInRun(x, y, -1, nx, ny)) continue;  // not a run's left end
      int ex = x, ey = y, base = y;
      while (NextInRun(ex, ey, +1, nx, ny)) {
        ex = nx;
        ey = ny;
        base = std::min(base, ey);
      }
      const float start = static_cast<float>(y) + At(x, y).low,
                  end = static_cast<float>(ey) + At(ex, ey).high;
      const bool rising = end > start;
      // A run that tops out against a whole tile takes in one column of it, flat: that
      // tile's side would otherwise stop bodies sliding up the slope. Two slopes meeting
      // in a peak are refused for the same reason.
      const int beyond = rising ? ex + 1 : x - 1;
      // The row whose tiles end level with the top of the run: a top of 3 gives row 2. A top of
      // 2.5 also gives row 2, but a whole tile there ends at 3, so the run is not extended.
      const int topRow = static_cast<int>(std::lround(rising ? end : start)) - 1;
      const Info& next = At(beyond, topRow);
      float left = static_cast<float>(x), right = static_cast<float>(ex + 1);
      std::vector<Vec2> outline;
      if (next.kind == Kind::Slope) {
        px = beyond;
        py = topRow;
        problem = "slopes meet in a peak: put a flat tile between them";
        return false;
      }
      const bool extend =
          next.kind == Kind::Full && Near(rising ? end : start, static_cast<float>(topRow + 1));
      if (extend && rising)
        outline = {{left, float(base)}, {right + 1, float(base)}, {right + 1, end}, {right, end}};
      else if (extend)
        outline = {{left - 1, start}, {left - 1, float(base)}, {right, float(base)}, {left, start}};
      else
        outline = Corners({{left, float(base)}, {right, float(base)}, {right, end}, {left, start}});
      runs.push_back({At(x, y).className, outline});
    }
  return true;
}

// Sweeps upwards and joins spans with the same class and columns into one box. With columns 0 to 2
// whole in rows 0 and 1 and only 0 to 1 in row 2, the key (0, 3) closes at y = 2 as a box 3 wide
// and 2 high, and (0, 2) opens.
void TileColliders::AddBoxes(const std::vector<bool>& covered, Groups& out) const {
  using Key = std::tuple<std::string, int, int>;                  // class, first column, column past the end
  std::map<Key, int> open;                                        // -> bottom row
  std::vector<std::tuple<std::string, int, int, int, int>> done;  // class, y, x, w, h
  // The extra step at height_ finds an empty row and so closes what is still open.
  for (int y = 0; y <= height_; ++y) {
    std::set<Key> row;
    for (int x = 0; y < height_ && x < width_;) {
      auto whole = [&](int cx) {
        return At(cx, y).kind == Kind::Full && !covered[static_cast<size_t>(y * width_ + cx)];
      };
      if (!whole(x)) {
        ++x;
        continue;
      }
      const int start = x;
      const std::string& name = At(x, y).className;
      while (x < width_ && whole(x) && At(x, y).className == name) ++x;
      row.insert({name, start, x});
    }
    for (auto it = open.begin(); it != open.end();) {
      if (row.count(it->first)) {
        ++it;
        continue;
      }
      // These refer into the map's key, so they are used before erase.
      auto& [name, x0, x1] = it->first;
      done.emplace_back(name, it->second, x0, x1 - x0, y - it->second);
      it = open.erase(it);
    }
    for (auto& key : row) open.emplace(key, y);
  }
  std::sort(done.begin(), done.end());
  for (auto& [name, y, x, w, h] : done) Add(out, name, Box(float(x), float(y), float(w), float(h)));
}

void TileColliders::AddStrips(Groups& out) const {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_;) {
      const Info& first = At(x, y);
      if (first.kind != Kind::Strip) {
        ++x;
        continue;
      }
      const int start = x;
      // Merged along the row only: equal low and high in tiles 3 to 5 of row 2, say 0.75 and 1,
      // give one box at (3, 2.75), 3 wide and 0.25 high.
      while (x < width_ && At(x, y).kind == Kind::Strip && At(x, y).className == first.className &&
             Near(At(x, y).low, first.low) && Near(At(x, y).high, first.high))
        ++x;
      Add(out, first.className,
          Box(float(start), static_cast<float>(y) + first.low, float(x - start), first.high - first.low));
    }
}

void TileColliders::AddOthers(Groups& out) const {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const Info& info = At(x, y);
      if (info.kind != Kind::Other) continue;
      const Vec2 cell{float(x), float(y)};
      for (const auto& s : info.shapes) {
        // No points means a circle. Shapes are given from the tile's corner, so the cell's place
        // is added.
        if (s.points.empty()) {
          Add(out, info.className,
              {{"type", "CircleCollider2D"}, {"radius", Num(s.radius)}, {"offset", Point(cell + s.centre)}});
          continue;
        }
        std::vector<Vec2> points;
        for (Vec2 p : s.points) points.push_back(cell + p);
        Add(out, info.className, Polygon(points));
      }
    }
}

bool TileColliders::Build(Groups& out, int& problemX, int& problemY, std::string& problem) {
  std::vector<Run> runs;
  if (!FindSlopeRuns(runs, problemX, problemY, problem)) return false;
  // Whole tiles under a slope's outline: the outline stands for them, so no box corner
  // pokes through the slope's surface.
  std::vector<bool> covered(info_.size(), false);
  for (const Run& run : runs)
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) {
        // The outline is convex, so four corners inside mean the whole tile is inside. A tile that
        // sticks out keeps its box.
        if (At(x, y).kind != Kind::Full) continue;
        const float fx = float(x), fy = float(y);
        if (Inside(run.outline, {fx, fy}) && Inside(run.outline, {fx + 1, fy}) &&
            Inside(run.outline, {fx, fy + 1}) && Inside(run.outline, {fx + 1, fy + 1}))
          covered[static_cast<size_t>(y * width_ + x)] = true;
      }
  AddBoxes(covered, out);
  for (const Run& run : runs) Add(out, run.className, Polygon(run.outline));
  AddStrips(out);
  AddOthers(out);
  return true;
}
