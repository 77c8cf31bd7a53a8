// The volume manager: its rows, the commands on the selected items, tissue items, copy and
// paste, and the show-by-click mode.
#include "anatomy/analysis_data/DlgAnadataManager.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/MenuAnswer.h"
#include "testsupport/TestSupport.h"
#include "ui/DlgInputString.h"

#include "afxui/Menu.h"
#include "afxui/UserInput.h"

#include <gtest/gtest.h>

#include <vector>

using namespace testsupport;
using M = CDlgAnadataManager;
using afxui::input::chooseMenuCommand;

namespace {

constexpr int kList = M::IDC_ITEM_LIST;

// Counts the calls of the change callback that open() hands to the dialog. All the tests share it
// and nothing resets it between them, so a test has to set it to zero just before the step it
// measures.
int g_changes = 0;
int countChange(bool) {
  ++g_changes;
  return 1;
}

// Builds a 2 x 2 x 2 item on the heap with the voxel values 0, 100, 200 up to 700, so voxels[3] is
// 300, which the paste test relies on. Once handed over, neither the item nor its voxel array is
// deleted by the tests.
CAnaDataqv* volume(const char* name, UINT32 tissue = 20) {
  auto* v = new CAnaDataqv;
  v->setNewName(CString(name));
  auto* words = new WORD[8];
  for (int i = 0; i < 8; ++i) words[i] = static_cast<WORD>(100 * i);
  v->setVoxels(words, 2, 2, 2);
  v->setTissueType(tissue);
  return v;
}

// Appends one item for each name, in order, by passing -1 as the index. The item added last is
// then the current one, so after "a", "b", "c" the current index is 2; tests that need another
// start call setCurrentVolumeItem first.
CFaceAnaDataqv& fill(CFaceAnaDataqv& face, std::initializer_list<const char*> names) {
  for (const char* n : names) face.addAnaData(-1, volume(n));
  return face;
}

// Uses EXPECT and not ASSERT because the fatal gtest macros only compile in functions that return
// void. The returned reference belongs to the list, so it may not be used after the list has gone.
CDlgAnadataManager& open(CFaceAnaDataqv& face) {
  EXPECT_EQ(face.showVolumeManagerDlg(nullptr, countChange), 1);
  return *face.dlgManager;
}

// Index -1 addresses all rows at once, so the first call clears the selection and the loop then
// sets just the wanted rows. The mask holds LVIS_SELECTED alone, which leaves the focus of the
// rows as it was.
void selectOnly(CListCtrl& list, const std::vector<int>& rows) {
  list.SetItemState(-1, 0, LVIS_SELECTED);
  for (int r : rows) list.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
}

TEST(DlgAnadataManager, RowsShowStateRangesAndImages) {
  CFaceAnaDataqv face;
  fill(face, {"T1"});
  // The ranges are set before open(), since the cells hold text made when the list is filled. A
  // later change of an item shows up only after refreshDialog(), as in the second half of this
  // test.
  CAnaDataqv* item = face.getAnaData(0);
  item->grayMin = 0;
  item->grayMax = 4094;
  item->showMin2D = 10;
  item->showMax2D = 900;
  CDlgAnadataManager& d = open(face);
  EXPECT_TRUE(d.IsWindowVisible());
  CString caption;
  d.GetWindowText(caption);
  EXPECT_EQ(caption, CString("Anatomic Item Manager"));
  ASSERT_EQ(rowsOf(d, kList), 1);
  // The last text starts with a blank, which is part of the expected cell.
  const char* const row[] = {"T1", "Work", "Show(10-900)", "Show(1-4094)", " Value(0-4094)"};
  for (int c = 0; c < 5; ++c) EXPECT_EQ(cellOf(d, kList, 0, c), CString(row[c])) << c;
  EXPECT_EQ(d.itemList.GetItemImage(0), 2);

  // Appending "CT" makes it current, so the first item has to be made current again below. That
  // gives one row that is current but hidden and one that is shown but not current.
  fill(face, {"CT"});
  face.getAnaData(0)->switchPts = 0;
  face.getAnaData(0)->show3DWord = 0;
  face.getAnaData(1)->switchPts = 1;
  face.setCurrentVolumeItem(0);
  d.refreshDialog();
  ASSERT_EQ(rowsOf(d, kList), 2);
  EXPECT_EQ(cellOf(d, kList, 0, 2), CString("Hide(10-900)"));
  EXPECT_EQ(cellOf(d, kList, 0, 3), CString("Hide(1-4094)"));
  EXPECT_EQ(cellOf(d, kList, 1, 1), CString("Rest"));
  // The image follows the current item before the 2D switch: the current row has 2 even while
  // hidden. Other rows have 1 when shown and 0 when hidden, as the checks below confirm for row 1.
  EXPECT_EQ(d.itemList.GetItemImage(0), 2);
  EXPECT_EQ(d.itemList.GetItemImage(1), 1);
  face.getAnaData(1)->switchPts = 0;
  d.refreshDialog();
  EXPECT_EQ(d.itemList.GetItemImage(1), 0);
  // A refresh writes the row number back into the item. This is why the paste test has to reset
  // listIndex before it compares stored bytes.
  EXPECT_EQ(face.getAnaData(1)->listIndex, 1);

  // Exit hides the dialog; the next opening shows the same one.
  ASSERT_TRUE(chooseMenuCommand(d, M::ID_EXIT));
  EXPECT_FALSE(d.IsWindowVisible());
  // Compares addresses: the second opening must return the same dialog object, not a new one.
  EXPECT_EQ(&open(face), &d);
  EXPECT_TRUE(d.IsWindowVisible());
}

// The copy is kept in static state of the dialog class, not in one dialog, so it is asked for
// through the class.
TEST(DlgAnadataManager, DeleteRemovesTheSelectedItemsAndForgetsTheCopy) {
  CFaceAnaDataqv face;
  fill(face, {"a", "b", "c", "d"});
  CDlgAnadataManager& d = open(face);
  ASSERT_TRUE(chooseMenuCommand(d, M::ID_COPY));
  EXPECT_EQ(M::hasCopiedAnaData(), 1);
  // Two neighbouring rows are chosen on purpose: when "b" is removed, "c" moves up to index 1, and
  // the command must still remove "c" and not "d".
  selectOnly(d.itemList, {1, 2});
  // Opening the dialog and copying may already have called the callback, so counting starts here.
  g_changes = 0;
  ASSERT_TRUE(chooseMenuCommand(d, M::ID_DELETE));
  ASSERT_EQ(face.totalItem, 2);
  EXPECT_EQ(face.getAnaData(0)->name, CString("a"));
  EXPECT_EQ(face.getAnaData(1)->name, CString("d"));
  EXPECT_EQ(M::hasCopiedAnaData(), 0);
  EXPECT_EQ(rowsOf(d, kList), 2);
  // Only a lower bound is checked, so the command is free to report more than one change.
  EXPECT_GE(g_changes, 1);

  // Not while the first item is current.
  face.setCurrentVolumeItem(0);
  selectOnly(d.itemList, {1});
  // The result is not checked here: the menu still has the state of the last refresh, so the entry
  // may be enabled. What counts is that the handler itself refuses and both items stay.
  chooseMenuCommand(d, M::ID_DELETE);  // the state changed after the last refresh
  EXPECT_EQ(face.totalItem, 2);
  d.refreshDialog();
  EXPECT_EQ(d.GetMenu()->GetMenuState(M::ID_DELETE, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
  selectOnly(d.itemList, {1});
  // After the refresh the entry is greyed, and chooseMenuCommand returns false for it without the
  // command having any effect.
  EXPECT_FALSE(chooseMenuCommand(d, M::ID_DELETE));
  EXPECT_EQ(face.totalItem, 2);
}

TEST(DlgAnadataManager, ShowSwitchesFollowTheSelection) {
  CFaceAnaDataqv face;
  fill(face, {"a", "b", "c"});
  CDlgAnadataManager& d = open(face);
  // Show 3D toggles the selected item and turns the others off; the 2D switches stay.
  selectOnly(d.itemList, {1});
  ASSERT_TRUE(chooseMenuCommand(d, M::ID_SHOW_3D));
  // Item 1 starts switched on, so the toggle turns it off, and the other two are turned off as
  // well. All three therefore end at 0, while switchPts is still 1 everywhere.
  const int threeD[] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(face.getAnaData(i)->show3DWord, threeD[i]) << i;
    EXPECT_EQ(face.getAnaData(i)->switchPts, 1) << i;
  }
  // The same command on the same row a second time brings item 1 back from 0 to 1.
  selectOnly(d.itemList, {1});
  ASSERT_TRUE(chooseMenuCommand(d, M::ID_SHOW_3D));
  EXPECT_EQ(face.getAnaData(1)->show3DWord, 1);

  // Show 2D: the selected item toggled (here off), the others hidden; the current item is
  // then no longer shown.
  selectOnly(d.itemList, {2});
  ASSERT_TRUE(chooseMenuCommand(d, M::ID_SHOW_2D));
  // Item 2 goes from 1 to 0 by the toggle and items 0 and 1 are hidden as unselected, so nothing
  // is left on.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(face.getAnaData(i)->switchPts, 0) << i;
  CString text;
  d.GetMenu()->GetMenuString(M::ID_SHOW_2D, text, MF_BYCOMMAND);
  EXPECT_EQ(text, CString("Show"));
  // Toggled on again, it becomes current; the entry then reads "Hide".
  face.setCurrentVolumeItem(0);
  // Item 0 has just been made current, so the check for index 2 below proves that the command
  // itself moved the current item.
  selectOnly(d.itemList, {2});
  ASSERT_TRUE(chooseMenuCommand(d, M::ID_SHOW_2D));
  EXPECT_EQ(face.getAnaData(2)->switchPts, 1);
  EXPECT_EQ(face.currentItem, 2);
  ASSERT_TRUE(chooseMenuCommand(d, M::ID_REFRESH));
  d.GetMenu()->GetMenuString(M::ID_SHOW_2D, text, MF_BYCOMMAND);
  EXPECT_EQ(text, CString("Hide"));

  // Set Active: the selected items shown in both views, the last one current, the rest off.
  selectOnly(d.itemList, {0, 1});
  // Before this command only item 2 is shown in 2D. Afterwards both switches must read 1, 1, 0, so
  // the command sets the values outright and does not toggle them.
  ASSERT_TRUE(chooseMenuCommand(d, M::ID_SET_ACTIVE));
  EXPECT_EQ(face.currentItem, 1);
  const int on[] = {1, 1, 0};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(face.getAnaData(i)->switchPts, on[i]) << i;
    EXPECT_EQ(face.getAnaData(i)->show3DWord, on[i]) << i;
  }
  selectOnly(d.itemList, {2});
  ASSERT_TRUE(chooseMenuCommand(d, M::ID_MARKED_POINTS));
  EXPECT_EQ(face.getAnaData(2)->mkComponents, 103);
  // The unselected first item must not take the value 103 given to the selected one.
  EXPECT_EQ(face.getAnaData(0)->mkComponents, 100);

  // Colours are asked for the selected items only.
  ColorDialogScript colours;
  // Answers are queued before the command and used up one for each selected item, in row order:
  // the first goes to row 0 and the second to row 2. If row 1 were asked too, it would take the
  // colour meant for row 2.
  colours.choose(RGB(1, 2, 3));
  colours.choose(RGB(4, 5, 6));
  const COLORREF basic = face.getAnaData(1)->colorBasic;
  selectOnly(d.itemList, {0, 2});
  ASSERT_TRUE(chooseMenuCommand(d, M::ID_COLOR_BASIC));
  EXPECT_EQ(face.getAnaData(0)->colorBasic, RGB(1, 2, 3));
  EXPECT_EQ(face.getAnaData(1)->colorBasic, basic);
  EXPECT_EQ(face.getAnaData(2)->colorBasic, RGB(4, 5, 6));
  selectOnly(d.itemList, {1});
  colours.choose(RGB(7, 8, 9));
  ASSERT_TRUE(chooseMenuCommand(d, M::ID_COLOR_MARK));
  EXPECT_EQ(face.getAnaData(1)->colorMark1, RGB(7, 8, 9));
}

TEST(DlgAnadataManager, ClickingARowInSelectShowModeShowsOnlyThatItem) {
  CFaceAnaDataqv face;
  fill(face, {"a", "b", "c"});
  CDlgAnadataManager& d = open(face);
  clickListRow(d, kList, 0);
  // Index 2 is still the item added last, so the click on row 0 has not moved the current item.
  EXPECT_EQ(face.currentItem, 2);  // without the tick nothing changes
  for (int i = 0; i < 3; ++i) EXPECT_EQ(face.getAnaData(i)->switchPts, 1) << i;
  setChecked(d, M::IDC_SELECT_SHOW, 1);
  EXPECT_EQ(d.selectShow, 1);
  clickListRow(d, kList, 1);
  EXPECT_EQ(face.currentItem, 1);
  // With the tick set, one click both makes row 1 current and hides the rest, giving 0, 1, 0. The
  // row text below has changed to "Work" without a refresh asked for by the test.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(face.getAnaData(i)->switchPts, i == 1 ? 1 : 0) << i;
  EXPECT_EQ(cellOf(d, kList, 1, 1), CString("Work"));
}

TEST(DlgAnadataManager, TissueCommands) {
  MessageBoxRecorder boxes;
  CFaceAnaDataqv face;
  fill(face, {"raw"});
  face.addAnaData(-1, volume("bone", 2));
  // The raw item is made current so that a switch to the bone item at index 1 can be told from no
  // change at all.
  face.setCurrentVolumeItem(0);
  CDlgAnadataManager& d = open(face);
  // An existing bone item is offered; No makes no new item.
  boxes.answer(IDNO);
  ASSERT_TRUE(chooseMenuCommand(d, M::ID_BONE));
  EXPECT_EQ(boxes.last(), CString("The same tissue type has been found! Activate it?"));
  EXPECT_EQ(face.totalItem, 2);
  EXPECT_EQ(face.currentItem, 0);
  boxes.answer(IDYES);
  ASSERT_TRUE(chooseMenuCommand(d, M::ID_BONE));
  EXPECT_EQ(face.currentItem, 1);
  // Skin never asks and appends a copy of the first item.
  boxes.clear();
  // The recorder was emptied just before, so a count of zero proves that this command showed no
  // message box.
  ASSERT_TRUE(chooseMenuCommand(d, M::ID_SKIN));
  EXPECT_EQ(boxes.count(), 0u);
  ASSERT_EQ(face.totalItem, 3);
  EXPECT_EQ(face.getAnaData(2)->name, CString("Skin"));
  EXPECT_EQ(rowsOf(d, kList), 3);
  ASSERT_TRUE(chooseMenuCommand(d, M::ID_TUMOR));
  // The new item is the fourth, at index 3, and carries tissue code 6.
  EXPECT_EQ(face.getAnaData(3)->getTissueType(), 6u);
  // Others clones the current item after the question and the name.
  DialogScript script;
  // The step has to be queued before the command is chosen, because the name dialog is modal and
  // the command does not return until the step has closed it.
  script.then([](CDialog& dlg) {
    typeInto(dlg, IDC_INPUT_STRING, CString("lesion"));
    clickButton(dlg, IDOK);
  });
  boxes.answer(IDYES);
  ASSERT_TRUE(chooseMenuCommand(d, M::ID_OTHERS));
  ASSERT_EQ(face.totalItem, 5);
  EXPECT_EQ(face.getAnaData(4)->name, CString("lesion"));
  EXPECT_EQ(cellOf(d, kList, 4, 0), CString("lesion"));
}

TEST(DlgAnadataManager, NameRenamesEachSelectedItem) {
  CFaceAnaDataqv face;
  fill(face, {"a", "b", "c"});
  CDlgAnadataManager& d = open(face);
  selectOnly(d.itemList, {0, 2});
  DialogScript script;
  std::vector<CString> shown;
  for (const char* n : {"first", "third"}) {
    // The name is captured by value because the step runs later, when the loop variable has moved
    // on. The vector is captured by reference so the steps can collect what each dialog showed.
    script.then([&shown, n](CDialog& dlg) {
      // Reads the text before typing over it, which proves that the dialog opens with the item's
      // present name. Rows 0 and 2 are asked in that order, and row 1 not at all.
      shown.push_back(textOf(dlg, IDC_INPUT_STRING));
      typeInto(dlg, IDC_INPUT_STRING, CString(n));
      clickButton(dlg, IDOK);
    });
  }
  ASSERT_TRUE(chooseMenuCommand(d, M::ID_NAME));
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], CString("a"));
  EXPECT_EQ(shown[1], CString("c"));
  EXPECT_EQ(face.getAnaData(0)->name, CString("first"));
  EXPECT_EQ(face.getAnaData(1)->name, CString("b"));
  EXPECT_EQ(face.getAnaData(2)->name, CString("third"));
}

