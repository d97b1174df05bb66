/*
 * Decodes an Ogg Theora film, with an optional Vorbis soundtrack, from bytes in memory. Open reads
 * the headers, then walks the whole film to check it and count its frames, and rewinds for
 * playback. DecodeUpTo then moves forward packet by packet and exposes the newest picture; going
 * back takes a Rewind first. DecodeSoundtrack reads the bytes through its own reader, so it does
 * not disturb the picture position.
 */
#include "engine/video/VideoFile.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>
#include <vorbis/codec.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "engine/audio/AudioClip.h"

namespace {
constexpr int kHeaderPackets = 3;  // both codecs: identification, comments, setup
constexpr long kChunk = 64 * 1024;

// Pages out of the bytes, fed to the Ogg sync layer a chunk at a time.
class PageReader {
 public:
  // Keeps a reference, not a copy: the bytes must outlive the reader.
  explicit PageReader(const std::vector<uint8_t>& bytes) : bytes_(bytes) { ogg_sync_init(&sync_); }
  ~PageReader() { ogg_sync_clear(&sync_); }
  PageReader(const PageReader&) = delete;
  PageReader& operator=(const PageReader&) = delete;

  enum class Result { Page, End, Damaged };
  // Hands out the next page, feeding more bytes only when the sync layer has no complete page
  // left. The page points into the sync layer's buffer, so it must be used before the next call.
  Result Next(ogg_page& page) {
    for (;;) {
      const int got = ogg_sync_pageout(&sync_, &page);
      if (got > 0) return Result::Page;
      if (got < 0) return Result::Damaged;  // bytes skipped: not a page boundary
      if (fed_ >= bytes_.size()) return Result::End;
      // The last chunk is shorter: 100,000 bytes go in as 65,536 and then 34,464.
      const long n = static_cast<long>(std::min<size_t>(kChunk, bytes_.size() - fed_));
      char* buffer = ogg_sync_buffer(&sync_, n);
      std::memcpy(buffer, bytes_.data() + fed_, static_cast<size_t>(n));
      ogg_sync_wrote(&sync_, n);
      fed_ += static_cast<size_t>(n);
    }
  }
  // Bytes fed but not yet part of a page: at the end, a cut-off page.
  bool Leftover() const { return sync_.fill > sync_.returned; }
  // Both halves are needed: the reset drops bytes already buffered, and fed_ starts the feeding
  // from the front again.
  void Rewind() {
    ogg_sync_reset(&sync_);
    fed_ = 0;
  }

 private:
  const std::vector<uint8_t>& bytes_;
  ogg_sync_state sync_;
  size_t fed_ = 0;
};

// In a Theora stream the top bit of a packet's first byte marks a header. An empty packet counts
// as picture data: it repeats the previous picture.
bool IsHeaderPacket(const ogg_packet& p) { return p.bytes > 0 && (p.packet[0] & 0x80); }

std::string Named(const std::string& name, const std::string& problem) { return name + ": " + problem; }
}  // namespace

struct VideoFile::Impl {
  // Everything the destructor clears is initialised here, so an Impl can be dropped after a
  // failure at any stage of opening. The serial 0 is replaced once ReadHeaders knows the picture
  // stream's own.
  explicit Impl(std::shared_ptr<const std::vector<uint8_t>> b) : bytes(std::move(b)), reader(*bytes) {
    th_info_init(&info);
    th_comment_init(&comment);
    vorbis_info_init(&vorbisInfo);
    vorbis_comment_init(&vorbisComment);
    ogg_stream_init(&theora, 0);
  }
  ~Impl() {
    // Both are still null when the headers failed early.
    if (decoder) th_decode_free(decoder);
    if (setup) th_setup_free(setup);
    th_comment_clear(&comment);
    th_info_clear(&info);
    vorbis_comment_clear(&vorbisComment);
    vorbis_info_clear(&vorbisInfo);
    ogg_stream_clear(&theora);
  }

  bool RouteHeader(int serial, ogg_packet& packet, int& theoraHeaders, int& vorbisHeaders,
                   std::string& error);
  bool ReadHeaders(std::string& error);
  bool CountFrames(int64_t& count, std::string& error);
  bool NextPicturePacket(ogg_packet& packet);
  void Restart();

