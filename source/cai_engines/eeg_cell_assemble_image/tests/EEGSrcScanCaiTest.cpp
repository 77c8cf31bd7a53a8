// The EEG waveform scan engine on MNE's lead fields (the eeg58 fixture): the same images on 1
// and 8 threads and the same as the EEG pipeline's own voxel loop, the noise-free map peaking
// on the simulated source, unchanged under another reference electrode, folded slices as means
// of the real-time values, stop, what set-up refuses, and the set-up dialog.
#include "source/cai_engines/eeg_cell_assemble_image/EEGSrcScanCai.h"

#include "afx/MessageBox.h"
#include "dataset/megdata/tests/HeldTrial.h"
#include "platform/testsupport/TestSupport.h"
#include "source/cai_engines/eeg_cell_assemble_image/DlgSetupEegCai.h"
#include "source/cai_engines/source_scan_basic_process/VoxelPass.h"
#include "source/cai_engines/source_scan_basic_process/tests/CurrentFilterFixture.h"
#include "source/scan_pipelines/eeg_basic_process/tests/EegScanFixture.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

const int64_t kPoints = 21;

// The fixture's clean potentials as `samples` samples: sample t is fixture sample t mod 3
// scaled by 1 + t / 4, plus offset(t) on every electrode (another reference).
struct EegRun {
  eegscan::Eeg58Scan s;
  CEEGSrcScanCaiqv engine;
  std::atomic<int32_t> stop{0};

  testsupport::TempDir folder;

  // Several trials live in files, one loaded at a time; trial i holds the samples scaled by i + 1.
  void build(int64_t samples, int64_t mode, int64_t slices, std::function<double(int64_t)> offset = nullptr,
             int trials = 1) {
    s.build();
    s.pipe.momDirPrcs.m_bMatchCorrect = 0;
    const double* b = s.eeg.values("clean_fields");
    ASSERT_EQ(s.data.initMEGData(trials, static_cast<int>(s.nSns), samples), 1);
    s.data.getMEGRecordInfoqv()->sampleRate = 1000.0;
    if (trials > 1) {
      CStringArray paths;
      for (int i = 0; i < trials; ++i) paths.Add(folder.file("trial" + std::to_string(i) + ".trl"));
      ASSERT_EQ(s.data.setTrialFilePaths(paths), 1);
    }
    for (int i = trials - 1; i >= 0; --i) {
      CMDTrialqv* trial = s.data.getTrialqv(i);
      ASSERT_NE(trial, nullptr);
      // EEG electrodes, good and shown in every trial.
      scanfilter::measureEveryChannel(*trial, 302);
      if (i == 0) ASSERT_EQ(s.data.checkInitChnlParam(trial), 1);
      for (int j = 0; j < s.nSns; ++j) {
        double* x = trial->getChannel(j)->getDataWave();
        for (int64_t t = 0; t < samples; ++t)
          x[t] = (i + 1.0) * (1.0 + 0.25 * t) * b[(t % 3) * s.nSns + j] + (offset ? offset(t) : 0.0);
      }
    }
    s.pipe.setMEGDataqv(&s.data);
    // The trials are scanned at their recorded scale unless a test switches global channel
    // normalisation on.
    s.pipe.globalChannelNorm = 0;
    s.pipe.windowEnd[0] = samples - 1;
    s.pipe.scanMode = mode;
    s.pipe.sliceCount[0] = slices;
    s.pipe.stopFlag = &stop;
    ASSERT_EQ(s.pipe.checkSamSettings(), 1);
    s.setUp();
    engine.setSettings(&s.pipe);
  }

  std::vector<CVolumSourcImagqv*> images() {
    std::vector<CVolumSourcImagqv*> out;
    CFaceVolumSourceImageqv* face = s.pipe.mdTrial->getVolumeSrcFaceqv(false);
    if (face == nullptr) return out;
    for (int i = 0; i < face->getTotalSamFiles(); ++i) out.push_back(face->samFiles[i]);
    return out;
  }
};

std::vector<double> samplesOf(const CVolumSourcImagqv* image) {
  const int64_t n = image->getTimeSliceTotal() * image->getSizeWHD() * image->getDataPts4Voxel();
  return std::vector<double>(image->getTimeVoxelPt(), image->getTimeVoxelPt() + n);
}

