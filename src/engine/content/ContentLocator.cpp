/*
 * Builds an ordered list of candidate folders from the program's folder and the install location,
 * then takes the first that holds project.json. The places tried are kept in the result so that a
 * failed search can list them for the player.
 */
#include "engine/content/ContentLocator.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

// Set by the build from the install layout; these defaults hold for a plain build.
#ifndef PLATFORMER_DATA_FROM_BIN
#define PLATFORMER_DATA_FROM_BIN "../share/platformer"
#endif
#ifndef PLATFORMER_INSTALLED_DATA
#define PLATFORMER_INSTALLED_DATA "/usr/local/share/platformer"
#endif

namespace {
bool HoldsContent(const fs::path& folder) {
  std::error_code ec;
  return fs::is_regular_file(folder / "project.json", ec);
}

std::string Normal(const fs::path& path) {
  // Works on the text alone, without touching the disk. Dropping the trailing slash lets equal
  // places compare equal, while a bare "/" is kept.
  std::string text = path.lexically_normal().string();
  if (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}
}  // namespace

std::string ContentLocator::ExecutableFolder() {
  std::error_code ec;
  // Linux exposes the running program through this link; where it cannot be read, the folder is
  // empty.
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.parent_path().string();
}

std::vector<std::string> ContentLocator::Places(const std::string& programFolder) {
  std::vector<fs::path> candidates;
  if (!programFolder.empty()) {
    const fs::path bin(programFolder);
    // With the default layout, /opt/game/bin yields /opt/game/bin/content, /opt/game/content and
    // /opt/game/share/platformer/content.
    candidates = {bin / "content", bin / ".." / "content", bin / PLATFORMER_DATA_FROM_BIN / "content"};
  }
  candidates.push_back(fs::path(PLATFORMER_INSTALLED_DATA) / "content");
  std::vector<std::string> places;
  for (const auto& candidate : candidates) {
    const std::string place = Normal(candidate);
    // A program in /usr/local/bin reaches the default installed folder by both routes, so it would
    // otherwise be listed twice.
    if (std::find(places.begin(), places.end(), place) == places.end()) places.push_back(place);
  }
  return places;
}

ContentLocator::Result ContentLocator::Find(const std::string& programFolder) {
  Result result;
  for (const auto& place : Places(programFolder)) {
    result.tried.push_back(place);
    if (HoldsContent(place)) {
      result.folder = place;
      break;
    }
  }
  return result;
}

std::string ContentLocator::NotFoundMessage(const Result& result) {
  std::string message = "no game content (a folder holding project.json) in any of these places:\n";
  for (const auto& place : result.tried) message += "  " + place + "\n";
  return message + "name the content folder with --content DIR";
}