  // Must stay declared before reader, which is constructed from *bytes; members are initialised in
  // order of declaration.
  std::shared_ptr<const std::vector<uint8_t>> bytes;
  PageReader reader;
  th_info info;
  th_comment comment;
  // Kept after the decoder is made, because Restart builds new decoders from it.
  th_setup_info* setup = nullptr;
  th_dec_ctx* decoder = nullptr;
  ogg_stream_state theora;
  std::optional<int> theoraSerial;
  vorbis_info vorbisInfo;
  vorbis_comment vorbisComment;
  std::optional<int> vorbisSerial;
  std::string name;
};

namespace {
// Feeds one stream's packets from a page; for header reading the stream state lives
// only as long as the call that made it.
struct Stream {
  explicit Stream(int serial) { ogg_stream_init(&state, serial); }
  ~Stream() { ogg_stream_clear(&state); }
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;
  ogg_stream_state state;
};
}  // namespace

// Sorts one packet into the picture or soundtrack headers and counts it. The first stream of each
// kind is taken; later ones are ignored. The result is false once error has text, so error must be
// empty on entry.
bool VideoFile::Impl::RouteHeader(int serial, ogg_packet& packet, int& theoraHeaders, int& vorbisHeaders,
                                  std::string& error) {
  // A stream's first packet says what it is; streams of other kinds are ignored.
  if (packet.b_o_s) {
    if (!theoraSerial && th_decode_headerin(&info, &comment, &setup, &packet) > 0) {
      theoraSerial = serial;
      theoraHeaders = 1;
    } else if (!vorbisSerial && vorbis_synthesis_idheader(&packet) &&
               vorbis_synthesis_headerin(&vorbisInfo, &vorbisComment, &packet) == 0) {
      vorbisSerial = serial;
      vorbisHeaders = 1;
    }
    return true;
  }
  if (theoraSerial == serial && theoraHeaders < kHeaderPackets) {
    // Zero means picture data came before the three headers were complete, which is as much an
    // error as a negative result.
    if (th_decode_headerin(&info, &comment, &setup, &packet) <= 0)
      error = "the picture stream's headers are damaged";
    ++theoraHeaders;
  } else if (vorbisSerial == serial && vorbisHeaders < kHeaderPackets) {
    if (vorbis_synthesis_headerin(&vorbisInfo, &vorbisComment, &packet) != 0)
      error = "the soundtrack's headers are damaged";
    ++vorbisHeaders;
  }
  return error.empty();
}

// Finds the streams, collects their headers and creates the decoder. It gives each stream its own
// packet state, since pages of different streams are interleaved. The reader stops somewhere after
// the headers, so whoever reads next has to rewind.
bool VideoFile::Impl::ReadHeaders(std::string& error) {
  std::vector<std::unique_ptr<Stream>> streams;
  int theoraHeaders = 0, vorbisHeaders = 0;
  ogg_page page;
  for (;;) {
    const auto got = reader.Next(page);
    if (got == PageReader::Result::Damaged) {
      error = "damaged data among the headers";
      return false;
    }
    if (got == PageReader::Result::End) break;
    const int serial = ogg_page_serialno(&page);
    // A page that begins a stream gets a new state; later pages find it by serial number.
    if (ogg_page_bos(&page)) streams.push_back(std::make_unique<Stream>(serial));
    for (auto& s : streams) {
      if (s->state.serialno != serial) continue;
      ogg_stream_pagein(&s->state, &page);
      ogg_packet packet;
      while (ogg_stream_packetout(&s->state, &packet) > 0)
        if (!RouteHeader(serial, packet, theoraHeaders, vorbisHeaders, error)) return false;
    }
    // Every stream starts before any stream goes on, so no other stream can follow.
    if (theoraHeaders == kHeaderPackets && (!vorbisSerial || vorbisHeaders == kHeaderPackets)) break;
  }
  // Reached by a break with complete headers or by the end of the bytes, so what was found still
  // has to be checked.
  if (!theoraSerial) {
    error = "no Theora picture stream (an Ogg Theora film is expected)";
    return false;
  }
  if (theoraHeaders < kHeaderPackets) {
    error = "the picture stream's headers are incomplete";
    return false;
  }
  if (vorbisSerial && vorbisHeaders < kHeaderPackets) {
    error = "the soundtrack's headers are incomplete";
    return false;
  }
  // DecodeUpTo relies on this: it halves the picture offset for the chroma planes in both
  // directions.
  if (info.pixel_fmt != TH_PF_420) {
    error = "only 4:2:0 pictures are played";
    return false;
  }
  // The rate is later used as a fraction, so a zero denominator must not get through.
  if (info.fps_numerator == 0 || info.fps_denominator == 0 || info.pic_width == 0 || info.pic_height == 0) {
    error = "the picture stream gives no frame rate or size";
    return false;
  }
  decoder = th_decode_alloc(&info, setup);
  if (!decoder) {
    error = "the picture stream's setup cannot be decoded";
    return false;
  }
  // The stream state refuses pages with another serial number, so this must come before the first
  // picture page is fed.
  ogg_stream_reset_serialno(&theora, *theoraSerial);
  return true;
}

