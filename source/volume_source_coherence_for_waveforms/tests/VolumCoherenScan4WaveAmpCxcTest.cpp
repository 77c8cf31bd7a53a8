#include "source/volume_source_coherence_for_waveforms/VolumCoherenScan4WaveAmpCxc.h"

#include "dataset/trial/MDTrialqv.h"
#include "dsp/algebra/Correlation.h"
#include "dsp/algebra/Covariance.h"
#include "source/volume_source_coherence_image/FaceVolumSourceCoherenceImage.h"
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using Engine = CVolumCoherenScan4WaveAmpCxc01cSelect;

std::string dataPath(const char* name) {
  std::string path = SORAVEX_WAVECOH_DATA_DIR;
  path += '/';
  path += name;
  return path;
}

// The seeded image the golden script writes: 5 x 4 x 6 voxels, 3 values, 15 time points.
std::unique_ptr<CVolumSourcImagqv> goldenImage() {
  std::ifstream in(dataPath("wave_coherence_image.txt"));
  int64_t nx = 0, ny = 0, nz = 0, p = 0, nt = 0;
  in >> nx >> ny >> nz >> p >> nt;
  auto image = std::make_unique<CVolumSourcImagqv>();
  double* data = image->checkInit(p, nx, ny, nz, nt, true);
  if (data == nullptr) return nullptr;
  for (int64_t i = 0; i < nx * ny * nz * p * nt; ++i) in >> data[i];
  image->setSAMstep(3.0);
  image->setSAMstartPoint(-10.0, 20.0, -30.0);
  return in ? std::move(image) : nullptr;
}

// An image of constant-variance ramps: voxel (x, y, z) of value p at time t is
// sin(t + voxel) * (p + 1), so every window has variance.
std::unique_ptr<CVolumSourcImagqv> rampImage(int64_t nx, int64_t ny, int64_t nz, int64_t p, int64_t nt) {
  auto image = std::make_unique<CVolumSourcImagqv>();
  double* data = image->checkInit(p, nx, ny, nz, nt, true);
  const int64_t V = nx * ny * nz;
  for (int64_t t = 0; t < nt; ++t)
    for (int64_t v = 0; v < V; ++v)
      for (int64_t k = 0; k < p; ++k) data[(t * V + v) * p + k] = std::sin(0.7 * t + 1.3 * v) * (k + 1);
  image->setSAMstep(2.0);
  return image;
}

void setGoldenSettings(Engine& e) {
  e.dilutStep = 2;
  e.ntwkWnd = 5;
  e.gcDelay = 2;
  e.miniDist = 2;
}

}  // namespace

