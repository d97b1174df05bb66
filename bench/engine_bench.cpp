// Frame cost of the engine core itself (no physics, media or game behaviours): ticking
// many behaviours, the fixed steps, routines, loading scenes and copying templates.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "BenchEngine.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"

namespace {

class BenchMover : public Behaviour {
 public:
  float speed = 1;
  static void Describe(TypeBuilder<BenchMover>& t) { t.Field("speed", &BenchMover::speed); }
  void OnTick() override {
    Vec3 p = transform().localPosition();
    p.x += speed * Time::deltaTime();
    transform().SetLocalPosition(p);
  }
  void OnPhysicsStep() override { ++steps; }
  int steps = 0;
};
REGISTER_COMPONENT(BenchMover);

class BenchWaiter : public Behaviour {
 public:
  void OnCreate() override { StartRoutine(Loop()); }
  Routine Loop() {
    for (;;) co_await WaitSeconds{0.05f};
  }
};
REGISTER_COMPONENT(BenchWaiter);

// Appending, not "o" + text: GCC 12 warns falsely (-Wrestrict) about the latter.
std::string Numbered(int i) {
  std::string name = "o";
  name += std::to_string(i);
  return name;
}

template <class T>
void Populate(Engine& engine, int count) {
  for (int i = 0; i < count; ++i) engine.CreateObject(Numbered(i))->AddComponent<T>();
  engine.Frame(0);  // creation
}

void ReportAllocations(benchmark::State& state, uint64_t before, const char* per) {
  state.counters[per] = benchmark::Counter(static_cast<double>(AllocationCounter::Count() - before) /
                                           static_cast<double>(state.iterations()));
}

// One frame of 1/60 s: every behaviour ticks, and a fixed step runs on most frames.
void BM_FrameTicks(benchmark::State& state) {
  Engine engine(BenchEngine::Options());
  Populate<BenchMover>(engine, static_cast<int>(state.range(0)));
  const uint64_t before = AllocationCounter::Count();
  for (auto _ : state) engine.Frame(1 / 60.0f);
  ReportAllocations(state, before, "allocs/frame");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameTicks)->Arg(100)->Arg(1000)->Arg(10000);

// Frames of exactly one fixed step each: what a physics step costs the core.
void BM_FixedSteps(benchmark::State& state) {
  Engine engine(BenchEngine::Options());
  Populate<BenchMover>(engine, static_cast<int>(state.range(0)));
  const uint64_t before = AllocationCounter::Count();
  for (auto _ : state) engine.Frame(0.02f);
  ReportAllocations(state, before, "allocs/step");
}
BENCHMARK(BM_FixedSteps)->Arg(1000);

void BM_RoutineWaits(benchmark::State& state) {
  Engine engine(BenchEngine::Options());
  Populate<BenchWaiter>(engine, static_cast<int>(state.range(0)));
  const uint64_t before = AllocationCounter::Count();
  for (auto _ : state) engine.Frame(1 / 60.0f);
  ReportAllocations(state, before, "allocs/frame");
}
BENCHMARK(BM_RoutineWaits)->Arg(1000);

nlohmann::json SceneOf(int count) {
  nlohmann::json objects = nlohmann::json::array();
  for (int i = 0; i < count; ++i)
    objects.push_back({{"id", Numbered(i)},
                       {"name", "Object"},
                       {"position", {i, 0}},
                       {"components", {{{"type", "BenchMover"}, {"speed", 2}}}},
                       {"children", {{{"name", "Child"}}}}});
  return {{"objects", objects}};
}

// Building a scene of N objects (each with a component and a child) from parsed JSON.
void BM_BuildScene(benchmark::State& state) {
  Engine engine(BenchEngine::Options());
  const auto doc = SceneOf(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(SceneLoader::BuildSceneJson(doc, "scenes/Bench.json"));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildScene)->Arg(100)->Arg(1000);

// Copying a template in and destroying the copy at the end of the frame.
void BM_InstantiateAndDestroy(benchmark::State& state) {
  Engine engine(BenchEngine::Options());
  Populate<BenchMover>(engine, 1000);
  auto spark = Template::FromJson(
      {{"name", "Spark"}, {"components", {{{"type", "BenchMover"}}}}, {"children", {{{"name", "Glow"}}}}},
      "templates/Spark.json");
  for (auto _ : state) {
    engine.Destroy(engine.Instantiate(spark, {1, 2, 0}, 0));
    engine.Frame(1 / 60.0f);
  }
}
BENCHMARK(BM_InstantiateAndDestroy);

}  // namespace
