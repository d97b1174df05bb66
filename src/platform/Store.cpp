/*
 * Keeps named integers in memory and in a JSON file. Open chooses the path, empties the map and
 * fills it from the file; reads and changes then touch only the map until Save writes it out. Save
 * goes through a temporary file, so a failed write does not spoil the previous save.
 */
#include "platform/Store.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/Log.h"

#include <unistd.h>

void (*Store::afterSave)() = nullptr;

namespace {
constexpr const char* kGameFolder = "platformer";
}

std::string Store::DefaultPath() {
  // The first variable that is set and not empty decides the path; with none, the file goes in the
  // working directory.
  if (const char* dir = std::getenv("GAME_DATA_DIR"); dir && *dir) return std::string(dir) + "/store.json";
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::string(xdg) + "/" + kGameFolder + "/store.json";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/" + kGameFolder + "/store.json";
  return std::string(kGameFolder) + "-store.json";
}

void Store::Open(const std::string& path) {
  path_ = path.empty() ? DefaultPath() : path;
  values_.clear();
  Read();
}

void Store::Read() {
  std::ifstream in(path_, std::ios::binary);
  if (!in) return;  // no saved progress yet
  std::stringstream buffer;
  buffer << in.rdbuf();
  in.close();
  const std::string text = buffer.str();
  std::string problem;
  // Entries collect here first, so one bad value rejects the whole file rather than leaving half
  // of it loaded.
  std::map<std::string, int> values;
  // The last argument turns exceptions off: bad text gives a discarded value, tested next.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    problem = "not valid JSON (truncated or garbled)";
  } else if (!doc.is_object() || !doc.contains("values") || !doc["values"].is_object()) {
    problem = "missing the \"values\" object";
  } else {
    for (auto& [key, v] : doc["values"].items()) {
      if (!v.is_number_integer()) {
        problem = "value of \"" + key + "\" is not a whole number";
        break;
      }
      values[key] = v.get<int>();
    }
  }
  if (problem.empty()) {
    values_ = std::move(values);
    return;
  }
  Log::Write("Store: " + path_ + " is damaged (" + problem + "); starting empty, the file is kept as " +
             path_ + ".damaged");
  std::error_code ec;
  // Moving the file aside keeps the next Save from overwriting it. The error code overload reports
  // a failed rename without throwing.
  std::filesystem::rename(path_, path_ + ".damaged", ec);
}

int Store::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void Store::SetInt(const std::string& key, int value) { values_[key] = value; }

void Store::DeleteAll() { values_.clear(); }

bool Store::Save() {
  if (path_.empty()) Open("");
  nlohmann::json doc = {{"version", 1}, {"values", nlohmann::json::object()}};
  for (auto& [k, v] : values_) doc["values"][k] = v;
  const std::string text = doc.dump(2) + "\n";
  std::error_code ec;
  const auto dir = std::filesystem::path(path_).parent_path();
  if (!dir.empty()) std::filesystem::create_directories(dir, ec);
  const std::string tmp = path_ + ".tmp";
  FILE* f = std::fopen(tmp.c_str(), "wb");
  bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // The data must be on disk before the rename, or a crash could leave the real name on an
  // incomplete file. "ok" is tested last so that flushing and closing still happen after a short
  // write.
  if (f) ok = (std::fflush(f) == 0) && (fsync(fileno(f)) == 0) && ok;
  if (f) ok = (std::fclose(f) == 0) && ok;
  if (ok) {
    // The temporary file sits in the same folder, so the rename replaces the old save in one step.
    std::filesystem::rename(tmp, path_, ec);
    ok = !ec;
  }
  if (!ok) {
    Log::Write("Store: could not save " + path_ + "; the previous save is kept");
    std::filesystem::remove(tmp, ec);
    return false;
  }
  if (afterSave) afterSave();
  return true;
}
