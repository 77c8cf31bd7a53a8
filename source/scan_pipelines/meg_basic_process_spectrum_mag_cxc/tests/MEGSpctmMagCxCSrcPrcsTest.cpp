#include "source/scan_pipelines/meg_basic_process_spectrum_mag_cxc/MEGSpctmMagCxCSrcPrcs.h"

#include "source/cai_engines/source_scan_basic_process/VoxelPass.h"
#include "source/scan_pipelines/meg_basic_process_cxc/tests/InfoDialogStandIn.h"
#include "source/scan_pipelines/meg_basic_process_spectrum_mag_cxc/tests/SmagCxcRig.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "testsupport/TestSupport.h"
#include "core/markers/MarkerData.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "analysis/spectral_post/micro_setting/DlgMicroCwtSettings.h"
#include "dsp/transforms/CwtData01CMorlet06Cmp.h"

#include "source/solver_core/meg/MDataTimeInverse.h"

#include <gtest/gtest.h>

#include <cstdint>

#include <algorithm>
#include <cmath>
#include <complex>
#include <fstream>
#include <sstream>
#include <string>
#include <memory>
#include <vector>

using smagcxc::Rig;

namespace {

double maxAbs(const std::vector<double>& v) {
  double m = 0;
  for (double x : v) m = std::max(m, std::abs(x));
  return m;
}

// The voxel with the largest value p summed over the rows.
int64_t peakOf(const std::vector<std::vector<double>>& values, int64_t p, int64_t P) {
  int64_t best = -1;
  double top = -1e300;
  for (size_t v = 0; v < values.size(); ++v) {
    if (values[v].empty()) continue;
    double s = 0;
    for (size_t j = 0; j * P < values[v].size(); ++j) s += values[v][j * P + p];
    if (s > top) {
      top = s;
      best = static_cast<int64_t>(v);
    }
  }
  return best;
}

}  // namespace

TEST(SpctmMagCxCWindows, LongWindowsAskAndBadWindowsAreRefused) {
  struct Case {
    const char* name;
    int64_t begin, end;
    int quiet;
    int answer;  // to the accumulation question
    int64_t storeMode;
    int expect;
    int64_t storeAfter;
    const char* message;
  };
  const Case cases[] = {
      {"12000 points in real time", 0, 11999, 0, IDYES, 0, 1, 0, ""},
      {"12001 quiet switches to accumulation", 0, 12000, 1, IDYES, 0, 1, 1, ""},
      {"12001 asked, Yes", 0, 12000, 0, IDYES, 0, 1, 1,
       "The data size (12000) is too big for real-time source scan, use accumulation instead?"},
      {"12001 asked, No keeps real time", 0, 12000, 0, IDNO, 0, 1, 0,
       "The data size (12000) is too big for real-time source scan, use accumulation instead?"},
      {"end before begin, quiet", 5, 4, 1, IDYES, 0, 0, 0, "Too few selections for source scan!"},
      {"end before begin", 5, 4, 0, IDYES, 0, 0, 0, "Too few selections for source scan!"},
      {"store mode 2", 0, 9, 0, IDYES, 2, 0, 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::MessageBoxRecorder boxes;
    boxes.answer(c.answer);
    CMEGSpctmMagCxCSrcPrcsqv p;
    p.windows[0].begin = c.begin;
    p.windows[0].end = c.end;
    p.storeMode = c.storeMode;
    p.accumulationPoints = 100;
    EXPECT_EQ(p.checkSelectBE4ScanStor(c.quiet), c.expect);
    EXPECT_EQ(p.storeMode, c.storeAfter);
    EXPECT_EQ(boxes.last(), CString(c.message));
    if (c.expect) {
      EXPECT_EQ(p.windows[0].timeCount, c.storeAfter == 1 ? 100 : c.end - c.begin + 1);
    }
  }
  // A refused window is switched off; inactive windows get no points.
  CMEGSpctmMagCxCSrcPrcsqv p;
  p.autoConfirm = 1;
  p.windows[1].active = 1;
  p.windows[1].begin = 3;
  p.windows[1].end = 2;
  EXPECT_EQ(p.checkSelectBE4ScanStor(1), 0);
  EXPECT_EQ(p.windows[1].active, 0);
  EXPECT_EQ(p.windows[2].points, 0);
}

// A window of 6 points is refused before the analyser is asked; 7 points pass to its run check.
TEST(SpctmMagCxCWindows, TransformNeedsSevenPoints) {
  for (const int64_t points : {int64_t{6}, int64_t{7}}) {
    testsupport::MessageBoxRecorder boxes;
    CMEGSpctmMagCxCSrcPrcsqv p;
    p.autoConfirm = 1;
    p.windows[0].begin = 0;
    p.windows[0].end = 299;
    ASSERT_EQ(tfsetup::setupMorlet(p, 600.0, {20.0, 30.0, 2, 3.0, false}), 1);
    p.windows[0].end = points - 1;
    EXPECT_EQ(p.checkTimeFreqSettings(), points >= 7 ? 1 : 0) << points;
    EXPECT_EQ(p.lastMessage, CString(points >= 7 ? "" : "The selected time data points seem too small for time-frequency transform!?"));
  }
}

TEST(SpctmMagCxCSlots, OperatorCodesFollowScanAndSubMode) {
  struct Case {
    int mode, sub, expect, c0, c1, c2;
  };
  const Case cases[] = {{0, 7, 1, 3, -1, -1}, {1, 0, 1, 3, -1, -1}, {1, 1, 1, 5, -1, -1}, {1, 2, 1, 6, -1, -1},
                        {1, 7, 1, 8, -1, -1}, {2, 0, 1, 3, 5, -1},  {2, 3, 1, 3, 6, -1},  {3, 0, 0, 3, -1, -1}};
  for (const Case& c : cases) {
    CMEGSpctmMagCxCSrcPrcsqv p;
    p.scanMode = c.mode;
    p.setCxcSrcScanImgType(-1);
    EXPECT_EQ(p.cxcSubMode, 1);
    p.setCxcSrcScanImgType(c.sub);
    EXPECT_EQ(p.checkInitDataInvAmpCxc(), c.expect) << c.mode << " " << c.sub;
    EXPECT_EQ(p.slotCodes[0], c.c0);
    EXPECT_EQ(p.slotCodes[1], c.c1);
    EXPECT_EQ(p.slotCodes[2], c.c2);
  }
  const int kinds[10] = {-1, -1, -1, 0, -1, 1, 2, -1, 3, 4};  // codes 0, 1, 2, 4, 7 mix kinds
  for (int code = 0; code < 10; ++code) EXPECT_EQ(CMEGSpctmMagCxCSrcPrcsqv::pairKindOfCode(code), kinds[code]);
  EXPECT_EQ(CMEGSpctmMagCxCSrcPrcsqv::pairKindOfCode(10), -1);
  EXPECT_EQ(CMEGSpctmMagCxCSrcPrcsqv::pairKindOfCode(-1), -1);
}

// The trial's spectra are those of the wavelet analyser's transform: mne's tfr_array_morlet of
// the window's samples (each frequency scaled to the analyser's kernel) at the rows whose whole
// kernel lies in the window, from the border less one on.
TEST(SpctmMagCxCSpectra, MorletSpectraMatchMne) {
  Rig rig;
  const inversefixture::Fixture& f = smagcxc::fixture();
  ASSERT_TRUE(f.ok());
  CMEGSpctmMagCxCSrcPrcsqv p;
  rig.setup(p);
  ASSERT_EQ(p.computeAllFwdSnsSpctm(&rig.trial, 0), 1);
  EXPECT_EQ(p.cwtAnalyser.channelsComputed, rig.S) << "the analyser ran once on every sensor";
  int64_t T = 0, F = 0;
  ASSERT_EQ(p.getComputedSpctmSize(T, F), 1);
  const int64_t offset = p.getComputedSpctmOffset();
  EXPECT_EQ(offset, p.getSpctmKBorder() - 1);
  EXPECT_EQ(offset, 80) << "the 18 Hz wavelet of 3 cycles at 600 Hz reaches 79 samples each side";
  const std::vector<int64_t> shape = f.shape("tfr");  // sensors/4 x F x window samples x 2
  ASSERT_EQ(T, shape[2] - 2 * offset);
  ASSERT_EQ(p.checkSelectBE4ScanStor(1), 1);
  EXPECT_EQ(T, p.windows[0].timeCount) << "the window check's time count";
  ASSERT_EQ(F, shape[1]);
  const double* g = f.values("tfr");
  double peak = 0, worst = 0;
  for (int64_t i = 0; i < shape[0]; ++i)
    for (int64_t b = 0; b < F; ++b)
      for (int64_t t = 0; t < T; ++t) {
        const double* ref = g + ((i * F + b) * shape[2] + offset + t) * 2;
        peak = std::max(peak, std::hypot(ref[0], ref[1]));
        worst = std::max(worst, std::hypot(p.spectrumRe(4 * i, t, b) - ref[0], p.spectrumIm(4 * i, t, b) - ref[1]));
      }
  EXPECT_GT(peak, 0);
  EXPECT_LE(worst, 1e-10 * peak);
  // The trial holds them: every forward sensor's channel as its active spectrum (the magnitude
  // plane too), and the active spectral header says how they were made.
  for (int64_t s : {int64_t{0}, rig.S / 2, rig.S - 1}) {
    const int64_t c = p.fwdData->getVoxSnsLfx()[0].snsLf[s].chnlID;
    const CSpctmChnlqv* spectrum = rig.trial.getChannel(static_cast<int>(c))->getSpctmChnl(false, 0);
    ASSERT_NE(spectrum, nullptr) << s;
    INT64 tp = 0, fp = 0;
    const double* re = spectrum->getSpctmDataPtr(0, &tp, &fp);
    const double* im = spectrum->getSpctmDataPtr(1);
    const double* mag = spectrum->getSpctmDataPtr(2);
    ASSERT_TRUE(re != nullptr && im != nullptr && mag != nullptr);
    ASSERT_EQ(tp, T);
    ASSERT_EQ(fp, F);
    for (int64_t t : {int64_t{0}, T - 1})
      for (int64_t b = 0; b < F; ++b) {
        EXPECT_EQ(re[t * F + b], p.spectrumRe(s, t, b));
        EXPECT_EQ(im[t * F + b], p.spectrumIm(s, t, b));
        EXPECT_DOUBLE_EQ(mag[t * F + b], std::hypot(p.spectrumRe(s, t, b), p.spectrumIm(s, t, b)));
      }
  }
  const CSpctmTrialqv* head = rig.trial.getSpctmTrial(false, 0);
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->m_timePt, T);
  EXPECT_EQ(head->m_freqPt, F);
  EXPECT_EQ(head->m_winBegin, p.windows[0].begin);
  EXPECT_EQ(head->m_winEnd, p.windows[0].end);
  EXPECT_EQ(head->m_beginOffset, offset) << "row 0 is sample winBegin + offset";
  EXPECT_EQ(rig.trial.getSpctmTimePt(0, 0), smagcxc::kBegin + offset);
  EXPECT_EQ(head->m_analysisValue, rig.S);
  EXPECT_DOUBLE_EQ(head->m_freqLow, rig.freqs.front());
  EXPECT_DOUBLE_EQ(head->m_freqHigh, rig.freqs.back());
  EXPECT_DOUBLE_EQ(head->m_freqStep, rig.freqs[1] - rig.freqs[0]);
  EXPECT_EQ(rig.trial.getSpctmTrial(false, 1), nullptr) << "the control class is not touched";
  // A class other than 0 to 2 gets no header.
  EXPECT_EQ(p.setCwtData2Trial(p.cwtAnalyser.getUsedCwtData(), &rig.trial, 3, 0, 1, 1, true), 0);

  // The control window's spectra go to the control spectra; the active ones stay.
  const int64_t s0 = 5, c0 = p.fwdData->getVoxSnsLfx()[0].snsLf[s0].chnlID;
  const double active = rig.trial.getChannel(static_cast<int>(c0))->getSpctmChnl(false, 0)->getSpctmDataPtr(0)[F + 1];
  p.windows[1].active = 1;
  p.windows[1].begin = smagcxc::kBegin + 8;
  p.windows[1].end = smagcxc::kEnd + 8;
  ASSERT_EQ(p.computeAllFwdSnsSpctm(&rig.trial, 1), 1);
  const CSpctmChnlqv* control = rig.trial.getChannel(static_cast<int>(c0))->getSpctmChnl(false, 1);
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->getSpctmDataPtr(0)[F + 1], p.spectrumRe(s0, 1, 1));
  EXPECT_EQ(rig.trial.getChannel(static_cast<int>(c0))->getSpctmChnl(false, 0)->getSpctmDataPtr(0)[F + 1], active);
  EXPECT_NE(active, p.spectrumRe(s0, 1, 1));
  ASSERT_NE(rig.trial.getSpctmTrial(false, 1), nullptr);
  EXPECT_EQ(rig.trial.getSpctmTrial(false, 1)->m_winBegin, smagcxc::kBegin + 8);
  // A window past the samples or an end before its begin is refused.
  p.windows[1].active = 1;
  p.windows[1].begin = 150;
  p.windows[1].end = rig.N;
  EXPECT_EQ(p.computeAllFwdSnsSpctm(&rig.trial, 1), 0);
  p.windows[1].end = 149;
  EXPECT_EQ(p.computeAllFwdSnsSpctm(&rig.trial, 1), 0);
  EXPECT_EQ(p.lastMessage, CString(" data sample has not been initialized correctly!"));
  EXPECT_EQ(p.computeAllFwdSnsSpctm(&rig.trial, 2), 0);
}

