/*
 * Converts a tile map saved as JSON by the map editor into the scene JSON that SceneLoader builds
 * objects from. Build reads the file and runs MapReader over it, which takes the header first,
 * then the tilesets, the map's properties and the layers, since layers need the map's height and
 * the tile numbers of the tilesets. Each finished object passes through Emit or AddToBackground,
 * which also record which map path a scene path came from. Translate uses these pairs afterwards
 * to word the loader's errors in terms of the map. A mistake in one layer or object is collected
 * and reading goes on, but Build returns no objects if there was any error.
 */
#include "engine/content/TiledMap.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <optional>
#include <sstream>

#include "engine/content/Assets.h"
#include "engine/content/JsonReader.h"
#include "engine/content/TileColliders.h"
#include "engine/content/TiledTileset.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Template.h"

namespace {

using nlohmann::json;

constexpr int kTilePixels = 16;  // one world unit
// The top four bits of a 32-bit tile number are flags and the rest is the number itself, so
// 0x80000005 is tile 5 mirrored left to right. Tile rejects the last two flags and turns the first
// two into flipX and flipY.
constexpr uint32_t kFlipX = 0x80000000u, kFlipY = 0x40000000u, kFlipDiagonal = 0x20000000u,
                   kHexRotate = 0x10000000u;
constexpr uint32_t kGidMask = 0x0fffffffu;
constexpr float kZoneMargin = 10;  // map-wide sound zones reach this far past the map's edges

// The content that map features stand for.
const char* const kParallaxBackground = "templates/ParallaxBackground.json";
const char* const kParallaxLayer = "templates/ParallaxLayer.json";
const char* const kMusicZone = "templates/MusicZone.json";
const char* const kAmbienceZone = "templates/AmbienceZone.json";

// Rounds to four decimals, so that float noise such as 0.30000001 is written as 0.3, and stores
// whole results as integers, so 2.0 becomes 2. The bound of 1e15 keeps the cast to int64_t within
// range; larger values stay floating point.
json Num(double v) {
  const double r = std::round(v * 10000) / 10000;
  if (r == std::floor(r) && std::fabs(r) < 1e15) return static_cast<int64_t>(r);
  return r;
}

std::string TemplateOf(const std::string& className) { return "templates/" + className + ".json"; }

// The editor writes colours as #AARRGGBB or #RRGGBB; content reads #RRGGBBAA.
std::string ContentColor(const std::string& editor) {
  // Only the nine-character form needs its alpha moved to the end: #80FF0000 becomes #FF000080.
  // Anything else, #RRGGBB and the empty string included, is returned as it is.
  if (editor.size() != 9 || editor[0] != '#') return editor;
  // Built by append: GCC 12 warns falsely (-Wrestrict) on "literal" + std::string&&.
  return std::string("#").append(editor, 3, 6).append(editor, 1, 2);
}

// "1, 2" or "1 2" as [1, 2].
json Numbers(const JsonReader& r, const std::string& text, const std::string& at) {
  std::string spaced = text;
  for (char& c : spaced)
    if (c == ',') c = ' ';
  std::istringstream in(spaced);
  json out = json::array();
  double v = 0;
  while (in >> v) out.push_back(Num(v));
  // Reading stops at the end of the text or at the first thing that is no number. Only the end
  // sets eof, so "1 x" is refused although its 1 was read, and so is a text without numbers.
  if (!in.eof() || out.empty()) r.Fail(at, "expected numbers such as \"1, 2\", got \"" + text + "\"");
  return out;
}

// A property's value as scene content writes it for a field of this kind; nothing when
// the editor leaves it unset (an empty colour).
std::optional<json> FieldValue(const JsonReader& r, const FieldInfo& field, const json& v,
                               const std::string& at) {
  switch (field.kind) {
    // An object property holds the id of another object in the map, and ReadObject writes ids as
    // text, so 7 becomes "7" to match. Id 0 means no object and becomes null.
    case FieldKind::ObjectRef:
      if (v.is_number_integer())
        return v.get<int64_t>() == 0 ? json(nullptr) : json(std::to_string(v.get<int64_t>()));
      return v;
    case FieldKind::Vector2:
    case FieldKind::Vector3:
      return v.is_string() ? Numbers(r, v.get<std::string>(), at) : v;
    case FieldKind::Color:
      if (v.is_string() && v.get<std::string>().empty()) return std::nullopt;
      return v.is_string() ? json(ContentColor(v.get<std::string>())) : v;
    // An empty asset path becomes null, which is still written as an override. This differs from
    // an empty colour, which leaves the template's own value in force.
    case FieldKind::Asset:
      return v.is_string() && v.get<std::string>().empty() ? json(nullptr) : v;
    case FieldKind::List:
    case FieldKind::Other: {
      if (!v.is_string()) return v;
      // The last argument turns exceptions off, so bad text gives a discarded value that can be
      // reported with the property's path. A list typed into the editor arrives here as a string.
      json parsed = json::parse(v.get<std::string>(), nullptr, false);
      if (parsed.is_discarded())
        r.Fail(at, "expected JSON text such as [1, 2], got \"" + v.get<std::string>() + "\"");
      return parsed;
    }
    default:
      return v;
  }
}

// The component types on a template's root object, its own and those of the template it copies.
std::vector<std::string> RootComponents(const std::string& path, int depth = 0) {
  std::string error;
  auto t = Assets::Get<Template>(path, error);
  std::vector<std::string> out;
  // A template that cannot be loaded gives an empty list and its error is dropped here. The depth
  // limit ends the recursion when templates copy each other in a circle.
  if (!t || !t->object.is_object() || depth > 16) return out;
  // The copied template's components come first, then the template's own. A type present in both
  // appears twice in the result, which ApplyProperty allows for.
  if (auto inner = t->object.find("template"); inner != t->object.end() && inner->is_string())
    out = RootComponents(inner->get<std::string>(), depth + 1);
  if (auto list = t->object.find("components"); list != t->object.end() && list->is_array())
    for (auto& c : *list)
      if (c.is_object() && c.contains("type") && c["type"].is_string())
        out.push_back(c["type"].get<std::string>());
  return out;
}

// The depth a template gives its root: a map places objects in x and y only.
float TemplateDepth(const std::string& path) {
  std::string error;
  auto t = Assets::Get<Template>(path, error);
  if (!t || !t->object.is_object()) return 0;
  // A position of the template's own decides the depth, even when it has two numbers and so gives
  // 0. Only a template without a position array takes the depth of the one it copies.
  const json p = t->object.value("position", json());
  if (p.is_array() && p.size() == 3 && p[2].is_number()) return p[2].get<float>();
  if (auto inner = t->object.find("template");
      inner != t->object.end() && inner->is_string() && !p.is_array())
    return TemplateDepth(inner->get<std::string>());
  return 0;
}

// The root BoxCollider2D's offset in a template, so a drawn rectangle is where its zone is.
Vec2 BoxOffset(const std::string& path) {
  std::string error;
  auto t = Assets::Get<Template>(path, error);
  if (!t || !t->object.is_object() || !t->object.contains("components")) return {};
  // Takes the first BoxCollider2D whose offset holds at least two numbers. One without an offset
  // counts as centred on the object, which is the zero vector returned at the end.
  for (auto& c : t->object["components"])
    if (c.is_object() && c.value("type", json()).is_string() && c["type"] == "BoxCollider2D" &&
        c.contains("offset") && c["offset"].is_array() && c["offset"].size() >= 2 &&
        c["offset"][0].is_number() && c["offset"][1].is_number())
      return {c["offset"][0].get<float>(), c["offset"][1].get<float>()};
  return {};
}

// A tile number with the editor's flip bits: a whole number from 0 to 2^32 - 1.
bool IsTileNumber(const json& v) {
  // Flip bits push a number past the range of a signed 32-bit int: tile 5 flipped in x is
  // 2147483653. The check is therefore made in 64 bits, and callers read the value as int64_t
  // before narrowing it to uint32_t, which keeps all 32 bits.
  return v.is_number_unsigned()
             ? v.get<uint64_t>() <= 0xffffffffu
             : v.is_number_integer() && v.get<int64_t>() >= 0 && v.get<int64_t>() <= 0xffffffffll;
}

// v turned counter-clockwise by degrees.
Vec2 Turned(Vec2 v, float degrees) {
  // A quarter turn by 90 takes (1, 0) to (0, 1). The editor's angles run clockwise, so callers
  // pass them negated.
  const float radians = degrees * 3.14159265f / 180;
  return {v.x * std::cos(radians) - v.y * std::sin(radians),
          v.x * std::sin(radians) + v.y * std::cos(radians)};
}

bool Has(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

class MapReader {
 public:
  MapReader(const json& map, const std::string& file, TiledMap::Conversion& out)
      : map_(map), r_(file), out_(out) {}

  // The steps depend on each other: layers use the size from the header and the tilesets, and the
  // sound zones use the size and the map properties. A failure in an early step ends the run,
  // while failures inside layers are caught further down.
  void Run() {
    Guard([&] {
      if (!map_.is_object()) r_.Fail("", "expected a map object");
      ReadHeader();
      ReadTilesets();
      ReadMapProperties();
      ReadLayers(r_.Array(map_, "layers", "", true), "", {0, 0});
      AddSoundZones();
    });
    // Set outside the guard, so the scene is an object with an "objects" list even when reading
    // failed early.
    out_.scene = {{"objects", objects_}};
  }

 private:
  // The shared pointer keeps the tileset alive as long as the reader. TileRef and the collider
  // cells hold plain pointers into it and must not outlive it.
  struct TilesetRef {
    uint32_t firstGid;
    std::shared_ptr<TiledTileset> set;
  };
  struct TileRef {
    const TiledTileset* set = nullptr;
    const TiledTileset::Tile* tile = nullptr;
    bool flipX = false, flipY = false;
  };
  using Origins = std::vector<std::pair<std::string, std::string>>;  // relative scene path -> map path

  // Marks how far one mistake reaches: the rest of f is skipped, its message is recorded, and the
  // caller carries on. Whatever f emitted before failing stays in objects_. Exceptions other than
  // JsonReader::Failure pass through.
  template <class F>
  void Guard(F&& f) {
    try {
      f();
    } catch (const JsonReader::Failure& failure) {
      out_.errors.push_back(failure.message);
    }
  }

  void ReadHeader() {
    if (r_.TextOr(map_, "orientation", "", "orthogonal") != "orthogonal")
      r_.Fail("/orientation", "only orthogonal maps are supported");
    if (r_.Bool(map_, "infinite", "", false))
      r_.Fail("/infinite", "infinite maps are not supported: untick \"Infinite\" in the map's properties");
    if (r_.Whole(map_, "tilewidth", "", 1) != kTilePixels ||
        r_.Whole(map_, "tileheight", "", 1) != kTilePixels)
      r_.Fail("/tilewidth", "tiles must be 16 by 16 pixels (16 pixels are one world unit)");
    width_ = r_.Whole(map_, "width", "", 1);
    height_ = r_.Whole(map_, "height", "", 1);
    // The product is taken in 64 bits because two large ints could overflow. The limit is 16777216
    // cells, which a map of 4096 by 4096 just meets.
    if (int64_t(width_) * height_ > 1 << 24) r_.Fail("/width", "the map is too large");
    if (map_.contains("backgroundcolor"))
      backgroundColor_ = ContentColor(r_.TextOr(map_, "backgroundcolor", "", ""));
  }

  void ReadTilesets() {
    const json& list = r_.Array(map_, "tilesets", "", false);
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string at = "/tilesets/" + std::to_string(i);
      const uint32_t first = static_cast<uint32_t>(r_.Whole(list[i], "firstgid", at, 1));
      // A tileset without "source" is embedded in the map and is read from the map's own JSON, so
      // its errors carry paths inside the map. One with a source is loaded through Assets by its
      // content path.
      if (!list[i].contains("source")) {
        tilesets_.push_back({first, TiledTileset::Read(r_, list[i], at)});
        continue;
      }
      const std::string source = r_.Text(list[i], "source", at);
      const std::string path = ResolveContentPath(r_.file(), source);
      if (path.empty()) r_.Fail(at + "/source", "tileset \"" + source + "\" lies outside the content folder");
      // The length is tested first because size() - 4 would wrap around on a shorter path and make
      // substr throw.
      if (path.size() < 4 || path.substr(path.size() - 4) != ".tsj")
        r_.Fail(at + "/source", "tileset \"" + source + "\" is not saved as JSON: save it as .tsj");
      std::string error;
      auto set = Assets::Get<TiledTileset>(path, error);
      if (!set) r_.Fail(at + "/source", error);
      tilesets_.push_back({first, set});
    }
  }

  // A gid (with the editor's flip bits) as a tile; fails for a gid in no tileset.
  TileRef Tile(uint32_t gid, const std::string& at) const {
    // Tested before the number is masked, because the mask drops these bits and the tile would
    // then appear unturned without any message.
    if (gid & (kFlipDiagonal | kHexRotate)) r_.Fail(at, "rotated tiles are not supported: flip them instead");
    TileRef ref;
    ref.flipX = gid & kFlipX;
    ref.flipY = gid & kFlipY;
    const uint32_t id = gid & kGidMask;
    const TilesetRef* owner = nullptr;
    // The owner is the tileset with the highest first number not above the id, whatever the order
    // of the list. With first numbers 1 and 101, id 120 belongs to the second set and is its tile
    // 19. Id 0 has no owner and fails, so tile layers skip empty cells before calling.
    for (auto& t : tilesets_)
      if (t.firstGid <= id && (!owner || t.firstGid > owner->firstGid)) owner = &t;
    if (owner) ref.tile = owner->set->Find(static_cast<int>(id - owner->firstGid));
    if (!ref.tile) r_.Fail(at, "tile " + std::to_string(id) + " is in no tileset of the map");
    ref.set = owner->set.get();
    return ref;
  }

  // The sprite path content uses for a tile: its "sprite" property, else the tile itself.
  std::string SpriteOf(const TileRef& t) const {
    if (auto* p = FindTiledProperty(t.tile->properties, "sprite"); p && p->value.is_string()) return p->value;
    // A tileset with an empty "at" is a file that can be loaded again by path, so its tile is
    // named by file and id.
    if (t.set->at.empty()) return t.set->path + "#" + std::to_string(t.tile->id);
    // An embedded tileset's tiles are no files of their own: they are handed over made.
    const std::string name = t.set->path + "#" + t.set->at + "#" + std::to_string(t.tile->id);
    // The name includes the set's place in the map, which keeps tiles with equal ids in two
    // embedded tilesets apart. The sprite has to be handed over before the scene is built, as the
    // scene refers to it by name only.
    Assets::Put(name, t.tile->sprite);
    return name;
  }

  void ReadMapProperties() {
    // A name other than the two known ones is an error, so a misspelt property does not pass in
    // silence. If a name occurs twice, the later value replaces the earlier.
    for (auto& p : ReadTiledProperties(r_, map_, "")) {
      if (p.name != "music" && p.name != "ambience")
        r_.Fail(p.at, "unknown map property \"" + p.name + "\" (music, ambience)");
      if (!p.value.is_string()) r_.Fail(p.at, "expected the content path of a sound");
      (p.name == "music" ? music_ : ambience_) = p;
    }
  }

  // A zone over the whole map that plays the sound, made from the zone template.
  void AddSoundZone(const std::optional<TiledProperty>& p, const char* templatePath) {
    if (!p) return;
    json entry = {{"template", templatePath}, {"position", {Num(width_ / 2.0), Num(height_ / 2.0)}}};
    Origins origins = {{"", p->at}};
    // The sound goes in like a property set in the editor: ApplyProperty finds the one component
    // on the template's root with a "sound" field, and fails if there is none or more than one.
    ApplyProperty(entry, RootComponents(templatePath), {"sound", "string", p->value, p->at}, origins);
    // The box is centred on the map, so the margin is added twice. A map of 40 by 20 gets its zone
    // at (20, 10) with a size of 60 by 40.
    entry["overrides"]["BoxCollider2D"]["size"] = {Num(static_cast<float>(width_) + 2 * kZoneMargin),
                                                   Num(static_cast<float>(height_) + 2 * kZoneMargin)};
    Emit(std::move(entry), origins);
  }
  void AddSoundZones() {
    AddSoundZone(music_, kMusicZone);
    AddSoundZone(ambience_, kAmbienceZone);
  }

  void Emit(json entry, const Origins& origins) {
    // The list's length before the push is the index the entry will get, so the paths must be
    // built first. A relative path "/tag" of the fifth object is recorded as "/objects/4/tag".
    const std::string base = "/objects/" + std::to_string(objects_.size());
    for (auto& [scenePath, mapPath] : origins) out_.origins.push_back({base + scenePath, mapPath});
    objects_.push_back(std::move(entry));
  }

  // --- layers ----------------------------------------------------------------------

  void ReadLayers(const json& layers, const std::string& at, Vec2 offset) {
    for (size_t i = 0; i < layers.size(); ++i) {
      const std::string lat = at + "/layers/" + std::to_string(i);
      // Every layer has its own guard, also inside a group, so one bad layer does not hide the
      // mistakes in its neighbours.
      Guard([&] {
        const json& layer = layers[i];
        if (!layer.is_object()) r_.Fail(lat, "expected a layer object");
        // Offsets are in pixels and add up through nested groups. The editor's y grows downwards
        // and the scene's upwards, hence the minus: an offsety of 32 moves the layer 2 units down.
        const Vec2 here =
            offset + Vec2{r_.Number(layer, "offsetx", lat, 0), -r_.Number(layer, "offsety", lat, 0)} /
                         float(kTilePixels);
        const std::string type = r_.Text(layer, "type", lat);
        if (type == "tilelayer")
          ReadTileLayer(layer, lat, here);
        else if (type == "objectgroup")
          ReadObjectLayer(layer, lat, here);
        else if (type == "imagelayer")
          ReadImageLayer(layer, lat, here);
        else if (type == "group")
          ReadLayers(r_.Array(layer, "layers", lat, false), lat, here);
        else
          r_.Fail(lat + "/type", "unknown layer type \"" + type + "\"");
      });
    }
  }

  // Sorting of a layer's pictures: "sortingLayer" and "sortingOrder" properties.
  json Renderer(const std::string& sprite, const std::vector<TiledProperty>& props) const {
    // Other properties are passed over here, as the callers check names themselves. An order of 0
    // is left out of the component.
    json renderer = {{"type", "SpriteRenderer"}, {"sprite", sprite}};
    for (auto& p : props) {
      if (p.name == "sortingOrder" && p.value.is_number_integer() && p.value != 0)
        renderer["sortingOrder"] = p.value;
      else if (p.name == "sortingLayer" && p.value.is_string())
        renderer["sortingLayer"] = p.value;
    }
    return renderer;
  }

  static void OnlyProperties(const JsonReader& r, const std::vector<TiledProperty>& props,
                             std::initializer_list<const char*> names) {
    for (auto& p : props) {
      bool known = false;
      std::string list;
      for (const char* n : names) {
        known = known || p.name == n;
        list += (list.empty() ? "" : ", ") + std::string(n);
      }
      if (!known) r.Fail(p.at, "unknown layer property \"" + p.name + "\" (" + list + ")");
    }
  }

  std::vector<uint32_t> TileData(const json& layer, const std::string& at, int count) const {
    // A plain number array may come without an encoding, so a missing one is taken as "csv".
    const std::string encoding = r_.TextOr(layer, "encoding", at, "csv");
    const std::string compression = r_.TextOr(layer, "compression", at, "");
    if (layer.contains("chunks")) r_.Fail(at + "/chunks", "infinite maps are not supported");
    if (!compression.empty())
      r_.Fail(at + "/compression",
              "compression \"" + compression +
                  "\" is not supported: save the tile layer format as CSV or uncompressed Base64");
    std::vector<uint32_t> data;
    const json& d = r_.Require(layer, "data", at);
    if (encoding == "csv") {
      if (!d.is_array()) r_.Fail(at + "/data", "expected an array of tile numbers");
      for (size_t i = 0; i < d.size(); ++i) {
        if (!IsTileNumber(d[i])) r_.Fail(at + "/data/" + std::to_string(i), "expected a tile number");
        data.push_back(static_cast<uint32_t>(d[i].get<int64_t>()));
      }
    } else if (encoding == "base64") {
      if (!d.is_string()) r_.Fail(at + "/data", "expected Base64 text");
      data = Base64Words(d.get<std::string>(), at + "/data");
    } else {
      r_.Fail(at + "/encoding", "unknown encoding \"" + encoding + "\"");
    }
    // ReadTileLayer works out columns and rows from the index and sizes its cells by this list, so
    // the count must match exactly or cells would land outside the grid.
    if (data.size() != static_cast<size_t>(count))
      r_.Fail(at + "/data",
              "expected " + std::to_string(count) + " tiles, got " + std::to_string(data.size()));
    return data;
  }

  std::vector<uint32_t> Base64Words(const std::string& text, const std::string& at) const {
    static const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<uint8_t> bytes;
    uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
      // Padding and white space carry no bits. Bits left over at the end are dropped, so padding
      // need not be counted.
      if (c == '=' || std::isspace(static_cast<unsigned char>(c))) continue;
      const auto v = kAlphabet.find(c);
      if (v == std::string::npos) r_.Fail(at, "not Base64 text");
      bits = bits << 6 | static_cast<uint32_t>(v);
      // Each character adds six bits, and a byte is taken from the top once eight are waiting.
      // Over four characters the waiting count goes 6, 12, 10, 8, which gives three bytes and
      // leaves 4, 2 and then 0 bits. Older bits stay higher up in the word and fall away in the
      // cast to uint8_t.
      if ((count += 6) >= 8) bytes.push_back(static_cast<uint8_t>(bits >> (count -= 8)));
    }
    if (bytes.size() % 4) r_.Fail(at, "Base64 data is not whole tile numbers");
    std::vector<uint32_t> words;
    // The lowest byte comes first: 05 00 00 80 reads as 0x80000005, tile 5 with the x flip.
    // Putting the word together by shifts makes the result independent of the machine's byte
    // order.
    for (size_t i = 0; i < bytes.size(); i += 4)
      words.push_back(uint32_t(bytes[i]) | uint32_t(bytes[i + 1]) << 8 | uint32_t(bytes[i + 2]) << 16 |
                      uint32_t(bytes[i + 3]) << 24);
    return words;
  }

