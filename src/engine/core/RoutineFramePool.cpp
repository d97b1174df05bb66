/*
 * Carves blocks from the current chunk and recycles freed ones through a list per size class.
 * Allocate tries the list of the class, then the chunk, then a new chunk; Free puts the block back
 * on the list that Allocate reads.
 */
#include "engine/core/RoutineFramePool.h"

#include <new>

std::vector<unsigned char*>& RoutineFramePool::Chunks() {
  static std::vector<unsigned char*> chunks;
  return chunks;
}

void RoutineFramePool::NewChunk(std::size_t bytes) {
  // What is left of the old chunk is too small for the frame asked for; it stays unused.
  auto* chunk = static_cast<unsigned char*>(::operator new(bytes));
  Chunks().push_back(chunk);
  cursor_ = chunk;
  left_ = bytes;
}

void RoutineFramePool::Reserve(std::size_t bytes) {
  if (left_ < bytes) NewChunk(bytes > kChunkBytes ? bytes : kChunkBytes);
}

void* RoutineFramePool::Allocate(std::size_t size) {
  // 100 bytes fall in class 2 and take 128.
  const std::size_t cls = ClassOf(size);
  if (cls * kGranule > kLargestClass) return ::operator new(size);
  if (Block* block = free_[cls]) {
    free_[cls] = block->next;
    return block;
  }
  const std::size_t bytes = cls * kGranule;
  if (left_ < bytes) NewChunk(kChunkBytes);
  void* block = cursor_;
  cursor_ += bytes;
  left_ -= bytes;
  return block;
}

void RoutineFramePool::Free(void* block, std::size_t size) noexcept {
  // The size must be the one given to Allocate: it alone decides between heap and list, and which
  // list.
  const std::size_t cls = ClassOf(size);
  if (cls * kGranule > kLargestClass) {
    ::operator delete(block);
    return;
  }
  auto* b = static_cast<Block*>(block);
  b->next = free_[cls];
  free_[cls] = b;
}
