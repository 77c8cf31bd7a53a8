// The frequency-domain processor's record sizes, pair numbering, operators by place, means per
// cell, accumulation, stops, dispatch errors, runs and the memory refusal.
#include "analysis/spectrum_cc_process/SpctmDataCxC.h"

#include "analysis/coherence_process/tests/WaveFixtures.h"
#include "analysis/spectrum_cc_process/tests/SpctmCxcFixture.h"
#include "analysis/spectrum_cc_process/tests/data/SpctmCxcRhoGoldens.inc"
#include "dataset/megdata/tests/HeldTrial.h"
#include "dataset/megdata/MEGDataqv.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <complex>

using spctmcxctest::recordOf;
using spctmcxctest::setSpectrumOf;
using spctmcxctest::setTrialGrid;
using testsupport::MessageBoxRecorder;

namespace {

// Channel c: re = c + 1 + t / 10 + f, im = (c + 1) * sin(t / 7 + f).
std::complex<double> ramp(int c, INT64 t, INT64 f) {
  return {c + 1.0 + static_cast<double>(t) / 10.0 + static_cast<double>(f),
          (c + 1.0) * std::sin(static_cast<double>(t) / 7.0 + static_cast<double>(f))};
}

std::unique_ptr<CMDTrialqv> rampTrial(int channels, INT64 T, INT64 F) {
  auto trial = std::make_unique<CMDTrialqv>();
  EXPECT_EQ(trial->allocateChannels(channels), 1);
  for (int c = 0; c < channels; ++c) setSpectrumOf(*trial, c, T, F, ramp);
  setTrialGrid(*trial, channels, T, F);
  return trial;
}

void setUp(CSpctmDataCxCqv& p, int code, int zip, INT64 window = 10, INT64 delay = 0, int causal = 0) {
  p.cxcType = code;
  p.zipMode = zip;
  p.cxcWindow = window;
  p.causalDelay = delay;
  p.causalOn = causal;
  p.sumOnly = 0;
  p.computedTrials = 0;
}

}  // namespace

TEST(SpctmDataCxC, LayersNameTheOperationAndCopyMemberWise) {
  EXPECT_EQ(CSpctmDataCCBasic().procName, CString("Spectral cmpDsCoh4SlctWnd"));
  EXPECT_EQ(CSpctmDataCxC03Operator().procName, CString("Cross-channel spectrum"));
  EXPECT_EQ(CSpctmDataCxC06Select().procName, CString("Cross-channel spectrum"));
  EXPECT_EQ(CSpctmDataCxC08Dataset().procName, CString("Cross-channel spectrum"));
  EXPECT_EQ(CSpctmDataCxCqv().procName, CString("Cross-channel spectrum"));

  // Settings, counters, work vectors and flags are copied; the pointers are shared.
  auto trial = rampTrial(2, 20, 2);
  CSpctmDataCxCqv p;
  setUp(p, 8, 2, 6, 3, 1);
  p.curTrial = trial.get();
  p.rowBand.checkInitData(4, true);
  p.stopFlag.store(1);
  p.procName = "Mine";
  CSpctmDataCxCqv copy(p);
  EXPECT_EQ(copy.cxcType, 8);
  EXPECT_EQ(copy.zipMode, 2);
  EXPECT_EQ(copy.cxcWindow, 6);
  EXPECT_EQ(copy.causalDelay, 3);
  EXPECT_EQ(copy.curTrial, trial.get());
  EXPECT_EQ(copy.rowBand.getSize(), 4);
  EXPECT_EQ(copy.stopFlag.load(), 1);
  EXPECT_EQ(copy.procName, CString("Mine"));
  CSpctmDataCxCqv assigned;
  assigned = p;
  EXPECT_EQ(assigned.causalOn, 1);
  EXPECT_EQ(assigned.stopFlag.load(), 1);
  // The copy runs on its own: stopping the original does not stop it.
  copy.stopFlag.store(0);
  setUp(copy, 5, 0);
  EXPECT_EQ(copy.cmpTrlSpctmCCDataX(trial.get(), nullptr, 0), 1);
  EXPECT_EQ(p.stopFlag.load(), 1);
}