// Without a trial the spectra are those of the dataset's current trial. A window that a mark moves
// before sample 0, or one lying wholly outside the samples with its end before its begin, is
// refused without a message.
TEST(SpctmMagCxCSpectra, CurrentTrialAndWindowsOutsideTheSamples) {
  Rig rig;
  CMEGDataqv data;
  ASSERT_EQ(data.initMEGData(1, static_cast<int>(rig.S), rig.N), 1);
  CMDTrialqv* current = data.getTrialqv(0);
  ASSERT_NE(current, nullptr);
  for (int c = 0; c < rig.S; ++c)
    std::copy(rig.trial.getChannel(c)->getDataWave(), rig.trial.getChannel(c)->getDataWave() + rig.N,
              current->getChannel(c)->getDataWave());
  CMEGSpctmMagCxCSrcPrcsqv p;
  rig.setup(p);
  p.megData = &data;
  ASSERT_EQ(p.computeAllFwdSnsSpctm(nullptr, 0), 1);
  EXPECT_NE(current->getSpctmTrial(false, 0), nullptr) << "the current trial holds the spectra";
  const double re = p.spectrumRe(3, 7, 1);
  ASSERT_EQ(p.computeAllFwdSnsSpctm(&rig.trial, 0), 1);
  EXPECT_EQ(p.spectrumRe(3, 7, 1), re);
  p.megData = nullptr;

  // Trial 0 is marked at sample 0, trial 1 at 100: trial 0's window moves by 0 - 50.
  CMarkerData marks;
  marks.addClassifyTrial(0, 0, 0, 0, smagcxc::kRate, 0.0);
  marks.addClassifyTrial(1, 0, 100, 100, smagcxc::kRate, 0.0);
  p.markerData = &marks;
  p.useTriggerShift = 1;
  p.lastMessage.Empty();
  EXPECT_EQ(p.computeAllFwdSnsSpctm(&rig.trial, 0), 0);
  EXPECT_TRUE(p.lastMessage.IsEmpty()) << p.lastMessage.toUtf8();
  EXPECT_EQ(p.windows[0].begin, smagcxc::kBegin) << "the window is given back";
  p.useTriggerShift = 0;
  p.windows[0].begin = -10;
  p.windows[0].end = -20;
  EXPECT_EQ(p.computeAllFwdSnsSpctm(&rig.trial, 0), 0);
  EXPECT_TRUE(p.lastMessage.IsEmpty()) << p.lastMessage.toUtf8();
  // The transform check takes an argument it does not read.
  p.windows[0].begin = smagcxc::kBegin;
  p.windows[0].end = smagcxc::kEnd;
  EXPECT_EQ(p.checkTimeFreqSettings(7), p.checkTimeFreqSettings(0));
}

