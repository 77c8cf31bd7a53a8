// Summaries, reductions, RMS normalisation and the active-control operation of cross-channel
// spectra against NumPy reductions of the same records (scripts/make_cxc_goldens.py).
#include "analysis/spectrum_cc/MEGSpctmCCDataFace.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

#include "analysis/spectrum_cc/tests/data/CxcSpectraGoldens.inc"

constexpr double kTolerance = 1e-12;

// Computes the value straight from seed and index, without a running state, so each value can be
// reproduced alone. Unsigned overflow wraps by definition and is part of the mixing.
double uniformAt(uint64_t seed, uint64_t index) {
  uint64_t z = seed + (index + 1) * 0x9E3779B97F4A7C15ULL;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  // The upper 53 bits fit a double exactly; scaled they lie in [0, 1) and then in [-1, 1). All
  // bits 0 give -1, and 2^52 gives 0.
  return static_cast<double>((z ^ (z >> 31)) >> 11) * 0x1p-53 * 2.0 - 1.0;
}

// The records the script builds: kind k from seed kGoldenSeeds[k] + seedOffset, in the order
// row, column, time, frequency, plus shift.
void build(CSpctmTrlCCDataqv& d, uint64_t seedOffset, double shift) {
  ASSERT_EQ(d.checkInitSpctmCCData(kGoldenRows, kGoldenColumns, kGoldenTimes, kGoldenFreqs, true, 1, 1, nullptr, nullptr), 1);
  d.setSpctmTimePtFreqPt(kGoldenTimes, kGoldenFreqs, 1);
  for (int k = 0; k < 3; ++k) {
    // The index starts again for each kind, so kinds differ by seed alone. In a 2 x 3 x 4 x 5
    // dataset the second row begins at index 60; another loop order would pair the values with the
    // wrong expected ones.
    uint64_t i = 0;
    for (int r = 0; r < kGoldenRows; ++r)
      for (int c = 0; c < kGoldenColumns; ++c)
        for (int t = 0; t < kGoldenTimes; ++t)
          for (int f = 0; f < kGoldenFreqs; ++f) d.spctmCC[r][c].buffer(k)[t][f] = uniformAt(kGoldenSeeds[k] + seedOffset, i++) + shift;
  }
}

void expectNear(double got, double want, const char* what, int index) {
  // The tolerance is relative above 1 and absolute below: an expected 250 allows 2.5e-10, an
  // expected 0.01 allows 1e-12.
  EXPECT_NEAR(got, want, kTolerance * std::max(1.0, std::fabs(want))) << what << " " << index;
}

void expectSummary(const CSumCCSpctmDataqv* s, const double* grids, const double* overall) {
  // Stops here on a null summary, since everything below reads through the pointer.
  ASSERT_NE(s, nullptr);
  const int cells = kGoldenTimes * kGoldenFreqs;
  const char* names[6] = {"min", "mean", "max", "positive", "negative", "rms"};
  // The expected grids lie one after another in the index order of grid(), each by time and then
  // frequency. With 4 times and 5 frequencies, grid 2 at time 1 and frequency 3 is entry 2 * 20 +
  // 5 + 3 = 48.
  for (int g = 0; g < 6; ++g)
    for (int t = 0; t < kGoldenTimes; ++t)
      for (int f = 0; f < kGoldenFreqs; ++f) expectNear(s->grid(g)[t][f], grids[g * cells + t * kGoldenFreqs + f], names[g], t * kGoldenFreqs + f);
  // Must keep the order of the expected overall list, which starts with the minimum, while the
  // class declares the maximum first.
  const double got[6] = {s->allMin, s->allMean, s->allMax, s->allPos, s->allNeg, s->allRms};
  for (int k = 0; k < 6; ++k) expectNear(got[k], overall[k], "overall", k);
}

// Indexed by data kind, so that one loop can check the three kinds.
const double* const kAllGrids[3] = {kSumAllGrids0, kSumAllGrids1, kSumAllGrids2};
const double* const kAllOverall[3] = {kSumAllOverall0, kSumAllOverall1, kSumAllOverall2};
const double* const kRowGrids[3] = {kSumRowGrids0, kSumRowGrids1, kSumRowGrids2};
const double* const kRowOverall[3] = {kSumRowOverall0, kSumRowOverall1, kSumRowOverall2};

}  // namespace

TEST(CxcSpectraGolden, SummariesOverAllRecordsAndOverOneRow) {
  CMEGSpctmCCDataFaceqv face;
  CSpctmTrlCCDataqv* d = face.getCCSpctmTrlData4Class(true, 0);
  build(*d, 0, 0.0);
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    expectSummary(face.cmpSumCCSpctmData(nullptr, 0, k), kAllGrids[k], kAllOverall[k]);
    // The row summary takes its row from the dataset's actSns and not from an argument, so this
    // has to be set before the call.
    d->actSns = kGoldenRow;
    expectSummary(face.cmpSumCCSpctmData4ActSns(nullptr, 0, k), kRowGrids[k], kRowOverall[k]);
  }
}