std::vector<double> scanOnce(int64_t samples, int64_t mode, int64_t slices, int threads,
                             std::function<double(int64_t)> offset = nullptr, CString* report = nullptr) {
  EegRun r;
  r.build(samples, mode, slices, offset);
  r.engine.m_nThreads = threads;
  EXPECT_EQ(r.engine.gridSrcScanPrepared(), 1) << r.engine.m_strReport;
  EXPECT_EQ(r.engine.gridSrcScan01AllTrials(), 1) << r.engine.m_strReport;
  if (report != nullptr) *report = r.engine.m_strReport;
  const auto images = r.images();
  EXPECT_EQ(images.size(), 1u);
  if (images.empty()) return {};
  EXPECT_NE(images[0]->notes.Find(mode == CEEGVolumLocal::kScanRealTime ? "ActRtm" : "ActAcm"), -1);
  // The electrode engine's computation note has no forward lines; it begins with the inverse mode.
  const CString& notes = images[0]->notes;
  EXPECT_EQ(notes.Find("Fwd ref:"), -1);
  EXPECT_NE(notes.Find("Inv mode:"), -1);
  EXPECT_NE(notes.Find("Inv data type:"), -1);
  EXPECT_NE(notes.Find("Mtx Inv type(MM:"), -1);
  return samplesOf(images[0]);
}

}  // namespace

TEST(EEGSrcScanCai, RealTimeImagesAreThePipelinesOnAnyThreadCountAndPeakOnTheSource) {
  eegscan::Eeg58Scan direct;
  direct.build();
  direct.pipe.momDirPrcs.m_bMatchCorrect = 0;
  direct.setUp();
  const std::vector<double> gof0 = direct.gofAt(0);
  ASSERT_FALSE(gof0.empty());
  CString report;
  const std::vector<double> one = scanOnce(3, CEEGVolumLocal::kScanRealTime, 3, 1, nullptr, &report);
  const std::vector<double> eight = scanOnce(3, CEEGVolumLocal::kScanRealTime, 3, 8);
  ASSERT_FALSE(one.empty());
  ASSERT_EQ(one.size(), eight.size());
  EXPECT_EQ(std::memcmp(one.data(), eight.data(), one.size() * sizeof(double)), 0) << "bitwise on 1 and 8 threads";
  EXPECT_EQ(report.Find("Source scan for current trial"), 0);
  const int64_t nVox = direct.nVox;
  // Sample 0 is the fixture's sample 0 unscaled: the pipeline's own fit.
  for (int64_t v = 0; v < nVox; ++v) ASSERT_EQ(one[static_cast<size_t>(v * kPoints + 2)], gof0[static_cast<size_t>(v)]) << v;
  const int64_t source = static_cast<int64_t>(direct.eeg.number("source"));
  for (int64_t slice = 0; slice < 3; ++slice) {
    const double* x = one.data() + slice * kPoints * nVox;
    int64_t peak = 0;
    for (int64_t v = 0; v < nVox; ++v)
      if (x[v * kPoints + 2] > x[peak * kPoints + 2]) peak = v;
    EXPECT_EQ(peak, source) << "slice " << slice;
    EXPECT_NEAR(x[source * kPoints + 2], 100.0, 1e-7);
  }
  // Another reference electrode adds the same value to every electrode: the average reference
  // on both sides removes it, so the fits stay.
  const std::vector<double> shifted =
      scanOnce(3, CEEGVolumLocal::kScanRealTime, 3, 4, [](int64_t t) { return 3e-6 * (t + 1); });
  ASSERT_EQ(shifted.size(), one.size());
  double worst = 0.0;
  for (size_t i = 2; i < one.size(); i += kPoints) worst = std::max(worst, std::fabs(shifted[i] - one[i]));
  EXPECT_LT(worst, 1e-9);
}