// A settings copy (a scan's) has no settings window: it runs the kernels of what its owner's
// window checked, and the owner's window reaches neither the copy nor a run. A run with padding
// gives every sample of the window a row, the owner's transform keeping the window's size.
TEST(SpctmMagCxCSpectra, ACopyRunsTheKernelsItsOwnerChecked) {
  Rig rig;
  CMEGSpctmMagCxCSrcPrcsqv p;
  rig.setup(p);
  ASSERT_EQ(p.checkTimeFreqSettings(), 1);
  testsupport::MessageBoxRecorder boxes;
  CMEGSpctmMagCxCSrcPrcsqv q;
  q.copySettingsFrom(p);
  EXPECT_EQ(q.cwtAnalyser.dialog, nullptr);
  ASSERT_EQ(q.checkTimeFreqSettings(), 1);
  EXPECT_TRUE(boxes.texts().empty());
  ASSERT_EQ(p.computeAllFwdSnsSpctm(&rig.trial, 0), 1);
  ASSERT_EQ(q.computeAllFwdSnsSpctm(&rig.trial, 0), 1);
  EXPECT_EQ(q.cwtAnalyser.channelsComputed, rig.S);
  int64_t T = 0, F = 0;
  ASSERT_EQ(q.getComputedSpctmSize(T, F), 1);
  for (int64_t s : {int64_t{0}, rig.S - 1})
    for (int64_t t : {int64_t{0}, T - 1}) EXPECT_EQ(q.spectrumIm(s, t, 2), p.spectrumIm(s, t, 2)) << s << " " << t;
  // Typed into the owner's window afterwards: the copy keeps its kernel.
  testsupport::typeInto(*p.cwtAnalyser.dialog, CDlgMicroCwtSettings::IDC_LOW, CString("19"));
  testsupport::clickButton(*p.cwtAnalyser.dialog, IDOK);
  EXPECT_DOUBLE_EQ(p.cwtAnalyser.getUsedCwtData()->m_freqLow, 19.0);
  EXPECT_DOUBLE_EQ(q.cwtAnalyser.getUsedCwtData()->m_freqLow, rig.freqs.front());
  // With the kernel border as padding every sample of the window has its row.
  const int64_t points = smagcxc::kEnd - smagcxc::kBegin + 1;
  ASSERT_EQ(q.computeAllFwdSnsSpctm(&rig.trial, 0, q.getSpctmKBorder()), 1);
  ASSERT_EQ(q.getComputedSpctmSize(T, F), 1);
  EXPECT_EQ(T, points);
  EXPECT_EQ(q.getComputedSpctmOffset(), 0);
  ASSERT_EQ(p.computeAllFwdSnsSpctm(&rig.trial, 0, 90), 1);
  ASSERT_EQ(p.getComputedSpctmSize(T, F), 1);
  EXPECT_EQ(T, points);
  EXPECT_EQ(p.cwtAnalyser.getUsedCwtData()->m_timeDataSize, points) << "the run had its own transform";
  // A copy of a pipeline whose analyser was never set up cannot run.
  CMEGSpctmMagCxCSrcPrcsqv none, copy;
  none.windows[0].end = 99;
  copy.copySettingsFrom(none);
  EXPECT_EQ(copy.checkTimeFreqSettings(), 0);
  EXPECT_EQ(boxes.last(), CString("CWT transformation has not been initialiazed!"));
}

// Two coupled sources at 20 Hz: the cross-spectral products Re(A conj(B)) over every sensor
// pair, solved linearly on the joint lead field of both sources, give the planted source
// covariance Re(M M^H) (coupling block included), as numpy's lstsq does.
TEST(SpctmMagCxCCovariance, CoupledSourcesRecoverThePlantedCovariance) {
  Rig rig;
  const inversefixture::Fixture& f = smagcxc::fixture();
  ASSERT_TRUE(f.ok());
  CMEGSpctmMagCxCSrcPrcsqv p;
  rig.setup(p);
  ASSERT_EQ(p.computeAllFwdSnsSpctm(&rig.trial, 0), 1);
  // The fixture's row 90 of the window.
  const int64_t S = rig.S, windowRow = 90, row = windowRow - p.getComputedSpctmOffset(), band = 1, C = 6;
  const double* lf = f.values("leadfields");
  std::vector<double> joint(static_cast<size_t>(S * C));
  for (int64_t j = 0; j < S; ++j)
    for (int k = 0; k < 3; ++k) {
      joint[static_cast<size_t>(j * C + k)] = lf[(smagcxc::kSources[0] * S + j) * 3 + k];
      joint[static_cast<size_t>(j * C + 3 + k)] = lf[(smagcxc::kSources[1] * S + j) * 3 + k];
    }
  std::vector<CMEGSpctmMagCxCSrcPrcsqv::Pair> pairs;
  std::vector<double> y, yi;
  for (int32_t a = 0; a < S; ++a)
    for (int32_t b = 0; b < S; ++b) {
      pairs.push_back({a, b});
      const std::complex<double> za(p.spectrumRe(a, row, band), p.spectrumIm(a, row, band));
      const std::complex<double> zb(p.spectrumRe(b, row, band), p.spectrumIm(b, row, band));
      y.push_back((za * std::conj(zb)).real());
      yi.push_back((za * std::conj(zb)).imag());
    }
  std::vector<double> Q, Qi;
  ASSERT_EQ(CMEGSpctmMagCxCSrcPrcsqv::solveSourceCovariance(joint.data(), S, C, pairs, y.data(), yi.data(), Q, Qi), 1);
  // Planted: M = (q_A c_A, q_B c_B) with c the sources' own Morlet coefficients from mne.
  const double* o = f.values("orient");
  const double* courses = f.values("courses");
  const int64_t F = f.shape("courses")[1], T = f.shape("courses")[2];
  std::complex<double> m[6];
  for (int s = 0; s < 2; ++s) {
    const double* c = courses + ((s * F + band) * T + windowRow) * 2;
    for (int k = 0; k < 3; ++k) m[3 * s + k] = o[3 * s + k] * std::complex<double>(c[0], c[1]);
  }
  std::vector<double> planted(36), plantedIm(36);
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 6; ++c) {
      planted[static_cast<size_t>(r * 6 + c)] = (m[r] * std::conj(m[c])).real();
      plantedIm[static_cast<size_t>(r * 6 + c)] = (m[r] * std::conj(m[c])).imag();
    }
  const double scale = maxAbs(planted);
  ASSERT_GT(scale, 0);
  const double* lstsq = f.values("q_lstsq");
  double worst = 0, worstNp = 0, worstIm = 0;
  for (size_t i = 0; i < 36; ++i) {
    worst = std::max(worst, std::abs(Q[i] - planted[i]));
    worstNp = std::max(worstNp, std::abs(Q[i] - lstsq[i]));
    worstIm = std::max(worstIm, std::abs(Qi[i] - plantedIm[i]));
  }
  EXPECT_LE(worst, 1e-9 * scale);
  EXPECT_LE(worstNp, 1e-9 * scale);
  EXPECT_LE(worstIm, 1e-9 * scale);
  // The coupling block is there: the sources are not independent.
  EXPECT_GT(std::abs(planted[0 * 6 + 3]) + std::abs(planted[1 * 6 + 4]), 1e-3 * scale);
  // Mismatched pairs are refused.
  pairs[0].a = static_cast<int32_t>(S);
  EXPECT_EQ(CMEGSpctmMagCxCSrcPrcsqv::solveSourceCovariance(joint.data(), S, C, pairs, y.data(), nullptr, Q, Qi), 0);
}

namespace {

// Scans every voxel of the rig over the computed rows; values per voxel (empty when refused).
std::vector<std::vector<double>> scanAll(CMEGSpctmMagCxCSrcPrcsqv& p, int64_t P, std::vector<std::vector<char>>* valid = nullptr) {
  int64_t T = 0, F = 0;
  p.getComputedSpctmSize(T, F);
  std::vector<std::vector<double>> out(static_cast<size_t>(p.numVoxels));
  for (int64_t v = 0; v < p.numVoxels; ++v) {
    std::vector<double> values(static_cast<size_t>(T * P));
    std::vector<char> ok;
    if (p.scanVoxelRows(v, T, P, values.data(), ok)) out[static_cast<size_t>(v)] = values;
    if (valid != nullptr) valid->push_back(ok);
  }
  return out;
}

}  // namespace

