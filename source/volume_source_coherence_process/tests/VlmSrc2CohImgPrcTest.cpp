// The conversion of source images into network images: the four measures against NumPy goldens
// (scripts/coherence_conversion_goldens.py), the window, grid and distance rules, the header,
// the trial and run layers with their texts, the stop and the processing flag.
#include "source/volume_source_coherence_process/VlmSrc2CohImgPrc.h"

#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "dsp/algebra/Correlation.h"
#include "source/volume_source_coherence_image/FaceVolumSourceCoherenceImage.h"
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "testsupport/TestSupport.h"

#include <cblas.h>
#include <gtest/gtest.h>

#include <cmath>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// A source image of T slices over nx x ny x nz voxels and m items, value(t, x, y, z, k).
std::unique_ptr<CVolumSourcImagqv> sourceImage(int64_t T, int64_t nx, int64_t ny, int64_t nz, int64_t m,
                                               const std::function<double(int64_t, int64_t, int64_t, int64_t, int64_t)>& value) {
  auto image = std::make_unique<CVolumSourcImagqv>();
  double* p = image->checkInit(m, nx, ny, nz, T, true);
  EXPECT_NE(p, nullptr);
  for (int64_t t = 0; t < T; ++t)
    for (int64_t x = 0; x < nx; ++x)
      for (int64_t y = 0; y < ny; ++y)
        for (int64_t z = 0; z < nz; ++z)
          for (int64_t k = 0; k < m; ++k) p[(t * nx * ny * nz + (x * ny + y) * nz + z) * m + k] = value(t, x, y, z, k);
  image->setTimeSliceData(0);
  return image;
}

std::unique_ptr<CVolumSourcImagqv> randomImage(int64_t T, int64_t nx, int64_t ny, int64_t nz, int64_t m, unsigned seed) {
  std::mt19937_64 rng(seed);
  std::normal_distribution<double> g;
  return sourceImage(T, nx, ny, nz, m, [&](int64_t, int64_t, int64_t, int64_t, int64_t) { return g(rng); });
}

std::string goldenDir() { return std::string(SORAVEX_COH_CONVERSION_GOLDENS) + "/"; }

}  // namespace

// Both golden files: a delay of 2 slices, and none (where each slice's matrix is symmetric and
// computed by halves); each on one and three threads, in one row block and in blocks of 5 rows.
class CoherenceGoldens : public ::testing::TestWithParam<const char*> {};

TEST_P(CoherenceGoldens, FourMeasuresMatchNumpy) {
  const std::string path = goldenDir() + GetParam();
  std::ifstream in(path);
  ASSERT_TRUE(in) << path;
  int64_t T, nx, ny, nz, m, step, window, delay, item;
  double minDistance;
  in >> T >> nx >> ny >> nz >> m >> step >> window >> delay >> minDistance >> item;
  std::vector<double> values(static_cast<size_t>(T * nx * ny * nz * m));
  for (double& v : values) in >> v;
  auto source = sourceImage(T, nx, ny, nz, m, [&](int64_t t, int64_t x, int64_t y, int64_t z, int64_t k) {
    return values[static_cast<size_t>((t * nx * ny * nz + (x * ny + y) * nz + z) * m + k)];
  });
  for (int variant = 0; variant < 4; ++variant) {
    int measure, local;
    int64_t slices, nodes;
    in >> measure >> local >> slices >> nodes;
    std::vector<double> expected(static_cast<size_t>(slices * nodes * nodes));
    for (double& v : expected) in >> v;
    ASSERT_TRUE(in) << "variant " << variant;
    double scale = 0;
    for (double v : expected) scale = std::max(scale, std::fabs(v));
    for (int threads : {1, 3})
      for (int64_t rows : {int64_t{0}, int64_t{5}}) {
        // The kernel itself, with the goldens' own (fractional) minimum distance.
        vlmsrc2coh::BlockNetworkSettings k;
        k.measure = measure;
        k.localMode = local;
        k.window = window;
        k.delay = delay;
        k.step = step;
        k.minDistance = minDistance;
        k.threads = threads;
        k.rowsPerBlock = rows;
        double*** out = CVolumSourcCoherencImag::newMatrix3D(slices, nx / step, ny / step, nz / step, false);
        ASSERT_NE(out, nullptr);
        ASSERT_EQ(vlmsrc2coh::computeBlockNetwork(source->getTimeVoxelPt(), T, nx, ny, nz, m, item, k, out), 1);
        int64_t bad = 0;
        for (int64_t t = 0; t < slices; ++t)
          for (int64_t a = 0; a < nodes; ++a)
            for (int64_t b = 0; b < nodes; ++b) {
              const double e = expected[static_cast<size_t>((t * nodes + a) * nodes + b)], g = out[t][a][b];
              // rtol 1e-12; near-zero values against the scale of the whole network.
              if (!(std::fabs(g - e) <= 1e-12 * std::fabs(e) + 1e-13 * scale) && bad++ < 5)
                ADD_FAILURE() << "measure " << measure << " local " << local << " threads " << threads << " rows "
                              << rows << " t " << t << " a " << a << " b " << b << ": " << g << " vs " << e;
            }
        EXPECT_EQ(bad, 0);
        CVolumSourcCoherencImag::freeMatrix3D(out, slices, nodes);
      }
  }
}

