#include "engine/render/Sprite.h"

#include "engine/content/Assets.h"
#include "engine/render/SpriteSheet.h"

std::shared_ptr<Sprite> Sprite::Load(const std::string&, const std::string& path, std::string& error) {
  const auto hash = path.find('#');
  if (hash == std::string::npos || hash + 1 == path.size()) {
    error = "sprite \"" + path + "\" must name a frame: \"sprites/<sheet>.json#<frame>\"";
    return nullptr;
  }
  auto sheet = Assets::Get<SpriteSheet>(path.substr(0, hash), error);
  if (!sheet) return nullptr;
  auto frame = sheet->Frame(path.substr(hash + 1));
  if (!frame) error = sheet->path + " has no frame \"" + path.substr(hash + 1) + "\"";
  return frame;
}
