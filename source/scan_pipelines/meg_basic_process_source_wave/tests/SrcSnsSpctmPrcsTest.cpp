#include "source/scan_pipelines/meg_basic_process_source_wave/SrcSnsSpctmPrcs.h"

#include "analysis/data_process/MEGDataProcFace.h"
#include "analysis/data_process/MEGFilterqv.h"
#include "core/markers/MarkerData.h"
#include "platform/testsupport/TestSupport.h"
#include "source/scan_pipelines/meg_basic_process_source_wave/tests/SrcWaveFixture.h"
#include "source/common_forward_leadfield/Grid3D.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "source/scan_pipelines/meg_basic_process_source_wave/tests/data/SrcWaveGoldens.inc"

namespace {

namespace g = srcwavegoldens;

double maxAbs(const double* v, size_t n) {
  double m = 0.0;
  for (size_t i = 0; i < n; ++i) m = std::max(m, std::fabs(v[i]));
  return m;
}

// The golden scene: 8 CTF gradiometers of the real recording, the window 20..219, two voxels
// with MNE's sphere lead fields, MNE's Morlet kernels; every sensor picked.
struct GoldenScene {
  CMDTrialqv trial;
  CSrcSnsSpctmPrcsqv p;
  std::vector<double*> re, im;

  void build() {
    const int64_t S = g::kSensors, T = g::kSamples;
    ASSERT_EQ(trial.allocateChannels(static_cast<int>(S)), 1);
    for (int64_t s = 0; s < S; ++s) {
      double* x = new double[static_cast<size_t>(T)];
      std::copy(g::kTrial + s * T, g::kTrial + (s + 1) * T, x);
      ASSERT_EQ(trial.getChannel(static_cast<int>(s))->setSizeData(T, x), T);
    }
    p.autoConfirm = 1;
    ASSERT_NE(p.getFwd(true), nullptr);
    srcwavetest::makeForward(*p.getFwd(false), 2, S, 3,
                             [](int64_t v, int64_t j, int64_t k) { return g::kLeadFields[(v * g::kSensors + j) * 3 + k]; });
    ASSERT_NE(p.getInvSpctm(true), nullptr);
    p.getInvSpctm(false)->m_nBeamMode = 0;
    ASSERT_EQ(p.fwdVoxSnsLf2InvsVoxSnsLf(), 1);
    for (int64_t r = 0; r < g::kFreqs; ++r) {
      re.push_back(const_cast<double*>(g::kKernelRe + r * g::kTaps));
      im.push_back(const_cast<double*>(g::kKernelIm + r * g::kTaps));
    }
    ASSERT_EQ(p.setFirKernel(g::kFreqs, g::kTaps, re.data(), im.data(), g::kTaps - 1), 1);
    p.windowStart = g::kWin0;
    p.windowEnd = g::kWin1;
    p.srcTimeSlices = g::kWin1 - g::kWin0 + 1;
    ASSERT_EQ(p.checkTrlData4SrcSpctmScn(&trial), 1);
  }
};

}  // namespace

// On real CTF data: the voxel spectra formed from one sensor transform per trial equal the
// literal per-voxel kernel convolution (NumPy) on every row, the window's last rows included,
// and MNE's tfr_array_morlet of the voxel's lead-field projections; the computed fields and
// the nine power values equal the literal re-convolution's.
TEST(SrcSnsSpctmPrcs, VoxelSpectraEqualThePerVoxelConvolutionAndMne) {
  GoldenScene s;
  s.build();
  CSrcSnsSpctmPrcsqv& p = s.p;
  ASSERT_EQ(p.normTrlChnlFwd(&s.trial), 1);
  ASSERT_EQ(p.prepareTrialSpectra(&s.trial), 1);
  const int64_t R = g::kWin1 - g::kWin0 + 1, F = g::kFreqs, C = 3;
  const double* src[2][4] = {{g::k_src_re0, g::k_src_im0, g::k_mne_re0, g::k_mne_im0},
                             {g::k_src_re1, g::k_src_im1, g::k_mne_re1, g::k_mne_im1}};
  const double* field[2][2] = {{g::k_field_re0, g::k_field_im0}, {g::k_field_re1, g::k_field_im1}};
  const double* values[2] = {g::k_values0, g::k_values1};
  for (int64_t v = 0; v < 2; ++v) {
    SCOPED_TRACE(testing::Message() << "voxel " << v);
    ASSERT_EQ(p._07cGetSrcSpctm4LfSpctmFilteMsst(v), 1);
    const size_t n = static_cast<size_t>(R * F * C);
    ASSERT_EQ(p.work.srcRe.size(), n);
    for (int part = 0; part < 2; ++part) {
      const std::vector<double>& ours = part == 0 ? p.work.srcRe : p.work.srcIm;
      const double scale = maxAbs(src[v][part], n);
      double literal = 0.0, mne = 0.0;
      for (int64_t j = 0; j < R; ++j)
        for (int64_t r = 0; r < F; ++r)
          for (int64_t c = 0; c < C; ++c) {
            const double x = ours[static_cast<size_t>((c * R + j) * F + r)];
            const size_t i = static_cast<size_t>((j * F + r) * C + c);
            literal = std::max(literal, std::fabs(x - src[v][part][i]) / scale);
            mne = std::max(mne, std::fabs(x - src[v][part + 2][i]) / scale);
          }
      EXPECT_LT(literal, 1e-10) << "part " << part;
      EXPECT_LT(mne, 1e-9) << "part " << part;
    }
    double fieldErr = 0.0, valueErr[9] = {0};
    const double fieldScale = std::max(maxAbs(field[v][0], R * F), maxAbs(field[v][1], R * F));
    double valueScale[9];
    for (int k = 0; k < 9; ++k) {
      valueScale[k] = 0.0;
      for (int64_t j = 0; j < R; ++j) valueScale[k] = std::max(valueScale[k], std::fabs(values[v][j * 9 + k]));
    }
    for (int64_t j = 0; j < R; ++j) {
      ASSERT_EQ(p._08aGetMom_LfPickSnsBcm(v, j), 1);
      ASSERT_EQ(p._08bGetBcm_srcWavMom(v, j), 1);
      std::vector<double> out(21, -1.0);
      int count = 21;
      ASSERT_EQ(p._08eLdfPickSnsSpctmSI(v, j, count, out.data()), 1);
      for (int64_t r = 0; r < F; ++r) {
        fieldErr = std::max(fieldErr, std::fabs(p.work.fieldRe[j * F + r] - field[v][0][j * F + r]) / fieldScale);
        fieldErr = std::max(fieldErr, std::fabs(p.work.fieldIm[j * F + r] - field[v][1][j * F + r]) / fieldScale);
      }
      for (int k = 0; k < 9; ++k)
        valueErr[k] = std::max(valueErr[k], std::fabs(out[k] - values[v][j * 9 + k]) / valueScale[k]);
      for (int k = 9; k < 21; ++k) ASSERT_EQ(out[k], 0.0) << "values past the ninth are 0";
    }
    EXPECT_LT(fieldErr, 1e-10);
    for (int k = 0; k < 9; ++k) EXPECT_LT(valueErr[k], 1e-10) << "value " << k;
  }
}

