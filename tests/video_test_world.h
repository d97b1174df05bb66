#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/HeadlessAudio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/HeadlessRender.h"
#include "engine/render/RenderSystem.h"
#include "engine/video/VideoPlayer.h"
#include "flow/VideoController.h"

// A headless engine on the video fixtures (scenes Film and Next; films of 1, 2 and 300
// frames at 30 fps, a cut-off and a junk file), with films built in code on a scene
// object. Frames last 0.02 s unless a test says otherwise.
struct VideoWorld {
  static constexpr float kFrame = 0.02f;
  static EngineOptions Options() {
    EngineOptions o;
    o.contentRoot = TEST_FIXTURE_DIR "/video/content";
    o.storeInMemory = true;
    return o;
  }

  VideoWorld() : engine(Options()) { EXPECT_TRUE(engine.LoadSceneNow("Next")); }

  // A film object: an audio source for the soundtrack, the player and its controller
  // handing over to "Next" (or to nothing when whichLevel is empty).
  VideoController* Film(const std::string& file, const std::string& whichLevel = "Next") {
    GameObject* o = engine.CreateObject("Film");
    source = o->AddComponent<AudioSource>();
    source->playOnAwake = false;
    player = o->AddComponent<VideoPlayer>();
    player->file = file;
    auto* controller = o->AddComponent<VideoController>();
    controller->videoPlayer = Ref<VideoPlayer>(player);
    controller->whichLevel = whichLevel;
    marker = engine.Find("Marker");
    return controller;
  }

  void Frames(int n, const InputFrame& input = {}, float dt = kFrame) {
    for (int i = 0; i < n; ++i) {
      engine.input.BeginFrame(input);
      engine.Frame(dt);
    }
  }
  // Whether "Next" was loaded again over the film (its marker object is a new one).
  bool HandedOver() const { return engine.Find("Marker") != marker; }

  HeadlessAudio& audio() { return static_cast<HeadlessAudio&>(engine.System<AudioSystem>().backend()); }
  const DrawList& drawn() {
    return static_cast<HeadlessRender&>(engine.System<RenderSystem>().backend()).last();
  }

  Engine engine;
  LogCapture log;
  AudioSource* source = nullptr;
  VideoPlayer* player = nullptr;
  GameObject* marker = nullptr;
};
