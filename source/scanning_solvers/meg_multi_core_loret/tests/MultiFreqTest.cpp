// The multi-frequency accumulation on the eeg58 fixture (its goodness of fit against NumPy's
// 1 - |b - L L+ b|^2 / |b|^2), the spatial-filter records and the scans that are not available.
#include "source/scanning_solvers/meg_multi_core_loret/MEGVolumLocal02MultiFreq.h"

#include "source/scan_pipelines/meg_basic_process/tests/ScanFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

std::unique_ptr<CVolumSourcImagqv> imageOf(int64_t voxels, int64_t values, int slices) {
  auto im = std::make_unique<CVolumSourcImagqv>();
  EXPECT_EQ(im->setSamTimVxlData(slices, voxels, 1, 1, values, new double[static_cast<size_t>(voxels * values * slices)]()), 1);
  return im;
}

TEST(MultiFreq, KeepsTheBestFitWithItsBandAndSumsTheTerms) {
  scantest::Eeg58Scan s;
  ASSERT_NO_FATAL_FAILURE(s.build("clean_fields"));
  ASSERT_NO_FATAL_FAILURE(s.setUp());
  CMEGVolumLocal02MultiFreqAnalyses mf;
  mf.pipeline = &s.pipe;
  const int64_t P = 3 + 4, perSlice = s.nVox * P;
  auto image = imageOf(s.nVox, P, 3);
  ASSERT_EQ(mf.gridSrcScanMP5(s.pipe.mdTrial, 0, image.get(), 10.0), 1);
  EXPECT_EQ(image->getSamName().toUtf8(), "3 Moment;Nml/dif; Mag/dif;Gof; Best Gof &freq");
  const std::vector<double> once(image->getTimeVoxelPt(), image->getTimeVoxelPt() + 3 * perSlice);
  const double* gof = s.eeg.values("gof_clean");
  const int64_t source = static_cast<int64_t>(s.eeg.number("source"));
  for (int64_t v = 0; v < s.nVox; ++v) {
    const double* x = image->getTimeVoxelPt() + perSlice + v * P;  // slice 1: the fixture's middle sample
    if (gof[v] > 0.0) {
      ASSERT_NEAR(x[0], 100.0 * gof[v], 1e-8) << v;
      ASSERT_EQ(x[1], 10.0) << v;
    } else {
      ASSERT_EQ(x[0], 0.0) << v;  // a fit below 0 % never beats the empty start
    }
  }
  EXPECT_NEAR(image->getTimeVoxelPt()[perSlice + source * P], 100.0, 1e-8);
  // The same band again at another frequency: no better fit, so the band stays; sums double.
  ASSERT_EQ(mf.gridSrcScanMP5(s.pipe.mdTrial, 0, image.get(), 20.0), 1);
  for (int64_t i = 0; i < 3 * perSlice; ++i) {
    const int64_t slot = i % P;
    const double expected = slot < 2 ? once[static_cast<size_t>(i)] : 2.0 * once[static_cast<size_t>(i)];
    ASSERT_NEAR(image->getTimeVoxelPt()[i], expected, 1e-12 * std::abs(expected)) << i;
  }
}

TEST(MultiFreq, RefusesWhatItCannotFill) {
  scantest::Eeg58Scan s;
  ASSERT_NO_FATAL_FAILURE(s.build("clean_fields"));
  ASSERT_NO_FATAL_FAILURE(s.setUp());
  CMEGVolumLocal02MultiFreqAnalyses mf;
  auto image = imageOf(s.nVox, 7, 3);
  EXPECT_EQ(mf.gridSrcScanMP5(s.pipe.mdTrial, 0, image.get(), 10.0), 0);  // no pipeline
  mf.pipeline = &s.pipe;
  auto small = imageOf(s.nVox, 6, 3);  // moments + 3 values: one too few
  EXPECT_EQ(mf.gridSrcScanMP5(s.pipe.mdTrial, 0, small.get(), 10.0), 0);
  auto few = imageOf(s.nVox - 1, 7, 3);
  EXPECT_EQ(mf.gridSrcScanMP5(s.pipe.mdTrial, 0, few.get(), 10.0), 0);
  EXPECT_EQ(mf.gridSrcScanMP5(nullptr, 0, image.get(), 10.0), 0);
  EXPECT_EQ(mf.gridSrcScanMP5(s.pipe.mdTrial, 3, image.get(), 10.0), 0);
  for (int64_t i = 0; i < s.nVox * 7 * 3; ++i) ASSERT_EQ(image->getTimeVoxelPt()[i], 0.0);
  // An image of one slice takes only the window's first sample.
  auto one = imageOf(s.nVox, 7, 1);
  EXPECT_EQ(mf.gridSrcScanMP5(s.pipe.mdTrial, 0, one.get(), 10.0), 1);
  EXPECT_EQ(mf.gridSrcScan(), 0);
}

TEST(MultiFreq, SpatialFilterRecordsAndTheUndefinedScans) {
  struct Case {
    int64_t n, result;
  } cases[] = {{0, 0}, {-3, 0}, {1, 1}, {343, 1}};
  for (const Case& c : cases) {
    CMEGVolumLocal02SpatialFilter filter;
    EXPECT_EQ(filter.initSpatialFilter(c.n), c.result) << c.n;
    EXPECT_EQ(filter.sortRecords != nullptr, c.result == 1) << c.n;
    EXPECT_EQ(filter.sortCount, c.result == 1 ? c.n : 0) << c.n;
  }
  CMEGVolumLocal02SpatialFilter filter;
  EXPECT_EQ(filter.scanSpatialFilter2volume(), 0);
  EXPECT_EQ(filter.scanSpatialFilter2MomentVolume(), 0);
  EXPECT_EQ(filter.snsrBeamFilter(nullptr, nullptr, nullptr, 0, 0, 0), 0);
  CMEGVolumLocal02Deviation deviation;
  EXPECT_EQ(deviation.deviationMapping(), 0);
  EXPECT_EQ(deviation.scanDeviation2Volume(), 0);
  EXPECT_EQ(deviation.scan_deviation(), 0);
}

}  // namespace
