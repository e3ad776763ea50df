#pragma once
// SDL's own allocations, through a heap that keeps a few large blocks for the
// next request of their size. The software renderer blends every see-through
// triangle through a temporary surface of the triangle's bounds, and a shape
// drawn the first time makes one of up to a few hundred kilobytes: each came
// fresh from the system and went back at once, hundreds of times in the first
// second, every page of it a fault.
#include <cstddef>

namespace engine::sdl {

// Call first in main(), before any SDL call: SDL must free with the heap it
// allocated from. False (and SDL's own heap kept) when SDL refuses.
bool KeepLargeBlocksForReuse();

// The heap itself, as SDL is given it.
namespace reusing {
void* Malloc(size_t n);
void* Calloc(size_t count, size_t size);
void* Realloc(void* p, size_t n);
void Free(void* p);
}  // namespace reusing

}  // namespace engine::sdl
