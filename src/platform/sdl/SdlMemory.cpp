#include "platform/sdl/SdlMemory.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace engine::sdl {
namespace {

// A block's size in front of it, keeping the alignment malloc gives.
struct alignas(std::max_align_t) Header {
  size_t capacity;
};

// Blocks from 64 KiB (where the C library maps memory of its own) up to
// 512 KiB are made in sizes of powers of two, and one freed block of each
// size is kept: at most 896 KiB held, most of it pages in use a moment ago.
constexpr size_t kSmallestKept = size_t{64} << 10;
constexpr size_t kLargestKept = size_t{512} << 10;
constexpr int kClasses = 3;  // 128, 256 and 512 KiB

int ClassOf(size_t n) {
  if (n <= kSmallestKept || n > kLargestKept) return -1;
  int c = 0;
  for (size_t size = kSmallestKept * 2; size < n; size *= 2) ++c;
  return c;
}
size_t ClassSize(int c) { return (kSmallestKept * 2) << c; }

std::mutex& Lock() {
  static std::mutex m;
  return m;
}
Header* kept[kClasses] = {};

Header* Fresh(size_t capacity) {
  auto* h = static_cast<Header*>(std::malloc(sizeof(Header) + capacity));
  if (h) h->capacity = capacity;
  return h;
}

void* Allocate(size_t n) {
  const int c = ClassOf(n);
  if (c < 0) {
    Header* h = Fresh(n);
    return h ? h + 1 : nullptr;
  }
  {
    std::lock_guard guard(Lock());
    if (Header* h = kept[c]) {
      kept[c] = nullptr;
      return h + 1;
    }
  }
  Header* h = Fresh(ClassSize(c));
  return h ? h + 1 : nullptr;
}

void Release(void* p) {
  if (!p) return;
  Header* h = static_cast<Header*>(p) - 1;
  const int c = ClassOf(h->capacity);
  if (c >= 0 && h->capacity == ClassSize(c)) {
    std::lock_guard guard(Lock());
    if (!kept[c]) {
      kept[c] = h;
      return;
    }
  }
  std::free(h);
}

}  // namespace

namespace reusing {

void* Malloc(size_t n) { return Allocate(n); }

void* Calloc(size_t count, size_t size) {
  if (size != 0 && count > static_cast<size_t>(-1) / size) return nullptr;
  void* p = Allocate(count * size);
  if (p) std::memset(p, 0, count * size);
  return p;
}

void* Realloc(void* p, size_t n) {
  if (!p) return Allocate(n);
  Header* h = static_cast<Header*>(p) - 1;
  if (ClassOf(h->capacity) < 0 && ClassOf(n) < 0) {
    auto* moved = static_cast<Header*>(std::realloc(h, sizeof(Header) + n));
    if (!moved) return nullptr;
    moved->capacity = n;
    return moved + 1;
  }
  if (n <= h->capacity && ClassOf(n) == ClassOf(h->capacity)) return p;
  void* q = Allocate(n);
  if (!q) return nullptr;
  std::memcpy(q, p, std::min(n, h->capacity));
  Release(p);
  return q;
}

void Free(void* p) { Release(p); }

}  // namespace reusing

bool KeepLargeBlocksForReuse() {
  return SDL_SetMemoryFunctions(reusing::Malloc, reusing::Calloc, reusing::Realloc, reusing::Free) == 0;
}

}  // namespace engine::sdl
