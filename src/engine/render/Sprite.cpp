/*
 * Turns a content path into a Sprite, choosing by the path's form: a whole PNG, a numbered tile of
 * a tileset or a named frame of a sheet. Tilesets and sheets come through Assets, and a sheet's
 * frame is shared with the sheet, not copied. A failure returns null and leaves the reason in
 * error.
 */
#include "engine/render/Sprite.h"

#include "engine/content/Assets.h"
#include "engine/content/TiledTileset.h"
#include "engine/render/SpriteSheet.h"

namespace {
bool EndsWith(const std::string& s, const std::string& tail) {
  // The length test comes first because the unsigned subtraction would wrap on a shorter text.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A picture on its own (a parallax layer's image): the whole image, anchored bottom-left.
std::shared_ptr<Sprite> WholeImage(const std::string& fullPath, const std::string& path, std::string& error) {
  auto sprite = std::make_shared<Sprite>();
  if (!ReadPngSize(fullPath, sprite->width, sprite->height)) {
    error = "\"" + path + "\" is not a PNG image";
    return nullptr;
  }
  // The other fields keep their defaults: at 16 pixels per unit a 320x160 image measures 20 by 10
  // world units.
  sprite->name = path;
  sprite->texture = path;
  sprite->pivot = {0, 0};
  return sprite;
}

std::shared_ptr<Sprite> TilesetTile(const std::string& tileset, const std::string& id, std::string& error) {
  auto set = Assets::Get<TiledTileset>(tileset, error);
  if (!set) return nullptr;
  // At most eight digits, so std::stoi neither throws nor overflows.
  const bool digits = !id.empty() && id.find_first_not_of("0123456789") == std::string::npos && id.size() < 9;
  const TiledTileset::Tile* tile = digits ? set->Find(std::stoi(id)) : nullptr;
  if (!tile) error = tileset + " has no tile " + id;
  return tile ? tile->sprite : nullptr;
}
}  // namespace

std::shared_ptr<Sprite> Sprite::Load(const std::string& fullPath, const std::string& path,
                                     std::string& error) {
  const auto hash = path.find('#');
  if (hash == std::string::npos && EndsWith(path, ".png")) return WholeImage(fullPath, path, error);
  // "hero.json#" is refused too, since its frame name is empty.
  if (hash == std::string::npos || hash + 1 == path.size()) {
    error = "sprite \"" + path + "\" must name a frame: \"sprites/<sheet>.json#<frame>\"";
    return nullptr;
  }
  if (EndsWith(path.substr(0, hash), ".tsj"))
    return TilesetTile(path.substr(0, hash), path.substr(hash + 1), error);
  auto sheet = Assets::Get<SpriteSheet>(path.substr(0, hash), error);
  if (!sheet) return nullptr;
  auto frame = sheet->Frame(path.substr(hash + 1));
  if (!frame) error = sheet->path + " has no frame \"" + path.substr(hash + 1) + "\"";
  return frame;
}
