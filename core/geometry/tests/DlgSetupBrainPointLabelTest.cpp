// The brain point label editor, opened through CBrainRegionqv::showDlgBrainAreaPointManager and
// driven as a user would: adding, applying, deleting, picking rows, the MSI selection, files
// and resizing.
#include "core/geometry/DlgSetupBrainPointLabel.h"

#include "core/geometry/BrainRegion.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::MessageBoxRecorder;

// Control ids of the editor, repeated here so that the tests can reach its controls by number.
enum : int {
  IDC_LABEL_NAME = 23002,
  IDC_REGION = 23003,
  IDC_AREA = 23004,
  IDC_POS_X = 23005,
  IDC_POS_Y = 23006,
  IDC_POS_Z = 23007,
  IDC_RANGE = 23008,
  IDC_MSI_SELECTION = 23009,
  IDC_ADD_POINT = 23010,
  IDC_SAVE = 23011,
  IDC_OPEN = 23012,
  IDC_POINT_ID = 23014,
  IDC_DELETE_POINT = 23015,
  IDC_APPLY = 23016,
  IDC_POINT_LIST = 18059,
};

// Columns in the order of the list headings that the first test checks.
enum Column { kId, kRegion, kArea, kX, kY, kZ, kRange, kLabel };

// The trailing tab belongs to the text of area 8, and both the drop-down and the list row keep it.
// Dropping it here would break the comparisons.
const char kArea8[] = "Left Cerebrum.Temporal Lobe.Inferior Temporal Gyrus.Gray Matter.Brodmann area 20\t";

using Bytes = testsupport::Bytes;

// A window standing in for the view that opens the editor.
afxui::DialogTemplate viewTemplate() {
  afxui::DialogTemplate t;
  t.id = 9811;  // not registered: the dialog keeps its own copy
  t.caption = "View";
  t.cx = 100;
  t.cy = 60;
  return t;
}

// Each test gets a fresh region, which holds the labels and the editor dialog. A test fills the
// region, opens the editor with show(), works the controls and then checks the labels, the rows
// and currentIndex against each other.
class BrainPointEditor : public ::testing::Test {
 protected:
  // The selection pointers are static in CBrainRegion and outlive a test, while the tests point
  // them at local variables. Without this reset the next test would start with dangling pointers.
  void TearDown() override { CBrainRegion::setMsiSelectXyzPtr(nullptr, nullptr, nullptr); }

  // The reference stays good only as long as region lives, since the editor window goes with it.
  // Leaving out the coordinates passes null and so clears the selection pointers of an earlier
  // call.
  CDlgSetupBrainPointLabel& show(CWnd* owner = nullptr, double* x = nullptr, double* y = nullptr,
                                 double* z = nullptr) {
    EXPECT_EQ(region.showDlgBrainAreaPointManager(owner, x, y, z), 1);
    return *region.pointManagerDialog;
  }
  // Puts a new label straight into the region's array and does not delete it here. The list is not
  // told: with the editor already open, the row appears at the next refresh, for example through
  // another show().
  ME_BRAIN_POINT_LABEL* addLabel(int id, int regionNo, int area, double x, double y, double z, double range,
                                 const char* text) {
    auto* l = new ME_BRAIN_POINT_LABEL;
    l->pointId = id;
    l->region = regionNo;
    l->area = area;
    l->x = x;
    l->y = y;
    l->z = z;
    l->range = range;
    l->label = text;
    region.pointLabels.Add(l);
    return l;
  }
  // Three labels, none current.
  void addThree() {
    addLabel(1, 1, 0, 1.0, 2.0, 3.0, 5.0, "first");
    addLabel(2, 9, 8, -4.25, 0.5, 6.0, 7.5, "second");
    // Region and area -1 mean that neither is chosen; the drop-downs then show no selection.
    addLabel(3, -1, -1, 10.0, 20.0, 30.0, 1.0, "third");
  }
  // The array holds untyped pointers, so the cast relies on addLabel and the region storing
  // nothing else. A null slot comes back as null.
  ME_BRAIN_POINT_LABEL* labelAt(INT_PTR i) { return static_cast<ME_BRAIN_POINT_LABEL*>(region.pointLabels[i]); }

  CBrainRegionqv region;
};

