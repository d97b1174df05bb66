#pragma once
#include <map>
#include <memory>
#include <string>

// The web addresses behind the menu's link keys, kept in one content file:
//   {"krolm": "https://...", "yandle": "https://..."}
// An empty address means the link is not offered. Only web addresses are accepted: an
// address is handed to the system's opener, which would run anything else.
class LinkTable {
 public:
  static constexpr const char* kPath = "links.json";
  static const char* const kKeys[2];

  LinkTable() = default;
  explicit LinkTable(std::map<std::string, std::string> addresses) : addresses_(std::move(addresses)) {}

  static std::shared_ptr<LinkTable> Load(const std::string& fullPath, const std::string& path,
                                         std::string& error);
  // The address for a link key; empty for an unknown key or an address left empty.
  const std::string& Address(const std::string& key) const;

 private:
  std::map<std::string, std::string> addresses_;
};
