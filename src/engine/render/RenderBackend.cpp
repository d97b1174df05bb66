#include "engine/render/RenderBackend.h"

#include <algorithm>
#include <functional>

namespace {
// Points the commands' texts that lie in one store at the same characters in another.
void Repoint(std::string_view& text, const std::string& from, const std::string& to) {
  const char* begin = from.data();
  const char* end = begin + from.size();
  if (!text.empty() && std::less_equal<>{}(begin, text.data()) && std::less<>{}(text.data(), end))
    text = {to.data() + (text.data() - begin), text.size()};
}
void Repoint(std::vector<DrawCommand>& commands, const std::string& from, const std::string& to) {
  for (DrawCommand& c : commands) {
    Repoint(c.text, from, to);
    Repoint(c.lines, from, to);
  }
}
}  // namespace

DrawList& DrawList::operator=(const DrawList& other) {
  if (this == &other) return *this;
  screenWidth = other.screenWidth;
  screenHeight = other.screenHeight;
  camera = other.camera;
  world = other.world;
  ui = other.ui;
  video = other.video;
  cursorVisible = other.cursorVisible;
  texts_.assign(other.texts_);
  Repoint(world, other.texts_, texts_);
  Repoint(ui, other.texts_, texts_);
  return *this;
}

std::string_view DrawList::KeepText(std::string_view text) {
  if (texts_.size() + text.size() > texts_.capacity()) {
    // Growing moves the characters: the texts already kept follow them.
    std::string grown;
    // On the heap from the start: swapping then moves no characters.
    grown.reserve(std::max<size_t>(256, 2 * (texts_.size() + text.size())));
    grown.append(texts_);
    Repoint(world, texts_, grown);
    Repoint(ui, texts_, grown);
    texts_.swap(grown);
  }
  const size_t at = texts_.size();
  texts_.append(text);
  return {texts_.data() + at, text.size()};
}