// The sensors are transformed independently: 1 and 8 threads give the same bits. The trial's
// samples are never changed; without normalisation the spectra scale by the norm.
TEST(SrcSnsSpctmPrcs, TrialSpectraLeaveTheTrialAloneOnAnyThreadCount) {
  GoldenScene s;
  s.build();
  CSrcSnsSpctmPrcsqv& p = s.p;
  const std::vector<double> before(s.trial.getChannel(3)->getDataWave(),
                                   s.trial.getChannel(3)->getDataWave() + g::kSamples);
  ASSERT_EQ(p.normTrlChnlFwd(&s.trial), 1);
  const double norm = p.trialNorm;
  EXPECT_GT(norm, 0.0);
  ASSERT_EQ(p.prepareTrialSpectra(&s.trial, 1), 1);
  const std::vector<double> one = p.tfrRe, oneIm = p.tfrIm;
  ASSERT_EQ(p.prepareTrialSpectra(&s.trial, 8), 1);
  EXPECT_TRUE(one == p.tfrRe && oneIm == p.tfrIm) << "1 and 8 threads differ";
  const std::vector<double> after(s.trial.getChannel(3)->getDataWave(),
                                  s.trial.getChannel(3)->getDataWave() + g::kSamples);
  EXPECT_TRUE(before == after) << "the trial's samples changed";
  p.normTrlSpctm = 0;
  EXPECT_EQ(p.normTrlChnlFwd(&s.trial), 0) << "no normalisation asked for";
  EXPECT_EQ(p.trialNorm, 1.0);
  ASSERT_EQ(p.prepareTrialSpectra(&s.trial, 2), 1);
  double worst = 0.0;
  const double scale = maxAbs(one.data(), one.size());
  for (size_t i = 0; i < one.size(); ++i) worst = std::max(worst, std::fabs(p.tfrRe[i] / norm - one[i]) / scale);
  EXPECT_LT(worst, 1e-14);
  // A shifted window running past the trial makes the spectra step fail.
  p.windowEnd = g::kSamples;
  EXPECT_EQ(p.prepareTrialSpectra(&s.trial, 1), 0);
}

