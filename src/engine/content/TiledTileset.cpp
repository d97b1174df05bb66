/*
 * Turns a tileset document into tiles with sprites, properties and collision shapes. Load parses
 * the file and calls Read inside JsonReader::Run, so a failure anywhere below ends the reading and
 * becomes its error text. Read fills in the set's path and tile size, then hands over to ReadGrid
 * or ReadCollection, and both finish each listed tile through ReadTileDetails. The helpers count
 * on r.Fail not returning: they use the checked value right after it. Each takes the JSON path of
 * its object as at and extends it for messages.
 */
#include "engine/content/TiledTileset.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/content/Assets.h"
#include "engine/content/SceneLoader.h"

namespace {

using nlohmann::json;

// Sprites and collision shapes share this scale; changing it for one alone would part a tile's
// picture from its collider.
constexpr float kPixelsPerUnit = 16;

// An absent key counts as 0, which suits offsets and rotation; ReadShape tests sizes itself.
float Pixels(const JsonReader& r, const json& j, const char* key, const std::string& at) {
  auto it = j.find(key);
  if (it == j.end()) return 0;
  if (!it->is_number()) r.Fail(at + "/" + key, "expected a number");
  return it->get<float>();
}

// The image of a tileset or tile: checked to exist and to lie inside the content folder.
std::string ImagePath(const JsonReader& r, const json& j, const std::string& at) {
  const std::string relative = r.Text(j, "image", at);
  const std::string path = ResolveContentPath(r.file(), relative);
  if (path.empty()) r.Fail(at + "/image", "image \"" + relative + "\" lies outside the content folder");
  if (!Assets::Exists(path)) r.Fail(at + "/image", "missing tileset image \"" + path + "\"");
  return path;
}

std::shared_ptr<Sprite> MakeSprite(std::string name, std::string texture, int x, int y, int w, int h) {
  auto s = std::make_shared<Sprite>();
  s->name = std::move(name);
  s->texture = std::move(texture);
  s->x = x;
  s->y = y;
  s->width = w;
  s->height = h;
  s->pivot = {0, 0};  // the editor anchors tiles at their bottom-left corner
  s->pixelsPerUnit = kPixelsPerUnit;
  return s;
}

// Shapes are written in pixels from the tile's top-left, y down; rotation turns them
// clockwise about their own position.
TiledTileset::Shape ReadShape(const JsonReader& r, const json& o, const std::string& at, int tileHeight) {
  if (!o.is_object()) r.Fail(at, "expected a shape object");
  const float x = Pixels(r, o, "x", at), y = Pixels(r, o, "y", at);
  const float w = Pixels(r, o, "width", at), h = Pixels(r, o, "height", at);
  const float radians = Pixels(r, o, "rotation", at) * 3.14159265f / 180;
  // Rotates first, then adds the shape's position, then flips y, since the angle is measured in
  // the editor's y-down space. In a 16 pixel tile, the point (0, 8) of an unrotated shape at (4,
  // 8) lands at (0.25, 0), on the bottom edge. The height must be that of this tile's own picture,
  // or the flip shifts the shape.
  auto toTile = [&](float px, float py) {
    const float rx = px * std::cos(radians) - py * std::sin(radians);
    const float ry = px * std::sin(radians) + py * std::cos(radians);
    return Vec2{(x + rx) / kPixelsPerUnit, (static_cast<float>(tileHeight) - (y + ry)) / kPixelsPerUnit};
  };
  TiledTileset::Shape shape;
  if (r.Bool(o, "ellipse", at, false)) {
    // Sizes may differ by a hundredth of a pixel, which allows for rounding in the file.
    if (std::fabs(w - h) > 0.01f || w <= 0)
      r.Fail(at, "only round ellipses (width equal to height) can collide");
    // The shape's position is its top-left corner, so a rotation moves the centre too.
    shape.centre = toTile(w / 2, h / 2);
    shape.radius = w / 2 / kPixelsPerUnit;
    return shape;
  }
  // These must be refused before the rectangle case below, where a text object with a size would
  // pass as a solid box.
  if (r.Bool(o, "point", at, false) || o.contains("polyline") || o.contains("text"))
    r.Fail(at, "a collision shape must be a rectangle, a polygon or a circle");
  if (o.contains("polygon")) {
    const json& points = o["polygon"];
    if (!points.is_array() || points.size() < 3) r.Fail(at + "/polygon", "expected at least 3 points");
    for (size_t i = 0; i < points.size(); ++i) {
      const std::string pat = at + "/polygon/" + std::to_string(i);
      // Points are relative to the shape's position and keep the order they have in the file.
      shape.points.push_back(toTile(Pixels(r, points[i], "x", pat), Pixels(r, points[i], "y", pat)));
    }
    return shape;
  }
  // An object without any marker is a rectangle. One of 16 by 16 at the origin of a 16 pixel tile
  // gives (0, 0), (1, 0), (1, 1), (0, 1).
  if (w <= 0 || h <= 0) r.Fail(at, "a rectangle needs a width and a height");
  // Listed counter-clockwise in the game's y-up space.
  shape.points = {toTile(0, h), toTile(w, h), toTile(w, 0), toTile(0, 0)};
  return shape;
}

// Adds to a tile whose id and sprite the caller has set. ReadGrid passes the set's tile height,
// ReadCollection the height of the tile's own image.
void ReadTileDetails(const JsonReader& r, const json& t, const std::string& at, TiledTileset::Tile& tile,
                     int tileHeight) {
  tile.className = r.TextOr(t, "class", at, r.TextOr(t, "type", at, ""));
  tile.properties = ReadTiledProperties(r, t, at);
  if (!t.contains("objectgroup")) return;
  tile.shapesAt = at + "/objectgroup/objects";
  const json& objects = r.Array(t["objectgroup"], "objects", at + "/objectgroup", false);
  for (size_t i = 0; i < objects.size(); ++i)
    tile.shapes.push_back(ReadShape(r, objects[i], tile.shapesAt + "/" + std::to_string(i), tileHeight));
}

// Tile 5 of "tilesets/ground.tsj" is "tilesets/ground.tsj#5". For an embedded set the JSON path
// goes in between, as in "maps/a.tmj#/tilesets/0#5", which keeps several sets of one map apart.
std::string SpriteName(const TiledTileset& set, int id) {
  return (set.at.empty() ? set.path : set.path + "#" + set.at) + "#" + std::to_string(id);
}

// A tileset cut from one image in a grid.
void ReadGrid(const JsonReader& r, const json& doc, const std::string& at, TiledTileset& set) {
  const std::string image = ImagePath(r, doc, at);
  const int margin = r.Whole(doc, "margin", at, 0, 0), spacing = r.Whole(doc, "spacing", at, 0, 0);
  // The column count divides the tile id below, so it must not be 0.
  const int count = r.Whole(doc, "tilecount", at, 1), columns = r.Whole(doc, "columns", at, 1);
  // Every cell becomes a tile here, listed or not; the "tiles" array then only adds details to
  // some of them.
  for (int id = 0; id < count; ++id) {
    TiledTileset::Tile& tile = set.tiles[id];
    tile.id = id;
    // Ids run left to right, then down. With 8 columns, margin 1, spacing 2 and 16 pixel tiles, id
    // 10 is column 2, row 1, so x = 1 + 2 * 18 = 37 and y = 1 + 18 = 19.
    tile.sprite =
        MakeSprite(SpriteName(set, id), image, margin + (id % columns) * (set.tileWidth + spacing),
                   margin + (id / columns) * (set.tileHeight + spacing), set.tileWidth, set.tileHeight);
  }
  const json& tiles = r.Array(doc, "tiles", at, false);
  for (size_t i = 0; i < tiles.size(); ++i) {
    const std::string tat = at + "/tiles/" + std::to_string(i);
    const int id = r.Whole(tiles[i], "id", tat, 0);
    // Without this check the lookup below would add a tile that has no sprite.
    if (id >= count) r.Fail(tat + "/id", "tile id " + std::to_string(id) + " is beyond the tile count");
    ReadTileDetails(r, tiles[i], tat, set.tiles[id], set.tileHeight);
  }
}

// A collection of images: every tile has its own.
void ReadCollection(const JsonReader& r, const json& doc, const std::string& at, TiledTileset& set) {
  const json& tiles = r.Array(doc, "tiles", at, true);
  for (size_t i = 0; i < tiles.size(); ++i) {
    const std::string tat = at + "/tiles/" + std::to_string(i);
    // The id comes from the entry, not from its place in the array, so ids may have gaps. Messages
    // use the array index.
    const int id = r.Whole(tiles[i], "id", tat, 0);
    TiledTileset::Tile& tile = set.tiles[id];
    tile.id = id;
    const std::string image = ImagePath(r, tiles[i], tat);
    int w = 0, h = 0;
    // The sprite covers the whole image, so its size is taken from the file and not from the set's
    // tile size.
    if (!ReadPngSize(Assets::FullPath(image), w, h))
      r.Fail(tat + "/image", "\"" + image + "\" is not a PNG image");
    tile.sprite = MakeSprite(SpriteName(set, id), image, 0, 0, w, h);
    ReadTileDetails(r, tiles[i], tat, tile, h);
  }
}

// Fractions run from the left and from the bottom, so "topleft" is (0, 1). An absent alignment is
// read as "unspecified", the same as bottom-left; an unknown name fails.
Vec2 ObjectAnchor(const JsonReader& r, const json& doc, const std::string& at) {
  static const std::map<std::string, Vec2> kAnchors = {
      {"unspecified", {0, 0}}, {"bottomleft", {0, 0}},   {"bottom", {0.5f, 0}}, {"bottomright", {1, 0}},
      {"left", {0, 0.5f}},     {"center", {0.5f, 0.5f}}, {"right", {1, 0.5f}},  {"topleft", {0, 1}},
      {"top", {0.5f, 1}},      {"topright", {1, 1}}};
  const std::string name = r.TextOr(doc, "objectalignment", at, "unspecified");
  auto it = kAnchors.find(name);
  if (it == kAnchors.end()) r.Fail(at + "/objectalignment", "unknown object alignment \"" + name + "\"");
  return it->second;
}

}  // namespace

