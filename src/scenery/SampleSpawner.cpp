/*
 * Runs one routine that spawns and removes copies in turn, so one copy's lifetime ends before the
 * next interval starts. With the defaults, copies appear about 0.5, 2 and 3.5 seconds after
 * creation.
 */
#include "scenery/SampleSpawner.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

REGISTER_COMPONENT(SampleSpawner);

void SampleSpawner::OnCreate() { StartRoutine(SpawnAll(), "SpawnAll"); }

Routine SampleSpawner::SpawnAll() {
  for (int i = 0; i < count; ++i) {
    co_await WaitSeconds{interval};
    const float height = Random::Range(0.0f, 3.0f);
    GameObject* copy = Engine::Get().Instantiate(spawn, {transform().position().x, height, 0}, 0);
    // A failed copy still uses up its turn, but skips the lifetime wait.
    if (!copy) continue;
    char line[96];
    std::snprintf(line, sizeof line, "Spawned %s #%d at y=%.3f", copy->name.c_str(), i, height);
    Log::Write(line);
    co_await WaitSeconds{lifetime};
    Engine::Get().Destroy(copy);
    Log::Write("Removed " + copy->name + " #" + std::to_string(i));
  }
}