  void ReadTileLayer(const json& layer, const std::string& at, Vec2 offset) {
    const auto props = ReadTiledProperties(r_, layer, at);
    OnlyProperties(r_, props, {"sortingOrder", "sortingLayer", "collision"});
    const auto* collision = FindTiledProperty(props, "collision");
    // A layer collides unless "collision" is exactly false; leaving the property out means it
    // does.
    const bool collides = !collision || collision->value != false;
    const int w = r_.Whole(layer, "width", at, 1), h = r_.Whole(layer, "height", at, 1);
    const auto data = TileData(layer, at, w * h);
    const std::string name = r_.TextOr(layer, "name", at, "Tiles");
    std::vector<TileColliders::Cell> cells(data.size());
    json tiles = json::array();
    for (size_t i = 0; i < data.size(); ++i) {
      // Tile number 0 is an empty cell. It gets no picture, and its entry in cells keeps the null
      // tile.
      if (!data[i]) continue;
      const TileRef t = Tile(data[i], at + "/data/" + std::to_string(i));
      // The file lists rows from the top. In a layer 4 wide and 3 high, index 1 is x 1, y 2 and
      // goes to cell 9, while index 9 is x 1, y 0.
      const int x = static_cast<int>(i) % w, y = h - 1 - static_cast<int>(i) / w;  // row 0 at the bottom
      cells[static_cast<size_t>(y * w + x)] = {t.tile, t.flipX, t.flipY};
      // Flipped in place: the picture mirrors about its own middle, as the editor shows it.
      const Vec2 size = t.tile->sprite->worldSize();
      json renderer = Renderer(SpriteOf(t), props);
      if (t.flipX) renderer["flipX"] = true;
      if (t.flipY) renderer["flipY"] = true;
      // A flipped tile is moved by its full size because mirroring turns the picture over at its
      // position: one unit wide in column 3, it is placed at x 4 and covers 3 to 4 again.
      // Positions are relative to the layer object, which carries the offset.
      tiles.push_back({{"position",
                        {Num(static_cast<float>(x) + (t.flipX ? size.x : 0)),
                         Num(static_cast<float>(y) + (t.flipY ? size.y : 0))}},
                       {"components", json::array({renderer})}});
    }
    if (!tiles.empty())
      Emit({{"name", name}, {"position", {Num(offset.x), Num(offset.y)}}, {"children", tiles}}, {{"", at}});
    if (collides) AddColliders(w, h, std::move(cells), at, offset);
  }

