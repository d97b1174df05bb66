#include "engine/content/Assets.h"

#include <algorithm>
#include <filesystem>

namespace {
std::string& Root() {
  static std::string root = "content";
  return root;
}
}  // namespace

void Assets::SetContentRoot(std::string root) {
  Root() = std::move(root);
  Clear();
}

const std::string& Assets::ContentRoot() { return Root(); }

bool Assets::IsSafePath(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
      path.find(':') != std::string::npos)
    return false;
  for (const auto& part : std::filesystem::path(path))
    if (part == "..") return false;
  return true;
}

bool Assets::Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(FullPath(path), ec);
}

void Assets::Clear() { Cache().clear(); }

std::vector<std::string> Assets::LoadedPaths() {
  std::vector<std::string> paths;
  for (auto& [key, value] : Cache())
    if (std::find(paths.begin(), paths.end(), key.second) == paths.end()) paths.push_back(key.second);
  return paths;
}

std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>>& Assets::Cache() {
  static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache;
  return cache;
}