TEST_F(BrainPointEditor, IsCreatedOnceAndShownAndRefilledOnEveryCall) {
  EXPECT_EQ(region.pointManagerDialog, nullptr);
  addLabel(4, 2, 1, 0, 0, 0, 1, "a");
  CDlgSetupBrainPointLabel& dlg = show();
  EXPECT_TRUE(dlg.IsWindowVisible());
  EXPECT_EQ(dlg.GetParent(), nullptr);
  EXPECT_EQ(dlg.brainRegion, &region);
  EXPECT_EQ(dlg.pointList.brainRegion, &region);
  EXPECT_EQ(dlg.pointList.ownerDialog, &dlg);
  EXPECT_TRUE(dlg.pointList.IsKindOf(RUNTIME_CLASS(CListBrainAreaPoint)));
  CString caption;
  dlg.GetWindowText(caption);
  EXPECT_EQ(caption, CString("Setup Label for Points in the Brain"));
  EXPECT_EQ(afxui::iconResourceId(dlg.GetIcon(TRUE)), 18114u);
  EXPECT_EQ(afxui::input::columnHeadings(dlg, IDC_POINT_LIST),
            (std::vector<CString>{"ID", "Region", "Area", "X", "Y", "Z", "Range", "Label"}));
  EXPECT_EQ(dlg.pointList.GetColumnWidth(7), 90);
  EXPECT_EQ(dlg.pointList.smallImages.iconIdAt(0), 18110u);
  EXPECT_EQ(dlg.pointList.largeImages.iconIdAt(1), 18114u);
  // Rows use image 1, not the first one of the list.
  EXPECT_EQ(dlg.pointList.GetItemImage(0), 1);
  EXPECT_EQ(dlg.pointList.GetExtendedStyle(), LVS_EX_TWOCLICKACTIVATE | LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT);
  const std::vector<CString> regions = testsupport::itemsOf(dlg, IDC_REGION);
  ASSERT_EQ(regions.size(), 14u);
  EXPECT_EQ(regions[0], CString("Brain Region"));
  EXPECT_EQ(regions[10], CString("Right Insular"));
  EXPECT_EQ(regions[13], CString("Midbrain"));
  // The position of an entry is the number that a label stores as its area, so the order and count
  // of the entries matter to saved labels.
  EXPECT_EQ(testsupport::itemsOf(dlg, IDC_AREA).size(), 1106u);
  EXPECT_EQ(testsupport::itemsOf(dlg, IDC_AREA)[8], CString(kArea8));
  EXPECT_EQ(testsupport::textOf(dlg, IDC_RANGE), CString("10"));
  EXPECT_EQ(testsupport::rowsOf(dlg, IDC_POINT_LIST), 1);

  // Exit hides it; the next call shows the same dialog with the rows refilled and the fields kept.
  testsupport::typeInto(dlg, IDC_LABEL_NAME, "kept");
  // OK reads the fields into the members before it hides the window, which is why editLabel holds
  // the typed text although no label was added.
  testsupport::clickButton(dlg, IDOK);
  EXPECT_FALSE(dlg.IsWindowVisible());
  EXPECT_EQ(dlg.editLabel, CString("kept"));
  addLabel(5, 3, 1, 0, 0, 0, 1, "b");
  CDlgSetupBrainPointLabel& again = show();
  // The same address proves that the second call reused the dialog. A new one would also have lost
  // the typed name.
  EXPECT_EQ(&again, &dlg);
  EXPECT_TRUE(again.IsWindowVisible());
  EXPECT_EQ(testsupport::rowsOf(again, IDC_POINT_LIST), 2);
  EXPECT_EQ(testsupport::cellOf(again, IDC_POINT_LIST, 1, kId), CString("5"));
  EXPECT_EQ(testsupport::textOf(again, IDC_LABEL_NAME), CString("kept"));
}

TEST(CBrainRegionqv, EditorWindowGoesWithItsLabels) {
  // The handle is kept outside the block because the dialog object may not be touched once the
  // region is gone; a handle can still be asked about.
  HWND editor = nullptr;
  {
    CBrainRegionqv region;
    ASSERT_EQ(region.showDlgBrainAreaPointManager(nullptr, nullptr, nullptr, nullptr), 1);
    editor = region.pointManagerDialog->GetSafeHwnd();
    EXPECT_TRUE(::IsWindow(editor));
  }
  EXPECT_FALSE(::IsWindow(editor));
}

