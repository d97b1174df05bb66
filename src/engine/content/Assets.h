#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

// Content assets (clips, sprites, controllers, templates...) by their path under the
// content folder, loaded once and shared. An asset type T provides
//   static std::shared_ptr<T> Load(const std::string& fullPath, const std::string& path,
//                                  std::string& error);
class Assets {
 public:
  static void SetContentRoot(std::string root);
  static const std::string& ContentRoot();
  // Rejects absolute paths, "..", backslashes and empty names: content paths never
  // leave the content folder.
  static bool IsSafePath(const std::string& path);
  static std::string FullPath(const std::string& path) { return ContentRoot() + "/" + path; }
  static bool Exists(const std::string& path);
  static void Clear();
  // Paths of every asset loaded so far, each once.
  static std::vector<std::string> LoadedPaths();
  template <class T>
  static std::vector<std::shared_ptr<T>> Loaded() {
    std::vector<std::shared_ptr<T>> out;
    for (auto& [key, value] : Cache())
      if (key.first == std::type_index(typeid(T))) out.push_back(std::static_pointer_cast<T>(value));
    return out;
  }

  template <class T>
  static std::shared_ptr<T> Get(const std::string& path, std::string& error) {
    if (!IsSafePath(path)) {
      error = "bad asset path \"" + path + "\" (must be relative, inside the content folder)";
      return nullptr;
    }
    auto& cache = Cache();
    const std::pair<std::type_index, std::string_view> key(typeid(T), path);
    if (auto it = cache.find(key); it != cache.end()) return std::static_pointer_cast<T>(it->second);
    // "file#part" names a part of a file (a frame of a sprite sheet): the file must exist.
    if (!Exists(path.substr(0, path.find('#')))) {
      error = "missing asset \"" + path + "\"";
      return nullptr;
    }
    std::shared_ptr<T> asset = T::Load(FullPath(path), path, error);
    if (asset) cache.emplace(std::make_pair(std::type_index(typeid(T)), path), asset);
    return asset;
  }
  // For assets made in code (tests, generated defaults).
  template <class T>
  static void Put(const std::string& path, std::shared_ptr<T> asset) {
    Cache()[std::make_pair(std::type_index(typeid(T)), path)] = std::move(asset);
  }
  template <class T>
  static std::string PathOf(const std::shared_ptr<T>& asset) {
    for (auto& [key, value] : Cache())
      if (value == asset) return key.second;
    return {};
  }

 private:
  // Ordered by type, then path; found by a path's view, so a look-up copies no text.
  struct KeyOrder {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      if (a.first != b.first) return a.first < b.first;
      return std::string_view(a.second) < std::string_view(b.second);
    }
  };
  using Store = std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>, KeyOrder>;
  static Store& Cache();
};
