#include "engine/input/InputBindings.h"

#include <algorithm>
#include <cmath>

#include "engine/content/SceneLoader.h"

std::string InputBindings::Load(const std::string& fullPath, const std::string& path) {
  nlohmann::json doc;
  if (auto error = ReadJsonFile(fullPath, path, doc); !error.empty()) return error;
  return FromJson(doc, path);
}

std::string InputBindings::FromJson(const nlohmann::json& doc, const std::string& path) {
  if (!doc.is_object()) return path + ": /: expected an object of input names";
  std::map<std::string, Binding> result;
  for (auto& [name, b] : doc.items()) {
    const std::string at = path + ": /" + name;
    if (!b.is_object())
      return at + ": expected {\"positive\": [...], \"negative\": [...], \"analog\": [...]}";
    Binding binding;
    for (auto& [key, list] : b.items()) {
      std::vector<std::string>* target = key == "positive"   ? &binding.positive
                                         : key == "negative" ? &binding.negative
                                         : key == "analog"   ? &binding.analog
                                                             : nullptr;
      if (!target) return at + "/" + key + ": unknown key \"" + key + "\"";
      if (!list.is_array()) return at + "/" + key + ": expected an array of controls";
      for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i].is_string())
          return at + "/" + key + "/" + std::to_string(i) + ": expected a control name";
        target->push_back(list[i].get<std::string>());
      }
    }
    result[name] = std::move(binding);
  }
  bindings_ = std::move(result);
  return {};
}

InputFrame InputBindings::Resolve(const DeviceState& state) const {
  auto value = [&](const std::string& control) {
    auto it = state.find(control);
    return it == state.end() ? 0.0f : it->second;
  };
  auto anyHeld = [&](const std::vector<std::string>& controls) {
    return std::any_of(controls.begin(), controls.end(), [&](auto& c) { return value(c) >= 0.5f; });
  };
  InputFrame frame;
  for (auto& [name, b] : bindings_) {
    float v = (anyHeld(b.positive) ? 1.0f : 0.0f) - (anyHeld(b.negative) ? 1.0f : 0.0f);
    for (auto& control : b.analog) {
      const float a = value(control);
      if (std::fabs(a) > analogDeadZone && std::fabs(a) > std::fabs(v)) v = a;
    }
    if (v != 0) frame.values[name] = std::clamp(v, -1.0f, 1.0f);
  }
  return frame;
}
