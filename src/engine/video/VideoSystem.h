#pragma once
#include "engine/core/ComponentList.h"
#include "engine/core/EngineSystem.h"

class VideoPlayer;

// Moves every playing film on once a frame, before the frame is drawn, and hands the
// topmost film's picture to the render system.
class VideoSystem : public EngineSystem {
 public:
  void Add(VideoPlayer* player) { players_.Add(player); }
  void RunPhase(FramePhase phase, float gameDt) override;

 private:
  ComponentList<VideoPlayer> players_;
};
