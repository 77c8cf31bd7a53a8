/*
 * Drives the manager dialog of a coherence set through simulated clicks, typing and menu choices,
 * then compares the list cells with the items in the set. Each test fills a set, opens its dialog
 * and acts on it. The list is a copy made at the last refill, so many checks read the set and the
 * list separately to tell when one follows the other. The set owns both items and dialog, so
 * references to either are good only while the set lives and the item is not deleted. Editor and
 * popup answers are prepared before the action that opens them.
 */
#include "source/source_coherence/DlgSrcCohManager.h"

#include "source/source_coherence/SrcCohData.h"
#include "source/source_coherence/SrcCohFace.h"
#include "testsupport/MenuAnswer.h"
#include "testsupport/TestSupport.h"

#include "afxui/Menu.h"
#include "afxui/UserInput.h"

#include <gtest/gtest.h>

#include <vector>

using namespace testsupport;

namespace {

// Control and command numbers of two dialogs, the manager and the item editor. IDC_LIST and
// IDC_SLICES are both 4010, so a number means something only together with the dialog passed to
// the helper. The ID_ commands are reached both as buttons and as menu commands.
enum : int {
  IDC_PREVIOUS = 3, IDC_NEXT = 4,
  IDC_LIST = 4010, IDC_DYNAMIC = 4013, IDC_FILTER = 4014, IDC_THRESHOLD = 4015, IDC_APPLY = 4016,
  IDC_CUT_LOW = 4017, IDC_ACT_SLICE = 4018,
  ID_SOURCE_EDIT = 32771, ID_SOURCE_DELETE = 32772, ID_SHOW = 32773, ID_HIDE = 32774, ID_SOURCE_ADD = 32775,
  IDC_X1 = 4000, IDC_Z2 = 4005, IDC_VALUE = 4006, IDC_NAME = 4007, IDC_SHOW = 4008, IDC_EDIT_SLICE = 4009,
  IDC_SLICES = 4010, IDC_UPDATE = 7000, IDC_EDIT_APPLY = 7001,
};

// One item to build. The active slice may deliberately lie outside the values, as with slice 5 of
// a three-value item.
struct ItemSpec {
  const char* name;
  std::vector<double> values;
  int activeSlice;
  bool shown;
};

// A set of items named and valued as given, at positions (i, 2i, 3i) and (-i, -2i, -3i) mm.
void fill(CSrcCohFaceqv& set, const std::vector<ItemSpec>& specs) {
  // Numbering restarts with each call, so the first item of a second fill has the same positions
  // as the first item of the set.
  int i = 1;
  for (const ItemSpec& s : specs) {
    auto* item = new CSrcCohDataqv;
    double* p = item->checkInitSrcCoh(static_cast<int64_t>(s.values.size()), true);
    for (size_t k = 0; k < s.values.size(); ++k) p[k] = s.values[k];
    item->activeSlice = s.activeSlice;
    item->show = s.shown;
    item->name = s.name;
    const double p1[] = {1.0 * i, 2.0 * i, 3.0 * i}, p2[] = {-1.0 * i, -2.0 * i, -3.0 * i};
    // Comes after the values are written; the tests expect those values, and not the 0 passed
    // here, to show in the list.
    item->setCoherenceData(3, p1, p2, 0, s.name);
    // The set takes the item over and makes it current, so after a fill the last item is the
    // current one. Tests that need another call setCohDataIDCrnt.
    set.addCohData(item);
    ++i;
  }
}

// Uses EXPECT because the fatal ASSERT macros work only in functions that return void.
CDlgSrcCohManager& open(CSrcCohFaceqv& set) {
  EXPECT_EQ(set.showDlgSrcCoherenceManager(nullptr, nullptr), 1);
  return *set.manager;
}

void selectRows(CDlgSrcCohManager& d, const std::vector<int>& rows) {
  // Index -1 addresses all rows, so the earlier selection is cleared first. The rows are then
  // selected in the given order, which matters because the last one becomes the current item.
  d.list.SetItemState(-1, 0, LVIS_SELECTED);
  for (int r : rows) d.list.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
}

// Reads the set itself, in item order and whatever the filter does; column below reads what the
// list shows. Comparing the two tells a deleted item from one that is only left out of the list.
std::vector<CString> namesOf(const CSrcCohFaceqv& set) {
  std::vector<CString> names;
  for (INT_PTR i = 0; i < set.GetSize(); ++i) names.push_back(set.getSrcCohData(i)->name);
  return names;
}

std::vector<CString> column(CDlgSrcCohManager& d, int c) {
  std::vector<CString> cells;
  for (int r = 0; r < rowsOf(d, IDC_LIST); ++r) cells.push_back(cellOf(d, IDC_LIST, r, c));
  return cells;
}

void rightClick(CDlgSrcCohManager& d, CWnd* on) {
  // The message carries the window that was clicked and a screen position. A null window stands
  // for a click that belongs to no control.
  d.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(on ? on->GetSafeHwnd() : nullptr), MAKELPARAM(20, 30));
}

