#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"

// A packed atlas: content/sprites/<sheet>.json beside its .png.
//   {"pixelsPerUnit": 16,
//    "frames": {"hero_idle_0": {"x": 1, "y": 1, "w": 32, "h": 32, "pivot": [0.5, 0.0]}, ...},
//    "animations": {"hero_idle": {"frames": ["hero_idle_0", ...], "fps": 5, "loop": true}}}
class SpriteSheet {
 public:
  struct Animation {
    std::vector<std::shared_ptr<Sprite>> frames;
    float fps = 10;
    bool loop = true;
  };
  std::string path;     // the .json, under the content folder
  std::string texture;  // the .png beside it
  float pixelsPerUnit = 16;
  std::map<std::string, std::shared_ptr<Sprite>> frames;
  std::map<std::string, Animation> animations;

  std::shared_ptr<Sprite> Frame(const std::string& name) const;
  const Animation* FindAnimation(const std::string& name) const;

  static std::shared_ptr<SpriteSheet> Load(const std::string& fullPath, const std::string& path,
                                           std::string& error);
};
