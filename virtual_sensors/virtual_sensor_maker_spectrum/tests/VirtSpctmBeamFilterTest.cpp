// The cross-spectra and beamformers of the virtual spectrum maker against MNE's csd_tfr,
// make_dics and apply_dics_tfr_epochs on a 64-magnetometer sphere fixture
// (scripts/make_virt_spctm_dics_goldens.py); linearity in the data; refusals.
#include "virtual_sensors/virtual_sensor_maker_spectrum/VirtSpctmBeamFilter.h"

#include "virtual_sensors/virtual_sensor_maker_spectrum/MEGMakerVirtChnlSpctm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <new>
#include <numeric>
#include <string>
#include <vector>

namespace {

// The window takes rows 10 to 129 of the 130 and columns 1 to 4 of the 6, so it ends exactly on
// the last row while a column stays unused on either side. An offset left out of an index
// therefore reads other values.
constexpr int kTimes = 130, kFreqs = 6, kT0 = 10, kNt = 120, kF0 = 1, kNf = 4;

// A row-major matrix. The pointer from row() points into v, so it holds only until v is resized or
// destroyed, and r is not checked against rows.
struct Array {
  int rows = 0;
  int cols = 0;
  std::vector<double> v;
  const double* row(int r) const { return v.data() + static_cast<size_t>(r) * cols; }
};

// The text index gives a name and a shape per array, and the binary file holds the values back to
// back in the same order, so index lines cannot be reordered on their own. Files that cannot be
// opened give an empty map, not an error.
std::map<std::string, Array> loadFixture() {
  std::map<std::string, Array> out;
  const std::string dir = SORAVEX_VIRT_SPCTM_DATA_DIR;
  std::ifstream index(dir + "/dics64.txt");
  std::ifstream values(dir + "/dics64.f64", std::ios::binary);
  std::string name;
  Array a;
  while (index >> name >> a.rows >> a.cols) {
    a.v.resize(static_cast<size_t>(a.rows) * a.cols);
    values.read(reinterpret_cast<char*>(a.v.data()), static_cast<std::streamsize>(a.v.size() * sizeof(double)));
    // A short read drops this array and ends the loop, because every later block would start at
    // the wrong place. SetUp then reports the absent names.
    if (!values) break;
    out[name] = a;
  }
  return out;
}

// Elementwise |a - b| <= rtol |b| + rtol max|b|.
void expectClose(const std::vector<double>& got, const std::vector<double>& want, double rtol, const char* what) {
  // The sizes are compared first because the loop indexes got by the length of want. A failed
  // ASSERT leaves only this helper; the calling test goes on.
  ASSERT_EQ(got.size(), want.size()) << what;
  double peak = 0.0;
  for (double x : want) peak = std::max(peak, std::abs(x));
  // With a peak of zero the tolerance would be zero and the division by the peak below undefined,
  // so an all-zero reference is rejected.
  ASSERT_GT(peak, 0.0) << what;
  size_t bad = 0;
  double worst = 0.0;
  for (size_t i = 0; i < want.size(); ++i) {
    const double d = std::abs(got[i] - want[i]);
    worst = std::max(worst, d / peak);
    // The negated comparison counts a NaN difference as bad, which d > limit would not. The peak
    // term gives values near zero a usable tolerance: with rtol 1e-9 and a peak of 2, a wanted 0
    // may be off by 2e-9.
    if (!(d <= rtol * std::abs(want[i]) + rtol * peak)) ++bad;
  }
  EXPECT_EQ(bad, 0u) << what << ": worst difference " << worst << " of the peak";
}

// Loads the reference arrays and computes the cross-spectra that the tests share. The pointers in
// re and im refer to storage owned by arrays, so the ZR and ZI entries must not be resized or
// replaced while a test runs.
class DicsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    arrays = loadFixture();
    // Checked before the first arrays[...] access, since operator[] would insert an empty array
    // for an absent name. A fatal failure in SetUp keeps the test body from running.
    for (const char* n : {"G", "ZR", "ZI", "CSD", "YR", "YI", "PR", "PI"})
      ASSERT_TRUE(arrays.count(n)) << "fixture lacks " << n;
    g = arrays["G"];
    sensors = g.rows;
    // G has one row per sensor and three columns per source, one for each axis: 15 columns make 5
    // sources.
    sources = g.cols / 3;
    ASSERT_EQ(sensors, 64);
    ASSERT_EQ(sources, 5);
    for (int c = 0; c < sensors; ++c) {
      re.push_back(arrays["ZR"].row(c));
      im.push_back(arrays["ZI"].row(c));
    }
    rowLength.assign(static_cast<size_t>(sensors), kFreqs);
    rows.resize(static_cast<size_t>(sensors));
    // The identity mapping: beam channel j uses row and column j of the cross-spectra.
    std::iota(rows.begin(), rows.end(), 0);
    ASSERT_TRUE(virtspctm::windowCrossSpectra(re.data(), im.data(), sensors, rowLength.data(), kT0, kNt, kF0, kNf,
                                              csd, 3));
  }
  // Copies the sensors x 3 block of source s out of G. With 15 columns, sensor 2, source 1, axis 2
  // comes from 2 * 15 + 3 + 2 = 35.
  std::vector<double> lead(int s) const {
    std::vector<double> out(static_cast<size_t>(sensors) * 3);
    for (int j = 0; j < sensors; ++j)
      for (int k = 0; k < 3; ++k) out[static_cast<size_t>(j) * 3 + k] = g.v[static_cast<size_t>(j) * g.cols + 3 * s + k];
    return out;
  }
  // y(t, f) = weights_f . z(t, f) over the window, real and imaginary, [t][f].
  void apply(const std::vector<double>& weights, int f, std::vector<double>& yr, std::vector<double>& yi) const {
    for (int t = 0; t < kNt; ++t) {
      double a = 0, b = 0;
      for (int j = 0; j < sensors; ++j) {
        // Converts window indices to a table index: t = 0, f = 0 gives 10 * 6 + 1 = 61, and the
        // last, t = 119, f = 3, gives 778 of 780 values.
        const size_t at = static_cast<size_t>(kT0 + t) * kFreqs + kF0 + f;
        a += weights[static_cast<size_t>(j)] * re[static_cast<size_t>(j)][at];
        b += weights[static_cast<size_t>(j)] * im[static_cast<size_t>(j)][at];
      }
      // Only column f is written, so the caller runs this once per frequency to fill the table; yr
      // and yi must already hold kNt * kNf values.
      yr[static_cast<size_t>(t) * kNf + f] = a;
      yi[static_cast<size_t>(t) * kNf + f] = b;
    }
  }
  // f counts from the start of the window, so csdOf(0) belongs to table column kF0.
  const double* csdOf(int f) const { return csd.data() + static_cast<size_t>(f) * sensors * sensors; }

  std::map<std::string, Array> arrays;
  Array g;
  int sensors = 0, sources = 0;
  std::vector<const double*> re, im;
  std::vector<int64_t> rowLength, rows;
  std::vector<double> csd;
};