// The record takes the trial's computation type (0 wavelet, 1 Gabor, as the manager shows it),
// its class as the selection and its accumulation mode, each by its meaning.
TEST(SpctmDataCxC, TheRecordTakesTheTrialsComputationTypeClassAndMode) {
  struct Case {
    int cmptType, spctmClass, cmptMode;
  };
  for (const Case& c : {Case{0, 2, 1}, Case{1, 0, 0}, Case{1, 1, 1}}) {
    CSpctmTrialqv s;
    s.m_cmptType = c.cmptType;
    s.m_spctmClass = c.spctmClass;
    s.m_cmptMode = c.cmptMode;
    CSpctmTrlCCDataqv r;
    CSpctmDataCxCqv p;
    ASSERT_EQ(p.setSpctmTrl2CCSpctmTrl(&s, &r), 1);
    EXPECT_EQ(r.spctmCmptType, c.cmptType);
    EXPECT_EQ(r.getSpctmCmptType(), c.cmptType);
    EXPECT_EQ(r.srcSpctmSelect, c.spctmClass);
    EXPECT_EQ(r.accumSpctm, c.cmptMode);
  }
}

TEST(SpctmDataCxC, RecordSizesFollowOperatorWindowDelayAndMode) {
  struct Case {
    int code, zip;
    INT64 window, delay;
    int causal;
    INT64 slices, columns;
  };
  const Case cases[] = {
      {8, 0, 10, 0, 0, 91, 3},   {8, 0, 10, 5, 1, 86, 3},  {9, 0, 100, 0, 0, 1, 3},  {5, 0, 10, 0, 0, 100, 3},
      {5, 0, 10, 5, 1, 95, 3},   {12, 0, 10, 0, 0, 91, 3}, {13, 0, 10, 4, 1, 87, 3}, {16, 0, 10, 0, 0, 91, 3},
      {10, 0, 10, 0, 0, 100, 3}, {8, 1, 10, 0, 0, 1, 3},   {12, 2, 10, 0, 0, 91, 1}, {6, 3, 10, 0, 0, 1, 1},
      {12, 1, 10, 0, 0, 1, 3},
  };
  for (const Case& c : cases) {
    auto trial = rampTrial(3, 100, 3);
    CSpctmDataCxCqv p;
    setUp(p, c.code, c.zip, c.window, c.delay, c.causal);
    ASSERT_EQ(p.cmpTrlSpctmCCDataX(trial.get(), nullptr, 0), 1) << c.code << " zip " << c.zip;
    CSpctmTrlCCDataqv* r = recordOf(*trial, 0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->spctmCC[1][2].timePt, c.slices) << c.code << " zip " << c.zip << " delay " << c.delay;
    EXPECT_EQ(r->spctmCC[1][2].freqPt, c.columns) << c.code << " zip " << c.zip;
    EXPECT_EQ(r->trialSpctmTimePt, c.slices);
    EXPECT_EQ(r->cxcOperatorType, c.code);
    EXPECT_EQ(r->causalityDelay, static_cast<double>(c.delay));
  }
  // Causality with no delay runs without it.
  auto trial = rampTrial(2, 100, 3);
  CSpctmDataCxCqv p;
  setUp(p, 8, 0, 10, 0, 1);
  ASSERT_EQ(p.cmpTrlSpctmCCDataX(trial.get(), nullptr, 0), 1);
  EXPECT_EQ(p.causalOn, 0);
  EXPECT_EQ(recordOf(*trial, 0)->spctmCC[0][0].timePt, 91);
  EXPECT_EQ(recordOf(*trial, 0)->measureText, CString("Two sensor covariance."));
  // A delay that leaves nothing is refused with the message, and so is an unknown mode.
  MessageBoxRecorder boxes;
  setUp(p, 5, 0, 10, 100, 1);
  EXPECT_EQ(p.cmpTrlSpctmCCDataX(trial.get(), nullptr, 0), 0);
  EXPECT_EQ(boxes.last(), CString("the Size is <= 0?!"));
  setUp(p, 5, 4);
  EXPECT_EQ(p.cmpTrlSpctmCCDataX(trial.get(), nullptr, 0), 0);
  EXPECT_EQ(boxes.last(), CString("Time-frequency CxC type error!?"));
  // An operator index outside the list marks the record invalid and keeps nothing.
  setUp(p, 17, 0);
  EXPECT_EQ(p.cmpTrlSpctmCCDataX(trial.get(), nullptr, 0), 0);
  EXPECT_EQ(recordOf(*trial, 0), nullptr);
}

