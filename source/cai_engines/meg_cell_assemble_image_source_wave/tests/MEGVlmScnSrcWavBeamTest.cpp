// The source-wave scan engine on MNE's sphere lead fields of 72 CTF gradiometers (ctf75): a
// 20 Hz burst planted at a voxel peaks there and in its own time, the images are the same on 1
// and 8 threads, folded slices are the means of their own rows, the memory estimate refuses a
// run before anything is allocated, a stopped run attaches nothing, and the sum over trials
// goes to the rented sum trial.
#include "source/cai_engines/meg_cell_assemble_image_source_wave/MEGVlmScnSrcWavBeam.h"

#include "core/markers/MarkerData.h"
#include "dataset/megdata/tests/HeldTrial.h"
#include "source/scan_pipelines/meg_basic_process_cxc/tests/InfoDialogStandIn.h"
#include "source/cai_engines/source_scan_basic_process/VoxelPass.h"
#include "source/cai_engines/source_scan_basic_process/tests/CurrentFilterFixture.h"
#include "source/meg_forward_leadfield/tests/ForwardFixtures.h"
#include "source/scan_pipelines/meg_basic_process_source_wave/SrcSnsSpctmPrcs.h"
#include "source/scan_pipelines/meg_basic_process_source_wave/tests/SrcWaveFixture.h"
#include "source/solver_core/fixture/InverseFixture.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include "dataset/megdata/tests/HeldTrial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr double kRate = 1000.0;
constexpr int64_t kSamples = 800, kWin0 = 100, kWin1 = 699, kBurst0 = 300, kBurst1 = 500;

// Trial i: a tangential dipole at `source` oscillating at 20 Hz from sample 300 to 499, scaled by
// i + 1. The scan's lead fields are divided by their RMS per voxel.
struct Scene {
  inversefixture::Fixture ctf{"ctf75"};
  CMEGDataqv data;
  CSrcSnsSpctmPrcsqv p;
  CMEGVlmScnSrcWavBeamqv engine;
  std::atomic<int32_t> stop{0};
  testsupport::TempDir folder;
  srcwavetest::Bank bank{kRate, {10.0, 20.0, 40.0}, 5.0};
  int64_t nVox = 0, nSns = 0;

  void build(int64_t source, int trials = 1, int64_t slices = kWin1 - kWin0 + 1, int accumulate = 0) {
    ASSERT_TRUE(ctf.ok()) << ctf.error();
    const std::vector<int64_t> shape = ctf.shape("leadfields");
    nVox = shape[0];
    nSns = shape[1];
    const double* lf = ctf.values("leadfields");
    const double* pos = ctf.values("source_pos");
    auto L = [&](int64_t v, int64_t j, int64_t k) { return lf[(v * nSns + j) * 3 + k]; };
    const double r[3] = {pos[3 * source], pos[3 * source + 1], pos[3 * source + 2] - 0.04}, a[3] = {1, 2, 3};
    const double q[3] = {(r[1] * a[2] - r[2] * a[1]) * 1e-7, (r[2] * a[0] - r[0] * a[2]) * 1e-7,
                         (r[0] * a[1] - r[1] * a[0]) * 1e-7};
    srcwavetest::makeData(
        data, trials, static_cast<int>(nSns), kSamples,
        [&](int i, int j, int64_t t) {
          if (t < kBurst0 || t >= kBurst1) return 0.0;
          double b = 0.0;
          for (int k = 0; k < 3; ++k) b += L(source, j, k) * q[k];
          return (i + 1.0) * b * std::sin(2.0 * M_PI * 20.0 * t / kRate);
        },
        trials > 1 ? &folder : nullptr);
    std::vector<double> rms(static_cast<size_t>(nVox), 0.0);
    for (int64_t v = 0; v < nVox; ++v) {
      for (int64_t j = 0; j < nSns * 3; ++j) rms[v] += lf[v * nSns * 3 + j] * lf[v * nSns * 3 + j];
      rms[v] = std::sqrt(rms[v] / static_cast<double>(nSns * 3));
    }
    p.autoConfirm = 1;
    p.megData = &data;
    p.mdTrial = data.getTrialqv(0);
    ASSERT_NE(p.getFwd(true), nullptr);
    srcwavetest::makeForward(*p.getFwd(false), nVox, nSns, 3,
                             [&](int64_t v, int64_t j, int64_t k) { return L(v, j, k) / rms[v]; });
    ASSERT_NE(p.getInvSpctm(true), nullptr);
    p.getInvSpctm(false)->m_nBeamMode = 0;
    ASSERT_EQ(p.fwdVoxSnsLf2InvsVoxSnsLf(), 1);
    ASSERT_EQ(p.setFirKernel(bank.rows, bank.taps, bank.rePtr.data(), bank.imPtr.data(), bank.taps - 1), 1);
    p.windowStart = kWin0;
    p.windowEnd = kWin1;
    p.srcTimeSlices = slices;
    p.accumulate = accumulate;
    p.stopFlag = &stop;
    p.trialSelectMode = 0;
    p.multiTrialSum = 0;
    ASSERT_EQ(p.checkTrlData4SrcSpctmScn(nullptr), 1);
    engine.setSettings(&p);
  }

