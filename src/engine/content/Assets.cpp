/*
 * Holds the content root and the shared asset cache as function-local statics, created on first
 * use. Changing the root empties the cache, because its keys are paths relative to the root.
 */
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
  // No ".." step anywhere: looked for between the slashes, without making a path object.
  for (size_t start = 0; start <= path.size();) {
    // The last step has no slash after it, so its end is clamped to the path's size. "a/../b" is
    // rejected, but "a..b" passes.
    const size_t end = std::min(path.find('/', start), path.size());
    if (std::string_view(path).substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

bool Assets::Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(FullPath(path), ec);
}

void Assets::Clear() { Cache().clear(); }

std::vector<std::string> Assets::LoadedPaths() {
  std::vector<std::string> paths;
  // One path can be cached under several asset types, hence the duplicate check.
  for (auto& [key, value] : Cache())
    if (std::find(paths.begin(), paths.end(), key.second) == paths.end()) paths.push_back(key.second);
  return paths;
}

Assets::Store& Assets::Cache() {
  static Store cache;
  return cache;
}