// The covariance and the correlation take windows Step points apart: 100 points, window 10 and
// step 5 give 19 slices, slice k the window that starts at 5 k.
TEST(SpctmDataCxC, WindowsStartStepPointsApart) {
  for (int code : {8, 9}) {
    auto every = rampTrial(3, 100, 3);
    auto stepped = rampTrial(3, 100, 3);
    CSpctmDataCxCqv p;
    setUp(p, code, 0, 10);
    ASSERT_EQ(p.cmpTrlSpctmCCDataX(every.get(), nullptr, 0), 1);
    p.cxcStep = 5;
    ASSERT_EQ(p.cmpTrlSpctmCCDataX(stepped.get(), nullptr, 0), 1);
    const CSpctmChnChnDataqv& a = recordOf(*every, 0)->spctmCC[1][2];
    const CSpctmChnChnDataqv& b = recordOf(*stepped, 0)->spctmCC[1][2];
    ASSERT_EQ(a.timePt, 91) << code;
    ASSERT_EQ(b.timePt, 19) << code;
    EXPECT_EQ(recordOf(*stepped, 0)->trialSpctmTimePt, 19);
    for (INT64 k = 0; k < 19; ++k)
      for (INT64 f = 0; f < 3; ++f) EXPECT_DOUBLE_EQ(b.spctmR[k][f], a.spctmR[5 * k][f]) << code << " slice " << k;
  }
}

// The Rho index of two channels' phase differences against NumPy's histogram and SciPy's
// entropy: over the windows of 10 points at full size, and over all points of a frequency with
// time folded.
TEST(SpctmDataCxC, RhoIndexIsTheEntropyIndexOfThePhaseDifferences) {
  auto wave = [](int c, INT64 t, INT64 f) {
    const double x = static_cast<double>(t);
    return std::polar(1.0 + c / 10.0, c * (0.7 * x * static_cast<double>(f + 1) + 0.013 * x * x));
  };
  for (int zip : {0, 1}) {
    auto trial = std::make_unique<CMDTrialqv>();
    ASSERT_EQ(trial->allocateChannels(3), 1);
    for (int c = 0; c < 3; ++c) setSpectrumOf(*trial, c, 100, 3, wave);
    setTrialGrid(*trial, 3, 100, 3);
    CSpctmDataCxCqv p;
    setUp(p, 16, zip, 10);
    ASSERT_EQ(p.cmpTrlSpctmCCDataX(trial.get(), nullptr, 0), 1) << zip;
    const CSpctmChnChnDataqv& r = recordOf(*trial, 0)->spctmCC[1][2];
    ASSERT_EQ(r.timePt, zip == 0 ? 91 : 1);
    ASSERT_EQ(r.freqPt, 3);
    for (INT64 g = 0; g < r.timePt; ++g)
      for (INT64 f = 0; f < 3; ++f)
        EXPECT_NEAR(r.spctmR[g][f], zip == 0 ? kRhoWindowed[g][f] : kRhoPooled[f], 1e-12) << zip << " " << g << " " << f;
    // A channel with itself has one phase difference, 0: fully synchronised.
    EXPECT_NEAR(recordOf(*trial, 0)->spctmCC[1][1].spctmR[0][0], 1.0, 1e-12);
  }
}