  void AddColliders(int w, int h, std::vector<TileColliders::Cell> cells, const std::string& at,
                    Vec2 offset) {
    // The cells hold pointers to tiles owned by tilesets_, which outlives this local merger.
    TileColliders merger(w, h, std::move(cells));
    TileColliders::Groups groups;
    int px = 0, py = 0;
    std::string problem;
    // The problem cell counts rows from the bottom, so it is turned back into the file's index: in
    // a layer 4 wide and 3 high, cell (1, 2) is data entry 1.
    if (!merger.Build(groups, px, py, problem))
      r_.Fail(at + "/data/" + std::to_string((h - 1 - py) * w + px), problem);
    for (auto& [className, colliders] : groups) {
      json entry = {{"position", {Num(offset.x), Num(offset.y)}}, {"components", colliders}};
      // Each class gets one object with all its colliders. Tiles without a class form the plain
      // ground; a named class is a template to which the merged colliders are added as components.
      if (className.empty()) {
        entry["name"] = "Ground";
        entry["layer"] = 8;  // ground: bombs explode on it
      } else {
        entry["template"] = CheckedTemplate(className, at);
      }
      Emit(std::move(entry), {{"", at}});
    }
  }

  std::string CheckedTemplate(const std::string& className, const std::string& at) const {
    const std::string path = TemplateOf(className);
    // A slash is refused so that a class names a template directly in the templates folder and not
    // in one below it. Testing existence here reports the mistake at the map's own path.
    if (className.find('/') != std::string::npos || !Assets::IsSafePath(path) || !Assets::Exists(path))
      r_.Fail(at, "class \"" + className + "\" names no template (expected " + path + ")");
    return path;
  }

