#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/HeadlessAudio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/UIEventSystem.h"

// A headless engine on the flow fixtures' scene list (Splash, Menu, Level, Other and the
// Startup scenes), with a store that never touches disk and a web-address opener that
// records what it was given. Every frame lasts 0.02 s.
struct FlowWorld {
  static constexpr float kFrame = 0.02f;

  static EngineOptions Options(const std::string& content = TEST_FIXTURE_DIR "/flow/content") {
    EngineOptions o;
    o.contentRoot = content;
    o.storeInMemory = true;
    return o;
  }

  explicit FlowWorld(EngineOptions options = Options()) : engine(std::move(options)) {
    engine.hooks.openUrl = [this](const std::string& url) { opened.push_back(url); };
  }

  // Frames holding these input values (none by default).
  void Frames(int n, const InputFrame& input = {}) {
    for (int i = 0; i < n; ++i) {
      engine.input.BeginFrame(input);
      engine.Frame(kFrame);
    }
  }
  // One frame with the button down, then one with it released.
  void Press(const std::string& button) {
    InputFrame down;
    down.values[button] = 1;
    Frames(1, down);
    Frames(1);
  }
  // A frame with the pointer at a screen point (pixels from the top-left of the
  // 1920 x 1080 headless screen) and pointer button 0 as given.
  void Pointer(float x, float y, bool held) {
    InputFrame f;
    f.values[UIEventSystem::kPointerX] = x;
    f.values[UIEventSystem::kPointerY] = y;
    f.values["Mouse0"] = held ? 1.0f : 0.0f;
    Frames(1, f);
  }
  void Click(float x, float y) {
    Pointer(x, y, true);
    Pointer(x, y, false);
  }

  HeadlessAudio& audio() { return static_cast<HeadlessAudio&>(engine.System<AudioSystem>().backend()); }

  Engine engine;
  LogCapture log;
  std::vector<std::string> opened;
};
