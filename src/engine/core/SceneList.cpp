/*
 * Reads the project file into a list of named scenes plus the settings document, and answers
 * lookups by name with an index or -1. Load returns an empty string on success, otherwise a
 * message giving the place in the document. It checks everything before it replaces any member, so
 * a failed load leaves the previous list and settings in place.
 */
#include "engine/core/SceneList.h"

#include <algorithm>
#include <cctype>

#include "engine/content/Assets.h"
#include "engine/content/SceneLoader.h"

namespace {
bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // std::tolower is undefined for negative values other than EOF, which a plain char can
           // hold for non-ASCII bytes; hence the casts.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}
}  // namespace

std::string SceneList::Load(const std::string& contentRoot) {
  const std::string file = "project.json";
  nlohmann::json doc;
  if (auto error = ReadJsonFile(contentRoot + "/" + file, file, doc); !error.empty()) return error;
  if (!doc.is_object()) return file + ": /: expected an object";
  const auto scenes = doc.find("scenes");
  if (scenes == doc.end() || !scenes->is_array()) return file + ": /scenes: expected an array";
  std::vector<Entry> entries;
  for (size_t i = 0; i < scenes->size(); ++i) {
    const auto& s = (*scenes)[i];
    const std::string at = file + ": /scenes/" + std::to_string(i);
    // The order matters: operator[] on a const json object requires the key to exist, so contains
    // comes before each access.
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("file") ||
        !s["file"].is_string())
      return at + ": expected {\"name\": text, \"file\": text}";
    const std::string name = s["name"].get<std::string>(), path = s["file"].get<std::string>();
    if (!Assets::IsSafePath(path)) return at + "/file: bad content path \"" + path + "\"";
    // The comparison is exact, so "Menu" and "menu" may both be listed; IndexOf can still tell
    // them apart.
    if (std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.name == name; }))
      return at + "/name: duplicate scene name \"" + name + "\"";
    entries.push_back({name, path});
  }
  if (auto error = CheckSettings(doc, file); !error.empty()) return error;
  entries_ = std::move(entries);
  settings_ = std::move(doc);
  return {};
}

std::string SceneList::CheckSettings(const nlohmann::json& doc, const std::string& file) {
  // Both settings are optional: a missing key passes, and only a present one is checked.
  if (auto layers = doc.find("layers"); layers != doc.end()) {
    if (!layers->is_array() || layers->size() > 32)
      return file + ": /layers: expected an array of up to 32 names";
    for (size_t i = 0; i < layers->size(); ++i)
      if (!(*layers)[i].is_string()) return file + ": /layers/" + std::to_string(i) + ": expected a text";
  }
  if (auto input = doc.find("input"); input != doc.end())
    if (!input->is_string() || !Assets::IsSafePath(input->get<std::string>()))
      return file + ": /input: expected a path under the content folder";
  return {};
}

// An exact match anywhere wins over a match that differs in case. With "Menu" at 0 and "menu" at
// 1, "menu" gives 1, while "MENU" gives 0, the earliest in the list.
int SceneList::IndexOf(const std::string& name) const {
  for (int i = 0; i < Count(); ++i)
    if (entries_[static_cast<size_t>(i)].name == name) return i;
  for (int i = 0; i < Count(); ++i)
    if (SameIgnoringCase(entries_[static_cast<size_t>(i)].name, name)) return i;
  return -1;
}

// Layer names are matched with case, unlike scene names. Before a successful Load the settings are
// a null json value, where find returns end, so the result is -1.
int SceneList::LayerIndex(const std::string& name) const {
  auto layers = settings_.find("layers");
  if (layers == settings_.end() || !layers->is_array()) return -1;
  for (size_t i = 0; i < layers->size() && i < 32; ++i)
    if ((*layers)[i].is_string() && (*layers)[i].get<std::string>() == name) return static_cast<int>(i);
  return -1;
}