// Window, trial and slice checks with their messages.
TEST(SrcSnsSpctmPrcs, WindowAndSlicesAreCheckedAgainstTheTrial) {
  struct Case {
    const char* name;
    int64_t start, end, samples, slices;
    int accumulate;
    int expect;
    const char* message;
  };
  const Case cases[] = {
      {"real time, slices = length", 100, 299, 400, 200, 0, 1, ""},
      {"real time, one slice short", 100, 299, 400, 199, 0, 0, ""},
      {"accumulating, fewer slices", 100, 299, 400, 199, 1, 1, ""},
      {"accumulating, as many slices", 100, 299, 400, 200, 1, 0, ""},
      {"unknown time mode", 100, 299, 400, 199, 2, 0, ""},
      {"window longer than the trial", 0, 199, 150, 200, 0, 0, " data selection is incorrect!"},
      {"empty trial", 0, 9, 0, 10, 0, 0, "Trial data sample <= 0!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMDTrialqv trial;
    ASSERT_EQ(trial.allocateChannels(2), 1);
    for (int j = 0; j < 2 && c.samples > 0; ++j)
      ASSERT_EQ(trial.getChannel(j)->setSizeData(c.samples, new double[static_cast<size_t>(c.samples)]()), c.samples);
    CSrcSnsSpctmPrcsqv p;
    p.autoConfirm = 1;
    p.windowStart = c.start;
    p.windowEnd = c.end;
    p.srcTimeSlices = c.slices;
    p.accumulate = c.accumulate;
    EXPECT_EQ(p.checkTrlData4SrcSpctmScn(&trial), c.expect);
    EXPECT_EQ(p.windowLength, c.end - c.start + 1);
    EXPECT_EQ(p.lastMessage, CString(c.message));
    // No trial given: the pipeline's trial is checked.
    p.lastMessage.Empty();
    p.mdTrial = &trial;
    EXPECT_EQ(p.checkTrlData4SrcSpctmScn(nullptr), c.expect);
    EXPECT_EQ(p.lastMessage, CString(c.message));
    p.mdTrial = nullptr;
  }
  // With no trial at all only the slices count: a window longer than any trial passes.
  CSrcSnsSpctmPrcsqv p;
  p.windowStart = 0;
  p.windowEnd = 199;
  p.srcTimeSlices = 200;
  EXPECT_EQ(p.checkTrlData4SrcSpctmScn(nullptr), 1);
}

// The unshifted window: start and end are handed out before their bounds are checked; the
// length only once both lie in the trial.
TEST(SrcSnsSpctmPrcs, UnshiftedWindowHandsOutItsBoundsFirst) {
  CMDTrialqv trial;
  ASSERT_EQ(trial.allocateChannels(1), 1);
  ASSERT_EQ(trial.getChannel(0)->setSizeData(50, new double[50]()), 50);
  struct Case {
    int64_t start, end;
    int expect;
    int64_t length;
  } cases[] = {{10, 19, 1, 10}, {10, 60, 0, 0}, {-1, 5, 0, 0}};
  for (const Case& c : cases) {
    CSrcSnsSpctmPrcsqv p;
    p.autoConfirm = 1;
    p.windowStart = c.start;
    p.windowEnd = c.end;
    int64_t start = 7, end = 7, length = 7;
    EXPECT_EQ(p.checkCorrectSelect(&trial, start, end, length), c.expect) << c.start << " " << c.end;
    EXPECT_EQ(start, c.start);
    EXPECT_EQ(end, c.end);
    EXPECT_EQ(length, c.length);
  }
}

// The kernel bank: refused sizes leave none, another size replaces it, the same size is reused.
// Forward and inverse data handed over are the pipeline's and its steps use them: the inverse
// lists are built from the installed forward data into the installed inverse data.
TEST(SrcSnsSpctmPrcs, InstalledForwardAndInverseDataAreUsed) {
  CSrcSnsSpctmPrcsqv p;
  auto* fwd = new CMDataFwdSrcWaveqv;
  srcwavetest::makeForward(*fwd, 3, 6, 3, [](int64_t v, int64_t j, int64_t k) { return 1.0 + v + 0.5 * j - 0.25 * k; });
  auto* inv = new CMDataInvSrcWaveqv;
  inv->m_nBeamMode = 1;
  inv->m_nTotalSns = 4;
  ASSERT_EQ(p.setFwd(fwd), 1);
  ASSERT_EQ(p.setInvSpctm(inv), 1);
  EXPECT_EQ(p.getFwd(false), fwd);
  EXPECT_EQ(p.getInvSpctm(false), inv);
  ASSERT_EQ(p.fwdVoxSnsLf2InvsVoxSnsLf(), 1);
  ASSERT_NE(inv->getVxlSnsLf4VxlID(2), nullptr);
  EXPECT_EQ(inv->getVxlSnsLf4VxlID(2)->numSns, 4);
  EXPECT_EQ(inv->getVxlSnsLf4VxlID(2)->snsLf[0].chnlID, 5) << "the strongest sensor first";
  ASSERT_EQ(p.setInvSpctm(nullptr), 1);
  EXPECT_EQ(p.getInvSpctm(false), nullptr);
}

TEST(SrcSnsSpctmPrcs, KernelBankIsCopiedAndReplaced) {
  std::vector<double> a = {1, 2, 3, 4, 5, 6}, b = {-1, -2, -3, -4, -5, -6};
  double* re[2] = {a.data(), a.data() + 3};
  double* im[2] = {b.data(), b.data() + 3};
  CSrcSnsSpctmPrcsqv p;
  EXPECT_EQ(p.setFirKernel(0, 3, re, im, 1), 0);
  EXPECT_EQ(p.knlRows, 0);
  EXPECT_EQ(p.knlReal.getDataPP(), nullptr);
  ASSERT_EQ(p.setFirKernel(2, 3, re, im, 1), 1);
  EXPECT_EQ(p.knlReal[1][2], 6.0);
  EXPECT_EQ(p.knlImag[0][1], -2.0);
  EXPECT_EQ(p.knlMargin, 1);
  double** kept = p.knlReal.getDataPP();
  a[5] = 60;
  ASSERT_EQ(p.setFirKernel(2, 3, re, im, 2), 1);
  EXPECT_EQ(p.knlReal.getDataPP(), kept) << "same size reused";
  EXPECT_EQ(p.knlReal[1][2], 60.0);
  ASSERT_EQ(p.setFirKernel(1, 6, re, im, 0), 1);
  EXPECT_EQ(p.knlRows, 1);
  EXPECT_EQ(p.knlTaps, 6);
  EXPECT_EQ(p.knlReal[0][5], 60.0);
  EXPECT_EQ(p.cleanFirKernel(), 1);
  EXPECT_EQ(p.knlTaps, 0);
}

// Power values of a computed field: purely real rows, a zero time norm, too small a store.
TEST(SrcSnsSpctmPrcs, PowerValuesFollowTheirDefinitions) {
  CSrcSnsSpctmPrcsqv p;
  CSrcWaveVoxelWork w;
  w.voxel = 0;
  w.rows = 2;
  w.held = 2;
  w.freqs = 3;
  w.components = 2;
  w.sensors = 3;
  w.fieldRe = {1, -2, 3, 0.5, 0.5, 0.5};
  w.fieldIm = {0, 0, 0, 1, -1, 2};
  w.timeNorm = {0.0, 2.0};
  w.srcRe = std::vector<double>(12, 1.0);
  w.srcIm = std::vector<double>(12, 0.0);
  std::vector<double> out(21, 7.0);
  int n = 21;
  ASSERT_EQ(p.ldfPickSns_SrcBcmPowSI(0, 0, w, n, out.data()), 1);
  const double want0[9] = {2.0, 9.0, 0.0, 0.0, 2.0 / std::sqrt(2.0), 9.0, 0.0, 0.0, 0.0};
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(out[k], want0[k], 1e-15) << "value " << k;
  for (int k = 9; k < 21; ++k) EXPECT_EQ(out[k], 0.0);
  ASSERT_EQ(p.ldfPickSns_SrcBcmPowSI(0, 1, w, n, out.data()), 1);
  EXPECT_NEAR(out[5], 4.25, 1e-15);
  EXPECT_NEAR(out[8], (1.25 + 1.25 + 4.25) / 2.0 / 3.0, 1e-15);
  EXPECT_NEAR(out[7], (1.0 + 1.0 + 4.0) / 2.0 / 3.0, 1e-15);
  // Source-moment variant: 2 components of 1, imaginary 0.
  ASSERT_EQ(p.ldfPickSns_SrcMomPowSI(0, 1, w, n, out.data()), 1);
  EXPECT_NEAR(out[0], 1.0, 1e-15);
  EXPECT_NEAR(out[1], 2.0, 1e-15);
  EXPECT_NEAR(out[5], 1.0, 1e-15);
  EXPECT_NEAR(out[8], 0.5, 1e-15);
  int few = 8;
  EXPECT_EQ(p.ldfPickSns_SrcBcmPowSI(0, 0, w, few, out.data()), 0);
  EXPECT_EQ(p.ldfPickSns_SrcBcmPowSI(0, 2, w, n, out.data()), 0) << "row outside";
}

// With fix trigger shift a trial's window follows its mark's shift from the class mean (520
// against a mean of 500 moves 100..299 to 120..319); a trial without a mark keeps the window. A
// shifted window past the trial makes the sensor-time matrix fail while the normalisation
// clamps it.
TEST(SrcSnsSpctmPrcs, TheWindowFollowsTheTrialsTriggerShift) {
  CMarkerData marks;
  ASSERT_GE(marks.addClassifyTrial(0, 0, 520, 520, 1000.0, 0.0), 0);
  ASSERT_GE(marks.addClassifyTrial(1, 0, 480, 480, 1000.0, 0.0), 0);
  ASSERT_GE(marks.addClassifyTrial(2, 0, 900, 900, 1000.0, 0.0), 0);
  ASSERT_GE(marks.addClassifyTrial(3, 0, 100, 100, 1000.0, 0.0), 0);
  struct Case {
    int trial;
    int64_t first;  // first sample in the matrix, -1 for a refused window
  };
  const Case cases[] = {{0, 120}, {1, 80}, {5, 100}, {2, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "trial " << c.trial);
    CMDTrialqv trial;
    ASSERT_EQ(trial.allocateChannels(3), 1);
    for (int j = 0; j < 3; ++j) {
      double* x = new double[500];
      for (int t = 0; t < 500; ++t) x[t] = 1000.0 * j + t;
      ASSERT_EQ(trial.getChannel(j)->setSizeData(500, x), 500);
    }
    CTrialIdentity id = trial.getTrialIdentity();
    id.index = c.trial;
    trial.setTrialIdentity(id);
    CSrcSnsSpctmPrcsqv p;
    p.autoConfirm = 1;
    srcwavetest::makeForward(*p.getFwd(true), 1, 3, 3, [](int64_t, int64_t j, int64_t k) { return 1.0 + j + k; });
    p.getInvSpctm(true)->m_nBeamMode = 0;
    ASSERT_EQ(p.fwdVoxSnsLf2InvsVoxSnsLf(), 1);
    p.markerData = &marks;
    p.fixTriggerShift = 1;
    p.windowStart = 100;
    p.windowEnd = 299;
    EXPECT_EQ(p.normTrlChnlFwd(&trial), 1) << "clamped, still normalised";
    p.normTrlSpctm = 0;
    ASSERT_EQ(p.normTrlChnlFwd(&trial), 0);
    EXPECT_EQ(p.trialNorm, 1.0);
    if (c.first < 0) {
      EXPECT_EQ(p.getSrcPikSnsData2SnsTimMtx(0, &trial), 0);
      EXPECT_EQ(p.lastMessage, CString(""));
      continue;
    }
    ASSERT_EQ(p.getSrcPikSnsData2SnsTimMtx(0, &trial), 1);
    EXPECT_EQ(p.snsTimMtx.m_nCols, 200);
    EXPECT_EQ(p.snsTimMtx[2][0], 2000.0 + c.first);
    EXPECT_EQ(p.snsTimMtx[2][199], 2000.0 + c.first + 199);
  }
}

// A cube of lead fields: clipped to the grid, x outermost and z innermost, one column per
// component; a cube of size 2 at the last corner visits only that voxel.
TEST(SrcSnsSpctmPrcs, CubeLeadFieldsAreCopiedInGridOrder) {
  CMDataForwardqv fwd;
  srcwavetest::makeForward(fwd, 1, 2, 2, [](int64_t, int64_t, int64_t) { return 0.0; });
  CGrid3D grid;
  grid.width = 2;
  grid.height = 2;
  grid.depth = 3;
  std::vector<CFISrcSnsLf> voxels(12);
  for (int64_t v = 0; v < 12; ++v) {
    ASSERT_EQ(voxels[v].initSnsLfx(2, 2), 1);
    for (int64_t s = 0; s < 2; ++s)
      for (int64_t c = 0; c < 2; ++c) voxels[v].snsLf[s].lf[c] = 100.0 * v + 10.0 * s + c;
  }
  CSrcSnsSpctmPrcsqv p;
  CMMatrix2Dqv out;
  ASSERT_NE(out.checkInit(2, 4), nullptr);
  ASSERT_EQ(p._18getCubVxlLfd(&grid, 1, 1, 2, 2, voxels.data(), &out), 1);
  EXPECT_EQ(out[0][0], 1100.0);  // voxel (1, 1, 2) = 11, sensor 0, component 0
  EXPECT_EQ(out[1][1], 1111.0);
  EXPECT_EQ(out[0][2], 0.0) << "no second voxel";
  ASSERT_NE(out.checkInit(2, 16), nullptr);
  ASSERT_EQ(p._18getCubVxlLfd(&grid, 0, 0, 1, 2, voxels.data(), &out), 1);
  const double first[4] = {100, 200, 400, 500};  // voxels 1, 2, 4, 5 in x, y, z order
  for (int k = 0; k < 4; ++k) EXPECT_EQ(out[0][2 * k], first[k]) << k;
  ASSERT_NE(out.checkInit(2, 3), nullptr);
  EXPECT_EQ(p._18getCubVxlLfd(&grid, 0, 0, 0, 2, voxels.data(), &out), 0) << "columns run out";
  EXPECT_EQ(p.checkIniMSnSnTm(3, 4), 1);
  EXPECT_EQ(p.snsTimMtx.m_nCols, 4);
  EXPECT_EQ(p.checkIniMSnSnTm(0, 4), 0);
  EXPECT_EQ(p.cleanMSnSnTm(), 1);
  EXPECT_EQ(p.snsTimMtx.getDataPP(), nullptr);
}

// The field-beam steps: the projections of every held row at once equal the one-row projections,
// the field-beam image function leaves the values as given, and value-weighted kernels hold
// value x kernel with the entries' sensor indexes.
TEST(SrcSnsSpctmPrcs, FieldBeamProjectionsAndValueWeightedKernels) {
  GoldenScene s;
  s.build();
  CSrcSnsSpctmPrcsqv& p = s.p;
  EXPECT_EQ(p._09aCheckInitBcmPickSns(), 1);
  ASSERT_EQ(p.prepareTrialSpectra(&s.trial), 1);
  EXPECT_EQ(p._09bGetMom_AllSnsBcm(&s.trial, 1), 0) << "the voxel's spectra are not held yet";
  ASSERT_EQ(p._07cGetSrcSpctm4LfSpctmFilteMsst(1), 1);
  ASSERT_EQ(p._09bGetMom_AllSnsBcm(&s.trial, 1), 1);
  const int64_t R = g::kWin1 - g::kWin0 + 1, F = g::kFreqs, S = g::kSensors;
  ASSERT_EQ(p.work.projAllRe.size(), static_cast<size_t>(R * F * S));
  for (int64_t j : {int64_t{0}, R / 2, R - 1}) {
    ASSERT_EQ(p._08aGetMom_LfPickSnsBcm(1, j), 1);
    for (int64_t r = 0; r < F; ++r)
      for (int64_t k = 0; k < S; ++k) {
        EXPECT_EQ(p.work.projAllRe[(j * F + r) * S + k], p.work.projRe[r * S + k]);
        EXPECT_EQ(p.work.projAllIm[(j * F + r) * S + k], p.work.projIm[r * S + k]);
      }
  }
  std::vector<double> out(21, -1.0);
  int count = 21;
  EXPECT_EQ(p._09bcmPickSnsSpctmSI(1, 0, count, out.data()), 1);
  EXPECT_EQ(out, std::vector<double>(21, -1.0));
  // The default field-beam function under its spatial-filter name is the same function.
  EXPECT_EQ(p.bcmPickSnsSpctmSpatialFilter(1, 0, p.work, count, out.data()), 1);
  EXPECT_EQ(out, std::vector<double>(21, -1.0));
  EXPECT_EQ(count, 21);

  CFISrcSnsBcm values;
  ASSERT_EQ(values.checkInitSnsBcm(3), 1);
  const double v[3] = {2.0, -1.0, 0.5};
  for (int i = 0; i < 3; ++i) {
    values.snsBcm[i].bcmp = v[i];
    values.snsBcm[i].snsIdx = 10 + i;
  }
  CFISrcSnsBcmSrcWave kernels;
  ASSERT_EQ(CSrcSnsSpctmPrcsqv::srcSnsBcm2Spctm(&values, &kernels, g::kFreqs, g::kTaps, s.re.data(), s.im.data()), 1);
  ASSERT_EQ(kernels.waves.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(kernels.waves[i].ids[1], 10 + i);
    for (int64_t r = 0; r < g::kFreqs; ++r)
      for (int64_t k : {0, 1, g::kTaps - 1}) {
        EXPECT_DOUBLE_EQ(kernels.waves[i].getBcmSpctmRe(r, k), v[i] * g::kKernelRe[r * g::kTaps + k]);
        EXPECT_DOUBLE_EQ(kernels.waves[i].getBcmSpctmIm(r, k), v[i] * g::kKernelIm[r * g::kTaps + k]);
      }
  }
  CFISrcSnsBcm none;
  EXPECT_EQ(CSrcSnsSpctmPrcsqv::srcSnsBcm2Spctm(&none, &kernels, g::kFreqs, g::kTaps, s.re.data(), s.im.data()), 0);
  EXPECT_EQ(p.setFirKnl2OneSrcSnsBcm(0, g::kTaps, s.re.data(), s.im.data()), 0);
}

// The filter layer works through the facade: without one nothing; the check sets up the
// standard (Butterworth) filter only when asked to; the set-up runs the standard or the basic
// dialog; with a current filter the check answers 1.
TEST(SrcSnsSpctmPrcs, FilterLayerGoesThroughTheFacade) {
  testsupport::MessageBoxRecorder boxes(IDNO);
  CSrcSnsSpctmPrcsqv p;
  EXPECT_EQ(p.checkCurrentFiltersetting(true), 0);
  EXPECT_EQ(p.setupCurrentFilters(1), 0);
  CMEGDataProcFaceqv face;
  p.dataProcFace = &face;
  EXPECT_EQ(p.checkCurrentFiltersetting(false), 0);
  EXPECT_EQ(face.megFilter, nullptr) << "no set-up without being asked";
  p.checkCurrentFiltersetting(true);
  ASSERT_NE(face.megFilter, nullptr) << "the standard filter dialog ran";
  EXPECT_NE(face.megFilter->dlgButterworthSettings, nullptr);
  EXPECT_EQ(face.megFilter->dlgMoveAvrgSettings, nullptr);
  EXPECT_EQ(p.checkCurrentFiltersetting(false), 1);
  p.setupCurrentFilters(0);
  EXPECT_NE(face.megFilter->dlgMoveAvrgSettings, nullptr) << "the basic filter dialog ran";
  EXPECT_EQ(p.getCurrentFilter(), face.megFilter);
  EXPECT_EQ(boxes.count(), 0u);
}

namespace {

// An image of `slices` slices of `voxels` voxels with `values` values each, filled by f(slice,
// voxel, value).
std::unique_ptr<CVolumSourcImagqv> imageOf(int64_t slices, int64_t voxels, int64_t values, int kind,
                                           const std::function<double(int64_t, int64_t, int64_t)>& f) {
  auto image = std::make_unique<CVolumSourcImagqv>();
  double* d = new double[static_cast<size_t>(slices * voxels * values)];
  for (int64_t s = 0; s < slices; ++s)
    for (int64_t v = 0; v < voxels; ++v)
      for (int64_t k = 0; k < values; ++k) d[(s * voxels + v) * values + k] = f(s, v, k);
  EXPECT_EQ(image->setSamTimVxlData(static_cast<int>(slices), voxels, 1, 1, values, d), 1);
  image->valueKind = kind;
  return image;
}

}  // namespace

// The result-image layer: new zeroed images on a grid; sums and active-minus-control by value
// kind (plain, or coded in the last value); the code-frequency image; attachment by label, the
// image focused over all its slices.
TEST(SrcSnsSpctmPrcs, ResultImagesOnAGridSumsAndDifferences) {
  CSrcSnsSpctmPrcsqv p;
  CGrid3D grid;
  grid.width = 2;
  grid.height = 3;
  grid.depth = 1;
  grid.startX = -5;
  grid.step = 4;
  std::unique_ptr<CVolumSourcImagqv> made(p._91getSam4Grid(nullptr, &grid, 3, 4, 2));
  ASSERT_TRUE(made);
  EXPECT_EQ(grid.getTotalGrid(), 6);
  EXPECT_EQ(made->getSizeWHD(), 6);
  EXPECT_EQ(made->getDataPts4Voxel(), 4);
  EXPECT_EQ(made->getTimeSliceTotal(), 2);
  EXPECT_EQ(made->srcMoments, 3);
  const double* z = made->getTimeVoxelPt();
  EXPECT_TRUE(std::all_of(z, z + 48, [](double x) { return x == 0.0; }));
  EXPECT_EQ(p._91getSam4Grid(nullptr, nullptr, 3, 4, 2), nullptr);
  EXPECT_EQ(p._91getSam4Grid(nullptr, &grid, 3, 0, 2), nullptr);
  EXPECT_EQ(p._91getSam4DataFwd(p.getFwd(true), 4, 2), nullptr) << "no settings image";
  EXPECT_EQ(p._91getSam4DataInv(nullptr, 4, 2), nullptr);

  // Sums: a plain image into a coded sum is refused and changes nothing; coded sums add all
  // but the code, which comes from the image whose code is larger in magnitude.
  auto plain = imageOf(1, 2, 3, 0, [](int64_t, int64_t v, int64_t k) { return 1.0 + v + k; });
  auto coded = imageOf(1, 2, 3, 1, [](int64_t, int64_t, int64_t k) { return k == 2 ? -9.0 : 1.0; });
  auto codedSum = imageOf(1, 2, 3, 1, [](int64_t, int64_t v, int64_t k) { return k == 2 ? (v == 0 ? 4.0 : 20.0) : 2.0; });
  EXPECT_EQ(CSrcSnsSpctmPrcsqv::_11Sam2SumSelect(plain.get(), codedSum.get()), 0);
  EXPECT_EQ(codedSum->getTimeVoxelPt()[0], 2.0);
  ASSERT_EQ(CSrcSnsSpctmPrcsqv::_11Sam2SumSelect(coded.get(), codedSum.get()), 1);
  const double* cs = codedSum->getTimeVoxelPt();
  EXPECT_EQ(cs[0], 3.0);
  EXPECT_EQ(cs[2], -9.0) << "|-9| > |4|";
  EXPECT_EQ(cs[5], 20.0) << "|-9| < |20|";
  auto plainSum = imageOf(1, 2, 3, 0, [](int64_t, int64_t, int64_t) { return 0.5; });
  ASSERT_EQ(CSrcSnsSpctmPrcsqv::_11Sam2SumSelect(plain.get(), plainSum.get()), 1);
  EXPECT_EQ(plainSum->getTimeVoxelPt()[5], 0.5 + 1.0 + 1 + 2);
  // A sum of more slices takes the image into its first slices; one of fewer is refused.
  auto longSum = imageOf(3, 2, 3, 0, [](int64_t, int64_t, int64_t) { return 0.5; });
  ASSERT_EQ(CSrcSnsSpctmPrcsqv::_11Sam2SumCGCQ(plain.get(), longSum.get()), 1);
  EXPECT_EQ(longSum->getTimeVoxelPt()[5], 0.5 + 1.0 + 1 + 2);
  EXPECT_EQ(longSum->getTimeVoxelPt()[6], 0.5) << "slice 1 untouched";
  auto codedLong = imageOf(2, 2, 3, 1, [](int64_t, int64_t, int64_t) { return 0.0; });
  ASSERT_EQ(CSrcSnsSpctmPrcsqv::_11Sam2SumCGCQF(coded.get(), codedLong.get()), 1);
  EXPECT_EQ(codedLong->getTimeVoxelPt()[0], 1.0);
  EXPECT_EQ(CSrcSnsSpctmPrcsqv::_11Sam2SumCGCQ(longSum.get(), plain.get()), 0);

  // Active minus control: control 1, 2, 3, 6 over 4 slices, active 10: 7 in every slice.
  const double control[4] = {1, 2, 3, 6};
  auto ctl = imageOf(4, 2, 2, 0, [&](int64_t s, int64_t, int64_t) { return control[s]; });
  auto act = imageOf(3, 2, 2, 0, [](int64_t, int64_t, int64_t) { return 10.0; });
  auto out = imageOf(3, 2, 2, 0, [](int64_t, int64_t, int64_t) { return -1.0; });
  ASSERT_EQ(CSrcSnsSpctmPrcsqv::_10ActCtlSubSelect(act.get(), ctl.get(), out.get()), 1);
  const double* o = out->getTimeVoxelPt();
  EXPECT_TRUE(std::all_of(o, o + 12, [](double x) { return x == 7.0; }));
  EXPECT_EQ(out->notes, CString("NoneActive-Control substract\n")) << "appended to a new image's notes";
  act->valueKind = ctl->valueKind = out->valueKind = 1;
  out = imageOf(3, 2, 2, 1, [](int64_t, int64_t, int64_t) { return -1.0; });
  ASSERT_EQ(CSrcSnsSpctmPrcsqv::_10ActCtlSubSelect(act.get(), ctl.get(), out.get()), 1);
  EXPECT_EQ(out->getTimeVoxelPt()[0], 7.0);
  EXPECT_EQ(out->getTimeVoxelPt()[1], -1.0) << "the code is not written";
  EXPECT_EQ(out->notes, CString("None")) << "nothing appended";
  ctl->valueKind = 0;
  EXPECT_EQ(CSrcSnsSpctmPrcsqv::_10ActCtlSubSelect(act.get(), ctl.get(), out.get()), 0);

  // Attachment: the label names the image, which is focused over all its slices.
  CMDTrialqv trial;
  auto second = imageOf(2, 2, 3, 0, [](int64_t s, int64_t, int64_t) { return s == 1 ? 5.0 : 0.0; });
  CVolumSourcImagqv* attached = second.get();
  ASSERT_EQ(p.addNewFnctVlum2Trial(second.release(), &trial, CString("SrcWave")), 1);
  EXPECT_EQ(attached->getSamName(), CString("SrcWave"));
  EXPECT_EQ(attached->showHigh[0], 5.0) << "the display range covers every slice";

  // Code-frequency image of 3 values: codes in value 0, frequencies in value 1; the least code
  // starts from value 1 of the first voxel and the frequency range from its value 2 (7), so
  // every frequency is lowered by the least code 5 and the range runs from 7 to 21.
  auto codes = imageOf(2, 2, 3, 0, [](int64_t s, int64_t v, int64_t k) {
    return k == 0 ? 5.0 + s + v : (k == 1 ? 10.0 * (s + 1) + v : 7.0);
  });
  CVolumSourcImagqv* cf = codes.get();
  ASSERT_EQ(p._12CodeFreqStoreImagMFA(codes.release(), &trial), 1);
  const double lowered[4] = {10.0 - 5.0, 11.0 - 5.0, 20.0 - 5.0, 21.0 - 5.0};
  for (int64_t x = 0; x < 4; ++x) {
    EXPECT_EQ(cf->getTimeVoxelPt()[x * 3 + 1], lowered[x]) << "voxel record " << x;
    EXPECT_EQ(cf->getTimeVoxelPt()[x * 3 + 2], 7.0) << "the last value stays";
  }
  double low = 0.0, high = 0.0;
  cf->getFreqRange(low, high);
  EXPECT_EQ(low, 7.0);
  EXPECT_EQ(high, 21.0);
  EXPECT_EQ(cf->notes, CString("NoneCode Gof Freq"));

  // The labelled attach to a work trial hands the trial back and answers 1 also without an image.
  EXPECT_EQ(p._99addSamACX2wkVtTrl(nullptr, &trial, 3), 1);
  EXPECT_EQ(p._99addSamACX2wkVtTrl(nullptr, nullptr, 3), 0);
  p.trialSelectMode = 1;
  auto summed = imageOf(1, 2, 3, 0, [](int64_t, int64_t, int64_t) { return 1.0; });
  CVolumSourcImagqv* s = summed.get();
  ASSERT_EQ(p._99addSamACX2wkVtTrl(summed.release(), &trial, 3), 1);
  EXPECT_EQ(s->notes, CString("NoneAll 3 trl summational image"));
  EXPECT_EQ(s->getSamName(), CString("All"));
}

// setParams takes the other pipeline's settings and references, its own among them and the
// amplitude matcher's settings; the kernel bank, the image functions and what the pipeline does
// not take stay the copy's.
TEST(SrcSnsSpctmPrcs, SetParamsKeepsTheCopysKernelsAndImageFunctions) {
  CSrcSnsSpctmPrcsqv p, q;
  EXPECT_EQ(p.setParams(static_cast<const CSrcSnsSpctmPrcsqv*>(nullptr)), 0);
  double re[2] = {1, 2}, im[2] = {0, 1};
  double* rp[1] = {re};
  double* ip[1] = {im};
  ASSERT_EQ(p.setFirKernel(1, 2, rp, ip, 1), 1);
  std::atomic<int32_t> stop{0};
  CString text;
  CWnd parent;
  q.setSrcScnAlg(1, 1);
  q.stopFlag = &stop;
  q.infoText = &text;
  q.parentWnd = &parent;
  q.goodSensorsOnly = 0;
  q.accumulate = 1;
  q.trialSelectMode = 2;
  q.lfPickImage = &CSrcSnsSpctmPrcsqv::ldfPickSns_SrcMomPowSI;
  // The matcher's settings travel; the inverse operator, information window, host references,
  // scan kind and image type stay the copy's.
  q.ampMatch.m_nKeySns = 17;
  q.ampMatch.m_bPickSns = 0;
  CDialog dialog;
  int host = 0;
  q.infDialog = &dialog;
  q.hostRefs[0] = &host;
  q.scanKind = 2;
  q.imageType = 1;
  q.inverse.m_nInvType = p.inverse.m_nInvType + 1;
  ASSERT_EQ(p.setParams(&q), 1);
  EXPECT_EQ(p.ampMatch.m_nKeySns, 17);
  EXPECT_EQ(p.ampMatch.m_bPickSns, 0);
  EXPECT_EQ(p.infDialog, nullptr);
  EXPECT_EQ(p.hostRefs[0], nullptr);
  EXPECT_EQ(p.scanKind, 0);
  EXPECT_EQ(p.imageType, 0);
  EXPECT_NE(p.inverse.m_nInvType, q.inverse.m_nInvType);
  EXPECT_EQ(p.scanAlg[0], 1);
  EXPECT_EQ(p.scanAlg[1], 1);
  EXPECT_EQ(p.stopFlag, &stop);
  EXPECT_EQ(p.infoText, &text);
  EXPECT_EQ(p.parentWnd, &parent);
  EXPECT_EQ(p.goodSensorsOnly, 0);
  EXPECT_EQ(p.accumulate, 1);
  EXPECT_EQ(p.trialSelectMode, 2);
  EXPECT_EQ(p.knlRows, 1);
  EXPECT_EQ(p.knlTaps, 2);
  EXPECT_TRUE(p.lfPickImage == &CSrcSnsSpctmPrcsqv::ldfPickSns_SrcBcmPowSI);
}

// The further power variant: means and squared largest values of (re2 + im2) / 2, re2 and im2
// over the frequencies, by the RMS of the picked sensors' window sample, which becomes the row's
// time norm; value 6 the frequency of the largest first measure.
TEST(SrcSnsSpctmPrcs, TheFurtherPowerVariantOnTheSourceSpectra) {
  GoldenScene s;
  s.build();
  CSrcSnsSpctmPrcsqv& p = s.p;
  ASSERT_EQ(p.prepareTrialSpectra(&s.trial), 1);
  std::vector<double> out(21, -1.0);
  int count = 21;
  EXPECT_EQ(p._07SIpower_SrcSpctmSpatialFlt(1, 0, count, out.data()), 0) << "the spectra are not held";
  ASSERT_EQ(p._07cGetSrcSpctm4LfSpctmFilteMsst(1), 1);
  const int64_t R = g::kWin1 - g::kWin0 + 1, F = g::kFreqs, S = g::kSensors;
  for (const int64_t j : {int64_t{0}, R / 2, R - 1}) {
    SCOPED_TRACE(testing::Message() << "row " << j);
    ASSERT_EQ(p._07SIpower_SrcSpctmSpatialFlt(1, j, count, out.data()), 1);
    double sq = 0.0;
    for (int64_t k = 0; k < S; ++k) {
      const double x = g::kTrial[k * g::kSamples + g::kWin0 + j] / p.trialNorm;
      sq += x * x;
    }
    const double norm = std::sqrt(sq / static_cast<double>(S));
    EXPECT_NEAR(p.work.timeNorm[j], norm, 1e-12 * norm);
    double mean[3] = {0, 0, 0}, big[3] = {0, 0, 0};
    int64_t at = 0;
    for (int64_t r = 0; r < F; ++r) {
      double a2 = 0, b2 = 0;
      for (int64_t c = 0; c < p.work.components; ++c) {
        a2 += std::pow(p.work.srcRe[p.work.at(c, j, r)], 2);
        b2 += std::pow(p.work.srcIm[p.work.at(c, j, r)], 2);
      }
      const double m[3] = {(a2 + b2) / 2, a2, b2};
      if (m[0] > big[0]) at = r;
      for (int k = 0; k < 3; ++k) mean[k] += m[k] / F, big[k] = std::max(big[k], m[k]);
    }
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(out[k], mean[k], 1e-12 * mean[k]);
      EXPECT_NEAR(out[3 + k], big[k] * big[k] / norm, 1e-12 * big[k] * big[k] / norm);
    }
    EXPECT_EQ(out[6], static_cast<double>(at));
    for (int k = 7; k < 21; ++k) EXPECT_EQ(out[k], 0.0);
  }
  int few = 6;
  EXPECT_EQ(p._07SIpower_SrcSpctmSpatialFlt(1, 0, few, out.data()), 0);
}