  void ReadImageLayer(const json& layer, const std::string& at, Vec2 offset) {
    const auto props = ReadTiledProperties(r_, layer, at);
    const std::string relative = r_.Text(layer, "image", at);
    const std::string image = ResolveContentPath(r_.file(), relative);
    if (image.empty()) r_.Fail(at + "/image", "image \"" + relative + "\" lies outside the content folder");
    int w = 0, h = 0;
    if (!Assets::Exists(image)) r_.Fail(at + "/image", "missing image \"" + image + "\"");
    if (!ReadPngSize(Assets::FullPath(image), w, h))
      r_.Fail(at + "/image", "\"" + image + "\" is not a PNG image");
    float scale = 1;
    bool repeat = false;
    // Properties are split by where they go: sorting to the renderer of every copy, and fields to
    // the components on the parallax layer template's root, where an unknown name fails.
    std::vector<TiledProperty> fields, sorting;
    for (auto& p : props) {
      if (p.name == "scale") {
        if (!p.value.is_number() || p.value.get<float>() <= 0) r_.Fail(p.at, "expected a number above 0");
        scale = p.value.get<float>();
      } else if (p.name == "repeat") {
        if (!p.value.is_boolean()) r_.Fail(p.at, "expected true or false");
        repeat = p.value.get<bool>();
      } else if (p.name == "sortingOrder" || p.name == "sortingLayer") {
        sorting.push_back(p);
      } else {
        fields.push_back(p);
      }
    }
    // Without an order of its own, an image layer gets the number of image layers read before it,
    // so the third gets 2 and the editor's stacking is carried over.
    if (!FindTiledProperty(sorting, "sortingOrder"))
      sorting.push_back({"sortingOrder", "int", imageLayers_, at});
    if (!FindTiledProperty(sorting, "sortingLayer"))
      sorting.push_back({"sortingLayer", "string", "Background", at});
    // Repeated across the map and a screen more on either side.
    const float width = static_cast<float>(w) * scale / kTilePixels;
    // The first copy starts one width left of the layer's offset. With a map 40 wide and a picture
    // 16 wide this gives 2 + 3 = 5 copies, from -16 to 64. Without repeat there is one copy at the
    // offset.
    const int copies = repeat ? static_cast<int>(static_cast<float>(width_) / width) + 3 : 1;
    json children = json::array();
    for (int i = 0; i < copies; ++i) {
      json copy = {{"position", {Num(offset.x + (repeat ? static_cast<float>(i - 1) * width : 0)), 0}},
                   {"components", json::array({Renderer(image, sorting)})}};
      if (scale != 1) copy["scale"] = {Num(scale), Num(scale), 1};
      children.push_back(std::move(copy));
    }
    // The editor places the image by its top edge, so its height is taken off to get the bottom.
    // At scale 1, a picture 180 pixels high on a map 20 high has its bottom at 20 - 11.25 = 8.75.
    const float bottom = static_cast<float>(height_) + offset.y - static_cast<float>(h) * scale / kTilePixels;
    json entry = {{"template", kParallaxLayer},
                  {"name", r_.TextOr(layer, "name", at, "Layer")},
                  {"position", {0, Num(bottom)}},
                  {"children", children}};
    Origins origins = {{"", at}};
    const auto components = RootComponents(kParallaxLayer);
    // Properties are applied before AddToBackground, so a layer that fails here adds nothing to
    // the scene.
    for (auto& p : fields) ApplyProperty(entry, components, p, origins);
    AddToBackground(std::move(entry), origins);
    ++imageLayers_;
  }

