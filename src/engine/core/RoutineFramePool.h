#pragma once
#include <cstddef>
#include <vector>

// Storage for routines' coroutine frames. A routine started in play (a hit, a freeze
// frame, a conversation's typing) would otherwise cost a heap allocation for its frame:
// here frames come from large chunks set aside ahead (Reserve, at engine start), are
// sorted by size into classes of 64 bytes, and a finished frame's block goes back to its
// class for the next routine of that size. Frames larger than the biggest class come from
// the heap. Single-threaded, like the frame loop.
class RoutineFramePool {
 public:
  static constexpr std::size_t kGranule = 64;
  static constexpr std::size_t kLargestClass = 2048;
  static constexpr std::size_t kChunkBytes = 64 * 1024;

  static void* Allocate(std::size_t size);
  static void Free(void* block, std::size_t size) noexcept;
  // At least this many bytes free in the current chunk, so the first routines of play
  // are carved without calling the heap.
  static void Reserve(std::size_t bytes = kChunkBytes);

 private:
  struct Block {
    Block* next;
  };
  static std::size_t ClassOf(std::size_t size) { return size ? (size + kGranule - 1) / kGranule : 1; }
  static void NewChunk(std::size_t bytes);

  static inline Block* free_[kLargestClass / kGranule + 1] = {};
  static inline unsigned char* cursor_ = nullptr;
  static inline std::size_t left_ = 0;
  // Every chunk lives as long as the program: frames of one engine may be reused by the next.
  static std::vector<unsigned char*>& Chunks();
};