TEST(SpctmDataCxC, PairsAreNumberedOverTheChannelsWithSpectraOfTheGrid) {
  auto trial = std::make_unique<CMDTrialqv>();
  ASSERT_EQ(trial->allocateChannels(5), 1);
  setSpectrumOf(*trial, 0, 20, 2, ramp);
  setSpectrumOf(*trial, 2, 20, 2, ramp);
  setSpectrumOf(*trial, 3, 19, 2, ramp);  // another grid: not read past its end
  setSpectrumOf(*trial, 4, 20, 2, ramp);
  // The trial spectrum still counts five channels.
  setTrialGrid(*trial, 5, 20, 2);
  CSpctmDataCxCqv p;
  setUp(p, 5, 0);
  ASSERT_EQ(p.cmpTrlSpctmCCDataX(trial.get(), nullptr, 0), 1);
  CSpctmTrlCCDataqv* r = recordOf(*trial, 0);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->actSnsCount, 3);
  EXPECT_EQ(r->cxcSnsCount, 3);
  const INT64 positions[3] = {0, 2, 4};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      EXPECT_EQ(r->spctmCC[i][j].firstChannel, positions[i]);
      EXPECT_EQ(r->spctmCC[i][j].secondChannel, positions[j]);
    }
  const std::complex<double> a = ramp(4, 7, 1), b = ramp(2, 7, 1);
  EXPECT_DOUBLE_EQ(r->spctmCC[2][1].spctmR[7][1], a.real() + b.real());
  EXPECT_DOUBLE_EQ(r->spctmCC[2][1].spctmI[7][1], a.imag() + b.imag());
}

// Runs the operators and measures straight into a record the test prepares.
class DirectRun : public CSpctmDataCxCqv {
 public:
  using CSpctmDataCxC02Prcs::runOperator;
  using CSpctmDataCxC04Connectivity::runMeasure;
};

// A missing row of pair records is skipped without its number: the channel that meets it and
// every later one fill nothing, and the rows after it stay as they were; the rows before it are
// filled as in a whole record.
TEST(SpctmDataCxC, AMissingRowOfPairsLeavesTheLaterRowsUnfilled) {
  const INT64 T = 12, F = 2, full = INT64(1) << 62;
  auto trial = rampTrial(3, T, F);
  CMDChannelqv** channels = trial->getAllChannelPt();
  struct Case {
    const char* name;
    int code;
    INT64 rows;
  };
  for (const Case& c : {Case{"sum", 0, T}, Case{"locking", 12, 1}, Case{"phase lag", 13, 1}, Case{"Rho", 16, 1}}) {
    SCOPED_TRACE(c.name);
    auto run = [&](CSpctmTrlCCDataqv& r) {
      DirectRun p;
      return c.code < 10 ? p.runOperator(c.code, F, T, 3, channels, &r, full, full)
                         : p.runMeasure(c.code, F, T, 3, channels, &r, c.rows, full, false, false);
    };
    CSpctmTrlCCDataqv whole, gap;
    ASSERT_EQ(whole.checkInitSpctmCCData(3, 3, c.rows, F, true, 1, 0, nullptr, nullptr), 1);
    ASSERT_EQ(gap.checkInitSpctmCCData(3, 3, c.rows, F, true, 1, 0, nullptr, nullptr), 1);
    delete[] gap.spctmCC[1];
    gap.spctmCC[1] = nullptr;
    ASSERT_EQ(run(whole), 1);
    ASSERT_EQ(run(gap), 1);
    for (INT64 j = 0; j < 3; ++j) {
      const CSpctmChnChnDataqv& got = gap.spctmCC[0][j];
      const CSpctmChnChnDataqv& want = whole.spctmCC[0][j];
      EXPECT_EQ(got.firstChannel, 0) << j;
      EXPECT_EQ(got.secondChannel, j);
      for (INT64 t = 0; t < c.rows; ++t)
        for (INT64 f = 0; f < F; ++f) EXPECT_EQ(got.spctmR[t][f], want.spctmR[t][f]) << j << t << f;
      EXPECT_EQ(gap.spctmCC[2][j].firstChannel, -1) << j;
      for (INT64 t = 0; t < c.rows; ++t)
        for (INT64 f = 0; f < F; ++f) EXPECT_EQ(gap.spctmCC[2][j].spctmR[t][f], 0.0) << j << t << f;
    }
  }
}