TEST_F(DicsFixture, CrossSpectraMatchMneCsdTfr) {
  // csd_tfr also divides by the sampling rate (600 Hz), which no unit-gain filter sees.
  std::vector<double> scaled(csd);
  for (double& v : scaled) v /= 600.0;
  expectClose(scaled, arrays["CSD"].v, 1e-12, "CSD");
  // A single thread gives the same numbers.
  std::vector<double> one;
  ASSERT_TRUE(virtspctm::windowCrossSpectra(re.data(), im.data(), sensors, rowLength.data(), kT0, kNt, kF0, kNf, one, 1));
  // Exact equality, not a tolerance: the thread count must not change even the rounding of the
  // sums.
  EXPECT_EQ(one, csd);
}

TEST_F(DicsFixture, VirtualSpectraMatchMneDicsAlongEachAxisAndAtLargestPower) {
  const Array& yr = arrays["YR"];
  const Array& yi = arrays["YI"];
  const Array& pr = arrays["PR"];
  const Array& pi = arrays["PI"];
  for (int s = 0; s < sources; ++s) {
    const std::vector<double> gs = lead(s);
    for (int k = 0; k < 3; ++k) {
      const double axis[3] = {k == 0 ? 1.0 : 0.0, k == 1 ? 1.0 : 0.0, k == 2 ? 1.0 : 0.0};
      std::vector<double> gotR(kNt * kNf), gotI(kNt * kNf);
      for (int f = 0; f < kNf; ++f) {
        std::vector<double> w(static_cast<size_t>(sensors));
        double ori[3];
        // Each frequency has its own cross-spectra and so its own weights. The fixed axis makes
        // the sign definite, which is why this part compares without aligning signs.
        ASSERT_EQ(virtspctm::beamWeights(gs.data(), sensors, 3, csdOf(f), sensors, rows.data(), 0.05, axis, w.data(), ori),
                  kVoxelDone);
        apply(w, f, gotR, gotI);
      }
      // Component k of MNE's vector source spectra.
      const std::vector<double> wantR(yr.row(3 * s + k), yr.row(3 * s + k) + kNt * kNf);
      const std::vector<double> wantI(yi.row(3 * s + k), yi.row(3 * s + k) + kNt * kNf);
      expectClose(gotR, wantR, 1e-9, "real part");
      expectClose(gotI, wantI, 1e-9, "imaginary part");
    }
    // No direction: the orientation of largest power, which MNE signs its own way.
    for (int f = 0; f < kNf; ++f) {
      std::vector<double> w(static_cast<size_t>(sensors)), gotR(kNt * kNf), gotI(kNt * kNf);
      double ori[3];
      ASSERT_EQ(virtspctm::beamWeights(gs.data(), sensors, 3, csdOf(f), sensors, rows.data(), 0.05, nullptr, w.data(), ori),
                kVoxelDone);
      EXPECT_NEAR(ori[0] * ori[0] + ori[1] * ori[1] + ori[2] * ori[2], 1.0, 1e-12);
      // The comparison is by magnitude but the returned value keeps its sign, so the largest
      // component must be positive: (-0.6, 0.8, 0) passes and (0.6, -0.8, 0) does not.
      const double big = *std::max_element(ori, ori + 3, [](double a, double b) { return std::abs(a) < std::abs(b); });
      EXPECT_GT(big, 0.0);
      apply(w, f, gotR, gotI);
      std::vector<double> gr, gi, wr, wi;
      double dot = 0;
      for (int t = 0; t < kNt; ++t) {
        const size_t at = static_cast<size_t>(t) * kNf + f;
        gr.push_back(gotR[at]);
        gi.push_back(gotI[at]);
        wr.push_back(pr.row(s)[at]);
        wi.push_back(pi.row(s)[at]);
        // The sign of the summed product over both parts tells whether the two orientations point
        // opposite ways. It is taken per frequency because each frequency has its own orientation.
        dot += gotR[at] * wr.back() + gotI[at] * wi.back();
      }
      // Both parts flip together, as reversing a real orientation does. Aligning them separately
      // would hide a sign error between the real and imaginary parts.
      if (dot < 0)
        for (size_t t = 0; t < wr.size(); ++t) wr[t] = -wr[t], wi[t] = -wi[t];
      expectClose(gr, wr, 1e-9, "largest power, real part");
      expectClose(gi, wi, 1e-9, "largest power, imaginary part");
    }
  }
}

