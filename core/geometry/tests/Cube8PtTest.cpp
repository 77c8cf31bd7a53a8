/*
 * Checks that a new or reset box has six zero bounds and that copying and assignment carry over
 * each 64-bit value.
 */
#include "core/geometry/Cube8Pt.h"

#include <gtest/gtest.h>

TEST(CCube8Pt, NewResetAndCopiedBoxes) {
  CCube8Ptqv box;
  for (INT64 b : box.bound) EXPECT_EQ(b, 0);
  // The last two bounds do not fit in 32 bits, so narrowing would show.
  const INT64 values[6] = {-3, 12, 5, 70, 1LL << 40, (1LL << 40) + 9};
  for (int i = 0; i < 6; ++i) box.bound[i] = values[i];
  const CCube8Ptqv copy(box);
  CCube8Ptqv assigned;
  assigned = box;
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(copy.bound[i], values[i]) << i;
    EXPECT_EQ(assigned.bound[i], values[i]) << i;
  }
  EXPECT_EQ(box.reset(), 1);
  for (INT64 b : box.bound) EXPECT_EQ(b, 0);
}
