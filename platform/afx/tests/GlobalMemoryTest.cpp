// Global memory blocks: sizes, zero-filling and freeing.
#include "afx/GlobalMemory.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(GlobalMemory, BlocksKeepTheirSizeAndAreZeroFilledOnRequest) {
  HGLOBAL block = GlobalAlloc(GHND, 1000);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(GlobalSize(block), 1000u);
  auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
  // The handle is itself the address of the bytes, so locking moves nothing. This is an ASSERT
  // because the loop reads through the pointer.
  ASSERT_EQ(bytes, block);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(bytes[i], 0) << i;
  std::memset(bytes, 0xAB, 1000);
  GlobalUnlock(block);
  EXPECT_EQ(GlobalFree(block), nullptr);

  // A block of size 0 still gets a handle, so null always means failure here.
  HGLOBAL empty = GlobalAlloc(GMEM_FIXED, 0);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(GlobalSize(empty), 0u);
  EXPECT_EQ(GlobalFree(empty), nullptr);
}

TEST(GlobalMemory, NullHandlesAndImpossibleSizes) {
  EXPECT_EQ(GlobalSize(nullptr), 0u);
  EXPECT_EQ(GlobalLock(nullptr), nullptr);
  EXPECT_EQ(GlobalFree(nullptr), nullptr);
  // The largest size_t must be refused, not wrapped to a small block by added bookkeeping.
  EXPECT_EQ(GlobalAlloc(GMEM_FIXED, static_cast<size_t>(-1)), nullptr);
}
