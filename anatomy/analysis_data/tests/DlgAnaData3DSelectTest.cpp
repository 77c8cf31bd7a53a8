// The "3D Selector" dialog: opening and linking windows, the controls filled from the item and
// the box, the box edited by sliders, numbers and buttons, cutting and cropping the item, the
// faster rendering while the views repaint, and windows destroyed while linked.
#include "anatomy/analysis_data/DlgAnaData3DSelect.h"

#include "afxui/BitmapResource.h"
#include "afxui/DC.h"
#include "afxui/MouseInput.h"
#include "afxui/ScrollBar.h"
#include "afxui/Slider.h"
#include "anatomy/analysis_data/tests/ToolDialogFixture.h"
#include "testsupport/TestSupport.h"
#include "ui/3DSelect.h"

#include <gtest/gtest.h>

using namespace testsupport;
using namespace tooldlgtest;
using D = CDlgAnaData3DSelectqv;

namespace {

CString captionOf(const CWnd& w) {
  CString text;
  w.GetWindowText(text);
  return text;
}

// A list with one volume, a visible window linked to the selector, and the open dialog. The window
// is declared after the list and therefore destroyed before it.
struct Opened {
  CFaceAnaDataqv list;
  std::unique_ptr<CCountingWnd> view = shownWindow();
  D* dlg = nullptr;

  explicit Opened(CAnaDataqv* item) {
    list.addAnaData(-1, item);
    // A constructor cannot use the ASSERT macros, which return from the function, so a failed
    // opening is recorded here and the test goes on; dlg may then be null.
    EXPECT_EQ(list.show3DSelectDlg(view.get(), nullptr), 1);
    dlg = list.dlg3DSelect;
  }
  CAnaDataqv& item() { return *list.getAnaData(-1); }
};

// Setting a slider's position by code sends its parent no message, so the scroll message a user's
// move would cause is sent by hand. The position is set first, so that the slider already stands
// there when the dialog handles the message. A negative position such as -20 is cut to 16 bits in
// the message, while the slider keeps the full value.
void moveSlider(D& dlg, CSliderCtrl& slider, int pos) {
  slider.SetPos(pos);
  dlg.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, pos), reinterpret_cast<LPARAM>(slider.GetSafeHwnd()));
}

}  // namespace

TEST(DlgAnaData3DSelect, OpeningLinksEachWindowOnceAndAtMostNine) {
  MessageBoxRecorder boxes;
  Opened o(volume("T1", 8, 8, 8));
  ASSERT_NE(o.dlg, nullptr);
  EXPECT_TRUE(o.dlg->IsWindowVisible());
  EXPECT_EQ(o.dlg->faceAnaData, &o.list);
  EXPECT_EQ(o.dlg->selectBox, &o.list.selector);
  EXPECT_EQ(o.item().get3DSelectqv(), &o.list.selector);
  // The same window again: the call succeeds, the dialog is reused and the link count stays at 1.
  EXPECT_EQ(o.list.show3DSelectDlg(o.view.get(), nullptr), 1);
  EXPECT_EQ(o.list.dlg3DSelect, o.dlg);  // kept
  EXPECT_EQ(o.dlg->linkWnds.count(), 1);
  // Keeps the extra windows alive to the end of the test, so that the links counted are links to
  // existing windows.
  std::vector<std::unique_ptr<CCountingWnd>> more;
  for (int i = 0; i < 8; ++i) {
    more.push_back(shownWindow());
    o.list.show3DSelectDlg(more.back().get(), nullptr);
  }
  EXPECT_EQ(o.dlg->linkWnds.count(), 9);
  EXPECT_EQ(boxes.count(), 0u);
  auto tenth = shownWindow();
  o.list.show3DSelectDlg(tenth.get(), nullptr);
  // One window from the opening and eight from the loop fill the nine places; the tenth is refused
  // with a message.
  EXPECT_EQ(o.dlg->linkWnds.count(), 9);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{"Maximum link windows is 2"});
}

TEST(DlgAnaData3DSelect, TheSourceBoxGivesItsCentreAcrossSpacings) {
  CFaceAnaDataqv list;
  list.addAnaData(-1, volume("a", 8, 8, 8));
  // The box has 2 mm voxels and the source 1 mm ones, so a centre is converted through mm: 10 * 1
  // / 2 = 5 and -4 / 2 = -2. The 3 gives 1.5, of which the whole part 1 is kept.
  list.selector.m_dResX = list.selector.m_dResY = list.selector.m_dResZ = 2.0;
  C3DSelectqv source;
  source.m_nLocX = 10;
  source.m_nLocY = -4;
  source.m_nLocZ = 3;  // 1 mm voxels
  list.show3DSelectDlg(nullptr, &source);
  EXPECT_EQ(list.selector.m_nLocX, 5);
  EXPECT_EQ(list.selector.m_nLocY, -2);
  EXPECT_EQ(list.selector.m_nLocZ, 1);
  EXPECT_EQ(textOf(*list.dlg3DSelect, D::IDC_X), CString("5"));
}