// The four real-time members against the numpy sliding-window restatement: every start time
// that fits (T' + 1 slices, the last one computed too) and the Euclidean distance test in both
// pair methods.
TEST(WaveCoherenceNetwork, RealTimeMembersMatchSlidingWindowGoldens) {
  auto image = goldenImage();
  ASSERT_TRUE(image);
  std::ifstream in(dataPath("wave_coherence_goldens.txt"));
  int64_t B, W, D, mini, point, T, N;
  in >> B >> W >> D >> mini >> point >> T >> N;
  ASSERT_TRUE(in);
  struct Case {
    const char* name;
    int cohType, pairMode;
  } cases[] = {{"correlation-average", 0, 0}, {"correlation-best", 0, 1}, {"covariance-average", 1, 0},
               {"covariance-best", 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string name;
    in >> name;
    ASSERT_EQ(name, c.name);
    Engine e;
    setGoldenSettings(e);
    e.cohType = c.cohType;
    e.vxlPairMode = c.pairMode;
    std::unique_ptr<CVolumSourcCoherencImagqv> net(e.getVolumSourcCoherenc4SrcImag(image.get(), point, 0));
    ASSERT_TRUE(net);
    ASSERT_EQ(net->getTimeSliceTotal(), T);
    ASSERT_EQ(net->getSizeWHD(), N);
    ASSERT_EQ(e.srcImg2SrcCohImgSelectVP(image.get(), net.get(), point), net.get());
    double worst = 0;
    for (int64_t t = 0; t < T; ++t)
      for (int64_t u = 0; u < N; ++u)
        for (int64_t v = 0; v < N; ++v) {
          double want = 0;
          in >> want;
          const double got = net->netTimVxlData[t][u][v];
          worst = std::max(worst, std::fabs(got - want) / std::max(1.0, std::fabs(want)));
        }
    ASSERT_TRUE(in);
    EXPECT_LE(worst, 1e-12);
    // The last slice holds values too: no window is dropped.
    double last = 0;
    for (int64_t u = 0; u < N; ++u)
      for (int64_t v = 0; v < N; ++v) last += std::fabs(net->netTimVxlData[T - 1][u][v]);
    EXPECT_GT(last, 0.0);
  }
}

TEST(WaveCoherenceNetwork, NetworkImageTakesTheNodeGridAndTheSourceDescription) {
  auto image = goldenImage();
  ASSERT_TRUE(image);
  image->setSamName(CString("scan A"));
  image->notes = CString("Crl Gof Gov Qx \n");
  Engine e;
  setGoldenSettings(e);
  std::unique_ptr<CVolumSourcCoherencImagqv> net(e.getVolumSourcCoherenc4SrcImag(image.get(), 1, 0));
  ASSERT_TRUE(net);
  int64_t w, h, d;
  net->getSAMdimension(w, h, d);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(d, 3);
  EXPECT_EQ(net->getTimeSliceTotal(), 15 - 5 - 2 + 1);
  EXPECT_EQ(net->getTimeSliceID(), 0);
  EXPECT_DOUBLE_EQ(net->samStep[0], 6.0);
  double x, y, z;
  net->getSAMstartPoint(x, y, z);
  EXPECT_DOUBLE_EQ(x, -10.0 + 3.0);
  EXPECT_DOUBLE_EQ(y, 20.0 + 3.0);
  EXPECT_DOUBLE_EQ(z, -30.0 + 3.0);
  EXPECT_EQ(net->getSamName(), CString("scan A"));
  EXPECT_EQ(net->note, CString("Crl Gof Gov Qx \n"));
  for (int64_t t = 0; t < net->getTimeSliceTotal(); ++t)
    for (int64_t u = 0; u < 12; ++u)
      for (int64_t v = 0; v < 12; ++v) ASSERT_EQ(net->netTimVxlData[t][u][v], 0.0);
  // Accumulation images have acumSlices slices.
  e.acumSlices = 4;
  std::unique_ptr<CVolumSourcCoherencImagqv> acc(e.getVolumSourcCoherenc4SrcImag(image.get(), 0, 1));
  ASSERT_TRUE(acc);
  EXPECT_EQ(acc->getTimeSliceTotal(), 4);
}

// Images that cannot be made: null, with no message (the scan says why).
TEST(WaveCoherenceNetwork, NetworkImageRefusals) {
  auto image = goldenImage();
  ASSERT_TRUE(image);
  testsupport::MessageBoxRecorder boxes;
  struct Case {
    const char* what;
    int64_t point, dilut, window, delay, slices;
    int type;
  } cases[] = {
      {"data point below 0", -1, 2, 5, 2, 1, 0},
      {"data point past the values", 3, 2, 5, 2, 1, 0},
      {"window longer than the image", 1, 2, 14, 2, 1, 0},
      {"node larger than an axis", 1, 5, 5, 2, 1, 0},
      {"no accumulated slice", 1, 2, 5, 2, 0, 1},
      {"unknown scan type", 1, 2, 5, 2, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine e;
    e.dilutStep = c.dilut;
    e.ntwkWnd = c.window;
    e.gcDelay = c.delay;
    e.acumSlices = c.slices;
    EXPECT_EQ(e.getVolumSourcCoherenc4SrcImag(image.get(), c.point, c.type), nullptr);
  }
  CVolumSourcImagqv empty;
  Engine e;
  EXPECT_EQ(e.getVolumSourcCoherenc4SrcImag(&empty, 0, 0), nullptr);
  EXPECT_EQ(boxes.count(), 0u);
}

// The window exactly as long as the image gives one slice, computed (every window that fits).
TEST(WaveCoherenceNetwork, WindowAsLongAsTheImageGivesOneComputedSlice) {
  auto image = rampImage(4, 2, 2, 2, 7);
  Engine e;
  e.dilutStep = 2;
  e.ntwkWnd = 5;
  e.gcDelay = 2;
  e.miniDist = 1;
  std::unique_ptr<CVolumSourcCoherencImagqv> net(e.getVolumSourcCoherenc4SrcImag(image.get(), 0, 0));
  ASSERT_TRUE(net);
  ASSERT_EQ(net->getTimeSliceTotal(), 1);
  ASSERT_TRUE(e.srcImg2SrcCohImgCrlSelectVPavrg(image.get(), net.get(), 0));
  EXPECT_NE(net->netTimVxlData[0][0][1], 0.0);
  EXPECT_EQ(net->netTimVxlData[0][0][0], 0.0);  // the diagonal is never compared
  EXPECT_EQ(net->computeInfo, CString("\n Correlation \n Real time \n Average"));
}

// The distance test: origins miniDist apart are skipped, farther ones computed, in both pair
// methods (Euclidean, so two axes 2 apart count as 2.83, not 4).
TEST(WaveCoherenceNetwork, DistanceTestIsEuclideanAndStrict) {
  auto image = rampImage(4, 4, 2, 1, 9);
  struct Case {
    int mini;
    bool oneAxis, twoAxes;
  } cases[] = {{1, true, true}, {2, false, true}, {3, false, false}};
  for (int mode = 0; mode < 2; ++mode)
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " miniDist " << c.mini);
      Engine e;
      e.dilutStep = 2;
      e.ntwkWnd = 4;
      e.miniDist = c.mini;
      e.vxlPairMode = mode;
      std::unique_ptr<CVolumSourcCoherencImagqv> net(e.getVolumSourcCoherenc4SrcImag(image.get(), 0, 0));
      ASSERT_TRUE(net);
      ASSERT_TRUE(e.srcImg2SrcCohImgSelectVP(image.get(), net.get(), 0));
      // Nodes: (0,0,0) = 0, (0,1,0) = 1, (1,0,0) = 2, (1,1,0) = 3; 0-1 one axis, 0-3 two axes.
      EXPECT_EQ(net->netTimVxlData[0][0][1] != 0.0, c.oneAxis);
      EXPECT_EQ(net->netTimVxlData[0][0][3] != 0.0, c.twoAxes);
    }
}

