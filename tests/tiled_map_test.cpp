/*
 * Checks that maps in the Tiled editor's JSON format turn into scene objects, colliders and
 * component fields, and that a broken map yields one exact message and no objects. Most tests
 * write a small map as rows of characters, run it through Build, then look objects up by name or
 * position in the result and compare their colliders as text. Build converts the map to scene
 * JSON, builds that, and turns any scene error back into a path inside the map. Positions are in
 * world units, 16 pixels each, with y counted up from the map's bottom. The last test goes the
 * other way and checks what is exported for the editor: object types with their values, and enum
 * types.
 */
#include <gtest/gtest.h>

#include "engine/content/SceneLoader.h"
#include "engine/content/TiledMap.h"
#include "engine/content/TiledProject.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine_test_world.h"

namespace {

using nlohmann::json;

// Fields of every kind a map's properties can set.
class TiledProbe : public Behaviour {
 public:
  enum class Mood { Calm, Angry };
  // The starting values differ from those the object test sets (count 1 against 3, speed 1 against
  // 2.5, flag false against true), so a property that is silently dropped fails the test.
  int count = 1;
  float speed = 1;
  bool flag = false;
  std::string label;
  Mood mood = Mood::Calm;
  Vec2 offset;
  Color tint;
  Ref<GameObject> target;
  std::vector<int> list;

  // The names given here are the keys that a map's properties must use. A key that matches none of
  // them is an error, as the "cuont" case below shows.
  static void Describe(TypeBuilder<TiledProbe>& t) {
    FIELD(t, count);
    FIELD(t, speed);
    FIELD(t, flag);
    FIELD(t, label);
    FIELD(t, mood);
    FIELD(t, offset);
    FIELD(t, tint);
    FIELD(t, target);
    FIELD(t, list);
  }
};

}  // namespace

// This stands outside the unnamed namespace because a template may only be specialized from a
// scope that encloses it. That is why the namespace is closed above and opened again below.
template <>
struct EnumNames<TiledProbe::Mood> {
  static const std::vector<std::pair<std::string, TiledProbe::Mood>>& Get() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. The order matters as well: the exported enum type is expected to list Calm before
    // Angry.
    static const std::vector<std::pair<std::string, TiledProbe::Mood>> names = {
        {"Calm", TiledProbe::Mood::Calm}, {"Angry", TiledProbe::Mood::Angry}};
    return names;
  }
};