TEST(EEGSrcScanCai, FoldedSlicesAreMeansOfTheirOwnSamples) {
  // 10 samples with step 4: samples j, j+4, j+8 fold onto slice j (3, 3, 2, 2 samples).
  const int64_t samples = 10, n = 7;
  const std::vector<double> rt = scanOnce(samples, CEEGVolumLocal::kScanRealTime, samples, 1);
  ASSERT_FALSE(rt.empty());
  const int64_t nVox = static_cast<int64_t>(rt.size()) / (kPoints * samples);
  const std::vector<double> img = scanOnce(samples, CEEGVolumLocal::kScanAccumulation, 4, 8);
  ASSERT_EQ(img.size(), static_cast<size_t>(4 * nVox * kPoints));
  const std::vector<std::vector<int64_t>> members = {{0, 4, 8}, {1, 5, 9}, {2, 6}, {3, 7}};
  double worstSum = 0.0, worstBest = 0.0;
  for (int64_t s = 0; s < 4; ++s) {
    for (int64_t v = 0; v < nVox; ++v) {
      for (int64_t k = 0; k < n; ++k) {
        double sum = 0.0, best = 0.0;
        for (int64_t t : members[static_cast<size_t>(s)]) {
          const double x = rt[static_cast<size_t>(t * nVox * kPoints + v * kPoints + k)];
          sum += x;
          best = std::max(best, x);
        }
        const double mean = sum / static_cast<double>(members[static_cast<size_t>(s)].size());
        const double* r = img.data() + s * nVox * kPoints + v * kPoints;
        worstSum = std::max(worstSum, std::fabs(r[n + k] - mean) / std::max(1.0, std::fabs(mean)));
        worstBest = std::max(worstBest, std::fabs(r[k] - best));
      }
    }
  }
  EXPECT_LT(worstSum, 1e-12);
  EXPECT_EQ(worstBest, 0.0);
}

TEST(EEGSrcScanCai, AStoppedRunAttachesNothingAndSaysSo) {
  EegRun r;
  r.build(3, CEEGVolumLocal::kScanRealTime, 3);
  r.engine.m_nThreads = 4;
  ASSERT_EQ(r.engine.gridSrcScanPrepared(), 1);
  r.stop = 1;
  EXPECT_EQ(r.engine.gridSrcScan01AllTrials(), 0);
  EXPECT_TRUE(r.engine.m_bStopped);
  EXPECT_NE(r.engine.m_strReport.Find("stopped"), -1);
  EXPECT_TRUE(r.images().empty());
  EXPECT_EQ(r.engine.m_bProcessing.load(), 0);
}

