// The programs' operator new and delete: every block carries a small header with its
// size and whether it was the game's, so that --stats can tell the game's own heap.
#include <cstdlib>
#include <new>

#include "engine/core/RunStats.h"

namespace {
struct alignas(16) Header {
  std::size_t size;
  std::size_t counted;
};
static_assert(sizeof(Header) == 16);

void* Mark(void* base, std::size_t size) {
  auto* header = static_cast<Header*>(base);
  header->size = size;
  header->counted = RunStats::InDriver() ? 0 : 1;
  if (header->counted) RunStats::Allocated(size);
  return header + 1;
}

void Unmark(void* p) {
  const Header* header = static_cast<Header*>(p) - 1;
  if (header->counted) RunStats::Released(header->size);
}

// Blocks aligned beyond the header's 16 bytes start a whole alignment after the base.
std::size_t Lead(std::align_val_t align) { return std::max(sizeof(Header), static_cast<std::size_t>(align)); }
}  // namespace

void* operator new(std::size_t size) {
  if (void* base = std::malloc(sizeof(Header) + size)) return Mark(base, size);
  throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
  if (!p) return;
  Unmark(p);
  std::free(static_cast<Header*>(p) - 1);
}

void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

void* operator new(std::size_t size, std::align_val_t align) {
  const std::size_t lead = Lead(align), a = static_cast<std::size_t>(align);
  const std::size_t total = (lead + size + a - 1) / a * a;  // aligned_alloc wants a multiple
  if (void* base = std::aligned_alloc(a, total)) {
    void* p = static_cast<char*>(base) + lead;
    Mark(static_cast<Header*>(p) - 1, size);
    return p;
  }
  throw std::bad_alloc();
}

void operator delete(void* p, std::align_val_t align) noexcept {
  if (!p) return;
  Unmark(p);
  std::free(static_cast<char*>(p) - Lead(align));
}

void operator delete(void* p, std::size_t, std::align_val_t align) noexcept { operator delete(p, align); }

// The nothrow forms go through the same header: a sanitizer's own nothrow new would
// otherwise hand out blocks that the delete above takes for counted ones.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return operator new(size);
  } catch (...) {
    return nullptr;
  }
}

void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  try {
    return operator new(size, align);
  } catch (...) {
    return nullptr;
  }
}
