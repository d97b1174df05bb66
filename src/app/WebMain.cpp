// The game in a web page: the same frame as on desktop, driven by the browser's
// animation frames so the page's main thread never blocks. Saved progress has been
// loaded into the save folder before main() runs (see web/pre.js).
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "engine/core/Engine.h"
#include "engine/sdl/DesktopGame.h"
#include "engine/web/WebPlatform.h"

namespace {
DesktopGame* game = nullptr;  // lives as long as the page

void Frame() {
  if (game->RunFrame()) return;
  emscripten_cancel_main_loop();
  std::puts("The game has ended.");
}
}  // namespace

// "?scene=NAME" in the page address starts that scene (links straight into a level, and
// the browser test). The name only ever resolves against the scene list.
static std::string SceneFromPageAddress() {
  const char* scene = emscripten_run_script_string("new URLSearchParams(location.search).get('scene') || ''");
  return scene ? scene : "";
}

int main() {
  DesktopGame::Options options;
  options.engine.contentRoot = "/content";
  // Quitting would leave a dead page behind; the player closes the tab instead.
  options.engine.canQuit = false;
  options.engine.canFullScreen = WebPlatform::PageCanFullScreen();
  options.scene = SceneFromPageAddress();
  WebPlatform::KeepSavesInBrowser();
  game = new DesktopGame(options);
  if (game->Start() != DesktopGame::StartResult::Started) {
    std::fprintf(stderr, "platformer: %s\n", game->error().c_str());
    return 2;
  }
  WebPlatform::Install(Engine::Get());
  // 0: one frame per animation frame of the browser; main returns and the page runs on.
  emscripten_set_main_loop(Frame, 0, false);
  return 0;
}
