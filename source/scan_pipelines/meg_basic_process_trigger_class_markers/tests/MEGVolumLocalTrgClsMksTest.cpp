// The marker pipeline: slices of marked points inside and at the edges of a trial (clipped or
// refused, never read outside the trial), slice statistics and work matrices, the values of a
// slice against NumPy and against the window pipeline, and what setSettings copies.
#include "source/scan_pipelines/meg_basic_process_trigger_class_markers/MEGVolumLocalTrgClsMks.h"

#include "source/scan_pipelines/meg_basic_process_trigger_class_markers/tests/MarkerScanFixture.h"

#include "afx/MessageBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Pipe = CMEGVolumLocalTrgClsMksqvTimeqv;

// The texts are spelled out again because the pipeline's own constants have internal linkage. A
// changed wording there has to be changed here too.
const char* const kInverted = " data sample has not been initialized correctly!";
const char* const kSelected = " selected data points in Marker/Trigger/Classifier have not been initialized correctly!";
const char* const kMode = "Select Data Points for Trigger/Marker/Classifier error!";

}  // namespace

// Each case runs one point through the three ways of turning it into samples, which deliberately
// differ at the edges: the length check, the clamped begin and end, and the builder. The pipeline
// is shared by all cases, so every case sets the mode and both margins.
TEST(MarkerPipelineSlices, CutInsideTheTrialClippedAtItsEdgesOrRefused) {
  struct Case {
    const char* what;
    int mode;
    int64_t before, after, first, last;
    int64_t length;  // checkDataSlices
    // In the three message fields null means that no box at all may appear, not that the text does
    // not matter.
    const char* lengthMessage;
    int bes;  // getTrlSelectID2DataBES
    int64_t besBegin, besEnd;
    const char* besMessage;
    int cut;  // _36getSrcTrlDataSI2MtTimSns
    int64_t cutBegin, cutEnd;
    const char* cutMessage;
  };
  // With this margin, 10 + big overflows and must saturate; clipping then leaves the whole trial,
  // 0..19.
  const int64_t big = std::numeric_limits<int64_t>::max();
  // The trial has 20 samples, so valid indices are 0..19. Point 25 has the window 24..26: the
  // first two calls clamp it to sample 19, the builder refuses it. The range 15..25 has length 0,
  // is clamped to 15..19 by the second call and is refused by the builder, with no message from
  // any of them.
  const Case cases[] = {
      {"around a point", 1, 1, 1, 10, 10, 3, nullptr, 1, 9, 11, nullptr, 1, 9, 11, nullptr},
      {"around sample 0", 1, 1, 1, 0, 0, 2, nullptr, 1, 0, 1, nullptr, 1, 0, 1, nullptr},
      {"around the last sample", 1, 1, 1, 19, 19, 2, nullptr, 1, 18, 19, nullptr, 1, 18, 19, nullptr},
      {"a point past the end", 1, 1, 1, 25, 25, 1, nullptr, 1, 19, 19, nullptr, 0, 0, 0, nullptr},
      {"a point before the start", 1, 1, 1, -5, -5, 1, nullptr, 1, 0, 0, nullptr, 0, 0, 0, nullptr},
      {"a window wider than any trial", 1, big, big, 10, 10, 20, nullptr, 1, 0, 19, nullptr, 1, 0, 19, nullptr},
      {"a marked range", 0, 1, 1, 4, 8, 5, nullptr, 1, 4, 8, nullptr, 1, 4, 8, nullptr},
      {"a range past the end", 0, 1, 1, 15, 25, 0, nullptr, 1, 15, 19, nullptr, 0, 0, 0, nullptr},
      {"an inverted range", 0, 1, 1, 8, 4, 0, kInverted, 0, -1, -1, kSelected, 0, 0, 0, kInverted},
      {"an unknown slice mode", 2, 1, 1, 10, 10, 0, kMode, 0, -1, -1, nullptr, 0, 0, 0, kMode},
  };
  marktest::MarkerScan s;
  s.build(1, 20, {}, {{0, 10}});
  ASSERT_EQ(s.pipe.fwdVoxSnsLf2InvsVoxSnsLf(), 1);
  ASSERT_EQ(s.pipe.updateMEGData(), 1);
  CMDTrialqv* trial = s.data.getTrialqv(0);
  for (int j = 0; j < s.nSns; ++j)
    for (int64_t t = 0; t < 20; ++t) trial->getChannel(j)->getDataWave()[t] = t + 0.001 * j;
  s.pipe.autoConfirm = 0;  // messages as boxes, so they can be read
  s.pipe.fixTriggerShift = 1;  // the window pipeline would move its windows; slices are not moved
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MarkTrigClass point;
    point.trial = 0;
    point.ptBegin = c.first;
    point.ptEnd = c.last;
    s.pipe.sliceMode = c.mode;
    s.pipe.samplesBefore = c.before;
    s.pipe.samplesAfter = c.after;
    // An ASSERT inside this lambda leaves only the lambda, so the rest of the case still runs
    // after a wrong number of boxes.
    auto expectBox = [](testsupport::MessageBoxRecorder& boxes, const char* message) {
      if (message == nullptr) {
        EXPECT_EQ(boxes.count(), 0u);
      } else {
        ASSERT_EQ(boxes.count(), 1u);
        EXPECT_EQ(boxes.last(), message);
      }
    };
    {
      // Every call gets a recorder of its own, so a box raised by one cannot be counted for the
      // next.
      testsupport::MessageBoxRecorder boxes(IDOK);
      EXPECT_EQ(s.pipe.checkDataSlices(trial, &point), c.length);
      expectBox(boxes, c.lengthMessage);
    }
    {
      testsupport::MessageBoxRecorder boxes(IDOK);
      // Started at 0, so the -1 expected after a refusal must have been written by the call.
      int64_t b = 0, e = 0, x = 0, y = 0, z = 0;
      EXPECT_EQ(s.pipe.getTrlSelectID2DataBES(trial, &point, b, e, x, y, z), c.bes);
      EXPECT_EQ(b, c.besBegin);
      EXPECT_EQ(e, c.besEnd);
      EXPECT_EQ(x, -1);
      EXPECT_EQ(y, -1);
      EXPECT_EQ(z, -1);
      expectBox(boxes, c.besMessage);
    }
    {
      testsupport::MessageBoxRecorder boxes(IDOK);
      CMMatrix2Dqv m;
      ASSERT_EQ(s.pipe._36getSrcTrlDataSI2MtTimSns(0, trial, &point, &m), c.cut);
      expectBox(boxes, c.cutMessage);
      if (c.cut) {
        ASSERT_EQ(m.m_nRows, c.cutEnd - c.cutBegin + 1);
        ASSERT_EQ(m.m_nCols, s.nSns);
        // Exact comparison is right here: the samples are copied, and the expected value is
        // computed just as the wave was filled.
        for (int64_t r = 0; r < m.m_nRows; ++r)
          for (int64_t j = 0; j < s.nSns; ++j) ASSERT_EQ(m[r][j], (c.cutBegin + r) + 0.001 * j) << r << " " << j;
      }
      // The transposed form must accept and refuse the same points. Its messages are not compared,
      // since an inverted range has another text there.
      CMMatrix2Dqv st;
      EXPECT_EQ(s.pipe._36getSrcTrlDataSI2MtSnsTim(0, trial, &point, &st), c.cut);
      if (c.cut) {
        EXPECT_EQ(st.m_nRows, s.nSns);
        // Row 3, column 0 is sensor 3 at the first sample of the slice; in the other orientation
        // it would be sensor 0 three samples later.
        EXPECT_EQ(st[3][0], c.cutBegin + 0.003);
      }
    }
  }
}