namespace {

// Has no fields; a test only asks whether the object that received the solid tiles' colliders
// carries it.
class TiledSurface : public Behaviour {};
class TiledParallax : public Behaviour {
 public:
  // An image layer's property of the same name is expected to end up here.
  float parallaxFactor = 0;
  static void Describe(TypeBuilder<TiledParallax>& t) { FIELD(t, parallaxFactor); }
};
class TiledSound : public Behaviour {
 public:
  // Receives the path from the map's "music" property, on the object named Music.
  std::string sound;
  static void Describe(TypeBuilder<TiledSound>& t) { FIELD(t, sound); }
};
// Registration lets JSON refer to these classes by name, in the fixture's templates as well as in
// map properties such as "TiledProbe".
REGISTER_COMPONENT(TiledProbe);
REGISTER_COMPONENT(TiledSurface);
REGISTER_COMPONENT(TiledParallax);
REGISTER_COMPONENT(TiledSound);

// Build hands over the map as JSON, so this path serves as the prefix of the error messages and as
// the place that relative paths start from: "../tilesets/ground.tsj" seen from scenes/ is
// tilesets/ground.tsj.
const char* const kMap = "scenes/Test.tmj";

// A map of rows (top row first): '#' whole tile, '/' and '\' slopes, '=' plank; and the
// given object and image layers after the tile layer.
json Map(const std::vector<std::string>& rows, json extraLayers = json::array()) {
  // The width comes from the first row, so there must be at least one row, and rows of unequal
  // length would give a data count other than w * h, which the converter rejects.
  const int w = static_cast<int>(rows[0].size()), h = static_cast<int>(rows.size());
  json data = json::array();
  // The numbers are global tile ids: 0 is an empty cell, and 1 to 4 belong to the ground tileset,
  // whose firstgid is 1. The things tileset starts at 5, so a new ground tile character would need
  // that firstgid moved up.
  for (auto& row : rows)
    for (char c : row) data.push_back(c == '#' ? 1 : c == '/' ? 2 : c == '\\' ? 3 : c == '=' ? 4 : 0);
  // The tile layer is always layer 0, so extra layers start at index 1. The JSON paths in the
  // expected errors and the Probe helper depend on this order.
  json layers = {{{"type", "tilelayer"}, {"name", "Ground"}, {"width", w}, {"height", h}, {"data", data}}};
  for (auto& l : extraLayers) layers.push_back(l);
  return {{"orientation", "orthogonal"},
          {"width", w},
          {"height", h},
          {"tilewidth", 16},
          {"tileheight", 16},
          {"tilesets",
           {{{"firstgid", 1}, {"source", "../tilesets/ground.tsj"}},
            {{"firstgid", 5}, {"source", "../tilesets/things.tsj"}}}},
          {"layers", layers}};
}

// Returns a list holding one layer, not the bare layer, because Map appends the elements of what
// it is given.
json Objects(json objects) { return {{{"type", "objectgroup"}, {"name", "Things"}, {"objects", objects}}}; }

struct TiledMapTest : ::testing::Test {
  // The loaders below are static and are not handed this engine, yet it is built with the
  // fixture's content folder before each test body runs. GoogleTest makes a new fixture object for
  // each test, so each one gets its own engine.
  Engine engine{TestEngineOptions(TEST_FIXTURE_DIR "/tiled/content")};