INSTANTIATE_TEST_SUITE_P(CoherenceConversion, CoherenceGoldens,
                         ::testing::Values("conversion_goldens.txt", "conversion_goldens_delay0.txt"));

TEST(CoherenceConversion, WindowStartsIncludeTheLastWindow) {
  struct Case {
    int64_t T, window, delay, expected;
  } cases[] = {{20, 10, 0, 11}, {20, 10, 10, 1}, {20, 10, 11, 0}, {20, 21, 0, 0}, {5, 0, 0, 0}, {5, 1, -1, 0}};
  for (const Case& c : cases) EXPECT_EQ(vlmsrc2coh::windowStarts(c.T, c.window, c.delay), c.expected) << c.T << " " << c.window << " " << c.delay;
  // Through a conversion: T = 20, window 10: 11 slices; window and delay 10: one slice.
  auto source = randomImage(20, 4, 4, 4, 1, 7);
  CVlmSrc2CohImgPrcqv p;
  p.stepDilution = 2;
  CVolumSourcCoherencImagqv network;
  ASSERT_EQ(p.srcImg2SrcCohImgSelectVP(source.get(), &network, 0), &network);
  EXPECT_EQ(network.getTimeSliceTotal(), 11);
  p.timeDelay = 10;
  ASSERT_EQ(p.srcImg2SrcCohImgSelectVP(source.get(), &network, 0), &network);
  EXPECT_EQ(network.getTimeSliceTotal(), 1);
  p.timeDelay = 11;
  EXPECT_EQ(p.srcImg2SrcCohImgSelectVP(source.get(), &network, 0), nullptr);
}

TEST(CoherenceConversion, GridDistanceAndDiagonal) {
  // 10 x 10 x 10 voxels at step 4: 2 x 2 x 2 nodes; the last two planes of each axis take no part.
  auto source = sourceImage(12, 10, 10, 10, 1, [](int64_t t, int64_t x, int64_t y, int64_t z, int64_t) {
    if (x >= 8 || y >= 8 || z >= 8) return std::nan("");  // would poison any node that read it
    return std::sin(0.7 * t + 0.3 * x + 0.2 * y + 0.1 * z) + 0.01 * x * t;
  });
  CVlmSrc2CohImgPrcqv p;  // step 4, minimum distance 6
  CVolumSourcCoherencImagqv network;
  ASSERT_TRUE(p.srcImg2SrcCohImgSelectVP(source.get(), &network, 0));
  int64_t w, h, d;
  network.getSAMdimension(w, h, d);
  EXPECT_EQ(w * 100 + h * 10 + d, 222);
  double** s = network.getTimeSliceData(0);
  for (int a = 0; a < 8; ++a)
    for (int b = 0; b < 8; ++b) {
      const int dx = (a >> 2 & 1) - (b >> 2 & 1), dy = (a >> 1 & 1) - (b >> 1 & 1), dz = (a & 1) - (b & 1);
      const double dist = 4 * std::sqrt(double(dx * dx + dy * dy + dz * dz));
      EXPECT_FALSE(std::isnan(s[a][b]));
      // One step apart (4) and a face diagonal (5.66) stay 0; the space diagonal (6.93) gets a
      // value: the same Euclidean rule for both local modes.
      if (dist <= 6) EXPECT_EQ(s[a][b], 0.0) << a << " " << b;
      else EXPECT_NE(s[a][b], 0.0) << a << " " << b;
    }
  p.localMode = 1;
  ASSERT_TRUE(p.srcImg2SrcCohImgSelectVP(source.get(), &network, 0));
  s = network.getTimeSliceData(0);
  EXPECT_EQ(s[0][3], 0.0);
  EXPECT_NE(s[0][7], 0.0);
}

