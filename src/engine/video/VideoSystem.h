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
  // Reads every player's film (its layout and soundtrack) into the asset cache, so the
  // frame that starts it does not wait for that: a loader thread calls it before the
  // first frame. A film that cannot be read is left for its player to report.
  void ReadFilmsAhead();

 private:
  ComponentList<VideoPlayer> players_;
};
