// The entropy method selector keeps its name in step and refuses unknown methods.
#include "outside/entropies/EntropTrnsfm.h"

#include <gtest/gtest.h>

TEST(EntropTrnsfm, NameFollowsTheSelectedMethod) {
  CEntropTrnsfmqv t;
  EXPECT_EQ(t.method, 0);
  EXPECT_EQ(t.name, CString("Appr Entropy"));
  ASSERT_EQ(t.setMethod(2), 1);
  EXPECT_EQ(t.name, CString("Sample Entropy 2"));
  EXPECT_EQ(t.setMethod(3), 0);
  EXPECT_EQ(t.setMethod(-1), 0);
  EXPECT_EQ(t.method, 2);
  EXPECT_EQ(t.name, CString("Sample Entropy 2"));
  ASSERT_EQ(t.setMethod(1), 1);
  EXPECT_EQ(t.name, CString("Sample Entropy 1"));
}