TEST(CoherenceConversion, AccumulationAveragesAndBestKeepsTheFirstLargest) {
  // Step 2: the eight offsets of a cube. Node A's voxels against node B's: one pair with r = 1,
  // one with r = -1 (a later equal magnitude; exact in floating point), six constant pairs (r = 0).
  const double u[4] = {1, -1, 1, -1};
  auto series = [&](int offset, bool second, int64_t t) {
    if (offset == 0) return u[t];
    if (offset == 1) return second ? -u[t] : u[t];
    return 3.0;
  };
  auto source = sourceImage(4, 4, 2, 2, 1, [&](int64_t t, int64_t x, int64_t y, int64_t z, int64_t) {
    const int offset = int((x % 2) * 4 + y * 2 + z);
    return series(offset, x >= 2, t);
  });
  CVlmSrc2CohImgPrcqv p;
  p.stepDilution = 2;
  p.timeWindow = 4;
  p.minDistance = 1;
  CVolumSourcCoherencImagqv network;
  ASSERT_TRUE(p.srcImg2SrcCohImgSelectVP(source.get(), &network, 0));
  EXPECT_EQ(network.getTimeSliceData(0)[0][1], 0.0);
  p.localMode = 1;
  ASSERT_TRUE(p.srcImg2SrcCohImgSelectVP(source.get(), &network, 0));
  EXPECT_EQ(network.getTimeSliceData(0)[0][1], 1.0);
}

TEST(CoherenceConversion, IdenticalAndConstantCoursesAgreeWithTheLibraryPearson) {
  std::vector<double> x = {1, 4, 2, 8, 5, 7}, c(6, 2.5);
  Ccorrelationqv r;
  auto source = sourceImage(6, 2, 1, 1, 2, [&](int64_t t, int64_t, int64_t, int64_t, int64_t k) { return k == 0 ? x[t] : c[t]; });
  CVlmSrc2CohImgPrcqv p;
  p.stepDilution = 1;
  p.timeWindow = 6;
  p.minDistance = 0;
  CVolumSourcCoherencImagqv network;
  ASSERT_TRUE(p.srcImg2SrcCohImgSelectVP(source.get(), &network, 0));
  EXPECT_NEAR(network.getTimeSliceData(0)[0][1], r.pearsoncorrelation(x.data(), x.data(), 6), 1e-15);
  EXPECT_NEAR(network.getTimeSliceData(0)[0][1], 1.0, 1e-15);
  ASSERT_TRUE(p.srcImg2SrcCohImgSelectVP(source.get(), &network, 1));
  EXPECT_EQ(network.getTimeSliceData(0)[0][1], 0.0);
  EXPECT_EQ(r.pearsoncorrelation(c.data(), c.data(), 6), 0.0);
}

