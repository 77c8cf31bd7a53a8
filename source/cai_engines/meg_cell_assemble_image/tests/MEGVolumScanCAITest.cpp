// The waveform scan engine on MNE's lead fields (the eeg58 fixture): the same images on 1 and 8
// threads and the same (to rounding) as the pipeline's own voxel loop, the noise-free map peaking on the
// simulated source, the accumulation and sequence slices as means of the real-time values they
// hold (each slice divided once by its own count), stop, and what set-up refuses.
#include "source/cai_engines/meg_cell_assemble_image/MEGVolumScanCAI.h"

#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/tests/HeldTrial.h"
#include "source/cai_engines/meg_cell_assemble_image/DlgSetupCAAI.h"
#include "source/scanning_solvers/meg_min_nml_mrm/DlgMneLoretSettings.h"
#include "source/scanning_solvers/meg_min_nml_mrm/MEGVolumLocal02MNL.h"
#include "analysis/data_process/FilteredTrialCopy.h"
#include "source/cai_engines/source_scan_basic_process/VoxelPass.h"
#include "source/cai_engines/source_scan_basic_process/tests/CurrentFilterFixture.h"
#include "source/cai_engines/source_scan_basic_process/tests/LendableTrials.h"
#include "source/scan_pipelines/meg_basic_process/tests/ScanFixture.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The fixture's clean fields as `samples` samples: sample t is fixture sample t mod 3 scaled
// by 1 + t / 4, so consecutive samples differ.
struct ScanRun {
  scantest::Eeg58Scan s;
  CMEGVolumScanCAIqv engine;
  std::atomic<int32_t> stop{0};

  testsupport::TempDir folder;

  // Trial i holds the samples scaled by i + 1.
  void build(int64_t samples, int64_t mode, int64_t slices, int trials = 1, int matchType = 1) {
    s.build();
    s.pipe.matchType = matchType;
    s.pipe.timInvData->m_nKeySns = 20;  // type 0 prepares the key buffers: fewer keys than the 58 sensors
    s.pipe.momDirPrcs.m_bMatchCorrect = 0;  // the moment magnitude as it is, not weighted
    const double* b = s.eeg.values("clean_fields");
    const int64_t nSns = s.nSns;
    scantest::makeData(
        s.data, trials, static_cast<int>(nSns), samples,
        [&](int i, int j, int64_t t) { return (i + 1.0) * (1.0 + 0.25 * t) * b[(t % 3) * nSns + j]; },
        trials > 1 ? &folder : nullptr);
    s.pipe.setMEGDataqv(&s.data);
    // The trials are scanned at their recorded scale unless a test switches global channel
    // normalisation on.
    s.pipe.globalChannelNorm = 0;
    s.pipe.windowEnd[0] = samples - 1;
    s.pipe.scanMode = mode;
    s.pipe.sliceCount[0] = slices;
    s.pipe.stopFlag = &stop;
    s.setUp();
    engine.setSettings(&s.pipe);
  }

  // The images the trial holds (the trial owns them).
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

std::vector<double> scanOnce(int64_t samples, int64_t mode, int64_t slices, int threads, CString* report = nullptr) {
  ScanRun r;
  r.build(samples, mode, slices);
  r.engine.m_nThreads = threads;
  EXPECT_EQ(r.engine.gridSrcScanPrepared(), 1);
  EXPECT_EQ(r.engine.gridSrcScan01AllTrials(), 1);
  if (report != nullptr) *report = r.engine.m_strReport;
  const auto images = r.images();
  EXPECT_EQ(images.size(), 1u);
  return images.empty() ? std::vector<double>{} : samplesOf(images[0]);
}

}  // namespace

TEST(MEGVolumScanCAI, RealTimeImagesAreTheSameOnAnyThreadCountAndPeakOnTheSource) {
  scantest::Eeg58Scan direct;
  direct.build();
  direct.pipe.momDirPrcs.m_bMatchCorrect = 0;
  direct.setUp();
  const auto reference = direct.scan();
  ASSERT_TRUE(reference);
  CString report;
  const std::vector<double> one = scanOnce(3, CMEGVolumLocal::kScanRealTime, 3, 1, &report);
  const std::vector<double> eight = scanOnce(3, CMEGVolumLocal::kScanRealTime, 3, 8);
  ASSERT_EQ(one.size(), eight.size());
  ASSERT_FALSE(one.empty());
  EXPECT_EQ(std::memcmp(one.data(), eight.data(), one.size() * sizeof(double)), 0) << "bitwise on 1 and 8 threads";
  // Sample 0 is the fixture's sample 0 unscaled: the same values as the pipeline's own loop.
  const int64_t p = 21, nVox = direct.nVox;
  // The engine takes the moments' fields from projections on the singular vectors (one matrix
  // product per block of voxels), the loop from the lead fields: equal to rounding.
  double worst = 0.0;
  int64_t worstAt = -1;
  for (int64_t i = 0; i < p * nVox; ++i) {
    const double a = one[static_cast<size_t>(i)], b = reference->getTimeVoxelPt()[i];
    const double d = a == b ? 0.0 : std::fabs(a - b) / std::max(std::fabs(a), std::fabs(b));
    if (d > worst) worst = d, worstAt = i;
  }
  EXPECT_LT(worst, 1e-11) << "value " << worstAt % p << " of voxel " << worstAt / p;
  // Noise-free, the goodness of fit (value 2) peaks on the simulated source in every slice.
  const int64_t source = static_cast<int64_t>(direct.eeg.number("source"));
  for (int64_t slice = 0; slice < 3; ++slice) {
    int64_t peak = 0;
    for (int64_t v = 0; v < nVox; ++v)
      if (one[static_cast<size_t>(slice * p * nVox + v * p + 2)] > one[static_cast<size_t>(slice * p * nVox + peak * p + 2)])
        peak = v;
    EXPECT_EQ(peak, source) << "slice " << slice;
    EXPECT_NEAR(one[static_cast<size_t>(slice * p * nVox + source * p + 2)], 100.0, 1e-7);
  }
  EXPECT_EQ(report.Find("Source scan for current trial"), 0);
}

