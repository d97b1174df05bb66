// Frame cost of the game as it is played: every level's walkthrough replay headless,
// from the scene's first frame to the last one before its exit loads the next scene,
// with the heap allocations of those frames; and a stress scene far busier than any
// level (1,000 walking enemies, 5,000 sprites, 500 particles, 20 UI texts).
// tools/bench-compare.sh runs these against an older commit in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "BenchEngine.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/UIText.h"

namespace {
const std::string kContent = BENCH_CONTENT_DIR;
constexpr float kFrame = 1.0f / 60.0f;
using Clock = std::chrono::steady_clock;

EngineOptions Options(uint32_t seed) {
  EngineOptions options = BenchEngine::Options(kContent);
  options.seed = seed;
  return options;
}

// Frame time and allocations summed over the frames that count.
struct Tally {
  double seconds = 0;
  uint64_t allocations = 0, frames = 0;
  double worst = 0;

  template <class F>
  void Frame(F&& frame) {
    const uint64_t before = AllocationCounter::Count();
    const auto start = Clock::now();
    frame();
    const double spent = std::chrono::duration<double>(Clock::now() - start).count();
    allocations += AllocationCounter::Count() - before;
    seconds += spent;
    worst = std::max(worst, spent);
    ++frames;
  }
  void Report(benchmark::State& state) const {
    const double n = static_cast<double>(std::max<uint64_t>(frames, 1));
    state.counters["us/frame"] = seconds * 1e6 / n;
    state.counters["max_us"] = worst * 1e6;
    state.counters["allocs/frame"] = static_cast<double>(allocations) / n;
    state.counters["frames"] = static_cast<double>(frames);
  }
};

// ---------------------------------------------------------------- walkthroughs

struct Walkthrough {
  std::string scene, script;
  uint32_t seed = 1;
};

// content/replays/*_walkthrough.txt, each naming its scene and seed in its first line
// ("# scene=Level1 seed=1").
std::vector<Walkthrough> FindWalkthroughs() {
  std::vector<Walkthrough> found;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(kContent + "/replays", error)) {
    const std::string file = entry.path().filename().string();
    if (!file.ends_with("_walkthrough.txt")) continue;
    std::ifstream in(entry.path());
    std::string line;
    std::getline(in, line);
    Walkthrough w;
    w.script = entry.path().string();
    const auto scene = line.find("scene="), seed = line.find("seed=");
    if (scene == std::string::npos) continue;
    w.scene = line.substr(scene + 6, line.find(' ', scene) - scene - 6);
    if (seed != std::string::npos) w.seed = static_cast<uint32_t>(std::stoul(line.substr(seed + 5)));
    found.push_back(w);
  }
  std::sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.script < b.script; });
  return found;
}

void PlayWalkthrough(benchmark::State& state, const Walkthrough& walk) {
  BenchEngine::QuietLog quiet;
  Tally tally;
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<Engine>(Options(walk.seed));
    ScriptedInput input;
    if (!engine->LoadSceneNow(walk.scene) || !input.LoadFile(walk.script).empty()) {
      state.SkipWithError("the walkthrough does not load");
      return;
    }
    state.ResumeTiming();
    // The frame whose exit loads the next scene is a load, not play: it does not count.
    Tally run;
    for (size_t i = 0; i < input.frameCount(); ++i) {
      Tally frame;
      frame.Frame([&] { engine->Frame(input, kFrame); });
      if (engine->sceneName() != walk.scene) break;
      run.seconds += frame.seconds;
      run.allocations += frame.allocations;
      run.worst = std::max(run.worst, frame.worst);
      ++run.frames;
    }
    tally.seconds += run.seconds;
    tally.allocations += run.allocations;
    tally.worst = std::max(tally.worst, run.worst);
    tally.frames += run.frames;
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
  tally.Report(state);
}

// ---------------------------------------------------------------- stress scene

constexpr int kWalkers = 1000;
constexpr int kSprites = 5000;
constexpr int kParticles = 500;
constexpr int kTexts = 20;
constexpr float kGroundLength = 2000;

