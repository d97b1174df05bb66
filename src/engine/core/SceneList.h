#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// The game's ordered scene list (index = position) and the project settings, read from
// content/project.json. Scene names resolve only against this list.
class SceneList {
 public:
  struct Entry {
    std::string name;
    std::string file;  // path under the content folder
  };
  // Reads the project file; returns an error text naming the file and path, or empty.
  std::string Load(const std::string& contentRoot);
  void Set(std::vector<Entry> entries) { entries_ = std::move(entries); }

  int Count() const { return static_cast<int>(entries_.size()); }
  const Entry& At(int index) const { return entries_.at(static_cast<size_t>(index)); }
  // Where the project names the entry's file, for messages.
  static std::string PlaceOf(int index) { return "project.json: /scenes/" + std::to_string(index) + "/file"; }
  // Exact match first, then regardless of case; -1 when no scene has that name.
  int IndexOf(const std::string& name) const;
  const nlohmann::json& settings() const { return settings_; }
  // Layer by name from the settings' "layers" list; -1 when unknown.
  int LayerIndex(const std::string& name) const;

 private:
  static std::string CheckSettings(const nlohmann::json& doc, const std::string& file);
  std::vector<Entry> entries_;
  nlohmann::json settings_ = nlohmann::json::object();
};
