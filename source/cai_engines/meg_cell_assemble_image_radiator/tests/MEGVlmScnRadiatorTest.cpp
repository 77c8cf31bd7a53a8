// The radiator scan engine on MNE's CTF lead fields (the ctf75 fixture and the goldens' samples):
// the same images on 1 and 8 threads and the same as the pipeline's own voxel loop, labels and
// notes, the memory check before any image, stop, a failing voxel, and what set-up refuses.
#include "source/cai_engines/meg_cell_assemble_image_radiator/MEGVlmScnRadiator.h"

#include "core/markers/MarkerData.h"
#include "dataset/megdata/tests/HeldTrial.h"
#include "source/cai_engines/source_scan_basic_process/VoxelPass.h"
#include "source/cai_engines/source_scan_basic_process/tests/CurrentFilterFixture.h"
#include "source/cai_engines/source_scan_basic_process/tests/LendableTrials.h"
#include "source/scan_pipelines/meg_basic_process_radiator/tests/RadiatorFixture.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

std::vector<std::vector<double>> goldenSamples() {
  std::vector<std::vector<double>> out;
  for (const auto& row : radtest::goldens()["scan"]["data"].items) out.push_back(radtest::numbers(row));
  return out;
}

struct EngineRun {
  radtest::RadScan s{"ctf75"};
  CMEGVlmScnRadiatorqv engine;
  std::atomic<int32_t> stop{0};

  testsupport::TempDir folder;

