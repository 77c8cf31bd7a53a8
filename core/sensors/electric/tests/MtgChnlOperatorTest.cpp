/*
 * Checks that a new montage term starts unassigned with weight 1.0, and that copy construction and
 * assignment both carry its name, id and signed weight.
 */
#include "core/sensors/electric/MtgChnlOperator.h"

#include <gtest/gtest.h>

TEST(MtgChnlOperator, DefaultsAndCopiesKeepAllThreeFields) {
  CMtgChnlOperatorqv fresh;
  EXPECT_EQ(fresh.chnlName, "Unknown");
  EXPECT_EQ(fresh.chnlId, -1);
  EXPECT_EQ(fresh.weight, 1.0);

  CMtgChnlOperatorqv a;
  a.chnlName = "A1";
  a.chnlId = 17;
  a.weight = -0.5;
  CMtgChnlOperatorqv copied(a);
  CMtgChnlOperatorqv assigned;
  assigned = a;
  for (const CMtgChnlOperatorqv* c : {&copied, &assigned}) {
    EXPECT_EQ(c->chnlName, "A1");
    EXPECT_EQ(c->chnlId, 17);
    EXPECT_EQ(c->weight, -0.5);
  }
}
