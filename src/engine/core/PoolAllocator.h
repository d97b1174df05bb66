#pragma once
#include <cstddef>
#include <new>

// Hands out single elements from a free list shared by every container of one element
// type, and takes them back there. A container that keeps gaining and losing a few
// elements (a frame's input values, copied every frame) stops calling the heap once
// the pool holds as many as it ever needed at once. Single-threaded, like the frame.
template <class T>
class PoolAllocator {
 public:
  using value_type = T;

  PoolAllocator() = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) {}

  T* allocate(std::size_t n) {
    if (n != 1 || !free_) return static_cast<T*>(::operator new(n * sizeof(Slot)));
    Slot* slot = free_;
    free_ = slot->next;
    return reinterpret_cast<T*>(slot);
  }
  void deallocate(T* p, std::size_t n) {
    if (n != 1) {
      ::operator delete(p);
      return;
    }
    auto* slot = reinterpret_cast<Slot*>(p);
    slot->next = free_;
    free_ = slot;
  }

  friend bool operator==(const PoolAllocator&, const PoolAllocator&) { return true; }

 private:
  union Slot {
    Slot* next;
    alignas(T) unsigned char storage[sizeof(T)];
  };
  static inline Slot* free_ = nullptr;
};
