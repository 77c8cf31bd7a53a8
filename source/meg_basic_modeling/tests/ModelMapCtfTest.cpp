// The model maps of a scan on the real CTF array of the test recording: this system's own
// Sarvas lead fields of one source, a measured map in the dataset, and the modelled field L q,
// the residual scale and the goodness of fit of the views against NumPy.
#include "source/meg_basic_modeling/StaticModelDx.h"

#include "source/scan_pipelines/meg_basic_process/MEGVolumLocalqvTimeqv.h"
#include "source/scan_pipelines/meg_basic_process_amplitude_cxc/tests/AmpCxcCtfArray.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace golden {
#include "source/meg_basic_modeling/tests/data/ModelMapGoldens.inc"
}  // namespace golden

// The array, the forward data and its lead fields are set up once. Each golden case then only
// overwrites the trial's samples and switches the current voxel, so a case must set both before
// its views are refitted.
TEST(ModelMapCtf, TheViewsModelOurSarvasLeadFieldsAsNumPyDoes) {
  testsupport::MessageBoxRecorder boxes{IDOK};
  ampcxctest::CtfArray array(4);
  CMDTrialqv* trial = array.trial;
  ASSERT_NE(trial, nullptr);
  ASSERT_EQ(array.data.setSelect(0, 3), 1);
  CMDataForwardqv forward;
  ASSERT_EQ(forward.initFwdPosVsp(&array.sources), 1);
  ASSERT_EQ(forward.initFwdChn(&array.data, trial, 0, 0, 0), 1);
  ampcxctest::CtfArray::setUp(forward);
  ASSERT_EQ(forward.prepare4VoxSnsLfdScan(3), 1);
  CMForwardqv model;
  ampcxctest::CtfArray::setUp(model);
  ASSERT_EQ(model.gridDewarLfd(&forward), 1);
  const int n = golden::kSensors;
  for (int c = 0; c < golden::kModelCases; ++c) {
    // All four samples of a channel get the same value, so the mean over the selection 0 to 3 is
    // the golden b itself.
    for (int j = 0; j < n; ++j) std::fill_n(trial->getChannMEGData(j), 4, golden::kModelMeasured[n * c + j]);
    ASSERT_EQ(forward.setCurrentVoxID(golden::kModelSources[c]), 1);

    CMEGVolumLocalqvTimeqv scan;
    scan.megData = &array.data;
    scan.fwdData = &forward;
    // Declared in this order, view is destroyed before the owner it points to.
    CStaticModelDxQv owner, view;
    view.scan = &scan;
    view.engineView = &owner;
    // Component 4 is L q, so computedStats below describes the modelled field and not a lead-field
    // column.
    view.leadfieldComponent = 4;
    std::vector<double> stored;
    for (int j = 0; j < n; ++j) stored.push_back(forward.getVoxSnsLfx4ID(-1)->snsLf[j].bcmp);
    // Both nulls fall back to the view's scan and that scan's dataset. This call fills the
    // statistics and goodness checked at the end.
    ASSERT_EQ(view.autofitDifference(nullptr, nullptr), 1) << "case " << c;
    CModelFit fit;
    ASSERT_EQ(view.fitToMeasurement(&scan, fit), 1);
    ASSERT_EQ(fit.model.size(), size_t(n));

    const double* lq = golden::kModelField + n * c;
    const double* r = golden::kModelResidual + n * c;
    double scale = 0.0;
    // Tolerances scale with the largest |b|, because a residual near zero would give no usable
    // scale of its own.
    for (int j = 0; j < n; ++j) scale = std::max(scale, std::fabs(golden::kModelMeasured[n * c + j]));
    const CFISrcSnsLf& holder = *forward.getVoxSnsLfx4ID(-1);
    ASSERT_EQ(holder.numSns, n);
    for (int j = 0; j < n; ++j) {
      // The goldens are indexed by sensor, so record j must hold channel j for the comparisons to
      // pair up.
      ASSERT_EQ(holder.snsLf[j].chnlID, j);
      EXPECT_NEAR(fit.model[j], lq[j], 1e-8 * scale) << "case " << c << " sensor " << j;
      EXPECT_EQ(holder.snsLf[j].bcmp, stored[j]) << "the scan's own computed value stays";
    }
    EXPECT_NEAR(view.computedStats.maximum, *std::max_element(lq, lq + n), 1e-8 * scale);
    EXPECT_NEAR(view.differenceStats.minimum, *std::min_element(r, r + n), 1e-8 * scale) << "case " << c;
    EXPECT_NEAR(view.differenceStats.maximum, *std::max_element(r, r + n), 1e-8 * scale) << "case " << c;
    EXPECT_NEAR(view.goodnessOfFit, golden::kModelGof[c], 1e-9) << "case " << c;
  }
}
