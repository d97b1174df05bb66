// Physics steps on a long level: kinematic bodies walking by shape casts over 2,300
// static colliders (ground tiles, one-way platforms, trigger zones).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>

#include "AllocationCounter.h"
#include "BenchEngine.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PlatformEffector2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "physics/PhysicsObject.h"

// Box2D allocates with malloc, which the operator new counter does not see.
extern "C" void* __libc_malloc(std::size_t size);
namespace {
std::atomic<uint64_t> gMallocs{0};
}
extern "C" void* malloc(std::size_t size) noexcept {
  gMallocs.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(size);
}

namespace {
constexpr int kTiles = 2000;
constexpr int kPlatforms = 200;
constexpr int kZones = 100;
constexpr float kDt = 0.02f;
constexpr int kMallocProbeSteps = 200;

class BenchWalker : public PhysicsObject {
 public:
  float direction = 1;
  void ComputeVelocity() override {
    const float x = transform().position().x;
    if ((x > kTiles - 5 && direction > 0) || (x < 5 && direction < 0)) direction = -direction;
    targetVelocity = {3 * direction, 0};
  }
};

GameObject* StaticBox(Engine& engine, Vec2 centre, Vec2 size, int layer, bool trigger = false) {
  GameObject* o = engine.CreateObject("Level");
  o->SetActive(false);
  o->SetLayer(layer);
  o->transform().SetPosition(centre);
  auto* box = o->AddComponent<BoxCollider2D>();
  box->size = size;
  box->isTrigger = trigger;
  o->SetActive(true);
  return o;
}

void BuildLevel(Engine& engine) {
  for (int i = 0; i < kTiles; ++i) StaticBox(engine, {static_cast<float>(i) + 0.5f, -0.5f}, {1, 1}, 8);
  for (int i = 0; i < kPlatforms; ++i)
    StaticBox(engine, {static_cast<float>(i) * 10.0f + 5, 2.4f}, {3, 0.2f}, 8)
        ->AddComponent<PlatformEffector2D>();
  for (int i = 0; i < kZones; ++i)
    StaticBox(engine, {static_cast<float>(i) * 20.0f + 10, 1}, {2, 2}, 0, true);
}

void AddWalkers(Engine& engine, int count) {
  engine.System<PhysicsWorld>().IgnoreLayerCollision(9, 9);  // walkers pass each other
  for (int i = 0; i < count; ++i) {
    GameObject* o = engine.CreateObject("Walker");
    o->SetActive(false);
    o->SetLayer(9);
    o->transform().SetPosition(
        {5 + (kTiles - 10) * (static_cast<float>(i) + 0.5f) / static_cast<float>(count), 0.51f});
    o->AddComponent<Rigidbody2D>()->bodyType = Rigidbody2D::BodyType::Kinematic;
    o->AddComponent<BoxCollider2D>();
    o->AddComponent<BenchWalker>()->direction = i % 2 ? 1.0f : -1.0f;
    o->SetActive(true);
  }
}

std::map<int64_t, double> gSecondsPerStep;

// Frames of exactly one fixed step each, after the walkers have settled on the ground.
void BM_WalkingBodies(benchmark::State& state) {
  Engine engine(BenchEngine::Options());
  BuildLevel(engine);
  AddWalkers(engine, static_cast<int>(state.range(0)));
  for (int i = 0; i < 200; ++i) engine.Frame(kDt);
  // Box2D's own allocations, counted apart from the timed loop, where the benchmark
  // library itself allocates once.
  const uint64_t mallocs = gMallocs.load();
  for (int i = 0; i < kMallocProbeSteps; ++i) engine.Frame(kDt);
  state.counters["mallocs/step"] = static_cast<double>(gMallocs.load() - mallocs) / kMallocProbeSteps;
  const uint64_t news = AllocationCounter::Count();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) engine.Frame(kDt);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const auto steps = static_cast<double>(state.iterations());
  state.counters["allocs/step"] = static_cast<double>(AllocationCounter::Count() - news) / steps;
  gSecondsPerStep[state.range(0)] = seconds / steps;
  // Within one run the machine's noise is shared: compare with the tenth as many bodies.
  if (auto tenth = gSecondsPerStep.find(state.range(0) / 10); tenth != gSecondsPerStep.end())
    state.counters["cost_vs_tenth"] = gSecondsPerStep[state.range(0)] / tenth->second;
}
BENCHMARK(BM_WalkingBodies)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
}  // namespace
