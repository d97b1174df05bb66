#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/render/RenderBackend.h"

class VideoClip;
class VideoFile;

// Plays a film from content over the whole screen: pictures are decoded as they fall
// due on the film's clock, the soundtrack plays on the AudioSource of the same object
// (if there is one) and the clock never falls behind it. The clock runs on game time,
// so headless runs advance a film without drawing it.
//
// frame() counts the frames played through: it reaches frameCount() once the last
// frame has had its time. A film that cannot be played (missing, damaged) logs why
// once, reports failed() and shows nothing.
class VideoPlayer : public Component {
 public:
  VideoPlayer();
  ~VideoPlayer() override;
  static void Describe(TypeBuilder<VideoPlayer>& t);

  std::string file;  // content path of the film
  bool playOnAwake = true;
  bool isLooping = false;

  // From the first frame (again).
  void Play();
  // Stops at the current frame and silences the soundtrack.
  void Stop();
  bool isPlaying() const { return playing_; }
  int64_t frame() const { return frame_; }
  int64_t frameCount() const;
  bool failed() const { return failed_; }
  double time() const { return clock_; }
  // The picture to show, null before the first one or when the film failed.
  const VideoPicture* picture() const;

  // Opens the film (and with playOnAwake starts it) on the first call after the player
  // is switched on, then moves the clock on by the frame's game time (the video system
  // calls it every frame).
  void Advance(float gameDt);

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool Open();
  void Fail(const std::string& error);
  void ShowDueFrame();
  void StartSoundtrack();
  float SoundtrackTime() const;

  std::shared_ptr<VideoClip> clip_;
  std::unique_ptr<VideoFile> decoder_;
  double clock_ = 0;
  int64_t frame_ = 0;
  bool playing_ = false;
  bool starting_ = false;
  bool failed_ = false;
};