// The engine computes the amplitude match of many voxels at once from projections on the
// singular vectors; every measure set, with and without the mean and negative removals, a
// truncated operator and a voxel out of use, gives the pipeline's own per-voxel values to
// rounding, on noisy samples with an offset per sensor (so that the means count).
TEST(MEGVolumScanCAI, BlockMatchGivesThePerVoxelValuesForEveryMeasureSet) {
  const struct {
    int set, removeMean, removeNegative;
    double truncation;
    int64_t outOfUse;  // -1 none
  } cases[] = {{0, 1, 1, 1e-6, -1}, {1, 1, 1, 1e-6, -1}, {1, 1, 0, 1e-6, -1}, {2, 1, 1, 1e-6, -1},
               {2, 0, 0, 1e-6, -1}, {3, 1, 0, 1e-6, -1}, {4, 1, 1, 1e-6, 17},  {4, 1, 0, 0.3, -1},
               {0, 1, 1, 0.3, 5},   {5, 1, 1, 1e-6, -1}, {6, 1, 0, 1e-6, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "set " << c.set << " mean " << c.removeMean << " negative "
                                    << c.removeNegative << " cut " << c.truncation << " out " << c.outOfUse);
    auto prepare = [&](scantest::Eeg58Scan& s) {
      s.build("fields");
      for (int64_t j = 0; j < s.nSns; ++j) {
        double* x = s.data.getTrialqv(0)->getChannel(static_cast<int>(j))->getDataWave();
        for (int64_t t = 0; t < 3; ++t) x[t] += 2e-6 * static_cast<double>(j % 7);
      }
      s.pipe.momDirPrcs.m_bMatchCorrect = 0;
      s.pipe.globalChannelNorm = 0;  // compared with the pipeline's values at the recorded scale
      s.pipe.ampMatch.ccgCmpSelect(c.set);
      s.pipe.ampMatch.m_bRemoveMean = c.removeMean;
      s.pipe.ampMatch.m_bRemoveNegative = c.removeNegative;
      s.pipe.inverse.m_faceSvd.m_truncation = c.truncation;
      s.setUp();
      if (c.outOfUse >= 0) s.pipe.timInvData->getVxlSnsLf4VxlID(c.outOfUse)->inUse = 0;
    };
    scantest::Eeg58Scan direct;
    prepare(direct);
    const auto reference = direct.scan();
    ASSERT_TRUE(reference);
    scantest::Eeg58Scan s;
    prepare(s);
    CMEGVolumScanCAIqv engine;
    engine.setSettings(&s.pipe);
    engine.m_nThreads = 3;
    ASSERT_EQ(engine.gridSrcScanPrepared(), 1);
    ASSERT_EQ(engine.gridSrcScan01AllTrials(), 1);
    CFaceVolumSourceImageqv* face = s.pipe.mdTrial->getVolumeSrcFaceqv(false);
    ASSERT_TRUE(face != nullptr && face->getTotalSamFiles() == 1);
    const std::vector<double> got = samplesOf(face->samFiles[0]);
    const int64_t p = reference->getDataPts4Voxel(), nVox = s.nVox;
    ASSERT_EQ(got.size(), static_cast<size_t>(3 * p * nVox));
    double worst = 0.0;
    int64_t worstAt = -1, nonZero = 0;
    for (int64_t i = 0; i < 3 * p * nVox; ++i) {
      const int64_t v = (i / p) % nVox;
      const double a = got[static_cast<size_t>(i)], b = reference->getTimeVoxelPt()[i];
      if (v == c.outOfUse) {
        ASSERT_EQ(a, 0.0) << "a voxel out of use keeps zeros";
        continue;
      }
      nonZero += a != 0.0;
      const double d = a == b ? 0.0 : std::fabs(a - b) / std::max(std::fabs(a), std::fabs(b));
      if (!(d <= worst)) worst = std::isnan(d) ? INFINITY : d, worstAt = i;
    }
    EXPECT_LT(worst, 1e-9) << "value " << worstAt % p << " of voxel " << (worstAt / p) % nVox << " slice "
                           << worstAt / (p * nVox);
    EXPECT_GT(nonZero, nVox) << "values were stored";
  }
}