namespace {

// The samples of one tangential source with a rotating complex moment at 20 Hz (real and
// imaginary orientations differ), every sensor of the rig.
std::vector<double> rotatingSource(int64_t source) {
  const inversefixture::Fixture& f = smagcxc::fixture();
  const int64_t S = f.shape("leadfields")[1], N = f.shape("data")[1];
  const double* lf = f.values("leadfields");
  const double* pos = f.values("source_pos");
  const double r[3] = {pos[3 * source], pos[3 * source + 1], pos[3 * source + 2] - 0.04};
  auto tangential = [&](const double a[3], double size, double out[3]) {
    out[0] = r[1] * a[2] - r[2] * a[1];
    out[1] = r[2] * a[0] - r[0] * a[2];
    out[2] = r[0] * a[1] - r[1] * a[0];
    const double n = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2]);
    for (int k = 0; k < 3; ++k) out[k] *= size / n;
  };
  const double a1[3] = {1, 2, 3}, a2[3] = {-2, 1, 0.5};
  double q1[3], q2[3];
  tangential(a1, 1e-8, q1);
  tangential(a2, 6e-9, q2);
  std::vector<double> data(static_cast<size_t>(S * N));
  for (int64_t j = 0; j < S; ++j) {
    double b1 = 0, b2 = 0;
    for (int k = 0; k < 3; ++k) {
      b1 += lf[(source * S + j) * 3 + k] * q1[k];
      b2 += lf[(source * S + j) * 3 + k] * q2[k];
    }
    for (int64_t t = 0; t < N; ++t) {
      const double ph = 2 * M_PI * 20.0 * t / smagcxc::kRate;
      data[static_cast<size_t>(j * N + t)] = b1 * std::cos(ph) + b2 * std::sin(ph);
    }
  }
  return data;
}

}  // namespace

// One tangential source with a rotating complex moment (real and imaginary orientations differ):
// every mode, pair kind and data type finds it noise-free with a perfect fit (the matchers'
// goodness of fit, measure 5, at 100 % a frequency), magnitude included.
TEST(SpctmMagCxCScan, NoiseFreeSingleSourceIsFoundByEveryKind) {
  const inversefixture::Fixture& f = smagcxc::fixture();
  ASSERT_TRUE(f.ok());
  const int64_t source = 21;
  std::vector<double> data = rotatingSource(source);
  Rig rig(&data);
  struct Case {
    const char* name;
    int mode, sub, type;
    int64_t sensors;
  };
  const Case cases[] = {
      {"amplitude real", 0, 1, CMEGSpctmMagCxCSrcPrcsqv::kReal, 30},
      {"amplitude magnitude", 0, 1, CMEGSpctmMagCxCSrcPrcsqv::kMagnitude, 30},
      {"amplitude real and imaginary", 0, 1, CMEGSpctmMagCxCSrcPrcsqv::kRealImag, 30},
      {"difference, operate then pick", 1, 0, CMEGSpctmMagCxCSrcPrcsqv::kMagnitude, 8},
      {"sum", 1, 1, CMEGSpctmMagCxCSrcPrcsqv::kImag, 8},
      {"product of magnitudes", 1, 2, CMEGSpctmMagCxCSrcPrcsqv::kMagnitude, 12},
      {"product of real parts", 1, 2, CMEGSpctmMagCxCSrcPrcsqv::kReal, 12},
      {"windowed covariance", 1, 7, CMEGSpctmMagCxCSrcPrcsqv::kMagnitude, 12},
      {"mixed", 2, 1, CMEGSpctmMagCxCSrcPrcsqv::kMagnitude, 10},
  };
  const int64_t P = CMEGSpctmMagCxCSrcPrcsqv::kImageExtraValues + 6;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMEGSpctmMagCxCSrcPrcsqv p;
    rig.setup(p);
    p.scanMode = c.mode;
    p.cxcSubMode = c.sub;
    p.dataType = c.type;
    p.normaliseLeadFields = 0;
    p.ampSensors = 30;
    p.slotSensors[0] = p.slotSensors[1] = c.sensors;
    p.slotNormalSensors[0] = c.sensors;  // operate then pick keeps c.sensors^2 pairs (no vector count)
    ASSERT_EQ(p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 1);
    ASSERT_EQ(p.checkPatternMatchParam(), 1);
    ASSERT_EQ(p.computeAllFwdSnsSpctm(&rig.trial, 0), 1);
    std::vector<std::vector<char>> valid;
    const std::vector<std::vector<double>> values = scanAll(p, P, &valid);
    EXPECT_EQ(peakOf(values, 5, P), source);
    ASSERT_FALSE(values[source].empty());
    const int64_t F = static_cast<int64_t>(rig.freqs.size());
    int64_t T = 0, Fc = 0;
    ASSERT_EQ(p.getComputedSpctmSize(T, Fc), 1);
    // Mixed mode adds the amplitude part's measures and slot 0's; both spectral parts add their
    // beam matches.
    const double parts = c.mode == 2 ? 2.0 : c.mode == 0 && c.type == CMEGSpctmMagCxCSrcPrcsqv::kRealImag ? 2.0 : 1.0;
    for (int64_t j = 0; j < T; j += 6) {
      if (!valid[source][static_cast<size_t>(j)]) continue;
      EXPECT_NEAR(values[source][j * P + 5], 100.0 * F * parts, 1e-6) << "row " << j;
    }
  }
}

// Mixed mode's values are the amplitude part's measures plus slot 0's, measure by measure, with
// slot 0's count; slot 1 (the sums of "AmpSubAdd", the products of "AmpSubtim") adds nothing, so
// both image types give the same values.
TEST(SpctmMagCxCScan, MixedModeAddsTheAmplitudePartAndSlotZero) {
  Rig rig;
  const int64_t P = CMEGSpctmMagCxCSrcPrcsqv::kImageExtraValues + 6;
  auto scan = [&](int mode, int sub) {
    CMEGSpctmMagCxCSrcPrcsqv p;
    rig.setup(p);
    p.scanMode = mode;
    p.cxcSubMode = sub;
    p.dataType = CMEGSpctmMagCxCSrcPrcsqv::kMagnitude;
    p.normaliseLeadFields = 0;
    p.ampSensors = 30;
    p.slotSensors[0] = p.slotSensors[1] = 8;
    p.slotNormalSensors[0] = 8;
    EXPECT_EQ(p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 1);
    EXPECT_EQ(p.checkPatternMatchParam(), 1);
    EXPECT_EQ(p.computeAllFwdSnsSpctm(&rig.trial, 0), 1);
    return scanAll(p, P);
  };
  const auto amplitude = scan(0, 1), differences = scan(1, 0);
  const auto subAdd = scan(2, 0), subTim = scan(2, 1);
  size_t compared = 0;
  for (size_t v = 0; v < subAdd.size(); ++v) {
    if (subAdd[v].empty() || subTim[v].empty() || amplitude[v].empty() || differences[v].empty()) continue;
    for (size_t i = 0; i < subAdd[v].size(); ++i) {
      const double want = amplitude[v][i] + differences[v][i];
      ASSERT_NEAR(subAdd[v][i], want, 1e-9 * (1 + std::fabs(want))) << v << ", " << i;
      ASSERT_NEAR(subTim[v][i], want, 1e-9 * (1 + std::fabs(want))) << v << ", " << i;
      if (i % static_cast<size_t>(P) >= CSrcSnsAmpMatch::kResults) ASSERT_EQ(subAdd[v][i], 0.0) << v << ", " << i;
      compared += std::fabs(differences[v][i]) > 0 && std::fabs(amplitude[v][i]) > 0;
    }
  }
  EXPECT_GT(compared, 0u);
}

// The covariance windows score only rows with a whole window: W = 3 over T rows leaves the last two.
TEST(SpctmMagCxCScan, CovarianceWindowsScoreOnlyWholeWindows) {
  Rig rig;
  CMEGSpctmMagCxCSrcPrcsqv p;
  rig.setup(p);
  p.scanMode = 1;
  p.cxcSubMode = 7;
  p.dataType = CMEGSpctmMagCxCSrcPrcsqv::kReal;
  p.slotSensors[0] = 5;
  ASSERT_EQ(p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 1);
  ASSERT_EQ(p.checkPatternMatchParam(), 1);
  ASSERT_EQ(p.computeAllFwdSnsSpctm(&rig.trial, 0), 1);
  int64_t T = 0, F = 0;
  ASSERT_EQ(p.getComputedSpctmSize(T, F), 1);
  const int64_t P = CMEGSpctmMagCxCSrcPrcsqv::kImageExtraValues;
  std::vector<double> values(static_cast<size_t>(T * P));
  std::vector<char> valid;
  ASSERT_EQ(p.scanVoxelRows(3, T, P, values.data(), valid), 1);
  for (int64_t j = 0; j < T; ++j) EXPECT_EQ(valid[static_cast<size_t>(j)], j <= T - 3 ? 1 : 0) << j;
  auto rowSum = [&](int64_t j) {
    double sum = 0;
    for (int64_t k = 0; k < P; ++k) sum += std::fabs(values[static_cast<size_t>(j * P + k)]);
    return sum;
  };
  EXPECT_EQ(rowSum(T - 1), 0.0);
  EXPECT_GT(rowSum(T - 3), 0.0);
}