TEST_F(DicsFixture, EstimateIsLinearInTheData) {
  // Doubling the spectra doubles the virtual spectrum (the filter is scale free), and the
  // imaginary part is the same filter applied to the imaginary sensor spectra.
  std::vector<std::vector<double>> r2(static_cast<size_t>(sensors)), i2(static_cast<size_t>(sensors));
  // These point into r2 and i2, whose outer vectors already have their full size, so the inner
  // buffers stay in place.
  std::vector<const double*> pr, pi;
  for (int c = 0; c < sensors; ++c) {
    r2[static_cast<size_t>(c)].assign(re[static_cast<size_t>(c)], re[static_cast<size_t>(c)] + kTimes * kFreqs);
    i2[static_cast<size_t>(c)].assign(im[static_cast<size_t>(c)], im[static_cast<size_t>(c)] + kTimes * kFreqs);
    for (double& v : r2[static_cast<size_t>(c)]) v *= 2;
    for (double& v : i2[static_cast<size_t>(c)]) v *= 2;
    pr.push_back(r2[static_cast<size_t>(c)].data());
    pi.push_back(i2[static_cast<size_t>(c)].data());
  }
  std::vector<double> csd2;
  // Doubling both parts multiplies the cross-spectra by four, yet the weights must come out
  // unchanged.
  ASSERT_TRUE(virtspctm::windowCrossSpectra(pr.data(), pi.data(), sensors, rowLength.data(), kT0, kNt, kF0, kNf, csd2, 2));
  const std::vector<double> gs = lead(1);
  const double dir[3] = {0.3, -0.8, 0.2};
  std::vector<double> w1(static_cast<size_t>(sensors)), w2(static_cast<size_t>(sensors));
  double o1[3], o2[3];
  ASSERT_EQ(virtspctm::beamWeights(gs.data(), sensors, 3, csdOf(2), sensors, rows.data(), 0.05, dir, w1.data(), o1), kVoxelDone);
  ASSERT_EQ(virtspctm::beamWeights(gs.data(), sensors, 3, csd2.data() + 2 * sensors * sensors, sensors, rows.data(), 0.05,
                                   dir, w2.data(), o2),
            kVoxelDone);
  // The tolerance follows the size of the first weight; the tiny constant keeps it above zero if
  // that weight is zero.
  for (int j = 0; j < sensors; ++j) EXPECT_NEAR(w2[static_cast<size_t>(j)], w1[static_cast<size_t>(j)], 1e-9 * std::abs(w1[0]) + 1e-300);
  // With the same filter, twice the data give twice the estimate.
  double y1 = 0, y2 = 0;
  // Window row 5 and frequency 2 are table row 15 and column 3: 15 * 6 + 3 = 93.
  const size_t at = static_cast<size_t>(kT0 + 5) * kFreqs + kF0 + 2;
  for (int j = 0; j < sensors; ++j) {
    y1 += w1[static_cast<size_t>(j)] * re[static_cast<size_t>(j)][at];
    y2 += w2[static_cast<size_t>(j)] * pr[static_cast<size_t>(j)][at];
  }
  EXPECT_NEAR(y2 / y1, 2.0, 1e-9);
}

