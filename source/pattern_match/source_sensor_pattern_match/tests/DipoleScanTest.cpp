// A dipole scan on MNE's lead fields: per voxel the least-squares moment of the measured field
// (the SVD operator), its computed field and the matcher's goodness of fit agree with NumPy's
// 1 - |b - L L+ b|^2 / |b|^2, and the best voxel is the simulated source.
#include "source/pattern_match/source_sensor_pattern_match/SrcSnsAmpMatch.h"

#include "source/solver_core/fixture/InverseFixture.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/solver_core/meg/MInverseqv.h"
#include "source/solver_core/meg/MMomToBcmp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <tuple>
#include <vector>

TEST(DipoleScan, GoodnessOfFitAgreesWithNumPyAndPeaksAtTheSource) {
  const inversefixture::Fixture eeg("eeg58");
  ASSERT_TRUE(eeg.ok()) << eeg.error();
  CMDataTimeInverseqv store;
  ASSERT_EQ(inversefixture::loadLeadFields(eeg, store), 1);
  const int64_t nSns = store.getNumSns();
  const int64_t source = static_cast<int64_t>(eeg.number("source"));
  const std::vector<double> clean = eeg.row("clean_fields", 1), noisy = eeg.row("fields", 1);
  CMInverseqv inverse;
  CMMomToBcmpqv bcmp;
  CSrcSnsAmpMatchqv match;
  match.ccgCmpSelect(4);  // its third result is the goodness of fit in per cent
  for (const auto& [field, reference, within] :
       {std::tuple{&clean, "gof_clean", 0.0}, std::tuple{&noisy, "gof_noisy", 20.0}}) {
    SCOPED_TRACE(reference);
    double worst = 0.0, best = -1e300;
    int64_t peak = -1;
    for (int64_t v = 0; v < store.getNumVxl(); ++v) {
      CFISrcSnsLf* r = store.getVxlSnsLf4VxlID(v);
      ASSERT_EQ(inverse.timDat01SetSrcSnsLfd4mom(r), 1);
      double m[3];
      std::vector<double> computed(static_cast<size_t>(nSns)), measured(*field);
      ASSERT_EQ(inverse.timDat02GetMom4LfdBmea(r, measured.data(), m), 1);
      ASSERT_EQ(bcmp.getBcmp4MomLfd01(r, m, computed.data()), 1);
      double out[6];
      int64_t count = 0;
      ASSERT_EQ(match.patternMatch01AllSns(nSns, measured.data(), computed.data(), count, out), 6);
      const double gof = out[2] / 100.0;
      worst = std::max(worst, std::fabs(gof - eeg.values(reference)[v]));
      if (gof > best) {
        best = gof;
        peak = v;
      }
    }
    EXPECT_LT(worst, 1e-10);
    const double* p = eeg.values("source_pos");
    const double distance = 1000.0 * std::hypot(p[3 * peak] - p[3 * source], p[3 * peak + 1] - p[3 * source + 1],
                                                 p[3 * peak + 2] - p[3 * source + 2]);
    EXPECT_LE(distance, within) << "peak " << peak << ", source " << source;
    std::ostringstream figures;
    figures << std::scientific << worst << " " << distance << " mm";
    RecordProperty(reference, figures.str());
  }
}