  // Image layers become the layers of one parallax background, made where the first one is.
  void AddToBackground(json layer, const Origins& origins) {
    // The background is kept as an index and not as a reference, because objects_ may move its
    // elements when later objects are pushed.
    if (background_ < 0) {
      background_ = static_cast<int>(objects_.size());
      Emit({{"template", kParallaxBackground}, {"children", json::array()}}, {});
    }
    json& children = objects_[static_cast<size_t>(background_)]["children"];
    // The layer is no top-level object, so Emit's paths would be wrong for it. Its path runs
    // through the background's children and must likewise be built before the push.
    const std::string base =
        "/objects/" + std::to_string(background_) + "/children/" + std::to_string(children.size());
    for (auto& [scenePath, mapPath] : origins) out_.origins.push_back({base + scenePath, mapPath});
    children.push_back(std::move(layer));
  }

  // --- objects ---------------------------------------------------------------------

  void ReadObjectLayer(const json& layer, const std::string& at, Vec2 offset) {
    const auto props = ReadTiledProperties(r_, layer, at);
    OnlyProperties(r_, props, {"sortingOrder", "sortingLayer"});
    const json& objects = r_.Array(layer, "objects", at, false);
    // A guard for each object lets one pass report the mistakes of them all.
    for (size_t i = 0; i < objects.size(); ++i)
      Guard([&] { ReadObject(objects[i], at + "/objects/" + std::to_string(i), offset, props); });
  }