// Two coupled sources: the product scan of magnitudes (cross-spectral density) peaks on each
// source's side of the head.
TEST(SpctmMagCxCScan, CoupledSourcesPeakOnTheSources) {
  Rig rig;
  const inversefixture::Fixture& f = smagcxc::fixture();
  CMEGSpctmMagCxCSrcPrcsqv p;
  rig.setup(p);
  p.scanMode = 1;
  p.cxcSubMode = 2;
  p.dataType = CMEGSpctmMagCxCSrcPrcsqv::kMagnitude;
  p.slotSensors[0] = 12;
  ASSERT_EQ(p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 1);
  ASSERT_EQ(p.checkPatternMatchParam(), 1);
  ASSERT_EQ(p.computeAllFwdSnsSpctm(&rig.trial, 0), 1);
  const int64_t P = CMEGSpctmMagCxCSrcPrcsqv::kImageExtraValues + 6;
  const std::vector<std::vector<double>> values = scanAll(p, P);
  const double* pos = f.values("source_pos");
  auto dist = [&](int64_t a, int64_t b) {
    return std::sqrt(std::pow(pos[3 * a] - pos[3 * b], 2) + std::pow(pos[3 * a + 1] - pos[3 * b + 1], 2) +
                     std::pow(pos[3 * a + 2] - pos[3 * b + 2], 2));
  };
  for (int s = 0; s < 2; ++s) {
    const int64_t src = smagcxc::kSources[s], other = smagcxc::kSources[1 - s];
    // The best voxel among those nearer this source than the other.
    std::vector<std::vector<double>> side(values.size());
    for (size_t v = 0; v < values.size(); ++v)
      if (dist(static_cast<int64_t>(v), src) < dist(static_cast<int64_t>(v), other)) side[v] = values[v];
    EXPECT_EQ(peakOf(side, 5, P), src) << "source " << src;
  }
}

// The memory a scan needs is estimated before anything is allocated.
TEST(SpctmMagCxCMemory, RefusesBeyondTheAvailableMemory) {
  Rig rig;
  CMEGSpctmMagCxCSrcPrcsqv p;
  rig.setup(p);
  p.scanMode = 1;
  ASSERT_EQ(p.checkSelectBE4ScanStor(1), 1);
  srcscan::setMemoryLimitForTests(1000.0);
  CVolumSourcImagqv* image = p._91getSam4Default(18, -1);
  EXPECT_EQ(image, nullptr);
  EXPECT_NE(p.lastMessage.Find(CString("Not enough memory for the spectral-magnitude CxC source image")), -1);
  EXPECT_EQ(p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 0);
  EXPECT_TRUE(p.slotPairs[0].empty());
  EXPECT_EQ(p.checkScanMemory(18, 180, 3), 0);
  EXPECT_EQ(p.computeAllFwdSnsSpctm(&rig.trial, 0), 0);
  int64_t T = 0, F = 0;
  EXPECT_EQ(p.getComputedSpctmSize(T, F), 0);
  srcscan::setMemoryLimitForTests(0);
  std::unique_ptr<CVolumSourcImagqv> ok(p._91getSam4Default(18, -1));
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->getSizeWHD(), rig.V);
  EXPECT_EQ(ok->getTimeSliceTotal(), smagcxc::kEnd - smagcxc::kBegin + 1 - 2 * (p.getSpctmKBorder() - 1))
      << "the rows whose kernel lies in the window";
  // Picks: a count above the sensors or giving fewer than 2 pairs is refused with the message;
  // 2 sensors (4 pairs) are picked.
  // The counts are those of the inverse data the settings dialog edits.
  for (const int64_t k : {int64_t{1}, rig.S + 1}) {
    p.getInvTime(true)->m_nTotalSns = static_cast<int32_t>(k);
    EXPECT_EQ(p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 0);
    EXPECT_EQ(p.lastMessage, CString("Number of sensor-beam is out of range?!"));
  }
  p.getInvTime(true)->m_nTotalSns = 2;
  p.lastMessage = CString();
  EXPECT_EQ(p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 1);
  EXPECT_EQ(p.slotP[0], 4);
  // The amplitude pick takes no fewer than 3 sensors, without a message for 2.
  p.scanMode = 0;
  p.getInvTime(true)->m_nTotalSns = 2;
  EXPECT_EQ(p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 0);
  EXPECT_EQ(p.lastMessage, CString());
  p.getInvTime(true)->m_nTotalSns = 1;
  EXPECT_EQ(p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 0);
  EXPECT_EQ(p.lastMessage, CString("Number of sensor-beam is out of range?!"));
}

TEST(SpctmMagCxCSettings, SettingsText) {
  CMEGSpctmMagCxCSrcPrcsqv p;
  p.scanMode = 2;
  p.cxcSubMode = 0;
  p.resultTrialIndex = 4;
  p.matrixWork.m_nInvMethod = 2;
  p.svdFace.m_nSvdType = 1;
  EXPECT_EQ(p.getSettingInfo(), CString("Normal SrcSnsLfd for Inv:1 \nSource scan:2 0 \nMulti Trail 4 results:0 sum:1\n"
                                        "Mtx Inv type(MM:2 MN:2\nSVD type:1\n"));
  // With a marker class its trigger shifts close the text.
  CMarkerData marks;
  p.markerData = &marks;
  __int64 lo = 0, hi = 0, mean = 0;
  marks.getTrgPtsShft2Syn(lo, hi, mean);
  CString shift;
  shift.Format("triggering shift:%I64d %I64d:%I64d \n", lo, hi, mean);
  EXPECT_EQ(p.getSettingInfo().Right(shift.GetLength()), shift);
  // setParams copies both settings.
  CMEGSpctmMagCxCSrcPrcsqv q;
  ASSERT_EQ(q.setParams(&p), 1);
  EXPECT_EQ(q.matrixWork.m_nInvMethod, 2);
  EXPECT_EQ(q.svdFace.m_nSvdType, 1);
}

// Operate then pick keeps B x B pairs with B = C x vector count + normal count; pick then
// operate keeps K x K. Out-of-range sides are refused.
TEST(SpctmMagCxCScan, PairCountsOfThePickOrders) {
  Rig rig;
  struct Case {
    const char* name;
    int mode, sub;
    int64_t K, N, M, side;  // side 0: refused
    const char* progress;   // the prefix of the pick's progress texts
  };
  const Case cases[] = {
      {"operate then pick, defaults", 1, 0, 30, 30, 0, 30, "Leadfield Cxc operat-picking:"},
      {"operate then pick, vectors", 1, 0, 30, 4, 2, 3 * 2 + 4, "Leadfield Cxc operat-picking:"},
      {"operate then pick, too many", 1, 0, 5, 70, 1, 0, nullptr},
      {"pick then operate ignores N and M", 1, 2, 6, 70, 9, 6, "Leadfield Cxc pick-operating:"},
      {"amplitude pick", 0, 1, 6, 30, 0, 0, "Leadfield Amp pick-operating:"},
  };
  pipelinetest::CInfoDialogStandIn dialog(29779);
  ASSERT_TRUE(dialog.make());
  dialog.ShowWindow(SW_SHOW);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMEGSpctmMagCxCSrcPrcsqv p;
    rig.setup(p);
    CString text;
    p.infText = &text;
    p.infDialog = &dialog;
    dialog.texts.clear();
    dialog.copies.clear();
    p.scanMode = c.mode;
    p.cxcSubMode = c.sub;
    p.slotSensors[0] = c.K;
    p.slotNormalSensors[0] = c.N;
    p.slotVectorSensors[0] = c.M;
    p.ampSensors = 10;
    const bool ok = c.progress != nullptr;
    ASSERT_EQ(p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), ok ? 1 : 0);
    if (!ok) {
      EXPECT_EQ(p.lastMessage, CString("Number of sensor-beam is out of range?!"));
      continue;
    }
    // One progress text per voxel, "<prefix><voxels>-><voxel>".
    ASSERT_EQ(dialog.received(), static_cast<int>(rig.V));
    CString last;
    last.Format("%s%I64d->%I64d", c.progress, rig.V, rig.V - 1);
    EXPECT_EQ(dialog.texts.back(), last.toUtf8());
    if (c.mode == 0) continue;
    EXPECT_EQ(p.slotP[0], c.side * c.side);
    EXPECT_EQ(static_cast<int64_t>(p.slotPairs[0].size()), rig.V * c.side * c.side);
  }
}