// The copy is taken whole when chosen: pasting twice gives two independent volumes, also after
// the copied volume has gone.
TEST(DlgAnadataManager, PasteAppendsIndependentCopies) {
  MessageBoxRecorder boxes;
  CFaceAnaDataqv source, target;
  fill(source, {"orig"});
  fill(target, {"t"});
  CDlgAnadataManager& from = open(source);
  // The copy is static and may be left over from another test, so it is dropped before pasting
  // with nothing copied is tried.
  M::clearCopiedAnaData();
  EXPECT_TRUE(chooseMenuCommand(from, M::ID_PASTE));  // nothing copied: nothing pasted
  EXPECT_EQ(source.totalItem, 1);
  ASSERT_TRUE(chooseMenuCommand(from, M::ID_COPY));
  // Stores the record while the source item still exists, as the reference for the byte comparison
  // after the paste.
  const std::vector<BYTE> before =
      storeWith([&](CArchive& ar) { return source.getAnaData(0)->serializeCAnaDataqvx(ar); });
  // The source item goes before the first paste, so a paste that still leaned on its voxels would
  // fail the comparison below.
  source.deleteCurrent3DPtBqv(-1);
  CDlgAnadataManager& to = open(target);
  ASSERT_TRUE(chooseMenuCommand(to, M::ID_PASTE));
  ASSERT_TRUE(chooseMenuCommand(to, M::ID_PASTE));
  ASSERT_EQ(target.totalItem, 3);
  EXPECT_EQ(target.currentItem, 2);
  CAnaDataqv* a = target.getAnaData(1);
  CAnaDataqv* b = target.getAnaData(2);
  EXPECT_EQ(a->name, CString("orig"));
  EXPECT_NE(a->voxels, b->voxels);
  // A pasted item must be tied to the selector of the list it is pasted into, not to that of the
  // list it came from.
  EXPECT_EQ(a->selector, &target.selector);
  b->listIndex = 0;  // its row in this list aside, the paste equals the copied record
  EXPECT_EQ(storeWith([&](CArchive& ar) { return b->serializeCAnaDataqvx(ar); }), before);
  a->voxels[3] = 1;
  // Writing 1 into voxel 3 of the first paste must leave the second with its own value, 100 * 3 =
  // 300.
  EXPECT_EQ(b->voxels[3], 300);
  EXPECT_EQ(rowsOf(to, kList), 3);
  EXPECT_EQ(boxes.count(), 0u);

  // A full list asks before the paste replaces its last item; No keeps it.
  for (int i = 3; i < 99; ++i) target.addAnaData(-1, volume("x"));
  CAnaDataqv* last = target.getAnaData(98);
  boxes.answer(IDNO);
  ASSERT_TRUE(chooseMenuCommand(to, M::ID_PASTE));
  EXPECT_EQ(boxes.last(), CString("Delete the existing structural data?"));
  // The same pointer shows that the item was kept, not replaced by an equal one.
  EXPECT_EQ(target.getAnaData(98), last);
}

