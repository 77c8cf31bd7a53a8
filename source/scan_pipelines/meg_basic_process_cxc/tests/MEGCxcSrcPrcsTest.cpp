// The pipeline services of the beamformers: the window check with its messages, voxel lead
// fields into matrices, result images and the information line.
#include "source/scan_pipelines/meg_basic_process_cxc/MEGCxcSrcPrcs.h"

#include "outside/matrix/Matrix2D.h"
#include "source/common_forward_leadfield/Grid3D.h"
#include "source/meg_forward_leadfield/FISrcSnsLf.h"
#include "source/scan_pipelines/meg_basic_process_cxc/tests/InfoDialogStandIn.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Runs the check on a fresh pipeline for each row, since the call writes its corrected step and
// control flag back into the object. Counts are inclusive, so 0 to 99 gives 100 points, while 10
// to 9 gives 0 and is refused.
TEST(MEGCxcSrcPrcs, WindowCheck) {
  struct Case {
    int64_t start, end, ctlStart, ctlEnd, step;
    int useControl;
    int result;
    int64_t count, scanStep;
    int useControlAfter;
    const char* box;
  };
  // A step of 0 is raised to 1 and a step of 500 is cut to the 100 points of the window. Unequal
  // windows (100 against 50) still pass with result 1, but the control is switched off after a
  // message; with the control already off, the same mismatch stays silent.
  const Case cases[] = {
      {10, 9, 0, 0, 1, 0, 0, 0, 1, 0, "Too few selections for source localization!"},
      {0, 99, 0, 99, 0, 1, 1, 100, 1, 1, nullptr},
      {0, 99, 0, 99, 500, 1, 1, 100, 100, 1, nullptr},
      {0, 99, 0, 49, 5, 1, 1, 100, 5, 0, "The active (100) and contral (50) data points are not the same!?"},
      {0, 99, 0, 49, 5, 0, 1, 100, 5, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end - c.start);
    testsupport::MessageBoxRecorder boxes;
    CMEGCxcSrcPrcsqv host;
    host.activeStart = c.start;
    host.activeEnd = c.end;
    host.controlStart = c.ctlStart;
    host.controlEnd = c.ctlEnd;
    host.stepValue = c.step;
    host.useControl = c.useControl;
    EXPECT_EQ(host.checkdata4srcscan(), c.result);
    EXPECT_EQ(host.activeCount, c.count);
    // After a refusal only the result, the count and the message are checked.
    if (c.result) {
      EXPECT_EQ(host.scanStep, c.scanStep);
      EXPECT_EQ(host.useControl, c.useControlAfter);
    }
    // The count is asserted first, so the last message is read only when one was recorded.
    ASSERT_EQ(boxes.count(), c.box ? 1u : 0u);
    if (c.box) EXPECT_EQ(boxes.last().toUtf8(), std::string(c.box));
  }
}