  // Errors can come from two stages. If the conversion fails, the scene is not built and the
  // result keeps its empty object list. If building fails, the errors speak of the generated
  // scene, so MapProblem rewrites each one to point at the map. Either way r.error is the first
  // problem.
  SceneLoader::Result Build(const json& map) {
    auto c = TiledMap::Convert(map, kMap);
    SceneLoader::Result r;
    if (!c.errors.empty()) {
      r.errors = c.errors;
      r.error = c.errors.front();
      return r;
    }
    r = SceneLoader::BuildSceneJson(c.scene, kMap);
    for (auto& e : r.errors) e = TiledMap::MapProblem(c, kMap, e);
    if (!r.errors.empty()) r.error = r.errors.front();
    return r;
  }
  // Gives the first object of that name, or null. The pointer does not own the object, so the
  // result must be kept alive while it is used.
  static GameObject* Named(const SceneLoader::Result& r, const std::string& name) {
    for (auto& o : r.objects)
      if (o->name == name) return o.get();
    return nullptr;
  }
  // Writes a box as width, height, centre x, centre y and a polygon as its points in order. Boxes
  // are listed before polygons whatever the order of the components. Comparing text works because
  // the expected numbers, such as 1.8125, are exact in binary.
  static std::vector<std::string> Shapes(const GameObject& o) {
    std::vector<std::string> out;
    for (auto* b : o.GetComponents<BoxCollider2D>())
      out.push_back("box " + json({b->size.x, b->size.y, b->offset.x, b->offset.y}).dump());
    for (auto* p : o.GetComponents<PolygonCollider2D>()) {
      json points = json::array();
      for (Vec2 v : p->points) points.push_back({v.x, v.y});
      out.push_back("polygon " + points.dump());
    }
    return out;
  }
};

TEST_F(TiledMapTest, TilesAreDrawnFromTheirTilesetAndMergeIntoFewColliders) {
  auto r = Build(Map({"      ", " /##\\ ", "######"}));
  ASSERT_TRUE(r.ok()) << r.error;
  GameObject* tiles = Named(r, "Ground");
  ASSERT_NE(tiles, nullptr);
  // Four tiles in the middle row and six in the bottom one; blank cells make no child.
  ASSERT_EQ(tiles->transform().childCount(), 10u);
  auto* first = tiles->transform().GetChild(0)->gameObject();
  // The first tile that is not blank is the "/" in row 1, column 1. With three rows its lower edge
  // is at 3 - 1 - 1 = 1, hence (1, 1).
  EXPECT_EQ(first->transform().localPosition(), Vec3(1, 1, 0)) << "row 0 of the map is its top";
  auto* sprite = first->GetComponent<SpriteRenderer>()->sprite.get();
  EXPECT_EQ(sprite->texture, "images/ground.png");
  // "/" is global id 2, so it is tile 1 of the ground tileset. Its left edge is the margin of 1
  // plus one step of 16 + 1 pixels, which makes 18.
  EXPECT_EQ(sprite->x, 1 + 17) << "tile 1 of a grid with margin 1 and spacing 1";

  GameObject* solid = Named(r, "Solid");
  ASSERT_NE(solid, nullptr) << "the tiles' class names the template that takes their colliders";
  EXPECT_EQ(solid->layer(), 8);
  ASSERT_NE(solid->GetComponent<TiledSurface>(), nullptr);
  // The box is the bottom row, 6 by 1 around (3, 0.5). The "/" in column 1 rises from (1, 1) to
  // (2, 2) and takes in the whole tile to its right, up to x = 3. The "\" does the same with the
  // tile to its left, so neither of those two tiles appears in a box.
  EXPECT_EQ(Shapes(*solid), (std::vector<std::string>{"box [6.0,1.0,3.0,0.5]",
                                                      "polygon [[1.0,1.0],[3.0,1.0],[3.0,2.0],[2.0,2.0]]",
                                                      "polygon [[3.0,2.0],[3.0,1.0],[5.0,1.0],[4.0,2.0]]"}))
      << "one box per stack of equal rows, one outline per slope run, taking in the whole tile it meets";
}

TEST_F(TiledMapTest, SlopeRunsBecomeOneOutlineThatCoversTheTilesBelowAndTakesInTheTopTile) {
  auto r = Build(Map({"  /#", " /##", "/###"}));
  ASSERT_TRUE(r.ok()) << r.error;
  // Three slopes form one edge from (0, 0) to (3, 3), and the last column closes the shape at x =
  // 4. No box is left over, since the whole tiles already lie inside the outline.
  EXPECT_EQ(Shapes(*Named(r, "Solid")),
            (std::vector<std::string>{"polygon [[0.0,0.0],[4.0,0.0],[4.0,3.0],[3.0,3.0]]"}))
      << "the whole tiles under the slope and the column it tops out against are inside the outline";
}

TEST_F(TiledMapTest, PlanksJoinIntoOneBoxARunOnTheirTemplatesObject) {
  auto r = Build(Map({"===  ==", "       "}));
  ASSERT_TRUE(r.ok()) << r.error;
  GameObject* plank = Named(r, "Plank");
  ASSERT_NE(plank, nullptr);
  // Each plank is 0.375 units, or 6 pixels, thick and flush with the top of its tile: the row
  // spans y from 1 to 2, so the centre is 2 - 0.375 / 2 = 1.8125. The gap of two cells splits the
  // row into a run of three and a run of two.
  EXPECT_EQ(Shapes(*plank),
            (std::vector<std::string>{"box [3.0,0.375,1.5,1.8125]", "box [2.0,0.375,6.0,1.8125]"}));
}

TEST_F(TiledMapTest, SlopesMeetingInAPeakAreRefusedAtTheTile) {
  auto r = Build(Map({"/\\", "##"}));
  // The index counts cells row by row from the top left, so 1 is the "\", the second slope of the
  // pair.
  EXPECT_EQ(r.error,
            "scenes/Test.tmj: /layers/0/data/1: slopes meet in a peak: put a flat tile between them");
  EXPECT_TRUE(r.objects.empty());
}

TEST_F(TiledMapTest, ObjectsNameTemplatesByClassAndSetFieldsFromProperties) {
  // Four ways to place an object: a point, a rectangle, a tile whose class names a template, and a
  // plain tile. The first one's target is id 8, which comes later in the list, so a reference must
  // also work forwards. Vectors, colours and lists are given as text.
  json objects = {{{"id", 7},
                   {"type", "Probe"},
                   {"name", "Boxy"},
                   {"point", true},
                   {"x", 32},
                   {"y", 16},
                   {"properties",
                    {{{"name", "TiledProbe"},
                      {"type", "class"},
                      {"value",
                       {{"count", 3},
                        {"speed", 2.5},
                        {"flag", true},
                        {"label", "hi"},
                        {"mood", "Angry"},
                        {"offset", "0.5, -1"},
                        {"tint", "#80ff0000"},
                        {"target", 8},
                        {"list", "[1, 2]"}}}},
                     {{"name", "active"}, {"type", "bool"}, {"value", false}}}}},
                  {{"id", 8},
                   {"type", "Probe"},
                   {"x", 0},
                   {"y", 0},
                   {"width", 32},
                   {"height", 16},
                   {"properties", {{{"name", "label"}, {"type", "string"}, {"value", "by field name"}}}}},
                  {{"id", 9}, {"gid", 5}, {"x", 64}, {"y", 48}, {"width", 32}, {"height", 24}},
                  {{"id", 10}, {"gid", 6 | 0x80000000u}, {"x", 0}, {"y", 48}, {"width", 16}, {"height", 24}}};
  // The rows are blank, so no tile objects come first and r.objects follows the order of the list
  // above. The indices 1 to 3 used below rely on that.
  auto r = Build(Map({"    ", "    ", "    "}, Objects(objects)));
  ASSERT_TRUE(r.ok()) << r.error;
  GameObject* boxy = Named(r, "Boxy");
  ASSERT_NE(boxy, nullptr);
  EXPECT_EQ(boxy->transform().localPosition(), Vec3(2, 2, -3))
      << "y up from the map's bottom; the template's depth";
  EXPECT_FALSE(boxy->activeSelf());
  auto* p = boxy->GetComponent<TiledProbe>();
  EXPECT_EQ(p->count, 3);
  EXPECT_FLOAT_EQ(p->speed, 2.5f);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->label, "hi");
  EXPECT_EQ(p->mood, TiledProbe::Mood::Angry);
  EXPECT_EQ(p->offset, Vec2(0.5f, -1));
  EXPECT_EQ(p->tint, (Color{1, 0, 0, 128 / 255.0f})) << "the editor writes #AARRGGBB";
  EXPECT_EQ(p->list, (std::vector<int>{1, 2}));

