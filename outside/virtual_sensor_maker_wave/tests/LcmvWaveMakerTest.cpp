// The LCMV wave maker against MNE's make_lcmv / apply_lcmv_raw on a 64-magnetometer sphere fixture
// (scripts/make_lcmv_wave_goldens.py), and its refusals of input that cannot give filters.
#include "outside/virtual_sensor_maker_wave/LcmvWaveMaker.h"

#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/VirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsParam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A matrix stored row by row: element (r, c) is v[r * cols + c].
struct Array {
  int rows = 0;
  int cols = 0;
  std::vector<double> v;
};

// The text index gives name, rows and columns; the binary file holds the values as native doubles,
// back to back in the same order. A 64 x 15 array takes 960 doubles, or 7680 bytes. Reading stops
// at a short array, which is left out of the map for SetUp to report.
std::map<std::string, Array> loadFixture() {
  std::map<std::string, Array> out;
  const std::string dir = SORAVEX_LCMV_DATA_DIR;
  std::ifstream index(dir + "/lcmv64.txt");
  std::ifstream values(dir + "/lcmv64.f64", std::ios::binary);
  std::string name;
  Array a;
  while (index >> name >> a.rows >> a.cols) {
    a.v.resize(static_cast<size_t>(a.rows) * a.cols);
    values.read(reinterpret_cast<char*>(a.v.data()), static_cast<std::streamsize>(a.v.size() * sizeof(double)));
    if (!values) break;
    out[name] = a;
  }
  return out;
}

// Elementwise |a - b| <= rtol |b| + rtol max|b|: relative, with a floor at the array's scale.
void expectClose(const std::vector<double>& got, const std::vector<double>& want, double rtol) {
  // A failed ASSERT leaves only this helper, not the test that called it.
  ASSERT_EQ(got.size(), want.size());
  double peak = 0.0;
  for (double x : want) peak = std::max(peak, std::abs(x));
  // The tolerance is scaled by the peak, so an all-zero reference would leave no room for
  // rounding.
  ASSERT_GT(peak, 0.0);
  size_t bad = 0;
  double worst = 0.0;
  for (size_t i = 0; i < want.size(); ++i) {
    const double d = std::abs(got[i] - want[i]);
    worst = std::max(worst, d / peak);
    // With a peak of 1000 and rtol 1e-9, an expected 0 may be off by 1e-6. Near zero a purely
    // relative limit would fail on rounding alone.
    if (d > rtol * std::abs(want[i]) + rtol * peak) ++bad;
  }
  EXPECT_EQ(bad, 0u) << "worst difference " << worst << " of the peak";
}

// GoogleTest makes a new object for each test, so the arrays are loaded anew and a test may change
// its copies freely.
class LcmvFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    arrays = loadFixture();
    // A fatal failure in SetUp keeps the test body from running, so the tests can index these
    // names without checking.
    for (const char* n : {"G", "X", "C", "W", "Y"}) ASSERT_TRUE(arrays.count(n)) << "fixture lacks " << n;
    g = arrays["G"];
    x = arrays["X"];
    sensors = g.rows;
    // Each source has three adjacent gain columns, x, y and z: 15 columns make 5 sources.
    sources = g.cols / 3;
    ASSERT_EQ(sensors, 64);
    ASSERT_EQ(sources, 5);
  }
  std::map<std::string, Array> arrays;
  Array g, x;
  int sensors = 0, sources = 0;
};

TEST_F(LcmvFixture, CovarianceOfTheDataMatchesNumpy) {
  std::vector<double> c;
  std::string error;
  ASSERT_TRUE(CLcmvWaveMakerqv::covariance(x.v, sensors, x.cols, c, &error)) << error;
  expectClose(c, arrays["C"].v, 1e-12);
}

TEST_F(LcmvFixture, FiltersAndWavesMatchMne) {
  CLcmvWaveMakerqv maker;
  // The weights have three rows per source and one column per sensor, 15 x 64 here. Applying them
  // to the data gives 15 rows of waves.
  ASSERT_TRUE(maker.makeWeightsFromData(g.v, sensors, sources, x.v, x.cols)) << maker.error();
  for (int s = 0; s < sources; ++s) EXPECT_TRUE(maker.sourceOk(s)) << s;
  expectClose(maker.weights(), arrays["W"].v, 1e-9);
  std::vector<double> y;
  ASSERT_TRUE(maker.apply(x.v, x.cols, y)) << maker.error();
  expectClose(y, arrays["Y"].v, 1e-9);

  // The shipped covariance gives the same filters as the one computed from the data.
  CLcmvWaveMakerqv fromCov;
  ASSERT_TRUE(fromCov.makeWeights(g.v, sensors, sources, arrays["C"].v)) << fromCov.error();
  expectClose(fromCov.weights(), arrays["W"].v, 1e-9);
}

