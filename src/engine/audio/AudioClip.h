#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class VorbisStream;

// A sound from content: OGG Vorbis or WAV (16-bit PCM). Loading reads the header only;
// the samples are decoded the first time a backend asks for them.
class AudioClip {
 public:
  std::string path;
  float length = 0;  // seconds
  int channels = 1;
  int sampleRate = 44100;

  // Interleaved 16-bit samples.
  const std::vector<int16_t>& Samples() const;
  // Long Vorbis clips (tunes, ambience) play from a stream decoded as they play instead
  // of being decoded whole when they start.
  bool Streams() const;
  // A decoder from the clip's start, or none when the clip does not stream.
  std::unique_ptr<VorbisStream> OpenStream() const;

  static std::shared_ptr<AudioClip> Load(const std::string& fullPath, const std::string& path,
                                         std::string& error);
  // Parses an encoded file held in memory; name is used in messages.
  static std::shared_ptr<AudioClip> FromMemory(std::vector<uint8_t> bytes, const std::string& name,
                                               std::string& error);
  // A clip made in code (tests, generated sounds).
  static std::shared_ptr<AudioClip> FromSamples(std::vector<int16_t> samples, int channels, int sampleRate,
                                                std::string path);

 private:
  enum class Format { Pcm, Wav, Vorbis };
  Format format_ = Format::Pcm;
  std::vector<uint8_t> encoded_;
  size_t wavDataOffset_ = 0, wavDataSize_ = 0;
  mutable std::vector<int16_t> samples_;
  mutable bool decoded_ = false;
};