TEST(SpctmDataCxC, ElementOperatorsByPlaceAndMeansPerCell) {
  // Value of (row, column, t, f) for pairs below, on and above the diagonal.
  struct Case {
    int code;
    double below, diagonal, above;  // with a = row channel, b = column channel: coefficients
  };
  auto trial = rampTrial(3, 12, 2);
  for (int code = 0; code < 8; ++code) {
    CSpctmDataCxCqv p;
    setUp(p, code, 0);
    ASSERT_EQ(p.cmpTrlSpctmCCDataX(trial.get(), nullptr, 0), 1);
    CSpctmTrlCCDataqv* r = recordOf(*trial, 0);
    const double a0 = ramp(2, 5, 1).real(), b0 = ramp(0, 5, 1).real();  // pair (2, 0), below
    const double d = ramp(1, 5, 1).real();                               // pair (1, 1)
    const double a2 = ramp(0, 5, 1).real(), b2 = ramp(2, 5, 1).real();  // pair (0, 2), above
    const double below[8] = {a0 - b0, a0 + b0, a0 + b0, a0 - b0, a0 - b0, a0 + b0, a0 * b0, a0 + b0};
    const double diagonal[8] = {2 * d, 0, 2 * d, 0, 2 * d, 2 * d, d * d, 2 * d};
    const double above[8] = {a2 * b2, a2 - b2, a2 - b2, a2 - b2, a2 - b2, a2 + b2, a2 * b2, a2 * b2};
    EXPECT_DOUBLE_EQ(r->spctmCC[2][0].spctmR[5][1], below[code]) << code;
    EXPECT_DOUBLE_EQ(r->spctmCC[1][1].spctmR[5][1], diagonal[code]) << code;
    EXPECT_DOUBLE_EQ(r->spctmCC[0][2].spctmR[5][1], above[code]) << code;
  }
  // Folded: each cell is the mean of what falls into it, once, whatever the window.
  for (int zip : {1, 2, 3}) {
    CSpctmDataCxCqv p;
    setUp(p, 5, zip, 10);
    ASSERT_EQ(p.cmpTrlSpctmCCDataX(trial.get(), nullptr, 0), 1);
    CSpctmTrlCCDataqv* r = recordOf(*trial, 0);
    const CSpctmChnChnDataqv& pair = r->spctmCC[0][1];
    for (INT64 s = 0; s < pair.timePt; ++s)
      for (INT64 c = 0; c < pair.freqPt; ++c) {
        double sum = 0;
        int n = 0;
        for (INT64 t = 0; t < 12; ++t)
          for (INT64 f = 0; f < 2; ++f) {
            if ((pair.timePt > 1 && t != s) || (pair.freqPt > 1 && f != c)) continue;
            sum += ramp(0, t, f).real() + ramp(1, t, f).real();
            ++n;
          }
        EXPECT_NEAR(pair.spctmR[s][c], sum / n, 1e-12) << zip << " " << s << "," << c;
      }
    if (zip == 3) {
      EXPECT_EQ(r->measureText, CString("Two sensor add all. \nTimeRatio:0.083333 ; FreqRatio:0.500000"));
    }
  }
}

