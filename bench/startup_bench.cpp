// Start-up of every scene in the scene list, headless: from nothing loaded (the asset
// cache emptied) to the end of the scene's first frame, as a player starting the game
// straight into that scene waits for it. The desktop's window and textures come on top
// (platformer --stats reports the whole).
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "AllocationCounter.h"
#include "engine/content/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {
void FirstFrame(benchmark::State& state, const std::string& scene) {
  const Log::Sink previous = Log::SetSink([](const std::string&) {});
  double seconds = 0;
  uint64_t allocations = 0, runs = 0;
  for (auto _ : state) {
    Assets::Clear();
    const uint64_t before = AllocationCounter::Count();
    const auto start = std::chrono::steady_clock::now();
    {
      EngineOptions options;
      options.contentRoot = BENCH_CONTENT_DIR;
      options.storeInMemory = true;
      Engine engine(options);
      if (!engine.LoadSceneNow(scene)) {
        state.SkipWithError("the scene does not load");
        break;
      }
      engine.Frame(1.0f / 60.0f);
      seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      allocations += AllocationCounter::Count() - before;
      ++runs;
      state.PauseTiming();  // the teardown is not the player's wait
    }
    state.ResumeTiming();
  }
  Log::SetSink(previous);
  const double n = static_cast<double>(runs ? runs : 1);
  state.counters["first_frame_ms"] = seconds * 1e3 / n;
  state.counters["allocs"] = static_cast<double>(allocations) / n;
}

// The scene list read straight from project.json: registration runs before main, when
// no engine can be made yet.
[[maybe_unused]] const bool kRegistered = [] {
  std::ifstream in(std::string(BENCH_CONTENT_DIR) + "/project.json");
  const nlohmann::json project = nlohmann::json::parse(in, nullptr, false);
  if (!project.is_object() || !project.contains("scenes") || !project["scenes"].is_array()) return false;
  for (const auto& entry : project["scenes"]) {
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) continue;
    const std::string scene = entry["name"].get<std::string>();
    benchmark::RegisterBenchmark(("BM_FirstFrame/" + scene).c_str(), [scene](benchmark::State& state) {
      FirstFrame(state, scene);
    })->Unit(benchmark::kMillisecond);
  }
  return true;
}();
}  // namespace