TEST(MarkerPipelineSlices, StatisticsAndWorkMatricesOfTheMarks) {
  struct Case {
    const char* what;
    int mode;
    int64_t before, after;
    std::vector<std::pair<int64_t, int64_t>> marks;  // first, last
    int check;
    int64_t total, mean, max;
    // The rows expected of the work matrices: rowsNull when no point is given, rowsFirst for the
    // first mark; 0 stands for a refused call.
    int64_t rowsNull, rowsFirst;  // _60b without and with the first point (0: refused)
  };
  // Margins 2 and 3 give 2 + 3 + 1 = 6 for each point, whatever its last sample, so the total is
  // 12. As ranges the same marks have 1 and 5 samples: total 6, mean 3, max 5. The unknown mode
  // counts 3 samples but no maximum, and 12..10 counts -1.
  const Case cases[] = {
      {"around points", 1, 2, 3, {{10, 10}, {30, 34}}, 1, 12, 6, 6, 6, 6},
      {"marked ranges", 0, 2, 3, {{10, 10}, {30, 34}}, 1, 6, 3, 5, 5, 1},
      {"no marks", 1, 1, 1, {}, 0, 0, 0, 0, 0, 0},
      {"an unknown slice mode", 2, 1, 1, {{10, 12}}, 0, 3, 3, 0, 0, 0},
      {"only inverted ranges", 0, 1, 1, {{12, 10}}, 0, -1, -1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Built anew for each case, so neither marks nor matrix sizes carry over.
    marktest::MarkerScan s;
    s.build(1, 40, {}, {});
    for (const auto& [first, last] : c.marks) s.marks.addClassifyTrial(0, 0, first, last, 1000.0, 0.0);
    ASSERT_EQ(s.pipe.fwdVoxSnsLf2InvsVoxSnsLf(), 1);
    s.pipe.sliceMode = c.mode;
    s.pipe.samplesBefore = c.before;
    s.pipe.samplesAfter = c.after;
    EXPECT_EQ(s.pipe.checkMkdata4srcscan(), c.check);
    EXPECT_EQ(s.pipe.sliceTotal, c.total);
    EXPECT_EQ(s.pipe.sliceMean, c.mean);
    EXPECT_EQ(s.pipe.sliceMax, c.max);
    // Without a point the matrices must hold the longest slice, so that they serve every mark of
    // the class.
    EXPECT_EQ(s.pipe._60bInitWavMtx4MomBcmp(nullptr), c.rowsNull > 0 ? 1 : 0);
    if (c.rowsNull > 0) {
      EXPECT_EQ(s.pipe.curSliceSize, c.rowsNull);
      EXPECT_EQ(s.pipe.dataMtx[0].m_nRows, c.rowsNull);
      // Three moment components for each sample, against one column for each sensor in the other
      // matrices.
      EXPECT_EQ(s.pipe.momMtx[0].m_nCols, 3);
      EXPECT_EQ(s.pipe.bcmpMtx[0].m_nCols, s.nSns);
    }
    // Without marks there is no first point to ask for.
    if (!c.marks.empty()) {
      EXPECT_EQ(s.pipe._60bInitWavMtx4MomBcmp(s.marks.getMarkPt(0)), c.rowsFirst > 0 ? 1 : 0);
      if (c.rowsFirst > 0) {
        // For the marked ranges this call follows one that sized 5 rows, so it also shows that the
        // matrices are sized again for the shorter slice, 1 row.
        EXPECT_EQ(s.pipe.auxMtx[0].m_nRows, c.rowsFirst);
      }
    }
  }
}

TEST(MarkerPipelineSlices, AWindowBeyondTheMemoryIsRefusedBeforeAllocating) {
  marktest::MarkerScan s;
  s.build(1, 40, {}, {{0, 10}});
  ASSERT_EQ(s.pipe.fwdVoxSnsLf2InvsVoxSnsLf(), 1);
  // Each margin is 2^61 - 1, so the slice length is 2^62 - 1: it still fits an int64_t, but its
  // size in bytes does not. The estimate has to be made in floating point to be refused.
  s.pipe.samplesBefore = std::numeric_limits<int64_t>::max() / 4;
  s.pipe.samplesAfter = std::numeric_limits<int64_t>::max() / 4;
  testsupport::MessageBoxRecorder boxes(IDOK);
  s.pipe.autoConfirm = 0;
  EXPECT_EQ(s.pipe._60bInitWavMtx4MomBcmp(nullptr), 0);
  ASSERT_EQ(boxes.count(), 1u);
  // Find gives the position of the text, so 0 means that the message begins with it.
  EXPECT_EQ(boxes.last().Find("Not enough memory for the scan's work matrices"), 0);
  // Still no rows, so the refusal came before the first matrix was sized.
  EXPECT_EQ(s.pipe.dataMtx[0].m_nRows, 0);
}

// The fixture's noisy fields as the slice of a point in a longer trial: every voxel's values of
// the slice are the window pipeline's for the same three samples, and the goodness of fit of
// the middle sample is NumPy's.
TEST(MarkerPipelineValues, ASliceGivesTheWindowPipelinesValuesAndNumPysFit) {
  marktest::MarkerScan s;
  s.build(1, 40, {s.fixtureRows(0, 20, "fields")}, {{0, 20}});
  s.setUp();
  scantest::Eeg58Scan window;
  window.build("fields");
  window.pipe.momDirPrcs.m_bMatchCorrect = 0;
  window.setUp();
  auto reference = window.scan();
  ASSERT_TRUE(reference);
  const MarkTrigClass* point = s.marks.getMarkPt(0);
  CMDTrialqv* trial = s.pipe.mdTrial;
  // The mark is at sample 20 and the default margins are 1, which gives the slice 19..21.
  ASSERT_EQ(s.pipe.checkDataSlices(trial, point), 3);
  // The order of the calls matters: size the work matrices, select the trial, then load each
  // voxel's slice, and only then compute moments and match values row by row.
  ASSERT_EQ(s.pipe._60bInitWavMtx4MomBcmp(point), 1);
  ASSERT_EQ(s.pipe._60cInitSelectTrl4SrcScan(point, trial), 1);
  // The reference image stores slice by slice, in each slice voxel by voxel, with p values for a
  // voxel. Value k of voxel v in slice r is at r * p * nVox + v * p + k; with 100 voxels, r = 1
  // and v = 2 start at 2100 + 42 = 2142.
  const int64_t p = 21, perSlice = p * s.nVox;
  double worstNumPy = 0.0;
  std::vector<double> out(static_cast<size_t>(p));
  for (int64_t v = 0; v < s.nVox; ++v) {
    ASSERT_EQ(s.pipe._61aGetTimSnsMtx4SrcTrlSlc(v, trial, point), 1);
    EXPECT_EQ(s.pipe.curMarkPt, point);
    EXPECT_EQ(s.pipe.curSliceStart, 19);
    EXPECT_EQ(s.pipe.curSliceEnd, 21);
    for (int64_t r = 0; r < 3; ++r) {
      ASSERT_EQ(s.pipe._62GetMom4LfdTimData(v, point, r), 1);
      // Set again for every row, because the call may change it; the comparison below runs to the
      // count that comes back.
      int64_t count = p;
      // Passes the position twice, 19 + r in the trial and r in the slice; the slice begins at 19.
      ASSERT_GT(s.pipe._81GetMatchCgcMn4BmeaBcmp(v, point, 19 + r, r, count, out.data()), 0);
      const double* ref = reference->getTimeVoxelPt() + r * perSlice + v * p;
      for (int64_t k = 0; k < count; ++k) ASSERT_EQ(out[static_cast<size_t>(k)], ref[k]) << v << " " << r << " " << k;
      // Only the middle row, sample 20, has a NumPy reference. The third value is a percentage and
      // the fixture holds a fraction, hence the division by 100.
      if (r == 1) worstNumPy = std::max(worstNumPy, std::fabs(out[2] / 100.0 - s.eeg.values("gof_noisy")[v]));
    }
    int components = 0;
    double* moments = nullptr;
    // Row 2 was the last one computed in the loop above, so its moments are those of the last
    // voxel.
    ASSERT_EQ(s.pipe.getSrcMomTimC(point, 2, components, moments), 1);
    EXPECT_EQ(components, 3);
  }
  // A tolerance is needed only against NumPy, which reaches the figure by other arithmetic; the
  // two pipelines are compared exactly.
  EXPECT_LT(worstNumPy, 1e-10);
}

TEST(MarkerPipelineSettings, CopiesLeaveTheMarksAndSlicesAndDefaultImagesHaveTenSlices) {
  marktest::MarkerScan s;
  s.build(1, 40, {}, {{0, 20}});
  CMarkerDataqv other;
  Pipe copy;
  copy.markerData = &other;
  // This and the next values differ from those of the source, whose slice mode and margins are
  // still the defaults, so a setting copied by mistake would be seen.
  copy.sliceMode = 0;
  copy.samplesBefore = 7;
  copy.trialSelectMode = 2;
  // Differs from the default of 10, so finding 4 in the copy proves that it was copied.
  s.pipe.defaultSliceCount = 4;
  s.pipe.matchType = 1;
  ASSERT_EQ(copy.setSettings(&s.pipe), 1);
  EXPECT_EQ(copy.markerData, &other);
  EXPECT_EQ(copy.sliceMode, 0);
  EXPECT_EQ(copy.samplesBefore, 7);
  EXPECT_EQ(copy.trialSelectMode, 2);
  EXPECT_EQ(copy.defaultSliceCount, 4);
  EXPECT_EQ(copy.megData, &s.data);
  EXPECT_EQ(copy.setSettings(nullptr), 0);
  s.pipe.defaultSliceCount = 10;
  // The image belongs to the caller, so it goes straight into a unique_ptr. Both -1 are replaced:
  // the slices by defaultSliceCount, just set back to 10, and the points by pointsPerVoxel.
  std::unique_ptr<CVolumSourcImagqv> image(s.pipe._91getSam4Default(-1, -1));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->getDataPts4Voxel(), 21);
  EXPECT_EQ(image->getTimeSliceTotal(), 10);
  // An explicit number of slices wins over the default, while the points still come from the
  // pipeline.
  std::unique_ptr<CVolumSourcImagqv> sized(s.pipe._91getSam4Default(-1, 3));
  ASSERT_TRUE(sized);
  EXPECT_EQ(sized->getTimeSliceTotal(), 3);
}