TEST_F(DicsFixture, InputThatCannotGiveAFilterIsRefusedWithItsReason) {
  const std::vector<double> gs = lead(0);
  std::vector<double> w(static_cast<size_t>(sensors));
  double ori[3];
  const double nan = std::numeric_limits<double>::quiet_NaN();

  // A copy, so the NaN does not reach the cross-spectra that the other cases use.
  std::vector<double> badCsd(csdOf(0), csdOf(0) + sensors * sensors);
  badCsd[5] = nan;
  std::vector<double> zeroLead(gs.size(), 0.0);
  std::vector<double> zeroCsd(badCsd.size(), 0.0);
  std::vector<int64_t> outside(rows);
  // The last valid row is sensors - 1, so this is the first index past the end.
  outside[3] = sensors;
  // The radial direction at source 0: it lies outside the sensed plane of a sphere.
  const double r0[3] = {0.0, 0.0, 0.04}, pos[3] = {0.03, 0.0, 0.07};
  double radial[3];
  // Gives (0.03, 0, 0.03), pointing from the sphere's centre through the source. A radial dipole
  // in a conducting sphere produces no magnetic field outside it, so no gain along this direction
  // can be normalised.
  for (int k = 0; k < 3; ++k) radial[k] = pos[k] - r0[k];
  const double nanDir[3] = {nan, 0.0, 1.0};

  // Each case changes one argument of an otherwise valid call, so the returned code can be tied to
  // that argument.
  struct Case {
    const char* name;
    const double* lead;
    int beam;
    const double* csd;
    const int64_t* rows;
    const double* dir;
    int want;
  } cases[] = {
      {"a beam of one sensor", gs.data(), 1, csdOf(0), rows.data(), nullptr, kVoxelNoBeam},
      {"a row outside the sensors", gs.data(), sensors, csdOf(0), outside.data(), nullptr, kVoxelNoBeam},
      {"a value that is not finite", gs.data(), sensors, badCsd.data(), rows.data(), nullptr, kVoxelNoFilter},
      {"a silent position", zeroLead.data(), sensors, csdOf(0), rows.data(), nullptr, kVoxelNoFilter},
      {"no data", gs.data(), sensors, zeroCsd.data(), rows.data(), nullptr, kVoxelNoFilter},
      {"a radial direction", gs.data(), sensors, csdOf(0), rows.data(), radial, kVoxelBadDirection},
      {"a direction that is not finite", gs.data(), sensors, csdOf(0), rows.data(), nanDir, kVoxelBadDirection},
  };
  for (const Case& c : cases)
    EXPECT_EQ(virtspctm::beamWeights(c.lead, c.beam, 3, c.csd, sensors, c.rows, 0.05, c.dir, w.data(), ori), c.want)
        << c.name;
  // Windows outside the tables are refused before anything is read.
  std::vector<double> out;
  EXPECT_FALSE(virtspctm::windowCrossSpectra(re.data(), im.data(), sensors, rowLength.data(), -1, kNt, kF0, kNf, out, 1));
  // The times fit here; columns 3 to 6 do not, as the last one is 5.
  EXPECT_FALSE(virtspctm::windowCrossSpectra(re.data(), im.data(), sensors, rowLength.data(), 0, kNt, 3, 4, out, 1));
}