TEST(CoherenceConversion, HeaderStepsStartsAndAdjustment) {
  auto source = randomImage(12, 8, 8, 8, 3, 3);
  source->setSAMstep(5.0);
  source->setSAMstartPoint(-40, -30, -20);
  source->setSamName("Beam A");
  source->notes = "scan notes";
  source->originSphere.centreX = 1;
  CVlmSrc2CohImgPrcqv p;
  p.adjust3D = 0;
  p.cohMode = 1;
  p.localMode = 1;
  CVolumSourcCoherencImagqv network;
  network.computeInfo = "before";
  ASSERT_TRUE(p.srcImg2SrcCohImgSelectVP(source.get(), &network, 2));
  EXPECT_EQ(network.samStep[0], 20.0);
  EXPECT_EQ(network.samStep[2], 20.0);
  EXPECT_EQ(network.samRangeX[0], -30.0);
  EXPECT_EQ(network.samRangeZ[0], -10.0);
  EXPECT_EQ(network.showExtraD[0], 0.0);
  EXPECT_EQ(network.showExtraI3[0] * 100 + network.showExtraI3[1] * 10 + network.showExtraI3[2], 112);
  EXPECT_EQ(network.computeInfo, CString("before\n Covariance \n Local Best "));
  EXPECT_EQ(network.getSamName(), CString("Beam A"));
  EXPECT_EQ(network.note, CString("scan notes"));
  EXPECT_EQ(network.getTimeSliceID(), 0);
  p.adjust3D = 1;
  ASSERT_TRUE(p.srcImg2SrcCohImgSelectVP(source.get(), &network, 2));
  EXPECT_EQ(network.samRangeX[0], -10.0);  // 30 mm above the source start
  EXPECT_EQ(network.samRangeY[0], 0.0);
  EXPECT_EQ(network.samOriginal.centreX, 21.0);
}

// A converted network shows its own values: its range is that of its current slice (not the
// source image's, which the header copy brought along), the limits at the range and the cuts at
// half of it.
TEST(CoherenceConversion, TheNetworkTakesItsOwnRange) {
  auto source = sourceImage(14, 8, 8, 4, 2, [](int64_t t, int64_t x, int64_t y, int64_t z, int64_t k) {
    return 300.0 + 40.0 * std::sin(0.7 * t * (x + 1) + y - 0.3 * z + k);
  });
  CVlmSrc2CohImgPrcqv p;
  p.stepDilution = 2;
  p.minDistance = 1;
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    p.cohMode = mode;
    CVolumSourcCoherencImagqv network;
    ASSERT_TRUE(p.srcImg2SrcCohImgSelectVP(source.get(), &network, 1));
    double** rows = network.getTimeSliceData(-1);
    ASSERT_NE(rows, nullptr);
    double hi = rows[0][0], lo = rows[0][0];
    for (int64_t u = 0; u < network.getSizeWHD(); ++u)
      for (int64_t v = 0; v < network.getSizeWHD(); ++v) hi = std::max(hi, rows[u][v]), lo = std::min(lo, rows[u][v]);
    ASSERT_LT(lo, hi);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(network.samMax[i], hi);
      EXPECT_EQ(network.samMin[i], lo);
      EXPECT_EQ(network.limitActive[i], hi);
      EXPECT_EQ(network.limitSuppress[i], lo);
      EXPECT_EQ(network.cutActive[i], hi / 2);
      EXPECT_EQ(network.cutSuppress[i], lo / 2);
    }
    if (mode == 0) EXPECT_LE(hi, 1.0 + 1e-12);  // correlations, far below the source's 260 to 340
  }
}

TEST(CoherenceConversion, RefusesWhatCannotBeConverted) {
  auto source = randomImage(12, 8, 8, 8, 2, 5);
  CVlmSrc2CohImgPrcqv p;
  CVolumSourcCoherencImagqv network;
  EXPECT_EQ(p.srcImg2SrcCohImgSelectVP(source.get(), &network, 2), nullptr);  // item m
  EXPECT_EQ(p.srcImg2SrcCohImgSelectVP(source.get(), &network, -1), nullptr);
  CVolumSourcImagqv empty;
  EXPECT_EQ(p.srcImg2SrcCohImgSelectVP(&empty, &network, 0), nullptr);
  p.stepDilution = 9;
  EXPECT_EQ(p.srcImg2SrcCohImgSelectVP(source.get(), &network, 0), nullptr);
  p.stepDilution = 4;
  p.cohMode = 2;
  EXPECT_EQ(p.srcImg2SrcCohImgSelectVP(source.get(), &network, 0), nullptr);
  EXPECT_EQ(network.getTimeVoxelPt(), nullptr);
}