TEST(CxcSpectraGolden, ReductionsOverTimeFrequencyAndBoth) {
  const double* const time[3] = {kMeanOverTime0, kMeanOverTime1, kMeanOverTime2};
  const double* const freq[3] = {kMeanOverFreq0, kMeanOverFreq1, kMeanOverFreq2};
  const double* const both[3] = {kMeanOverBoth0, kMeanOverBoth1, kMeanOverBoth2};
  // Each reduction overwrites the records it works on, so each gets its own dataset with the same
  // values.
  CSpctmTrlCCDataqv a, b, c;
  build(a, 0, 0.0);
  build(b, 0, 0.0);
  build(c, 0, 0.0);
  // The imaginary and third kinds are compared below too, so their flags are raised explicitly
  // before the reductions.
  a.hasDataI = b.hasDataI = c.hasDataI = 1;
  a.hasDataX = b.hasDataX = c.hasDataX = 1;
  ASSERT_EQ(a.accumulateTime1(), 1);
  ASSERT_EQ(b.accumulateFreq1(), 1);
  ASSERT_EQ(c.accumulateTimeFreq1(), 1);
  for (int k = 0; k < 3; ++k) {
    for (int r = 0; r < kGoldenRows; ++r) {
      for (int col = 0; col < kGoldenColumns; ++col) {
        const int rc = r * kGoldenColumns + col;
        // A reduced axis keeps its values at index 0: time leaves [0][f], frequency leaves [t][0]
        // and both leave [0][0]. Expected values are grouped by record; with 3 columns, row 1 and
        // column 2 is record 5.
        for (int f = 0; f < kGoldenFreqs; ++f) expectNear(a.spctmCC[r][col].buffer(k)[0][f], time[k][rc * kGoldenFreqs + f], "time", rc);
        for (int t = 0; t < kGoldenTimes; ++t) expectNear(b.spctmCC[r][col].buffer(k)[t][0], freq[k][rc * kGoldenTimes + t], "frequency", rc);
        expectNear(c.spctmCC[r][col].buffer(k)[0][0], both[k][rc], "both", rc);
      }
    }
  }
}

TEST(CxcSpectraGolden, RootMeanSquareNormalisationAndActiveControl) {
  CMEGSpctmCCDataFaceqv face;
  build(*face.getCCSpctmTrlData4Class(true, 0), 0, 0.0);
  ASSERT_EQ(face.normSpctmCCData_rootMeanSquare(0), 1);
  // Normalisation changes the loaded dataset in place, so the results are read from the slot that
  // was filled.
  const CSpctmTrlCCDataqv& n = *face.trialData[0];
  int i = 0;
  for (int r = 0; r < kGoldenRows; ++r)
    for (int c = 0; c < kGoldenColumns; ++c)
      for (int t = 0; t < kGoldenTimes; ++t)
        for (int f = 0; f < kGoldenFreqs; ++f, ++i) {
          expectNear(n.spctmCC[r][c].spctmR[t][f], kNormalisedReal[i], "real", i);
          expectNear(n.spctmCC[r][c].spctmI[t][f], kNormalisedImag[i], "imaginary", i);
        }

  // The first index is the operator, the second the data kind.
  const double* const expected[4][3] = {{kActCtl0_0, kActCtl0_1, kActCtl0_2},
                                        {kActCtl1_0, kActCtl1_1, kActCtl1_2},
                                        {kActCtl2_0, kActCtl2_1, kActCtl2_2},
                                        {kActCtl3_0, kActCtl3_1, kActCtl3_2}};
  for (int op = 0; op < 4; ++op) {
    SCOPED_TRACE(op);
    // Set up before the operation, so that a message box raised during it meets the recorder,
    // which is given IDYES.
    testsupport::MessageBoxRecorder boxes(IDYES);
    // A new face for every operator keeps the result of one pass out of the next.
    CMEGSpctmCCDataFaceqv f;
    build(*f.getCCSpctmTrlData4Class(true, 0), 0, 0.0);
    // The second dataset uses seeds 10 higher and a shift, so the two operands differ and a mix-up
    // of their order can show in the results.
    build(*f.getCCSpctmTrlData4Class(true, 1), 10, kControlShift);
    f.operatorAC = op;
    ASSERT_EQ(f.doAct_Ctl_operation(), 1);
    // The operands sit in slots 0 and 1, and the result is read from slot 2.
    const CSpctmTrlCCDataqv& x = *f.trialData[2];
    for (int k = 0; k < 3; ++k) {
      int j = 0;
      for (int r = 0; r < kGoldenRows; ++r)
        for (int c = 0; c < kGoldenColumns; ++c)
          for (int t = 0; t < kGoldenTimes; ++t)
            for (int fr = 0; fr < kGoldenFreqs; ++fr, ++j) expectNear(x.spctmCC[r][c].buffer(k)[t][fr], expected[op][k][j], "result", j);
    }
  }
}