// Rewrites its text every frame, as counters and timers do.
class BenchCounter : public Behaviour {
 public:
  void OnTick() override {
    if (auto* text = GetComponent<UIText>()) text->text = "Gems " + std::to_string(++count_ % 1000);
  }

 private:
  int count_ = 0;
};
REGISTER_COMPONENT(BenchCounter);

nlohmann::json StressScene() {
  using nlohmann::json;
  json objects = json::array();
  objects.push_back({{"template", "templates/MainCamera.json"}, {"position", {kGroundLength / 2, 4, -10}}});
  objects.push_back({{"name", "Ground"},
                     {"layer", "Ground"},
                     {"position", {kGroundLength / 2, -0.5}},
                     {"components", {{{"type", "BoxCollider2D"}, {"size", {kGroundLength, 1}}}}}});
  // The hero stands on a ledge above the middle, where the camera follows it; patrolling
  // walkers only walk while a hero is about and free to move.
  objects.push_back({{"name", "Ledge"},
                     {"layer", "Ground"},
                     {"position", {kGroundLength / 2, 5.5}},
                     {"components", {{{"type", "BoxCollider2D"}, {"size", {6, 1}}}}}});
  objects.push_back({{"template", "templates/SpawnCabinet.json"},
                     {"name", "SpawnCabinet1"},
                     {"position", {kGroundLength / 2, 6}}});
  objects.push_back({{"template", "templates/Hero.json"}, {"position", {kGroundLength / 2, 6}}});
  // The walkers spread over the whole ground, so only some are in view at a time.
  for (int i = 0; i < kWalkers; ++i)
    objects.push_back({{"template", "templates/Bug.json"},
                       {"position", {10 + (kGroundLength - 20) * static_cast<float>(i) / kWalkers, 1}}});
  // Scenery around the camera: a block of tiles of which a good part is in view.
  json tiles = json::array();
  for (int i = 0; i < kSprites; ++i)
    tiles.push_back({{"position", {kGroundLength / 2 - 50 + static_cast<float>(i % 100), -25 + i / 100}},
                     {"components",
                      {{{"type", "SpriteRenderer"},
                        {"sprite", "sprites/tiles.json#tile_stone"},
                        {"sortingLayer", "Background"}}}}});
  objects.push_back({{"name", "Tiles"}, {"children", tiles}});
  objects.push_back({{"name", "Sparks"},
                     {"position", {kGroundLength / 2, 4}},
                     {"components",
                      {{{"type", "ParticleEmitter"},
                        {"sprite", "sprites/particles.json#fx_spark_0"},
                        {"lifetime", 2},
                        {"rate", kParticles / 2},
                        {"maxParticles", kParticles},
                        {"speed", 3},
                        {"spread", 180},
                        {"playOnAwake", true}}}}});
  json texts = json::array();
  for (int i = 0; i < kTexts; ++i)
    texts.push_back(
        {{"position", {-800 + 400 * (i % 5), 400 - 100 * (i / 5)}},
         {"components",
          {{{"type", "UIText"}, {"size", {380, 80}}, {"text", "Gems 0"}}, {{"type", "BenchCounter"}}}}});
  objects.push_back({{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", texts}});
  return {{"objects", objects}};
}

void BM_StressScene(benchmark::State& state) {
  BenchEngine::QuietLog quiet;
  Engine engine(Options(1));
  auto built = SceneLoader::BuildSceneJson(StressScene(), "scenes/Stress.json");
  if (!built.ok()) {
    state.SkipWithError(built.error.c_str());
    return;
  }
  engine.Adopt(std::move(built.objects));
  for (int i = 0; i < 120; ++i) engine.Frame(kFrame);  // settled on the ground, particles at their number
  Tally tally;
  for (auto _ : state) tally.Frame([&] { engine.Frame(kFrame); });
  tally.Report(state);
}
BENCHMARK(BM_StressScene)->Unit(benchmark::kMillisecond);

[[maybe_unused]] const bool kWalkthroughsRegistered = [] {
  for (const Walkthrough& w : FindWalkthroughs())
    benchmark::RegisterBenchmark(("BM_Walkthrough/" + w.scene).c_str(), [w](benchmark::State& state) {
      PlayWalkthrough(state, w);
    })->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
