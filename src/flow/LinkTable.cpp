/*
 * Reads the link file into a table, all or nothing: the first bad entry makes Load return null
 * with an error naming the file and the key, so a caller never gets a half-filled table. Address
 * then serves lookups from it.
 */
#include "flow/LinkTable.h"

#include <algorithm>
#include <iterator>

#include "engine/content/SceneLoader.h"

const char* const LinkTable::kKeys[2] = {"krolm", "yandle"};

namespace {
bool IsWebAddress(const std::string& address) {
  for (const char* scheme : {"https://", "http://"})
    if (address.rfind(scheme, 0) == 0 && address.size() > std::char_traits<char>::length(scheme)) return true;
  return false;
}
}  // namespace

std::shared_ptr<LinkTable> LinkTable::Load(const std::string& fullPath, const std::string& path,
                                           std::string& error) {
  nlohmann::json doc;
  // An empty message means the file was read; the assignment also clears whatever the caller had
  // left in error.
  if (error = ReadJsonFile(fullPath, path, doc); !error.empty()) return nullptr;
  if (!doc.is_object()) {
    error = path + ": /: expected an object of link keys and web addresses";
    return nullptr;
  }
  auto table = std::make_shared<LinkTable>();
  for (auto& item : doc.items()) {
    // A named copy: older compilers (the web build's) cannot capture a structured binding.
    const std::string key = item.key();
    const nlohmann::json& value = item.value();
    const std::string at = path + ": /" + key + ": ";
    // Named apart: the web build's compiler cannot capture a structured binding.
    const std::string& name = key;
    if (std::find_if(std::begin(kKeys), std::end(kKeys), [&name](const char* k) { return name == k; }) ==
        std::end(kKeys)) {
      error = at + "unknown link key (known: krolm, yandle)";
      return nullptr;
    }
    if (!value.is_string()) {
      error = at + "expected a web address or \"\"";
      return nullptr;
    }
    const std::string address = value.get<std::string>();
    // An empty address is stored as it is, so the link counts as known but not offered.
    if (!address.empty() && !IsWebAddress(address)) {
      error = at + "\"" + address + "\" is not an http:// or https:// address";
      return nullptr;
    }
    table->addresses_[key] = address;
  }
  return table;
}

const std::string& LinkTable::Address(const std::string& key) const {
  // Static, so the reference returned for an unknown key stays valid after the call.
  static const std::string none;
  auto it = addresses_.find(key);
  return it == addresses_.end() ? none : it->second;
}