  GameObject* zone = r.objects[1].get();
  EXPECT_EQ(p->target.get(), zone) << "object properties refer by object id";
  EXPECT_EQ(zone->GetComponent<TiledProbe>()->label, "by field name");
  // The rectangle spans 32 by 16 pixels from the top left, so its middle is (1, 2.5) in a map 3
  // units high. Taking off the template's collider offset of (0, 0.5) leaves (1, 2), and the
  // collider lands on the rectangle again.
  EXPECT_EQ(zone->transform().localPosition(), Vec3(1, 2, -3))
      << "a rectangle's middle, less the template's zone offset";
  EXPECT_EQ(zone->GetComponent<BoxCollider2D>()->size, Vec2(2, 1)) << "the rectangle is the zone";

  GameObject* stamped = r.objects[2].get();
  EXPECT_EQ(stamped->name, "Probe") << "a tile object takes its tile's class";
  // A tile object's x and y give its lower left corner, here (4, 0). It is 32 pixels wide at a
  // scale of 2, so the middle is one unit further right, at x = 5.
  EXPECT_EQ(stamped->transform().localPosition(), Vec3(5, 0.375f, -3))
      << "the tile's origin, on a picture drawn twice as large";
  EXPECT_EQ(stamped->transform().localScale(), Vec3(2, 1, 1));