CString captionOf(CWnd& w) {
  CString text;
  w.GetWindowText(text);
  return text;
}

}  // namespace

TEST(DlgSrcCohManager, ShowCreatesKeepsAndListsTheItems) {
  MessageBoxRecorder boxes;
  CSrcCohFaceqv set;
  fill(set, {{"a", {0.5, -0.25}, 1, true}, {"b", {0.75}, 0, false}, {"c", {0.1, 0.2, 0.3}, 5, true}});
  // The fill left "c" current; going back to "a" makes the slice field show 1, the active slice of
  // "a".
  set.setCohDataIDCrnt(0);
  CDlgSrcCohManager& d = open(set);
  EXPECT_TRUE(d.IsWindowVisible());
  EXPECT_EQ(captionOf(d), CString("Source Coherence Manager"));
  const std::vector<CString> headings = afxui::input::columnHeadings(d, IDC_LIST);
  const std::vector<CString> expected = {"Name", "R", "X1", "Y1", "Z1", "X2", "Y2", "Z2"};
  EXPECT_EQ(headings, expected);
  ASSERT_EQ(rowsOf(d, IDC_LIST), 3);
  // Item "a" is the first, so its positions are (1, 2, 3) and the negatives. R is its value at
  // active slice 1, -0.25, printed with six decimals.
  const char* const row0[] = {"a", "-0.250000", "1.000000", "2.000000", "3.000000",
                              "-1.000000", "-2.000000", "-3.000000"};
  for (int c = 0; c < 8; ++c) EXPECT_EQ(cellOf(d, IDC_LIST, 0, c), CString(row0[c])) << c;
  EXPECT_EQ(cellOf(d, IDC_LIST, 2, 1), CString("0.000000"));  // active slice outside the vector
  EXPECT_EQ(d.list.GetItemImage(0), 1);
  EXPECT_EQ(d.list.GetItemImage(1), 0);  // hidden
  EXPECT_EQ(set.getSrcCohData(2)->listRowId, 2);
  EXPECT_EQ(textOf(d, IDC_ACT_SLICE), CString("1"));
  EXPECT_EQ(textOf(d, IDC_THRESHOLD), CString("0.1"));

  clickButton(d, IDOK);  // "Exit" hides
  EXPECT_FALSE(d.IsWindowVisible());
  // Changed while the dialog is hidden: showing it again must reuse the same window and also
  // reload the slice field, from 1 to 0.
  set.setCohDataIDCrnt(1);
  EXPECT_EQ(set.showDlgSrcCoherenceManager(nullptr, nullptr), 1);
  EXPECT_EQ(set.manager, &d);
  EXPECT_TRUE(d.IsWindowVisible());
  EXPECT_EQ(textOf(d, IDC_ACT_SLICE), CString("0"));
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(DlgSrcCohManager, TheManagerGoesWithItsSet) {
  HWND handle = nullptr;
  {
    CSrcCohFaceqv set;
    fill(set, {{"a", {0.5}, 0, true}});
    // Only the handle is kept, because the dialog object is deleted with the set at the end of the
    // block and must not be touched afterwards.
    handle = open(set).GetSafeHwnd();
    ASSERT_TRUE(IsWindow(handle));
  }
  EXPECT_FALSE(IsWindow(handle));
}

// Refresh is the cancel command and keeps the dialog open; the close box hides it.
TEST(DlgSrcCohManager, RefreshKeepsTheDialogOpenAndTheCloseBoxHidesIt) {
  CSrcCohFaceqv set;
  fill(set, {{"a", {0.5}, 0, true}});
  CDlgSrcCohManager& d = open(set);
  // Adds an item without telling the dialog, so the list still has one row until a refresh.
  fill(set, {{"b", {0.6, 0.7}, 1, true}});
  EXPECT_EQ(rowsOf(d, IDC_LIST), 1);
  clickButton(d, IDCANCEL);
  EXPECT_TRUE(d.IsWindowVisible());
  EXPECT_EQ(rowsOf(d, IDC_LIST), 2);
  EXPECT_EQ(textOf(d, IDC_ACT_SLICE), CString("1"));  // the new item is current
  // Escape sends the same cancel command as the Refresh button, so it must not close the window
  // either.
  afxui::input::pressEscape(d);
  EXPECT_TRUE(d.IsWindowVisible());
  afxui::input::closeBox(d);
  EXPECT_FALSE(d.IsWindowVisible());
}

TEST(DlgSrcCohManager, FilterLeavesWeakRowsOutAndCutLowDeletesWeakItems) {
  MessageBoxRecorder boxes;
  CSrcCohFaceqv set;
  // Values at each item's active slice: -0.05, 0.5, 0.08; at the set's slice 0: 0.9, 0.5, 0.08.
  fill(set, {{"weak", {0.9, -0.05}, 1, true}, {"strong", {0.5}, 0, true}, {"faint", {0.08}, 0, true}});
  CDlgSrcCohManager& d = open(set);
  ASSERT_EQ(rowsOf(d, IDC_LIST), 3);
  setChecked(d, IDC_FILTER, 1);
  EXPECT_EQ(rowsOf(d, IDC_LIST), 3);  // the filter applies at the next refill
  // The filter looks at each item's active slice and at the magnitude: -0.05 and 0.08 are under
  // 0.1, which leaves only 0.5.
  clickButton(d, IDC_APPLY);
  ASSERT_EQ(rowsOf(d, IDC_LIST), 1);
  EXPECT_EQ(cellOf(d, IDC_LIST, 0, 0), CString("strong"));
  EXPECT_EQ(set.getSrcCohData(1)->listRowId, 0);
  EXPECT_EQ(set.getSrcCohData(0)->listRowId, -1);  // no row: it answers for none

  typeInto(d, IDC_THRESHOLD, "0.0");
  EXPECT_EQ(d.list.filterThreshold, 0.0);
  typeInto(d, IDC_THRESHOLD, "-");  // half typed: kept as it was, no message
  EXPECT_EQ(d.list.filterThreshold, 0.0);
  typeInto(d, IDC_THRESHOLD, "0.1");
  EXPECT_EQ(d.list.filterThreshold, 0.1);

  // Deleting uses the values 0.9, 0.5 and 0.08 at slice 0, so only "faint" goes. "weak" stays in
  // the set, yet the list still filters it out by its active value of -0.05.
  clickButton(d, IDC_CUT_LOW);  // by the set's current slice (0)
  EXPECT_EQ(namesOf(set), (std::vector<CString>{"weak", "strong"}));
  EXPECT_EQ(column(d, 0), (std::vector<CString>{"strong"}));
  EXPECT_EQ(boxes.count(), 0u);
}

// An item the filter left out kept the row number of an earlier fill; selecting the row that
// another item has now must not delete it.
TEST(DlgSrcCohManager, DeleteTakesOnlyTheItemsOfSelectedRows) {
  CSrcCohFaceqv set;
  fill(set, {{"weak", {0.05}, 0, true}, {"strong", {0.5}, 0, true}, {"third", {0.7}, 0, true}});
  CDlgSrcCohManager& d = open(set);
  setChecked(d, IDC_FILTER, 1);
  clickButton(d, IDC_APPLY);
  ASSERT_EQ(column(d, 0), (std::vector<CString>{"strong", "third"}));
  // Row 0 now belongs to "strong", but "weak" had that row when the dialog was first filled
  // without the filter.
  selectRows(d, {0});
  clickButton(d, ID_SOURCE_DELETE);
  EXPECT_EQ(namesOf(set), (std::vector<CString>{"weak", "third"}));
  EXPECT_EQ(column(d, 0), (std::vector<CString>{"third"}));

  setChecked(d, IDC_FILTER, 0);
  clickButton(d, IDC_APPLY);
  selectRows(d, {0, 1});
  // The same command as the button above, this time through the menu and with two rows selected.
  ASSERT_TRUE(afxui::input::chooseMenuCommand(d, ID_SOURCE_DELETE));
  EXPECT_EQ(set.GetSize(), 0);
  // Emptying the set this way leaves the current index at 0, not -1.
  EXPECT_EQ(set.getCohDataIDCrnt(), 0);
  EXPECT_EQ(rowsOf(d, IDC_LIST), 0);
}

TEST(DlgSrcCohManager, PreviousAndNextStepTheCurrentItemsSlice) {
  CSrcCohFaceqv set;
  fill(set, {{"a", {0.1, 0.2, 0.3}, 0, true}});
  // The set's slice starts at 1 and the item's active slice at 0, so the steps show that the two
  // are separate and move by different rules.
  set.crntSlice = 1;
  CDlgSrcCohManager& d = open(set);
  CSrcCohDataqv& item = *set.getSrcCohData(0);
  // One button press per entry, with the state expected after it. The entries build on each other,
  // so their order matters.
  struct Step {
    int button;
    int activeSlice;
    int64_t setSlice;
    const char* r;
  } steps[] = {
      {IDC_PREVIOUS, 0, 0, "0.100000"},  // kept at 0; the set's slice steps back
      {IDC_PREVIOUS, 0, 0, "0.100000"},  // the set's slice stops at 0 too
      {IDC_NEXT, 1, 0, "0.200000"},      // the set's slice does not move forward
      {IDC_NEXT, 2, 0, "0.300000"},
      {IDC_NEXT, 2, 0, "0.300000"},      // kept at the last slice
  };
  for (const Step& s : steps) {
    clickButton(d, s.button);
    EXPECT_EQ(item.activeSlice, s.activeSlice);
    EXPECT_EQ(set.crntSlice, s.setSlice);
    EXPECT_EQ(textOf(d, IDC_ACT_SLICE), CString(std::to_string(s.activeSlice).c_str()));
    EXPECT_EQ(cellOf(d, IDC_LIST, 0, 1), CString(s.r));
  }
  // With no item to step, both buttons must do nothing and leave the slice at 0.
  CSrcCohFaceqv empty;
  CDlgSrcCohManager& none = open(empty);
  clickButton(none, IDC_PREVIOUS);
  clickButton(none, IDC_NEXT);
  EXPECT_EQ(empty.crntSlice, 0);
}

TEST(DlgSrcCohManager, RowChangesSelectOrShowOnlyTheChosenItem) {
  CSrcCohFaceqv set;
  fill(set, {{"a", {0.1}, 0, true}, {"b", {0.2, 0.4}, 1, false}, {"c", {0.3}, 0, true}});
  set.setCohDataIDCrnt(0);
  CDlgSrcCohManager& d = open(set);
  // Selects "a" and then "b". Both are marked as selected, but "b" came last, so it becomes
  // current and the slice field shows its active slice, 1.
  selectRows(d, {0, 1});
  EXPECT_EQ(set.getCohDataIDCrnt(), 1);  // the last selected row
  EXPECT_EQ(set.getSrcCohData(0)->selected, 1);
  EXPECT_EQ(set.getSrcCohData(1)->selected, 1);
  EXPECT_EQ(set.getSrcCohData(2)->selected, 0);
  EXPECT_EQ(textOf(d, IDC_ACT_SLICE), CString("1"));
  EXPECT_EQ(set.getSrcCohData(1)->show, false);  // selection alone shows nothing

  // With the dynamic box ticked, a click on a row also changes visibility: the clicked item is
  // shown and the others are hidden.
  setChecked(d, IDC_DYNAMIC, 1);
  clickListRow(d, IDC_LIST, 1);
  EXPECT_EQ(set.getCohDataIDCrnt(), 1);
  EXPECT_EQ(set.getSrcCohData(0)->show, false);
  EXPECT_EQ(set.getSrcCohData(1)->show, true);
  EXPECT_EQ(set.getSrcCohData(2)->show, false);
  clickListRow(d, IDC_LIST, 2);
  EXPECT_EQ(set.getCohDataIDCrnt(), 2);
  EXPECT_EQ(set.getSrcCohData(1)->show, false);
  EXPECT_EQ(set.getSrcCohData(2)->show, true);
  EXPECT_EQ(textOf(d, IDC_ACT_SLICE), CString("0"));
}

TEST(DlgSrcCohManager, ShowAndHideTheSelectedItems) {
  CSrcCohFaceqv set;
  fill(set, {{"a", {0.1}, 0, true}, {"b", {0.2}, 0, true}, {"c", {0.3}, 0, false}});
  CDlgSrcCohManager& d = open(set);
  selectRows(d, {0, 1});
  ASSERT_TRUE(afxui::input::chooseMenuCommand(d, ID_HIDE));
  EXPECT_EQ(set.getSrcCohData(0)->show, false);
  EXPECT_EQ(set.getSrcCohData(1)->show, false);
  EXPECT_EQ(d.list.GetItemImage(0), 0);
  // Moves the selection to "b" and "c". "a" must then stay hidden, which proves that the command
  // acts on the selected rows and not on the whole set.
  selectRows(d, {1, 2});
  ASSERT_TRUE(afxui::input::chooseMenuCommand(d, ID_SHOW));
  EXPECT_EQ(set.getSrcCohData(0)->show, false);
  EXPECT_EQ(set.getSrcCohData(1)->show, true);
  EXPECT_EQ(set.getSrcCohData(2)->show, true);
  EXPECT_EQ(d.list.GetItemImage(2), 1);
}

TEST(DlgSrcCohManager, AddKeepsTheNewItemWhateverTheEditorAnswers) {
  CSrcCohFaceqv set;
  fill(set, {{"a", {0.1}, 0, true}});
  CDlgSrcCohManager& d = open(set);
  {
    // The script has to exist before the click, since it answers the editor that the click opens.
    DialogScript script;
    script.then([](CDialog& e) {
      EXPECT_EQ(textOf(e, IDC_NAME), CString("CCDataset"));
      EXPECT_EQ(textOf(e, IDC_SLICES), CString("0"));
      // Typed and then cancelled: the item must keep its default name "CCDataset", although the
      // item itself stays in the set.
      typeInto(e, IDC_NAME, "dropped");
      clickButton(e, IDCANCEL);
    });
    clickButton(d, ID_SOURCE_ADD);
    EXPECT_EQ(script.captions(), (std::vector<CString>{"Coherence Dataset Editor"}));
  }
  EXPECT_EQ(namesOf(set), (std::vector<CString>{"a", "CCDataset"}));
  EXPECT_EQ(set.getCohDataIDCrnt(), 1);
  EXPECT_EQ(rowsOf(d, IDC_LIST), 1);  // not refilled after Cancel
  // The cancel button of the manager is its refresh, and only this brings the added item into the
  // list.
  clickButton(d, IDCANCEL);
  EXPECT_EQ(column(d, 0), (std::vector<CString>{"a", "CCDataset"}));
  {
    DialogScript script;
    script.then([](CDialog& e) {
      typeInto(e, IDC_NAME, "added");
      typeInto(e, IDC_X1, "7.5");
      clickButton(e, IDOK);
    });
    ASSERT_TRUE(afxui::input::chooseMenuCommand(d, ID_SOURCE_ADD));
  }
  ASSERT_EQ(set.GetSize(), 3);
  EXPECT_EQ(set.getSrcCohData(2)->name, CString("added"));
  EXPECT_EQ(set.getSrcCohData(2)->position1[0], 7.5);
  EXPECT_EQ(column(d, 0), (std::vector<CString>{"a", "CCDataset", "added"}));
}

TEST(DlgSrcCohManager, EditorStoresTheFieldsAndTheValueOnlyInsideTheVector) {
  CSrcCohFaceqv set;
  fill(set, {{"a", {0.1, 0.2, 0.3}, 1, true}});
  CSrcCohDataqv& item = *set.getSrcCohData(0);
  // A fourth position element, for which the editor has no field. It must still be 9 after Apply,
  // so storing X, Y and Z may not touch it.
  item.position1[3] = 9;
  CDlgSrcCohManager& d = open(set);
  DialogScript script;
  script.then([&](CDialog& e) {
    EXPECT_EQ(textOf(e, IDC_SLICES), CString("3"));
    EXPECT_EQ(textOf(e, IDC_EDIT_SLICE), CString("1"));
    EXPECT_EQ(textOf(e, IDC_VALUE), CString("0.2"));
    EXPECT_EQ(checkOf(e, IDC_SHOW), 1);
    // Outside the vector: name, flag and positions change, no value.
    typeInto(e, IDC_EDIT_SLICE, "3");
    typeInto(e, IDC_VALUE, "0.9");
    typeInto(e, IDC_NAME, "renamed");
    typeInto(e, IDC_Z2, "-30");
    setChecked(e, IDC_SHOW, 0);
    clickButton(e, IDC_EDIT_APPLY);
    EXPECT_EQ(item.name, CString("renamed"));
    EXPECT_FALSE(item.show);
    EXPECT_EQ(item.position2[2], -30.0);
    EXPECT_EQ(item.position1[3], 9.0);
    EXPECT_EQ(item.activeSlice, 1);
    EXPECT_EQ(item.values.getData()[0], 0.1);
    EXPECT_EQ(item.values.getData()[1], 0.2);
    EXPECT_EQ(item.values.getData()[2], 0.3);
    // "Update" reloads every field from the item.
    clickButton(e, IDC_UPDATE);
    EXPECT_EQ(textOf(e, IDC_EDIT_SLICE), CString("1"));
    EXPECT_EQ(textOf(e, IDC_VALUE), CString("0.2"));
    // Inside the vector: the value is stored there and the slice becomes active.
    typeInto(e, IDC_EDIT_SLICE, "2");
    typeInto(e, IDC_VALUE, "-0.75");
    clickButton(e, IDOK);
  });
  // The double click opens the editor and the script plays in it; the checks below look at what OK
  // left behind, in the item and in the refilled list.
  doubleClickRow(d, IDC_LIST, 0);
  EXPECT_EQ(script.runs(), 1);
  EXPECT_EQ(item.activeSlice, 2);
  EXPECT_EQ(item.values.getData()[2], -0.75);
  EXPECT_EQ(cellOf(d, IDC_LIST, 0, 0), CString("renamed"));
  EXPECT_EQ(cellOf(d, IDC_LIST, 0, 1), CString("-0.750000"));
}

TEST(DlgSrcCohManager, EditorCancelAndABadFieldStoreNothing) {
  MessageBoxRecorder boxes;
  CSrcCohFaceqv set;
  fill(set, {{"a", {0.1}, 0, true}});
  CSrcCohDataqv& item = *set.getSrcCohData(0);
  CDlgSrcCohManager& d = open(set);
  // Two answers, used in order, one for each time the editor opens. The first cancels straight
  // away, the second tries OK with a field that is not a number.
  DialogScript script;
  script.then([](CDialog& e) {
    typeInto(e, IDC_NAME, "never");
    clickButton(e, IDCANCEL);
  });
  script.then([&](CDialog& e) {
    typeInto(e, IDC_NAME, "never");
    typeInto(e, IDC_X1, "abc");
    clickButton(e, IDOK);
    EXPECT_TRUE(e.IsWindowVisible());  // a field that does not read keeps the editor open
    // The name was valid but is not stored either: one bad field holds back the whole form.
    EXPECT_EQ(item.name, CString("a"));
    clickButton(e, IDCANCEL);
  });
  clickButton(d, ID_SOURCE_EDIT);
  clickButton(d, ID_SOURCE_EDIT);
  EXPECT_EQ(script.runs(), 2);
  EXPECT_EQ(item.name, CString("a"));
  // A single message for both runs, so cancelling does not complain, even with the bad field still
  // in the form.
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{"Please enter a number."}));
}

