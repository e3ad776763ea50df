// The heap SDL allocates from: a large block freed is handed to the next
// request of its size instead of going back to the system, and the heap keeps
// malloc's promises (zeroed calloc, contents kept by realloc, overflow refused).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/sdl/SdlMemory.h"

namespace reusing = engine::sdl::reusing;

namespace {

TEST(SdlMemory, AFreedLargeBlockServesTheNextRequestOfItsSize) {
  void* temporary = reusing::Malloc(200 << 10);
  ASSERT_NE(temporary, nullptr);
  std::memset(temporary, 7, 200 << 10);
  reusing::Free(temporary);
  void* next = reusing::Malloc(180 << 10);
  EXPECT_EQ(next, temporary) << "the same size class";
  void* other = reusing::Malloc(180 << 10);
  EXPECT_NE(other, next) << "a block is handed out once";
  reusing::Free(other);
  reusing::Free(next);
  void* zeroed = reusing::Calloc(1, 150 << 10);
  ASSERT_NE(zeroed, nullptr);
  const auto* bytes = static_cast<const unsigned char*>(zeroed);
  for (size_t i = 0; i < (150u << 10); i += 4093) ASSERT_EQ(bytes[i], 0) << "at " << i;
  reusing::Free(zeroed);
}

TEST(SdlMemory, ReallocKeepsTheContentsAcrossEverySize) {
  // Small, kept-size and beyond: every move between them.
  const size_t sizes[] = {16, 40 << 10, 100 << 10, 300 << 10, 2 << 20, 70 << 10, 24};
  auto* p = static_cast<unsigned char*>(reusing::Malloc(sizes[0]));
  ASSERT_NE(p, nullptr);
  size_t filled = sizes[0];
  for (size_t i = 0; i < filled; ++i) p[i] = static_cast<unsigned char>(i * 31);
  for (size_t n : sizes) {
    p = static_cast<unsigned char*>(reusing::Realloc(p, n));
    ASSERT_NE(p, nullptr);
    const size_t kept = std::min(filled, n);
    for (size_t i = 0; i < kept; ++i) ASSERT_EQ(p[i], static_cast<unsigned char>(i * 31)) << n << " at " << i;
    for (size_t i = kept; i < n; ++i) p[i] = static_cast<unsigned char>(i * 31);
    filled = n;
  }
  reusing::Free(p);
  reusing::Free(nullptr);
}

TEST(SdlMemory, ACallocThatWouldOverflowIsRefused) { EXPECT_EQ(reusing::Calloc(SIZE_MAX / 2, 4), nullptr); }

}  // namespace