  GameObject* decoration = r.objects[3].get();
  EXPECT_EQ(decoration->name, "Decoration");
  EXPECT_EQ(decoration->GetComponent<SpriteRenderer>()->sprite->texture, "images/crate.png");
  // Id 6 is the second tile of the things tileset, and the top bit added to it is the format's
  // horizontal flip flag. The corner is at (0, 0) and the width is one unit, so the middle is at x
  // = 0.5.
  EXPECT_EQ(decoration->transform().localPosition(), Vec3(0.5f, 0, 0));
  EXPECT_EQ(decoration->transform().localScale().x, -1) << "a flipped tile mirrors";
}

TEST_F(TiledMapTest, ImageLayersBecomeParallaxLayersAndMapPropertiesAddTheMusic) {
  json layers = {{{"type", "imagelayer"},
                  {"name", "Sky"},
                  {"image", "../images/sky.png"},
                  {"offsety", 8},
                  {"properties",
                   {{{"name", "parallaxFactor"}, {"type", "float"}, {"value", 3.5}},
                    {{"name", "repeat"}, {"type", "bool"}, {"value", true}},
                    {{"name", "scale"}, {"type", "float"}, {"value", 2}}}}}};
  json map = Map({"    ", "    "}, layers);
  map["properties"] = {{{"name", "music"}, {"type", "string"}, {"value", "music/level.ogg"}}};
  auto r = Build(map);
  ASSERT_TRUE(r.ok()) << r.error;
  GameObject* sky = Named(r, "Sky");
  ASSERT_NE(sky, nullptr);
  EXPECT_EQ(sky->parent(), Named(r, "Background"));
  EXPECT_FLOAT_EQ(sky->GetComponent<TiledParallax>()->parallaxFactor, 3.5f);
  // The map's top is at 2 and the 8 pixel offset lowers the picture by 0.5 to 1.5. Drawn 2 units
  // high, its bottom is then at -0.5.
  EXPECT_EQ(sky->transform().localPosition(), Vec3(0, -0.5f, 0))
      << "its bottom, from the top less the offset";
  ASSERT_EQ(sky->transform().childCount(), 4u) << "copies over the map and a screen more either side";
  auto* copy = sky->transform().GetChild(0)->gameObject();
  EXPECT_EQ(copy->transform().localPosition(), Vec3(-4, 0, 0));
  // The layer's scale is expected on the copies.
  EXPECT_EQ(copy->transform().localScale(), Vec3(2, 2, 1));
  EXPECT_EQ(copy->GetComponent<SpriteRenderer>()->sprite->texture, "images/sky.png");
  EXPECT_EQ(copy->GetComponent<SpriteRenderer>()->sortingLayer, SortingLayer::Background);

  GameObject* music = Named(r, "Music");
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->GetComponent<TiledSound>()->sound, "music/level.ogg");
  // The map is 4 by 2 units, so the collider reaches 10 units past it on each side: 4 + 20 by 2 +
  // 20.
  EXPECT_EQ(music->GetComponent<BoxCollider2D>()->size, Vec2(24, 22)) << "the whole map and a margin";
}

TEST_F(TiledMapTest, AMapWrittenByHandFromTheEditorsDocumentedFormatLoads) {
  // Loads a file through BuildScene instead of the Build helper, so reading and recognising a .tmj
  // path is covered too.
  auto r = SceneLoader::BuildScene("scenes/handwritten.tmj");
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(Shapes(*Named(r, "Solid")), (std::vector<std::string>{"box [4.0,1.0,2.0,0.5]"}))
      << "Base64 data and an embedded tileset";
  GameObject* stamped = Named(r, "Stamped");
  ASSERT_NE(stamped, nullptr);
  EXPECT_EQ(stamped->transform().localPosition(), Vec3(1.5f, 1.375f, -3))
      << "the group layer's offset counts";
  EXPECT_EQ(stamped->GetComponent<TiledProbe>()->count, 4);
  EXPECT_EQ(stamped->GetComponent<TiledProbe>()->target.get(), Named(r, "Marker"));
  EXPECT_EQ(Named(r, "Marker")->transform().localPosition(), Vec3(1.5f, 2.5f, 0));
  EXPECT_EQ(Named(r, "Decoration")->transform().localScale().x, -1);
  EXPECT_FLOAT_EQ(Named(r, "Sky")->GetComponent<TiledParallax>()->parallaxFactor, 2.5f);
}

