// Frame cost of a scene in the game's window against the same frames headless: the
// difference is the drawing. The window is SDL's offscreen one with its software
// renderer, so this runs without a display (a GPU draws faster); sound goes to
// OpenAL's null device.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "BenchEngine.h"
#include "engine/core/Engine.h"
#include "engine/input/ScriptedInput.h"
#include "engine/sdl/DesktopGame.h"

namespace {
// The first level, played by its walkthrough replay.
const std::string kContent = BENCH_CONTENT_DIR;
const std::string kScene = "Level1";
const std::string kWalk = BENCH_CONTENT_DIR "/replays/level1_walkthrough.txt";

void BM_SceneFrameHeadless(benchmark::State& state) {
  BenchEngine::QuietLog quiet;
  Engine engine(BenchEngine::Options(kContent));
  if (!engine.LoadSceneNow(kScene)) {
    state.SkipWithError("the scene does not load");
    return;
  }
  ScriptedInput walk;
  walk.LoadFile(kWalk);
  for (auto _ : state) engine.Frame(walk, 1.0f / 60.0f);
}
BENCHMARK(BM_SceneFrameHeadless)->Unit(benchmark::kMicrosecond);

void BM_SceneFrameInWindow(benchmark::State& state) {
  BenchEngine::QuietLog quiet;
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  setenv("ALSOFT_DRIVERS", "null", 1);
  DesktopGame::Options options;
  options.engine = BenchEngine::Options(kContent);
  options.scene = kScene;
  options.mode = DesktopWindow::Mode::Windowed;
  options.replayPath = kWalk;
  DesktopGame game(options);
  if (game.Start() != DesktopGame::StartResult::Started) {
    state.SkipWithError(game.error().c_str());
    return;
  }
  for (auto _ : state) game.RunFrame();
}
BENCHMARK(BM_SceneFrameInWindow)->Unit(benchmark::kMicrosecond);
}  // namespace
