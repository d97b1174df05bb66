/*
 * Turns the argument key of a JSON call into an EventArg, checking kind and range before storing,
 * so a call that fails leaves out as it was.
 */
#include "engine/core/EventArgJson.h"

#include "engine/content/Assets.h"
#include "engine/content/NumberRange.h"
#include "engine/core/ComponentRegistry.h"

bool IsEventArgumentKey(const std::string& key) {
  return key == "float" || key == "int" || key == "text" || key == "asset";
}

std::string ReadEventArgument(const nlohmann::json& call, EventArg& out) {
  int kinds = 0;
  // "object" counts too although it is not read here, so {"int": 2, "object": "door"} is refused
  // as two arguments.
  for (auto& [key, v] : call.items()) kinds += IsEventArgumentKey(key) || key == "object";
  if (kinds > 1) return ": more than one argument (give one of float, int, text, asset, object)";
  if (auto f = call.find("float"); f != call.end()) {
    if (!IsFloat(*f)) return "/float: expected a number within a float's range";
    out = EventArg(f->get<float>());
  } else if (auto i = call.find("int"); i != call.end()) {
    if (!IsInt(*i)) return "/int: expected a 32-bit whole number";
    out = EventArg(i->get<int>());
  } else if (auto t = call.find("text"); t != call.end()) {
    if (!t->is_string()) return "/text: expected a text";
    out = EventArg(t->get<std::string>());
  } else if (auto a = call.find("asset"); a != call.end()) {
    if (!a->is_string()) return "/asset: expected an asset path";
    const std::string path = a->get<std::string>();
    if (!Assets::IsSafePath(path)) return "/asset: bad asset path \"" + path + "\"";
    // Only the part before '#' is looked up: "a.png#b" checks "a.png". Without a '#', find gives
    // npos and substr keeps the whole path.
    if (!Assets::Exists(path.substr(0, path.find('#')))) return "/asset: missing asset \"" + path + "\"";
    out = EventArg::Asset(path);
    // Loaded with the content that names it, not when the call first comes in play.
    if (auto op = call.find("operation"); op != call.end() && op->is_string())
      ComponentRegistry::PreloadArgument(op->get<std::string>(), out);
  }
  // Also reached with no argument key or only "object"; out is then unchanged.
  return {};
}