// The gradient and pick matchers on a marked point: the pick matchers read the trial at the
// point's absolute samples (no trigger shift), so the slice's values are the window pipeline's
// for the same three samples, bit for bit.
TEST(MarkerPipelineValues, PickAndGradientMatchersOnAMarkGiveTheWindowPipelinesValues) {
  for (int type : {0, 2, 3, 4}) {
    SCOPED_TRACE(type);
    // Both pipelines are built anew for each type, so no matcher state is left from the one
    // before.
    marktest::MarkerScan s;
    s.build(1, 40, {s.fixtureRows(0, 20, "fields")}, {{0, 20}});
    s.pipe.matchType = type;
    // The pick settings are made before setUp and repeated on the window pipeline below. They must
    // stay identical, or the exact comparison fails for a reason unrelated to the slices.
    s.pipe.ampMatch.m_bPickSns = 1;
    s.pipe.timInvData->m_nKeySns = 20;
    s.setUp();
    scantest::Eeg58Scan window;
    window.build("fields");
    window.pipe.momDirPrcs.m_bMatchCorrect = 0;
    window.pipe.matchType = type;
    window.pipe.ampMatch.m_bPickSns = 1;
    window.pipe.timInvData->m_nKeySns = 20;
    window.setUp();
    auto reference = window.scan();
    ASSERT_TRUE(reference);
    const MarkTrigClass* point = s.marks.getMarkPt(0);
    CMDTrialqv* trial = s.pipe.mdTrial;
    ASSERT_EQ(s.pipe.checkDataSlices(trial, point), 3);
    ASSERT_EQ(s.pipe._60bInitWavMtx4MomBcmp(point), 1);
    ASSERT_EQ(s.pipe._60cInitSelectTrl4SrcScan(point, trial), 1);
    const int64_t p = 21, perSlice = p * s.nVox;
    std::vector<double> out(static_cast<size_t>(p));
    for (int64_t v = 0; v < s.nVox; ++v) {
      ASSERT_EQ(s.pipe._61aGetTimSnsMtx4SrcTrlSlc(v, trial, point), 1);
      for (int64_t r = 0; r < 3; ++r) {
        ASSERT_EQ(s.pipe._62GetMom4LfdTimData(v, point, r), 1);
        int64_t count = p;
        // A wrong absolute sample would show here: 19 + r is where a matcher that reads the trial
        // itself looks, while r only finds the row in the work matrices.
        ASSERT_GT(s.pipe._81GetMatchCgcMn4BmeaBcmp(v, point, 19 + r, r, count, out.data()), 0);
        const double* ref = reference->getTimeVoxelPt() + r * perSlice + v * p;
        for (int64_t k = 0; k < count; ++k) ASSERT_EQ(out[static_cast<size_t>(k)], ref[k]) << v << " " << r << " " << k;
      }
    }
  }
}

