// The SEEG probe list of a trial.
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"

#include <gtest/gtest.h>

#include "core/sensors/electric/SeegProbe.h"

namespace {
// Expects an empty list, since the indexes returned by addSeegProbe are compared with 0 to n - 1.
// The addresses in out serve the tests for comparison.
void addProbes(CMeAcqTrialqv& t, int n, CSeegProbeqv** out) {
  for (int i = 0; i < n; ++i) {
    out[i] = new CSeegProbeqv;
    EXPECT_EQ(t.addSeegProbe(out[i]), i);
  }
}
}  // namespace

TEST(AcqTrialSeeg, IndexesAreClampedIntoTheList) {
  CMeAcqTrialqv t;
  CSeegProbeqv* p[3];
  addProbes(t, 3, p);
  EXPECT_EQ(t.addSeegProbe(nullptr), 0);
  struct Case {
    int index, expected;
  };
  // Index -1 stands for the current probe. It is asked for after 7 and -5, so it also shows that a
  // lookup leaves the current probe alone.
  t.currentSeegProbe = 1;
  for (const Case c : {Case{7, 2}, Case{-5, 0}, Case{-1, 1}, Case{0, 0}, Case{2, 2}})
    EXPECT_EQ(t.getSeegProbe(c.index), p[c.expected]) << c.index;
  t.currentSeegProbe = 12;
  EXPECT_EQ(t.getSeegProbeCrntID(), 2);
  EXPECT_EQ(t.currentSeegProbe, 2);
}

TEST(AcqTrialSeeg, DeletingMovesTheCurrentProbeInside) {
  CMeAcqTrialqv t;
  CSeegProbeqv* p[3];
  addProbes(t, 3, p);
  ASSERT_EQ(t.currentSeegProbe, 2);
  // The return value is the number of entries left. -1 removes the current probe p[2]; -9 is
  // clamped to 0 and removes p[0], which moves p[1] to the front.
  EXPECT_EQ(t.deleteSeegProbe(-1), 2);
  EXPECT_EQ(t.getSeegProbeCrntID(), 1);
  EXPECT_EQ(t.getSeegProbe(1), p[1]);
  EXPECT_EQ(t.deleteSeegProbe(-9), 1);
  EXPECT_EQ(t.getSeegProbe(0), p[1]);
  EXPECT_EQ(t.deleteSeegProbe(0), 0);
  EXPECT_EQ(t.getSeegProbe(-1), nullptr);
  EXPECT_EQ(t.getSeegProbeCrntID(), 0);
  EXPECT_EQ(t.deleteSeegProbe(0), 0);

  CSeegProbeqv* q[2];
  addProbes(t, 2, q);
  EXPECT_EQ(t.addSeegProbe(new CSeegProbeqv), 2);
  t.seegProbes.Add(nullptr);
  EXPECT_EQ(t.deleteSeegProbe(3), 4) << "a null entry stays";
  // The count returned includes the null entry: three probes and one null make 4.
  EXPECT_EQ(t.cleanSeegProbe(), 4);
  EXPECT_EQ(t.seegProbes.GetSize(), 0);
}