TEST_F(BrainPointEditor, AddedPointIsListedWithTheListTexts) {
  CDlgSetupBrainPointLabel& dlg = show();
  testsupport::chooseItem(dlg, IDC_REGION, 9);
  testsupport::chooseItem(dlg, IDC_AREA, 8);
  testsupport::typeInto(dlg, IDC_POS_X, "1.5");
  // Four decimals on purpose: the row rounds to three and shows -2.000, while the label must keep
  // -2.0004.
  testsupport::typeInto(dlg, IDC_POS_Y, "-2.0004");
  testsupport::typeInto(dlg, IDC_POS_Z, "0");
  testsupport::typeInto(dlg, IDC_RANGE, "25");
  testsupport::typeInto(dlg, IDC_POINT_ID, "7");
  testsupport::typeInto(dlg, IDC_LABEL_NAME, "Insula spot");
  testsupport::clickButton(dlg, IDC_ADD_POINT);

  // The drop-down keeps its own name for region 9; the row shows the region's name.
  EXPECT_EQ(testsupport::textOf(dlg, IDC_REGION), CString("Left Insular"));
  ASSERT_EQ(testsupport::rowsOf(dlg, IDC_POINT_LIST), 1);
  const std::vector<CString> row = {"7", "Left Insula", kArea8, "1.500", "-2.000", "0.000", "25.000", "Insula spot"};
  for (int column = 0; column < 8; ++column)
    EXPECT_EQ(testsupport::cellOf(dlg, IDC_POINT_LIST, 0, column), row[column]) << column;
  ASSERT_EQ(region.pointLabels.GetSize(), 1);
  const ME_BRAIN_POINT_LABEL* l = labelAt(0);
  EXPECT_EQ(l->region, 9);
  EXPECT_EQ(l->area, 8);
  EXPECT_DOUBLE_EQ(l->y, -2.0004);
  EXPECT_DOUBLE_EQ(l->range, 25.0);
  EXPECT_EQ(l->pointId, 7);
  // listRow ties a label to its row. Later clicks are matched through it, so adding has to set it.
  EXPECT_EQ(l->listRow, 0);
  EXPECT_EQ(l->extraValue[3], 0);
  EXPECT_EQ(region.currentIndex, -1);  // adding does not change the current label
}

// A region or area chosen while a field does not read: the field's message, the choice taken,
// and the controls refreshed from the fields (the text that did not read is replaced).
TEST_F(BrainPointEditor, ASelectionChangeRefreshesTheControlsPastAFieldThatDoesNotRead) {
  addThree();
  CDlgSetupBrainPointLabel& dlg = show();
  // Loads the label "second", whose range 7.5 is the value that must come back below.
  testsupport::clickListRow(dlg, IDC_POINT_LIST, 1);
  for (int combo : {int(IDC_REGION), int(IDC_AREA)}) {
    SCOPED_TRACE(combo);
    MessageBoxRecorder boxes;
    testsupport::typeInto(dlg, IDC_RANGE, "wide");
    // The same index 4 serves both lists, so the checks can be shared by the two passes.
    testsupport::chooseItem(dlg, combo, 4);
    EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("Please enter a number.")});
    EXPECT_EQ(testsupport::selectionOf(dlg, combo), 4);
    // The unread text never reached the member, so the refresh writes the 7.5 loaded by the click
    // back into the field.
    EXPECT_EQ(testsupport::textOf(dlg, IDC_RANGE), CString("7.5"));
  }
  // Checked after both passes: choosing an area must not undo the region chosen before it.
  EXPECT_EQ(dlg.editRegion, 4);
  EXPECT_EQ(dlg.editArea, 4);
}