  std::vector<CVolumSourcImagqv*> images(CMDTrialqv* trial) {
    std::vector<CVolumSourcImagqv*> out;
    CFaceVolumSourceImageqv* face = trial != nullptr ? trial->getVolumeSrcFaceqv(false) : nullptr;
    if (face == nullptr) return out;
    for (int i = 0; i < face->getTotalSamFiles(); ++i) out.push_back(face->samFiles[i]);
    return out;
  }
};

std::vector<double> samplesOf(const CVolumSourcImagqv* image) {
  const int64_t n = image->getTimeSliceTotal() * image->getSizeWHD() * image->getDataPts4Voxel();
  return std::vector<double>(image->getTimeVoxelPt(), image->getTimeVoxelPt() + n);
}

std::vector<double> scanOnce(int64_t source, int threads, int64_t slices, int accumulate) {
  Scene s;
  s.build(source, 1, slices, accumulate);
  s.engine.m_nThreads = threads;
  EXPECT_EQ(s.engine.gridSrcScanPrepared(), 1) << s.engine.m_strReport;
  EXPECT_EQ(s.engine.gridSrcScan01AllTrials(), 1) << s.engine.m_strReport;
  const auto images = s.images(s.p.mdTrial);
  EXPECT_EQ(images.size(), 1u);
  if (images.empty()) return {};
  EXPECT_EQ(images[0]->getSamName(), CString("SrcWave"));
  return samplesOf(images[0]);
}

}  // namespace

// Noise-free: the largest total power (value 5) at the burst's middle peaks on the source; at
// the source it peaks within the burst and stays above half its peak only within half a 20 Hz
// kernel of the burst (rows belong to their own samples).
TEST(MEGVlmScnSrcWavBeam, APlantedBurstPeaksOnItsSourceAndInItsOwnTime) {
  for (const int64_t source : {int64_t{13}, int64_t{27}, int64_t{36}}) {
    SCOPED_TRACE(testing::Message() << "source " << source);
    const std::vector<double> img = scanOnce(source, 4, kWin1 - kWin0 + 1, 0);
    ASSERT_FALSE(img.empty());
    const int64_t V = 40, P = 21, R = kWin1 - kWin0 + 1;
    const int64_t middle = (kBurst0 + kBurst1) / 2 - kWin0;
    int64_t peak = 0;
    for (int64_t v = 1; v < V; ++v)
      if (img[(middle * V + v) * P + 5] > img[(middle * V + peak) * P + 5]) peak = v;
    EXPECT_EQ(peak, source);
    int64_t best = 0;
    for (int64_t j = 0; j < R; ++j)
      if (img[(j * V + source) * P + 5] > img[(best * V + source) * P + 5]) best = j;
    EXPECT_GE(best + kWin0, kBurst0);
    EXPECT_LT(best + kWin0, kBurst1);
    const double half = 0.5 * img[(best * V + source) * P + 5];
    const int64_t halfKernel = 100;  // the 20 Hz kernel reaches 199 samples each side
    for (int64_t j = 0; j < R; ++j) {
      if (img[(j * V + source) * P + 5] <= half) continue;
      EXPECT_GE(j + kWin0, kBurst0 - halfKernel) << "row " << j;
      EXPECT_LT(j + kWin0, kBurst1 + halfKernel) << "row " << j;
    }
  }
}

