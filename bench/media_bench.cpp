// Frame cost of the media layer: animators keying cut-out characters, the camera, the
// visibility checks and the draw list the render backend receives, and the UI.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "BenchEngine.h"
#include "engine/animation/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/camera/FollowCamera.h"
#include "engine/content/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/render/SkeletonRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

namespace {

// Hears the walk's footstep event.
class BenchStepper : public Behaviour {
 public:
  // The walk clip's event names its operation "Step", so this registered name has to match that
  // string for the footstep to reach the method.
  static void Describe(TypeBuilder<BenchStepper>& t) { t.Operation("Step", &BenchStepper::Step); }
  void Step() { ++steps; }
  int steps = 0;
};
REGISTER_COMPONENT(BenchStepper);

std::shared_ptr<AnimatorController> Walk() {
  // One walk cycle of 0.6 s: the arm swings from -30 to 30 and back, and the leg's first and last
  // keys are equal, so the loop closes without a jump. The JSON library makes an object of a list
  // of pairs that begin with strings; key pairs begin with a number and so stay arrays.
  const nlohmann::json doc = {
      {"parameters", {{{"name", "speed"}, {"type", "float"}}}},
      {"states",
       {{{"name", "Walk"},
         {"clip",
          {{"loop", true},
           {"tracks",
            {{{"property", "sprite"}, {"keys", {{0, "sprites/bench.json#a"}, {0.3, "sprites/bench.json#b"}}}},
             {{"path", "Arm"}, {"property", "rotation"}, {"keys", {{0, -30}, {0.3, 30}, {0.6, -30}}}},
             {{"path", "Leg"},
              {"property", "position"},
              {"keys", {{0, {0, 0}}, {0.3, {0.2, 0.1}}, {0.6, {0, 0}}}}}}},
           {"events", {{{"time", 0.3}, {"operation", "Step"}}}}}},
         {"transitions", {{{"to", "Walk"}, {"exitTime", 1}}}}}}}};
  std::string error;
  return AnimatorController::FromJson(doc, "animations/bench.json", error);
}

// Two 32-pixel frames made in code, so the benchmark needs no content folder.
std::shared_ptr<Sprite> Frame(const char* path) {
  auto sprite = std::make_shared<Sprite>();
  sprite->width = sprite->height = 32;
  // Stored under the same path that the clip's sprite keys use, so the animation can find these
  // frames by name.
  Assets::Put(path, sprite);
  return sprite;
}

// Both sprites and the controller are made first, because every character shares them; the second
// frame's result is dropped since only the clip refers to it.
void Populate(Engine& engine, int characters) {
  auto frame = Frame("sprites/bench.json#a");
  Frame("sprites/bench.json#b");
  auto controller = Walk();
  GameObject* cam = engine.CreateObject("Camera");
  cam->AddComponent<Camera>();
  auto* rig = cam->AddComponent<FollowCamera>();
  for (int i = 0; i < characters; ++i) {
    GameObject* body = engine.CreateObject("Zombie");
    // Rows of 40, by integer division: character 85 is in column 5 of row 2, so it stands at x =
    // -15, y = -3.
    body->transform().SetPosition({static_cast<float>(i % 40) - 20, static_cast<float>(i / 40) - 5, 0});
    body->AddComponent<SkeletonRenderer>();
    body->AddComponent<SpriteRenderer>()->sprite = frame;
    // "Arm" and "Leg" must match the track paths in Walk(). "Head" has no track, so it adds a
    // drawn part that is not keyed.
    for (const char* part : {"Arm", "Leg", "Head"})
      engine.CreateObject(part, body)->AddComponent<SpriteRenderer>()->sprite = frame;
    body->AddComponent<BenchStepper>();
    body->AddComponent<Animator>()->controller = controller;
    if (i == 0) rig->follow = body;
  }
  GameObject* canvas = engine.CreateObject("HUD");
  canvas->AddComponent<Canvas>();
  // Odd items are texts and even ones images, ten of each.
  for (int i = 0; i < 20; ++i) {
    GameObject* o = engine.CreateObject("Item", canvas);
    o->transform().SetLocalPosition({static_cast<float>(i * 50), 0, 0});
    if (i % 2)
      o->AddComponent<UIText>()->text = "12";
    else
      o->AddComponent<UIImage>()->sprite = frame;
  }
  // A frame of no duration gets the creation work done before the caller starts counting.
  engine.Frame(0);
}

// One frame of 1/60 s with that many animated four-part characters, most in view.
void BM_AnimatedCharacters(benchmark::State& state) {
  Engine engine(BenchEngine::Options());
  Populate(engine, static_cast<int>(state.range(0)));
  // Read after Populate, so building the characters stays out of the allocations per frame.
  const uint64_t before = AllocationCounter::Count();
  for (auto _ : state) engine.Frame(1 / 60.0f);
  state.counters["allocs/frame"] = benchmark::Counter(
      static_cast<double>(AllocationCounter::Count() - before) / static_cast<double>(state.iterations()));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimatedCharacters)->Arg(10)->Arg(100)->Arg(400);

}  // namespace