std::vector<TiledProperty> ReadTiledProperties(const JsonReader& r, const json& owner,
                                               const std::string& at) {
  std::vector<TiledProperty> out;
  const json& list = r.Array(owner, "properties", at, false);
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string pat = at + "/properties/" + std::to_string(i);
    const json& p = list[i];
    // The value is read below with operator[] on a const object, which needs the key to be
    // present.
    if (!p.is_object() || !p.contains("value")) r.Fail(pat, "expected {\"name\", \"type\", \"value\"}");
    TiledProperty property{r.Text(p, "name", pat), r.TextOr(p, "type", pat, "string"), p["value"],
                           pat + "/value"};
    out.push_back(std::move(property));
  }
  return out;
}

// Gives the first match, or null. The pointer goes into the vector and lasts only while that stays
// unchanged.
const TiledProperty* FindTiledProperty(const std::vector<TiledProperty>& properties,
                                       const std::string& name) {
  for (auto& p : properties)
    if (p.name == name) return &p;
  return nullptr;
}

std::string ResolveContentPath(const std::string& fromFile, const std::string& relative) {
  namespace fs = std::filesystem;
  // Turns away drive letters, URLs and absolute paths before joining, as an absolute right-hand
  // side would replace the folder.
  if (relative.empty() || relative.find(':') != std::string::npos || relative.front() == '/') return {};
  // Normalising works on the text alone, so the file need not exist. From "maps/a.tmj",
  // "../tilesets/g.png" gives "tilesets/g.png", while "../../g.png" keeps a leading ".." for
  // IsSafePath to judge.
  const std::string joined =
      (fs::path(fromFile).parent_path() / relative).lexically_normal().generic_string();
  return Assets::IsSafePath(joined) ? joined : std::string();
}

