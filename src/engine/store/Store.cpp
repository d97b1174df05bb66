/*
 * Keeps whole numbers and short texts in memory and mirrors them to one JSON file. Open clears
 * both maps and reads the file; setters change only memory and raise unsaved_, and nothing reaches
 * the disk until Save writes the whole document. Parsing fills a separate map first, so a damaged
 * file leaves the store empty rather than half read. An in-memory store passes through the same
 * calls without touching the disk.
 */
#include "engine/store/Store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

// Optional hook, called after a successful write to disk but not for an in-memory store.
void (*Store::afterSave)() = nullptr;

namespace {
constexpr const char* kGameFolder = "platformer";

bool FitsInt(const nlohmann::json& v) {
  // Unsigned numbers are tested first, since a very large one would turn negative when read as
  // int64_t. 2147483647 passes and 2147483648 is refused; so is 3.0, which JSON parsing stores as
  // a float.
  if (v.is_number_unsigned())
    return v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max());
  if (!v.is_number_integer()) return false;
  const auto n = v.get<int64_t>();
  return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
}

// Texts are the player's choices, never progress: one that is not a short text is
// skipped with a log line and the rest of the file still counts.
void ParseTexts(const nlohmann::json& doc, const std::string& path,
                std::map<std::string, std::string>& texts) {
  const auto it = doc.find("texts");
  if (it == doc.end()) return;
  if (!it->is_object()) {
    Log::Write("Store: " + path + ": \"texts\" is not an object; skipped");
    return;
  }
  for (auto& [key, v] : it->items()) {
    if (v.is_string() && v.get_ref<const std::string&>().size() <= Store::kMaxText)
      texts[key] = v.get<std::string>();
    else
      Log::Write("Store: " + path + ": text \"" + key + "\" is not a short text; skipped");
  }
}

// Returns the problem with the saved text, or empty when it holds values.
std::string Parse(const std::string& text, std::map<std::string, int>& values, nlohmann::json& doc) {
  // The last argument turns exceptions off, so bad text comes back as a discarded value.
  doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) return "not valid JSON (truncated or garbled)";
  if (!doc.is_object() || !doc.contains("values") || !doc["values"].is_object())
    return "missing the \"values\" object";
  for (auto& [key, v] : doc["values"].items()) {
    // One bad number rejects the whole file. Values already copied are harmless because the caller
    // drops its map when a problem is returned.
    if (!FitsInt(v)) return "value of \"" + key + "\" is not a 32-bit whole number";
    values[key] = v.get<int>();
  }
  return {};
}

// Anything but a regular file (a device, a folder) is never read, renamed or replaced.
bool IsOtherThanFile(const std::string& path) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  // A missing path gives false, so a first save can create it. Links are followed, so a link to a
  // regular file counts as a file.
  return std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}

// Makes the rename itself durable.
void SyncFolder(const std::filesystem::path& dir) {
  // Best effort: if the folder cannot be opened the save still counts. An empty path stands for
  // the current folder.
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}
}  // namespace

// The first variable that is set and not empty wins; with none, the file goes into the current
// folder.
std::string Store::DefaultPath() {
  if (const char* dir = std::getenv("GAME_DATA_DIR"); dir && *dir) return std::string(dir) + "/store.json";
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::string(xdg) + "/" + kGameFolder + "/store.json";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/" + kGameFolder + "/store.json";
  return std::string(kGameFolder) + "-store.json";
}

void Store::Open(const std::string& path) {
  path_ = path.empty() ? DefaultPath() : path;
  inMemory_ = false;
  unsaved_ = false;
  values_.clear();
  texts_.clear();
  Read();
}

void Store::OpenInMemory() {
  path_.clear();
  inMemory_ = true;
  unsaved_ = false;
  values_.clear();
  texts_.clear();
}

void Store::Read() {
  if (IsOtherThanFile(path_)) {
    Log::Write("Store: " + path_ + " is not a regular file; starting empty");
    return;
  }
  std::ifstream in(path_, std::ios::binary);
  if (!in) return;  // no saved progress yet
  std::stringstream buffer;
  buffer << in.rdbuf();
  in.close();
  std::map<std::string, int> values;
  nlohmann::json doc;
  const std::string problem = Parse(buffer.str(), values, doc);
  if (problem.empty()) {
    values_ = std::move(values);
    ParseTexts(doc, path_, texts_);
    return;
  }
  Log::Write("Store: " + path_ + " is damaged (" + problem + "); starting empty, the file is kept as " +
             path_ + ".damaged");
  std::error_code ec;
  // Moving the file aside keeps the next Save from overwriting it. A failed rename is ignored, and
  // an earlier .damaged file is replaced.
  std::filesystem::rename(path_, path_ + ".damaged", ec);
}

int Store::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void Store::SetInt(const std::string& key, int value) {
  if (auto it = values_.find(key); it != values_.end()) {
    // Writing the same value again does not mark the store as changed, but an earlier unsaved
    // change stays marked.
    unsaved_ = unsaved_ || it->second != value;
    it->second = value;
    return;
  }
  spareValues_.Insert(values_, key, value);
  unsaved_ = true;
}

const std::string* Store::GetText(const std::string& key) const {
  auto it = texts_.find(key);
  return it == texts_.end() ? nullptr : &it->second;
}

void Store::SetText(const std::string& key, const std::string& value) {
  auto [it, added] = texts_.try_emplace(key, value);
  // A new entry already equals the value, so only the added flag reveals the change.
  unsaved_ = unsaved_ || added || it->second != value;
  it->second = value;
}

// The erase stands first because || would skip it whenever unsaved_ is already true.
void Store::RemoveText(const std::string& key) { unsaved_ = texts_.erase(key) != 0 || unsaved_; }

void Store::DeleteAll() {
  unsaved_ = unsaved_ || !values_.empty() || !texts_.empty();
  values_.clear();
  texts_.clear();
}

bool Store::Save() {
  if (inMemory_) {
    unsaved_ = false;
    return true;
  }
  // Covers a store that is saved without having been opened.
  if (path_.empty()) path_ = DefaultPath();
  nlohmann::json doc = {{"version", 1}, {"values", nlohmann::json::object()}};
  for (auto& [k, v] : values_) doc["values"][k] = v;
  // Only a store with texts has the member, so files without any read as before.
  for (auto& [k, v] : texts_) doc["texts"][k] = v;
  // On failure unsaved_ stays as it was, so a later Save can still succeed.
  if (IsOtherThanFile(path_) || !WriteAtomically(doc.dump(2) + "\n")) {
    Log::Write("Store: could not save " + path_ + "; the previous save is kept");
    return false;
  }
  unsaved_ = false;
  if (afterSave) afterSave();
  return true;
}

// Writes a complete temporary file beside the target, forces it to disk, then renames it over the
// old one. A crash midway leaves the previous save readable.
bool Store::WriteAtomically(const std::string& text) const {
  std::error_code ec;
  const auto dir = std::filesystem::path(path_).parent_path();
  if (!dir.empty()) std::filesystem::create_directories(dir, ec);
  const std::string tmp = path_ + ".tmp";
  FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // ok stands last here and below so that the flush and the close still run after a short write;
  // otherwise the file would stay open.
  ok = std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  if (ok) std::filesystem::rename(tmp, path_, ec);
  if (!ok || ec) {
    std::filesystem::remove(tmp, ec);
    return false;
  }
  // Without this a power cut could undo the rename although the data itself was written.
  SyncFolder(dir);
  return true;
}