  // Where the object's own position lies, in world units, and how it is turned and scaled.
  struct Placement {
    Vec2 position;
    float rotation = 0;  // counter-clockwise
    // A negative factor mirrors the object, which is how a flipped tile object is expressed.
    Vec2 scale{1, 1};
  };

  // The editor places a tile object by a corner of its picture (the tileset's alignment)
  // and turns it clockwise about that point; the game object sits at the template's
  // origin on the picture (the tile's "originX", "originY": fractions from left and bottom).
  Placement PlaceTileObject(const json& o, const std::string& at, const TileRef& t, Vec2 anchor) const {
    Placement p;
    p.rotation = -r_.Number(o, "rotation", at, 0);
    const Vec2 picture = t.tile->sprite->worldSize();
    // The size drawn in the editor may differ from the picture's. A picture 16 pixels wide drawn
    // 32 wide gives w 2 and a scale of 2; without a size in the file the scale is 1.
    const float w = r_.Number(o, "width", at, picture.x * kTilePixels) / kTilePixels;
    const float h = r_.Number(o, "height", at, picture.y * kTilePixels) / kTilePixels;
    p.scale = {w / picture.x * (t.flipX ? -1.0f : 1.0f), h / picture.y * (t.flipY ? -1.0f : 1.0f)};
    Vec2 origin = Origin(*t.tile);
    // Mirroring moves the origin to the other side of the picture, so one at 0.25 from the left is
    // then at 0.75.
    if (t.flipX) origin.x = 1 - origin.x;
    if (t.flipY) origin.y = 1 - origin.y;
    // The way from the editor's corner to the origin, measured before turning. With w 2, the
    // corner at the bottom left and the origin at (0.5, 0) it is (1, 0); an editor rotation of 90
    // turns it to (0, -1), so the object lies one unit below the anchor.
    const Vec2 along{(origin.x - t.set->objectAnchor.x) * w, (origin.y - t.set->objectAnchor.y) * h};
    p.position = anchor + Turned(along, p.rotation);
    return p;
  }