TEST_F(LcmvFixture, FiltersHaveUnitGainOnTheSensedPlane) {
  CLcmvWaveMakerqv maker;
  ASSERT_TRUE(maker.makeWeightsFromData(g.v, sensors, sources, x.v, x.cols)) << maker.error();
  // W_s G_s is the projector onto the two sensed directions: symmetric, idempotent, trace 2.
  for (int s = 0; s < sources; ++s) {
    // p is the 3 x 3 product of the source's weight rows, starting at row 3s, and its gain
    // columns, starting at column 3s. A sphere gives no field for a radial moment, so p cannot be
    // the identity.
    double p[3][3] = {};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        for (int k = 0; k < sensors; ++k)
          p[i][j] += maker.weights()[static_cast<size_t>(3 * s + i) * sensors + k] * g.v[static_cast<size_t>(k) * g.cols + 3 * s + j];
    // The trace of a projector is its rank; 3 would mean that the radial direction also passed.
    EXPECT_NEAR(p[0][0] + p[1][1] + p[2][2], 2.0, 1e-9) << s;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        // pp is one entry of p times p, which must equal p itself.
        double pp = 0.0;
        for (int k = 0; k < 3; ++k) pp += p[i][k] * p[k][j];
        EXPECT_NEAR(pp, p[i][j], 1e-9) << s;
        EXPECT_NEAR(p[i][j], p[j][i], 1e-9) << s;
      }
  }
}

TEST_F(LcmvFixture, DataInFemtotesla) {
  // Data and gain in fT (x 1e15) give the same source waves in Am.
  std::vector<double> gf = g.v, xf = x.v;
  // Scaling gain and data alike shrinks the unit-gain weights by the factor the data grows by.
  // Only the waves can therefore be compared with the fixture, not the weights. A fixed threshold
  // on absolute size would show up here.
  for (double& v : gf) v *= 1e15;
  for (double& v : xf) v *= 1e15;
  CLcmvWaveMakerqv maker;
  ASSERT_TRUE(maker.makeWeightsFromData(gf, sensors, sources, xf, x.cols)) << maker.error();
  std::vector<double> y;
  ASSERT_TRUE(maker.apply(xf, x.cols, y)) << maker.error();
  expectClose(y, arrays["Y"].v, 1e-9);
}

TEST_F(LcmvFixture, SourceWithoutASensedPlaneGetsNoFilter) {
  // Source 1 keeps only its x column: rank 1, refused; the others are still made as before.
  std::vector<double> gain = g.v;
  for (int k = 0; k < sensors; ++k) {
    // Source 1 owns columns 3, 4 and 5; clearing 4 and 5 leaves only its x column.
    gain[static_cast<size_t>(k) * g.cols + 4] = 0.0;
    gain[static_cast<size_t>(k) * g.cols + 5] = 0.0;
  }
  CLcmvWaveMakerqv maker;
  ASSERT_TRUE(maker.makeWeightsFromData(gain, sensors, sources, x.v, x.cols)) << maker.error();
  EXPECT_FALSE(maker.sourceOk(1));
  EXPECT_TRUE(maker.sourceOk(0));
  // An index outside 0 to 4 answers false, the same as a refused source.
  EXPECT_FALSE(maker.sourceOk(5));
  EXPECT_FALSE(maker.sourceOk(-1));
  // The refused source keeps its three rows, filled with zeros, so the rows of later sources do
  // not move.
  for (int r = 3; r < 6; ++r)
    for (int k = 0; k < sensors; ++k) EXPECT_EQ(maker.weights()[static_cast<size_t>(r) * sensors + k], 0.0);
  // The first 3 x 64 = 192 values are source 0. Its filter depends on its own gain and the
  // covariance, so the change to source 1 must not reach it.
  std::vector<double> want(arrays["W"].v.begin(), arrays["W"].v.begin() + 3 * sensors);
  std::vector<double> got(maker.weights().begin(), maker.weights().begin() + 3 * sensors);
  expectClose(got, want, 1e-9);
}