TEST(EEGSrcScanCai, SetUpRefusesWhatCannotBeScanned) {
  const struct {
    const char* what;
    void (*change)(CEEGVolumLocalqvTimeqv&);
    const char* message;
  } cases[] = {
      {"minimum norm", [](CEEGVolumLocalqvTimeqv& p) { p.srcImagingType = 1; }, "The minimum-norm scan is not available"},
      {"other algorithm", [](CEEGVolumLocalqvTimeqv& p) { p.srcImagingType = 7; }, "This algorithm is not availble"},
      {"pattern match", [](CEEGVolumLocalqvTimeqv& p) { p.matchType = 5; }, "This pattern match is not available"},
      {"filter per trial without a filter", [](CEEGVolumLocalqvTimeqv& p) { p.filterMode = 1; },
       "There is no current filter"},
      {"filter mode", [](CEEGVolumLocalqvTimeqv& p) { p.filterMode = 2; }, "Unknown filter mode"},
      {"sequence", [](CEEGVolumLocalqvTimeqv& p) { p.scanMode = 2; }, "Only the real-time and accumulation"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EegRun r;
    r.build(3, CEEGVolumLocal::kScanRealTime, 3);
    c.change(r.s.pipe);
    EXPECT_EQ(r.engine.gridSrcScanPrepared(), 0);
    EXPECT_EQ(r.engine.m_strReport.Find(c.message), 0) << r.engine.m_strReport;
    EXPECT_EQ(r.engine.gridSrcScan01AllTrials(), 0) << "no run without set-up";
    EXPECT_TRUE(r.images().empty());
  }
  EegRun r;
  r.build(3, CEEGVolumLocal::kScanRealTime, 3);
  srcscan::setMemoryLimitForTests(1000.0);  // bytes
  EXPECT_EQ(r.engine.gridSrcScanPrepared(), 0);
  srcscan::setMemoryLimitForTests(0.0);
  EXPECT_EQ(r.engine.m_strReport.Find("Not enough memory for the source scan"), 0);
  EXPECT_EQ(r.engine.initMNE(), 1);
}

// Filter mode 1 scans a copy of the trial filtered with the current filter: the images are those
// of the trial filtered beforehand and scanned with filter mode 0, and the trial keeps its
// samples. The electrode-pick match (type 3) reads the measured potentials from the copy too.
TEST(EEGSrcScanCai, FilterModeOneScansAFilteredCopyOfTheTrial) {
  constexpr int64_t kSamples = 40;
  for (int matchType : {1, 3}) {
    SCOPED_TRACE(testing::Message() << "match type " << matchType);
    auto build = [&](EegRun& r, CEEGVolumLocalqvTimeqv*& pipe, CMEGDataProcFaceqv& face) {
      r.build(kSamples, CEEGVolumLocal::kScanRealTime, kSamples);
      r.s.pipe.matchType = matchType;
      scanfilter::measureEveryChannel(*r.s.pipe.mdTrial, 302);
      r.s.pipe.dataProcFace = &face;
      r.engine.m_nThreads = 4;
      pipe = &r.s.pipe;
      return scanfilter::makeCurrentLowPass(face, 1000, kSamples, 60);
    };
    EegRun run, before;
    CEEGVolumLocalqvTimeqv* pipe = nullptr;
    CMEGDataProcFaceqv face, faceBefore;
    ASSERT_NE(build(run, pipe, face), nullptr);
    pipe->filterMode = 1;
    const std::vector<double> recorded = scanfilter::samplesOf(*pipe->mdTrial);
    ASSERT_EQ(run.engine.gridSrcScanPrepared(), 1) << run.engine.m_strReport;
    ASSERT_EQ(run.engine.gridSrcScan01AllTrials(), 1) << run.engine.m_strReport;
    CMEGFilterqv* filter = build(before, pipe, faceBefore);
    ASSERT_NE(filter, nullptr);
    ASSERT_EQ(filter->filterOffsetMEGTrl(pipe->mdTrial, -1, nullptr, nullptr, nullptr), 1);
    EXPECT_NE(scanfilter::samplesOf(*pipe->mdTrial), recorded) << "the filter changes the data";
    ASSERT_EQ(before.engine.gridSrcScanPrepared(), 1) << before.engine.m_strReport;
    ASSERT_EQ(before.engine.gridSrcScan01AllTrials(), 1) << before.engine.m_strReport;
    const auto got = run.images(), want = before.images();
    ASSERT_EQ(got.size(), 1u);
    ASSERT_EQ(want.size(), 1u);
    EXPECT_EQ(samplesOf(got[0]), samplesOf(want[0]));
    EXPECT_EQ(got[0]->actFreqHz[1], 60.0);
    ASSERT_EQ(got[0]->freqBands.size(), 1u) << "the filter band entry";
    EXPECT_EQ(got[0]->freqBands[0]->high, 60.0);
    EXPECT_EQ(scanfilter::samplesOf(*run.s.pipe.mdTrial), recorded) << "the trial keeps its samples";
  }
}

// A trial normalised before a scan over all trials keeps its factor when the scan unloads it
// and reads it again, and no other trial takes the factor up. Trial k holds the potentials
// scaled by k + 1, so its moment magnitudes (value 6) are k + 1 times those of the unscaled
// potentials, divided by the factor on the normalised trial alone; with filter mode 1 the
// normalised trial's filtered copy takes its factor. The last scanned trial stays current.
TEST(EEGSrcScanCai, TheNormalisedTrialKeepsItsFactorThroughAScanOverAllTrials) {
  constexpr int64_t kSamples = 40;
  const struct {
    int normalised, filterMode;
  } cases[] = {{1, 0}, {2, 0}, {1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "trial " << c.normalised << " normalised, filter mode " << c.filterMode);
    EegRun r;
    r.build(kSamples, CEEGVolumLocal::kScanRealTime, kSamples, nullptr, 3);
    CMEGDataProcFaceqv face;
    if (c.filterMode == 1) {
      for (int t = 0; t < 3; ++t) scanfilter::measureEveryChannel(*r.s.data.getTrialqv(t), 302);
      r.s.pipe.dataProcFace = &face;
      ASSERT_NE(scanfilter::makeCurrentLowPass(face, 1000, kSamples, 60), nullptr);
      r.s.pipe.filterMode = 1;
    }
    ASSERT_NE(r.s.data.getTrialqv(c.normalised), nullptr);
    ASSERT_EQ(r.s.pipe.updateMEGData(), 1);
    ASSERT_EQ(r.engine.normTrlData(nullptr), 1);
    const double factor = r.s.pipe.normFactor;
    ASSERT_GT(std::fabs(std::log10(factor)), 1.0) << "a factor that shows: " << factor;
    r.s.pipe.trialSelectMode = 1;
    r.engine.m_nThreads = 4;
    ASSERT_EQ(r.engine.gridSrcScanPrepared(), 1) << r.engine.m_strReport;
    ASSERT_EQ(r.engine.gridSrcScan01AllTrials(), 1) << r.engine.m_strReport;
    EXPECT_EQ(r.engine.m_nSucceededTrials, 3);
    EXPECT_TRUE(heldtrial::isCurrentTrial(r.s.data, r.s.pipe.mdTrial, 2)) << "the last scanned trial stays current";
    std::vector<std::vector<double>> unscaled;
    for (int k = 0; k < 3; ++k) {
      CFaceVolumSourceImageqv* images = r.s.data.getTrialqv(k)->getVolumeSrcFaceqv(false);
      ASSERT_TRUE(images != nullptr && images->getTotalSamFiles() == 1) << "trial " << k;
      const std::vector<double> v = samplesOf(images->samFiles[0]);
      const double undo = (k == c.normalised ? factor : 1.0) / (k + 1.0);
      std::vector<double> m;
      for (size_t i = 6; i < v.size(); i += kPoints) m.push_back(v[i] * undo);
      unscaled.push_back(m);
    }
    size_t nonZero = 0;
    for (int k = 1; k < 3; ++k) {
      double worst = 0.0;
      for (size_t i = 0; i < unscaled[0].size(); ++i) {
        const double a = unscaled[static_cast<size_t>(k)][i], b = unscaled[0][i];
        nonZero += a != 0.0;
        worst = std::max(worst, std::fabs(a - b) / std::max(std::fabs(b), 1e-300));
      }
      EXPECT_LT(worst, 1e-9) << "trial " << k << (k == c.normalised ? " (the normalised one)" : "");
    }
    EXPECT_GT(nonZero, unscaled[0].size()) << "moments were stored";
  }
}

// The trial normalisation's factor is the root mean square over the trial's good, shown EEG
// channels (forward electrodes or not) of their samples in the active window and, when the
// control window is in use, in the control window too; it becomes the pipeline's factor of that
// trial and the samples stay as they are.
TEST(EEGSrcScanCai, TrialNormalisationTakesTheGoodShownElectrodesOverBothWindows) {
  constexpr int64_t kSamples = 12;
  const struct {
    const char* name;
    bool control, goodOnly;
  } cases[] = {{"active window", false, true}, {"active and control window", true, true}, {"bad one too", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EegRun r;
    r.build(kSamples, CEEGVolumLocal::kScanRealTime, 5);
    CMDTrialqv* trial = r.s.data.getTrialqv(0);
    ASSERT_EQ(r.s.data.setGoodChnl4Alltrials(4, 0), 1);
    ASSERT_EQ(r.s.data.setShowChnl4Alltrials(5, 0), 1);
    trial->getChannel(6)->setChannelType(100);  // not an EEG channel
    r.s.pipe.windowStart[0] = 2;
    r.s.pipe.windowEnd[0] = 6;
    r.s.pipe.windowOn[1] = c.control ? 1 : 0;
    r.s.pipe.windowStart[1] = 8;
    r.s.pipe.windowEnd[1] = 11;
    r.s.pipe.windowSize[1] = c.control ? 4 : 0;
    r.s.pipe.goodChannelsOnly = c.goodOnly ? 1 : 0;
    const double before = trial->getChannel(0)->getDataWave()[3];
    ASSERT_EQ(r.engine.normTrlData(trial), 1);
    double total = 0.0;
    int counted = 0;
    for (int j = 0; j < trial->getTotalChannel(); ++j) {
      if (j == 5 || j == 6 || (j == 4 && c.goodOnly)) continue;
      const double* x = trial->getChannel(j)->getDataWave();
      double sum = 0.0;
      int n = 0;
      for (int64_t t = 2; t <= 6; ++t, ++n) sum += x[t] * x[t];
      for (int64_t t = 8; c.control && t <= 11; ++t, ++n) sum += x[t] * x[t];
      total += sum / n;
      ++counted;
    }
    const double want = std::sqrt(total / counted);
    EXPECT_NEAR(r.s.pipe.normFactor, want, 1e-12 * want);
    EXPECT_TRUE(r.s.pipe.normTrial.is(trial));
    EXPECT_EQ(trial->getChannel(0)->getDataWave()[3], before) << "the trial's samples stay";
  }
}

TEST(DlgSetupEegCai, SumModeAtOnceNormalisationOnOkAndTheTestLeavesTheTrial) {
  EegRun r;
  r.build(3, CEEGVolumLocal::kScanRealTime, 3);
  r.s.pipe.normVoxLfRms = 0;
  ASSERT_EQ(r.engine.setupCAAI(), 1);
  CDlgSetupEegCai& d = *r.engine.getDlgSetup();
  EXPECT_EQ(testsupport::itemsOf(d, CDlgSetupEegCai::IDC_SUM_MODE).size(), 2u);
  EXPECT_EQ(testsupport::checkOf(d, CDlgSetupEegCai::IDC_NORMAL_TRIAL), 0);
  testsupport::chooseItem(d, CDlgSetupEegCai::IDC_SUM_MODE, 1);
  EXPECT_EQ(r.engine.m_nSumMode, 1);
  {
    testsupport::MessageBoxRecorder boxes(IDOK);
    testsupport::clickButton(d, CDlgSetupEegCai::IDC_SETUP_MNEX);
    EXPECT_EQ(boxes.count(), 0u) << "there is no minimum-norm scan to set up";
  }
  const double before = r.s.pipe.mdTrial->getChannel(0)->getDataWave()[1];
  testsupport::clickButton(d, CDlgSetupEegCai::IDC_TEST_NORM);
  EXPECT_EQ(r.s.pipe.mdTrial->getChannel(0)->getDataWave()[1], before) << "the trial's samples stay";
  EXPECT_GT(r.s.pipe.normFactor, 0.0);
  EXPECT_NE(r.s.pipe.normFactor, 1.0);
  testsupport::setChecked(d, CDlgSetupEegCai::IDC_NORMAL_TRIAL, 1);
  testsupport::clickButton(d, IDCANCEL);
  EXPECT_EQ(r.s.pipe.normVoxLfRms, 0);
  ASSERT_EQ(r.engine.setupCAAI(), 1);
  EXPECT_EQ(r.engine.getDlgSetup(), &d);
  testsupport::setChecked(d, CDlgSetupEegCai::IDC_NORMAL_TRIAL, 1);
  testsupport::clickButton(d, IDOK);
  EXPECT_EQ(r.s.pipe.normVoxLfRms, 1);
}

// An unknown trial selection, or the marker-class selection without a class, passes the set-up
// and fails in the trial loop with "Spectral source scan error!", attaching nothing.
TEST(EEGSrcScanCai, TrialSelectionErrorsEndTheTrialLoop) {
  for (const int mode : {5, 2}) {
    SCOPED_TRACE(mode);
    EegRun r;
    r.build(3, CEEGVolumLocal::kScanRealTime, 3, nullptr, 2);
    r.s.pipe.trialSelectMode = mode;
    r.s.pipe.markerData = nullptr;
    ASSERT_EQ(r.engine.gridSrcScanPrepared(), 1) << r.engine.m_strReport;
    EXPECT_EQ(r.engine.gridSrcScan01AllTrials(), 0);
    EXPECT_EQ(r.engine.m_strReport, CString("Spectral source scan error!"));
    EXPECT_TRUE(r.images().empty());
    EXPECT_EQ(r.engine.m_bProcessing.load(), 0);
  }
}
