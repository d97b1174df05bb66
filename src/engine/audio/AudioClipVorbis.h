#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct stb_vorbis;

// Reads an OGG Vorbis stream's layout (channels, rate, length) from its first and last
// pages without setting up the decoder; false when it is not one.
bool VorbisInfo(const std::vector<uint8_t>& bytes, int& channels, int& sampleRate, long& frames);
// Decodes the whole stream to interleaved 16-bit samples (empty on failure).
std::vector<int16_t> VorbisDecode(const std::vector<uint8_t>& bytes);

// Decodes a stream a piece at a time, so that a long tune plays while it decodes. The
// bytes must outlive it.
class VorbisStream {
 public:
  explicit VorbisStream(const std::vector<uint8_t>& bytes);
  ~VorbisStream();
  VorbisStream(const VorbisStream&) = delete;
  VorbisStream& operator=(const VorbisStream&) = delete;
  bool ok() const { return decoder_ != nullptr; }
  int channels() const { return channels_; }
  // Up to `frames` sample frames, interleaved, into out; fewer at the end, 0 after it.
  size_t Read(int16_t* out, size_t frames);
  void Rewind();

 private:
  stb_vorbis* decoder_ = nullptr;
  int channels_ = 0;
};