// Accumulation members: the one position into slice g (0 for a slice out of range); the
// average adds, the best keeps the larger magnitude; the image must be one segment long.
TEST(WaveCoherenceNetwork, AccumulationMembersAddIntoTheirSlice) {
  auto image = rampImage(4, 2, 2, 1, 6);
  for (int mode = 0; mode < 2; ++mode) {
    SCOPED_TRACE(mode);
    Engine e;
    e.dilutStep = 2;
    e.ntwkWnd = 4;
    e.gcDelay = 2;
    e.miniDist = 1;
    e.vxlPairMode = mode;
    e.acumSlices = 3;
    std::unique_ptr<CVolumSourcCoherencImagqv> real(e.getVolumSourcCoherenc4SrcImag(image.get(), 0, 0));
    std::unique_ptr<CVolumSourcCoherencImagqv> acc(e.getVolumSourcCoherenc4SrcImag(image.get(), 0, 1));
    ASSERT_TRUE(real && acc);
    ASSERT_TRUE(e.srcImg2SrcCohImgSelectVP(image.get(), real.get(), 0));
    ASSERT_TRUE(e.srcImg2AcumSrcCohImgSelectVP(image.get(), acc.get(), 0, 1));
    ASSERT_TRUE(e.srcImg2AcumSrcCohImgSelectVP(image.get(), acc.get(), 0, 1));
    ASSERT_TRUE(e.srcImg2AcumSrcCohImgSelectVP(image.get(), acc.get(), 0, 7));  // out of range: slice 0
    const double once = real->netTimVxlData[0][0][1];
    ASSERT_NE(once, 0.0);
    EXPECT_DOUBLE_EQ(acc->netTimVxlData[1][0][1], mode == 0 ? 2 * once : once);
    EXPECT_DOUBLE_EQ(acc->netTimVxlData[0][0][1], once);
    EXPECT_EQ(acc->netTimVxlData[2][0][1], 0.0);
    EXPECT_EQ(acc->computeInfo.Left(27), CString("\n Correlation \n Accumulated"));
  }
  // Without a delay each slice's matrix is symmetric and computed by halves: both halves add up.
  auto square = rampImage(4, 2, 2, 1, 4);
  for (int mode = 0; mode < 2; ++mode) {
    SCOPED_TRACE(testing::Message() << "no delay, mode " << mode);
    Engine e;
    e.dilutStep = 2;
    e.ntwkWnd = 4;
    e.miniDist = 1;
    e.vxlPairMode = mode;
    e.acumSlices = 2;
    e.threads = 3;
    std::unique_ptr<CVolumSourcCoherencImagqv> real(e.getVolumSourcCoherenc4SrcImag(square.get(), 0, 0));
    std::unique_ptr<CVolumSourcCoherencImagqv> acc(e.getVolumSourcCoherenc4SrcImag(square.get(), 0, 1));
    ASSERT_TRUE(real && acc);
    ASSERT_TRUE(e.srcImg2SrcCohImgSelectVP(square.get(), real.get(), 0));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(e.srcImg2AcumSrcCohImgSelectVP(square.get(), acc.get(), 0, 1));
    const double once = real->netTimVxlData[0][0][1];
    ASSERT_NE(once, 0.0);
    EXPECT_DOUBLE_EQ(real->netTimVxlData[0][1][0], once);
    EXPECT_DOUBLE_EQ(acc->netTimVxlData[1][0][1], mode == 0 ? 3 * once : once);
    EXPECT_DOUBLE_EQ(acc->netTimVxlData[1][1][0], mode == 0 ? 3 * once : once);
    EXPECT_EQ(acc->netTimVxlData[1][0][0], 0.0);
  }
  // An image that is not one segment long is refused with its message.
  testsupport::MessageBoxRecorder boxes;
  Engine e;
  e.dilutStep = 2;
  e.ntwkWnd = 3;
  e.miniDist = 1;
  std::unique_ptr<CVolumSourcCoherencImagqv> acc(e.getVolumSourcCoherenc4SrcImag(image.get(), 0, 1));
  ASSERT_TRUE(acc);
  EXPECT_EQ(e.srcImg2AcumSrcCohImgCovSelectVPavrg(image.get(), acc.get(), 0, 0), nullptr);
  EXPECT_EQ(boxes.last(), CString("Source slice is to small to compute network!"));
}

