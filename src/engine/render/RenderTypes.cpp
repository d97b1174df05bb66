/*
 * Turns a colour written in content into a Color, from hex text or from an array of numbers; the
 * returned error text is empty on success.
 */
#include "engine/render/RenderTypes.h"

#include <cstdlib>

namespace {
std::string ReadHex(const std::string& text, Color& out) {
  const bool shapeOk = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                       text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
  if (!shapeOk) return "expected \"#rrggbb\" or \"#rrggbbaa\"";
  auto channel = [&](size_t at) {
    return static_cast<float>(std::strtol(text.substr(at, 2).c_str(), nullptr, 16)) / 255.0f;
  };
  // "#ff8000" gives 1, 128/255 (about 0.5) and 0, with alpha 1 for want of a fourth pair.
  out = {channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f};
  return {};
}
}  // namespace

std::string FieldCodec<Color>::Read(const nlohmann::json& j, Color& out, LoadContext&) {
  if (j.is_string()) return ReadHex(j.get<std::string>(), out);
  // Alpha starts at 1, so three numbers give an opaque colour.
  float v[4] = {1, 1, 1, 1};
  if (auto error = fieldcodec::ReadFloats(j, v, 3, 4); !error.empty())
    return error + " (channels 0 to 1) or a \"#rrggbb\" text";
  out = {v[0], v[1], v[2], v[3]};
  return {};
}
