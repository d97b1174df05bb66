#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"

class AudioClip;

// An Ogg film: Theora pictures (4:2:0) and an optional Vorbis soundtrack, read from the
// encoded bytes. Opening reads the headers and walks the pages once, so the frame count
// is known and a damaged or cut-off file is refused up front. Pictures are decoded one
// at a time as playback asks for them; only the current one is kept.
class VideoFile {
 public:
  // Null with the reason in error (naming the file) when the bytes are no whole film.
  static std::unique_ptr<VideoFile> Open(std::shared_ptr<const std::vector<uint8_t>> bytes,
                                         const std::string& name, std::string& error);
  ~VideoFile();
  VideoFile(const VideoFile&) = delete;
  VideoFile& operator=(const VideoFile&) = delete;

  int64_t frameCount() const { return frameCount_; }
  double framesPerSecond() const { return fps_; }
  int width() const { return picture_.width; }
  int height() const { return picture_.height; }
  bool hasSoundtrack() const;

  // The whole soundtrack as one clip (16-bit samples), or null when the film has none.
  std::shared_ptr<AudioClip> DecodeSoundtrack(std::string& error) const;

  // Decodes forward until the picture is frame index (from 0) or the film ends; a frame
  // already passed stays. False with the reason when a packet cannot be decoded.
  bool DecodeUpTo(int64_t index, std::string& error);
  // Index of the picture held, -1 before the first.
  int64_t pictureIndex() const { return pictureIndex_; }
  const VideoPicture& picture() const { return picture_; }
  // Back to before the first frame (looping).
  void Rewind();

 private:
  struct Impl;
  explicit VideoFile(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
  int64_t frameCount_ = 0;
  double fps_ = 0;
  int64_t pictureIndex_ = -1;
  VideoPicture picture_;
};