// The engine's grouped voxel pass gives every voxel the values of the pipeline's own per-voxel
// steps (source spectra, computed field, power values), to rounding.
TEST(MEGVlmScnSrcWavBeam, GroupedVoxelsGiveThePipelinesOwnValues) {
  Scene s;
  s.build(27);
  s.engine.m_nThreads = 3;
  ASSERT_EQ(s.engine.gridSrcScanPrepared(), 1);
  ASSERT_EQ(s.engine.gridSrcScan01AllTrials(), 1);
  const auto images = s.images(s.p.mdTrial);
  ASSERT_EQ(images.size(), 1u);
  const double* img = images[0]->getTimeVoxelPt();
  const int64_t V = 40, P = 21, R = kWin1 - kWin0 + 1;
  for (const int64_t v : {int64_t{0}, int64_t{17}, int64_t{27}, int64_t{39}}) {
    ASSERT_EQ(s.p._07cGetSrcSpctm4LfSpctmFilteMsst(v), 1);
    for (int64_t j = 0; j < R; ++j) {
      std::vector<double> out(P);
      int n = static_cast<int>(P);
      ASSERT_EQ(s.p._08aGetMom_LfPickSnsBcm(v, j), 1);
      ASSERT_EQ(s.p._08bGetBcm_srcWavMom(v, j), 1);
      ASSERT_EQ(s.p._08eLdfPickSnsSpctmSI(v, j, n, out.data()), 1);
      for (int64_t k = 0; k < P; ++k)
        ASSERT_NEAR(img[(j * V + v) * P + k], out[k], 1e-13 * std::fabs(out[k])) << "voxel " << v << " row " << j;
    }
  }
}

// Without trial normalisation the scan runs on the trial as it is: the computed field is
// quadratic in the samples, so its largest total power is the normalised scan's times the
// trial's norm to the fourth, and the burst's voxel still leads.
TEST(MEGVlmScnSrcWavBeam, AScanWithoutTrialNormalisationScansTheTrialUnscaled) {
  std::vector<double> img[2];
  double norm = 0.0;
  for (const int normalise : {1, 0}) {
    Scene s;
    s.build(27);
    s.p.normTrlSpctm = normalise;
    s.engine.m_nThreads = 2;
    ASSERT_EQ(s.engine.gridSrcScanPrepared(), 1) << s.engine.m_strReport;
    ASSERT_EQ(s.engine.gridSrcScan01AllTrials(), 1) << s.engine.m_strReport;
    const auto images = s.images(s.p.mdTrial);
    ASSERT_EQ(images.size(), 1u);
    img[normalise] = samplesOf(images[0]);
    if (normalise) {
      ASSERT_EQ(s.p.normTrlChnlFwd(s.p.mdTrial), 1);
      norm = s.p.trialNorm;
    }
  }
  ASSERT_EQ(img[0].size(), img[1].size());
  ASSERT_GT(norm, 0.0);
  ASSERT_NE(norm, 1.0);
  const int64_t V = 40, P = 21, middle = (kBurst0 + kBurst1) / 2 - kWin0;
  int64_t peak = 0;
  for (int64_t v = 0; v < V; ++v) {
    const double scaled = img[1][(middle * V + v) * P + 5], raw = img[0][(middle * V + v) * P + 5];
    const double n2 = norm * norm;
    EXPECT_NEAR(raw, scaled * n2 * n2, 1e-9 * std::fabs(raw)) << "voxel " << v;
    if (raw > img[0][(middle * V + peak) * P + 5]) peak = v;
  }
  EXPECT_EQ(peak, 27);
}

TEST(MEGVlmScnSrcWavBeam, ImagesAreTheSameOnAnyThreadCount) {
  for (const int accumulate : {0, 1}) {
    SCOPED_TRACE(testing::Message() << "accumulate " << accumulate);
    const int64_t slices = accumulate ? 7 : kWin1 - kWin0 + 1;
    const std::vector<double> one = scanOnce(27, 1, slices, accumulate);
    const std::vector<double> eight = scanOnce(27, 8, slices, accumulate);
    ASSERT_FALSE(one.empty());
    EXPECT_TRUE(one == eight) << "1 and 8 threads differ";
  }
}