// The size sliders carry tick marks; the position sliders are plain.
TEST(DlgAnaData3DSelect, TheSizeSlidersHaveTicks) {
  Opened o(volume("T1", 16, 16, 8));
  for (int id : {D::IDC_SLIDER_WIDTH, D::IDC_SLIDER_HEIGHT, D::IDC_SLIDER_DEPTH})
    EXPECT_EQ(afxui::input::sliderTicks(*o.dlg, id), 1) << id;
  for (int id : {D::IDC_SLIDER_X, D::IDC_SLIDER_Y, D::IDC_SLIDER_Z})
    EXPECT_EQ(afxui::input::sliderTicks(*o.dlg, id), 0) << id;
}

TEST(DlgAnaData3DSelect, SelectAllCoversTheItemAndTheSlidersItsSize) {
  Opened o(volume("T1", 256, 256, 180));
  EXPECT_EQ(captionOf(*o.dlg), CString("3D Selector forT1"));
  // The box's location is an offset from the volume's middle, so a box covering the whole volume
  // has location 0 on each axis.
  clickButton(*o.dlg, D::IDC_SELECT_ALL);
  const C3DSelectqv& box = o.list.selector;
  EXPECT_EQ(box.m_nSizeX, 256);
  EXPECT_EQ(box.m_nSizeY, 256);
  EXPECT_EQ(box.m_nSizeZ, 180);
  EXPECT_EQ(box.m_nLocX, 0);
  EXPECT_EQ(box.m_nLocY, 0);
  EXPECT_EQ(box.m_nLocZ, 0);
  EXPECT_EQ(textOf(*o.dlg, D::IDC_WIDTH), CString("256"));
  EXPECT_EQ(textOf(*o.dlg, D::IDC_DEPTH), CString("180"));
  struct Range {
    CSliderCtrl* slider;
    int low, high, pos;
  };
  // Size sliders run from 0 to the axis length. Position sliders run half the axis to either side
  // of the middle, so a depth of 180 gives -90 to 90.
  const Range ranges[] = {
      {&o.dlg->sliderWidth, 0, 256, 256}, {&o.dlg->sliderHeight, 0, 256, 256}, {&o.dlg->sliderDepth, 0, 180, 180},
      {&o.dlg->sliderXo, -128, 128, 0},   {&o.dlg->sliderYo, -128, 128, 0},    {&o.dlg->sliderZo, -90, 90, 0},
  };
  for (const Range& r : ranges) {
    EXPECT_EQ(r.slider->GetRangeMin(), r.low);
    EXPECT_EQ(r.slider->GetRangeMax(), r.high);
    EXPECT_EQ(r.slider->GetPos(), r.pos);
  }
}

TEST(DlgAnaData3DSelect, ExpandAndContractStepByTwoDownToOne) {
  Opened o(volume("a", 16, 16, 16));
  C3DSelectqv& box = o.list.selector;
  // The three sizes cover the cases: 2 and 3 would fall to 0 and 1 and both end at 1, while 10
  // drops by the full step to 8.
  box.m_nSizeX = 2;
  box.m_nSizeY = 3;
  box.m_nSizeZ = 10;
  clickButton(*o.dlg, D::IDC_CONTRACT);
  EXPECT_EQ(box.m_nSizeX, 1);
  EXPECT_EQ(box.m_nSizeY, 1);
  EXPECT_EQ(box.m_nSizeZ, 8);
  clickButton(*o.dlg, D::IDC_CONTRACT);
  EXPECT_EQ(box.m_nSizeX, 1);
  EXPECT_EQ(box.m_nSizeZ, 6);
  clickButton(*o.dlg, D::IDC_EXPAND);
  // Expanding does not undo a contraction that met the lower limit: the width went from 2 to 1 and
  // now grows to 3.
  EXPECT_EQ(box.m_nSizeX, 3);
  EXPECT_EQ(box.m_nSizeY, 3);
  EXPECT_EQ(box.m_nSizeZ, 8);
  EXPECT_EQ(textOf(*o.dlg, D::IDC_DEPTH), CString("8"));
  EXPECT_EQ(o.dlg->sliderDepth.GetPos(), 8);
}

