// The source image settings dialog: lists bounded by the values per voxel, the cut sliders,
// the display limits the store step bounds, and the scope of "All Files".
#include "source/volume_source_image/DlgSrcImagSettings.h"

#include "source/volume_source_image/tests/SrcImagDialogFixture.h"
#include "testsupport/TestSupport.h"

#include "afxui/ScrollBar.h"

#include <gtest/gtest.h>

#include <vector>

using namespace srcimgdlgtest;
using namespace testsupport;

namespace {

// The ids must match the dialog's controls, because the tests reach every control by number. Ids
// 18047, 18111 and 18113 are used further down as bare numbers.
enum : int {
  IDC_APPLY = 18018,
  IDC_APPLY_ALL = 18020,
  IDC_ALL_FILES = 18034,
  IDC_UPPER0 = 18045,
  IDC_SCALE_512 = 18072,
  IDC_VIEW_MODE = 18107,
  IDC_COMPONENT = 18109,
  IDC_ACT0 = 18074,
  IDC_SUP0 = 18075,
  IDC_ACT1 = 18077,
  IDC_SUP1 = 18079,
  IDC_ACT2 = 18081,
  IDC_SUP2 = 18083,
  IDC_ACT0_LABEL = 18099,
};

// The facade keeps the dialog in dlgSettings, so the reference stays usable across later requests
// to the same facade.
CDlgSrcImagSettings& open(CFaceVolumSourceImageqv& face) {
  CDialog* dialog = face.showSamSettingDlg(nullptr, nullptr);
  EXPECT_NE(dialog, nullptr);
  return *face.dlgSettings;
}

CString caption(CWnd& w) {
  CString text;
  w.GetWindowText(text);
  return text;
}

}  // namespace

TEST(DlgSrcImagSettings, ListsFollowTheValuesPerVoxel) {
  CFaceVolumSourceImageqv face;
  CVolumSourcImagqv* image = addImage(face, makeImage("one"));
  // View mode 2 and component 3 do not exist in an image with one value per voxel. Opening has to
  // fall back to index 0 for both, as the lists then hold a single entry.
  image->viewMode = 2;
  image->showComp[0] = 3;
  CDlgSrcImagSettings& d = open(face);
  EXPECT_EQ(itemsOf(d, IDC_VIEW_MODE), (std::vector<CString>{"1V1DP"}));
  EXPECT_EQ(d.viewMode, 0);
  EXPECT_EQ(itemsOf(d, IDC_COMPONENT), (std::vector<CString>{"0"}));
  EXPECT_EQ(selectionOf(d, IDC_COMPONENT), 0);
  EXPECT_EQ(caption(d), CString("one -- Source Imaging settings"));
  CVolumSourcImagqv* three = addImage(face, makeImage("three", 2, 2, 2, 3));
  three->viewMode = 1;
  // The image added last is the current one, so this second request reloads the open dialog from
  // "three". The reference d is read again without being fetched anew.
  face.showSamSettingDlg(nullptr, nullptr);
  EXPECT_EQ(itemsOf(d, IDC_VIEW_MODE), (std::vector<CString>{"1V1DP", "1V2DP", "1V3DP"}));
  EXPECT_EQ(itemsOf(d, IDC_COMPONENT).size(), 3u);
  EXPECT_EQ(selectionOf(d, IDC_VIEW_MODE), 1);
}