TEST_F(BrainPointEditor, ClickingARowLoadsItsLabelAndMakesItCurrent) {
  addThree();
  CDlgSetupBrainPointLabel& dlg = show();
  testsupport::clickListRow(dlg, IDC_POINT_LIST, 1);
  EXPECT_EQ(region.currentIndex, 1);
  EXPECT_EQ(testsupport::selectionOf(dlg, IDC_REGION), 9);
  EXPECT_EQ(testsupport::selectionOf(dlg, IDC_AREA), 8);
  EXPECT_EQ(testsupport::textOf(dlg, IDC_POS_X), CString("-4.25"));
  EXPECT_EQ(testsupport::textOf(dlg, IDC_POS_Y), CString("0.5"));
  EXPECT_EQ(testsupport::textOf(dlg, IDC_POS_Z), CString("6"));
  EXPECT_EQ(testsupport::textOf(dlg, IDC_RANGE), CString("7.5"));
  EXPECT_EQ(testsupport::textOf(dlg, IDC_POINT_ID), CString("2"));
  EXPECT_EQ(testsupport::textOf(dlg, IDC_LABEL_NAME), CString("second"));
  // The members are checked as well as the controls, because adding and applying take their values
  // from the fields through them.
  EXPECT_EQ(dlg.editRegion, 9);
  EXPECT_EQ(dlg.editArea, 8);

  // A label of an old file without a region clears the drop-down selections.
  testsupport::clickListRow(dlg, IDC_POINT_LIST, 2);
  EXPECT_EQ(region.currentIndex, 2);
  EXPECT_EQ(testsupport::selectionOf(dlg, IDC_REGION), -1);
  EXPECT_EQ(dlg.editRegion, -1);
  EXPECT_EQ(testsupport::textOf(dlg, IDC_LABEL_NAME), CString("third"));

  // A row that no label owns any more is not matched.
  labelAt(0)->listRow = 40;
  testsupport::clickListRow(dlg, IDC_POINT_LIST, 0);
  EXPECT_EQ(region.currentIndex, 2);
  // A click also changes the list style: it opens with two-click activation and full-row
  // selection, and has one-click activation without full-row selection afterwards.
  EXPECT_EQ(dlg.pointList.GetExtendedStyle(), LVS_EX_ONECLICKACTIVATE | LVS_EX_TRACKSELECT);
}

TEST_F(BrainPointEditor, ApplyChangesTheCurrentLabelOnly) {
  addThree();
  CDlgSetupBrainPointLabel& dlg = show();
  testsupport::clickListRow(dlg, IDC_POINT_LIST, 0);
  // Region, range and name are changed. The other fields still hold what the click loaded, so
  // applying leaves x at 1.0.
  testsupport::chooseItem(dlg, IDC_REGION, 13);
  testsupport::typeInto(dlg, IDC_RANGE, "3");
  testsupport::typeInto(dlg, IDC_LABEL_NAME, "renamed");
  testsupport::clickButton(dlg, IDC_APPLY);
  EXPECT_EQ(labelAt(0)->region, 13);
  EXPECT_DOUBLE_EQ(labelAt(0)->range, 3.0);
  EXPECT_DOUBLE_EQ(labelAt(0)->x, 1.0);
  EXPECT_EQ(labelAt(0)->label, CString("renamed"));
  EXPECT_EQ(testsupport::cellOf(dlg, IDC_POINT_LIST, 0, kRegion), CString("Midbrain"));
  EXPECT_EQ(testsupport::cellOf(dlg, IDC_POINT_LIST, 0, kRange), CString("3.000"));
  // The neighbour and the count show that Apply edits in place and neither spills over nor adds a
  // label.
  EXPECT_EQ(labelAt(1)->label, CString("second"));
  EXPECT_EQ(region.pointLabels.GetSize(), 3);
}

TEST_F(BrainPointEditor, ButtonsDoNothingWithoutLabelsToEdit) {
  CDlgSetupBrainPointLabel& dlg = show();
  // With no current label, index -1, Apply and Delete have nothing to work on and must not use the
  // index.
  testsupport::clickButton(dlg, IDC_APPLY);
  testsupport::clickButton(dlg, IDC_DELETE_POINT);
  EXPECT_EQ(region.pointLabels.GetSize(), 0);
  EXPECT_EQ(region.currentIndex, -1);
  // Detached from its labels the editor changes nothing either.
  dlg.brainRegion = nullptr;
  dlg.pointList.brainRegion = nullptr;
  testsupport::clickButton(dlg, IDC_ADD_POINT);
  EXPECT_EQ(region.pointLabels.GetSize(), 0);
  // Without a region the list reports 0 for a refresh and for setting an index, and does not
  // follow the null pointer.
  EXPECT_EQ(dlg.pointList.refreshList(), 0);
  EXPECT_EQ(dlg.pointList.setCurrentIndex(1), 0);
}