namespace {

// The protected gradiometer builders, reached the way a derived scan engine reaches them.
struct PairSlices : CMEGVolumLocalTrgClsMksqvTimeqv {
  using Builder = int (CMEGVolumLocalTrgClsMksqvTimeqv::*)(const CFISrcSnsLf*, CMDTrialqv*, const MarkTrigClass*,
                                                            CMMatrix2Dqv*);
  // Protected members can have their address taken only through the derived class, hence
  // &PairSlices::. The pointer's type still belongs to the base class, so it can be called on the
  // fixture's pipe, which is no PairSlices.
  static Builder minus() { return &PairSlices::_36getPSVL_TrlDataSI2MtTimSnsGrdMinus; }
  static Builder plus() { return &PairSlices::_36getPSVL_TrlDataSI2MtTimSnsGrdPlus; }
};

}  // namespace

// A point's slice of gradiometer pairs: half the difference or sum with the partner channel,
// at the slice's samples (no trigger shift); the messages of the slice builders, none for an
// unknown slice mode.
TEST(MarkerPipelineSlices, GradiometerPairsOfAPointsSlice) {
  marktest::MarkerScan s;
  s.build(1, 20, {}, {{0, 10}});
  for (int64_t v = 0; v < s.nVox; ++v)
    for (int64_t j = 0; j < s.nSns; ++j) s.fwd.getVoxSnsLfx()[v].snsLf[j].chnlID2 = s.nSns - 1 - j;
  ASSERT_EQ(s.pipe.fwdVoxSnsLf2InvsVoxSnsLf(), 1);
  ASSERT_EQ(s.pipe.updateMEGData(), 1);
  CMDTrialqv* trial = s.data.getTrialqv(0);
  for (int j = 0; j < s.nSns; ++j)
    for (int64_t t = 0; t < 20; ++t) trial->getChannel(j)->getDataWave()[t] = t + 0.001 * j;
  s.pipe.autoConfirm = 0;
  s.pipe.fixTriggerShift = 1;
  const CFISrcSnsLf* record = s.pipe.timInvData->getVxlSnsLf4VxlID(0);
  MarkTrigClass point;
  point.trial = 0;
  point.ptBegin = 10;
  point.ptEnd = 10;
  for (int sign : {-1, 1}) {
    SCOPED_TRACE(sign);
    const auto build = sign < 0 ? PairSlices::minus() : PairSlices::plus();
    // One recorder serves the whole pass for a sign, which is why it is cleared between the
    // refusals below.
    testsupport::MessageBoxRecorder boxes(IDOK);
    CMMatrix2Dqv m;
    s.pipe.sliceMode = CMEGVolumLocalTrgClsMksqvTimeqv::kSliceAroundPoint;
    ASSERT_EQ((s.pipe.*build)(record, trial, &point, &m), 1);
    ASSERT_EQ(m.m_nRows, 3);
    ASSERT_EQ(m.m_nCols, s.nSns);
    for (int64_t r = 0; r < 3; ++r)
      for (int64_t j = 0; j < s.nSns; ++j) {
        // x is the channel and y its partner at the same sample. With 10 sensors, sensor 0 at
        // sample 9 has x = 9 and y = 9.009: half the difference is -0.0045 and half the sum
        // 9.0045.
        const double x = (9 + r) + 0.001 * j, y = (9 + r) + 0.001 * (s.nSns - 1 - j);
        ASSERT_DOUBLE_EQ(m[r][j], (sign < 0 ? x - y : x + y) / 2.0) << r << " " << j;
      }
    EXPECT_EQ(boxes.count(), 0u);

    // An inverted range is refused by both builders but with different texts, since only the sum
    // builder asks for the one about selected data points.
    point.ptBegin = 8;
    point.ptEnd = 4;
    s.pipe.sliceMode = CMEGVolumLocalTrgClsMksqvTimeqv::kSliceMarkedRange;
    EXPECT_EQ((s.pipe.*build)(record, trial, &point, &m), 0);
    EXPECT_EQ(boxes.last(), sign < 0 ? kInverted : kSelected);
    boxes.clear();
    s.pipe.sliceMode = 2;
    EXPECT_EQ((s.pipe.*build)(record, trial, &point, &m), 0);
    EXPECT_EQ(boxes.count(), 0u) << "an unknown slice mode is refused without a message";
    // Puts the point back for the next sign and for the unpaired sensor after the loop; the slice
    // mode is set again in both places.
    point.ptBegin = point.ptEnd = 10;
  }
  // A sensor without a partner builds nothing, without a message.
  s.pipe.sliceMode = CMEGVolumLocalTrgClsMksqvTimeqv::kSliceAroundPoint;
  CFISrcSnsLf* unpaired = s.pipe.timInvData->getVxlSnsLf4VxlID(1);
  // One missing partner, at sensor 4, must refuse the whole matrix and not only its column. Voxel
  // 1 is used, so the record of voxel 0 stays as it was.
  unpaired->snsLf[4].chnlID2 = -1;
  testsupport::MessageBoxRecorder boxes(IDOK);
  CMMatrix2Dqv m;
  EXPECT_EQ((s.pipe.*PairSlices::plus())(unpaired, trial, &point, &m), 0);
  EXPECT_EQ(boxes.count(), 0u);
}