  void build(int64_t mode, int64_t slices, int trials = 1) {
    s.build(goldenSamples(), 5, 12, trials, trials > 1 ? &folder : nullptr);
    s.pipe.scanMode = mode;
    s.pipe.sliceCount[0] = slices;
    s.pipe.stopFlag = &stop;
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

}  // namespace

TEST(MEGVlmScnRadiator, ImagesAreTheSameOnAnyThreadCountAndAsThePipelinesOwnLoop) {
  const struct {
    int64_t mode, slices;
    const char* label;
  } cases[] = {
      {CMEGVolumLocal::kScanRealTime, 4, "Crl Gof Gov Qx \n"},
      {CMEGVolumLocal::kScanAccumulation, 3, "Best Crl Gof Gov; Acum raw Grl Gof Gov 01 \n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    std::vector<double> byThreads[2];
    CString notes;
    for (int i = 0; i < 2; ++i) {
      EngineRun r;
      r.build(c.mode, c.slices);
      r.engine.m_nThreads = i == 0 ? 1 : 8;
      ASSERT_EQ(r.engine.gridSrcScanPrepared(), 1);
      ASSERT_EQ(r.engine.gridSrcScan01AllTrials(), 1) << r.engine.m_strReport;
      EXPECT_EQ(r.engine.m_strReport.Find("Source scan for current trial"), 0);
      const auto images = r.images();
      ASSERT_EQ(images.size(), 1u);
      EXPECT_EQ(images[0]->getDataPts4Voxel(), 18) << "2 x 3 lead-field components + 12";
      EXPECT_EQ(images[0]->getTimeSliceTotal(), c.slices);
      byThreads[i] = samplesOf(images[0]);
      notes = images[0]->notes;
    }
    ASSERT_EQ(byThreads[0].size(), byThreads[1].size());
    EXPECT_EQ(std::memcmp(byThreads[0].data(), byThreads[1].data(), byThreads[0].size() * sizeof(double)), 0)
        << "bitwise on 1 and 8 threads";
    EXPECT_EQ(notes.Find(CString(c.label)), 0) << "label first";
    EXPECT_GE(notes.Find(CString("Sns Fwd:72 Inv:72 Rad:49\n")), 0);
    EXPECT_GE(notes.Find(CString("Source scan:0 1 \n")), 0);
    // Then the matrix-inverse, SVD and coherence settings, after the trial line.
    const int trialLine = notes.Find(CString("Multi Trail "));
    const int mtx = notes.Find(CString("Mtx Inv type(MM:"));
    EXPECT_GT(mtx, trialLine);
    EXPECT_GT(notes.Find(CString("SVD type:")), mtx);
    EXPECT_GT(notes.Find(CString("Mcoh type:")), notes.Find(CString("SVD type:")));
    const int invType = notes.Find(CString("Inv data type:"));
    EXPECT_GE(invType, 0);
    EXPECT_LT(invType, notes.Find(CString("Sns Fwd:")));
    // The pipeline's own loop over the voxels gives the same values.
    EngineRun direct;
    direct.build(c.mode, c.slices);
    std::unique_ptr<CVolumSourcImagqv> image(direct.s.pipe._91getSam4Default(18, c.slices));
    ASSERT_TRUE(image);
    ASSERT_EQ(direct.s.pipe._60cInitSelectTrl4SrcScan(0, direct.s.pipe.mdTrial), 1);
    for (int64_t v = 0; v < image->getSizeWHD(); ++v) {
      ASSERT_EQ(c.mode == CMEGVolumLocal::kScanRealTime
                    ? direct.s.pipe._81GetMatchCgcMn4BmeaBcmp_realTime(v, 0, image.get())
                    : direct.s.pipe._81GetMatchCgcMn4BmeaBcmp_accumulat(v, 0, image.get()),
                1);
    }
    EXPECT_EQ(samplesOf(image.get()), byThreads[0]);
  }
}

TEST(MEGVlmScnRadiator, ImagesBeyondTheAvailableMemoryAreRefusedBeforeAnyIsMade) {
  EngineRun r;
  r.build(CMEGVolumLocal::kScanRealTime, 4);
  srcscan::setMemoryLimitForTests(1000.0);
  const int prepared = r.engine.gridSrcScanPrepared();
  srcscan::setMemoryLimitForTests(0);
  EXPECT_EQ(prepared, 0);
  EXPECT_EQ(r.engine.m_strReport.Find("Not enough memory for the multipolar source images: "), 0);
  EXPECT_EQ(r.engine.gridSrcScan01AllTrials(), 0) << "no workers were made";
  EXPECT_TRUE(r.images().empty());
}

TEST(MEGVlmScnRadiator, AStoppedRunAttachesNothingAndSaysSo) {
  EngineRun r;
  r.build(CMEGVolumLocal::kScanRealTime, 4);
  ASSERT_EQ(r.engine.gridSrcScanPrepared(), 1);
  r.stop = 1;
  EXPECT_EQ(r.engine.gridSrcScan01AllTrials(), 0);
  EXPECT_TRUE(r.engine.m_bStopped);
  EXPECT_GE(r.engine.m_strReport.Find("stopped"), 0);
  EXPECT_TRUE(r.images().empty());
  EXPECT_EQ(r.engine.m_bProcessing.load(), 0);
}

TEST(MEGVlmScnRadiator, AFailingVoxelEndsTheTrialsScanAndIsNamed) {
  EngineRun r;
  r.build(CMEGVolumLocal::kScanRealTime, 4);
  r.s.pipe.radInvData->getVxlSnsLf4VxlID(17)->beams[3].entries[0].chnlID = 500;  // a channel the trial lacks
  ASSERT_EQ(r.engine.gridSrcScanPrepared(), 1);
  EXPECT_EQ(r.engine.gridSrcScan01AllTrials(), 0);
  EXPECT_FALSE(r.engine.m_bStopped);
  EXPECT_EQ(r.engine.m_nFailedVoxel, 17);
  EXPECT_GE(r.engine.m_strReport.Find("failed at voxel 17"), 0) << r.engine.m_strReport;
  EXPECT_EQ(r.engine.m_strReport.Find("Spectral source scan error!"), 0) << r.engine.m_strReport;
  EXPECT_TRUE(r.images().empty());
}

TEST(MEGVlmScnRadiator, SetUpRefusesWhatCannotBeScanned) {
  const struct {
    int32_t imaging, match, filter;
    int64_t mode;
    const char* report;
  } cases[] = {
      {1, 1, 0, 0, "This algorithm is not availble"},
      {0, 3, 0, 0, "Pattern Match parameter error!"},
      {0, 1, 1, 0, "There is no current filter to filter the trials with; set one up first."},
      {0, 1, 2, 0, "Unknown filter mode for the source scan."},
      {0, 1, 0, 2, "Unknown time mode for the source scan."},
  };
  for (const auto& c : cases) {
    EngineRun r;
    r.build(CMEGVolumLocal::kScanRealTime, 4);
    r.s.pipe.srcImagingType = c.imaging;
    r.s.pipe.matchType = c.match;
    r.s.pipe.filterMode = c.filter;
    r.s.pipe.scanMode = c.mode;
    EXPECT_EQ(r.engine.gridSrcScanPrepared(), 0);
    EXPECT_EQ(r.engine.m_strReport, CString(c.report));
  }
  CMEGVlmScnRadiatorqv none;
  CString note;
  EXPECT_EQ(none.getSrcCmpNote(note), 0);
  EXPECT_EQ(note, CString("No information is available"));
}

// Filter mode 1 scans a copy of each trial filtered with the current filter: the images are those
// of the trial filtered beforehand and scanned with filter mode 0, and the trial keeps its
// samples.
TEST(MEGVlmScnRadiator, FilterModeOneScansAFilteredCopyOfTheTrial) {
  constexpr int64_t kSamples = 40;
  // The goldens' samples over 40 samples, each row growing along the record.
  const std::vector<std::vector<double>> base = goldenSamples();
  std::vector<std::vector<double>> samples;
  for (int64_t t = 0; t < kSamples; ++t) {
    std::vector<double> row = base[static_cast<size_t>(t) % base.size()];
    for (double& v : row) v *= 1.0 + 0.25 * static_cast<double>(t);
    samples.push_back(row);
  }
  for (int64_t mode : {CMEGVolumLocal::kScanRealTime, CMEGVolumLocal::kScanAccumulation}) {
    SCOPED_TRACE(mode);
    auto build = [&](EngineRun& r, CMEGDataProcFaceqv& face) {
      r.s.build(samples, 5, 12);
      r.s.pipe.scanMode = mode;
      r.s.pipe.sliceCount[0] = mode == CMEGVolumLocal::kScanRealTime ? kSamples : 8;
      r.s.pipe.stopFlag = &r.stop;
      r.s.setUp();
      r.engine.setSettings(&r.s.pipe);
      r.engine.m_nThreads = 4;
      scanfilter::measureEveryChannel(*r.s.pipe.mdTrial);
      r.s.pipe.dataProcFace = &face;
      return scanfilter::makeCurrentLowPass(face, 1000, kSamples, 60);
    };
    EngineRun run, before;
    CMEGDataProcFaceqv face, faceBefore;
    ASSERT_NE(build(run, face), nullptr);
    run.s.pipe.filterMode = 1;
    const std::vector<double> recorded = scanfilter::samplesOf(*run.s.pipe.mdTrial);
    ASSERT_EQ(run.engine.gridSrcScanPrepared(), 1) << run.engine.m_strReport;
    ASSERT_EQ(run.engine.gridSrcScan01AllTrials(), 1) << run.engine.m_strReport;
    CMEGFilterqv* filter = build(before, faceBefore);
    ASSERT_NE(filter, nullptr);
    ASSERT_EQ(filter->filterOffsetMEGTrl(before.s.pipe.mdTrial, -1, nullptr, nullptr, nullptr), 1);
    EXPECT_NE(scanfilter::samplesOf(*before.s.pipe.mdTrial), recorded) << "the filter changes the data";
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
    // Unfiltered, the same trial gives another image.
    run.s.pipe.filterMode = 0;
    ASSERT_EQ(run.engine.gridSrcScan01AllTrials(), 1);
    ASSERT_EQ(run.images().size(), 2u);
    EXPECT_NE(samplesOf(run.images()[1]), samplesOf(want[0]));
  }
}

TEST(MEGVlmScnRadiator, AllTrialsGetTheirImagesAndTheirMeanGoesOntoTheWorkTrial) {
  // Trials scaled by 1, 2 and 3: real-time patterns are divided by their root mean square, so
  // every trial's image, and their mean, is that of trial 0.
  EngineRun single;
  single.build(CMEGVolumLocal::kScanRealTime, 4);
  ASSERT_EQ(single.engine.gridSrcScanPrepared(), 1);
  ASSERT_EQ(single.engine.gridSrcScan01AllTrials(), 1);
  ASSERT_EQ(single.images().size(), 1u);
  const std::vector<double> one = samplesOf(single.images()[0]);

  EngineRun r;
  r.build(CMEGVolumLocal::kScanRealTime, 4, 3);
  CMDTrialqv* work = r.s.data.virtualTrialInit(nullptr, 2, CString(), false);
  ASSERT_NE(work, nullptr);
  const int index = static_cast<int>(work->getTrialIdentity().index);
  r.s.pipe.trialSelectMode = 1;
  r.s.pipe.multiTrialSum = 1;
  r.s.pipe.workTrialIndex = index;
  r.s.pipe.workTrial = r.s.data.wkVtTrialRent(index, true);
  ASSERT_NE(r.s.pipe.workTrial, nullptr);
  // The dataset's current trial after the work trial was made (making it may move the trials).
  ASSERT_EQ(r.s.pipe.updateMEGData(), 1);
  const int current = r.s.data.getCurrentTrialIndx();
  r.engine.m_nThreads = 8;
  ASSERT_EQ(r.engine.gridSrcScanPrepared(), 1);
  ASSERT_EQ(r.engine.gridSrcScan01AllTrials(), 1) << r.engine.m_strReport;
  EXPECT_EQ(r.engine.m_nSucceededTrials, 3);
  CString report;
  report.Format("Spectral source scan for 3 out of 4 have been done successfully  with %s", r.s.pipe.methodName);
  EXPECT_EQ(r.engine.m_strReport.Find(report), 0) << r.engine.m_strReport;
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
  ASSERT_EQ(sum.size(), one.size());
  double worst = 0.0;
  for (size_t i = 0; i < sum.size(); ++i) worst = std::max(worst, std::fabs(sum[i] - one[i]) / std::max(1.0, std::fabs(one[i])));
  EXPECT_LT(worst, 1e-12);
}

TEST(MEGVlmScnRadiator, AControlWindowGivesItsImageAndActiveMinusControl) {
  EngineRun r;
  r.s.build(goldenSamples(), 5, 12);
  r.s.pipe.windowEnd[0] = 1;  // samples 0 and 1
  r.s.pipe.windowOn[1] = 1;   // samples 2 and 3
  r.s.pipe.windowStart[1] = 2;
  r.s.pipe.windowEnd[1] = 3;
  r.s.setUp();
  r.engine.setSettings(&r.s.pipe);
  r.engine.m_nThreads = 4;
  ASSERT_EQ(r.engine.gridSrcScanPrepared(), 1);
  ASSERT_EQ(r.engine.gridSrcScan01AllTrials(), 1) << r.engine.m_strReport;
  const auto images = r.images();
  ASSERT_EQ(images.size(), 3u);
  const std::vector<double> active = samplesOf(images[0]), control = samplesOf(images[1]), diff = samplesOf(images[2]);
  ASSERT_EQ(active.size(), control.size());
  ASSERT_EQ(active.size(), diff.size());
  // Two slices each: the difference is the active value minus the mean of the control slices.
  const size_t perSlice = active.size() / 2;
  for (size_t i = 0; i < perSlice; ++i) {
    const double mean = (control[i] + control[i + perSlice]) / 2.0;
    ASSERT_NEAR(diff[i], active[i] - mean, 1e-12 * std::max(1.0, std::fabs(active[i])));
    ASSERT_NEAR(diff[i + perSlice], active[i + perSlice] - mean, 1e-12 * std::max(1.0, std::fabs(active[i])));
  }
  // Control slice 0 is sample 2, a zero field: nothing stored there.
  for (size_t i = 0; i < perSlice; ++i) ASSERT_EQ(control[i], 0.0);
}

// Without a work trial handed in, the engine rents the storing trial the pipeline names itself:
// the mean of the three trials' images reaches it and it goes back to its dataset; a stopped run
// and a storing index outside the dataset attach no sum and leave nothing lent.
TEST(MEGVlmScnRadiator, TheEngineRentsTheStoringTrialForTheSums) {
  ASSERT_NO_FATAL_FAILURE(lendtest::expectStoringTrialRented<EngineRun>(
      [](EngineRun& r) { r.build(CMEGVolumLocal::kScanRealTime, 4, 3); },
      [](EngineRun& r) { ASSERT_EQ(r.s.pipe.updateMEGData(), 1); }));
}

// Over the trials of a marker class only those trials are scanned, and the closing text names
// the class with the scanning engines' common wording.
TEST(MEGVlmScnRadiator, TheClassesTrialsAreScannedAndNamed) {
  EngineRun r;
  r.build(CMEGVolumLocal::kScanRealTime, 4, 3);
  CMarkerData marks;
  ASSERT_GE(marks.addClassifyTrial(1, 0, 5, 5, 1000.0, 0.0), 0);
  r.s.pipe.markerData = &marks;
  r.s.pipe.trialSelectMode = 2;
  ASSERT_EQ(r.engine.gridSrcScanPrepared(), 1) << r.engine.m_strReport;
  ASSERT_EQ(r.engine.gridSrcScan01AllTrials(), 1) << r.engine.m_strReport;
  EXPECT_EQ(r.engine.m_nScannedTrials, 1);
  CString report;
  report.Format("Spectral source scan for %s (1 trials) have been done sucessfully with %s ", marks.getName(),
                r.s.pipe.methodName);
  EXPECT_EQ(r.engine.m_strReport.Find(report), 0) << r.engine.m_strReport;
  for (int i = 0; i < 3; ++i) {
    CFaceVolumSourceImageqv* face = r.s.data.getMDTrial(i)->getVolumeSrcFaceqv(false);
    EXPECT_EQ(face == nullptr ? 0 : face->getTotalSamFiles(), i == 1 ? 1 : 0) << i;
  }
}