TEST(CoherenceConversion, StopLeavesNoNetworkData) {
  auto source = randomImage(40, 8, 8, 8, 1, 9);
  CVlmSrc2CohImgPrcqv p;
  p.stepDilution = 2;
  p.minDistance = 0;
  p.threads = 2;
  CString progress;
  p.progressText = &progress;
  CVolumSourcCoherencImagqv network;
  p.stopFlag.store(1);
  EXPECT_EQ(p.srcImg2SrcCohImgSelectVP(source.get(), &network, 0), nullptr);
  EXPECT_EQ(network.getTimeVoxelPt(), nullptr);
  p.stopFlag.store(0);
  ASSERT_TRUE(p.srcImg2SrcCohImgSelectVP(source.get(), &network, 0));
  EXPECT_EQ(progress, CString("Source to correlation connection (accumulation):31->31"));
}

namespace {

// A dataset of `trials` trials owned by its list, each trial with `images` random source images.
struct Session {
  CArrayMEDataSetqv list;
  CMEGDataqv* data = new CMEGDataqv;
  explicit Session(int trials, int images = 1, int64_t items = 1) {
    data->initMEGData(trials, 2, 16);
    list.addNewData(data);
    // Paths that hold no file: the trials live only in memory and stay loaded.
    CStringArray paths;
    for (int i = 0; i < trials; ++i) {
      CString path;
      path.Format("/nonexistent/coh-conv/trial%d.trl", i);
      paths.Add(path);
    }
    data->setTrialFilePaths(paths);
    for (int i = 0; i < trials; ++i) {
      CMDTrialqv* t = data->getTrialqv(i);
      for (int k = 0; k < images; ++k) {
        auto image = randomImage(12, 4, 4, 4, items, 100 * i + k);
        EXPECT_GT(t->addVolumeSrc(image.release(), false), 0);
      }
    }
    data->getTrialqv(0);
  }
  int networks(int trial) {
    CMDTrialqv* t = data->getTrialqv(trial);
    CFaceVolumSourceCoherenceImageqv* f = t ? t->getFaceVolumSourceCoherenceImageqv(0) : nullptr;
    return f ? f->getTotalSamFiles() : 0;
  }
};

void smallSettings(CVlmSrc2CohImgPrcqv& p, Session& s) {
  p.dataSets = &s.list;
  p.stepDilution = 2;
  p.timeWindow = 4;
  p.minDistance = 0;
}

}  // namespace

TEST(CoherenceConversionRun, ModesTextsAndTheProcessingFlag) {
  testsupport::MessageBoxRecorder boxes;
  Session s(3, 2, 20);
  CString text;
  CVlmSrc2CohImgPrcqv p;
  smallSettings(p, s);
  p.progressText = &text;
  // Mode 0: every source image, one network each.
  ASSERT_EQ(p.allTrlSrcImg2SrcHohImg(), 1);
  EXPECT_EQ(text, CString("Source coherence for trial ") + s.data->getCurrentTrialPt()->getTrialName() +
                      CString(" with Compute Coherence Image has done!"));
  EXPECT_EQ(s.networks(0), 2);
  EXPECT_EQ(s.data->getProcessing(), 0);
  // Mode 1 with every voxel item: 13 networks per source image (20 items), in every trial.
  p.trialMode = 1;
  p.allVoxelItems = 1;
  p.srcImageSel = 2;
  ASSERT_EQ(p.allTrlSrcImg2SrcHohImg(), 1);
  EXPECT_EQ(text, CString("Source coherence for 3 out of 3 have been done successfully  with Compute Coherence Image"));
  EXPECT_EQ(s.networks(0), 15);
  EXPECT_EQ(s.networks(2), 13);
  EXPECT_EQ(s.data->getCurrentTrialIndx(), 2);
  // Mode 2: a trial marked twice is converted twice; marks outside the dataset are skipped.
  CMarkerDataqv cls;
  cls.m_strName = "Left";
  for (int trial : {2, 2, 7}) cls.addClassifyTrial(trial, 0, 0, 1, 1000.0, 0.0);
  p.trialMode = 2;
  p.trigClass = &cls;
  p.allVoxelItems = 0;
  ASSERT_EQ(p.allTrlSrcImg2SrcHohImg(), 1);
  EXPECT_EQ(text, CString("Source coherence for Left (2 trials) have been done sucessfully with Compute Coherence Image "));
  EXPECT_EQ(s.networks(2), 15);
  p.trigClass = nullptr;
  EXPECT_EQ(p.allTrlSrcImg2SrcHohImg(), 0);
  EXPECT_EQ(text, CString("Computing coherence image error!"));
  p.trialMode = 5;
  EXPECT_EQ(p.allTrlSrcImg2SrcHohImg(), 0);
  EXPECT_EQ(boxes.last(), CString("Selected trial-trigger error!"));
  EXPECT_EQ(s.data->getProcessing(), 0);
  // A dataset another operation holds is refused and left to it.
  p.trialMode = 0;
  s.data->setProcessing(1);
  EXPECT_EQ(p.allTrlSrcImg2SrcHohImg(), 0);
  EXPECT_EQ(s.data->getProcessing(), 1);
  s.data->setProcessing(0);
}

