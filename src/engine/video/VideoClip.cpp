/*
 * Loads a film's encoded bytes, checks them and fills in its properties. Load reads the file and
 * hands over to FromMemory, which opens a temporary VideoFile to check the film, copy its frame
 * count, rate and size, and decode the soundtrack. Failure returns null with a message in error.
 */
#include "engine/video/VideoClip.h"

#include <fstream>
#include <iterator>

#include "engine/audio/AudioClip.h"
#include "engine/video/VideoFile.h"

std::shared_ptr<VideoClip> VideoClip::Load(const std::string& fullPath, const std::string& path,
                                           std::string& error) {
  std::ifstream in(fullPath, std::ios::binary);
  if (!in) {
    error = path + ": cannot open the film";
    return nullptr;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return FromMemory(std::move(bytes), path, error);
}

std::shared_ptr<VideoClip> VideoClip::FromMemory(std::vector<uint8_t> bytes, const std::string& name,
                                                 std::string& error) {
  auto clip = std::make_shared<VideoClip>();
  clip->path = name;
  // Shared and const: decoders made by OpenFile read these same bytes.
  clip->bytes_ = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
  auto file = clip->OpenFile(error);
  if (!file) return nullptr;
  clip->frameCount = file->frameCount();
  clip->framesPerSecond = file->framesPerSecond();
  clip->width = file->width();
  clip->height = file->height();
  // A silent film passes with a null soundtrack; one whose soundtrack fails to decode is refused.
  if (file->hasSoundtrack() && !(clip->soundtrack = file->DecodeSoundtrack(error))) return nullptr;
  return clip;
}

std::unique_ptr<VideoFile> VideoClip::OpenFile(std::string& error) const {
  return VideoFile::Open(bytes_, path, error);
}