// Needs just the first 24 bytes: the signature, the length and type of the first chunk, then width
// at 16 and height at 20. A shorter file or another signature leaves width and height untouched.
bool ReadPngSize(const std::string& fullPath, int& width, int& height) {
  std::ifstream in(fullPath, std::ios::binary);
  unsigned char header[24] = {};
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!std::equal(kSignature, kSignature + 8, header)) return false;
  // PNG stores numbers with the highest byte first: 0, 0, 1, 0 is 256. A value with the top bit
  // set comes out negative and fails the last test, like 0.
  auto be = [&](int i) { return header[i] << 24 | header[i + 1] << 16 | header[i + 2] << 8 | header[i + 3]; };
  width = be(16);
  height = be(20);
  return width > 0 && height > 0;
}

const TiledTileset::Tile* TiledTileset::Find(int id) const {
  auto it = tiles.find(id);
  return it == tiles.end() ? nullptr : &it->second;
}

std::shared_ptr<TiledTileset> TiledTileset::Read(const JsonReader& r, const json& doc,
                                                 const std::string& at) {
  if (!doc.is_object()) r.Fail(at, "expected a tileset object");
  auto set = std::make_shared<TiledTileset>();
  // These come before the tiles, because SpriteName and ReadGrid read them from the set.
  set->path = r.file();
  set->at = at;
  set->tileWidth = r.Whole(doc, "tilewidth", at, 1);
  set->tileHeight = r.Whole(doc, "tileheight", at, 1);
  set->objectAnchor = ObjectAnchor(r, doc, at);
  // An image on the set itself marks a grid; otherwise each tile must name its own.
  if (doc.contains("image"))
    ReadGrid(r, doc, at, *set);
  else
    ReadCollection(r, doc, at, *set);
  return set;
}

std::shared_ptr<TiledTileset> TiledTileset::Load(const std::string& fullPath, const std::string& path,
                                                 std::string& error) {
  json doc;
  if (error = ReadJsonFile(fullPath, path, doc); !error.empty()) return nullptr;
  std::shared_ptr<TiledTileset> set;
  // The set is assigned only when Read returns, so a failure leaves it null.
  JsonReader::Run([&] { set = Read(JsonReader(path), doc, ""); }, error);
  return set;
}