TEST_F(BrainPointEditor, RefreshStopsAtANullSlotAndReportsAListThatCannotBeEmptied) {
  addThree();
  // The cast picks the overload that inserts one element; a bare nullptr would fit the one taking
  // another array as well. The slots are now first, null, second, third.
  region.pointLabels.InsertAt(1, static_cast<void*>(nullptr));
  CDlgSetupBrainPointLabel& dlg = show();
  // Listing ends at the null slot, so just "first" gets a row.
  EXPECT_EQ(testsupport::rowsOf(dlg, IDC_POINT_LIST), 1);
  EXPECT_EQ(dlg.pointList.refreshList(), 0);
  EXPECT_EQ(labelAt(0)->listRow, 0);
  // Index 2 is "second" here, behind the null slot. It must read -1, or a click on a row could be
  // matched to a label that is not listed.
  EXPECT_EQ(labelAt(2)->listRow, -1);
  region.pointLabels.RemoveAt(1);
  EXPECT_EQ(dlg.pointList.refreshList(), 1);
  // With the null slot removed index 2 is "third", and it sits in row 2 again.
  EXPECT_EQ(labelAt(2)->listRow, 2);

  // A list control without its window refuses to empty itself: reported, and nothing listed.
  MessageBoxRecorder boxes;
  // This list object was never attached to a window, so the step that empties it fails before any
  // row is added.
  CListBrainAreaPointqv unbound;
  unbound.brainRegion = &region;
  EXPECT_EQ(unbound.refreshList(), 0);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("Clean all items error")});
}