// Crop keeps the box (ends included) and Cut clears it, around x = 256/2 - 20 = 108; the item
// is backed up first.
TEST(DlgAnaData3DSelect, CropAndCutActAroundTheBoxCentre) {
  for (const bool crop : {true, false}) {
    SCOPED_TRACE(crop ? "Crop" : "Cut");
    Opened o(volume("a", 256, 4, 4, 7));
    C3DSelectqv& box = o.list.selector;
    box.m_nSizeX = 10;
    // A size of 8 is more than the volume's 4 voxels in y and z, so the box covers these axes
    // fully and the result depends on x alone.
    box.m_nSizeY = box.m_nSizeZ = 8;
    // The box was written directly, so the controls are refilled from it before a slider is moved.
    o.dlg->resetControls();
    moveSlider(*o.dlg, o.dlg->sliderXo, -20);
    EXPECT_EQ(o.dlg->boxX, -20);
    EXPECT_EQ(box.m_nLocX, -20);
    EXPECT_EQ(o.item()._00hasBackupData(), 0);
    clickButton(*o.dlg, crop ? D::IDC_CROP : D::IDC_CUT);
    EXPECT_NE(o.item()._00hasBackupData(), 0);
    const WORD* v = o.item().get3DPtData();
    // The voxels are stored with z running fastest, then y, then x. This reads the voxel at y = 2,
    // z = 1.
    auto at = [&](int x) { return v[x * 4 * 4 + 2 * 4 + 1]; };
    const WORD inside = crop ? 7 : 0, outside = crop ? 0 : 7;
    // A size of 10 around 108 reaches from 103 to 113 with both ends included. 102 and 114 are the
    // nearest voxels outside, so an error of one at either end shows up.
    for (int x : {103, 108, 113}) EXPECT_EQ(at(x), inside) << x;
    for (int x : {0, 102, 114, 255}) EXPECT_EQ(at(x), outside) << x;
  }
}

TEST(DlgAnaData3DSelect, SlidersAndNumbersMoveTheBox) {
  Opened o(volume("a", 64, 32, 16));
  // Three different spacings, so that exchanged axes would be noticed when the box takes them over
  // below.
  o.item().spaceX = 0.5;
  o.item().spaceY = 2.0;
  o.item().spaceZ = 3.0;
  C3DSelectqv& box = o.list.selector;
  moveSlider(*o.dlg, o.dlg->sliderHeight, 20);
  EXPECT_EQ(box.m_nSizeY, 20);
  EXPECT_EQ(o.dlg->boxHeight, 20);
  EXPECT_EQ(textOf(*o.dlg, D::IDC_HEIGHT), CString("20"));
  EXPECT_EQ(box.m_dResX, 0.5);
  EXPECT_EQ(box.m_dResY, 2.0);
  EXPECT_EQ(box.m_dResZ, 3.0);
  struct Typed {
    int edit;
    const char* text;
    INT64 C3DSelectqv::*field;
    CSliderCtrl* slider;
  };
  const Typed cases[] = {
      {D::IDC_WIDTH, "40", &C3DSelectqv::m_nSizeX, &o.dlg->sliderWidth},
      {D::IDC_DEPTH, "12", &C3DSelectqv::m_nSizeZ, &o.dlg->sliderDepth},
      {D::IDC_X, "-7", &C3DSelectqv::m_nLocX, &o.dlg->sliderXo},
      {D::IDC_Z, "5", &C3DSelectqv::m_nLocZ, &o.dlg->sliderZo},
  };
  // Each typed number must reach the box's field and move the matching slider, without a button
  // being pressed.
  for (const Typed& c : cases) {
    SCOPED_TRACE(c.text);
    typeInto(*o.dlg, c.edit, c.text);
    EXPECT_EQ(box.*c.field, std::stoll(c.text));
    EXPECT_EQ(c.slider->GetPos(), std::stoi(c.text));
  }
  // The height came from the slider earlier. Typing the other numbers must not write an old height
  // back.
  EXPECT_EQ(box.m_nSizeY, 20);  // the others stay
}

