#pragma once
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

// How the benchmarks open a headless engine.
namespace BenchEngine {
// A root that holds no content, for benchmarks that build their own objects.
inline const std::string kNoContent = "/nonexistent";

// Options for a headless engine reading content from contentRoot, its progress kept in
// memory so that a run leaves no saves behind.
EngineOptions Options(const std::string& contentRoot = kNoContent);

// The scenes' own report lines would drown the benchmark's table.
struct QuietLog {
  Log::Sink previous = Log::SetSink([](const std::string&) {});
  ~QuietLog() { Log::SetSink(std::move(previous)); }
};
}  // namespace BenchEngine