// After a deletion the current index stays where it is and so names the label that moved up; it is
// lowered only when it would point past the end. Deleting index 2 of three gives 1, deleting index
// 1 keeps 1, now the label with id 3, and deleting the only label gives -1. An index outside the
// array deletes nothing and is left alone, even 5.
TEST_F(BrainPointEditor, DeleteRemovesTheCurrentLabelAndMovesTheCurrentOne) {
  struct Case {
    const char* what;
    int labels;
    INT64 current;
    int rowsAfter;
    INT64 currentAfter;
    const char* firstRowId;  // of what stays, "" for none
  } cases[] = {
      {"last of three", 3, 2, 2, 1, "1"},
      {"first of three", 3, 0, 2, 0, "2"},
      {"middle of three", 3, 1, 2, 1, "1"},
      {"the only one", 1, 0, 0, -1, ""},
      {"none current", 3, -1, 3, -1, "1"},
      {"current beyond the end", 3, 5, 3, 5, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One region serves all the cases, so each starts by dropping what the case before left
    // behind; the three labels are then cut from the end to the wanted count.
    region.cleanAll();
    addThree();
    while (region.pointLabels.GetSize() > c.labels) region.deleteBrainPtLabel(static_cast<int>(region.pointLabels.GetSize()) - 1);
    CDlgSetupBrainPointLabel& dlg = show();
    // Set directly, because no click on a row can produce an index such as 5.
    region.currentIndex = c.current;
    testsupport::clickButton(dlg, IDC_DELETE_POINT);
    EXPECT_EQ(region.pointLabels.GetSize(), c.rowsAfter);
    EXPECT_EQ(testsupport::rowsOf(dlg, IDC_POINT_LIST), c.rowsAfter);
    EXPECT_EQ(region.currentIndex, c.currentAfter);
    // With no rows left there is no first cell to read.
    if (c.rowsAfter > 0) {
      EXPECT_EQ(testsupport::cellOf(dlg, IDC_POINT_LIST, 0, kId), CString(c.firstRowId));
    }
  }
}

TEST_F(BrainPointEditor, MsiSelectionFillsOnlyTheCoordinatesItHas) {
  double x = 12.5, y = -3.0;
  // The z pointer is null, so the view offers x and y only.
  CDlgSetupBrainPointLabel& dlg = show(nullptr, &x, &y, nullptr);
  // The button reads the fields before it takes the selection. The typed 4 therefore reaches editZ
  // and survives, while x and y are overwritten with 12.5 and -3.
  testsupport::typeInto(dlg, IDC_POS_Z, "4");
  testsupport::clickButton(dlg, IDC_MSI_SELECTION);
  EXPECT_DOUBLE_EQ(dlg.editX, 12.5);
  EXPECT_DOUBLE_EQ(dlg.editY, -3.0);
  EXPECT_DOUBLE_EQ(dlg.editZ, 4.0);
  EXPECT_EQ(testsupport::textOf(dlg, IDC_POS_X), CString("12.5"));
  EXPECT_EQ(testsupport::textOf(dlg, IDC_POS_Z), CString("4"));
  // Each call replaces all three pointers, so an earlier view's ones do not stay behind.
  double other = 99;
  show(nullptr, nullptr, nullptr, &other);
  EXPECT_EQ(CBrainRegion::m_dMsiSlt[0], nullptr);
  EXPECT_EQ(CBrainRegion::m_dMsiSlt[1], nullptr);
  EXPECT_EQ(CBrainRegion::m_dMsiSlt[2], &other);
}

// The selection lives in the view that opened the editor: once that view is gone the editor
// must not read it, whether the view said so or not.
TEST_F(BrainPointEditor, SelectionOfAGoneOwnerIsNotRead) {
  struct Case {
    const char* what;
    bool detach;  // the view detaches itself; otherwise only its window is destroyed
  } cases[] = {{"owner detached", true}, {"owner window destroyed", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    double selection[3] = {1.0, 2.0, 3.0};
    CDialog view(viewTemplate());
    ASSERT_TRUE(view.Create(9811));
    CDlgSetupBrainPointLabel& dlg = show(&view, &selection[0], &selection[1], &selection[2]);
    EXPECT_EQ(dlg.pointList.ownerWindow, &view);
    // A first read while the view is alive fills the fields with 1, 2 and 3, which gives the later
    // checks something to compare with.
    testsupport::clickButton(dlg, IDC_MSI_SELECTION);
    EXPECT_DOUBLE_EQ(dlg.editY, 2.0);

    if (c.detach) {
      CDialog stranger(viewTemplate());
      // A window that is not the owner gets 0 and must not cut off the real owner's selection.
      EXPECT_EQ(region.detachOwner(&stranger), 0);
      EXPECT_EQ(CBrainRegion::m_dMsiSlt[0], &selection[0]);
      EXPECT_EQ(region.detachOwner(&view), 1);
      EXPECT_EQ(CBrainRegion::m_dMsiSlt[0], nullptr);
    }
    view.DestroyWindow();
    // The array itself still exists in this test, so a wrong read would be legal and would show up
    // as -77 in a field.
    selection[0] = selection[1] = selection[2] = -77;  // what freed memory might hold
    testsupport::typeInto(dlg, IDC_POS_X, "5");
    testsupport::clickButton(dlg, IDC_MSI_SELECTION);
    // The typed 5 stays, and y and z keep the 2 and 3 of the first read: the button still reads
    // the fields but takes no selection.
    EXPECT_DOUBLE_EQ(dlg.editX, 5.0);
    EXPECT_DOUBLE_EQ(dlg.editY, 2.0);
    EXPECT_DOUBLE_EQ(dlg.editZ, 3.0);
    // In the second case nobody called detachOwner, so the editor has to clear the three pointers
    // by itself.
    for (double* p : CBrainRegion::m_dMsiSlt) EXPECT_EQ(p, nullptr);
    EXPECT_EQ(dlg.pointList.ownerWindow, nullptr);
  }
}

TEST(CBrainRegion, ReleasingSelectionPointersKeepsThoseOfOtherViews) {
  double mine[2] = {1, 2}, theirs = 3;
  // The slots are mixed on purpose: this caller owns the first and third, another one the second.
  CBrainRegion::setMsiSelectXyzPtr(&mine[0], &theirs, &mine[1]);
  // Matching goes by address and not by position: &mine[1] is passed second but sits in the third
  // slot. The result counts the slots cleared, here 2.
  EXPECT_EQ(CBrainRegion::releaseMsiSelectXyzPtr(&mine[0], &mine[1], nullptr), 2);
  EXPECT_EQ(CBrainRegion::m_dMsiSlt[0], nullptr);
  EXPECT_EQ(CBrainRegion::m_dMsiSlt[1], &theirs);
  EXPECT_EQ(CBrainRegion::m_dMsiSlt[2], nullptr);
  // A null argument does not match an empty slot, so nothing is counted although two slots are
  // null by now.
  EXPECT_EQ(CBrainRegion::releaseMsiSelectXyzPtr(nullptr, nullptr, nullptr), 0);
  CBrainRegion::setMsiSelectXyzPtr(nullptr, nullptr, nullptr);
}

// A field that does not read: its message, and nothing is added, applied or hidden.
TEST_F(BrainPointEditor, FieldThatDoesNotReadStopsTheAction) {
  addThree();
  CDlgSetupBrainPointLabel& dlg = show();
  // Makes "first" the current label, so that Apply has a target and would change it if it went on.
  testsupport::clickListRow(dlg, IDC_POINT_LIST, 0);
  struct Case {
    int field;
    const char* typed;
    const char* message;
  } cases[] = {{IDC_RANGE, "wide", "Please enter a number."}, {IDC_POINT_ID, "1.5", "Please enter an integer."}};
  for (const Case& c : cases) {
    // The three buttons that need readable fields. OK belongs to them because it takes the fields
    // over before hiding the editor.
    for (int button : {int(IDC_ADD_POINT), int(IDC_APPLY), int(IDOK)}) {
      SCOPED_TRACE(std::to_string(c.field) + " / " + std::to_string(button));
      MessageBoxRecorder boxes;
      // A valid new name goes along with the bad field, so an action that took over part of the
      // fields would show in the label.
      testsupport::typeInto(dlg, IDC_LABEL_NAME, "typed");
      testsupport::typeInto(dlg, c.field, c.typed);
      testsupport::clickButton(dlg, button);
      EXPECT_EQ(boxes.texts(), std::vector<CString>{CString(c.message)});
      EXPECT_TRUE(dlg.IsWindowVisible());
      EXPECT_EQ(region.pointLabels.GetSize(), 3);
      EXPECT_EQ(labelAt(0)->label, CString("first"));
      EXPECT_EQ(testsupport::textOf(dlg, c.field), CString(c.typed));  // kept for a correction
    }
    // Makes the field readable again before the next case; otherwise the bad range would raise its
    // own message there.
    testsupport::typeInto(dlg, c.field, "2");
  }
  // Escape and the close box hide the editor without touching the labels.
  testsupport::typeInto(dlg, IDC_LABEL_NAME, "not applied");
  // Unlike OK, Escape only hides the editor; the labels stay as they were.
  EXPECT_TRUE(afxui::input::pressEscape(dlg));
  EXPECT_FALSE(dlg.IsWindowVisible());
  EXPECT_EQ(labelAt(0)->label, CString("first"));
  EXPECT_EQ(region.pointLabels.GetSize(), 3);
}

// "Delete Point..." takes nothing from the fields: a field that does not read is reported and
// the current label is deleted all the same.
TEST_F(BrainPointEditor, DeleteGoesOnPastAFieldThatDoesNotRead) {
  addThree();
  CDlgSetupBrainPointLabel& dlg = show();
  // The current label is "second", the one that must go although the range cannot be read.
  testsupport::clickListRow(dlg, IDC_POINT_LIST, 1);
  MessageBoxRecorder boxes;
  testsupport::typeInto(dlg, IDC_RANGE, "wide");
  testsupport::clickButton(dlg, IDC_DELETE_POINT);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("Please enter a number.")});
  ASSERT_EQ(region.pointLabels.GetSize(), 2);
  EXPECT_EQ(labelAt(0)->label, CString("first"));
  EXPECT_EQ(labelAt(1)->label, CString("third"));
  EXPECT_EQ(testsupport::rowsOf(dlg, IDC_POINT_LIST), 2);
  // The index stays 1 and now names "third", which moved up.
  EXPECT_EQ(region.currentIndex, 1);
}

