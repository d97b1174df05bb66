#pragma once
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/core/ComponentList.h"
#include "engine/core/EngineSystem.h"

class AudioSource;

// Owns the sound backend (headless until the game sets a real one) and, once a frame,
// passes changed source settings on and lets the backend advance on real time.
class AudioSystem : public EngineSystem {
 public:
  AudioSystem();
  ~AudioSystem() override;

  void SetBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& backend() { return *backend_; }
  AudioSourceId Register(AudioSource* source);
  void RunPhase(FramePhase phase, float gameDt) override;

 private:
  std::unique_ptr<AudioBackend> backend_;
  ComponentList<AudioSource> sources_;
  AudioSourceId nextId_ = 1;
};
