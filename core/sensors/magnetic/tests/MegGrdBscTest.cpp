// Gradiometer basis: reset values, the gain product and the complete class's copies.
#include "core/sensors/magnetic/MegGrdBsc.h"

#include "core/sensors/magnetic/MegOpm.h"
#include "core/sensors/magnetic/MegSquid.h"

#include <gtest/gtest.h>

namespace {

// Leaves out name and auxCode, which the caller checks itself. The three gains are 1, and so is
// their product totalGain, so the reset state already agrees with initSensorInfo.
void expectResetBasis(const CMegGrdBsc& b) {
  EXPECT_EQ(b.runNumber, 0);
  EXPECT_EQ(b.scaleFactor, 1.0);
  EXPECT_EQ(b.gainOffset, 0.0);
  EXPECT_EQ(b.rangeLimit, 1e17);
  EXPECT_EQ(b.properGain, 1.0);
  EXPECT_EQ(b.gainFactor2, 1.0);
  EXPECT_EQ(b.gainFactor3, 1.0);
  EXPECT_EQ(b.totalGain, 1.0);
  EXPECT_EQ(b.gradOrderNo, 0);
  EXPECT_FALSE(b.realIdealCoefMode);
  EXPECT_FALSE(b.adaptiveBalance);
  EXPECT_EQ(b.extraA, 0.0);
  EXPECT_EQ(b.extraB, 0.0);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(b.reserveA[k], 0.0);
    EXPECT_EQ(b.reserveB[k], 0.0);
    EXPECT_EQ(b.reserveCode[k], 0);
  }
}

}  // namespace

TEST(CMegGrdBsc, NewBasisHasItsResetValuesAndNoName) {
  CMegGrdBscqv b;
  EXPECT_TRUE(b.name.IsEmpty());
  EXPECT_EQ(b.auxCode, 0);
  expectResetBasis(b);
}

TEST(CMegGrdBsc, InitSensorInfoStoresTheValuesAndTheGainProduct) {
  CMegGrdBscqv basis;
  CMegSquidqv squid;
  CMegOpmqv opm;
  // The casts give the list a single element type, so the same checks run on the basis and on both
  // sensor classes. The product is 2.0 x 0.5 x 10.0 = 10.0, and the offset 0.25 takes no part in
  // it.
  for (CMegGrdBsc* b : {static_cast<CMegGrdBsc*>(&basis), static_cast<CMegGrdBsc*>(&squid),
                        static_cast<CMegGrdBsc*>(&opm)}) {
    EXPECT_EQ(b->initSensorInfo(7, 3, 2.0, 0.5, 10.0, 0.25), 1);
    EXPECT_EQ(b->totalGain, 10.0);
    EXPECT_EQ(b->gradOrderNo, 3);
    EXPECT_EQ(b->runNumber, 7);
    EXPECT_EQ(b->properGain, 2.0);
    EXPECT_EQ(b->gainFactor2, 0.5);
    EXPECT_EQ(b->gainFactor3, 10.0);
    EXPECT_EQ(b->gainOffset, 0.25);
  }
  // The product is taken in the order (proper x second) x third.
  basis.initSensorInfo(0, 0, 0.1, 0.2, 0.3, 0);
  // Floating-point products can differ in the last bit when grouped differently, and EXPECT_EQ
  // allows no tolerance, so regrouping the factors could break this check.
  EXPECT_EQ(basis.totalGain, (0.1 * 0.2) * 0.3);
}

TEST(CMegGrdBscqv, AssignmentAndCopyTakeEveryField) {
  CMegGrdBscqv a;
  a.name = "Grad";
  a.scaleFactor = 2;
  a.auxCode = 1;
  a.rangeLimit = 5;
  a.adaptiveBalance = true;
  a.reserveCode[3] = 9;
  CMegGrdBscqv b;
  b = a;
  const CMegGrdBscqv c(a);
  // The cast is needed because b is not const and c is; without it the two pointers have different
  // types and the list cannot be deduced. reserveCode[3] is the last element, so a copy that stops
  // early shows.
  for (const CMegGrdBscqv* t : {static_cast<const CMegGrdBscqv*>(&b), &c}) {
    EXPECT_EQ(t->name, "Grad");
    EXPECT_EQ(t->scaleFactor, 2);
    EXPECT_EQ(t->auxCode, 1);
    EXPECT_EQ(t->rangeLimit, 5);
    EXPECT_TRUE(t->adaptiveBalance);
    EXPECT_EQ(t->reserveCode[3], 9);
  }
}