TEST_F(LcmvFixture, InputThatCannotGiveFiltersIsRefused) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> c = arrays["C"].v;
  std::vector<double> badGain = g.v;
  badGain[7] = nan;
  std::vector<double> badCov = c;
  badCov[3] = std::numeric_limits<double>::infinity();
  std::vector<double> asym = c;
  // Only element (0, 1) changes; its mirror (1, 0) stays, which breaks the symmetry.
  asym[1] += 1e-3 * std::abs(c[0]);
  std::vector<double> zero(c.size(), 0.0);
  std::vector<double> shortGain(g.v.begin(), g.v.end() - 1);
  // Each row spoils one argument and keeps the others good. For example, 6 sources would need 64 x
  // 18 = 1152 gain values where the fixture has 960.
  struct Case {
    const char* what;
    const std::vector<double>* gain;
    int sensors, sources;
    const std::vector<double>* cov;
  } cases[] = {
      {"no sources", &g.v, sensors, 0, &c},         {"no sensors", &g.v, 0, sources, &c},
      {"short gain", &shortGain, sensors, sources, &c}, {"gain for 6 sources", &g.v, sensors, 6, &c},
      {"gain not finite", &badGain, sensors, sources, &c}, {"covariance not finite", &g.v, sensors, sources, &badCov},
      {"covariance not symmetric", &g.v, sensors, sources, &asym}, {"flat data", &g.v, sensors, sources, &zero},
      {"covariance of other size", &g.v, sensors, sources, &x.v},
  };
  for (const Case& k : cases) {
    CLcmvWaveMakerqv maker;
    // The maker first succeeds, so the checks below can tell that a refused call clears the
    // earlier filters.
    ASSERT_TRUE(maker.makeWeights(g.v, sensors, sources, c));
    EXPECT_FALSE(maker.makeWeights(*k.gain, k.sensors, k.sources, *k.cov)) << k.what;
    EXPECT_FALSE(maker.error().empty()) << k.what;
    EXPECT_FALSE(maker.ready()) << k.what;  // old filters are not left behind
    std::vector<double> y;
    EXPECT_FALSE(maker.apply(x.v, x.cols, y)) << k.what;
  }

  std::vector<double> out;
  std::string error;
  // The number of values still matches sensors times samples, so what is refused is the single
  // sample, which has no spread to measure.
  EXPECT_FALSE(CLcmvWaveMakerqv::covariance(x.v, sensors * x.cols, 1, out, &error));
  EXPECT_FALSE(error.empty());
  std::vector<double> badData = x.v;
  badData[100] = nan;
  EXPECT_FALSE(CLcmvWaveMakerqv::covariance(badData, sensors, x.cols, out, &error));
  // This claims one more sample per sensor than the data holds.
  EXPECT_FALSE(CLcmvWaveMakerqv::covariance(x.v, sensors, x.cols + 1, out, &error));

  // Data that does not fit the filters.
  CLcmvWaveMakerqv maker;
  ASSERT_TRUE(maker.makeWeights(g.v, sensors, sources, c));
  std::vector<double> y;
  EXPECT_FALSE(maker.apply(x.v, x.cols + 1, y));
  EXPECT_FALSE(maker.apply(x.v, 0, y));
}

// Dividing by n rather than n - 1 does no harm, because the results are compared only with each
// other at the same n.
double variance(const double* v, int n) {
  double mean = 0.0;
  for (int i = 0; i < n; ++i) mean += v[i];
  mean /= n;
  double sum = 0.0;
  for (int i = 0; i < n; ++i) sum += (v[i] - mean) * (v[i] - mean);
  return sum / n;
}

