#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A TrueType font from content (fonts/<name>.ttf). The bytes are kept for the render
// backend, which rasterises glyphs at the sizes it is asked for.
class Font {
 public:
  std::string path;
  std::vector<uint8_t> data;

  static std::shared_ptr<Font> Load(const std::string& fullPath, const std::string& path, std::string& error);
};
