#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AudioClip;
class VideoFile;

// A film from content (Ogg Theora, optionally with a Vorbis soundtrack): the encoded
// bytes, checked whole at loading, and the soundtrack decoded once into a clip for the
// audio system. Pictures are decoded by each playback's own VideoFile.
class VideoClip {
 public:
  std::string path;
  int64_t frameCount = 0;
  double framesPerSecond = 0;
  int width = 0, height = 0;
  std::shared_ptr<AudioClip> soundtrack;  // null: a silent film

  static std::shared_ptr<VideoClip> Load(const std::string& fullPath, const std::string& path,
                                         std::string& error);
  // A film held in memory; name is used in messages.
  static std::shared_ptr<VideoClip> FromMemory(std::vector<uint8_t> bytes, const std::string& name,
                                               std::string& error);
  // A fresh decoder at the first frame.
  std::unique_ptr<VideoFile> OpenFile(std::string& error) const;

 private:
  std::shared_ptr<const std::vector<uint8_t>> bytes_;
};