TEST(CoherenceConversionRun, AFailedConversionHandsNothingToTheTrial) {
  testsupport::MessageBoxRecorder boxes;
  Session s(1, 2);
  // The second image is too small for the step: the first image's network must not be kept.
  CMDTrialqv* t = s.data->getCurrentTrialPt();
  auto small = randomImage(12, 1, 4, 4, 1, 4);
  t->addVolumeSrc(small.release(), false);
  CString text;
  CVlmSrc2CohImgPrcqv p;
  smallSettings(p, s);
  p.progressText = &text;
  EXPECT_EQ(p.allTrlSrcImg2SrcHohImg(), 0);
  EXPECT_EQ(text, CString("Computing coherence image error!"));
  EXPECT_EQ(s.networks(0), 0);
  // A trial without source images says so.
  Session bare(1, 0);
  CVlmSrc2CohImgPrcqv q;
  smallSettings(q, bare);
  EXPECT_EQ(q.checkTrl4CohImg(bare.data->getCurrentTrialPt()), 0);
  EXPECT_EQ(boxes.last(), CString("No Source Image data!?"));
  // An image selected by a number beyond the set.
  p.srcImageSel = 4;
  EXPECT_EQ(p.checkTrl4CohImg(t), 0);
}

TEST(CoherenceConversionRun, DeliveryReceivesEachTrialsImagesOnce) {
  Session s(2, 1);
  CVlmSrc2CohImgPrcqv p;
  smallSettings(p, s);
  p.trialMode = 1;
  std::vector<int> sizes;
  p.deliver = [&](CMDTrialqv* t, std::vector<std::unique_ptr<CVolumSourcCoherencImagqv>>& images) {
    sizes.push_back(static_cast<int>(images.size()));
    EXPECT_NE(t, nullptr);
    return 0;  // none taken: the caller deletes them
  };
  ASSERT_EQ(p.allTrlSrcImg2SrcHohImg(), 1);
  EXPECT_EQ(sizes, (std::vector<int>{1, 1}));
  EXPECT_EQ(s.networks(0), 0);
}

TEST(CoherenceConversionRun, MemoryCheckCountsEveryPlannedImage) {
  Session s(1, 2, 20);
  CVlmSrc2CohImgPrcqv p;
  smallSettings(p, s);
  p.allVoxelItems = 1;
  p.updateMEGdata();
  uint64_t bytes = 0;
  EXPECT_EQ(p.plannedImages(p.trial, bytes), 26);
  // 9 window starts of 8 nodes: 8 * 9 * 8 * 9 bytes each.
  EXPECT_EQ(bytes, uint64_t{26} * 8 * 9 * 8 * 9);
  EXPECT_EQ(p.checkMemory4Run(), 1);
  uint64_t huge = 0;
  EXPECT_FALSE(vlmsrc2coh::networkBytes(int64_t{1} << 40, int64_t{1} << 30, huge));
}

