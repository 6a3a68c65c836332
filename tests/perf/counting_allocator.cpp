// Replacements of the global allocation functions that count calls while counting is on. They
// allocate with malloc, so the sanitizers still see every block.
#include "counting_allocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Sends the replaced operator new forms through two helpers that add to one shared counter while
// the flag is set. The count covers all threads, but not direct calls to malloc. Both helpers
// return blocks that free accepts, so every operator delete form is a plain free. Both atomics are
// initialized at compile time, so allocations made before main find them ready.
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* Allocate(std::size_t size) {
  if (counting.load(std::memory_order_relaxed)) {
    allocations.fetch_add(1, std::memory_order_relaxed);
  }
  // malloc(0) may return null, which would look like exhausted memory, while operator new must
  // give a real pointer for size 0.
  if (void* block = std::malloc(size != 0 ? size : 1)) return block;
  throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  if (counting.load(std::memory_order_relaxed)) {
    allocations.fetch_add(1, std::memory_order_relaxed);
  }
  const auto align = static_cast<std::size_t>(alignment);
  // aligned_alloc wants a size that is a multiple of the alignment.
  const std::size_t rounded = (size + align - 1) / align * align;
  // Size 100 at alignment 64 is rounded to 128. Size 0 rounds to 0, so one whole alignment unit is
  // requested instead.
  if (void* block = std::aligned_alloc(align, rounded != 0 ? rounded : align)) return block;
  throw std::bad_alloc();
}

}  // namespace

namespace vx::test {

void StartCountingAllocations() {
  // Zeroed before the flag goes up, so no allocation counted in the new run is wiped.
  allocations.store(0);
  counting.store(true);
}

long StopCountingAllocations() {
  counting.store(false);
  return allocations.load();
}

}  // namespace vx::test

// The standard library's nothrow forms call the throwing ones, so they are counted too.
void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return AllocateAligned(size, alignment);
}
void operator delete(void* block) noexcept {
  std::free(block);
}
void operator delete[](void* block) noexcept {
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
  std::free(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
  std::free(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
  std::free(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
  std::free(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
  std::free(block);
}