// Every match type of the pipeline (gradients, amplitudes, sensor picks, pair picks) gives
// images that peak on the noise-free source with a perfect fit.
TEST(MEGVolumScanCAI, EveryMatchTypeFindsTheNoiseFreeSource) {
  for (int type : {0, 1, 2, 3, 4}) {
    SCOPED_TRACE(testing::Message() << "match type " << type);
    ScanRun r;
    r.build(3, CMEGVolumLocal::kScanRealTime, 3, 1, type);
    ASSERT_EQ(r.engine.gridSrcScanPrepared(), 1);
    ASSERT_EQ(r.engine.gridSrcScan01AllTrials(), 1);
    const auto images = r.images();
    ASSERT_EQ(images.size(), 1u);
    const std::vector<double> v = samplesOf(images[0]);
    const int64_t p = images[0]->getDataPts4Voxel(), nVox = r.s.nVox;
    const int64_t source = static_cast<int64_t>(r.s.eeg.number("source"));
    int64_t peak = 0;
    for (int64_t x = 0; x < nVox; ++x)
      if (v[static_cast<size_t>(x * p + 2)] > v[static_cast<size_t>(peak * p + 2)]) peak = x;
    EXPECT_EQ(peak, source);
    EXPECT_NEAR(v[static_cast<size_t>(source * p + 2)], 100.0, 1e-7);
  }
}