// The field-beam-pick scans: the default field-beam image function writes nothing, so every row
// stays 0; with the source-moment power as the function, slice j of a voxel holds the
// pipeline's own values of row j (real time), or slice s the mean of the rows j = s mod S.
TEST(MEGVlmScnSrcWavBeam, FieldBeamScansStoreTheFieldBeamImageFunction) {
  for (const int accumulate : {0, 1}) {
    SCOPED_TRACE(testing::Message() << "accumulate " << accumulate);
    const int64_t R = kWin1 - kWin0 + 1, S = accumulate ? 7 : R, V = 40, P = 21;
    Scene s;
    s.build(27, 1, S, accumulate);
    ASSERT_EQ(s.engine.gridSrcScanPrepared(), 1) << s.engine.m_strReport;
    CMDTrialqv* trial = s.p.mdTrial;
    auto scan = [&](CVolumSourcImagqv* image) {
      return accumulate ? s.engine.bcmSnsSpctmSrcScan2Acum(trial, image)
                        : s.engine.bcmSnsSpctmSrcScan2RealTime(trial, image);
    };
    std::unique_ptr<CVolumSourcImagqv> zero(s.p._91getSam4Default(-1, -1));
    ASSERT_TRUE(zero);
    ASSERT_EQ(zero->getTimeSliceTotal(), S);
    ASSERT_EQ(scan(zero.get()), 1);
    EXPECT_EQ(s.p.progressPrefix, CString(accumulate ? "Volumetrical BcmSpctm Acum source-imaging: "
                                                     : "Volumetrical BcmSpctm Realtime source-imaging: "));
    const std::vector<double> z = samplesOf(zero.get());
    EXPECT_TRUE(std::all_of(z.begin(), z.end(), [](double x) { return x == 0.0; }));
    EXPECT_EQ(scan(nullptr), 0);

    s.p.bcmPickImage = &CSrcSnsSpctmPrcsqv::ldfPickSns_SrcMomPowSI;
    std::unique_ptr<CVolumSourcImagqv> image(s.p._91getSam4Default(-1, -1));
    ASSERT_EQ(scan(image.get()), 1);
    const double* img = image->getTimeVoxelPt();
    double largest = 0.0;
    for (const int64_t v : {int64_t{0}, int64_t{17}, int64_t{27}, int64_t{39}}) {
      ASSERT_EQ(s.p._07cGetSrcSpctm4LfSpctmFilteMsst(v), 1);
      std::vector<double> expect(static_cast<size_t>(S * P), 0.0), rows(static_cast<size_t>(S), 0.0);
      for (int64_t j = 0; j < R; ++j) {
        std::vector<double> out(P);
        int n = static_cast<int>(P);
        ASSERT_EQ(s.p.ldfPickSns_SrcMomPowSI(v, j, s.p.work, n, out.data()), 1);
        const int64_t slice = j % S;
        for (int64_t k = 0; k < P; ++k) expect[slice * P + k] += out[k];
        rows[slice] += 1.0;
      }
      for (int64_t sl = 0; sl < S; ++sl)
        for (int64_t k = 0; k < P; ++k) {
          const double e = expect[sl * P + k] / rows[sl];
          largest = std::max(largest, std::fabs(e));
          ASSERT_NEAR(img[(sl * V + v) * P + k], e, 1e-12 * std::max(1.0, std::fabs(e)))
              << "voxel " << v << " slice " << sl << " value " << k;
        }
    }
    EXPECT_GT(largest, 0.0);
  }
}

// Rows fold onto slices j mod S; every slice is divided once by its own row count, whatever the
// remainder.
TEST(MEGVlmScnSrcWavBeam, FoldedSlicesAreMeansOfTheirOwnRows) {
  struct Counts {
    int64_t samples, slices;
    std::vector<double> counts;
    int64_t remainder;
  };
  const Counts table[] = {{10, 4, {3, 3, 2, 2}, 2}, {8, 4, {2, 2, 2, 2}, 0}, {9, 4, {3, 2, 2, 2}, 1},
                          {4, 4, {}, -1},           {3, 4, {}, -1},           {5, 0, {}, -1}};
  for (const Counts& c : table) {
    int64_t remainder = -1;
    EXPECT_EQ(CMEGVlmScnSrcWavBeam::checkGetAcmNum(c.samples, c.slices, remainder), c.counts) << c.samples;
    EXPECT_EQ(remainder, c.remainder) << c.samples;
  }
  const int64_t R = kWin1 - kWin0 + 1, V = 40, P = 21;
  const std::vector<double> rows = scanOnce(27, 2, R, 0);
  for (const int64_t S : {int64_t{6}, int64_t{7}, int64_t{599}}) {
    SCOPED_TRACE(testing::Message() << S << " slices");
    const std::vector<double> folded = scanOnce(27, 2, S, 1);
    ASSERT_EQ(folded.size(), static_cast<size_t>(S * V * P));
    double worst = 0.0, scale = 0.0;
    for (int64_t s = 0; s < S; ++s) {
      for (int64_t i = 0; i < V * P; ++i) {
        double sum = 0.0;
        int64_t n = 0;
        for (int64_t j = s; j < R; j += S, ++n) sum += rows[j * V * P + i];
        scale = std::max(scale, std::fabs(sum / n));
        worst = std::max(worst, std::fabs(folded[s * V * P + i] - sum / n));
      }
    }
    EXPECT_LT(worst, 1e-12 * scale);
  }
}