struct BadMap {
  std::function<void(json&)> change;
  const char* message;  // the whole first problem
};
// GoogleTest finds this by argument lookup and prints the message for a failing case instead of
// the raw bytes of the struct.
void PrintTo(const BadMap& c, std::ostream* os) { *os << c.message; }

class MalformedMap : public TiledMapTest, public ::testing::WithParamInterface<BadMap> {};

// Each case spoils one thing in the same small map. The message is compared whole, so a different
// problem reported first also fails.
TEST_P(MalformedMap, NamesMapJsonPathAndProblemAndBuildsNothing) {
  // The tile data is 0, 0, 1, 1, so index 2 in the cases below is the lower left tile, and the
  // single object has id 1.
  json map =
      Map({"  ", "##"}, Objects({{{"id", 1}, {"type", "Probe"}, {"point", true}, {"x", 0}, {"y", 0}}}));
  GetParam().change(map);
  auto r = Build(map);
  EXPECT_EQ(r.error, GetParam().message);
  EXPECT_TRUE(r.objects.empty());
}

// Returns a reference into the given map, so changes made through it reach the map that is then
// built.
json& Probe(json& map) { return map["layers"][1]["objects"][0]; }
json Property(const char* name, json value) { return {{"name", name}, {"type", "class"}, {"value", value}}; }
// A macro so that the compiler can join it to the literal after it, which a variable could not do.
// It must stay equal to kMap followed by a colon and a space.
#define AT "scenes/Test.tmj: "

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedMap,
    ::testing::Values(
        BadMap{[](json& m) { m["infinite"] = true; },
               AT "/infinite: infinite maps are not supported: untick \"Infinite\" in the map's properties"},
        BadMap{[](json& m) { m["tilewidth"] = 32; },
               AT "/tilewidth: tiles must be 16 by 16 pixels (16 pixels are one world unit)"},
        BadMap{
            [](json& m) { m["layers"][0]["compression"] = "zlib"; }, AT
            "/layers/0/compression: compression \"zlib\" is not supported: save the tile layer format as CSV "
            "or uncompressed Base64"},
        BadMap{[](json& m) { m["layers"][0]["data"][2] = 99; },
               AT "/layers/0/data/2: tile 99 is in no tileset of the map"},
        BadMap{[](json& m) { m["layers"][0]["data"][2] = 1 | 0x20000000u; },
               AT "/layers/0/data/2: rotated tiles are not supported: flip them instead"},
        BadMap{[](json& m) { m["layers"][0]["data"].erase(0); },
               AT "/layers/0/data: expected 4 tiles, got 3"},
        BadMap{[](json& m) { m["layers"][1]["type"] = "wall"; },
               AT "/layers/1/type: unknown layer type \"wall\""},
        BadMap{[](json& m) { m["tilesets"][0]["source"] = "../../outside.tsj"; },
               AT "/tilesets/0/source: tileset \"../../outside.tsj\" lies outside the content folder"},
        BadMap{[](json& m) {
                 // Replaces the external tileset with an embedded one. It still holds tile 1, the
                 // sole ground tile in use, so the missing image is the first problem met.
                 m["tilesets"][0] = {{"firstgid", 1},   {"image", "../images/none.png"},
                                     {"tilewidth", 16}, {"tileheight", 16},
                                     {"tilecount", 1},  {"columns", 1}};
               },
               AT "/tilesets/0/image: missing tileset image \"images/none.png\""},
        BadMap{[](json& m) { Probe(m)["type"] = "Prbe"; }, AT
               "/layers/1/objects/0/type: class \"Prbe\" names no template (expected templates/Prbe.json)"},
        BadMap{[](json& m) {
                 // json::array keeps the single property inside a list; plain braces around one
                 // json value may be taken as a copy of that value.
                 Probe(m)["properties"] = json::array({Property("TiledProbe", {{"count", "many"}})});
               },
               AT "/layers/1/objects/0/properties/0/value/count: expected a whole number, got string"},
        BadMap{[](json& m) {
                 Probe(m)["properties"] = json::array({Property("TiledProbe", {{"cuont", 1}})});
               },
               AT "/layers/1/objects/0/properties/0/value/cuont: unknown field \"cuont\" of TiledProbe"},
        BadMap{[](json& m) {
                 // The map's one object has id 1, so 42 refers to nothing.
                 Probe(m)["properties"] = json::array({Property("TiledProbe", {{"target", 42}})});
               },
               AT "/layers/1/objects/0/properties/0/value/target: dangling reference \"42\": no object has "
                  "that id"},
        BadMap{[](json& m) {
                 // TiledSound is a registered component, so the name alone is valid; what fails is
                 // that the Probe template does not carry it.
                 Probe(m)["properties"] = json::array({Property("TiledSound", {{"sound", "x"}})});
               },
               AT "/layers/1/objects/0/properties/0/value: the template has no component \"TiledSound\" on "
                  "its root"},
        BadMap{[](json& m) {
                 // A property that is not of type class is matched by field name against the
                 // root's components, the same way "label" is set in the object test.
                 Probe(m)["properties"] = {{{"name", "colour"}, {"type", "string"}, {"value", "red"}}};
               },
               AT "/layers/1/objects/0/properties/0/value: no component on the template's root has a field "
                  "\"colour\""},
        BadMap{[](json& m) {
                 m["properties"] = {{{"name", "weather"}, {"type", "string"}, {"value", "rain"}}};
               },
               AT "/properties/0/value: unknown map property \"weather\" (music, ambience)"}));