// A constant course whose rounded mean differs from its value leaves a residue after centring;
// it still has no variance: two such courses correlate 0 (not 1) and have covariance 0.
TEST(CoherenceConversion, ConstantCoursesGiveZeroWhateverTheirRoundedMean) {
  for (double c : {0.1, 1.0 / 3.0, -2.9, 1e10 + 0.7}) {
    auto source = sourceImage(10, 2, 1, 1, 1, [&](int64_t, int64_t x, int64_t, int64_t, int64_t) { return x == 0 ? c : 2 * c; });
    for (int mode = 0; mode < 4; ++mode) {
      SCOPED_TRACE(testing::Message() << c << " measure " << mode / 2 << " local " << mode % 2);
      CVlmSrc2CohImgPrcqv p;
      p.stepDilution = 1;
      p.timeWindow = 10;
      p.minDistance = 0;
      p.cohMode = mode / 2;
      p.localMode = mode % 2;
      CVolumSourcCoherencImagqv network;
      ASSERT_TRUE(p.srcImg2SrcCohImgSelectVP(source.get(), &network, 0));
      EXPECT_EQ(network.getTimeSliceData(0)[0][1], 0.0);
      EXPECT_EQ(network.getTimeSliceData(0)[1][0], 0.0);
    }
  }
}

namespace {

// One network of the kernel into zeroed storage of its size (freed with the holder).
struct KernelRun {
  int64_t starts = 0, nodes = 0;
  double*** out = nullptr;
  KernelRun(int64_t t, int64_t b) : starts(t), nodes(b * b * b), out(CVolumSourcCoherencImag::newMatrix3D(t, b, b, b, true)) {}
  ~KernelRun() { CVolumSourcCoherencImag::freeMatrix3D(out, starts, nodes); }
  KernelRun(const KernelRun&) = delete;
  KernelRun& operator=(const KernelRun&) = delete;
};

// Node corners 2 apart per axis on a 4 x 4 x 4 node grid: farther apart than d voxels.
bool nodesApart(int64_t a, int64_t b, double d) {
  const double dx = 2.0 * double(a / 16 - b / 16), dy = 2.0 * double(a / 4 % 4 - b / 4 % 4), dz = 2.0 * double(a % 4 - b % 4);
  return std::sqrt(dx * dx + dy * dy + dz * dz) > d;
}

}  // namespace

// Fewer window starts than threads (a scan's segment has one): the slices one after another with
// their row blocks shared out give the network that one thread computes, with a delay and
// without one, for the four measures.
TEST(CoherenceConversion, FewSlicesShareTheirRowBlocks) {
  const int64_t W = 5;
  for (int64_t delay : {0, 2})
    for (int64_t extra : {0, 1}) {
      const int64_t T = W + delay + extra;
      std::mt19937_64 rng(31 + delay);
      std::normal_distribution<double> g;
      std::vector<double> data(static_cast<size_t>(T * 512));
      for (double& v : data) v = g(rng);
      for (int mode = 0; mode < 4; ++mode) {
        SCOPED_TRACE(testing::Message() << "delay " << delay << " starts " << extra + 1 << " mode " << mode);
        vlmsrc2coh::BlockNetworkSettings k;
        k.measure = mode / 2;
        k.localMode = mode % 2;
        k.window = W;
        k.delay = delay;
        k.step = 2;
        k.minDistance = 2;
        KernelRun one(extra + 1, 4), many(extra + 1, 4);
        k.threads = 1;
        ASSERT_EQ(vlmsrc2coh::computeBlockNetwork(data.data(), T, 8, 8, 8, 1, 0, k, one.out), 1);
        k.threads = 6;
        int64_t reports = 0;
        k.progress = [&](int64_t done) { reports = done; };
        ASSERT_EQ(vlmsrc2coh::computeBlockNetwork(data.data(), T, 8, 8, 8, 1, 0, k, many.out), 1);
        EXPECT_EQ(reports, extra + 1);
        for (int64_t t = 0; t <= extra; ++t)
          for (int64_t a = 0; a < 64; ++a)
            for (int64_t b = 0; b < 64; ++b) {
              ASSERT_NEAR(many.out[t][a][b], one.out[t][a][b], 1e-12) << t << " " << a << " " << b;
              if (nodesApart(a, b, 2)) {
                ASSERT_NE(one.out[t][a][b], 0.0);
              }
            }
      }
    }
}

