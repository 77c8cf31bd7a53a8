// The least-squares model of one voxel against NumPy: the moment q = L+ b, L q, b - L q and the
// goodness of fit on the lead fields of the real CTF array of the test recording, and the
// records that take no part.
#include "source/meg_basic_modeling/ModelFit.h"

#include "source/meg_forward_leadfield/FISrcSnsLf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace golden {
#include "source/meg_forward_leadfield/tests/data/MegForwardGoldens.inc"
#include "source/meg_basic_modeling/tests/data/ModelMapGoldens.inc"
}  // namespace golden

namespace {

// The holder of one source of the forward goldens: one record per sensor, three components.
void fillHolder(CFISrcSnsLf& h, int source) {
  ASSERT_EQ(h.initSnsLfx(golden::kSensors, 3), 1);
  for (int j = 0; j < golden::kSensors; ++j) {
    h.snsLf[j].chnlID = j;
    for (int k = 0; k < 3; ++k) h.snsLf[j].setLf(k, golden::kLeadFieldOrder2[3 * golden::kSources * j + 3 * source + k]);
  }
}

double largest(const double* v, int n) {
  double m = 0.0;
  for (int i = 0; i < n; ++i) m = std::max(m, std::fabs(v[i]));
  return m;
}

}  // namespace

TEST(ModelFit, MomentModelAndResidualMatchNumPyOnTheCtfArray) {
  const int n = golden::kSensors;
  for (int c = 0; c < golden::kModelCases; ++c) {
    CFISrcSnsLf holder;
    fillHolder(holder, golden::kModelSources[c]);
    CModelFit fit;
    ASSERT_EQ(fitModelMoment(holder, golden::kModelMeasured + n * c, fit), 1) << "case " << c;
    ASSERT_EQ(fit.entries.size(), size_t(n));
    ASSERT_EQ(fit.moment.size(), 3u);
    const double* q = golden::kModelMoment + 3 * c;
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(fit.moment[k], q[k], 1e-9 * largest(q, 3)) << "case " << c << " q" << k;
    const double* lq = golden::kModelField + n * c;
    const double* r = golden::kModelResidual + n * c;
    const double scale = largest(golden::kModelMeasured + n * c, n);
    for (int j = 0; j < n; ++j) {
      EXPECT_NEAR(fit.model[j], lq[j], 1e-10 * scale) << "case " << c << " sensor " << j;
      EXPECT_NEAR(fit.residual[j], r[j], 1e-10 * scale) << "case " << c << " sensor " << j;
      EXPECT_DOUBLE_EQ(fit.measured[j], golden::kModelMeasured[n * c + j]);
    }
    EXPECT_NEAR(fit.goodnessOfFit, golden::kModelGof[c], 1e-12) << "case " << c;
  }
}

TEST(ModelFit, RecordsWithoutLeadFieldsTakeNoPartAndEmptyFitsFail) {
  CFISrcSnsLf holder;
  fillHolder(holder, golden::kModelSources[0]);
  // Record 0 loses its values: the fit runs on the others, and its measurement is not read.
  holder.snsLf[0].cleanGfs();
  std::vector<double> b(golden::kModelMeasured, golden::kModelMeasured + golden::kSensors);
  b[0] = 1e300;
  CModelFit fit;
  ASSERT_EQ(fitModelMoment(holder, b.data(), fit), 1);
  ASSERT_EQ(fit.entries.size(), size_t(golden::kSensors - 1));
  EXPECT_EQ(fit.entries.front(), 1);
  // The noise-free case is explained completely without the record.
  EXPECT_NEAR(fit.goodnessOfFit, 1.0, 1e-12);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(fit.moment[k], golden::kModelMoment[k], 1e-9 * largest(golden::kModelMoment, 3));

  // A zero field: zero moment and model, goodness 0 (nothing is explained).
  std::fill(b.begin(), b.end(), 0.0);
  ASSERT_EQ(fitModelMoment(holder, b.data(), fit), 1);
  EXPECT_EQ(fit.goodnessOfFit, 0.0);
  for (double v : fit.model) EXPECT_EQ(v, 0.0);

  // No record with lead fields, and no measurement.
  for (int j = 0; j < golden::kSensors; ++j) holder.snsLf[j].cleanGfs();
  EXPECT_EQ(fitModelMoment(holder, b.data(), fit), 0);
  EXPECT_TRUE(fit.entries.empty());
  CFISrcSnsLf empty;
  EXPECT_EQ(fitModelMoment(empty, b.data(), fit), 0);
  EXPECT_EQ(fitModelMoment(holder, nullptr, fit), 0);
}