// Walks all pages from the start, which also finds damage anywhere in the film before playback
// begins. Needs the decoder from ReadHeaders to turn a granule position into a frame index, and
// leaves the reader at the end.
bool VideoFile::Impl::CountFrames(int64_t& count, std::string& error) {
  ogg_int64_t last = -1;
  bool ended = false;
  ogg_page page;
  reader.Rewind();
  for (;;) {
    const auto got = reader.Next(page);
    if (got == PageReader::Result::Damaged) {
      error = "damaged data in the middle of the film";
      return false;
    }
    if (got == PageReader::Result::End) break;
    if (ogg_page_serialno(&page) != *theoraSerial) continue;
    // A page on which no packet ends has granule position -1 and says nothing about the frame
    // count.
    if (ogg_page_granulepos(&page) >= 0) last = ogg_page_granulepos(&page);
    ended = ended || ogg_page_eos(&page);
  }
  // A whole film has an end mark on its picture stream and no partial page after the last one.
  if (!ended || reader.Leftover()) {
    error = "the film ends early (the file is cut off)";
    return false;
  }
  // Frame indices start at 0, so a last index of 239 makes 240 frames.
  count = last < 0 ? 0 : th_granule_frame(decoder, last) + 1;
  return true;
}

// Gives the next picture packet, using up those already waiting before it reads another page.
// Header packets turn up again after each rewind and are skipped. False means that no further page
// could be read.
bool VideoFile::Impl::NextPicturePacket(ogg_packet& packet) {
  for (;;) {
    while (ogg_stream_packetout(&theora, &packet) > 0)
      if (!IsHeaderPacket(packet)) return true;
    ogg_page page;
    if (reader.Next(page) != PageReader::Result::Page) return false;
    if (ogg_page_serialno(&page) == *theoraSerial) ogg_stream_pagein(&theora, &page);
  }
}

// Goes back to the first page with a fresh decoder, so no reference pictures or position carry
// over. The picture planes set by DecodeUpTo point into the freed decoder and must not be read
// until it sets them again.
void VideoFile::Impl::Restart() {
  reader.Rewind();
  ogg_stream_reset(&theora);
  th_decode_free(decoder);
  decoder = th_decode_alloc(&info, setup);
}