// Accumulating into values already there: the average adds, the best keeps the larger magnitude
// (the new one only when strictly larger), pairs too close keep theirs; also in the mirrored half
// of a slice without delay, on one thread and on several.
TEST(CoherenceConversion, AccumulationCombinesWithTheValuesThere) {
  const int64_t W = 6;
  for (int64_t delay : {0, 3}) {
    std::mt19937_64 rng(77 + delay);
    std::normal_distribution<double> g;
    std::vector<double> data(static_cast<size_t>((W + delay) * 512));
    for (double& v : data) v = g(rng);
    for (int mode = 0; mode < 4; ++mode)
      for (int threads : {1, 4}) {
        SCOPED_TRACE(testing::Message() << "delay " << delay << " mode " << mode << " threads " << threads);
        vlmsrc2coh::BlockNetworkSettings k;
        k.measure = mode / 2;
        k.localMode = mode % 2;
        k.window = W;
        k.delay = delay;
        k.step = 2;
        k.minDistance = 2;
        k.threads = threads;
        KernelRun fresh(1, 4), kept(1, 4);
        ASSERT_EQ(vlmsrc2coh::computeBlockNetwork(data.data(), W + delay, 8, 8, 8, 1, 0, k, fresh.out), 1);
        // Earlier values that differ between the two halves of the slice.
        auto earlier = [](int64_t a, int64_t b) { return 0.2 * std::sin(0.37 * double(a) + 1.1 * double(b)); };
        for (int64_t a = 0; a < 64; ++a)
          for (int64_t b = 0; b < 64; ++b) kept.out[0][a][b] = earlier(a, b);
        k.accumulate = true;
        ASSERT_EQ(vlmsrc2coh::computeBlockNetwork(data.data(), W + delay, 8, 8, 8, 1, 0, k, kept.out), 1);
        for (int64_t a = 0; a < 64; ++a)
          for (int64_t b = 0; b < 64; ++b) {
            const double before = earlier(a, b), v = fresh.out[0][a][b];
            double want = before;
            if (nodesApart(a, b, 2)) want = k.localMode == 0 ? before + v : std::fabs(v) > std::fabs(before) ? v : before;
            ASSERT_NEAR(kept.out[0][a][b], want, 1e-12) << a << " " << b;
          }
      }
  }
}

// Two conversions that overlap: the one that ends first leaves BLAS on one thread for the other,
// and the setting comes back when both have ended.
TEST(CoherenceConversion, OverlappingConversionsKeepBlasOnOneThread) {
  const int before = openblas_get_num_threads();
  openblas_set_num_threads(4);
  std::vector<double> data(static_cast<size_t>(6 * 64), 0.0);
  for (size_t i = 0; i < data.size(); ++i) data[i] = std::sin(0.37 * double(i));
  std::mutex lock;
  std::condition_variable changed;
  bool secondInside = false, firstDone = false;
  int seenBySecond = 0;
  vlmsrc2coh::BlockNetworkSettings first, second;
  for (auto* k : {&first, &second}) {
    k->window = 4;
    k->step = 2;
    k->minDistance = 0;
    k->threads = 1;
  }
  // The first waits in its first progress report until the second runs, then ends; the second
  // looks at the setting in its last report, after the first has ended.
  first.progress = [&](int64_t done) {
    if (done != 1) return;
    std::unique_lock<std::mutex> l(lock);
    changed.wait(l, [&] { return secondInside; });
  };
  second.progress = [&](int64_t done) {
    std::unique_lock<std::mutex> l(lock);
    if (done == 1) {
      secondInside = true;
      changed.notify_all();
      changed.wait(l, [&] { return firstDone; });
    } else {
      seenBySecond = openblas_get_num_threads();
    }
  };
  KernelRun a(3, 2), b(3, 2);
  int okFirst = 0, okSecond = 0;
  std::thread one([&] {
    okFirst = vlmsrc2coh::computeBlockNetwork(data.data(), 6, 4, 4, 4, 1, 0, first, a.out);
    std::lock_guard<std::mutex> l(lock);
    firstDone = true;
    changed.notify_all();
  });
  std::thread two([&] { okSecond = vlmsrc2coh::computeBlockNetwork(data.data(), 6, 4, 4, 4, 1, 0, second, b.out); });
  one.join();
  two.join();
  EXPECT_EQ(okFirst, 1);
  EXPECT_EQ(okSecond, 1);
  EXPECT_EQ(seenBySecond, 1);
  EXPECT_EQ(openblas_get_num_threads(), 4);
  openblas_set_num_threads(before);
}