TEST_F(LcmvFixture, FillsAVirtualWaveSetAlongEachSensorsDirection) {
  CLcmvWaveMakerqv maker;
  ASSERT_TRUE(maker.makeWeightsFromData(g.v, sensors, sources, x.v, x.cols)) << maker.error();
  // The source locations of the fixture; the sphere's centre is (0, 0, 0.04).
  const double rr[5][3] = {{0.03, 0.0, 0.07}, {-0.03, 0.02, 0.06}, {0.0, -0.04, 0.05},
                           {0.02, 0.04, 0.03}, {-0.02, -0.02, 0.09}};
  // One direction per source, each a different case. The first has length 2, and the comparison
  // below expects the wave for length 1.
  const double dirs[5][3] = {{0.0, 2.0, 0.0},                              // tangential, not unit length
                             {0.0, 0.0, 0.0},                              // largest power
                             {rr[2][0], rr[2][1], rr[2][2] - 0.04},        // radial: silent
                             {std::numeric_limits<double>::quiet_NaN(), 0, 0},  // refused
                             {0.6, -0.8, 0.0}};
  std::vector<CVirtSnsParamqv> params(5);
  for (int s = 0; s < 5; ++s) {
    params[s].setChannelLOciDir(rr[s], dirs[s]);
    params[s].name = CString(("VS" + std::to_string(s)).c_str());
  }
  // The set starts with a channel of its own, and filling must append after it without touching
  // it.
  CFaceVirtChnlWaveqv set;
  auto* kept = new CVirtChnlWaveqv;
  const double old[3] = {1.0, 2.0, 3.0};
  ASSERT_TRUE(kept->addData(3, old));
  set.Add(kept);

  std::vector<int> status;
  ASSERT_EQ(maker.fillVirtWaves(params, x.v, x.cols, set, &status), 3) << maker.error();
  // The refused sources add no channel, so the numbering shifts: channels 1, 2 and 3 are sources
  // 0, 1 and 4.
  EXPECT_EQ(status, (std::vector<int>{1, 1, 0, 0, 1}));
  ASSERT_EQ(set.getTotalSns(), 4);
  EXPECT_EQ(set.channelAt(0), kept);
  EXPECT_EQ(kept->getTotalSample(), 3);
  EXPECT_EQ(kept->getDataWave()[2], 3.0);

  const std::vector<double>& y = arrays["Y"].v;
  const int n = x.cols;
  // Points at one axis of one source in the reference waves: source 4, axis 1 is row 13.
  auto component = [&](int s, int c) { return &y[static_cast<size_t>(3 * s + c) * n]; };
  // Along a given direction: d^T Y with d made unit length.
  const struct {
    int channel, source;
    double d[3];
  } along[] = {{1, 0, {0.0, 1.0, 0.0}}, {3, 4, {0.6, -0.8, 0.0}}};
  for (const auto& a : along) {
    const CVirtChnlWaveqv* ch = set.channelAt(a.channel);
    ASSERT_EQ(ch->getTotalSample(), n);
    ASSERT_NE(ch->sensorParam, nullptr);
    EXPECT_EQ(ch->showName, params[a.source].name);
    // want starts at zero, since the loop below adds up the three axes.
    std::vector<double> want(static_cast<size_t>(n)), got(ch->getDataWave(), ch->getDataWave() + n);
    for (int i = 0; i < n; ++i)
      for (int c = 0; c < 3; ++c) want[i] += a.d[c] * component(a.source, c)[i];
    expectClose(got, want, 1e-9);
    EXPECT_EQ(ch->backupCount, n);  // the raw copy to restore from
  }
  // Without a direction: no unit direction gives more power than the channel's.
  const CVirtChnlWaveqv* best = set.channelAt(2);
  EXPECT_EQ(best->showName, CString("VS1"));
  const double peak = variance(best->getDataWave(), n);
  for (int k = 0; k < 200; ++k) {
    // The two angles advance at different rates, spreading 200 unit directions over the sphere.
    const double th = 0.1 * k, ph = 0.37 * k;
    const double d[3] = {std::sin(th) * std::cos(ph), std::sin(th) * std::sin(ph), std::cos(th)};
    std::vector<double> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
      for (int c = 0; c < 3; ++c) v[i] += d[c] * component(1, c)[i];
    // The small factor allows for rounding when a tried direction comes close to the best one.
    EXPECT_LE(variance(v.data(), n), peak * (1 + 1e-12)) << k;
  }

  // Records that do not match the sources, and data that does not fit: nothing added.
  std::vector<CVirtSnsParamqv> four(params.begin(), params.begin() + 4);
  // A call that cannot run at all returns -1, unlike a refused source, which only lowers the
  // count.
  EXPECT_EQ(maker.fillVirtWaves(four, x.v, x.cols, set, &status), -1);
  EXPECT_FALSE(maker.error().empty());
  EXPECT_EQ(maker.fillVirtWaves(params, x.v, x.cols - 1, set, &status), -1);
  CLcmvWaveMakerqv empty;
  EXPECT_EQ(empty.fillVirtWaves(params, x.v, x.cols, set, &status), -1);
  // Three failed calls later the set still holds the 4 channels from before.
  EXPECT_EQ(set.getTotalSns(), 4);
}

}  // namespace