// Inputs that do not fit: a network made for another grid, a data point out of range, a
// window the image cannot hold, an unknown measure: null, nothing written out of bounds.
TEST(WaveCoherenceNetwork, MembersRefuseImagesThatDoNotFit) {
  testsupport::MessageBoxRecorder boxes;
  auto small = rampImage(2, 2, 2, 1, 8);
  auto big = rampImage(4, 4, 4, 1, 8);
  Engine e;
  e.dilutStep = 2;
  e.ntwkWnd = 4;
  std::unique_ptr<CVolumSourcCoherencImagqv> net(e.getVolumSourcCoherenc4SrcImag(big.get(), 0, 0));
  ASSERT_TRUE(net);
  EXPECT_EQ(e.srcImg2SrcCohImgCrlSelectVPavrg(small.get(), net.get(), 0), nullptr);
  EXPECT_EQ(e.srcImg2SrcCohImgCrlSelectVPavrg(big.get(), net.get(), 1), nullptr);
  e.cohType = 2;
  EXPECT_EQ(e.srcImg2SrcCohImgSelectVP(big.get(), net.get(), 0), nullptr);
  e.cohType = 0;
  e.vxlPairMode = 3;
  EXPECT_EQ(e.srcImg2AcumSrcCohImgSelectVP(big.get(), net.get(), 0, 0), nullptr);
  e.vxlPairMode = 0;
  // A window longer than the image: every real-time member refuses, only the correlation
  // average with the message.
  e.ntwkWnd = 9;
  boxes.clear();
  EXPECT_EQ(e.srcImg2SrcCohImgCovSelectVPbest(big.get(), net.get(), 0), nullptr);
  EXPECT_EQ(e.srcImg2SrcCohImgCovSelectVPavrg(big.get(), net.get(), 0), nullptr);
  EXPECT_EQ(e.srcImg2SrcCohImgCrlSelectVPbest(big.get(), net.get(), 0), nullptr);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{});
  EXPECT_EQ(e.srcImg2SrcCohImgCrlSelectVPavrg(big.get(), net.get(), 0), nullptr);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{"Source time window <= 0, to small to compute network!"});
}

