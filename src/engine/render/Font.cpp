/*
 * Reads a font file whole into memory, accepts it by its first four bytes alone and prepares its
 * metrics before handing it out; a null result comes with the reason in error.
 */
#include "engine/render/Font.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/render/TextLayout.h"

std::shared_ptr<Font> Font::Load(const std::string& fullPath, const std::string& path, std::string& error) {
  std::ifstream in(fullPath, std::ios::binary);
  if (!in) {
    error = path + ": cannot open the file";
    return nullptr;
  }
  auto font = std::make_shared<Font>();
  font->path = path;
  font->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // Every TrueType or OpenType file starts with one of these tags.
  static const std::string kTags[] = {std::string("\0\1\0\0", 4), "true", "OTTO", "ttcf"};
  // The min keeps a shorter file from being read past its end; its head then equals no tag.
  const std::string head(font->data.begin(), font->data.begin() + std::min<size_t>(4, font->data.size()));
  for (const auto& tag : kTags)
    if (head == tag) {
      FontMetrics::Prepare(font);
      return font;
    }
  error = path + ": not a TrueType font";
  return nullptr;
}