TEST(SpctmDataCxC, ResultTrialSumsAreVerifiedAndAccumulated) {
  auto trial = rampTrial(2, 30, 2);
  auto result = rampTrial(2, 30, 2);
  CSpctmDataCxCqv p;
  setUp(p, 6, 1);
  p.sumOnly = 1;
  ASSERT_EQ(p.cmpTrlSpctmCCDataX(trial.get(), result.get(), 0), 1);
  EXPECT_EQ(recordOf(*trial, 0), nullptr);  // sum only: the trial keeps no record of its own
  CSpctmTrlCCDataqv* sum = recordOf(*result, 0);
  ASSERT_NE(sum, nullptr);
  const double once = sum->spctmCC[0][1].spctmR[0][1];
  p.computedTrials = 1;
  ASSERT_EQ(p.cmpTrlSpctmCCDataX(trial.get(), result.get(), 0), 1);
  EXPECT_DOUBLE_EQ(sum->spctmCC[0][1].spctmR[0][1], 2 * once);
  // A sum of another size is refused and left as it was; without sum-only the trial's own
  // record is still made.
  p.zipMode = 0;
  EXPECT_EQ(p.cmpTrlSpctmCCDataX(trial.get(), result.get(), 0), 0);
  EXPECT_EQ(recordOf(*result, 0), sum);
  EXPECT_DOUBLE_EQ(sum->spctmCC[0][1].spctmR[0][1], 2 * once);
  p.sumOnly = 0;
  EXPECT_EQ(p.cmpTrlSpctmCCDataX(trial.get(), result.get(), 0), 0);
  ASSERT_NE(recordOf(*trial, 0), nullptr);
  EXPECT_EQ(recordOf(*trial, 0)->spctmCC[0][0].timePt, 30);
  // A sum that went missing after the first trial is made again.
  result->getTrlSpctmCCDataFace(0)->deleteSpctmTrlData(0);
  EXPECT_EQ(p.cmpTrlSpctmCCDataX(trial.get(), result.get(), 0), 1);
  ASSERT_NE(recordOf(*result, 0), nullptr);

  // The result trial's own sum keeps the full grid, whatever an earlier call left.
  auto own = rampTrial(2, 30, 2);
  CSpctmDataCxCqv q;
  setUp(q, 5, 3);
  q.cxcTimeCount = 0;
  q.cxcFreqCount = 0;
  ASSERT_EQ(q.cmpTrlSpctmCCData2TrlSum(own.get(), 0), 1);
  CSpctmTrlCCDataqv* r = recordOf(*own, 0);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->spctmCC[1][0].timePt, 30);
  EXPECT_EQ(r->trialSpctmTimePt, 30);
  EXPECT_DOUBLE_EQ(r->spctmCC[1][0].spctmR[29][1], ramp(1, 29, 1).real() + ramp(0, 29, 1).real());
  q.computedTrials = 1;
  ASSERT_EQ(q.cmpTrlSpctmCCData2TrlSum(own.get(), 0), 1);
  EXPECT_DOUBLE_EQ(r->spctmCC[1][0].spctmR[29][1], 2 * (ramp(1, 29, 1).real() + ramp(0, 29, 1).real()));
}

TEST(SpctmDataCxC, StopKeepsNoPartialRecord) {
  auto trial = rampTrial(3, 20, 2);
  CSpctmDataCxCqv p;
  setUp(p, 12, 0, 5);
  p.stopFlag.store(1);
  EXPECT_EQ(p.cmpTrlSpctmCCDataX(trial.get(), nullptr, 0), 0);
  EXPECT_EQ(recordOf(*trial, 0), nullptr);
  // The operator itself ends after the first pair and says it succeeded.
  CSpctmTrlCCDataqv record;
  ASSERT_EQ(record.checkInitSpctmCCData(3, 3, 20, 2, true, 1, 0, nullptr, nullptr), 1);
  EXPECT_EQ(p.acumTrlSpctmCC_AddAll(3, 2, 20, 3, trial->getAllChannelPt(), &record), 1);
  EXPECT_NE(record.spctmCC[0][0].spctmR[3][1], 0.0);
  EXPECT_EQ(record.spctmCC[0][1].spctmR[3][1], 0.0);
  EXPECT_EQ(record.spctmCC[0][1].firstChannel, -1);
}

