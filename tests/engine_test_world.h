#pragma once
#include <string>
#include <vector>

#include "engine/core/Engine.h"

// An engine on the test fixtures' content with a store that never touches disk.
inline EngineOptions TestEngineOptions(const std::string& content = TEST_FIXTURE_DIR "/engine/content") {
  EngineOptions options;
  options.contentRoot = content;
  options.storeInMemory = true;
  return options;
}

// What the probe behaviours of a test did, in order.
struct CallLog {
  std::vector<std::string> calls;
  void Add(const std::string& what) { calls.push_back(what); }
  int Count(const std::string& what) const {
    int n = 0;
    for (auto& c : calls) n += c == what;
    return n;
  }
  // Position of the first call, or -1.
  int IndexOf(const std::string& what) const {
    for (size_t i = 0; i < calls.size(); ++i)
      if (calls[i] == what) return static_cast<int>(i);
    return -1;
  }
};