TEST(DlgAnadataManager, ToolsAskBeforeChoosingAHiddenItem) {
  MessageBoxRecorder boxes;
  CFaceAnaDataqv face;
  fill(face, {"a", "b", "c"});
  face.getAnaData(1)->switchPts = 0;
  CDlgAnadataManager& d = open(face);
  selectOnly(d.itemList, {1});
  boxes.answer(IDNO);
  ASSERT_TRUE(chooseMenuCommand(d, M::ID_AVERAGE));
  EXPECT_EQ(boxes.last(), CString("This item is not visible, Would you like to continue?"));
  // After No the tool leaves the current item at index 2, where fill() had put it.
  EXPECT_EQ(face.currentItem, 2);
  selectOnly(d.itemList, {1});
  boxes.answer(IDYES);
  ASSERT_TRUE(chooseMenuCommand(d, M::ID_SUBSTRACT));
  EXPECT_EQ(face.currentItem, 1);
  boxes.clear();
  // Item 0 is visible, so the tool takes it as the current item without asking.
  selectOnly(d.itemList, {0});
  ASSERT_TRUE(chooseMenuCommand(d, M::ID_AVERAGE));
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(face.currentItem, 0);
}

TEST(DlgAnadataManager, ContextMenuResizeAndToolUpdates) {
  CFaceAnaDataqv face;
  fill(face, {"a"});
  CDlgAnadataManager& d = open(face);
  {
    MenuAnswer answer(0);
    // WM_CONTEXTMENU carries the clicked window in wParam and a position in screen coordinates in
    // lParam.
    d.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(d.itemList.GetSafeHwnd()), MAKELPARAM(20, 30));
    ASSERT_EQ(answer.shown.size(), 1u);
    ASSERT_NE(answer.entry(M::ID_PASTE), nullptr);
    EXPECT_EQ(answer.entry(M::ID_PASTE)->text, CString("Paste (Immediate)"));
    EXPECT_EQ(answer.entry(M::ID_SKIN), nullptr);  // the Edit pop-up only
  }
  resizeClient(d, 600, 400);
  CRect r;
  d.itemList.GetWindowRect(&r);
  d.ScreenToClient(&r);
  // GetWindowRect gives screen coordinates, so the rectangle is converted first. The list keeps a
  // margin of 10 to the right and lower edges: 600 - 10 = 590 and 400 - 10 = 390.
  EXPECT_EQ(r.right, 590);
  EXPECT_EQ(r.bottom, 390);

  // A visible manager is refilled when the list's tools are updated, a hidden one is not.
  fill(face, {"b"});
  // Cleared on purpose: when the pointer is set again after the call, the update has really gone
  // through the dialog.
  d.faceAnaData = nullptr;
  EXPECT_EQ(face.updateDlgTools(), 1);
  EXPECT_EQ(d.faceAnaData, &face);
  EXPECT_EQ(rowsOf(d, kList), 2);
  d.ShowWindow(SW_HIDE);
  fill(face, {"c"});
  EXPECT_EQ(face.updateDlgTools(), 1);
  // The list now has three items, but the hidden dialog keeps its two rows.
  EXPECT_EQ(rowsOf(d, kList), 2);
  CFaceAnaDataqv none;
  // A list whose manager was never opened also reports success.
  EXPECT_EQ(none.updateDlgTools(), 1);
}

}  // namespace