namespace {
struct PickingPipeline : CMEGSpctmMagCxCSrcPrcsqv {
  using CMEGSpctmMagCxCSrcPrcsqv::_42aBsetSnsBeam4Invs_LfdCxcPikOpt;
  using CMEGSpctmMagCxCSrcPrcsqv::_42bBsetSnsBeam4Invs_LfdCxcOptPik;
};
}  // namespace

// Every operator code picks through cmpLfdCxcSelect: pick then operate gives the K x K pairs of
// the K strongest sensors with the kinds of the code's table by their places among them (b < a,
// b = a, b > a), operate then pick the strongest pair records of all S x S; the scan fits a slot
// of any mix of kinds, products beside differences and sums included.
TEST(SpctmMagCxCScan, EveryOperatorCodePicksWithItsPairKinds) {
  Rig rig;
  const int table[10][3] = {{0, 1, 2}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}, {0, 1, 0},
                            {1, 1, 1}, {2, 2, 2}, {1, 1, 2}, {3, 3, 3}, {4, 4, 4}};
  const int64_t K = 4, v = 7;
  for (int code = 0; code < 10; ++code) {
    SCOPED_TRACE(code);
    PickingPipeline p;
    rig.setup(p);
    p.scanMode = 1;
    ASSERT_EQ(p.checkInitDataInvAmpCxc(), 1);
    p.numVoxels = rig.V;
    p.numSensors = rig.S;
    p.numComponents = 3;
    p.slotSensors[0] = K;
    ASSERT_EQ(p._42aBsetSnsBeam4Invs_LfdCxcPikOpt(code, 0), 1);
    ASSERT_EQ(p.slotP[0], K * K);
    const CFISrcSnsLf& rec = rig.fwd.getVoxSnsLfx()[v];
    const std::vector<int64_t> order = cxc::strongestSensors(rec, K);
    const auto* pairs = p.slotPairs[0].data() + v * K * K;
    for (int64_t a = 0; a < K; ++a)
      for (int64_t b = 0; b < K; ++b) {
        const auto& pr = pairs[a * K + b];
        EXPECT_EQ(pr.a, order[static_cast<size_t>(a)]);
        EXPECT_EQ(pr.b, order[static_cast<size_t>(b)]);
        EXPECT_EQ(pr.kind, table[code][b < a ? 0 : b == a ? 1 : 2]) << a << " " << b;
      }
    // The scan of the voxel's K x K pairs: differences and sums in any mix (codes 1, 2, 4), and
    // products beside them (codes 0, 7), are fitted.
    ASSERT_EQ(p.computeAllFwdSnsSpctm(&rig.trial, 0), 1);
    int64_t T = 0, F = 0;
    ASSERT_EQ(p.getComputedSpctmSize(T, F), 1);
    std::vector<double> out(static_cast<size_t>(T * 24));
    std::vector<char> valid;
    p.slotCodes[0] = code;
    EXPECT_EQ(p.scanVoxelRows(v, T, 24, out.data(), valid), 1);
    // Operate then pick: the strongest records of the code's operator on all pairs.
    p.slotNormalSensors[0] = 3;
    p.slotVectorSensors[0] = 0;
    ASSERT_EQ(p._42bBsetSnsBeam4Invs_LfdCxcOptPik(code, 0), 1);
    EXPECT_EQ(p.progressPrefix, CString("Leadfield Cxc operat-picking:"));
    std::vector<CCxcPairRec> all;
    ASSERT_EQ(CMEGSpctmMagCxCSrcPrcsqv::cmpLfdCxcSelect(code, &rec, all), 1);
    const std::vector<int64_t> best = cxc::strongest(all, 9);
    for (int64_t i = 0; i < 9; ++i) {
      const CCxcPairRec& r = all[static_cast<size_t>(best[static_cast<size_t>(i)])];
      EXPECT_EQ(p.slotPairs[0][static_cast<size_t>(v * 9 + i)].a, r.posA);
      EXPECT_EQ(p.slotPairs[0][static_cast<size_t>(v * 9 + i)].kind, r.kind);
    }
  }
  std::vector<CCxcPairRec> none;
  EXPECT_EQ(CMEGSpctmMagCxCSrcPrcsqv::cmpLfdCxcSelect(10, &rig.fwd.getVoxSnsLfx()[0], none), 0);
  EXPECT_EQ(CMEGSpctmMagCxCSrcPrcsqv::srcSnsLfdCxC_TimAll(&rig.fwd.getVoxSnsLfx()[0], none), 1);
  EXPECT_EQ(none[1].kind, cxc::kProduct);
}

// The matchers after the picks: with the key-sensor switch on, 30 key pairs of 900 pass; 900
// key pairs turn the switch off once and answer 0, and the next set-up passes. The amplitude
// part likewise over its picked sensors: a key count of all 20 picks (fewer than the forward
// sensors) keeps the switch, one beyond them turns it off.
TEST(SpctmMagCxCScan, MatcherSetUpChecksTheKeyCountAgainstThePicks) {
  Rig rig;
  struct Case {
    int mode;
    int64_t key;
    int first, second;
  } cases[] = {{1, 30, 1, 1}, {1, 900, 0, 1}, {0, 10, 1, 1}, {0, 20, 1, 1}, {0, 21, 0, 1}, {2, 900, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " key " << c.key);
    CMEGSpctmMagCxCSrcPrcsqv p;
    rig.setup(p);
    p.scanMode = c.mode;
    p.cxcSubMode = 0;  // 30 x 30 pairs operated then picked
    p.ampSensors = 20;
    ASSERT_NE(p.getInvTime(true), nullptr);
    if (p.ampInverse) {
      p.ampInverse->m_nTotalSns = 20;
      p.ampInverse->m_nKeySns = c.key;
    }
    if (p.slotInverse[0]) p.slotInverse[0]->m_nKeySns = c.key;
    p.ampMatch.m_bPickSns = p.cxcMatch.m_bPickSns = 1;
    ASSERT_EQ(p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 1);
    EXPECT_EQ(p.checkPatternMatchParam(), c.first);
    EXPECT_EQ(p.checkPatternMatchParam(), c.second) << "the switch is off after a refusal";
  }
  // A new pipeline starts with the amplitude matcher's switch on and the pair matcher's off.
  CMEGSpctmMagCxCSrcPrcsqv fresh;
  EXPECT_EQ(fresh.ampMatch.m_bPickSns, 1);
  EXPECT_EQ(fresh.cxcMatch.m_bPickSns, 0);
  CMEGSpctmMagCxCSrcPrcsqv p;
  p.scanMode = 3;
  EXPECT_EQ(p.checkPatternMatchParam(), 0);
}

