#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/HeadlessAudio.h"
#include "engine/core/Engine.h"
#include "engine/input/ScriptedInput.h"

// The game's own content played headless from a scene, with a store kept in memory.
struct ContentRun {
  Engine engine{Options()};

  static EngineOptions Options() {
    EngineOptions o;
    o.contentRoot = TEST_CONTENT_DIR;
    o.storeInMemory = true;
    return o;
  }
  explicit ContentRun(const std::string& scene) { EXPECT_TRUE(engine.LoadSceneNow(scene)); }

  HeadlessAudio& audio() { return dynamic_cast<HeadlessAudio&>(engine.System<AudioSystem>().backend()); }
  // Calls that played a clip whose path starts with the prefix ("sounds/step_grass").
  int Played(const std::string& prefix) {
    return static_cast<int>(std::count_if(audio().calls().begin(), audio().calls().end(), [&](const auto& c) {
      return (c.kind == HeadlessAudio::Kind::OneShot || c.kind == HeadlessAudio::Kind::Play) &&
             c.clip.rfind(prefix, 0) == 0;
    }));
  }
};

// What an autopilot played, kept to be saved as an input script (a recorded walkthrough).
class PlayedScript {
 public:
  void Add(const InputFrame& frame) { lines_.push_back(ScriptedInput::FormatFrame(frame)); }

  // Equal frames in a row are folded into one line.
  void Save(const std::string& path, const std::string& header) const {
    std::ofstream file(path);
    file << header;
    for (size_t i = 0; i < lines_.size();) {
      size_t same = i;
      while (same < lines_.size() && lines_[same] == lines_[i]) ++same;
      file << (same - i > 1 ? std::to_string(same - i) + "* " : "") << lines_[i] << "\n";
      i = same;
    }
  }

 private:
  std::vector<std::string> lines_;
};
