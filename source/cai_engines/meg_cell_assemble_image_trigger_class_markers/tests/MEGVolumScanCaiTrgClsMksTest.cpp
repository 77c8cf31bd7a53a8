// The marker scan engine on MNE's lead fields (the eeg58 fixture): noise-free sources planted
// at marked points found exactly, one image per mark sized to its slice, marks at the trial's
// edges skipped and counted, all marks pooled into one image as the mean of the per-mark
// images, the same images on 1 and 8 threads, stop, trial selection and what set-up refuses.
#include "source/cai_engines/meg_cell_assemble_image_trigger_class_markers/MEGVolumScanCaiTrgClsMks.h"

#include "dataset/megdata/tests/HeldTrial.h"
#include "source/cai_engines/source_scan_basic_process/VoxelPass.h"
#include "source/cai_engines/source_scan_basic_process/tests/CurrentFilterFixture.h"
#include "source/scan_pipelines/meg_basic_process_trigger_class_markers/tests/MarkerScanFixture.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

using Pipe = CMEGVolumLocalTrgClsMksqvTimeqv;
// Values per voxel and slice. As the tests read a record, indexes 0 to 6 hold the best values and
// 7 to 13 the means of the same seven measures.
const int64_t kPoints = 21;
const int64_t kValues = 7;  // six match measures and the moment magnitude per sample

// One complete scan set-up: the fixture's data, marks and pipeline, the engine, and the stop flag
// the pipeline points to. They live together because the engine and the pipeline keep plain
// pointers to the other members.
struct MarkRun {
  marktest::MarkerScan s;
  CMEGVolumScanCaiTrgClsMksqv engine;
  std::atomic<int32_t> stop{0};

  // The mode and the stop flag are written before the fixture's set-up and before the engine gets
  // the pipeline. Tests may still change the pipeline afterwards, as long as they do so before
  // gridSrcScanPrepared takes its copies.
  void build(int trials, int64_t samples, const std::vector<marktest::Block>& blocks,
             const std::vector<std::pair<int, int64_t>>& points, int oneImage, int threads) {
    s.build(trials, samples, blocks, points);
    s.pipe.allMarksOneImage = oneImage;
    s.pipe.stopFlag = &stop;
    s.setUp();
    engine.setSettings(&s.pipe);
    engine.m_nThreads = threads;
  }

  // A trial that cannot be opened, or has no image face, gives an empty list, so tests can check
  // that nothing was attached. The pointers are borrowed and are valid only while the trial keeps
  // its images.
  std::vector<CVolumSourcImagqv*> images(int trial) {
    std::vector<CVolumSourcImagqv*> out;
    CMDTrialqv* t = s.data.getTrialqv(trial);
    CFaceVolumSourceImageqv* face = t != nullptr ? t->getVolumeSrcFaceqv(false) : nullptr;
    if (face == nullptr) return out;
    for (int i = 0; i < face->getTotalSamFiles(); ++i) out.push_back(face->samFiles[i]);
    return out;
  }
};

// Copies the whole image into one flat list, ordered by slice, then voxel, then value, so that it
// can be compared after its MarkRun is gone.
std::vector<double> samplesOf(const CVolumSourcImagqv* image) {
  const int64_t n = image->getTimeSliceTotal() * image->getSizeWHD() * image->getDataPts4Voxel();
  return std::vector<double>(image->getTimeVoxelPt(), image->getTimeVoxelPt() + n);
}

// The voxel whose goodness of fit (value 2) is largest in the slice.
int64_t peakOf(const CVolumSourcImagqv* image, int64_t slice) {
  const int64_t nVox = image->getSizeWHD(), p = image->getDataPts4Voxel();
  const double* x = image->getTimeVoxelPt() + slice * nVox * p;
  int64_t peak = 0;
  // The comparison is strict, so among equal fits the lowest voxel index wins.
  for (int64_t v = 0; v < nVox; ++v)
    if (x[v * p + 2] > x[peak * p + 2]) peak = v;
  return peak;
}

// Voxel indexes of the two planted sources in the eeg58 fixture; the peak of each image is
// compared with them.
const int64_t kSourceA = 244, kSourceB = 100;

}  // namespace