// The series operator against NumPy (scripts/make_series_operator_reference.py): differences,
// sums and products row by row; covariance (ddof 1) and correlation of windows of 4 every 2
// samples, one row per whole window; other kinds write nothing.
TEST(SpctmMagCxCScan, SeriesOperatorMatchesNumpy) {
  const double a[10] = {0.5, -1.25, 2.0, 3.5, -0.75, 1.0, 4.25, -2.5, 0.0, 1.5};
  const double b[10] = {1.0, 0.25, -0.5, 2.75, 3.0, -1.5, 0.5, 2.25, -3.0, 1.25};
  const std::vector<double> cov = {0.41666666666666663, -0.5, -1.265625};
  const std::vector<double> crl = {0.10467761506390166, -0.10276087584231296, -0.19739215089282736};
  CMEGSpctmMagCxCSrcPrcsqv p;
  p.covWindow = 4;
  p.covStep = 2;
  std::vector<std::vector<double>> m(8, std::vector<double>(2, -9.0));
  std::vector<double*> rows;
  for (auto& r : m) rows.push_back(r.data());
  for (int kind = 0; kind < 3; ++kind) {
    ASSERT_EQ(p.trlDataCxcOperator(kind, a, b, 1, 8, rows.data(), 1), 8);
    for (int k = 0; k < 8; ++k) {
      const double x = a[k + 1], y = b[k + 1];
      EXPECT_EQ(m[k][1], kind == 0 ? x - y : kind == 1 ? x + y : x * y) << kind << " " << k;
      EXPECT_EQ(m[k][0], -9.0);
    }
  }
  for (int kind = 3; kind < 5; ++kind) {
    const std::vector<double>& want = kind == 3 ? cov : crl;
    ASSERT_EQ(p.trlDataCxcOperator(kind, a, b, 1, 8, rows.data(), 0), static_cast<int64_t>(want.size()));
    for (size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(m[k][0], want[k], 1e-14) << kind << " " << k;
  }
  EXPECT_EQ(p.trlDataCxcOperator(5, a, b, 1, 8, rows.data(), 0), 0);
  EXPECT_EQ(p.trlDataCxcOperator(0, nullptr, b, 1, 8, rows.data(), 0), 0);
}

// setParams shares the references and copies the selection, slot and mode settings; null is refused.
TEST(SpctmMagCxCSettings, SetParamsCopiesTheSharedSettings) {
  CMEGSpctmMagCxCSrcPrcsqv a, b;
  CMDataForwardqv fwd;
  a.fwdData = &fwd;
  a.trialSelectMode = 2;
  a.scanMode = 2;
  a.cxcSubMode = 0;
  a.storeMode = 1;
  a.slotCodes[1] = 5;
  a.goodSensorsOnly = 0;
  a.multiTrialResults = 1;
  EXPECT_EQ(b.setParams(nullptr), 0);
  EXPECT_EQ(b.setParams(&a), 1);
  EXPECT_EQ(b.fwdData, &fwd);
  EXPECT_EQ(b.trialSelectMode, 2);
  EXPECT_EQ(b.scanMode, 2);
  EXPECT_EQ(b.cxcSubMode, 0);
  EXPECT_EQ(b.storeMode, 1);
  EXPECT_EQ(b.slotCodes[1], 5);
  EXPECT_EQ(b.goodSensorsOnly, 0);
  EXPECT_EQ(b.multiTrialResults, 1);
}

// The Gabor analyser's spectra, set up in its settings window (square window with normalised
// kernels and a padded window; Hann window with centred kernels and no padding), agree with the
// NumPy restatement of the kernels at the rows whose kernel lies in the padded window.
TEST(SpctmMagCxCSpectra, GaborSpectraMatchNumpy) {
  const std::string path = std::string(SORAVEX_INVERSE_FIXTURE_DIR) +
                           "/../../../scan_pipelines/meg_basic_process_spectrum_mag_cxc/tests/data/gabor_reference.txt";
  std::ifstream in(path);
  ASSERT_TRUE(in.good()) << path;
  Rig rig;
  std::string line;
  int cases = 0;
  while (std::getline(in, line)) {
    std::istringstream head(line);
    std::string word;
    int kind = 0, centre = 0;
    int64_t h = 0, pad = 0, bands = 0;
    double low = 0, high = 0;
    head >> word >> kind >> centre >> h >> pad >> low >> high >> bands;
    ASSERT_EQ(word, "case");
    std::vector<int64_t> sensors;
    for (int64_t s; head >> s;) sensors.push_back(s);
    SCOPED_TRACE(kind);
    testsupport::MessageBoxRecorder boxes;
    CMEGSpctmMagCxCSrcPrcsqv p;
    rig.setup(p);
    ASSERT_EQ(tfsetup::setupGabor(p, smagcxc::kRate, {low, high, bands, h, kind, centre, 1}), 1) << boxes.last().toUtf8();
    EXPECT_EQ(p.getSpctmKFreq(), bands);
    EXPECT_EQ(p.getSpctmKBorder(), h);
    ASSERT_EQ(p.checkTimeFreqSettings(), 1);
    ASSERT_EQ(p.computeAllFwdSnsSpctm(&rig.trial, 0, pad), 1);
    EXPECT_EQ(p.gaborAnalyser.channelsComputed, rig.S);
    int64_t T = 0, F = 0;
    ASSERT_EQ(p.getComputedSpctmSize(T, F), 1);
    const int64_t N = smagcxc::kEnd - smagcxc::kBegin + 1, offset = p.getComputedSpctmOffset();
    EXPECT_EQ(offset, h - pad) << "the padding serves the first rows";
    ASSERT_EQ(T, N - 2 * offset);
    ASSERT_EQ(F, bands);
    double peak = 0, worst = 0;
    for (const int64_t s : sensors)
      for (int64_t r = 0; r < N; ++r) {
        ASSERT_TRUE(std::getline(in, line));
        const int64_t t = r - offset;
        if (t < 0 || t >= T) continue;
        std::istringstream row(line);
        for (int64_t f = 0; f < F; ++f) {
          double re = 0, im = 0;
          ASSERT_TRUE(row >> re >> im);
          peak = std::max(peak, std::hypot(re, im));
          worst = std::max(worst, std::hypot(p.spectrumRe(s, t, f) - re, p.spectrumIm(s, t, f) - im));
        }
      }
    EXPECT_GT(peak, 0);
    EXPECT_LE(worst, 1e-12 * peak);
    ++cases;
  }
  EXPECT_EQ(cases, 2);
  // Settings the run check refuses (a border shorter than a cycle of the low edge, not
  // accepted) leave the Gabor mode without kernels.
  testsupport::MessageBoxRecorder boxes;
  CMEGSpctmMagCxCSrcPrcsqv p;
  rig.setup(p);
  EXPECT_EQ(tfsetup::setupGabor(p, smagcxc::kRate, {20.0, 80.0, 4, 3, 0, 0, 1}), 0);
  EXPECT_NE(std::find(boxes.texts().begin(), boxes.texts().end(), CString("The kernel size seems too small, continue?!")),
            boxes.texts().end());
  EXPECT_EQ(p.checkTimeFreqSettings(), 0);
  EXPECT_EQ(p.computeAllFwdSnsSpctm(&rig.trial, 0), 0);
}

// On a noise-free source the amplitude part's matcher measures of each row are the sum over the
// frequencies of the beam match: the sensors of largest computed field over every forward sensor
// (all the sensors' own spectra at the source), as many as the amplitude pick, or the key count
// with the key-sensor switch, in the insertion pick's order, and the "Add_sub2D" and "All Sub2D"
// pair passes of their spectra against their fields (pair type 0: the first three results of
// the latter, the last three of the former). A key count beyond the picks turns the switch off
// at the matcher set-up, which answers 0.
TEST(SpctmMagCxCScan, MatcherMeasuresSumOverTheFrequencies) {
  const inversefixture::Fixture& f = smagcxc::fixture();
  ASSERT_TRUE(f.ok());
  const int64_t source = 21;
  std::vector<double> data = rotatingSource(source);
  Rig rig(&data);
  const int64_t P = CMEGSpctmMagCxCSrcPrcsqv::kImageExtraValues + 6, M0 = 0;
  struct Case {
    const char* name;
    int pick;
    int64_t keys;
    int answer;
  };
  const Case cases[] = {{"all picks", 0, 10, 1},
                        {"10 key sensors", 1, 10, 1},
                        {"30 keys of 30", 1, 30, 1},
                        {"31 keys of 30", 1, 31, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMEGSpctmMagCxCSrcPrcsqv p;
    rig.setup(p);
    p.scanMode = 0;
    p.dataType = CMEGSpctmMagCxCSrcPrcsqv::kReal;
    p.normaliseLeadFields = 0;
    p.ampSensors = 30;
    p.ampMatch.m_bPickSns = c.pick;
    p.ampMatch.m_nKeySns = c.keys;
    ASSERT_EQ(p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 1);
    if (p.ampInverse != nullptr) p.ampInverse->m_nKeySns = static_cast<int32_t>(c.keys);
    ASSERT_EQ(p.checkPatternMatchParam(), c.answer);
    if (!c.answer) {
      EXPECT_EQ(p.ampMatch.m_bPickSns, 0) << "the next start runs without the switch";
      continue;
    }
    const int64_t K = c.pick ? c.keys : p.ampK;
    EXPECT_EQ(p.beamPick.m_nFwdSns, p.numSensors);
    EXPECT_EQ(p.beamPick.m_nPick, K);
    ASSERT_EQ(p.computeAllFwdSnsSpctm(&rig.trial, 0), 1);
    int64_t T = 0, F = 0;
    ASSERT_EQ(p.getComputedSpctmSize(T, F), 1);
    std::vector<double> values(static_cast<size_t>(T * P));
    std::vector<char> valid;
    ASSERT_EQ(p.scanVoxelRows(source, T, P, values.data(), valid), 1);
    for (int64_t j : {int64_t{4}, int64_t{15}}) {
      double want[6] = {};
      CSrcSnsAmpMatchqv m = p.ampMatch;
      for (int64_t b = 0; b < F; ++b) {
        std::vector<double> all(static_cast<size_t>(p.numSensors));
        for (int64_t s = 0; s < p.numSensors; ++s) all[static_cast<size_t>(s)] = p.spectrumRe(s, j, b);
        std::vector<double> y;
        for (const int64_t s : srcsnsmatch::keySlots(p.numSensors, all.data(), K)) y.push_back(all[s]);
        ASSERT_EQ(static_cast<int64_t>(y.size()), K);
        double pass[2][6] = {};
        for (int run = 0; run < 2; ++run) {
          const int type = run == 0 ? 3 : 5;
          std::vector<double> pv(static_cast<size_t>(srcsnsmatch::pairCount(type, K)));
          srcsnsmatch::pairValues(type, K, y.data(), pv.data());
          std::vector<double> pv2 = pv;
          int64_t count = 6;
          ASSERT_GT(m.patternMatch01AllSns(static_cast<int64_t>(pv.size()), pv.data(), pv2.data(), count, pass[run]), 0);
        }
        for (int k = 0; k < 6; ++k) want[k] += k < 3 ? pass[1][k] : pass[0][k];
      }
      for (int k = 0; k < 6; ++k) {
        // Measure 1 is the correlation's t-value, which a perfect fit sends to its cap: it only
        // has to be that large.
        if (k == 1) {
          EXPECT_GT(values[static_cast<size_t>(j * P + M0 + k)], 1e6 * F) << "row " << j;
          continue;
        }
        EXPECT_NEAR(values[static_cast<size_t>(j * P + M0 + k)], want[k], 1e-6 * std::max(1.0, std::fabs(want[k])))
            << "row " << j << " measure " << k;
      }
      // The count stays the room; the positions past the measures receive nothing.
      for (int64_t k = CSrcSnsAmpMatch::kResults; k < P; ++k) EXPECT_EQ(values[static_cast<size_t>(j * P + k)], 0.0) << k;
    }
  }
}

// The root services: the template image made on request, trial tests, the first trial of each
// selection mode (virtual trials passed over, the result trial while it is held, a one-trial
// dataset in mode 0), the counts of forward data and slot 0, the cube size.
TEST(MEGSpctmMagCxCSrcPrcs, RootServicesAndFirstTrial) {
  {
    CMEGSpctmMagCxCSrcPrcsqv p;
    EXPECT_EQ(p.getSamSettings(false), nullptr);
    ASSERT_EQ(p.checkSamSettings(), 1);
    CVolumSourcImagqv* own = p.getSamSettings(false);
    ASSERT_NE(own, nullptr);
    int64_t nx = 0, ny = 0, nz = 0;
    own->getSAMdimension(nx, ny, nz);
    EXPECT_EQ(nx * 10000 + ny * 100 + nz, 271734);
    CVolumSourcImagqv other;
    EXPECT_EQ(p.setSamSettings(&other), 1);
    EXPECT_EQ(p.getSamSettings(true), &other);
    EXPECT_EQ(p.cleanTimDataB(), 1);
    EXPECT_EQ(p.cbfshowDlgSrcModeling(), 0);
    int64_t f = -1, n = -1, k = -1;
    EXPECT_EQ(p.getSnsLfd4SA(f, n, k), 0);
    EXPECT_EQ(CMEGSpctmMagCxCSrcPrcsqv::findMaxSrcCubeSize4SnsLf(1001, 1), 10);
    EXPECT_EQ(CMEGSpctmMagCxCSrcPrcsqv::findMaxSrcCubeSize4SnsLf(5, 10), 1);
    // The edge stops where the other scan pipelines' does, however large the limit.
    EXPECT_EQ(CMEGSpctmMagCxCSrcPrcsqv::findMaxSrcCubeSize4SnsLf(INT64_MAX, 1), 1000000);
    EXPECT_EQ(CMEGSpctmMagCxCSrcPrcsqv::findMaxSrcCubeSize4SnsLf(100, 0), 1);
  }
  struct Case {
    const char* name;
    int mode;
    std::vector<int> virtualTrials;
    std::vector<int> marks;
    bool holdResult;
    int ok, index;
    const char* message;
  };
  const Case cases[] = {
      {"current trial", 0, {}, {}, false, 1, 0, ""},
      {"all trials, virtual ones passed over", 1, {0, 1}, {}, false, 1, 2, ""},
      {"result trial passed over while held", 1, {}, {}, true, 1, 1, ""},
      {"result trial taken when none is held", 1, {}, {}, false, 1, 0, ""},
      {"marks", 2, {}, {-1, 9, 0, 3}, true, 1, 3, ""},
      {"no trial", 1, {0, 1, 2, 3}, {}, false, 0, -1, ""},
      {"unknown mode", 3, {}, {}, false, 0, -1, "Selected trial-trigger error!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMEGDataqv data;
    ASSERT_EQ(data.initMEGData(4, 3, 8), 1);
    for (int t : c.virtualTrials) {
      CTrialIdentity id = data.getMDTrial(t)->getTrialIdentity();
      id.virtualTrial = 1;
      data.getMDTrial(t)->setTrialIdentity(id);
    }
    CMarkerData marker;
    for (int t : c.marks) marker.addClassifyTrial(t, 0, 1, 1, 1000.0, 0.0);
    CMDTrialqv result;
    CMEGSpctmMagCxCSrcPrcsqv p;
    p.autoConfirm = 1;
    p.trialSelectMode = c.mode;
    p.markerData = &marker;
    p.resultTrialIndex = 0;
    if (c.holdResult) p.resultTrial = &result;
    EXPECT_EQ(p.findFirstTrl4SrcScan(nullptr, &data, nullptr), c.ok);
    if (c.ok) {
      EXPECT_EQ(p.trialIndex, c.index);
      EXPECT_EQ(p.mdTrial, data.getMDTrial(c.index));
    }
    EXPECT_EQ(p.lastMessage, CString(c.message));
    if (c.mode == 2) EXPECT_EQ(p.triggerMarks, 4);
    EXPECT_EQ(p.checkTrl(2, 2), c.mode == 0 || c.mode == 1 ? 1 : 0);
  }
  CMEGDataqv one;
  ASSERT_EQ(one.initMEGData(1, 3, 8), 1);
  CMEGSpctmMagCxCSrcPrcsqv p;
  p.trialSelectMode = 2;
  EXPECT_EQ(p.findFirstTrl4SrcScan(nullptr, &one, nullptr), 1);
  EXPECT_EQ(p.trialSelectMode, 0);
  EXPECT_EQ(p.openCheckTril(0, true), one.getMDTrial(0));
  one.getMDTrial(0)->setTrialGood(false);
  EXPECT_EQ(p.openCheckTril(0, true), nullptr);
  EXPECT_EQ(p.openCheckTril(5, true), nullptr);
}

// The slot set-up keeps the inverse data of exactly the slots its codes use; the store-mode test
// compares a window's points with its time count.
TEST(MEGSpctmMagCxCSrcPrcs, SlotSetUpAndStoreModeTest) {
  struct Case {
    int scan, sub;
    bool slots[3];
  };
  const Case cases[] = {{0, 1, {true, false, false}}, {2, 0, {true, true, false}}, {1, 7, {true, false, false}}};
  CMEGSpctmMagCxCSrcPrcsqv p;
  for (const Case& c : cases) {
    p.scanMode = c.scan;
    p.cxcSubMode = c.sub;
    ASSERT_EQ(p.checkInitDataInvAmpCxc(), 1);
    EXPECT_NE(p.ampInverse, nullptr);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(p.slotInverse[k] != nullptr, c.slots[k]) << c.scan << " slot " << k;
    ASSERT_NE(p.slotInverse[0], nullptr);
    EXPECT_EQ(p.slotInverse[0]->m_nTotalSns, 30);
    EXPECT_EQ(p.slotInverse[0]->m_nVectorSns, 0);
  }
  EXPECT_EQ(p.slotCodes[0], 8);
  p.windows[0].points = 10;
  struct Store {
    int64_t mode, timeCount;
    int ok;
  };
  for (const Store s : {Store{0, 10, 1}, Store{0, 9, 0}, Store{1, 9, 1}, Store{1, 10, 0}, Store{2, 10, 0}}) {
    p.storeMode = s.mode;
    p.windows[0].timeCount = s.timeCount;
    EXPECT_EQ(p.checkSrcImgStoreParam(0, -5), s.ok) << s.mode << " " << s.timeCount;
  }
  EXPECT_EQ(p.checkSrcImgStoreParam(3, 0), 0);
}