TEST(SrcSnsSpctmPrcs, Defaults) {
  CSrcSnsSpctmPrcsqv p;
  EXPECT_EQ(p.goodSensorsOnly, 0) << "every channel with a wave takes part until the front end says otherwise";
  EXPECT_EQ(p.referenceSensors, 0);
  EXPECT_EQ(p.goodTrialsOnly, 1);
  EXPECT_EQ(p.valuesPerVoxel, 21);
  EXPECT_EQ(p.srcTimeSlices, 1);
  EXPECT_EQ(p.methodNote, CString("PkSns:1 SF:1"));
  EXPECT_EQ(p.progressPrefix, CString("Unknown"));
}

// The bank goes to the inverse data through the named step as well: every voxel's spectral
// lead-field records are its picked lead fields times the bank.
TEST(SrcSnsSpctmPrcs, TheKernelStepTakesAGivenBank) {
  GoldenScene s;
  s.build();
  CSrcSnsSpctmPrcsqv& p = s.p;
  EXPECT_EQ(p.setFirKnl2InvSrcSnsLf(0, g::kTaps, s.re.data(), s.im.data()), 0);
  EXPECT_EQ(p.setFirKnl2InvSrcSnsLf(g::kFreqs, g::kTaps, nullptr, s.im.data()), 0);
  ASSERT_EQ(p.setFirKnl2InvSrcSnsLf(g::kFreqs, g::kTaps, s.re.data(), s.im.data()), 1);
  EXPECT_EQ(p.progressPrefix, CString("Set Source Spectral Kernel: "));
  CMDataInvSrcWaveqv* inv = p.getInvSpctm(false);
  for (int64_t v = 0; v < 2; ++v) {
    CFISrcSnsLfdSrcWave* kernels = inv->getVxlSnsLfSpctm4VxlID(v);
    const CFISrcSnsLf* picked = inv->getVxlSnsLf4VxlID(v);
    ASSERT_NE(kernels, nullptr);
    for (int64_t j : {int64_t{0}, static_cast<int64_t>(g::kSensors) - 1})
      for (int64_t c = 0; c < 3; ++c)
        for (int64_t r : {int64_t{0}, static_cast<int64_t>(g::kFreqs) - 1})
          for (int64_t k : {0, 1}) {
            const double lf = picked->snsLf[j].getLf(c);
            EXPECT_DOUBLE_EQ(kernels->getSnsLfSrcWave(j)->getLfSpctmRe(c, r, k), lf * g::kKernelRe[r * g::kTaps + k]);
            EXPECT_DOUBLE_EQ(kernels->getSnsLfSrcWave(j)->getLfSpctmIm(c, r, k), lf * g::kKernelIm[r * g::kTaps + k]);
          }
  }
}