TEST(MarkerScanEngine, OneImagePerMarkFindsEachPlantedSourceAndSkipsMarksAtTheEdges) {
  // Lives outside the loop: the run on 1 thread fills it and the run on 8 threads is compared with
  // it.
  std::vector<double> first;
  for (int threads : {1, 8}) {
    SCOPED_TRACE(threads);
    MarkRun r;
    const marktest::MarkerScan& f = r.s;
    // The trial has samples 0 to 59 and a slice takes one sample on each side of its mark. Marks
    // 10 and 30 give 9 to 11 and 29 to 31; mark 0 would need sample -1 and mark 59 sample 60, so
    // those two are skipped. They are listed between and after the usable ones to show that a skip
    // does not end the scan.
    r.build(1, 60, {f.ramp(0, 10, kSourceA), f.ramp(0, 30, kSourceB, 2.0)}, {{0, 10}, {0, 0}, {0, 30}, {0, 59}}, 0,
            threads);
    ASSERT_EQ(r.engine.gridSrcScanPrepared(), 1) << r.engine.m_strReport;
    ASSERT_EQ(r.engine.gridSrcScan01AllTrials(), 1) << r.engine.m_strReport;
    EXPECT_EQ(r.engine.m_nScannedMarks, 4);
    EXPECT_EQ(r.engine.m_nSkippedMarks, 2) << "the marks at samples 0 and 59 reach past the trial";
    // The number after the arrow counts from 0 over all marks of the trial, skipped ones included,
    // so the mark at sample 30 is 2 and not 1.
    EXPECT_EQ(r.s.pipe.progressPrefix, CString("VolumSourceScan(TimeData) Events:4->2:"))
        << "the last mark scanned, the third of the trial's four";
    EXPECT_EQ(r.engine.m_strReport.Find("Source scan for current trial"), 0);
    EXPECT_NE(r.engine.m_strReport.Find("2 of 4 marks were not scanned"), -1);
    const auto images = r.images(0);
    ASSERT_EQ(images.size(), 2u);
    const int64_t sources[2] = {kSourceA, kSourceB};
    // First samples of the two usable slices, one before the marks at 10 and 30.
    const int64_t starts[2] = {9, 29};
    for (int i = 0; i < 2; ++i) {
      SCOPED_TRACE(i);
      const CVolumSourcImagqv* image = images[static_cast<size_t>(i)];
      EXPECT_EQ(image->getTimeSliceTotal(), 3) << "one slice per sample of the mark's slice";
      EXPECT_EQ(image->getDataPts4Voxel(), kPoints);
      const CString label("One event one source\n");
      EXPECT_EQ(image->notes.Right(label.GetLength()), label) << "the label's last line";
      EXPECT_EQ(image->notes.Find("Window:"), -1) << "the window is the image's, not a line of its label";
      for (const int64_t* points : {image->actPoints, image->ctlPoints}) {
        EXPECT_EQ(points[0], starts[i]);
        EXPECT_EQ(points[1], starts[i] + 2);
      }
      for (const double* ms : {image->actLatencyMs, image->ctlLatencyMs}) {
        // One sample lasts 1 ms here, so the latencies equal the sample numbers: 9 to 11 ms for
        // the first image.
        EXPECT_DOUBLE_EQ(ms[0], starts[i] * 1.0);
        EXPECT_DOUBLE_EQ(ms[1], starts[i] + 2.0);
      }
      const double* x = image->getTimeVoxelPt();
      const int64_t nVox = image->getSizeWHD();
      double magnitude0 = 0.0;
      for (int64_t k = 0; k < 3; ++k) {
        EXPECT_EQ(peakOf(image, k), sources[i]) << "slice " << k;
        // Skips k whole slices of nVox records, then the records of the voxels before the source.
        // For k = 1 and source 244 the record begins at value (nVox + 244) x 21.
        const double* rec = x + k * nVox * kPoints + sources[i] * kPoints;
        EXPECT_NEAR(rec[2], 100.0, 1e-7) << "goodness of fit in per cent";
        // Index 9 is the mean of the goodness of fit. With one mark per image the mean is taken
        // over one value, so it must equal the best value at index 2.
        EXPECT_NEAR(rec[kValues + 2], 100.0, 1e-7) << "the mean of one sample";
        if (k == 0) magnitude0 = rec[6];
        // The planted ramp has strengths 1, 2 and 3 on its three samples, so slices 1 and 2 must
        // show two and three times the magnitude of slice 0.
        EXPECT_NEAR(rec[6], (1.0 + k) * magnitude0, 1e-9 * magnitude0) << "the moment follows the ramp";
      }
    }
    const std::vector<double> a = samplesOf(images[0]), b = samplesOf(images[1]);
    std::vector<double> both(a);
    both.insert(both.end(), b.begin(), b.end());
    if (first.empty()) {
      first = both;
    } else {
      ASSERT_EQ(first.size(), both.size());
      // Comparing bytes is stricter than comparing doubles within a tolerance: a different order
      // of summation between threads would already show here.
      EXPECT_EQ(std::memcmp(first.data(), both.data(), both.size() * sizeof(double)), 0) << "bitwise on 1 and 8 threads";
    }
  }
}