TEST_F(BrainPointEditor, OpenReplacesTheRowsAndARejectedFileLeavesThem) {
  testsupport::TempDir dir;
  Bytes good;
  // The header is the tag, the version, the current index 1 and the label count 2. The checks
  // after opening depend on both of the last two.
  good.str("BrainPointLabel").i32(20190917).i64(1).i64(2);
  // In each label the second number is the point id, the third the region and the fourth the area.
  // Then come x, y, z and range, each followed by an integer, and the text at the end.
  good.i32(1).i32(31).i32(4).i32(8);
  good.f64(0.25).i32(1).f64(0.5).i32(2).f64(0.75).i32(3).f64(12).i32(4).str("from file");
  good.i32(1).i32(32).i32(5).i32(0);
  good.f64(-1).i32(0).f64(-2).i32(0).f64(-3).i32(0).f64(2).i32(0).str("second");
  testsupport::writeFileBytes(dir.path() + "/good.bpl", good.b);
  Bytes wrongTag;
  // The tag is one letter too long, so a check of its beginning alone would wrongly accept it.
  wrongTag.str("BrainPointLabels").i32(20190917).i64(0).i64(0);
  testsupport::writeFileBytes(dir.path() + "/tag.bpl", wrongTag.b);
  Bytes wrongVersion;
  // Tag and layout are right and just the version differs, so this file can fail on nothing else.
  wrongVersion.str("BrainPointLabel").i32(20190918).i64(0).i64(0);
  testsupport::writeFileBytes(dir.path() + "/version.bpl", wrongVersion.b);

  // Three labels beforehand against two in the file: rows that were added to instead of replaced
  // would give five.
  addThree();
  CDlgSetupBrainPointLabel& dlg = show();
  testsupport::typeInto(dlg, IDC_RANGE, "not read");  // Open reads no field first
  MessageBoxRecorder boxes;
  testsupport::FileDialogScript files;
  files.choose(dir.file("good.bpl"));
  testsupport::clickButton(dlg, IDC_OPEN);
  EXPECT_TRUE(boxes.texts().empty());
  ASSERT_EQ(testsupport::rowsOf(dlg, IDC_POINT_LIST), 2);
  const std::vector<CString> row = {"31", "Right Temporal", kArea8, "0.250", "0.500", "0.750", "12.000", "from file"};
  for (int column = 0; column < 8; ++column)
    EXPECT_EQ(testsupport::cellOf(dlg, IDC_POINT_LIST, 0, column), row[column]) << column;
  EXPECT_EQ(testsupport::cellOf(dlg, IDC_POINT_LIST, 1, kLabel), CString("second"));
  // The current index comes from the file, not from a click.
  EXPECT_EQ(region.currentIndex, 1);

  for (const char* name : {"tag.bpl", "version.bpl"}) {
    SCOPED_TRACE(name);
    // The recorder collects messages across clicks, so it is emptied for each file to compare with
    // exactly one message.
    boxes.clear();
    files.choose(dir.file(name));
    testsupport::clickButton(dlg, IDC_OPEN);
    EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("Brain Area label File format error")});
    // A rejected file must be noticed before the old labels are dropped: the two labels of the
    // good file are still there, in the array and in the rows.
    EXPECT_EQ(region.pointLabels.GetSize(), 2);
    EXPECT_EQ(testsupport::rowsOf(dlg, IDC_POINT_LIST), 2);
    EXPECT_EQ(testsupport::cellOf(dlg, IDC_POINT_LIST, 0, kLabel), CString("from file"));
  }
  // A cancelled file dialog changes nothing either.
  files.cancel();
  testsupport::clickButton(dlg, IDC_OPEN);
  EXPECT_EQ(testsupport::rowsOf(dlg, IDC_POINT_LIST), 2);
  // One request for each press of Open: the good file, the two rejected ones and the cancelled
  // dialog.
  EXPECT_EQ(files.requests().size(), 4u);
}