// One voxel's lead-field kernels go only into an entry of the voxel's sizes, which keeps them
// otherwise; each sensor's entry takes its channel, sensor and partner-channel indexes.
TEST(SrcSnsSpctmPrcs, VoxelKernelsNeedAnEntryOfTheirSizes) {
  double re[2][3] = {{1, 2, 3}, {0.5, -1, 2}}, im[2][3] = {{0, 1, -1}, {2, 0, 1}};
  double* rp[2] = {re[0], re[1]};
  double* ip[2] = {im[0], im[1]};
  CFISrcSnsLf picked;
  ASSERT_EQ(picked.initSnsLfx(2, 3), 1);
  for (int s = 0; s < 2; ++s) {
    picked.snsLf[s].chnlID = 5 + s;
    picked.snsLf[s].snsID = 20 + s;
    picked.snsLf[s].chnlID2 = 40 + s;
    for (int c = 0; c < 3; ++c) picked.snsLf[s].setLf(c, 1.0 + s + c);
  }
  struct Case {
    const char* name;
    int64_t sensors, components, rows, taps;
    int expect;
  } cases[] = {{"the voxel's sizes", 2, 3, 2, 3, 1},
               {"more sensors", 3, 3, 2, 3, 0},
               {"fewer components", 2, 2, 2, 3, 0},
               {"other taps", 2, 3, 2, 4, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CFISrcSnsLfdSrcWave out;
    ASSERT_EQ(out.initSnsLfxSpctm(c.sensors, c.components, c.rows, c.taps), 1);
    EXPECT_EQ(CSrcSnsSpctmPrcsqv::srcSnsLfd2Spctm(&picked, &out, 2, 3, rp, ip), c.expect);
    EXPECT_EQ(out.waves[0].numLf, c.components) << "the entry keeps its sizes";
    EXPECT_EQ(out.waves[0].columns, c.taps);
    if (c.expect) {
      for (int s = 0; s < 2; ++s) {
        EXPECT_EQ(out.waves[s].ids[0], 5 + s);
        EXPECT_EQ(out.waves[s].ids[1], 20 + s);
        EXPECT_EQ(out.waves[s].ids[2], 40 + s);
      }
      EXPECT_DOUBLE_EQ(out.waves[1].getLfSpctmRe(2, 1, 2), (1.0 + 1 + 2) * re[1][2]);
    }
  }
}