// A stop request ends the network early: no network comes back.
TEST(WaveCoherenceNetwork, StopRequestDropsTheNetwork) {
  auto image = rampImage(4, 2, 2, 1, 8);
  Engine e;
  e.dilutStep = 2;
  e.ntwkWnd = 4;
  std::unique_ptr<CVolumSourcCoherencImagqv> net(e.getVolumSourcCoherenc4SrcImag(image.get(), 0, 0));
  ASSERT_TRUE(net);
  e.stopFlag = 1;
  EXPECT_EQ(e.srcImg2SrcCohImgSelectVP(image.get(), net.get(), 0), nullptr);
}

TEST(WaveCoherenceNetwork, DataPointsForOneNetwork) {
  testsupport::MessageBoxRecorder boxes;
  Engine e;
  e.ntwkWnd = 10;
  e.gcDelay = 3;
  EXPECT_EQ(e.getDataPoint4OneNetwork(), 13);
  EXPECT_EQ(boxes.count(), 0u);
  e.ntwkWnd = 0;
  e.gcDelay = 0;
  EXPECT_EQ(e.getDataPoint4OneNetwork(), 0);
  EXPECT_EQ(boxes.last(), CString("Data Points for network seems too small (<0?)"));
}

// Handing a network to a trial: named, focused, without peaks, owned by the trial; a full
// list refuses and the caller keeps the image.
TEST(WaveCoherenceNetwork, HandingToATrial) {
  Engine e;
  CString note;
  EXPECT_EQ(e.getSrcCmpNote(note), 0);
  EXPECT_EQ(note, CString("No information is available"));
  CMDTrialqv trial;
  auto image = rampImage(4, 2, 2, 1, 8);
  e.dilutStep = 2;
  e.ntwkWnd = 4;
  e.miniDist = 1;
  auto* net = e.getVolumSourcCoherenc4SrcImag(image.get(), 0, 0);
  ASSERT_TRUE(net);
  ASSERT_TRUE(e.srcImg2SrcCohImgSelectVP(image.get(), net, 0));
  net->samPeaks[0].flag = 1;
  net->totalPeaks = 1;
  net->netThreshold[0] = 0.4;
  net->minSeparatD = 5;
  EXPECT_EQ(e.addNewCohImg2Trial(nullptr, &trial, CString("x"), 0), 0);
  EXPECT_EQ(e.addNewCohImg2Trial(net, nullptr, CString("x"), 0), 0);
  ASSERT_EQ(e.addNewCohImg2Trial(net, &trial, CString("net A"), 0), 1);
  CFaceVolumSourceCoherenceImageqv* list = trial.getFaceVolumSourceCoherenceImageqv(0);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->getTotalSamFiles(), 1);
  EXPECT_EQ(list->getSam3Dqv(0), net);
  EXPECT_EQ(net->getSamName(), CString("net A"));
  EXPECT_EQ(net->samPeaks[0].flag, 0);
  EXPECT_EQ(net->totalPeaks, 0);
  EXPECT_EQ(net->netThreshold[0], 0.0) << "the peaks are cleared with threshold and separation 0";
  EXPECT_EQ(net->minSeparatD, 0.0);
  EXPECT_LT(net->samMin[0], net->samMax[0]);  // the extremes of the current slice
  EXPECT_DOUBLE_EQ(net->cutActive[0], net->samMax[0] / 2);
  EXPECT_DOUBLE_EQ(net->limitSuppress[0], net->samMin[0]);
  // Running sums are the engine's until handed over.
  e.cohSumAct[3] = new CVolumSourcCoherencImagqv;
  EXPECT_EQ(e.cleanSrcCohImgs(), 1);
  EXPECT_EQ(e.cohSumAct[3], nullptr);
}