TEST(DlgSrcImagSettings, SlidersOfMissingComponentsDoNothing) {
  CFaceVolumSourceImageqv face;
  CVolumSourcImagqv* image = addImage(face, makeImage("one"));
  // All three components get a range although the image holds one value per voxel, so that a
  // slider that does act has room to move its cut.
  for (int k = 0; k < 3; ++k) {
    image->compMax[k] = 51;
    image->compMin[k] = -51;
  }
  CDlgSrcImagSettings& d = open(face);
  struct Case {
    int id;
    int values;
    bool acts;
  } cases[] = {
      {IDC_ACT1, 1, false}, {IDC_SUP1, 1, false}, {IDC_ACT2, 1, false}, {IDC_SUP2, 1, false},
      {IDC_ACT1, 2, true},  {IDC_SUP1, 2, true},  {IDC_ACT2, 2, false}, {IDC_SUP2, 2, true},
      {IDC_ACT2, 3, true},
  };
  for (const Case& c : cases) {
    // The count changes without a reload, so the sliders must go by the image's value at the time
    // of each scroll, not by the one found on opening.
    image->ptsPerVoxel = c.values;
    // Starting from zero cuts means that a nonzero sum below can come from this case's scroll
    // alone.
    for (int k = 0; k < 3; ++k) image->cutPos[k] = image->cutNeg[k] = 0;
    scrollBar(d, c.id, SB_PAGERIGHT);
    // Component 0 is left out because no case drives its sliders.
    const double moved = image->cutPos[1] + image->cutPos[2] + image->cutNeg[1] + image->cutNeg[2];
    EXPECT_EQ(moved != 0, c.acts) << c.id << " with " << c.values;
  }
  // The last case left 3 here. The count the image was made with is put back before the facade is
  // destroyed.
  image->ptsPerVoxel = 1;
}

TEST(DlgSrcImagSettings, TheRightEndOfASliderCutsBeyondTheRange) {
  CFaceVolumSourceImageqv face;
  CVolumSourcImagqv* image = addImage(face, makeImage("img"));
  // Opening refits the ranges and cuts to the samples, so the range under test is set after.
  CDlgSrcImagSettings& d = open(face);
  image->compMax[0] = 51;
  image->compMin[0] = -51;
  // One position is worth 51 / 255 = 0.2, so a step right gives 256 * 0.2 = 51.2, just above the
  // maximum of 51. The label still shows 51 because it prints whole numbers.
  image->cutPos[0] = 51;  // position 255
  scrollBar(d, IDC_ACT0, SB_LINERIGHT);
  EXPECT_DOUBLE_EQ(image->cutPos[0], 256 * 0.2);
  EXPECT_EQ(textOf(d, IDC_ACT0_LABEL), CString("Activation( 51 ~  51)"));
  EXPECT_EQ(caption(d), CString("img"));
  // Dragging to 255 is stored as position 256, the same end that a line step reaches.
  scrollBar(d, IDC_SUP0, SB_THUMBTRACK, 255);
  EXPECT_DOUBLE_EQ(image->cutNeg[0], 256 * -0.2);
  // A page right from position 250 would overshoot and stops at 256.
  image->cutNeg[0] = 250 * -0.2;
  scrollBar(d, IDC_SUP0, SB_PAGERIGHT);
  EXPECT_DOUBLE_EQ(image->cutNeg[0], 256 * -0.2);
  image->cutNeg[0] = -0.2;
  scrollBar(d, IDC_SUP0, SB_PAGELEFT);  // below 0: 0
  EXPECT_DOUBLE_EQ(image->cutNeg[0], 0.0);
}

TEST(DlgSrcImagSettings, ApplyBoundsTheDisplayLimitsByTheCutAndTheRange) {
  CFaceVolumSourceImageqv face;
  CVolumSourcImagqv* image = addImage(face, makeImage("img"));
  // Opening refits the ranges and cuts to the samples, so the range under test is set after.
  CDlgSrcImagSettings& d = open(face);
  image->compMax[0] = 20;
  image->cutPos[0] = 5;
  image->compMin[0] = -20;
  image->cutNeg[0] = -5;
  // With a cut of 5 and a maximum of 20, the stored upper limit stays within 5 to 20: 1000 drops
  // to 20, 2 rises to 5 and 12 is kept.
  struct Case {
    const char* upper;
    double stored;
  } cases[] = {{"1000", 20}, {"2", 5}, {"12", 12}};
  for (const Case& c : cases) {
    typeInto(d, IDC_UPPER0, c.upper);
    clickButton(d, IDC_APPLY);
    EXPECT_DOUBLE_EQ(image->showHigh[0], c.stored) << c.upper;
  }
  // This field is the lower limit, bounded by the range minimum of -20.
  typeInto(d, 18047, "-1000");
  clickButton(d, IDC_APPLY);
  EXPECT_DOUBLE_EQ(image->showLow[0], -20);
}