VideoFile::VideoFile(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
VideoFile::~VideoFile() = default;

std::unique_ptr<VideoFile> VideoFile::Open(std::shared_ptr<const std::vector<uint8_t>> bytes,
                                           const std::string& name, std::string& error) {
  auto impl = std::make_unique<Impl>(std::move(bytes));
  impl->name = name;
  int64_t count = 0;
  std::string problem;
  if (impl->bytes->empty()) problem = "the file is empty";
  // The order matters: CountFrames uses the decoder and stream serial found by ReadHeaders.
  if (problem.empty() && impl->ReadHeaders(problem) && impl->CountFrames(count, problem)) {
    std::unique_ptr<VideoFile> file(new VideoFile(std::move(impl)));
    const th_info& info = file->impl_->info;
    file->frameCount_ = count;
    // The rate is a fraction so that rates such as 30000/1001, about 29.97, come out right.
    file->fps_ = static_cast<double>(info.fps_numerator) / static_cast<double>(info.fps_denominator);
    file->picture_.width = static_cast<int>(info.pic_width);
    file->picture_.height = static_cast<int>(info.pic_height);
    // Counting left the reader at the end of the film; without this no picture would be found.
    file->Rewind();
    return file;
  }
  error = Named(name, problem);
  return nullptr;
}

bool VideoFile::hasSoundtrack() const { return impl_->vorbisSerial.has_value(); }

// Decodes forward until picture index is reached, passing through those between because later
// pictures build on earlier ones. An index at or before the current one decodes nothing and
// returns true. Past the end it stops at the last picture; with no frames the limit is -1 and the
// loop does not run.
bool VideoFile::DecodeUpTo(int64_t index, std::string& error) {
  index = std::min(index, frameCount_ - 1);
  bool decoded = false;
  ogg_packet packet;
  while (pictureIndex_ < index && impl_->NextPicturePacket(packet)) {
    ogg_int64_t granule = -1;
    const int result = th_decode_packetin(impl_->decoder, &packet, &granule);
    if (result < 0) {
      error = Named(impl_->name, "picture " + std::to_string(pictureIndex_ + 1) + " cannot be decoded");
      return false;
    }
    // The granule position gives the exact index; without one, the packet counts as one picture.
    pictureIndex_ = granule >= 0 ? th_granule_frame(impl_->decoder, granule) : pictureIndex_ + 1;
    // Zero means a new picture; a positive result repeats the last one. If there are only repeats,
    // the planes and serial stay as they are.
    decoded = decoded || result == 0;
  }
  if (!decoded) return true;
  th_ycbcr_buffer planes;
  // Fetched once after the loop: going from picture -1 to 4 decodes five packets but outputs just
  // the last picture.
  th_decode_ycbcr_out(impl_->decoder, planes);
  const th_info& info = impl_->info;
  for (int p = 0; p < 3; ++p) {
    // The visible picture may sit inside a larger coded frame; chroma is half size.
    const int shift = p == 0 ? 0 : 1;
    const long x = static_cast<long>(info.pic_x >> shift), y = static_cast<long>(info.pic_y >> shift);
    // Points into the decoder's buffer without copying, so it holds only until the next decode or
    // rewind. An offset of 8, 8 skips 8 rows and 8 bytes in luma, 4 and 4 in chroma.
    picture_.planes[p] = planes[p].data + y * planes[p].stride + x;
    picture_.strides[p] = planes[p].stride;
  }
  ++picture_.serial;
  return true;
}

void VideoFile::Rewind() {
  impl_->Restart();
  // Stands before the first picture, so DecodeUpTo(0) has one to decode.
  pictureIndex_ = -1;
}

// Decodes the soundtrack into one clip of 16-bit samples. Without a soundtrack it returns null and
// leaves error alone, so callers tell silence from failure with hasSoundtrack.
std::shared_ptr<AudioClip> VideoFile::DecodeSoundtrack(std::string& error) const {
  if (!impl_->vorbisSerial) return nullptr;
  vorbis_info& vi = impl_->vorbisInfo;
  vorbis_dsp_state dsp;
  vorbis_block block;
  if (vorbis_synthesis_init(&dsp, &vi) != 0) {
    error = Named(impl_->name, "the soundtrack cannot be decoded");
    return nullptr;
  }
  vorbis_block_init(&dsp, &block);
  std::vector<int16_t> samples;
  PageReader reader(*impl_->bytes);
  Stream stream(*impl_->vorbisSerial);
  ogg_page page;
  ogg_packet packet;
  while (reader.Next(page) == PageReader::Result::Page) {
    if (ogg_page_serialno(&page) != *impl_->vorbisSerial) continue;
    ogg_stream_pagein(&stream.state, &page);
    while (ogg_stream_packetout(&stream.state, &packet) > 0) {
      if (IsHeaderPacket(packet) || vorbis_synthesis(&block, &packet) != 0) continue;
      vorbis_synthesis_blockin(&dsp, &block);
      float** pcm = nullptr;
      int n = 0;
      while ((n = vorbis_synthesis_pcmout(&dsp, &pcm)) > 0) {
        // Vorbis gives one array per channel; the clip gets them interleaved, left then right for
        // stereo. Clamping first keeps loud peaks from overflowing: 1.5 becomes 32767, and 0.5
        // becomes 16384 after rounding.
        for (int i = 0; i < n; ++i)
          for (int c = 0; c < vi.channels; ++c)
            samples.push_back(
                static_cast<int16_t>(std::lround(std::clamp(pcm[c][i], -1.0f, 1.0f) * 32767.0f)));
        // Marks the samples as taken; without it the same ones would come back and the loop would
        // not end.
        vorbis_synthesis_read(&dsp, n);
      }
    }
  }
  // The block goes first, since it was set up on the dsp state.
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  return AudioClip::FromSamples(std::move(samples), vi.channels, static_cast<int>(vi.rate),
                                impl_->name + "#soundtrack");
}