// A fake memory limit refuses the run with its message before the kernels or an image exist.
TEST(MEGVlmScnSrcWavBeam, TheMemoryEstimateRefusesAnOversizeRunWithNothingAllocated) {
  Scene s;
  s.build(27);
  const double need = s.engine.scanBytes();
  EXPECT_GT(need, 40.0 * 21 * 600 * 8);
  srcscan::setMemoryLimitForTests(need / 2);
  EXPECT_EQ(s.engine.gridSrcScanPrepared(), 0);
  srcscan::setMemoryLimitForTests(0);
  EXPECT_EQ(s.engine.m_strReport.Find("Not enough memory for the source-wave scan"), 0) << s.engine.m_strReport;
  EXPECT_TRUE(s.p.getInvSpctm(false)->voxWave.empty()) << "kernel records made before the refusal";
  EXPECT_TRUE(s.images(s.p.mdTrial).empty());
  EXPECT_TRUE(s.p.tfrRe.empty()) << "trial spectra made before the refusal";
}

TEST(MEGVlmScnSrcWavBeam, AStoppedRunAttachesNothingAndSaysSo) {
  Scene s;
  s.build(27);
  s.engine.m_nThreads = 2;
  ASSERT_EQ(s.engine.gridSrcScanPrepared(), 1);
  s.stop = 1;
  EXPECT_EQ(s.engine.gridSrcScan01AllTrials(), 0);
  EXPECT_TRUE(s.engine.m_bStopped);
  EXPECT_NE(s.engine.m_strReport.Find("stopped"), -1) << s.engine.m_strReport;
  EXPECT_TRUE(s.images(s.p.mdTrial).empty());
  EXPECT_EQ(s.engine.m_bProcessing.load(), 0);
  EXPECT_EQ(s.data.getProcessing(), 0);
}