TEST(DlgSrcImagSettings, ApplyAllReachesEveryImageAndApplyOnlyTheCurrentOne) {
  CFaceVolumSourceImageqv face;
  CVolumSourcImagqv* a = addImage(face, makeImage("a"));
  CVolumSourcImagqv* b = addImage(face, makeImage("b"));
  CDlgSrcImagSettings& d = open(face);
  setChecked(d, IDC_SCALE_512, 1);  // a colour-scale radio stores at once, for the current image
  EXPECT_EQ(b->colorMode, 3);
  EXPECT_EQ(a->colorMode, 3);
  // UpdateData(FALSE) copies the member into the radio buttons, so the click that follows finds
  // scale 4 selected in the controls as well.
  d.colorMode = 4;
  d.UpdateData(FALSE);
  clickButton(d, IDC_APPLY_ALL);
  EXPECT_EQ(a->colorMode, 4);
  EXPECT_EQ(b->colorMode, 4);
  // The two buttons also set the tick: Apply All leaves it on and Apply clears it.
  EXPECT_EQ(checkOf(d, IDC_ALL_FILES), 1);
  d.colorMode = 0;
  d.UpdateData(FALSE);
  clickButton(d, IDC_APPLY);
  EXPECT_EQ(b->colorMode, 0);
  EXPECT_EQ(a->colorMode, 4);
  EXPECT_EQ(checkOf(d, IDC_ALL_FILES), 0);
}

TEST(DlgSrcImagSettings, OneImageUnticksAllFilesOnLoad) {
  CFaceVolumSourceImageqv face;
  addImage(face, makeImage("only"));
  CDlgSrcImagSettings& d = open(face);
  setChecked(d, IDC_ALL_FILES, 1);
  EXPECT_EQ(d.allFiles, 1);
  EXPECT_EQ(d.loadStep(), 1);
  EXPECT_EQ(checkOf(d, IDC_ALL_FILES), 0);
}

TEST(DlgSrcImagSettings, TheRedrawStepCountsTheShownDataAround) {
  CFaceVolumSourceImageqv face;
  CVolumSourcImagqv* image = addImage(face, makeImage("img"));
  CDlgSrcImagSettings& d = open(face);
  // The counter runs up to 1073741823, which is 2^30 - 1, and the next redraw starts it again at
  // 0.
  image->showDataID = 1073741822;
  d.redrawStep();
  EXPECT_EQ(image->showDataID, 1073741823);
  d.redrawStep();
  EXPECT_EQ(image->showDataID, 0);
}

TEST(DlgSrcImagSettings, WithoutACurrentImageTheStepsDoNothing) {
  CFaceVolumSourceImageqv face;
  addImage(face, makeImage("img"));
  CDlgSrcImagSettings& d = open(face);
  // The facade is emptied by hand while the dialog still holds the pointer it was opened with.
  // Each step must therefore ask the facade again before touching an image, and d.image ends up
  // null.
  delete face.samFiles[0];
  face.samFiles[0] = nullptr;
  face.totalSamFiles = 0;
  face.crntSamFileID = -1;
  EXPECT_EQ(d.loadStep(), 0);
  EXPECT_EQ(d.storeStep(), 0);
  scrollBar(d, IDC_ACT0, SB_PAGERIGHT);  // the image it showed is gone: untouched
  clickButton(d, IDC_APPLY);
  clickButton(d, 18111);
  clickButton(d, 18113);
  EXPECT_EQ(d.image, nullptr);
}
