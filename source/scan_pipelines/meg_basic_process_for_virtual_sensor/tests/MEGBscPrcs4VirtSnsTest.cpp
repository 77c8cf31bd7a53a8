// The virtual-sensor pipeline's windows: scanned whole whatever the scan mode, a question only
// above 36000 samples and only when asking is allowed, and work matrices sized only within the
// memory there is.
#include "source/scan_pipelines/meg_basic_process_for_virtual_sensor/MEGBscPrcs4VirtSns.h"

#include "afx/MessageBox.h"
#include "platform/testsupport/TestSupport.h"
#include "source/solver_core/meg/MDataTimeInverse.h"

#include <gtest/gtest.h>

// Runs the virtual-sensor pipeline on windows set directly in its public fields, with a recorder
// that answers the message boxes and keeps their count and last text. The first test walks a table
// around the 36000-sample limit, the second checks the storing variant, and the third sizes work
// matrices and then asks for more memory than there is. Counts are preset to marker values, so a
// result shows which fields a refused check left alone.
TEST(VirtSnsWindows, WholeWindowsWithAQuestionOnlyAboveTheLimit) {
  struct Window {
    int on;
    int64_t start, end;
  };
  struct Case {
    const char* what;
    Window windows[3];
    int64_t mode;
    int autoConfirm, answer;
    int result;
    int64_t slices[3], accum;
    size_t questions;
    const char* question;
  };
  // Window ends are inclusive: 0 to 35999 is 36000 samples and passes, 0 to 36000 is 36001 and
  // asks, 5 to 5 is one sample, and 10 to 9 is none and is refused.
  const Case cases[] = {
      {"36000 passes", {{1, 0, 35999}, {0, 0, 0}, {0, 0, 0}}, 0, 0, IDNO, 1, {36000, 0, 0}, 36000, 0, nullptr},
      {"36001 asks, No", {{1, 0, 36000}, {0, 0, 0}, {0, 0, 0}}, 0, 0, IDNO, 0, {7, 7, 7}, 7, 1,
       "The data size (36001) may be too big for virtual sensor, Continue?"},
      {"36001 asks, Yes", {{1, 0, 36000}, {0, 0, 0}, {0, 0, 0}}, 0, 0, IDYES, 1, {36001, 0, 0}, 36001, 1,
       "The data size (36001) may be too big for virtual sensor, Continue?"},
      {"100000 under autoConfirm in accumulation mode", {{1, 0, 99999}, {0, 0, 0}, {0, 0, 0}}, 1, 1, IDNO, 1,
       {100000, 0, 0}, 100000, 0, nullptr},
      {"one sample", {{1, 5, 5}, {0, 0, 0}, {0, 0, 0}}, 2, 0, IDNO, 1, {1, 0, 0}, 1, 0, nullptr},
      {"all off", {{0, 0, 9}, {0, 0, 9}, {0, 0, 9}}, 0, 0, IDNO, 1, {0, 0, 0}, 0, 0, nullptr},
      {"No for window 1", {{1, 0, 99}, {1, 0, 40000}, {1, 0, 9}}, 0, 0, IDNO, 0, {100, 7, 7}, 7, 1,
       "The data size (40001) may be too big for virtual sensor, Continue?"},
      {"an empty window", {{1, 10, 9}, {0, 0, 0}, {0, 0, 0}}, 0, 0, IDNO, 0, {7, 7, 7}, 7, 1,
       "Too few selections for source scan!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::MessageBoxRecorder boxes(c.answer);
    CMEGBscPrcs4VirtSnsqvTimeqv pipe;
    for (int w = 0; w < 3; ++w) {
      pipe.windowOn[w] = c.windows[w].on;
      pipe.windowStart[w] = c.windows[w].start;
      pipe.windowEnd[w] = c.windows[w].end;
      // The 7 marks an untouched count: in the case with No for window 1, window 0 already holds
      // 100 while windows 1 and 2 and the accumulation count still show 7.
      pipe.sliceCount[w] = 7;
    }
    pipe.accumSliceCount = 7;
    pipe.scanMode = c.mode;
    EXPECT_EQ(pipe.checkdata4srcscan(c.autoConfirm), c.result);
    for (int w = 0; w < 3; ++w) EXPECT_EQ(pipe.sliceCount[w], c.slices[w]) << "window " << w;
    EXPECT_EQ(pipe.accumSliceCount, c.accum);
    EXPECT_EQ(pipe.scanMode, c.mode) << "the scan mode is not changed";
    ASSERT_EQ(boxes.count(), c.questions);
    if (c.question != nullptr) {
      EXPECT_EQ(boxes.last(), c.question);
    }
  }
}

TEST(VirtSnsWindows, StoringCheckAsksInThePluralAndKeepsTheAccumulationCount) {
  testsupport::MessageBoxRecorder boxes(IDYES);
  CMEGBscPrcs4VirtSnsqvTimeqv pipe;
  // Window 0 is on by default, and 0 to 50000 inclusive gives 50001 samples.
  pipe.windowEnd[0] = 50000;
  pipe.accumSliceCount = 9;
  EXPECT_EQ(pipe.checkSelectBE4ScanStor(0), 1);
  EXPECT_EQ(boxes.last(), "The data size (50001) may be too big for virtual sensors, Continue?");
  EXPECT_EQ(pipe.sliceCount[0], 50001);
  EXPECT_EQ(pipe.accumSliceCount, 9);
}

TEST(VirtSnsWindows, WorkMatricesForEveryWindowWithinTheMemoryThereIs) {
  testsupport::MessageBoxRecorder boxes;
  CMEGBscPrcs4VirtSnsqvTimeqv pipe;
  EXPECT_EQ(pipe._60bInitWavMtx4MomBcmp(), 0) << "no inverse data";
  ASSERT_NE(pipe.getInvTime(true), nullptr);
  ASSERT_EQ(pipe.timInvData->initSrcChbmLf(2, 4, 3), 1);
  // Accumulation mode is set to show that it has no effect here: window 1 must stay on and get its
  // own matrices.
  pipe.scanMode = CMEGVolumLocal::kScanAccumulation;
  pipe.windowOn[1] = 1;
  pipe.windowEnd[0] = 99999;
  pipe.windowStart[1] = 10;
  pipe.windowEnd[1] = 19;
  ASSERT_EQ(pipe._60bInitWavMtx4MomBcmp(), 1);
  EXPECT_EQ(pipe.dataMtx[0].m_nRows, 100000);
  EXPECT_EQ(pipe.dataMtx[0].m_nCols, 4);
  EXPECT_EQ(pipe.momMtx[0].m_nCols, 3);
  EXPECT_EQ(pipe.auxMtx[1].m_nRows, 10);
  EXPECT_EQ(pipe.windowOn[1], 1) << "windows stay on in any mode";
  EXPECT_EQ(pipe.dataMtx[2].m_nRows, 0) << "no matrix for a window that is off";
  EXPECT_EQ(boxes.count(), 0u);

  // A window no memory holds is refused before anything is allocated (under autoConfirm no
  // question stands in the way).
  pipe.windowEnd[1] = int64_t{1} << 42;
  EXPECT_EQ(pipe._60bInitWavMtx4MomBcmp(), 0);
  ASSERT_EQ(boxes.count(), 1u);
  // Only the first 46 characters, the length of the expected text, are compared; what follows them
  // is left open.
  EXPECT_EQ(boxes.last().Left(46), "Not enough memory for the scan's work matrices");
  // Still the 10 rows of the first call, so the refusal came before checkInit.
  EXPECT_EQ(pipe.auxMtx[1].m_nRows, 10);
}