TEST(DlgAnaData3DSelect, TheViewChoiceGoesToTheItemAndOnlyValidModesAreShown) {
  Opened o(volume("a", 8, 8, 8));
  chooseItem(*o.dlg, D::IDC_VIEW, 2);
  EXPECT_EQ(o.item().selectorViewMode, 2);
  EXPECT_EQ(itemsOf(*o.dlg, D::IDC_VIEW), (std::vector<CString>{"View All", "View IN", "View Out"}));
  // Written behind the dialog's back; Update is what makes the list show the item's mode.
  o.item().selectorViewMode = 1;
  clickButton(*o.dlg, D::IDC_UPDATE);
  EXPECT_EQ(selectionOf(*o.dlg, D::IDC_VIEW), 1);
  // The list has the modes 0 to 2. For 5 the selection stays at the last valid one, 1.
  o.item().selectorViewMode = 5;
  clickButton(*o.dlg, D::IDC_UPDATE);
  EXPECT_EQ(selectionOf(*o.dlg, D::IDC_VIEW), 1);
}

TEST(DlgAnaData3DSelect, HideSelectorTogglesTheBoxAndItsButton) {
  Opened o(volume("a", 8, 8, 8));
  const struct {
    int shownAfter;
    const char* text;
  } steps[] = {{0, "Show Selector"}, {1, "Hide Selector"}, {0, "Show Selector"}};
  // The box starts out shown, so the first click hides it. The button's text names what the next
  // click will do, not the present state.
  for (const auto& s : steps) {
    clickButton(*o.dlg, D::IDC_HIDE);
    EXPECT_EQ(o.list.selector.m_bShown, s.shownAfter);
    EXPECT_EQ(textOf(*o.dlg, D::IDC_HIDE), CString(s.text));
  }
}

// With "Faster 3D" the linked views paint with twice the item's render step, which is then
// given back.
TEST(DlgAnaData3DSelect, FasterRenderingDoublesTheStepWhileTheViewsPaint) {
  Opened o(volume("a", 96, 96, 96));
  o.item().set3DRenderStep(0, 4);
  ASSERT_EQ(o.item().get3DRenderStep(), 4);
  // Paints left from opening are handled before recording starts, since they would be recorded
  // with the ordinary step.
  pumpUntil([] { return false; }, 50);
  std::vector<int> stepsSeen;
  o.view->onPaint = [&] { stepsSeen.push_back(o.item().get3DRenderStep()); };
  setChecked(*o.dlg, D::IDC_FASTER, BST_CHECKED);
  EXPECT_EQ(o.dlg->faster3D, 1);
  // Checked without pumping: the views must have painted before the click returns, because the
  // step is already back at 4 when the item is read below. A paint that came later would not see
  // the 8.
  ASSERT_FALSE(stepsSeen.empty());
  EXPECT_EQ(stepsSeen.back(), 8);
  EXPECT_EQ(o.item().get3DRenderStep(), 4);
  stepsSeen.clear();
  setChecked(*o.dlg, D::IDC_FASTER, BST_UNCHECKED);
  // Without the faster mode the paint may still be queued, so here the test waits for it.
  EXPECT_TRUE(pumpUntil([&] { return !stepsSeen.empty(); }));
  EXPECT_EQ(stepsSeen.back(), 4);
}

TEST(DlgAnaData3DSelect, PressingTheMouseInTheDialogSetsEveryItemsRenderMode) {
  Opened o(volume("a", 8, 8, 8));
  o.list.addAnaData(-1, volume("b", 8, 8, 8));
  // With the first volume current, the checks on the second show that the mode goes to the whole
  // list and not just to the current volume.
  o.list.setCurrentVolumeItem(0);
  o.dlg->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
  EXPECT_EQ(o.list.getAnaData(0)->renderState[0], 1);
  EXPECT_EQ(o.list.getAnaData(1)->renderState[0], 1);
  o.dlg->SendMessage(WM_LBUTTONUP, 0, 0);
  EXPECT_EQ(o.list.getAnaData(0)->renderState[0], 0);
  EXPECT_EQ(o.list.getAnaData(1)->renderState[0], 0);
  // With "Faster 3D" checked, releasing the button leaves the render mode at 1, where it went back
  // to 0 before.
  setChecked(*o.dlg, D::IDC_FASTER, BST_CHECKED);
  o.dlg->SendMessage(WM_LBUTTONUP, 0, 0);
  EXPECT_EQ(o.list.getAnaData(1)->renderState[0], 1);
}

// A linked window destroyed while the dialog lives is skipped; the others still repaint.
TEST(DlgAnaData3DSelect, ADestroyedLinkedWindowIsNeverTouched) {
  Opened o(volume("a", 8, 8, 8));
  auto gone = shownWindow();
  o.list.show3DSelectDlg(gone.get(), nullptr);
  // Destroyed without telling the dialog, which still has it among its links.
  gone.reset();
  pumpUntil([] { return false; }, 50);
  const int before = o.view->paints;
  clickButton(*o.dlg, D::IDC_APPLY);
  EXPECT_TRUE(pumpUntil([&] { return o.view->paints > before; }));
  // The dead window's entry keeps its place in the list of links; it is passed over while
  // repainting and not removed.
  EXPECT_EQ(o.dlg->linkWnds.count(), 2);
}