TEST(DlgSrcCohManager, ContextMenuOnTheListShowsTheCurrentItemsState) {
  struct Case {
    const char* what;
    bool items;
    bool shown;
    bool enabled;
    bool checked;
  } cases[] = {
      {"shown current", true, true, true, true},
      {"hidden current", true, false, true, false},
      {"empty set", false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CSrcCohFaceqv set;
    if (c.items) fill(set, {{"a", {0.1}, 0, c.shown}});
    CDlgSrcCohManager& d = open(set);
    // An answer of 0 picks no command, so the menu can be examined without changing the set.
    MenuAnswer answer(0);
    rightClick(d, &d.list);
    ASSERT_EQ(answer.shown.size(), 1u);
    const afxui::PopupMenuEntry* show = answer.entry(ID_SHOW);
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->enabled, c.enabled);
    EXPECT_EQ(show->checked, c.checked);
    // These four commands are enabled in all three cases, even for an empty set; only Show depends
    // on the current item.
    for (UINT id : {ID_SOURCE_EDIT, ID_SOURCE_DELETE, ID_SOURCE_ADD, ID_HIDE}) EXPECT_TRUE(answer.entry(id)->enabled);
    // Clicks on the dialog itself and on no window must open no menu, so the count of shown menus
    // stays at 1.
    rightClick(d, &d);
    rightClick(d, nullptr);
    EXPECT_EQ(answer.shown.size(), 1u);  // elsewhere: nothing
  }
  // A command chosen there runs.
  CSrcCohFaceqv set;
  fill(set, {{"a", {0.1}, 0, true}, {"b", {0.1}, 0, true}});
  CDlgSrcCohManager& d = open(set);
  // Row 1 alone is selected, so the Hide chosen from the popup must leave "a" visible.
  selectRows(d, {1});
  MenuAnswer answer(ID_HIDE);
  rightClick(d, &d.list);
  EXPECT_FALSE(set.getSrcCohData(1)->show);
  EXPECT_TRUE(set.getSrcCohData(0)->show);
}