TEST(VirtSpctmEstimate, EachChannelIsReadWithItsOwnRowLengthWhateverTheBeamSize) {
  // Channels of different frequency counts; each value at (t, f) sits at t x (its count) + f.
  for (int beam : {1, 3, 4, 5, 9}) {
    std::vector<std::vector<double>> r(static_cast<size_t>(beam)), i(static_cast<size_t>(beam));
    std::vector<const double*> pr, pi;
    std::vector<int64_t> rows;
    for (int b = 0; b < beam; ++b) {
      // Every channel gets a different row length, 5, 7, 9 and so on, so one shared stride cannot
      // pass.
      const int64_t freqs = 5 + 2 * b;
      rows.push_back(freqs);
      for (int64_t t = 0; t < 12; ++t)
        for (int64_t f = 0; f < freqs; ++f) {
          // The value encodes its position. Channel 1 has 7 columns, and row 2, column 1 holds
          // 1021; a stride of 5 would land on 1014.
          r[static_cast<size_t>(b)].push_back(1000.0 * b + 10.0 * t + f);
          i[static_cast<size_t>(b)].push_back(-(1000.0 * b + 10.0 * t + f) / 3.0);
        }
      // Taken after the channel is filled, because push_back may move the buffer.
      pr.push_back(r[static_cast<size_t>(b)].data());
      pi.push_back(i[static_cast<size_t>(b)].data());
    }
    const int64_t t0 = 2, f0 = 1, nf = 3, first = 1, end = 7;
    std::vector<double> w(static_cast<size_t>(nf * beam));
    for (size_t k = 0; k < w.size(); ++k) w[k] = 0.5 + 0.25 * static_cast<double>(k);
    // The outputs start at 1 and 2, not zero, to show that the estimate is added to what is there.
    std::vector<std::vector<double>> yr(8, std::vector<double>(nf, 1.0)), yi(8, std::vector<double>(nf, 2.0));
    std::vector<double*> outR, outI;
    for (auto& row : yr) outR.push_back(row.data());
    for (auto& row : yi) outI.push_back(row.data());
    virtspctm::accumulateEstimate(w.data(), beam, pr.data(), pi.data(), rows.data(), t0, f0, nf, first, end, outR.data(),
                                  outI.data());
    for (int64_t k = 0; k < 8; ++k)
      for (int64_t f = 0; f < nf; ++f) {
        double wantR = 1.0, wantI = 2.0;
        // Rows first to end - 1 receive the sum; rows 0 and 7 must keep their starting values.
        if (k >= first && k < end)
          for (int b = 0; b < beam; ++b) {
            const double z = 1000.0 * b + 10.0 * (t0 + k) + (f0 + f);
            // Weights are laid out by frequency, then channel: with a beam of 3, frequency 1 and
            // channel 2 use w[5].
            wantR += w[static_cast<size_t>(f * beam + b)] * z;
            wantI += w[static_cast<size_t>(f * beam + b)] * (-z / 3.0);
          }
        EXPECT_NEAR(yr[static_cast<size_t>(k)][static_cast<size_t>(f)], wantR, 1e-9 * std::abs(wantR)) << beam << " " << k;
        EXPECT_NEAR(yi[static_cast<size_t>(k)][static_cast<size_t>(f)], wantI, 1e-9 * std::abs(wantI)) << beam << " " << k;
      }
  }
}

TEST(VirtSpctmParallel, EveryIndexRunsOnceWhateverTheThreadCount) {
  // Covers a count of zero, a single thread, and more threads than the 37 items.
  for (int threads : {0, 1, 3, 64}) {
    // Atomic counters, since items may run on several threads at once; a plain int could lose an
    // increment and hide a repeated item.
    std::vector<std::atomic<int>> hits(37);
    virtspctm::parallelFor(37, threads, [&](int64_t i) { ++hits[static_cast<size_t>(i)]; });
    for (auto& h : hits) EXPECT_EQ(h.load(), 1) << threads;
    // A failing item reaches the caller instead of ending the program.
    EXPECT_THROW(virtspctm::parallelFor(37, threads,
                                        [](int64_t i) {
                                          // An exception that leaves a std::thread function ends
                                          // the program, so it has to be carried over to the
                                          // caller with its type kept.
                                          if (i == 5) throw std::bad_alloc();
                                        }),
                 std::bad_alloc)
        << threads;
  }
}

}  // namespace