  // Later sources win: the bottom middle, then the pivot of the sprite named by the tile, then
  // originX and originY, each for its own axis. A sprite that cannot be loaded leaves the default.
  Vec2 Origin(const TiledTileset::Tile& tile) const {
    Vec2 origin{0.5f, 0};  // standing on its bottom middle
    if (auto* s = FindTiledProperty(tile.properties, "sprite"); s && s->value.is_string()) {
      std::string error;
      if (auto sprite = Assets::Get<Sprite>(s->value.get<std::string>(), error)) origin = sprite->pivot;
    }
    if (auto* x = FindTiledProperty(tile.properties, "originX"); x && x->value.is_number())
      origin.x = x->value;
    if (auto* y = FindTiledProperty(tile.properties, "originY"); y && y->value.is_number())
      origin.y = y->value;
    return origin;
  }

  void ReadObject(const json& o, const std::string& at, Vec2 offset,
                  const std::vector<TiledProperty>& layerProps) {
    if (!o.is_object()) r_.Fail(at, "expected an object");
    if (o.contains("template"))
      r_.Fail(at + "/template",
              "the editor's object templates are not supported: give the object a class instead");
    if (o.contains("text")) r_.Fail(at + "/text", "text objects are not supported");
    const int id = r_.Whole(o, "id", at, 1);
    // Pixels from the top become units from the bottom. On a map 20 high, y 48 gives (320 - 48) /
    // 16 = 17.
    const Vec2 anchor =
        offset + Vec2{r_.Number(o, "x", at, 0),
                      static_cast<float>(height_) * float(kTilePixels) - r_.Number(o, "y", at, 0)} /
                     float(kTilePixels);
    std::optional<TileRef> tile;
    if (o.contains("gid")) {
      const json& g = o["gid"];
      if (!IsTileNumber(g)) r_.Fail(at + "/gid", "expected a tile number");
      tile = Tile(static_cast<uint32_t>(g.get<int64_t>()), at + "/gid");
    }
    // The class may stand under "class" or "type", and the first of them present is used. An
    // object's own class goes before that of its tile, and classAt follows the choice so that
    // errors point to the right entry.
    std::string className = r_.TextOr(o, "class", at, r_.TextOr(o, "type", at, ""));
    std::string classAt = at + (o.contains("class") ? "/class" : "/type");
    if (className.empty() && tile) {
      className = tile->tile->className;
      classAt = at + "/gid";
    }
    Placement place;
    place.rotation = -r_.Number(o, "rotation", at, 0);
    const float w = r_.Number(o, "width", at, 0) / kTilePixels,
                h = r_.Number(o, "height", at, 0) / kTilePixels;
    // A rectangle has no mark of its own in the file: it is what remains when no other shape is
    // named and both sides are above 0. Only rectangles pass their size on to a BoxCollider2D.
    const bool rectangle = !tile && !o.contains("point") && !o.contains("ellipse") &&
                           !o.contains("polygon") && !o.contains("polyline") && w > 0 && h > 0;
    if (tile) {
      place = PlaceTileObject(o, at, *tile, anchor);
    } else if (rectangle || r_.Bool(o, "ellipse", at, false)) {
      // The editor turns a shape about its top left corner, so the way to the middle has to turn
      // with it. Unturned, a 4 by 2 rectangle at (10, 17) has its middle at (12, 16).
      place.position = anchor + Turned({w / 2, -h / 2}, place.rotation);  // the middle
    } else {
      place.position = anchor;
    }
    json entry = {{"id", std::to_string(id)}};
    Origins origins = {{"", at}};
    std::vector<std::string> components;
    if (!className.empty()) {
      entry["template"] = CheckedTemplate(className, classAt);
      components = RootComponents(entry["template"]);
      // Moves the object back by the collider's offset so that the box, not the object, is centred
      // on the drawing. With an offset of (0, 1) and a middle at (12, 16), the object goes to (12,
      // 15).
      if (rectangle) place.position = place.position - BoxOffset(entry["template"]);
    } else if (tile) {
      entry["name"] = "Decoration";
      entry["components"] = json::array({Renderer(SpriteOf(*tile), layerProps)});
    }
    if (auto name = r_.TextOr(o, "name", at, ""); !name.empty()) entry["name"] = name;
    entry["position"] = {Num(place.position.x), Num(place.position.y)};
    if (const float z = className.empty() ? 0 : TemplateDepth(entry["template"]); z != 0)
      entry["position"].push_back(Num(z));
    if (place.rotation != 0) entry["rotation"] = Num(place.rotation);
    if (place.scale.x != 1 || place.scale.y != 1)
      entry["scale"] = {Num(place.scale.x), Num(place.scale.y), 1};
    for (auto& p : ReadTiledProperties(r_, o, at)) {
      // These three belong to the object itself, so they are written straight into the entry and
      // are allowed without a class. They are tested first, so a component's field of the same
      // name is reached only through a class property.
      if (p.name == "active" || p.name == "tag" || p.name == "layer") {
        entry[p.name] = p.value;
        origins.push_back({"/" + p.name, p.at});
      } else if (className.empty()) {
        r_.Fail(p.at, "property \"" + p.name +
                          "\" needs a class: an object without one takes only active, tag and layer");
      } else {
        ApplyProperty(entry, components, p, origins);
      }
    }
    // The drawn size is used only if no property has set one, so this must follow the property
    // loop. The lookup with [] creates empty entries on the way, which RemoveEmptyOverrides clears
    // afterwards.
    if (rectangle && Has(components, "BoxCollider2D") &&
        !entry["overrides"]["BoxCollider2D"].contains("size"))
      entry["overrides"]["BoxCollider2D"]["size"] = {Num(w), Num(h)};
    // The map's background colour goes to objects with a Camera on the template's root, unless the
    // object sets that colour itself.
    if (!backgroundColor_.empty() && Has(components, "Camera") &&
        !entry["overrides"]["Camera"].contains("backgroundColor"))
      entry["overrides"]["Camera"]["backgroundColor"] = backgroundColor_;
    RemoveEmptyOverrides(entry);
    Emit(std::move(entry), origins);
  }