TEST_F(BrainPointEditor, SaveWritesTheLabelsThatOpenReadsBack) {
  testsupport::TempDir dir;
  addThree();
  CDlgSetupBrainPointLabel& dlg = show();
  testsupport::FileDialogScript files;
  // The name is given without an extension. The file is opened below as "saved.bpl", so saving has
  // to add it.
  files.choose(dir.file("saved"));
  testsupport::clickButton(dlg, IDC_SAVE);
  // A second region reads the file, so the labels can come only from disk. It has no editor, which
  // opening must cope with.
  CBrainRegionqv other;
  files.choose(dir.file("saved.bpl"));
  EXPECT_EQ(other.openBrainPointLabel(), 1);
  ASSERT_EQ(other.pointLabels.GetSize(), 3);
  EXPECT_EQ(static_cast<ME_BRAIN_POINT_LABEL*>(other.pointLabels[1])->label, CString("second"));
}

TEST_F(BrainPointEditor, ResizingMovesTheRightAndBottomEdgesOfTheList) {
  CDlgSetupBrainPointLabel& dlg = show();
  CRect before;
  dlg.pointList.GetWindowRect(&before);
  // Window rectangles come in screen coordinates. Converting them to the dialog's client area
  // makes them comparable with the client sizes set below.
  dlg.ScreenToClient(&before);
  // One size after the other on the same dialog, so the list must be able to shrink again after it
  // has grown.
  for (CSize size : {CSize(800, 600), CSize(500, 450)}) {
    testsupport::resizeClient(dlg, size.cx, size.cy);
    CRect after;
    dlg.pointList.GetWindowRect(&after);
    dlg.ScreenToClient(&after);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    // The list keeps a margin of 10 to the right and bottom edges: a client area of 800 by 600
    // puts them at 790 and 590, while left and top stay fixed.
    EXPECT_EQ(after.right, size.cx - 10);
    EXPECT_EQ(after.bottom, size.cy - 10);
  }
}

}  // namespace