TEST(DlgSrcCohManager, ResizeKeepsTheListTenPixelsInside) {
  CSrcCohFaceqv set;
  CDlgSrcCohManager& d = open(set);
  CRect before;
  d.list.GetWindowRect(&before);
  // Window rectangles are in screen coordinates. Converting them to the dialog's client area makes
  // both measurements comparable with the size set below.
  d.ScreenToClient(&before);
  resizeClient(d, 500, 300);
  CRect after;
  d.list.GetWindowRect(&after);
  d.ScreenToClient(&after);
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.top, before.top);
  // The client area is 500 by 300, and less the margin of 10 the list ends at 490 and 290. Its top
  // left corner does not move.
  EXPECT_EQ(after.right, 490);
  EXPECT_EQ(after.bottom, 290);
}

TEST(DlgSrcCohManager, AColumnHeaderClickRefillsTheList) {
  CSrcCohFaceqv set;
  fill(set, {{"a", {0.1}, 0, true}});
  CDlgSrcCohManager& d = open(set);
  // Both changes bypass the dialog, so the list keeps the single row "a" until something refills
  // it.
  set.getSrcCohData(0)->name = "changed";
  fill(set, {{"b", {0.2}, 0, true}});
  EXPECT_EQ(column(d, 0), (std::vector<CString>{"a"}));
  // Builds by hand the notification a list view sends for a click on a column heading and passes
  // it to the dialog, its parent, which would normally receive it.
  NMLISTVIEW click;
  click.hdr.hwndFrom = d.list.GetSafeHwnd();
  click.hdr.idFrom = IDC_LIST;
  click.hdr.code = LVN_COLUMNCLICK;
  click.iSubItem = 1;
  d.SendMessage(WM_NOTIFY, IDC_LIST, reinterpret_cast<LPARAM>(&click));
  EXPECT_EQ(column(d, 0), (std::vector<CString>{"changed", "b"}));
}