TEST(SpctmDataCxC, RunsOverTheCurrentTrial) {
  CMEGDataqv data;
  ASSERT_EQ(data.initMEGData(2, 3, 0), 1);
  for (int k = 0; k < 2; ++k) {
    CMDTrialqv* t = data.getMDTrial(k);
    for (int c = 0; c < 3; ++c) setSpectrumOf(*t, c, 40, 2, ramp);
    setTrialGrid(*t, 3, 40, 2);
  }
  MessageBoxRecorder boxes;
  CSpctmDataCxCqv p;
  p.megData = &data;
  p.cxcType = 12;
  p.zipMode = 1;
  p.trialMode = 0;
  ASSERT_EQ(p.cmpSpctmCC4MEG(), 1);
  EXPECT_EQ(p.computedTrials, 1);
  EXPECT_EQ(data.getProcessing(), 0);
  ASSERT_NE(recordOf(*data.getMDTrial(0), 0), nullptr);
  EXPECT_EQ(recordOf(*data.getMDTrial(0), 1), nullptr);  // no control spectra: nothing made
  EXPECT_EQ(recordOf(*data.getMDTrial(1), 0), nullptr);

  // A dataset another operation is processing is left alone.
  data.setProcessing(1);
  EXPECT_EQ(p.cmpSpctmCC4MEG(), 0);
  EXPECT_EQ(boxes.last(), CString("The data are being processed: wait until that has finished."));
  data.setProcessing(0);
  // A trial mode outside the list.
  p.trialMode = 5;
  p.multiTrialResults = 0;
  EXPECT_EQ(p.cmpSpctmCC4MEG(), 0);
  EXPECT_EQ(boxes.last(), CString("Selected trial-trigger error!"));
  EXPECT_EQ(data.getProcessing(), 0);
  // Without spectra no trial is computed, and the run says it failed.
  CMEGDataqv empty;
  ASSERT_EQ(empty.initMEGData(1, 2, 0), 1);
  CSpctmDataCxCqv q;
  q.megData = &empty;
  q.trialMode = 0;
  EXPECT_EQ(q.cmpSpctmCC4MEG(), 0);
}

TEST(SpctmDataCxC, ARunOverStoredTrialsSumsOnTheResultTrialAndLeavesTheCurrentTrialCurrent) {
  testsupport::TempDir dir;
  MessageBoxRecorder boxes;
  CMEGDataqv data;
  wavetest::makeDataset(data, dir, 4, 3, 40, [](int, int, INT64) { return 0.0; }, 1, 100.0);
  for (int k = 0; k < 4; ++k) {
    CMDTrialqv* t = data.getTrialqv(k);
    ASSERT_NE(t, nullptr);
    for (int c = 0; c < 3; ++c) setSpectrumOf(*t, c, 40, 2, ramp);
    setTrialGrid(*t, 3, 40, 2);
  }
  ASSERT_NE(data.getTrialqv(1), nullptr);
  CSpctmDataCxCqv p;
  p.megData = &data;
  p.cxcType = 12;
  p.zipMode = 1;
  p.trialMode = 1;
  p.multiTrialResults = 1;
  p.rstTrialIndex = 3;
  ASSERT_EQ(p.cmpSpctmCC4MEG(), 1) << boxes.last();
  EXPECT_EQ(p.computedTrials, 3);  // the recorded trials; the virtual one holds the mean
  EXPECT_EQ(p.rstTrial, nullptr);
  ASSERT_NE(recordOf(*data.getTrialqv(3), 0), nullptr);
  data.getTrialqv(1);
  // Opening the trials and the result trial's return unloaded the trials held: the trial current
  // before the run is current again, and the one the processor holds.
  ASSERT_EQ(p.cmpSpctmCC4MEG(), 1) << boxes.last();
  EXPECT_TRUE(heldtrial::isCurrentTrial(data, p.curTrial, 1));
}

