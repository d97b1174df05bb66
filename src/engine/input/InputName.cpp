#include "engine/input/InputName.h"

#include <mutex>
#include <set>

namespace {
struct NameTable {
  std::mutex lock;  // scenes and their scripts may load beside the frame loop
  std::set<std::string, std::less<>> names;
};
// Never destroyed: names made by objects that outlive the others at exit stay readable.
NameTable& Table() {
  static auto* table = new NameTable;
  return *table;
}
}  // namespace

InputName::InputName(std::string_view text) {
  NameTable& table = Table();
  const std::lock_guard<std::mutex> hold(table.lock);
  auto it = table.names.find(text);
  if (it == table.names.end()) it = table.names.emplace(text).first;
  text_ = &*it;
}
