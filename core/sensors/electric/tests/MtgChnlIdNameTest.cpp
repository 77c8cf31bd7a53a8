/*
 * Checks that a new channel reference starts with -1 ids and the name "Unknown", and that copy
 * construction and assignment both carry its three fields.
 */
#include "core/sensors/electric/MtgChnlIdName.h"

#include <gtest/gtest.h>

TEST(MtgChnlIdName, DefaultsAndCopiesKeepAllThreeFields) {
  CMtgChnlIdNameqv fresh;
  EXPECT_EQ(fresh.chnlId, -1);
  EXPECT_EQ(fresh.chnlName, "Unknown");
  EXPECT_EQ(fresh.spareId, -1);

  CMtgChnlIdNameqv a;
  a.chnlId = 4;
  a.chnlName = "Fz";
  a.spareId = 9;
  CMtgChnlIdNameqv copied(a);
  CMtgChnlIdNameqv assigned;
  assigned = a;
  for (const CMtgChnlIdNameqv* c : {&copied, &assigned}) {
    EXPECT_EQ(c->chnlId, 4);
    EXPECT_EQ(c->chnlName, "Fz");
    EXPECT_EQ(c->spareId, 9);
  }
}