TEST(SpctmDataCxC, RunThatWouldNotFitInMemoryIsRefusedBeforeItAllocates) {
  // 306 channels on a 6000 x 40 grid at full size would need hundreds of gigabytes; the
  // channel spectra only claim that grid (their planes are not allocated).
  CMEGDataqv data;
  ASSERT_EQ(data.initMEGData(1, 306, 0), 1);
  CMDTrialqv* t = data.getMDTrial(0);
  for (int c = 0; c < 306; ++c) {
    CSpctmChnlqv* s = t->getChannel(c)->getSpctmChnl(true, 0);
    s->m_timePt = 6000;
    s->m_freqPt = 40;
  }
  setTrialGrid(*t, 306, 6000, 40);
  MessageBoxRecorder boxes;
  CSpctmDataCxCqv p;
  p.megData = &data;
  p.cxcType = 5;
  p.zipMode = 0;
  p.trialMode = 0;
  EXPECT_EQ(p.cmpSpctmCC4MEG(), 0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_NE(boxes.last().Find("306 channels x 6000 slices x 40 frequencies need"), -1) << boxes.last();
  EXPECT_EQ(t->getTrlSpctmCCDataFace(0), nullptr);
  EXPECT_EQ(data.getProcessing(), 0);
  EXPECT_GT(CSpctmDataCCBasic::estimateResultMB(306, 6000, 40, false), 1e5);
}

TEST(SpctmDataCxC, MeasuresLeaveTheChannelSpectraAsTheyWere) {
  // The phases and magnitudes a measure needs are its own: the trial's spectra are only read.
  auto trial = rampTrial(3, 30, 2);
  for (int code = 10; code <= 16; ++code) {
    CSpctmDataCxCqv p;
    setUp(p, code, 1, 5);
    p.phasePower = 1;
    ASSERT_EQ(p.cmpTrlSpctmCCDataX(trial.get(), nullptr, 0), 1) << code;
    for (int c = 0; c < 3; ++c) {
      const CSpctmChnlqv* s = trial->getChannel(c)->getSpctmChnl(false, 0);
      EXPECT_EQ(s->m_pSpctm[2], nullptr) << code;
      EXPECT_EQ(s->m_pSpctm[3], nullptr) << code;
      EXPECT_DOUBLE_EQ(s->m_pSpctm[0][7 * 2 + 1], ramp(c, 7, 1).real());
      EXPECT_DOUBLE_EQ(s->m_pSpctm[1][7 * 2 + 1], ramp(c, 7, 1).imag());
    }
  }
}

TEST(SpctmDataCxC, CrossCorrelationWithPreparationMultipliesPreparedMagnitudes) {
  // A record with power/phase grids: with the preparation on, the full-size cross-correlation
  // multiplies the magnitudes sqrt((R^2 + I^2) / 2); without it, the stored magnitudes.
  const INT64 T = 6, F = 2;
  auto trial = rampTrial(2, T, F);
  for (int c = 0; c < 2; ++c) {
    CSpctmChnlqv* s = trial->getChannel(c)->getSpctmChnl(false, 0);
    s->m_pSpctm[2] = CSpctmChnl::newPlane(T, F, false);
    for (INT64 k = 0; k < T * F; ++k) s->m_pSpctm[2][k] = 3.0 + static_cast<double>(c);
  }
  for (int prepare : {1, 0}) {
    CSpctmDataCxCqv p;
    setUp(p, 10, 0);
    p.phasePower = prepare;
    CSpctmTrlCCDataqv record;
    ASSERT_EQ(record.checkInitSpctmCCData(2, 2, T, F, true, 1, 1, nullptr, nullptr), 1);
    ASSERT_EQ(p.acumTrlSpctmNetwk_CrossCorelt(2, F, T, 2, trial->getAllChannelPt(), &record), 1);
    for (INT64 t = 0; t < T; ++t)
      for (INT64 f = 0; f < F; ++f) {
        const std::complex<double> a = ramp(0, t, f), b = ramp(1, t, f);
        const double expected =
            prepare ? std::sqrt(0.5 * std::norm(a)) * std::sqrt(0.5 * std::norm(b)) : 3.0 * 4.0;
        EXPECT_NEAR(record.spctmCC[0][1].spctmX[t][f], expected, 1e-12) << prepare << " " << t << "," << f;
        EXPECT_NEAR(record.spctmCC[0][1].spctmR[t][f], a.real() * b.real(), 1e-12);
      }
    // The trial's own magnitudes stay as they were.
    EXPECT_EQ(trial->getChannel(1)->getSpctmChnl(false, 0)->m_pSpctm[2][5], 4.0);
  }
}
