// The model maps of a scan on the real CTF array of the test recording: this system's own
// Sarvas lead fields of one source, a measured map in the dataset, and the modelled field L q,
// the residual scale and the goodness of fit of the views against NumPy.
#include "source/meg_basic_modeling/StaticModelDx.h"

#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/meg_forward_leadfield/MForwardqv.h"
#include "source/meg_forward_leadfield/tests/ForwardFixtures.h"
#include "source/scan_pipelines/meg_basic_process/MEGVolumLocalqvTimeqv.h"
#include "testsupport/TestSupport.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsPOXlist.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsParam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace golden {
#include "source/meg_forward_leadfield/tests/data/MegForwardGoldens.inc"
#include "source/meg_basic_modeling/tests/data/ModelMapGoldens.inc"
}  // namespace golden

namespace {

// The gradiometers of the golden coil table as the dataset's only trial, four samples each.
std::unique_ptr<CMEGDataqv> ctfDataset() {
  auto data = std::make_unique<CMEGDataqv>();
  EXPECT_EQ(data->initMEGData(1, golden::kSensors, 4), 1);
  std::vector<fwdtest::Channel> channels;
  for (int s = 0; s < golden::kSensors; ++s) {
    fwdtest::Channel ch;
    ch.type = 101;
    for (int c = 0; c < golden::kCoilsPerSensor; ++c) {
      const double* v = golden::kCoilData + 16 * s + 8 * c;
      ch.coils.push_back({{v[0], v[1], v[2]}, {v[3], v[4], v[5]}, int(v[6]), v[7]});
    }
    channels.push_back(ch);
  }
  fwdtest::build(*data->getMDTrial(0), channels);
  EXPECT_EQ(data->checkInitChnlParam(data->getMDTrial(0)), 1);
  EXPECT_EQ(data->setSelect(0, 3), 1);
  return data;
}

}  // namespace

TEST(ModelMapCtf, TheViewsModelOurSarvasLeadFieldsAsNumPyDoes) {
  testsupport::MessageBoxRecorder boxes{IDOK};
  std::unique_ptr<CMEGDataqv> data = ctfDataset();
  CMDTrialqv* trial = data->getTrialqv(-1);
  ASSERT_NE(trial, nullptr);
  const int n = golden::kSensors;
  for (int c = 0; c < golden::kModelCases; ++c) {
    for (int j = 0; j < n; ++j) std::fill_n(trial->getChannMEGData(j), 4, golden::kModelMeasured[n * c + j]);
    CVirtSnsPOXlistqv sources;
    auto* item = new CVirtSnsParamqv;
    std::copy_n(golden::kSourceMm + 3 * golden::kModelSources[c], 3, item->location);
    sources.Add(item);
    CMDataForwardqv forward;
    ASSERT_EQ(forward.initFwdPosVsp(&sources), 1);
    ASSERT_EQ(forward.initFwdChn(data.get(), trial, 0, 0, 0), 1);
    forward.sphereModel = 1;
    forward.userSphere.setSphere(golden::kOriginMm[0], golden::kOriginMm[1], golden::kOriginMm[2], 90.0);
    forward.constrained = 0;
    forward.toMetre = 1;
    forward.unitFactor = 0.001;
    forward.applySnsGain = 0;
    ASSERT_EQ(forward.prepare4VoxSnsLfdScan(3), 1);
    CMForwardqv model;
    model.useReferenceSensors = 0;
    ASSERT_EQ(model.gridDewarLfd(&forward), 1);

    CMEGVolumLocalqvTimeqv scan;
    scan.megData = data.get();
    scan.fwdData = &forward;
    CStaticModelDxQv owner, view;
    view.scan = &scan;
    view.engineView = &owner;
    view.leadfieldComponent = 4;
    ASSERT_EQ(view.autofitDifference(nullptr, nullptr), 1) << "case " << c;

    const double* lq = golden::kModelField + n * c;
    const double* r = golden::kModelResidual + n * c;
    double scale = 0.0;
    for (int j = 0; j < n; ++j) scale = std::max(scale, std::fabs(golden::kModelMeasured[n * c + j]));
    const CFISrcSnsLf& holder = *forward.getVoxSnsLfx4ID(-1);
    ASSERT_EQ(holder.numSns, n);
    for (int j = 0; j < n; ++j) {
      ASSERT_EQ(holder.snsLf[j].chnlID, j);
      EXPECT_NEAR(holder.snsLf[j].bcmp, lq[j], 1e-8 * scale) << "case " << c << " sensor " << j;
    }
    EXPECT_NEAR(view.computedStats.maximum, *std::max_element(lq, lq + n), 1e-8 * scale);
    EXPECT_NEAR(view.differenceStats.minimum, *std::min_element(r, r + n), 1e-8 * scale) << "case " << c;
    EXPECT_NEAR(view.differenceStats.maximum, *std::max_element(r, r + n), 1e-8 * scale) << "case " << c;
    EXPECT_NEAR(view.goodnessOfFit, golden::kModelGof[c], 1e-9) << "case " << c;
  }
}