TEST_F(TiledMapTest, AFileThatIsNoJsonIsNamed) {
  auto r = SceneLoader::BuildScene("scenes/missing.tmj");
  EXPECT_EQ(r.error, "scenes/missing.tmj: cannot open the file");
}

}  // namespace

namespace {

TEST(TiledProject, ObjectTypesHoldEachTemplatesOwnValuesInTheEditorsForm) {
  Engine engine(TestEngineOptions(TEST_FIXTURE_DIR "/tiled/content"));
  std::string problems;
  const auto types = TiledProject::ObjectTypes(problems);
  const nlohmann::json* probe = nullptr;
  // The pointer refers into types, which therefore has to stay a named variable until the last
  // check.
  for (auto& t : types)
    if (t["name"] == "Probe") probe = &t;
  ASSERT_NE(probe, nullptr);
  const auto& properties = (*probe)["properties"];
  ASSERT_EQ(properties.size(), 2u) << "TiledProbe and BoxCollider2D, the root's components with fields";
  EXPECT_EQ(properties[0]["name"], "TiledProbe");
  EXPECT_EQ(properties[0]["value"]["offset"], "0, 0");
  EXPECT_EQ(properties[0]["value"]["tint"], "#ffffffff");
  EXPECT_EQ(properties[0]["value"]["list"], "[]");
  // Index 1 is the BoxCollider2D. Its offset is the same (0, 0.5) that the object test subtracts
  // when placing a rectangle.
  EXPECT_EQ(properties[1]["value"]["offset"], "0, 0.5") << "the template's value, not the class default";
  EXPECT_EQ(properties[1]["value"]["isTrigger"], true);

  const auto project = TiledProject::Project();
  bool mood = false;
  for (auto& t : project["propertyTypes"])
    mood = mood || (t["name"] == "TiledProbe.mood" && t["values"] == nlohmann::json({"Calm", "Angry"}));
  EXPECT_TRUE(mood) << "an enumeration field gets an enum type";
}

}  // namespace