TEST(MEGCxcSrcPrcs, LeadFieldsImagesAndInformation) {
  CMDataTimeInverseqv store;
  ASSERT_EQ(store.initSrcChbmLf(6, 4, 3), 1);
  // Each entry encodes its own position, so a swapped row and column would show: sensor 3,
  // component 2 holds 10 * 3 + 2 = 32.
  for (int64_t j = 0; j < 4; ++j)
    for (int k = 0; k < 3; ++k) store.getVxlSnsLf4VxlID(2)->snsLf[j].lf[k] = 10.0 * j + k;
  CMEGCxcSrcPrcsqv host;
  CMMatrix2Dqv small(3, 3), L(4, 3);
  // Four sensors do not fit a matrix of three rows, so the copy is refused with 0.
  EXPECT_EQ(host.getMtxSnsVxgn(store.getVxlSnsLf4VxlID(2), &small), 0);
  ASSERT_EQ(host.getMtxSnsVxgn(store.getVxlSnsLf4VxlID(2), &L), 1);
  EXPECT_EQ(L[3][2], 32.0);

  EXPECT_EQ(host._91getSam4Default(5, 1), nullptr);  // no time-inverse data
  host.timeInverse = &store;
  // The returned image belongs to the caller, hence the unique_ptr.
  std::unique_ptr<CVolumSourcImagqv> line(host._91getSam4Default(5, 1));
  ASSERT_TRUE(line);
  EXPECT_EQ(line->getSizeWHD(), 6);
  EXPECT_EQ(line->getDataPts4Voxel(), 5);
  CGrid3D grid;
  // 1 * 2 * 3 equals the 6 voxels the store was initialised with.
  grid.width = 1;
  grid.height = 2;
  grid.depth = 3;
  grid.step = 4.0;
  store.setGrid3D(&grid);
  host.activeCount = 7;
  host.stepValue = 7;
  // With -1 for both arguments the sizes come from the pipeline and the grid, giving 7 time
  // slices.
  std::unique_ptr<CVolumSourcImagqv> onGrid(host._91getSam4Default(-1, -1));
  ASSERT_TRUE(onGrid);
  int64_t nx = 0, ny = 0, nz = 0;
  onGrid->getSAMdimension(nx, ny, nz);
  // One number checks all three single-digit sizes and their order.
  EXPECT_EQ(nx * 100 + ny * 10 + nz, 123);
  EXPECT_EQ(onGrid->getTimeSliceTotal(), 7);
  for (int64_t i = 0; i < 6 * 7; ++i) ASSERT_EQ(onGrid->getTimeVoxelPt()[i], 0.0);
  // A size beyond the available memory is refused before allocating.
  testsupport::MessageBoxRecorder boxes;
  // 2^30 points for each of 6 voxels is already more than 6 * 10^9 values.
  EXPECT_EQ(host._91getSam4Default(int64_t{1} << 30, 1000), nullptr);
  EXPECT_EQ(boxes.last().toUtf8(), "Is memory enough for time domain source estimation?!");

  // With no dialog attached the answer is 0, yet the text is still kept in infoText.
  EXPECT_EQ(host.setDlgInfo(CString("text")), 0);
  EXPECT_EQ(host.infoText.toUtf8(), "text");
  // The visible flag alone lets progress be written without a dialog.
  host.infoWindowVisible = true;
  host.progressCaption = CString("Beamformer bk20:");
  EXPECT_EQ(host.updateProgressInf(6, 2), 1);
  EXPECT_EQ(host.infoText.toUtf8(), "Beamformer bk20:6->2");
}

// Progress and notes of a scan reach the dialog's title through 32777 with a copy of the text;
// a pipeline set up from the dialog's pipeline (as a scan's is) reports to the same dialog.
TEST(MEGCxcSrcPrcs, InformationLineReachesTheDialog) {
  // Declared before the pipelines that hold its address, so it is destroyed after them.
  pipelinetest::CInfoDialogStandIn dialog(29778);
  ASSERT_TRUE(dialog.make());
  // If the two message numbers drifted apart, the build would stop here.
  static_assert(pipelinetest::CInfoDialogStandIn::kInfoMessage == CMEGCxcSrcPrcs::kInfoMessage);
  CString text;
  CMEGCxcSrcPrcsqv owner;
  owner.infDialog = &dialog;
  owner.infText = &text;

  // Hidden: nothing is written or sent.
  EXPECT_EQ(owner.updateProgressInf(6, 2), 0);
  EXPECT_EQ(owner.setDlgInfo(CString("early")), 0);
  EXPECT_TRUE(text.IsEmpty());
  EXPECT_TRUE(dialog.texts.empty());

  dialog.ShowWindow(SW_SHOW);
  CMEGCxcSrcPrcsqv scan;
  // The scan gets its dialog and shared text only through this call.
  ASSERT_EQ(scan.setParams(&owner), 1);
  scan.progressCaption = CString("Beamformer bk20:");
  EXPECT_EQ(scan.updateProgressInf(6, 2), 1);
  EXPECT_EQ(text.toUtf8(), "Beamformer bk20:6->2");
  EXPECT_EQ(scan.infoText.toUtf8(), "Beamformer bk20:6->2");
  EXPECT_EQ(dialog.title().toUtf8(), "Beamformer bk20:6->2");
  EXPECT_EQ(scan.setDlgInfo(CString("Beamformer bk20 has been done successfully")), 1);
  ASSERT_EQ(dialog.texts, (std::vector<std::string>{"Beamformer bk20:6->2", "Beamformer bk20 has been done successfully"}));
  // Compares addresses only, because a copy need not outlive its message.
  for (const CString* copy : dialog.copies) EXPECT_NE(copy, &text) << "the dialog reads a copy, not the shared text";
  EXPECT_EQ(text.toUtf8(), "Beamformer bk20 has been done successfully");
  EXPECT_EQ(dialog.title().toUtf8(), "Beamformer bk20 has been done successfully");
  dialog.DestroyWindow();
}