// The explicit-range builders take their range as given and say what the MEG builders say.
TEST(MarkerPipelineSlices, ExplicitRangesAreNotShiftedAndAnInvertedOneIsNamed) {
  marktest::MarkerScan s;
  s.build(1, 20, {}, {{0, 10}});
  ASSERT_EQ(s.pipe.fwdVoxSnsLf2InvsVoxSnsLf(), 1);
  ASSERT_EQ(s.pipe.updateMEGData(), 1);
  CMDTrialqv* trial = s.data.getTrialqv(0);
  for (int j = 0; j < s.nSns; ++j)
    for (int64_t t = 0; t < 20; ++t) trial->getChannel(j)->getDataWave()[t] = t + 0.001 * j;
  s.pipe.autoConfirm = 0;
  // Switched on so that any shift applied by mistake would move the first value away from 3.0
  // below.
  s.pipe.fixTriggerShift = 1;
  testsupport::MessageBoxRecorder boxes(IDOK);
  CMMatrix2Dqv m;
  ASSERT_EQ(s.pipe._37getSrcTrlData2MtxTimSns(0, trial, 3, 5, &m), 1);
  // Sensor 0 carries the bare sample number, so this is the first sample of the range 3..5.
  EXPECT_EQ(m[0][0], 3.0);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(s.pipe._37getSrcTrlData2MtxTimSns(0, trial, 5, 3, &m), 0);
  EXPECT_EQ(boxes.last(), kInverted);
  // The two orientations differ on purpose for 0..0: sensors x time refuses a range whose last
  // sample is 0, time x sensors builds its single row.
  EXPECT_EQ(s.pipe._37getSrcTrlData2MtxSnsTim(0, trial, 0, 0, &m), 0) << "a range ending at sample 0";
  EXPECT_EQ(s.pipe._37getSrcTrlData2MtxTimSns(0, trial, 0, 0, &m), 1);
}