TEST(DlgAnaData3DSelect, ExitHidesAndTheListCanShowItAgain) {
  Opened o(volume("a", 8, 8, 8));
  clickButton(*o.dlg, D::IDC_EXIT);
  EXPECT_FALSE(o.dlg->IsWindowVisible());
  EXPECT_EQ(o.list.show3DSelectDlg(nullptr, nullptr), 1);
  EXPECT_TRUE(o.dlg->IsWindowVisible());
  // Exit hides the window and keeps the object, so showing it again brings back the same dialog.
  EXPECT_EQ(o.list.dlg3DSelect, o.dlg);
}

TEST(DlgAnaData3DSelect, WithoutAnItemTheButtonsDoNothing) {
  MessageBoxRecorder boxes;
  CFaceAnaDataqv list;
  // Unlike the render settings dialog, this one opens without a volume and shows no message.
  EXPECT_EQ(list.show3DSelectDlg(nullptr, nullptr), 1);
  D& dlg = *list.dlg3DSelect;
  EXPECT_EQ(dlg.resetControls(), 0);
  for (int id : {D::IDC_SELECT_ALL, D::IDC_EXPAND, D::IDC_CONTRACT, D::IDC_CROP, D::IDC_CUT, D::IDC_MARK,
                 D::IDC_HIDE, D::IDC_APPLY})
    clickButton(dlg, id);
  // The box is left alone as well: Expand, Contract and Select All do not alter its size, and Hide
  // does not switch it off.
  EXPECT_EQ(list.selector.m_nSizeX, 66);
  EXPECT_EQ(list.selector.m_bShown, 1);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(DlgAnaData3DSelect, MarkAndScopeKeepABackupAndLeaveTheVoxels) {
  for (const int id : {D::IDC_MARK, D::IDC_SCOPE}) {
    SCOPED_TRACE(id);
    // Opened anew for each button, because a backup made by Mark would spoil the check that Scope
    // starts without one.
    Opened o(volume("a", 8, 8, 8, 5));
    ASSERT_EQ(o.item()._00hasBackupData(), 0);
    clickButton(*o.dlg, id);
    EXPECT_NE(o.item()._00hasBackupData(), 0);
    EXPECT_EQ(o.item().get3DPtData()[0], 5);
    // An 8 x 8 x 8 volume has 512 voxels, so the first and the last one are compared.
    EXPECT_EQ(o.item().get3DPtData()[511], 5);
  }
}

// "Explore" and "Scope" show icons 2949 and 2951, "Cut", "Crop" and "Mark" their bitmaps; a
// picture the program registered for a bitmap is the one shown.
TEST(DlgAnaData3DSelect, TheButtonsShowTheirIconsAndBitmaps) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap own;
  own.CreateCompatibleBitmap(&dc, 7, 5);
  // Registered before the dialog is opened, so the picture is there when the buttons get theirs.
  // Its size of 7 x 5 differs from the 40 x 14 of the other bitmaps and shows which picture was
  // used.
  afxui::registerBitmapResource(CString("IDB_3DSELECT_MARK"), own);
  Opened o(volume("a", 8, 8, 8));
  EXPECT_EQ(afxui::iconResourceId(o.dlg->exploreButton.GetIcon()), 2949u);
  EXPECT_EQ(afxui::iconResourceId(o.dlg->scopeButton.GetIcon()), 2951u);
  for (const char* name : {"IDB_3DSELECT_CUT", "IDB_3DSELECT_CROP"}) {
    CBitmap picture;
    EXPECT_TRUE(afxui::loadBitmapResource(picture, CString(name))) << name;
  }
  EXPECT_EQ(afxui::buttonBitmapSize(o.dlg->cutButton), CSize(40, 14));
  EXPECT_EQ(afxui::buttonBitmapSize(o.dlg->cropButton), CSize(40, 14));
  EXPECT_EQ(afxui::buttonBitmapSize(o.dlg->markButton), CSize(7, 5));
  // A button that was given no bitmap reports an empty size.
  EXPECT_EQ(afxui::buttonBitmapSize(o.dlg->applyButton), CSize(0, 0));
  // A button without a control, or a bitmap without pixels, takes no picture.
  CButton loose;
  EXPECT_FALSE(afxui::setButtonBitmap(loose, own));
  EXPECT_FALSE(afxui::setButtonBitmap(o.dlg->applyButton, CBitmap()));
}