  static void RemoveEmptyOverrides(json& entry) {
    if (!entry.contains("overrides")) return;
    // Erasing returns the next valid iterator, so the loop advances in one way or the other and
    // never uses an erased one. Only nulls left by lookups go; components with fields stay.
    for (auto it = entry["overrides"].begin(); it != entry["overrides"].end();)
      it = it->is_null() ? entry["overrides"].erase(it) : std::next(it);
    if (entry["overrides"].empty()) entry.erase("overrides");
  }

  // A custom property of a template instance: a class property named after a component
  // sets that component's fields; a plain one sets the field of that name on the one
  // root component that has it.
  void ApplyProperty(json& entry, const std::vector<std::string>& components, const TiledProperty& p,
                     Origins& origins) const {
    if (p.type == "class" || p.value.is_object()) {
      const ComponentType* type = ComponentRegistry::Find(p.name);
      // The component must be both a registered type and on the template's root, because an
      // override has nothing to act on otherwise.
      if (!type || !Has(components, p.name))
        r_.Fail(p.at, "the template has no component \"" + p.name + "\" on its root");
      if (!p.value.is_object()) r_.Fail(p.at, "expected the fields of " + p.name);
      origins.push_back({"/overrides/" + p.name, p.at});
      for (auto& [member, value] : p.value.items())
        SetField(entry, *type, member, value, p.at + "/" + member);
      return;
    }
    const ComponentType* owner = nullptr;
    for (auto& name : components) {
      const ComponentType* type = ComponentRegistry::Find(name);
      // A type can be listed twice when a template repeats a component of the one it copies.
      // Comparing with the owner keeps this from being reported as two components sharing a field.
      if (!type || !type->FindField(p.name) || type == owner) continue;
      if (owner)
        r_.Fail(p.at, "both " + owner->name + " and " + type->name + " have a field \"" + p.name +
                          "\": use a class property named after the component");
      owner = type;
    }
    if (!owner) r_.Fail(p.at, "no component on the template's root has a field \"" + p.name + "\"");
    origins.push_back({"/overrides/" + owner->name + "/" + p.name, p.at});
    SetField(entry, *owner, p.name, p.value, p.at);
  }

  void SetField(json& entry, const ComponentType& type, const std::string& member, const json& value,
                const std::string& at) const {
    const FieldInfo* field = type.FindField(member);
    if (!field) r_.Fail(at, "unknown field \"" + member + "\" of " + type.name);
    // No value means the property is unset in the editor, and the template's value stays. A JSON
    // null is a value and is written.
    if (auto v = FieldValue(r_, *field, value, at)) entry["overrides"][type.name][member] = *v;
  }

  // Held by reference, so the map document must live as long as the reader.
  const json& map_;
  JsonReader r_;
  TiledMap::Conversion& out_;
  json objects_ = json::array();
  std::vector<TilesetRef> tilesets_;
  int width_ = 0, height_ = 0;
  std::string backgroundColor_;
  std::optional<TiledProperty> music_, ambience_;
  // Index of the parallax background in objects_, or -1 until the first image layer is added.
  int background_ = -1;
  int imageLayers_ = 0;
};

// The longest recorded scene path that the problem's path starts with, as its map path.
std::string Translate(const TiledMap::Conversion& c, const std::string& scenePath) {
  const std::pair<std::string, std::string>* best = nullptr;
  for (auto& o : c.origins) {
    const std::string& prefix = o.first;
    // A prefix must end where a path step ends, or "/objects/1" would also match
    // "/objects/12/name".
    const bool under = scenePath.compare(0, prefix.size(), prefix) == 0 &&
                       (scenePath.size() == prefix.size() || scenePath[prefix.size()] == '/');
    // The longest match is the most exact: a problem in an overridden field then points to the
    // property that set it and not just to the object. The rest of the scene path is appended to
    // the map path unchanged.
    if (under && (!best || prefix.size() > best->first.size())) best = &o;
  }
  if (!best) return scenePath;
  return best->second + scenePath.substr(best->first.size());
}

}  // namespace

TiledMap::Conversion TiledMap::Convert(const json& map, const std::string& path) {
  Conversion c;
  MapReader(map, path, c).Run();
  return c;
}

std::string TiledMap::MapProblem(const Conversion& c, const std::string& path, const std::string& problem) {
  // Problems read "<file>: <JSON path>: <what>"; the path is the converted document's.
  const std::string head = path + ": ";
  // Text that does not start with this file's name, or has no second ": " after the path, is
  // returned as it is, since there is no scene path in it to translate.
  if (problem.compare(0, head.size(), head) != 0) return problem;
  const auto end = problem.find(": ", head.size());
  if (end == std::string::npos) return problem;
  return head + Translate(c, problem.substr(head.size(), end - head.size())) + problem.substr(end);
}

SceneLoader::Result TiledMap::Build(const std::string& path) {
  SceneLoader::Result result;
  json doc;
  if (auto error = ReadJsonFile(Assets::FullPath(path), path, doc); !error.empty()) {
    result.errors = {error};
  } else {
    const Conversion c = Convert(doc, path);
    // The loader runs only on a map that converted without errors. Conversion errors already carry
    // map paths, so only the loader's need MapProblem.
    if (!c.errors.empty()) {
      result.errors = c.errors;
    } else {
      result = SceneLoader::BuildSceneJson(c.scene, path);
      for (auto& e : result.errors) e = MapProblem(c, path, e);
    }
  }
  // Either the whole map loads or nothing does: objects built before an error are dropped, and
  // error repeats the first entry of the list.
  if (!result.errors.empty()) {
    result.objects.clear();
    result.error = result.errors.front();
  }
  return result;
}
