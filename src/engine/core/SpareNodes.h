#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// Entries of a std::map or std::set kept after they leave it, to be filled again: a
// container whose entries come and go in play (offered controls, an inventory) calls
// the heap only when it holds more at once than it ever did. Room is made up front for
// `room` entries, each with a key of up to `keyRoom` characters.
template <class Container>
class SpareNodes {
 public:
  using Key = typename Container::key_type;
  using Node = typename Container::node_type;

  SpareNodes(std::size_t room, std::size_t keyRoom) {
    spares_.reserve(room);
    Container made;
    for (std::size_t i = 0; i < room; ++i) {
      if constexpr (kMap)
        made.emplace(std::to_string(i), typename Container::mapped_type{});
      else
        made.emplace(std::to_string(i));
    }
    while (!made.empty()) {
      Node node = made.extract(made.begin());
      KeyOf(node).reserve(keyRoom);
      spares_.push_back(std::move(node));
    }
  }

  // Adds the key (with its value, for a map) in a kept entry when there is one. A key
  // the container holds already keeps its own value: false.
  template <class... Value>
  bool Insert(Container& c, const Key& key, Value&&... value) {
    if (c.find(key) != c.end()) return false;
    if (spares_.empty()) {
      c.emplace(key, std::forward<Value>(value)...);
      return true;
    }
    Node node = std::move(spares_.back());
    spares_.pop_back();
    KeyOf(node) = key;
    if constexpr (kMap) node.mapped() = typename Container::mapped_type(std::forward<Value>(value)...);
    c.insert(std::move(node));
    return true;
  }

  // Takes the key out, keeping its entry (a map's value is released); false when absent.
  bool Erase(Container& c, const Key& key) { return Keep(c.extract(key)); }
  void Clear(Container& c) {
    while (!c.empty()) Keep(c.extract(c.begin()));
  }

 private:
  static constexpr bool kMap = requires { typename Container::mapped_type; };
  static Key& KeyOf(Node& node) {
    if constexpr (kMap)
      return node.key();
    else
      return node.value();
  }
  bool Keep(Node node) {
    if (!node) return false;
    if constexpr (kMap) node.mapped() = {};
    spares_.push_back(std::move(node));
    return true;
  }

  std::vector<Node> spares_;
};
