// The soak: plays every scene of the content with random input (every bound name, at
// random frame times) and checks after each frame that every object's position and
// every body's velocity is still a finite number. Run under the sanitizers it also
// catches memory faults and undefined behaviour that only long play reaches.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/UIEventSystem.h"
#include "physics/PhysicsObject.h"

namespace {

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Every input name the bindings give, pressed and released at random.
class RandomInput : public InputSource {
 public:
  RandomInput(std::vector<std::string> names, uint32_t seed) : names_(std::move(names)), random_(seed) {}
  bool Next(InputFrame& out) override {
    out = {};
    // Frame times from a fast display to a struggling phone.
    out.frameTime = std::uniform_real_distribution<float>(1.0f / 144, 1.0f / 15)(random_);
    for (auto& name : names_) {
      float& held = held_[name];
      // Change about every third of a second, so holds and taps both happen.
      if (std::uniform_int_distribution<int>(0, 19)(random_) == 0)
        held = static_cast<float>(std::uniform_int_distribution<int>(-1, 1)(random_));
      if (held != 0) out.values[name] = name == "Horizontal" || name.ends_with("Direction") ? held : 1;
    }
    // The pointer wanders over the screen, so menu buttons get clicked too.
    if (std::uniform_int_distribution<int>(0, 9)(random_) == 0)
      pointer_ = {std::uniform_real_distribution<float>(0, 1920)(random_),
                  std::uniform_real_distribution<float>(0, 1080)(random_)};
    out.values[UIEventSystem::kPointerX] = pointer_.x;
    out.values[UIEventSystem::kPointerY] = pointer_.y;
    return true;
  }

 private:
  std::vector<std::string> names_;
  std::mt19937 random_;
  std::map<std::string, float> held_;
  Vec2 pointer_;
};

std::vector<std::string> BoundNames(const Engine& engine) {
  std::vector<std::string> names;
  const auto input = engine.settings().find("input");
  nlohmann::json bindings;
  if (input == engine.settings().end() || !input->is_string() ||
      !ReadJsonFile(Assets::FullPath(input->get<std::string>()), input->get<std::string>(), bindings).empty())
    return names;
  for (auto& [name, binding] : bindings.items())
    if (name != "Pause") names.push_back(name);  // a paused game stands still: nothing to soak
  return names;
}

// The first object whose numbers are no longer finite, described; empty when all are.
std::string FirstNonFinite(const Engine& engine) {
  for (const auto& o : engine.objects()) {
    if (!Finite(o->transform().position())) return o->name + ": position";
    for (auto* body : o->GetComponents<Rigidbody2D>())
      if (!Finite(body->velocity())) return o->name + ": body velocity";
    for (auto* walker : o->GetComponents<PhysicsObject>())
      if (!Finite(walker->velocity)) return o->name + ": walking velocity";
  }
  return {};
}

// Plays one scene for seconds of game time; returns false (and says why) on a fault.
bool Soak(const std::string& content, int index, double seconds, uint32_t seed) {
  EngineOptions options;
  options.contentRoot = content;
  options.storeInMemory = true;
  options.seed = seed;
  Engine engine(options);
  const std::string scene = engine.scenes().At(index).name;
  if (!engine.LoadSceneNow(scene)) {
    std::fprintf(stderr, "soak: %s does not load\n", scene.c_str());
    return false;
  }
  RandomInput input(BoundNames(engine), seed);
  int frames = 0;
  for (double played = 0; played < seconds && !engine.quitRequested(); ++frames) {
    engine.Frame(input, 1.0f / 60);
    played += engine.time.unscaledDeltaTime;
    if (auto fault = FirstNonFinite(engine); !fault.empty()) {
      std::fprintf(stderr, "soak: %s, frame %d (in %s): %s is not finite\n", scene.c_str(), frames,
                   engine.sceneName().c_str(), fault.c_str());
      return false;
    }
  }
  std::printf("soak: %s: %d frames, ended in %s\n", scene.c_str(), frames, engine.sceneName().c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: platformer-soak CONTENT_DIR SECONDS_PER_SCENE [SEED]\n");
    return 64;
  }
  const std::string content = argv[1];
  const double seconds = std::atof(argv[2]);
  const uint32_t seed = argc == 4 ? static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10)) : 1;
  Log::SetSink([](const std::string&) {});  // the game's own lines are not the soak's report
  int scenes = 0;
  {
    EngineOptions options;
    options.contentRoot = content;
    options.storeInMemory = true;
    Engine engine(options);
    if (!engine.projectError().empty()) {
      std::fprintf(stderr, "soak: %s\n", engine.projectError().c_str());
      return 2;
    }
    scenes = engine.scenes().Count();
  }
  bool sound = true;
  for (int i = 0; i < scenes; ++i)
    sound = Soak(content, i, seconds, seed + static_cast<uint32_t>(i)) && sound;
  return sound ? 0 : 1;
}
