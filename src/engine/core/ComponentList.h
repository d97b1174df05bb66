#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/Object.h"

// The components a platform system serves, in the order they were made. Entries of
// destroyed components drop out on their own.
template <class T>
class ComponentList {
 public:
  void Add(T* component) { items_.push_back(Ref<T>(component)); }

  // Calls f on every live component. Components added meanwhile wait for the next pass.
  template <class F>
  void ForEach(F&& f) {
    const size_t count = items_.size();
    for (size_t i = 0; i < count; ++i)
      if (T* t = items_[i].get()) f(*t);
    std::erase_if(items_, [](const Ref<T>& r) { return !r; });
  }

 private:
  std::vector<Ref<T>> items_;
};