// The marks are scanned twice, once with an image each and once pooled, and the pooled image is
// then rebuilt by hand from the single ones.
TEST(MarkerScanEngine, AllMarksPooledAreTheBestAndTheMeanOfThePerMarkImages) {
  // Two marks of one source at two strengths, a third mark of another source; slices of five
  // samples (two before, two after) in marked-point mode, and marked ranges of 5 and 3 samples.
  struct Case {
    const char* what;
    int mode;
    std::vector<std::pair<int64_t, int64_t>> ranges;  // first, last
    std::vector<int64_t> slices;                      // per mark
  };
  const Case cases[] = {
      {"around points", Pipe::kSliceAroundPoint, {{10, 10}, {30, 30}, {50, 50}}, {5, 5, 5}},
      {"marked ranges", Pipe::kSliceMarkedRange, {{8, 12}, {28, 30}, {48, 52}}, {5, 3, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::vector<double>> single;
    std::vector<int64_t> sliceCounts;
    std::vector<double> pooled;
    int64_t pooledSlices = 0;
    for (int one : {0, 1}) {
      MarkRun r;
      marktest::MarkerScan& f = r.s;
      std::vector<marktest::Block> blocks;
      const int64_t src[3] = {kSourceA, kSourceA, kSourceB};
      const double scale[3] = {1.0, 3.0, 0.5};
      for (int m = 0; m < 3; ++m) {
        // The block has to start at the slice's first sample. Around a point that is 10 - 2 = 8,
        // while a marked range of 8 to 12 already names it.
        marktest::Block b{0, c.ranges[static_cast<size_t>(m)].first - (c.mode == Pipe::kSliceAroundPoint ? 2 : 0), {}};
        // Five rows rising from 1 to 5 times the mark's strength. For the range 28 to 30 only the
        // first three rows fall into the slice.
        for (int k = 0; k < 5; ++k) b.rows.push_back(f.field(src[m], scale[m] * (1.0 + k)));
        blocks.push_back(b);
      }
      // Built without marks, because the fixture's list holds single points; the marks with a
      // first and a last sample are added next, before the set-up that needs them.
      f.build(1, 70, blocks, {});
      for (const auto& [a, b] : c.ranges) f.marks.addClassifyTrial(0, 0, a, b, 1000.0, 0.0);
      f.pipe.sliceMode = c.mode;
      f.pipe.samplesBefore = f.pipe.samplesAfter = 2;
      f.pipe.allMarksOneImage = one;
      f.pipe.stopFlag = &r.stop;
      f.setUp();
      r.engine.setSettings(&f.pipe);
      r.engine.m_nThreads = 4;
      ASSERT_EQ(r.engine.gridSrcScanPrepared(), 1) << r.engine.m_strReport;
      ASSERT_EQ(r.engine.gridSrcScan01AllTrials(), 1) << r.engine.m_strReport;
      // The outermost slices are 8 to 12 and 48 to 52 in a trial of 70 samples, so no mark may be
      // dropped; a skipped one would make the comparison of means meaningless.
      EXPECT_EQ(r.engine.m_nSkippedMarks, 0);
      const auto images = r.images(0);
      if (one == 0) {
        ASSERT_EQ(images.size(), 3u);
        for (const CVolumSourcImagqv* image : images) {
          single.push_back(samplesOf(image));
          sliceCounts.push_back(image->getTimeSliceTotal());
        }
      } else {
        ASSERT_EQ(images.size(), 1u);
        pooled = samplesOf(images[0]);
        pooledSlices = images[0]->getTimeSliceTotal();
        const CString label("All event to one source \n");
        EXPECT_EQ(images[0]->notes.Right(label.GetLength()), label);
        EXPECT_EQ(images[0]->notes.Find("Window:"), -1);
        // The pooled window runs from the first sample of the earliest slice to the last sample of
        // the latest, 8 to 52, gaps between the marks included.
        EXPECT_EQ(images[0]->actPoints[0], 8);
        EXPECT_EQ(images[0]->actPoints[1], 52);
        EXPECT_EQ(images[0]->ctlPoints[0], 8);
        EXPECT_EQ(images[0]->ctlPoints[1], 52);
      }
    }
    EXPECT_EQ(sliceCounts, c.slices) << "each image sized to its mark's samples";
    EXPECT_EQ(pooledSlices, 5) << "the pooled image as long as the longest slice";
    // The voxel count is worked back from the image size: values divided by 21 per record and 5
    // slices.
    const int64_t nVox = static_cast<int64_t>(pooled.size()) / (kPoints * pooledSlices);
    double worstBest = 0.0, worstMean = 0.0;
    for (int64_t k = 0; k < pooledSlices; ++k) {
      for (int64_t v = 0; v < nVox; ++v) {
        for (int64_t j = 0; j < kValues; ++j) {
          double best = 0.0, sum = 0.0;
          int hits = 0;
          for (size_t m = 0; m < single.size(); ++m) {
            // A mark shorter than the pooled image adds nothing to the late slices. With slices of
            // 5, 3 and 5 samples, slices 3 and 4 have two hits, so their mean is divided by 2 and
            // not by 3.
            if (k >= sliceCounts[m]) continue;
            const double* rec = single[m].data() + k * nVox * kPoints + v * kPoints;
            best = std::max(best, rec[j]);
            sum += rec[kValues + j];
            ++hits;
          }
          const double* rec = pooled.data() + k * nVox * kPoints + v * kPoints;
          worstBest = std::max(worstBest, std::fabs(rec[j] - best));
          const double mean = sum / hits;
          // The error is relative for means above 1 and absolute below, so that values near 0 do
          // not blow it up.
          worstMean = std::max(worstMean, std::fabs(rec[kValues + j] - mean) / std::max(1.0, std::fabs(mean)));
        }
      }
    }
    // The best value is one of the inputs, picked without arithmetic, so it must match exactly.
    // The mean may differ by rounding, hence the small tolerance on the next check.
    EXPECT_EQ(worstBest, 0.0);
    EXPECT_LT(worstMean, 1e-12);
  }
}

TEST(MarkerScanEngine, AStoppedRunAttachesNothingAndSaysSo) {
  for (int one : {0, 1}) {
    SCOPED_TRACE(one);
    MarkRun r;
    r.build(1, 60, {r.s.ramp(0, 10, kSourceA)}, {{0, 10}, {0, 30}}, one, 4);
    ASSERT_EQ(r.engine.gridSrcScanPrepared(), 1);
    // The flag is raised after set-up and before the trial loop, so the thread copies exist and
    // the stop is met inside the scan of the trial, not by a refused start.
    r.stop = 1;
    EXPECT_EQ(r.engine.gridSrcScan01AllTrials(), 0);
    EXPECT_TRUE(r.engine.m_bStopped);
    EXPECT_NE(r.engine.m_strReport.Find("stopped"), -1);
    EXPECT_TRUE(r.images(0).empty());
    // A stopped run must also clear the processing flag, or the engine would look busy afterwards.
    EXPECT_EQ(r.engine.m_bProcessing.load(), 0);
  }
}

// Three trials: trial 0 has one usable mark, trial 1 none, and trial 2 one usable mark at sample
// 20 and one at its last sample, 39. Selecting all trials scans three and succeeds in two;
// selecting by class never opens trial 1 and gives two of two.
TEST(MarkerScanEngine, TrialsOfTheClassAreVisitedAndTrialsWithoutUsableMarksFail) {
  struct Case {
    const char* what;
    int select;
    int64_t scanned, succeeded;
    const char* report;
  };
  const Case cases[] = {
      {"all trials", 1, 3, 2, "Spectral source scan for 2 out of 3 have been done successfully  with CAI"},
      {"the class's trials", 2, 2, 2, "Spectral source scan for Mark1 (2 trials) have been done sucessfully with CAI "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MarkRun r;
    marktest::MarkerScan& f = r.s;
    r.build(3, 40, {f.ramp(0, 10, kSourceA), f.ramp(2, 20, kSourceB)}, {{0, 10}, {2, 20}, {2, 39}}, 0, 2);
    // The selection must be set before gridSrcScanPrepared, since the loop reads it from the copy
    // made there.
    r.s.pipe.trialSelectMode = c.select;
    // Trial 0 current before the scan, trial 2 scanned last.
    ASSERT_NE(r.s.data.getTrialqv(0), nullptr);
    ASSERT_EQ(r.s.pipe.updateMEGData(), 1);
    ASSERT_EQ(r.engine.gridSrcScanPrepared(), 1) << r.engine.m_strReport;
    ASSERT_EQ(r.engine.gridSrcScan01AllTrials(), 1) << r.engine.m_strReport;
    EXPECT_EQ(r.engine.m_nScannedTrials, c.scanned);
    EXPECT_EQ(r.engine.m_nSucceededTrials, c.succeeded);
    EXPECT_EQ(r.engine.m_strReport.Find(c.report), 0) << r.engine.m_strReport;
    // The skipped mark is reported with both selections, because trial 2 is scanned in each and
    // still succeeds with its other mark.
    EXPECT_NE(r.engine.m_strReport.Find("1 of 3 marks were not scanned"), -1);
    EXPECT_TRUE(heldtrial::isCurrentTrial(r.s.data, r.s.pipe.mdTrial, 2)) << "the last scanned trial stays current";
    const auto two = r.images(2);
    // Only the mark at sample 20 gives an image; its slice 1 is the marked sample itself, where
    // the source is looked for below.
    ASSERT_EQ(two.size(), 1u);
    EXPECT_EQ(two[0]->getTimeSliceTotal(), 3);
    EXPECT_EQ(peakOf(two[0], 1), kSourceB);
  }
}

// Each case starts from a pipeline that can scan and spoils a single setting, so the message shows
// which check refused it.
TEST(MarkerScanEngine, SetUpRefusesWhatCannotBeScanned) {
  const struct {
    const char* what;
    // The lambdas capture nothing and so convert to this plain function pointer, which lets the
    // cases stay a simple table.
    void (*change)(Pipe&);
    const char* message;
  } cases[] = {
      {"minimum norm", [](Pipe& p) { p.srcImagingType = 1; }, "The minimum-norm scan is not available"},
      {"other algorithm", [](Pipe& p) { p.srcImagingType = 7; }, "This algorithm is not availble"},
      {"pattern match", [](Pipe& p) { p.matchType = 5; }, "This pattern match is not available"},
      {"filter per trial without a filter", [](Pipe& p) { p.filterMode = 1; }, "There is no current filter"},
      {"filter mode", [](Pipe& p) { p.filterMode = 2; }, "Unknown filter mode"},
      {"trial selection", [](Pipe& p) { p.trialSelectMode = 5; }, "Selected trial-trigger error!"},
      {"no marker class", [](Pipe& p) { p.markerData = nullptr; }, "No marker class is selected"},
      {"slice mode", [](Pipe& p) { p.sliceMode = 2; }, "Select Data Points for Trigger/Marker/Classifier error!"},
      {"no marks", [](Pipe& p) { static_cast<CMarkerData*>(p.markerData)->cleanMarkedPts(); }, "No marked point"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MarkRun r;
    r.build(1, 40, {}, {{0, 10}}, 1, 2);
    c.change(r.s.pipe);
    EXPECT_EQ(r.engine.gridSrcScanPrepared(), 0);
    EXPECT_EQ(r.engine.m_strReport.Find(c.message), 0) << r.engine.m_strReport;
    // A refused set-up leaves no thread copies, and the trial loop must then return 0 without
    // attaching an image.
    EXPECT_EQ(r.engine.gridSrcScan01AllTrials(), 0) << "no run without set-up";
    EXPECT_TRUE(r.images(0).empty());
  }
  MarkRun r;
  r.build(1, 40, {}, {{0, 10}}, 1, 2);
  // An image of three slices with 21 doubles needs 504 bytes for each voxel, so 1000 bytes cannot
  // hold even two voxels and set-up must refuse.
  srcscan::setMemoryLimitForTests(1000.0);  // bytes
  EXPECT_EQ(r.engine.gridSrcScanPrepared(), 0);
  // Put back right after the refused set-up, so that the small limit does not reach the tests that
  // follow.
  srcscan::setMemoryLimitForTests(0.0);
  EXPECT_EQ(r.engine.m_strReport.Find("Not enough memory for the source scan"), 0);
  EXPECT_EQ(r.engine.normTrlData(nullptr), 0);
  EXPECT_EQ(r.engine.setupCAAI(), 1);
  EXPECT_EQ(r.engine.dataSize2CaiScaleStep(), 1);
  CString note;
  EXPECT_EQ(r.engine.getSrcCmpNote(note), 1);
  EXPECT_NE(note.Find("triggering shift:"), -1);
}

// Filter mode 1 scans a copy of the trial filtered with the current filter: the images of its
// marks are those of the trial filtered beforehand and scanned with filter mode 0, and the trial
// keeps its samples. The sensor-pick match (type 3) reads the measured field from the copy too.
TEST(MarkerScanEngine, FilterModeOneScansAFilteredCopyOfTheTrial) {
  constexpr int64_t kSamples = 60;
  for (int matchType : {1, 3}) {
    SCOPED_TRACE(testing::Message() << "match type " << matchType);
    // Builds the same recording and settings for both runs; they may differ only in where the
    // filtering happens. The face comes from the caller because the pipeline keeps its address and
    // must still find the filter there during the scan.
    auto build = [&](MarkRun& r, CMEGDataProcFaceqv& face) {
      const marktest::MarkerScan& f = r.s;
      r.s.build(1, kSamples, {f.ramp(0, 10, kSourceA), f.ramp(0, 30, kSourceB, 2.0), f.ramp(0, 31, kSourceA, 0.5)},
                {{0, 10}, {0, 30}});
      r.s.pipe.allMarksOneImage = 0;
      r.s.pipe.matchType = matchType;
      r.s.setUp();
      r.engine.setSettings(&r.s.pipe);
      r.engine.m_nThreads = 4;
      scanfilter::measureEveryChannel(*r.s.data.getTrialqv(0));
      r.s.pipe.dataProcFace = &face;
      return scanfilter::makeCurrentLowPass(face, 1000, kSamples, 80);
    };
    MarkRun run, before;
    CMEGDataProcFaceqv face, faceBefore;
    ASSERT_NE(build(run, face), nullptr);
    // Set after the build and before gridSrcScanPrepared, which checks that a current filter
    // exists for this mode.
    run.s.pipe.filterMode = 1;
    // Taken before the scan, so that the last check can tell whether the scan changed the trial
    // itself.
    const std::vector<double> recorded = scanfilter::samplesOf(*run.s.data.getTrialqv(0));
    ASSERT_EQ(run.engine.gridSrcScanPrepared(), 1) << run.engine.m_strReport;
    ASSERT_EQ(run.engine.gridSrcScan01AllTrials(), 1) << run.engine.m_strReport;
    CMEGFilterqv* filter = build(before, faceBefore);
    ASSERT_NE(filter, nullptr);
    CMDTrialqv* trial = before.s.data.getTrialqv(0);
    // The second run filters its trial in place beforehand, so its scan reads filtered samples
    // without making a copy.
    ASSERT_EQ(filter->filterOffsetMEGTrl(trial, -1, nullptr, nullptr, nullptr), 1);
    // Without this check a filter that changes nothing would let the comparison of images pass for
    // no reason.
    EXPECT_NE(scanfilter::samplesOf(*trial), recorded) << "the filter changes the data";
    ASSERT_EQ(before.engine.gridSrcScanPrepared(), 1) << before.engine.m_strReport;
    ASSERT_EQ(before.engine.gridSrcScan01AllTrials(), 1) << before.engine.m_strReport;
    const auto got = run.images(0), want = before.images(0);
    ASSERT_EQ(got.size(), 2u);
    ASSERT_EQ(want.size(), 2u);
    // Exact equality is expected, since both scans should work on the same filtered samples.
    for (size_t i = 0; i < 2; ++i) EXPECT_EQ(samplesOf(got[i]), samplesOf(want[i])) << "mark " << i;
    EXPECT_EQ(scanfilter::samplesOf(*run.s.data.getTrialqv(0)), recorded) << "the trial keeps its samples";
  }
}

// MNE's sphere lead fields of 75 CTF gradiometers (the ctf75 fixture, 40 voxels): four
// tangential sources planted at four marks of one trial, each found exactly in its own image.
TEST(MarkerScanEngine, NoiseFreeSourcesOnCtfSphereLeadFieldsAreFoundAtTheirMarks) {
  inversefixture::Fixture ctf("ctf75");
  ASSERT_TRUE(ctf.ok()) << ctf.error();
  const std::vector<int64_t> shape = ctf.shape("leadfields");  // voxels x sensors x 3
  const int64_t nVox = shape[0], nSns = shape[1];
  const double* lf = ctf.values("leadfields");
  const double* pos = ctf.values("source_pos");
  // Lead field of voxel v at sensor j for moment axis k. With 75 sensors, voxel 2, sensor 5 and
  // axis 1 lie at (2 x 75 + 5) x 3 + 1 = 466.
  auto L = [&](int64_t v, int64_t j, int64_t k) { return lf[(v * nSns + j) * 3 + k]; };
  // The marks are 10 samples apart and each source is active for one sample on either side, so the
  // windows 4 to 6, 14 to 16 and so on never overlap.
  const int64_t sources[4] = {3, 17, 29, 38}, marksAt[4] = {5, 15, 25, 35};
  double moments[4][3];
  for (int i = 0; i < 4; ++i) {
    // A tangential moment: (position - sphere centre) x (1, 2, 3), 10 nA m.
    const int64_t v = sources[i];
    const double r[3] = {pos[3 * v], pos[3 * v + 1], pos[3 * v + 2] - 0.04};
    double* m = moments[i];
    // The cross product is at right angles to the radius, which makes the moment tangential. A
    // radial moment gives no field outside a conducting sphere and could not be found.
    m[0] = r[1] * 3 - r[2] * 2;
    m[1] = r[2] * 1 - r[0] * 3;
    m[2] = r[0] * 2 - r[1] * 1;
    const double norm = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
    // Only the direction of the product is kept; its length becomes 1e-8, so the expected
    // magnitudes are the same for all four sources.
    for (int k = 0; k < 3; ++k) m[k] *= 1e-8 / norm;
  }
  CMEGDataqv data;
  CMDataForwardqv fwd;
  CMarkerDataqv marks;
  Pipe pipe;
  scantest::makeForward(fwd, nVox, nSns, 3, L);
  scantest::makeData(data, 1, static_cast<int>(nSns), 40, [&](int, int j, int64_t t) {
    for (int i = 0; i < 4; ++i) {
      const int64_t d = t - marksAt[i];
      // Outside the window of this source the next one is tried. At most one source is active at
      // any sample, so returning at the first match loses nothing.
      if (d < -1 || d > 1) continue;
      const int64_t v = sources[i];
      // The factor 2 + d gives strengths 1, 2 and 3 on the samples before, at and after the mark.
      return (2.0 + d) * (L(v, j, 0) * moments[i][0] + L(v, j, 1) * moments[i][1] + L(v, j, 2) * moments[i][2]);
    }
    return 0.0;
  });
  data.getMEGRecordInfoqv()->sampleRate = 1000.0;
  // First and last sample are the same, so each mark is a point and its slice comes from the
  // samples around it.
  for (int64_t at : marksAt) marks.addClassifyTrial(0, 0, at, at, 1000.0, 0.0);
  pipe.setMEGDataqv(&data);
  pipe.setFwd(&fwd);
  ASSERT_NE(pipe.getInvTime(true), nullptr);
  pipe.timInvData->m_nBeamMode = 0;
  pipe.inverse.m_nInvType = CMInverse::kSvd;
  pipe.matchType = 1;
  pipe.ampMatch.m_bPickSns = 0;
  pipe.ampMatch.ccgCmpSelect(4);
  pipe.momDirPrcs.m_bMatchCorrect = 0;
  pipe.markerData = &marks;
  pipe.allMarksOneImage = 0;
  pipe.autoConfirm = 1;
  ASSERT_EQ(pipe.checkSamSettings(), 1);
  // The preparation is called step by step, in the order gridSrcScanInit uses, but without its
  // lead-field computation, because the fixture supplies the lead fields. The engine is then
  // entered at gridSrcScanPrepared.
  ASSERT_EQ(pipe.fwdVoxSnsLf2InvsVoxSnsLf(), 1);
  ASSERT_EQ(pipe.checkMkdata4srcscan(), 1);
  ASSERT_EQ(pipe._60aInitSrcSnsLfd4MomBcmp(), 1);
  ASSERT_EQ(pipe._60bInitWavMtx4MomBcmp(nullptr), 1);
  ASSERT_EQ(pipe.checkPatternMatchParam(), 1);
  ASSERT_EQ(pipe.updateMEGData(), 1);
  CMEGVolumScanCaiTrgClsMksqv engine;
  engine.setSettings(&pipe);
  engine.m_nThreads = 8;
  ASSERT_EQ(engine.gridSrcScanPrepared(), 1) << engine.m_strReport;
  ASSERT_EQ(engine.gridSrcScan01AllTrials(), 1) << engine.m_strReport;
  CFaceVolumSourceImageqv* face = pipe.mdTrial->getVolumeSrcFaceqv(false);
  ASSERT_NE(face, nullptr);
  ASSERT_EQ(face->getTotalSamFiles(), 4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(sources[i]);
    const CVolumSourcImagqv* image = face->samFiles[i];
    ASSERT_EQ(image->getTimeSliceTotal(), 3);
    for (int64_t k = 0; k < 3; ++k) {
      EXPECT_EQ(peakOf(image, k), sources[i]) << "slice " << k;
      const double* rec = image->getTimeVoxelPt() + k * nVox * kPoints + sources[i] * kPoints;
      EXPECT_NEAR(rec[2], 100.0, 1e-7) << "goodness of fit in per cent";
      // The expected value is the planted length divided by the square root of 3: about 5.77e-9,
      // 1.15e-8 and 1.73e-8 for slices 0, 1 and 2.
      const double magnitude = (1.0 + k) * 1e-8 / std::sqrt(3.0);
      // The tolerance is scaled by the magnitude, since a fixed one such as 1e-7 would be larger
      // than the moments themselves.
      EXPECT_NEAR(rec[6], magnitude, 1e-6 * magnitude) << "moment magnitude";
    }
  }
}

TEST(MarkerScanEngine, ARunKeepsTheSettingsItWasSetUpWith) {
  MarkRun r;
  r.build(1, 60, {r.s.ramp(0, 10, kSourceA), r.s.ramp(0, 30, kSourceB)}, {{0, 10}, {0, 30}}, 0, 2);
  ASSERT_EQ(r.engine.gridSrcScanPrepared(), 1);
  // The front end's dialog writes into its pipeline while the run goes on.
  r.s.pipe.allMarksOneImage = 1;
  // If this reached the run, each slice would have 1 + 1 + 5 = 7 samples; the images below must
  // still have three slices.
  r.s.pipe.samplesAfter = 5;
  // Set-up would refuse this slice mode. The scan still succeeds because the slice check before
  // each trial reads the run's copy.
  r.s.pipe.sliceMode = 7;
  ASSERT_EQ(r.engine.gridSrcScan01AllTrials(), 1) << r.engine.m_strReport;
  const auto images = r.images(0);
  // Pooling was switched on after set-up, so a single image here would mean that the loop read the
  // front end's pipeline.
  ASSERT_EQ(images.size(), 2u) << "one image per mark, as set up";
  for (const CVolumSourcImagqv* image : images) EXPECT_EQ(image->getTimeSliceTotal(), 3);
  EXPECT_EQ(peakOf(images[0], 1), kSourceA);
  EXPECT_EQ(peakOf(images[1], 1), kSourceB);
}

TEST(MarkerScanEngine, ATrialWhoseMarksAllReachPastItsEdgesIsNotReportedAsDone) {
  for (int one : {0, 1}) {
    SCOPED_TRACE(one);
    MarkRun r;
    r.build(1, 40, {}, {{0, 0}, {0, 39}}, one, 2);
    // Set-up accepts these marks, because it does not compare their slices with the length of the
    // trial; that happens only when the trial is scanned.
    ASSERT_EQ(r.engine.gridSrcScanPrepared(), 1);
    EXPECT_EQ(r.engine.gridSrcScan01AllTrials(), 0);
    // The trial has samples 0 to 39, so the mark at 0 would need sample -1 and the mark at 39
    // sample 40.
    EXPECT_EQ(r.engine.m_nSkippedMarks, 2);
    // The count of skipped marks is added to the text only for a run that is done, so the report
    // here is the bare error and the number has to be read from the counter.
    EXPECT_EQ(r.engine.m_strReport, CString("Spectral source scan error!"));
    EXPECT_TRUE(r.images(0).empty());
  }
}