// One voxel per node: every cell is the measure of the linear-algebra library on the two
// windows (to rounding: the network sums the products in its own order), and exactly 0 for a
// voxel whose window is constant and on the diagonal.
TEST(WaveCoherenceNetwork, CellsAreTheLibraryMeasuresOfTheWindows) {
  auto image = rampImage(3, 2, 1, 2, 9);
  double* data = image->getTimeVoxelPt();
  const int64_t V = 6, P = 2;
  for (int64_t t = 0; t < 9; ++t) data[(t * V + 4) * P + 1] = 2.5;  // voxel 4, value 1: constant
  for (int cov = 0; cov < 2; ++cov) {
    SCOPED_TRACE(cov);
    Engine e;
    e.dilutStep = 1;
    e.miniDist = 0;
    e.ntwkWnd = 4;
    e.gcDelay = 2;
    e.cohType = cov;
    e.threads = 3;
    std::unique_ptr<CVolumSourcCoherencImagqv> net(e.getVolumSourcCoherenc4SrcImag(image.get(), 1, 0));
    ASSERT_TRUE(net && e.srcImg2SrcCohImgSelectVP(image.get(), net.get(), 1));
    ASSERT_EQ(net->getTimeSliceTotal(), 9 - 4 - 2 + 1);
    Ccorrelation02Pearson pearson;
    Covariance01 covariance;
    for (int64_t t = 0; t < net->getTimeSliceTotal(); ++t)
      for (int64_t a = 0; a < V; ++a)
        for (int64_t b = 0; b < V; ++b) {
          double x[4], y[4];
          for (int w = 0; w < 4; ++w) {
            x[w] = data[((t + w) * V + a) * P + 1];
            y[w] = data[((t + 2 + w) * V + b) * P + 1];
          }
          const double want = a == b ? 0.0 : cov ? covariance.cmpCovx(x, y, 4) : pearson.pearsoncorrelation(x, y, 4);
          const double got = net->netTimVxlData[t][a][b];
          if (want == 0.0)
            ASSERT_EQ(got, 0.0) << t << " " << a << " " << b;
          else
            ASSERT_LE(std::fabs(got - want), 1e-12 * std::max(1.0, std::fabs(want))) << t << " " << a << " " << b;
        }
    if (!cov) {
      EXPECT_EQ(net->netTimVxlData[0][4][1], 0.0);
    }
  }
}
