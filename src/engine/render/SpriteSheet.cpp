/*
 * Reads a sprite sheet's JSON into named frames and animations and looks them up. Load checks that
 * the image exists, then runs ReadSheet under JsonReader::Run, which turns a failure in the
 * helpers into an error text. The order inside ReadSheet matters: each frame copies the sheet's
 * texture and pixelsPerUnit, and animations find their frames by name, so the scale comes first
 * and the animations last. An animation shares its sprites with the frame map.
 */
#include "engine/render/SpriteSheet.h"

#include "engine/content/Assets.h"
#include "engine/content/JsonReader.h"
#include "engine/content/NumberRange.h"
#include "engine/content/SceneLoader.h"

namespace {

using nlohmann::json;

// No image is wider or taller; a frame beyond it is a typing error.
constexpr int kLargestImage = 65536;

std::shared_ptr<Sprite> ReadFrame(const JsonReader& r, const std::string& name, const json& f,
                                  const std::string& at, const SpriteSheet& sheet) {
  r.OnlyKeys(f, at, {"x", "y", "w", "h", "pivot"});
  auto sprite = std::make_shared<Sprite>();
  sprite->name = name;
  sprite->texture = sheet.texture;
  sprite->pixelsPerUnit = sheet.pixelsPerUnit;
  // A frame may start at pixel 0 but must be at least one pixel wide and high.
  sprite->x = r.Integer(f, "x", at, 0, kLargestImage);
  sprite->y = r.Integer(f, "y", at, 0, kLargestImage);
  sprite->width = r.Integer(f, "w", at, 1, kLargestImage);
  sprite->height = r.Integer(f, "h", at, 1, kLargestImage);
  if (f.contains("pivot")) {
    const json& p = f["pivot"];
    // The shape is tested before the elements are touched. The fractions are not held to 0..1, so
    // a pivot may lie outside its frame; without one the Sprite's centre default stays.
    if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number() || !FitsFloat(p[0]) ||
        !FitsFloat(p[1]))
      r.Fail(at + "/pivot", "expected [fraction from left, fraction from bottom]");
    sprite->pivot = {p[0].get<float>(), p[1].get<float>()};
  }
  return sprite;
}

SpriteSheet::Animation ReadAnimation(const JsonReader& r, const json& a, const std::string& at,
                                     const SpriteSheet& sheet) {
  r.OnlyKeys(a, at, {"frames", "fps", "loop"});
  SpriteSheet::Animation anim;
  const json& names = r.Array(a, "frames", at, true);
  if (names.empty()) r.Fail(at + "/frames", "expected at least one frame name");
  for (size_t i = 0; i < names.size(); ++i) {
    // The place in an error counts from 0: "/animations/run/frames/2" is the third name.
    const std::string fat = at + "/frames/" + std::to_string(i);
    if (!names[i].is_string()) r.Fail(fat, "expected a frame name");
    auto frame = sheet.Frame(names[i].get<std::string>());
    // The push below relies on Fail not returning, or a null frame would enter the animation.
    if (!frame) r.Fail(fat, "no frame \"" + names[i].get<std::string>() + "\" in the sheet");
    anim.frames.push_back(frame);
  }
  anim.fps = r.Number(a, "fps", at, anim.fps, 0.001f);
  anim.loop = r.Bool(a, "loop", at, anim.loop);
  return anim;
}

void ReadSheet(const JsonReader& r, const json& doc, SpriteSheet& sheet) {
  r.OnlyKeys(doc, "", {"pixelsPerUnit", "frames", "animations"});
  // The lower limit keeps the scale above zero, because Sprite::worldSize divides by it.
  sheet.pixelsPerUnit = r.Number(doc, "pixelsPerUnit", "", sheet.pixelsPerUnit, 0.001f);
  const json& frames = r.Require(doc, "frames", "");
  if (!frames.is_object()) r.Fail("/frames", "expected an object of frames");
  for (auto& [name, f] : frames.items()) sheet.frames[name] = ReadFrame(r, name, f, "/frames/" + name, sheet);
  // A sheet without animations is complete; only the frames are required.
  if (!doc.contains("animations")) return;
  if (!doc["animations"].is_object()) r.Fail("/animations", "expected an object of animations");
  for (auto& [name, a] : doc["animations"].items())
    sheet.animations[name] = ReadAnimation(r, a, "/animations/" + name, sheet);
}

// "sprites/hero.json" gives "sprites/hero.png"; a path without a dot just gains the ending.
std::string ImageBeside(const std::string& path) {
  const auto dot = path.rfind('.');
  return (dot == std::string::npos ? path : path.substr(0, dot)) + ".png";
}

}  // namespace

// An unknown name gives null and no error text; the callers word their own.
std::shared_ptr<Sprite> SpriteSheet::Frame(const std::string& name) const {
  auto it = frames.find(name);
  return it == frames.end() ? nullptr : it->second;
}

// The pointer leads into the animations map, so it holds only while the sheet and that entry live.
const SpriteSheet::Animation* SpriteSheet::FindAnimation(const std::string& name) const {
  auto it = animations.find(name);
  return it == animations.end() ? nullptr : &it->second;
}

std::shared_ptr<SpriteSheet> SpriteSheet::Load(const std::string& fullPath, const std::string& path,
                                               std::string& error) {
  json doc;
  if (error = ReadJsonFile(fullPath, path, doc); !error.empty()) return nullptr;
  auto sheet = std::make_shared<SpriteSheet>();
  sheet->path = path;
  sheet->texture = ImageBeside(path);
  if (!Assets::Exists(sheet->texture)) {
    error = path + ": /: its image \"" + sheet->texture + "\" is missing";
    return nullptr;
  }
  const JsonReader reader(path);
  // On failure the partly filled sheet is dropped and null returned.
  return JsonReader::Run([&] { ReadSheet(reader, doc, *sheet); }, error) ? sheet : nullptr;
}