// Settings that would give no values or cannot be run are refused at set-up with a reason.
TEST(MEGVlmScnSrcWavBeam, SetUpRefusesWhatCannotBeScanned) {
  struct Case {
    const char* name;
    int filterMode, selectMode, accumulate;
    int64_t values;
    const char* message;
  };
  const Case cases[] = {
      {"filter mode 1 without a filter", 1, 0, 0, 21,
       "There is no current filter to filter the trials with; set one up first."},
      {"unknown filter mode", 3, 0, 0, 21, "Unknown filter mode for the source scan."},
      {"unknown trial selection", 0, 3, 0, 21, "Selected trial-trigger error!"},
      {"marker mode without a class", 0, 2, 0, 21, "No marker class is selected for the scan."},
      {"unknown time mode", 0, 0, 2, 21, "Unknown time mode for the source scan."},
      {"store too small", 0, 0, 0, 8, "The source-wave scan stores 9 values per voxel: Voxel Items must be 9 or more."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    s.build(27);
    s.p.filterMode = c.filterMode;
    s.p.trialSelectMode = c.selectMode;
    s.p.accumulate = c.accumulate;
    s.p.valuesPerVoxel = c.values;
    EXPECT_EQ(s.engine.gridSrcScanPrepared(), 0);
    EXPECT_EQ(s.engine.m_strReport, CString(c.message));
  }
  CMEGVlmScnSrcWavBeamqv engine;
  CString note;
  EXPECT_EQ(engine.getSrcCmpNote(note), 0);
  EXPECT_EQ(note, CString("No information is available"));
  EXPECT_EQ(engine.setupSSS(), 0);
  EXPECT_EQ(engine.gridSrcScan(), 0);
  // Without a dataset the lead fields cannot be made.
  CSrcSnsSpctmPrcsqv bare;
  bare.autoConfirm = 1;
  bare.windowEnd = 9;
  bare.srcTimeSlices = 10;
  engine.setSettings(&bare);
  EXPECT_EQ(engine.gridSrcScan(), 0);
  EXPECT_EQ(engine.m_strReport, CString("Initializing scan error!"));
}

// Filter mode 1 scans a copy of the trial filtered with the current filter: the image is that of
// the trial filtered beforehand and scanned with filter mode 0 (real time and accumulated), and
// the trial keeps its samples.
TEST(MEGVlmScnSrcWavBeam, FilterModeOneScansAFilteredCopyOfTheTrial) {
  for (int accumulate : {0, 1}) {
    SCOPED_TRACE(accumulate);
    auto build = [&](Scene& s, CMEGDataProcFaceqv& face) {
      s.build(27, 1, accumulate ? 60 : kWin1 - kWin0 + 1, accumulate);
      s.engine.m_nThreads = 4;
      scanfilter::measureEveryChannel(*s.p.mdTrial);
      s.p.dataProcFace = &face;
      return scanfilter::makeCurrentLowPass(face, kRate, kSamples, 15);
    };
    Scene run, before;
    CMEGDataProcFaceqv face, faceBefore;
    ASSERT_NE(build(run, face), nullptr);
    run.p.filterMode = 1;
    const std::vector<double> recorded = scanfilter::samplesOf(*run.p.mdTrial);
    ASSERT_EQ(run.engine.gridSrcScanPrepared(), 1) << run.engine.m_strReport;
    ASSERT_EQ(run.engine.gridSrcScan01AllTrials(), 1) << run.engine.m_strReport;
    CMEGFilterqv* filter = build(before, faceBefore);
    ASSERT_NE(filter, nullptr);
    ASSERT_EQ(filter->filterOffsetMEGTrl(before.p.mdTrial, -1, nullptr, nullptr, nullptr), 1);
    EXPECT_NE(scanfilter::samplesOf(*before.p.mdTrial), recorded) << "the filter changes the data";
    ASSERT_EQ(before.engine.gridSrcScanPrepared(), 1) << before.engine.m_strReport;
    ASSERT_EQ(before.engine.gridSrcScan01AllTrials(), 1) << before.engine.m_strReport;
    const auto got = run.images(run.p.mdTrial), want = before.images(before.p.mdTrial);
    ASSERT_EQ(got.size(), 1u);
    ASSERT_EQ(want.size(), 1u);
    EXPECT_EQ(samplesOf(got[0]), samplesOf(want[0]));
    EXPECT_EQ(scanfilter::samplesOf(*run.p.mdTrial), recorded) << "the trial keeps its samples";
    // Unfiltered, the same trial gives another image.
    run.p.filterMode = 0;
    ASSERT_EQ(run.engine.gridSrcScan01AllTrials(), 1);
    ASSERT_EQ(run.images(run.p.mdTrial).size(), 2u);
    EXPECT_NE(samplesOf(run.images(run.p.mdTrial)[1]), samplesOf(want[0]));
  }
}

// All trials: the sum, divided once by the trials done, goes
// to the rented sum trial, which returns to its dataset; the last scanned trial stays current.
TEST(MEGVlmScnSrcWavBeam, AllTrialsSumOnTheSumTrial) {
  Scene s;
  s.build(27, 3);
  CMDTrialqv* work = s.data.virtualTrialInit(nullptr, 2, CString(), false);
  ASSERT_NE(work, nullptr);
  const int index = static_cast<int>(work->getTrialIdentity().index);
  s.p.trialSelectMode = 1;
  s.p.multiTrialSum = 1;
  s.p.sumTrialIndex = index;
  s.engine.m_nThreads = 8;
  ASSERT_EQ(s.engine.getCheck1stTrl4InitFwdInvData(), 1);
  ASSERT_NE(s.p.sumTrial, nullptr);
  ASSERT_EQ(s.engine.gridSrcScanPrepared(), 1) << s.engine.m_strReport;
  const int current = s.data.getCurrentTrialIndx();
  ASSERT_EQ(s.engine.gridSrcScan01AllTrials(), 1) << s.engine.m_strReport;
  EXPECT_EQ(s.engine.m_nSucceededTrials, 3);
  EXPECT_EQ(s.engine.m_strReport.Find("SptcmCCDSC for 3 out of 4 have been done successfully"), 0)
      << s.engine.m_strReport;
  EXPECT_EQ(s.p.sumTrial, nullptr);
  ASSERT_NE(current, 2);
  EXPECT_TRUE(heldtrial::isCurrentTrial(s.data, s.p.mdTrial, 2)) << "the last scanned trial stays current";
  // The work trial, stored away when the last scanned trial was opened again.
  CMDTrialqv* summed = s.data.getTrialqv(index);
  ASSERT_NE(summed, nullptr);
  CFaceVolumSourceImageqv* face = summed->getVolumeSrcFaceqv(false);
  ASSERT_NE(face, nullptr);
  ASSERT_EQ(face->getTotalSamFiles(), 1);
  const std::vector<double> sum = samplesOf(face->samFiles[0]);
  // Each trial is normalised by its own RMS, so the three images are the same and the mean is
  // the single trial's image.
  const std::vector<double> single = scanOnce(27, 1, kWin1 - kWin0 + 1, 0);
  ASSERT_EQ(sum.size(), single.size());
  double worst = 0.0, scale = 0.0;
  for (size_t i = 0; i < sum.size(); ++i) {
    worst = std::max(worst, std::fabs(sum[i] - single[i]));
    scale = std::max(scale, std::fabs(single[i]));
  }
  EXPECT_LT(worst, 1e-12 * scale);
}

// The whole scan from the settings box on: the spherical forward model's lead fields of a helmet
// of 40 gradiometers (normalised by their RMS), picks, kernels, memory check and the trial loop
// of the current trial. A 20 Hz dipole's power at its voxel peaks within its burst.
TEST(MEGVlmScnSrcWavBeam, TheWholeScanFromTheForwardModelOn) {
  const double centre[3] = {2.0, 45.0, -3.0};
  CMEGDataqv data;
  ASSERT_EQ(data.initMEGData(1, 40, 300), 1);
  CMDTrialqv* trial = data.getTrialqv(0);
  fwdtest::build(*trial, fwdtest::helmet(40, centre, 100.0, 50.0));
  for (int j = 0; j < 40; ++j) ASSERT_EQ(trial->getChannel(j)->setSizeData(300, new double[300]()), 300);
  CSrcSnsSpctmPrcsqv p;
  p.autoConfirm = 1;
  p.megData = &data;
  p.goodSensorsOnly = 0;
  CMDataFwdSrcWaveqv* fwd = p.getFwd(true);
  fwd->userSphere.setSphere(centre[0], centre[1], centre[2], 90.0);
  fwd->sphereModel = 1;
  fwd->constrained = 0;
  fwd->applySnsGain = 0;
  ASSERT_EQ(p.resetSamSettings(), 1);
  CVolumSourcImagqv* box = p.getSamSettings(false);
  box->rangeX[0] = -18;
  box->rangeY[0] = 27;
  box->rangeZ[0] = -21;
  box->dimX = 3;
  box->dimY = 3;
  box->dimZ = 2;
  box->stepX = box->stepY = box->stepZ = 18.0;
  p.getInvSpctm(true)->m_nBeamMode = 0;
  srcwavetest::Bank bank(kRate, {15.0, 20.0, 30.0}, 4.0);
  ASSERT_EQ(p.setFirKernel(bank.rows, bank.taps, bank.rePtr.data(), bank.imPtr.data(), bank.taps - 1), 1);
  p.windowStart = 20;
  p.windowEnd = 279;
  p.srcTimeSlices = 260;
  p.trialSelectMode = 0;
  p.multiTrialSum = 0;
  p.mdTrial = trial;
  // The trial: the lead fields' own field of a dipole at voxel 13, computed first by a dry run
  // of the forward layer.
  ASSERT_EQ(p.grdSrcDewar2VoxSnsLfx(), 1);
  ASSERT_EQ(fwd->getNumSrc(), 18);
  const int64_t source = 13;
  const double moment[3] = {0.4, -1.0, 0.7};
  const CFISrcSnsLf& lf = fwd->getVoxSnsLfx()[source];
  for (int64_t j = 0; j < lf.numSns; ++j) {
    double b = 0.0;
    for (int64_t k = 0; k < lf.numLf; ++k) b += lf.snsLf[j].lf[k] * moment[k];
    double* x = trial->getChannel(static_cast<int>(lf.snsLf[j].chnlID))->getDataWave();
    for (int64_t t = 100; t < 200; ++t) x[t] = b * std::sin(2.0 * M_PI * 20.0 * t / kRate);
  }
  CMEGVlmScnSrcWavBeamqv engine;
  engine.setSettings(&p);
  engine.m_nThreads = 2;
  ASSERT_EQ(engine.gridSrcScan(), 1) << engine.m_strReport;
  EXPECT_EQ(engine.m_strReport.Find("SptcmCCDSC for trial"), 0) << engine.m_strReport;
  CFaceVolumSourceImageqv* face = trial->getVolumeSrcFaceqv(false);
  ASSERT_NE(face, nullptr);
  ASSERT_EQ(face->getTotalSamFiles(), 1);
  const CVolumSourcImagqv* image = face->samFiles[0];
  EXPECT_EQ(image->getSamName(), CString("SrcWave"));
  ASSERT_EQ(image->getSizeWHD(), 18);
  ASSERT_EQ(image->getTimeSliceTotal(), 260);
  const double* img = image->getTimeVoxelPt();
  // The source's power is largest inside its burst (window rows 80 to 179).
  const int64_t P = image->getDataPts4Voxel();
  int64_t best = 0;
  for (int64_t j = 1; j < 260; ++j)
    if (img[(j * 18 + source) * P + 5] > img[(best * 18 + source) * P + 5]) best = j;
  EXPECT_GE(best, 80);
  EXPECT_LT(best, 180);
  EXPECT_GT(img[(best * 18 + source) * P + 5], 0.0);
}

// The first-trial check finds a trial of the selection: with none to scan it answers 0.
TEST(MEGVlmScnSrcWavBeam, FirstTrialCheckNeedsATrialToScan) {
  struct Case {
    const char* name;
    int mode;
    bool allVirtual;
    std::vector<int> marks;
    int expect, trial;  // trial: for marks, the index of the mark found
    int opened;         // the trial the pipeline holds after the search (-1: not asked)
  };
  const Case cases[] = {
      {"all trials, one recorded", 1, false, {}, 1, 0, 0},
      {"all trials, every one virtual: the last looked at is held", 1, true, {}, 0, -1, 2},
      {"marks, the first with a valid trial", 2, false, {7, 2, 1}, 1, 1, 2},
      {"marks, none with a valid trial", 2, false, {7, -1}, 0, -1, -1},
      {"unknown mode", 3, false, {}, 0, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    s.build(27, 3);
    if (c.allVirtual)
      for (int i = 0; i < 3; ++i) {
        CMDTrialqv* t = s.data.getTrialqv(i);
        ASSERT_NE(t, nullptr);
        CTrialIdentity id = t->getTrialIdentity();
        id.virtualTrial = 1;
        t->setTrialIdentity(id);
      }
    CMarkerData marks;
    for (int t : c.marks) marks.addClassifyTrial(t, 0, 0, 1, 1000.0, 0.0);
    s.p.markerData = &marks;
    s.p.recordedTrialsOnly = 1;
    s.p.trialSelectMode = c.mode;
    EXPECT_EQ(s.engine.getCheck1stTrl4InitFwdInvData(), c.expect);
    if (c.expect) {
      ASSERT_NE(s.p.mdTrial, nullptr);
    }
    if (c.opened >= 0) {
      EXPECT_TRUE(heldtrial::isCurrentTrial(s.data, s.p.mdTrial, c.opened)) << "the trial opened";
    }
    if (c.mode == 2 && c.expect) {
      EXPECT_EQ(s.p.currentMark, c.trial) << "the mark the scan starts from";
    }
    s.p.markerData = nullptr;
  }
}

// The lead-field-pick scan names itself first, before it looks at its trial and image, and
// reports progress as its voxels are done.
TEST(MEGVlmScnSrcWavBeam, TheLeadFieldPickScanReportsItsProgress) {
  Scene s;
  s.build(27, 1);
  s.engine.m_nThreads = 1;
  s.p.progressPrefix = CString("before");
  EXPECT_EQ(s.engine.lfdSnsSpctmSrcScan2RealTime(nullptr, nullptr), 0);
  EXPECT_EQ(s.p.progressPrefix, CString("SrcLfPickSns-WaveBeam Realtime source-imaging: "));
  pipelinetest::CInfoDialogStandIn dialog(29795);
  ASSERT_TRUE(dialog.make());
  dialog.ShowWindow(SW_SHOW);
  CString info;
  s.p.infDialog = &dialog;
  s.p.infText = &info;
  ASSERT_EQ(s.engine.gridSrcScanPrepared(), 1) << s.engine.m_strReport;
  ASSERT_EQ(s.engine.gridSrcScan01AllTrials(), 1) << s.engine.m_strReport;
  s.p.infDialog = nullptr;
  std::vector<std::string> progress;
  for (const std::string& t : dialog.texts)
    if (t.rfind("SrcLfPickSns-WaveBeam Realtime source-imaging: ", 0) == 0) progress.push_back(t);
  ASSERT_FALSE(progress.empty());
  const std::string all = std::to_string(s.nVox);
  EXPECT_EQ(progress.back(), "SrcLfPickSns-WaveBeam Realtime source-imaging: " + all + "->" + all);
  dialog.DestroyWindow();
}