TEST(MEGVolumScanCAI, FoldedAndGroupedSlicesAreMeansOfTheirOwnSamples) {
  // 10 samples: accumulation with step 4 folds samples j, j+4, j+8 onto slice j (3, 3, 2, 2
  // samples); the sequence puts 3, 3 and the last 4 samples onto 3 slices.
  const int64_t samples = 10, p = 21;
  const std::vector<double> rt = scanOnce(samples, CMEGVolumLocal::kScanRealTime, samples, 1);
  ASSERT_FALSE(rt.empty());
  const int64_t nVox = static_cast<int64_t>(rt.size()) / (p * samples);
  const struct {
    int64_t mode, slices;
    std::vector<std::vector<int64_t>> members;
  } cases[] = {
      {CMEGVolumLocal::kScanAccumulation, 4, {{0, 4, 8}, {1, 5, 9}, {2, 6}, {3, 7}}},
      {CMEGVolumLocal::kScanSequence, 3, {{0, 1, 2}, {3, 4, 5}, {6, 7, 8, 9}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    const std::vector<double> img = scanOnce(samples, c.mode, c.slices, 8);
    ASSERT_EQ(img.size(), static_cast<size_t>(c.slices * nVox * p));
    // The values per call: the six match measures and the moment magnitude, then their sums.
    const int64_t n = 7;
    double worstSum = 0.0, worstBest = 0.0;
    for (int64_t s = 0; s < c.slices; ++s) {
      for (int64_t v = 0; v < nVox; ++v) {
        for (int64_t k = 0; k < n; ++k) {
          double sum = 0.0, best = 0.0;  // the record starts at 0
          for (int64_t t : c.members[static_cast<size_t>(s)]) {
            const double x = rt[static_cast<size_t>(t * nVox * p + v * p + k)];
            sum += x;
            best = std::max(best, x);
          }
          const double mean = sum / static_cast<double>(c.members[static_cast<size_t>(s)].size());
          const double* r = img.data() + s * nVox * p + v * p;
          worstSum = std::max(worstSum, std::fabs(r[n + k] - mean) / std::max(1.0, std::fabs(mean)));
          worstBest = std::max(worstBest, std::fabs(r[k] - best));
        }
      }
    }
    EXPECT_LT(worstSum, 1e-12);
    EXPECT_EQ(worstBest, 0.0);
  }
}

TEST(MEGVolumScanCAI, AStoppedRunAttachesNothingAndSaysSo) {
  ScanRun r;
  r.build(3, CMEGVolumLocal::kScanRealTime, 3);
  r.engine.m_nThreads = 4;
  ASSERT_EQ(r.engine.gridSrcScanPrepared(), 1);
  r.stop = 1;
  EXPECT_EQ(r.engine.gridSrcScan01AllTrials(), 0);
  EXPECT_TRUE(r.engine.m_bStopped);
  EXPECT_NE(r.engine.m_strReport.Find("stopped"), -1);
  EXPECT_TRUE(r.images().empty());
  EXPECT_EQ(r.engine.m_bProcessing.load(), 0);
}

TEST(MEGVolumScanCAI, SetUpRefusesWhatCannotBeScanned) {
  const struct {
    const char* what;
    void (*change)(CMEGVolumLocalqvTimeqv&);
    const char* message;
  } cases[] = {
      {"minimum norm", [](CMEGVolumLocalqvTimeqv& p) { p.srcImagingType = 1; }, "The minimum-norm scan is not available"},
      {"other algorithm", [](CMEGVolumLocalqvTimeqv& p) { p.srcImagingType = 7; }, "This algorithm is not availble"},
      {"pattern match", [](CMEGVolumLocalqvTimeqv& p) { p.matchType = 5; }, "This pattern match is not available"},
      {"filter per trial without a filter", [](CMEGVolumLocalqvTimeqv& p) { p.filterMode = 1; },
       "There is no current filter"},
      {"filter mode", [](CMEGVolumLocalqvTimeqv& p) { p.filterMode = 2; }, "Unknown filter mode"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScanRun r;
    r.build(3, CMEGVolumLocal::kScanRealTime, 3);
    c.change(r.s.pipe);
    EXPECT_EQ(r.engine.gridSrcScanPrepared(), 0);
    EXPECT_EQ(r.engine.m_strReport.Find(c.message), 0);
    EXPECT_EQ(r.engine.gridSrcScan01AllTrials(), 0) << "no run without set-up";
    EXPECT_TRUE(r.images().empty());
  }
  ScanRun r;
  r.build(3, CMEGVolumLocal::kScanRealTime, 3);
  srcscan::setMemoryLimitForTests(1000.0);  // bytes
  EXPECT_EQ(r.engine.gridSrcScanPrepared(), 0);
  srcscan::setMemoryLimitForTests(0.0);
  EXPECT_EQ(r.engine.m_strReport.Find("Not enough memory for the source scan"), 0);
}

// Filter mode 1 scans a copy of each trial filtered with the current filter: the images are those
// of the same trial filtered beforehand and scanned with filter mode 0, the trial keeps its
// samples, and a second scan filters them once again, as the first did. The sensor-pick matches
// (type 3) read the measured field from the scanned copy too.
TEST(MEGVolumScanCAI, FilterModeOneScansAFilteredCopyOfEachTrial) {
  constexpr int64_t kSamples = 40;
  for (int matchType : {1, 3}) {
    for (int trials : {1, 2}) {
      SCOPED_TRACE(testing::Message() << "match type " << matchType << ", " << trials << " trials");
      auto imageValues = [&](ScanRun& r, int trial) {
        CFaceVolumSourceImageqv* face = r.s.data.getTrialqv(trial)->getVolumeSrcFaceqv(false);
        std::vector<std::vector<double>> out;
        for (int i = 0; face != nullptr && i < face->getTotalSamFiles(); ++i) out.push_back(samplesOf(face->samFiles[i]));
        return out;
      };
      auto build = [&](ScanRun& r, CMEGDataProcFaceqv& face) {
        r.build(kSamples, CMEGVolumLocal::kScanRealTime, kSamples, trials, matchType);
        for (int t = 0; t < trials; ++t) scanfilter::measureEveryChannel(*r.s.data.getTrialqv(t));
        r.s.pipe.dataProcFace = &face;
        r.s.pipe.trialSelectMode = trials > 1 ? 1 : 0;
        r.engine.m_nThreads = 4;
        return scanfilter::makeCurrentLowPass(face, 1000, kSamples, 60);
      };
      ScanRun run, before;
      CMEGDataProcFaceqv face, faceBefore;
      ASSERT_NE(build(run, face), nullptr);
      run.s.pipe.filterMode = 1;
      std::vector<std::vector<double>> recorded;
      for (int t = 0; t < trials; ++t) recorded.push_back(scanfilter::samplesOf(*run.s.data.getTrialqv(t)));
      ASSERT_EQ(run.engine.gridSrcScanPrepared(), 1) << run.engine.m_strReport;
      ASSERT_EQ(run.engine.gridSrcScan01AllTrials(), 1) << run.engine.m_strReport;
      // The same trials filtered in place, then scanned as they are.
      CMEGFilterqv* filter = build(before, faceBefore);
      ASSERT_NE(filter, nullptr);
      for (int t = 0; t < trials; ++t) {
        CMDTrialqv* trial = before.s.data.getTrialqv(t);
        ASSERT_EQ(filter->filterOffsetMEGTrl(trial, -1, nullptr, nullptr, nullptr), 1);
        EXPECT_NE(scanfilter::samplesOf(*trial), recorded[static_cast<size_t>(t)]) << "the filter changes the data";
      }
      ASSERT_EQ(before.engine.gridSrcScanPrepared(), 1) << before.engine.m_strReport;
      ASSERT_EQ(before.engine.gridSrcScan01AllTrials(), 1) << before.engine.m_strReport;
      for (int t = 0; t < trials; ++t) {
        const auto got = imageValues(run, t), want = imageValues(before, t);
        ASSERT_EQ(got.size(), 1u);
        ASSERT_EQ(want.size(), 1u);
        EXPECT_EQ(got[0], want[0]) << "trial " << t;
        EXPECT_EQ(scanfilter::samplesOf(*run.s.data.getTrialqv(t)), recorded[static_cast<size_t>(t)]) << "trial " << t;
      }
      EXPECT_EQ(run.s.data.getTrialqv(0)->getVolumeSrcFaceqv(false)->samFiles[0]->actFreqHz[1], 60.0)
          << "the image names the band it was filtered to";
      const CVolumSourcImagqv* first = run.s.data.getTrialqv(0)->getVolumeSrcFaceqv(false)->samFiles[0];
      ASSERT_EQ(first->freqBands.size(), 1u) << "and holds it as its band entry";
      EXPECT_EQ(first->freqBands[0]->high, 60.0);
      // A second scan of the same trials filters the recorded samples again.
      ASSERT_EQ(run.engine.gridSrcScan01AllTrials(), 1);
      const auto again = imageValues(run, 0);
      ASSERT_EQ(again.size(), 2u);
      EXPECT_EQ(again[1], again[0]);
    }
  }
}

TEST(MEGVolumScanCAI, AllTrialsSumOnTheWorkTrialDividedOnceByTheTrialsDone) {
  ScanRun r;
  r.build(3, CMEGVolumLocal::kScanRealTime, 3, 3);
  CMDTrialqv* work = r.s.data.virtualTrialInit(nullptr, 2, CString(), false);
  ASSERT_NE(work, nullptr);
  const int index = static_cast<int>(work->getTrialIdentity().index);
  r.s.pipe.trialSelectMode = 1;
  r.s.pipe.multiTrialSum = 1;
  r.s.pipe.workTrialIndex = index;
  r.s.pipe.workTrial = r.s.data.wkVtTrialRent(index, true);
  ASSERT_NE(r.s.pipe.workTrial, nullptr);
  const int current = r.s.data.getCurrentTrialIndx();
  r.engine.m_nThreads = 8;
  ASSERT_EQ(r.engine.gridSrcScanPrepared(), 1);
  ASSERT_EQ(r.engine.gridSrcScan01AllTrials(), 1) << "report";
  EXPECT_EQ(r.engine.m_nSucceededTrials, 3);
  EXPECT_EQ(r.engine.m_strReport.Find("Spectral source scan for 3 out of 4"), 0);
  EXPECT_EQ(r.s.pipe.workTrial, nullptr) << "returned to its dataset";
  ASSERT_NE(current, 2);
  EXPECT_TRUE(heldtrial::isCurrentTrial(r.s.data, r.s.pipe.mdTrial, 2)) << "the last scanned trial stays current";
  // The work trial, stored away when the last scanned trial was opened again.
  CMDTrialqv* summed = r.s.data.getTrialqv(index);
  ASSERT_NE(summed, nullptr);
  CFaceVolumSourceImageqv* face = summed->getVolumeSrcFaceqv(false);
  ASSERT_NE(face, nullptr);
  ASSERT_EQ(face->getTotalSamFiles(), 1) << "the active sum only: the control window is off";
  const std::vector<double> sum = samplesOf(face->samFiles[0]);
  // Scales 1, 2 and 3: the goodness of fit stays, the moment magnitude (value 6) is twice that
  // of trial 0 alone.
  const std::vector<double> single = scanOnce(3, CMEGVolumLocal::kScanRealTime, 3, 1);
  ASSERT_EQ(sum.size(), single.size());
  double worstGof = 0.0, worstMoment = 0.0;
  for (size_t i = 0; i < sum.size(); i += 21) {
    worstGof = std::max(worstGof, std::fabs(sum[i + 2] - single[i + 2]));
    worstMoment = std::max(worstMoment, std::fabs(sum[i + 6] - 2.0 * single[i + 6]) / std::max(1e-300, std::fabs(single[i + 6])));
  }
  EXPECT_LT(worstGof, 1e-9);
  EXPECT_LT(worstMoment, 1e-12);
}

// A trial normalised before a scan over all trials keeps its factor when the scan unloads it
// and reads it again, and no other trial takes the factor up (the trials' objects are unloaded
// and read again, and one may take the address of another). Trial k holds the samples scaled by
// k + 1, so its moment magnitudes (value 6) are k + 1 times those of the unscaled samples,
// divided by the factor on the normalised trial alone. With filter mode 1 the scan reads
// filtered copies, and the normalised trial's copy takes its factor. The last scanned trial
// stays current.
TEST(MEGVolumScanCAI, TheNormalisedTrialKeepsItsFactorThroughAScanOverAllTrials) {
  constexpr int64_t kSamples = 40;
  const struct {
    int normalised, filterMode;
  } cases[] = {{1, 0}, {0, 0}, {2, 0}, {1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "trial " << c.normalised << " normalised, filter mode " << c.filterMode);
    ScanRun r;
    r.build(kSamples, CMEGVolumLocal::kScanRealTime, kSamples, 3);
    CMEGDataProcFaceqv face;
    if (c.filterMode == 1) {
      for (int t = 0; t < 3; ++t) scanfilter::measureEveryChannel(*r.s.data.getTrialqv(t));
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
    // Each trial's moment magnitudes brought back to the unscaled samples: the same for all.
    std::vector<std::vector<double>> unscaled;
    for (int k = 0; k < 3; ++k) {
      CFaceVolumSourceImageqv* images = r.s.data.getTrialqv(k)->getVolumeSrcFaceqv(false);
      ASSERT_TRUE(images != nullptr && images->getTotalSamFiles() == 1) << "trial " << k;
      const std::vector<double> v = samplesOf(images->samFiles[0]);
      const double undo = (k == c.normalised ? factor : 1.0) / (k + 1.0);
      std::vector<double> m;
      for (size_t i = 6; i < v.size(); i += 21) m.push_back(v[i] * undo);
      unscaled.push_back(m);
    }
    const int reference = c.normalised == 0 ? 1 : 0;
    size_t nonZero = 0;
    for (int k = 0; k < 3; ++k) {
      double worst = 0.0;
      for (size_t i = 0; i < unscaled[0].size(); ++i) {
        const double a = unscaled[static_cast<size_t>(k)][i], b = unscaled[static_cast<size_t>(reference)][i];
        nonZero += a != 0.0;
        worst = std::max(worst, std::fabs(a - b) / std::max(std::fabs(b), 1e-300));
      }
      EXPECT_LT(worst, 1e-9) << "trial " << k << (k == c.normalised ? " (the normalised one)" : "");
    }
    EXPECT_GT(nonZero, unscaled[0].size()) << "moments were stored";
  }
}

TEST(DlgSetupCAAI, SumModeAtOnceNormalisationOnOkAndTheTestLeavesTheTrial) {
  ScanRun r;
  r.build(3, CMEGVolumLocal::kScanRealTime, 3);
  r.s.pipe.normVoxLfRms = 0;
  ASSERT_EQ(r.engine.setupCAAI(), 1);
  CDlgSetupCAAI& d = *r.engine.getDlgSetup();
  EXPECT_EQ(testsupport::itemsOf(d, CDlgSetupCAAI::IDC_SUM_MODE).size(), 2u);
  EXPECT_EQ(testsupport::checkOf(d, CDlgSetupCAAI::IDC_NORMAL_TRIAL), 0);
  testsupport::chooseItem(d, CDlgSetupCAAI::IDC_SUM_MODE, 1);
  EXPECT_EQ(r.engine.m_nSumMode, 1);
  const double before = r.s.pipe.mdTrial->getChannel(0)->getDataWave()[1];
  testsupport::clickButton(d, CDlgSetupCAAI::IDC_TEST_NORM);
  EXPECT_EQ(r.s.pipe.mdTrial->getChannel(0)->getDataWave()[1], before) << "the trial's samples stay";
  EXPECT_GT(r.s.pipe.normFactor, 0.0);
  testsupport::setChecked(d, CDlgSetupCAAI::IDC_NORMAL_TRIAL, 1);
  testsupport::clickButton(d, IDCANCEL);
  EXPECT_EQ(r.s.pipe.normVoxLfRms, 0);
  ASSERT_EQ(r.engine.setupCAAI(), 1);
  EXPECT_EQ(r.engine.getDlgSetup(), &d);
  testsupport::setChecked(d, CDlgSetupCAAI::IDC_NORMAL_TRIAL, 1);
  testsupport::clickButton(d, IDOK);
  EXPECT_EQ(r.s.pipe.normVoxLfRms, 1);
}

// "Setup MNEX" makes the engine's minimum-norm solver once and opens its settings window with
// the solver's method and lambda; a choice there reaches the engine's solver.
TEST(DlgSetupCAAI, SetupMnexOpensTheSettingsOfTheEnginesOwnSolver) {
  ScanRun r;
  r.build(3, CMEGVolumLocal::kScanRealTime, 3);
  ASSERT_EQ(r.engine.setupCAAI(), 1);
  CDlgSetupCAAI& d = *r.engine.getDlgSetup();
  EXPECT_EQ(r.engine.getMinNormSolver(), nullptr);
  testsupport::MessageBoxRecorder boxes;
  testsupport::clickButton(d, CDlgSetupCAAI::IDC_SETUP_MNEX);
  EXPECT_EQ(boxes.count(), 0u);
  CMEGVolumLocal02MNLSqv* solver = r.engine.getMinNormSolver();
  ASSERT_NE(solver, nullptr);
  CDlgMneLoretSettings* settings = solver->getDlgMneLoretSettings();
  ASSERT_NE(settings, nullptr);
  EXPECT_TRUE(settings->IsWindowVisible());
  CString caption;
  settings->GetWindowText(caption);
  EXPECT_EQ(caption, CString("MNE and sLORETA Settings"));
  EXPECT_EQ(testsupport::selectionOf(*settings, CDlgMneLoretSettings::IDC_METHOD), solver->methodIndex);
  testsupport::chooseItem(*settings, CDlgMneLoretSettings::IDC_METHOD, CMEGVolumLocal02MNL::kSloreta);
  EXPECT_EQ(solver->methodIndex, CMEGVolumLocal02MNL::kSloreta);
  settings->ShowWindow(SW_HIDE);
  testsupport::clickButton(d, CDlgSetupCAAI::IDC_SETUP_MNEX);
  EXPECT_EQ(r.engine.getMinNormSolver(), solver) << "one solver for the engine's lifetime";
  EXPECT_TRUE(settings->IsWindowVisible());
  EXPECT_EQ(testsupport::selectionOf(*settings, CDlgMneLoretSettings::IDC_METHOD), CMEGVolumLocal02MNL::kSloreta);
}

// MNE's sphere lead fields of 75 CTF gradiometers (the ctf75 fixture, 40 voxels): the field of
// a tangential source at one voxel, scanned noise-free, peaks there with a perfect fit and its
// moment magnitude.
TEST(MEGVolumScanCAI, NoiseFreeSourcesOnCtfSphereLeadFieldsAreFoundExactly) {
  inversefixture::Fixture ctf("ctf75");
  ASSERT_TRUE(ctf.ok()) << ctf.error();
  const std::vector<int64_t> shape = ctf.shape("leadfields");  // voxels x sensors x 3
  const int64_t nVox = shape[0], nSns = shape[1];
  const double* lf = ctf.values("leadfields");
  const double* pos = ctf.values("source_pos");
  auto L = [&](int64_t v, int64_t j, int64_t k) { return lf[(v * nSns + j) * 3 + k]; };
  for (const int64_t source : {int64_t{3}, int64_t{17}, int64_t{29}, int64_t{38}}) {
    SCOPED_TRACE(source);
    // A tangential moment: (position - sphere centre) x (1, 2, 3), 10 nA m.
    const double r[3] = {pos[3 * source], pos[3 * source + 1], pos[3 * source + 2] - 0.04};
    double m[3] = {r[1] * 3 - r[2] * 2, r[2] * 1 - r[0] * 3, r[0] * 2 - r[1] * 1};
    const double norm = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
    for (double& c : m) c *= 1e-8 / norm;
    CMEGDataqv data;
    CMDataForwardqv fwd;
    CMEGVolumLocalqvTimeqv pipe;
    scantest::makeForward(fwd, nVox, nSns, 3, L);
    scantest::makeData(data, 1, static_cast<int>(nSns), 2, [&](int, int j, int64_t t) {
      return (1.0 + t) * (L(source, j, 0) * m[0] + L(source, j, 1) * m[1] + L(source, j, 2) * m[2]);
    });
    pipe.setMEGDataqv(&data);
    pipe.setFwd(&fwd);
    ASSERT_NE(pipe.getInvTime(true), nullptr);
    pipe.timInvData->m_nBeamMode = 0;
    pipe.inverse.m_nInvType = CMInverse::kSvd;
    pipe.windowOn[0] = 1;
    pipe.windowStart[0] = 0;
    pipe.windowEnd[0] = 1;
    pipe.matchType = 1;
    pipe.ampMatch.m_bPickSns = 0;
    pipe.ampMatch.ccgCmpSelect(4);
    pipe.momDirPrcs.m_bMatchCorrect = 0;
    pipe.globalChannelNorm = 0;  // moments in the recorded unit
    pipe.autoConfirm = 1;
    ASSERT_EQ(pipe.checkSamSettings(), 1);
    ASSERT_EQ(pipe.fwdVoxSnsLf2InvsVoxSnsLf(), 1);
    ASSERT_EQ(pipe.checkdata4srcscan(1), 1);
    ASSERT_EQ(pipe._60aInitSrcSnsLfd4MomBcmp(), 1);
    ASSERT_EQ(pipe._60bInitWavMtx4MomBcmp(), 1);
    ASSERT_EQ(pipe.checkPatternMatchParam(), 1);
    ASSERT_EQ(pipe.updateMEGData(), 1);
    ASSERT_EQ(pipe.findFirstTrl4SrcScan(nullptr, nullptr, nullptr), 1);
    CMEGVolumScanCAIqv engine;
    engine.setSettings(&pipe);
    engine.m_nThreads = 8;
    ASSERT_EQ(engine.gridSrcScanPrepared(), 1);
    ASSERT_EQ(engine.gridSrcScan01AllTrials(), 1);
    CFaceVolumSourceImageqv* face = pipe.mdTrial->getVolumeSrcFaceqv(false);
    ASSERT_NE(face, nullptr);
    ASSERT_EQ(face->getTotalSamFiles(), 1);
    const std::vector<double> img = samplesOf(face->samFiles[0]);
    const int64_t p = 21;
    for (int64_t t = 0; t < 2; ++t) {
      const double* slice = img.data() + t * nVox * p;
      int64_t peak = 0;
      for (int64_t v = 0; v < nVox; ++v)
        if (slice[v * p + 2] > slice[peak * p + 2]) peak = v;
      EXPECT_EQ(peak, source) << "slice " << t;
      EXPECT_NEAR(slice[source * p + 2], 100.0, 1e-7) << "goodness of fit in per cent";
      const double magnitude = (1.0 + t) * 1e-8 / std::sqrt(3.0);
      EXPECT_NEAR(slice[source * p + 6], magnitude, 1e-6 * magnitude) << "moment magnitude";
    }
  }
}

// Without a storing trial handed in, the engine rents the one the pipeline names itself: the
// sum (the mean of the three trials' images) reaches it and the trial goes back to its dataset;
// a stopped run and a storing index outside the dataset attach no sum and leave nothing lent.
TEST(MEGVolumScanCAI, TheEngineRentsTheStoringTrialForTheSums) {
  ASSERT_NO_FATAL_FAILURE(lendtest::expectStoringTrialRented<ScanRun>(
      [](ScanRun& r) { r.build(3, CMEGVolumLocal::kScanRealTime, 3, 3); },
      [](ScanRun& r) { ASSERT_EQ(r.s.pipe.workTrial, nullptr); }));
}

// The computation note: every line of the pipeline's settings in its order, the inverse lines only
// with inverse data, and the matcher's texts at the end.
TEST(MEGVolumScanCAI, TheComputationNoteNamesEverySettingInItsOrder) {
  ScanRun r;
  r.build(3, CMEGVolumLocal::kScanRealTime, 3);
  CMEGVolumLocalqvTimeqv& p = r.s.pipe;
  p.matrixWork.m_nInvMethod = 4;
  p.svdFace.m_nSvdType = 2;
  p.setCohType(3);
  p.patternMatchZoom = 5;
  p.gradiometerMinus = 1;
  p.inverse.m_nInvType = 2;
  CString note;
  ASSERT_EQ(r.engine.getSrcCmpNote(note), 1);
  std::vector<std::string> lines(1);
  for (char c : note.toUtf8()) {
    if (c == '\n') lines.emplace_back();
    else lines.back() += c;
  }
  const char* heads[] = {"Fwd ref:",        "Fwd mu4pi:",   "Fwd coil point:", "Fwd sensor type:",
                         "Fwd Data unit mode:", "Fwd Data coord mode:", "Inv mode:2 ", "Inv data type:",
                         "Sns Fwd:",        "Sort Nml:",    "Normal SrcSnsLfd for Inv:1 ", "Source scan:0 1 ",
                         "Multi Trail ",    "Mtx Inv type(MM:4 MN:4", "SVD type:2", "Mcoh type:3 PM Zoom:5 GrdMinus:1 "};
  ASSERT_GT(lines.size(), std::size(heads)) << note.toUtf8();
  for (size_t i = 0; i < std::size(heads); ++i) EXPECT_EQ(lines[i].rfind(heads[i], 0), 0u) << i << ": " << lines[i];
  EXPECT_EQ(lines[6], "Inv mode:2 ");
  EXPECT_EQ(lines[15], "Mcoh type:3 PM Zoom:5 GrdMinus:1 ");
  // Then the matcher's texts, as the matcher gives them, and on lines of their own the grade of
  // compensation and the channels the forward used.
  auto match = p.ampMatch;
  CString channels;
  channels.Format("\nCompensation grade:0 \nChannels used:%I64d \n", static_cast<int64_t>(p.fwdData->getFwChnl(false)->numMea));
  const CString tail = match.getInfo4SrcSnsAmpMatch() + match.getInfo4CrlCovGof() + channels;
  EXPECT_EQ(note.Right(tail.GetLength()), tail);
  EXPECT_EQ(note.Find("triggering shift:"), -1) << "no marker class";

  CMEGVolumScanCAIqv none;
  CString empty;
  EXPECT_EQ(none.getSrcCmpNote(empty), 0);
  EXPECT_EQ(empty, CString("No information is available"));
}

// An unknown trial selection, or the marker-class selection without a class, passes the set-up
// and fails in the trial loop with "Spectral source scan error!", attaching nothing.
TEST(MEGVolumScanCAI, TrialSelectionErrorsEndTheTrialLoop) {
  for (const int mode : {5, 2}) {
    SCOPED_TRACE(mode);
    ScanRun r;
    r.build(3, CMEGVolumLocal::kScanRealTime, 3, 2);
    r.s.pipe.trialSelectMode = mode;
    r.s.pipe.markerData = nullptr;
    ASSERT_EQ(r.engine.gridSrcScanPrepared(), 1) << r.engine.m_strReport;
    EXPECT_EQ(r.engine.gridSrcScan01AllTrials(), 0);
    EXPECT_EQ(r.engine.m_strReport, CString("Spectral source scan error!"));
    EXPECT_TRUE(r.images().empty());
    EXPECT_EQ(r.engine.m_bProcessing.load(), 0);
  }
}

// Global channel normalisation: trial 1 holds trial 0's samples doubled, so with the switch on
// both are scanned at unit RMS and give the same images; off, the doubled trial's moments are
// doubled. The trials keep their samples either way.
TEST(MEGVolumScanCAI, GlobalChannelNormalisationScansEveryTrialAtUnitRms) {
  for (const int norm : {1, 0}) {
    SCOPED_TRACE(norm);
    ScanRun r;
    r.build(3, CMEGVolumLocal::kScanRealTime, 3, 2);
    r.s.pipe.trialSelectMode = 1;
    r.s.pipe.globalChannelNorm = norm;
    r.engine.m_nThreads = 2;
    CMDTrialqv* first = r.s.data.getTrialqv(0);
    ASSERT_NE(first, nullptr);
    const double before = first->getChannel(0)->getDataWave()[1];
    ASSERT_EQ(r.engine.gridSrcScanPrepared(), 1) << r.engine.m_strReport;
    ASSERT_EQ(r.engine.gridSrcScan01AllTrials(), 1) << r.engine.m_strReport;
    std::vector<double> values[2];
    for (int t = 0; t < 2; ++t) {
      CFaceVolumSourceImageqv* face = r.s.data.getTrialqv(t)->getVolumeSrcFaceqv(false);
      ASSERT_NE(face, nullptr);
      ASSERT_GE(face->getTotalSamFiles(), 1);
      values[t] = samplesOf(face->samFiles[0]);
    }
    EXPECT_EQ(r.s.data.getTrialqv(0)->getChannel(0)->getDataWave()[1], before) << "the samples stay";
    ASSERT_EQ(values[0].size(), values[1].size());
    double worst = 0.0, scale = 0.0;
    for (size_t i = 0; i < values[0].size(); ++i) {
      worst = std::max(worst, std::fabs(values[0][i] - values[1][i]));
      scale = std::max(scale, std::fabs(values[0][i]));
    }
    ASSERT_GT(scale, 0.0);
    if (norm) {
      EXPECT_LT(worst, 1e-9 * scale);
    } else {
      EXPECT_GT(worst, 1e-3 * scale);
    }
  }
}
