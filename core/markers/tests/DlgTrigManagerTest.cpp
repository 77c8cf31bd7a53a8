// The trigger manager window driven without a screen: class list, point list, renaming,
// range deletion, the context menu, the Delete, Enter and Escape keys, statistics and refreshing.
#include "core/markers/DlgTrigManager.h"

#include "core/markers/MarkerManager.h"
#include "core/markers/TrigResources.h"
#include "testsupport/TestSupport.h"
#include "ui/DlgRichInfo.h"

#include <gtest/gtest.h>

namespace {

// Chooses `command` in every pop-up menu while alive and records the menus shown.
class MenuChoice {
 public:
  explicit MenuChoice(UINT command) {
    // The handler captures `this`, so the object has to stay in place for as long as the handler
    // is installed. The handler it replaces is kept for the destructor.
    m_previous = afxui::setPopupMenuHandler([this, command](const afxui::PopupMenuRequest& r) {
      requests.push_back(r);
      // The returned command stands for the user's click, so no menu has to be operated.
      return command;
    });
  }
  // Putting the earlier handler back keeps one test's choice from reaching the next and drops the
  // lambda before its object is gone.
  ~MenuChoice() { afxui::setPopupMenuHandler(m_previous); }
  std::vector<afxui::PopupMenuRequest> requests;

 private:
  afxui::PopupMenuHandler m_previous;
};

// Builds a class with one point per begin value, in trials 0, 1, 2 and so on. Points are 10
// samples long and times are half the sample numbers, so a begin of 200 gives 200..210 and
// 100..105 ms. The tests pass the result to addMarker and do not delete it themselves.
CMarkerDataqv* makeClass(const char* name, const std::vector<__int64>& begins) {
  auto* cls = new CMarkerDataqv;
  cls->m_strName = name;
  int trial = 0;
  for (__int64 b : begins) {
    auto* p = new MarkTrigClass;
    p->trial = trial++;
    p->ptBegin = b;
    p->ptEnd = b + 10;
    p->timeBegin = static_cast<double>(b) / 2;
    p->timeEnd = static_cast<double>(b + 10) / 2;
    cls->m_arrMarkPts.Add(p);
  }
  return cls;
}

// Starts each test with an open window on "Tone", which has four points, next to "Click", which
// has one. The second class lets tests check that an action leaves the class not shown alone.
class TrigManager : public ::testing::Test {
 protected:
  void SetUp() override {
    mgr.addMarker(makeClass("Tone", {100, 200, 300, 400}));
    mgr.addMarker(makeClass("Click", {50}));
    // The current class is set before the window opens, because the window takes its first
    // selection from it.
    mgr.m_nCurrentMark = 0;
    // A failed assertion in SetUp keeps the test body from running, so dlg() is not used on a null
    // pointer there.
    ASSERT_EQ(mgr.showTrigManager(nullptr), 1);
    ASSERT_NE(mgr.m_pDlgTrigManager, nullptr);
  }
  CDlgTrigManager& dlg() { return *mgr.m_pDlgTrigManager; }
  CMarkerDataqv* tone() { return mgr.markerAt(0); }
  // Reads one column of the point list from top to bottom. The tests use column 0, the ID, and
  // column 4, the begin sample, to see which points are left and how they are numbered.
  std::vector<CString> column(int c) {
    std::vector<CString> out;
    for (int r = 0; r < testsupport::rowsOf(dlg(), IDC_TRIG_LIST); ++r) out.push_back(testsupport::cellOf(dlg(), IDC_TRIG_LIST, r, c));
    return out;
  }
  // Home then Delete in an edit field: its first character goes.
  void deleteFirstCharacter(int field) {
    testsupport::pressKey(dlg(), field, VK_HOME);
    testsupport::pressKey(dlg(), field, VK_DELETE);
  }
  // Declared before the manager, the recorder is destroyed after it and so is still in place while
  // the manager and its window are torn down.
  testsupport::MessageBoxRecorder boxes;
  CMarkerManagerqv mgr;
};

}  // namespace

TEST_F(TrigManager, ShowsTheCurrentClassWithItsPoints) {
  EXPECT_TRUE(dlg().IsWindowVisible());
  CString caption;
  dlg().GetWindowText(caption);
  EXPECT_EQ(caption, CString("Trigger Manager"));
  EXPECT_EQ(afxui::iconResourceId(dlg().GetIcon(TRUE)), 16012u);
  EXPECT_EQ(testsupport::itemsOf(dlg(), IDC_TRIG_CLASS_COMBO), (std::vector<CString>{"Tone", "Click"}));
  EXPECT_EQ(testsupport::selectionOf(dlg(), IDC_TRIG_CLASS_COMBO), 0);
  EXPECT_EQ(testsupport::textOf(dlg(), IDC_TRIG_NAME), CString("Tone"));
  // These are the range fields' starting values, not limits taken from the class, whose points
  // begin at 100.
  EXPECT_EQ(testsupport::textOf(dlg(), IDC_TRIG_POINT_MIN), CString("1"));
  EXPECT_EQ(testsupport::textOf(dlg(), IDC_TRIG_POINT_MAX), CString("2"));
  EXPECT_EQ(afxui::input::columnHeadings(dlg(), IDC_TRIG_LIST),
            (std::vector<CString>{"ID", "Trial", "STime B(ms)", "STime E(ms)", "Point B", "Point E"}));
  EXPECT_EQ(dlg().m_listTrig.GetColumnWidth(3), 86);
  EXPECT_EQ(dlg().m_listTrig.GetExtendedStyle(), LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT | LVS_EX_TWOCLICKACTIVATE);
  ASSERT_EQ(testsupport::rowsOf(dlg(), IDC_TRIG_LIST), 4);
  // This is the second point: its ID counts from 1 and its trial from 0, and samples 200 and 210
  // give 100 and 105 ms.
  const CString row1[] = {"2", "1", "100.000000", "105.000000", "200", "210"};
  for (int c = 0; c < 6; ++c) EXPECT_EQ(testsupport::cellOf(dlg(), IDC_TRIG_LIST, 1, c), row1[c]) << c;
  // The stored listId counts from 0, one less than the ID shown in the list.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(tone()->pointAt(i)->listId, i);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(TrigManagerEmpty, AnEmptyManagerShowsNothingAndChangesNothing) {
  testsupport::MessageBoxRecorder boxes;
  // Yes lets the range deletion go past its question, so the code behind it runs with no class to
  // work on.
  boxes.answer(IDYES);
  CMarkerManagerqv mgr;
  mgr.showTrigManager(nullptr);
  CDlgTrigManager& dlg = *mgr.m_pDlgTrigManager;
  EXPECT_TRUE(testsupport::itemsOf(dlg, IDC_TRIG_CLASS_COMBO).empty());
  EXPECT_EQ(testsupport::rowsOf(dlg, IDC_TRIG_LIST), 0);
  EXPECT_EQ(testsupport::textOf(dlg, IDC_TRIG_NAME), CString("Unknown"));
  testsupport::clickButton(dlg, IDC_TRIG_APPLY);
  testsupport::clickButton(dlg, IDC_TRIG_DELETE_IN_RANGE);
  testsupport::clickButton(dlg, IDC_TRIG_PARAMETERS);
  testsupport::pressKey(dlg, IDC_TRIG_LIST, VK_DELETE);
  EXPECT_EQ(mgr.getTotalMarkqv(), 0);
  EXPECT_EQ(mgr.getCurrentMark(), -1);
  // Apply, the parameters button and the Delete key stay silent without a class; the one box comes
  // from the range deletion.
  EXPECT_EQ(boxes.count(), 1u);  // only the question
}

TEST_F(TrigManager, ChoosingAClassShowsItAndApplyRenamesIt) {
  testsupport::chooseItem(dlg(), IDC_TRIG_CLASS_COMBO, 1);
  EXPECT_EQ(mgr.getCurrentMark(), 1);
  EXPECT_EQ(testsupport::textOf(dlg(), IDC_TRIG_NAME), CString("Click"));
  EXPECT_EQ(column(4), (std::vector<CString>{"50"}));
  // Applying without typing first shows that an untouched name field gives the class its own name
  // back.
  testsupport::clickButton(dlg(), IDC_TRIG_APPLY);
  EXPECT_EQ(mgr.markerAt(1)->m_strName, CString("Click"));
  testsupport::typeInto(dlg(), IDC_TRIG_NAME, "Beep");
  testsupport::clickButton(dlg(), IDC_TRIG_APPLY);
  EXPECT_EQ(mgr.markerAt(1)->m_strName, CString("Beep"));
  // The rename has to reach the chosen class, not the first one.
  EXPECT_EQ(tone()->m_strName, CString("Tone"));
  EXPECT_EQ(testsupport::itemsOf(dlg(), IDC_TRIG_CLASS_COMBO), (std::vector<CString>{"Tone", "Beep"}));
  // The combo box now lists the new name, and the selection must still be on the renamed class.
  EXPECT_EQ(testsupport::selectionOf(dlg(), IDC_TRIG_CLASS_COMBO), 1);
}

TEST(TrigManagerSingle, WithOneClassChoosingDoesNothing) {
  CMarkerManagerqv mgr;
  mgr.addMarker(makeClass("Only", {1, 2}));
  mgr.showTrigManager(nullptr);
  CDlgTrigManager& dlg = *mgr.m_pDlgTrigManager;
  // The typed text is a probe: if choosing the class reloaded it, the field would go back to
  // "Only".
  testsupport::typeInto(dlg, IDC_TRIG_NAME, "typed");
  testsupport::chooseItem(dlg, IDC_TRIG_CLASS_COMBO, 0);
  EXPECT_EQ(testsupport::textOf(dlg, IDC_TRIG_NAME), CString("typed"));
  EXPECT_EQ(mgr.getCurrentMark(), 0);
}

TEST_F(TrigManager, DeletingInAPointRangeAsksFirst) {
  // Of the begins 100, 200, 300 and 400, the range 150..300 takes 200 and 300, so the upper limit
  // itself is included.
  testsupport::typeInto(dlg(), IDC_TRIG_POINT_MIN, "150");
  testsupport::typeInto(dlg(), IDC_TRIG_POINT_MAX, "300");
  boxes.answer(IDNO);
  testsupport::clickButton(dlg(), IDC_TRIG_DELETE_IN_RANGE);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(),
            CString("This function will delete <junk trigger in a point range> permanently, would you like to continue?"));
  EXPECT_EQ(boxes.types()[0] & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
  EXPECT_EQ(tone()->getTotalTrgMrkPts(), 4);
  // The member still has its starting value although 150 was typed, which shows that the fields
  // are read after the answer and not before the question.
  EXPECT_EQ(dlg().m_nPtMin, 1);  // No takes nothing from the fields
  boxes.answer(IDYES);
  testsupport::clickButton(dlg(), IDC_TRIG_DELETE_IN_RANGE);
  EXPECT_EQ(dlg().m_nPtMin, 150);
  EXPECT_EQ(dlg().m_nPtMax, 300);
  EXPECT_EQ(column(4), (std::vector<CString>{"100", "400"}));
  // The remaining rows are numbered afresh from 1, leaving no gaps where points were deleted.
  EXPECT_EQ(column(0), (std::vector<CString>{"1", "2"}));
  // The range applies to the shown class; "Click" keeps its point at 50.
  EXPECT_EQ(mgr.markerAt(1)->getTotalTrgMrkPts(), 1);
}

TEST_F(TrigManager, ContextMenuDeletesTheSelectedRows) {
  // The point is added to the class directly, so the list needs the Update click before it has a
  // fifth row.
  tone()->addClassifyTrial(9, 0, 500, 510, 0, 0);
  testsupport::clickButton(dlg(), IDC_TRIG_UPDATE);
  ASSERT_EQ(testsupport::rowsOf(dlg(), IDC_TRIG_LIST), 5);
  // Rows 0, 2 and 3 hold 100, 300 and 400. The gap matters: deleting row 0 moves the later rows
  // up, and 200 and 500 are left only if the deletion allows for that.
  for (int row : {0, 2, 3}) dlg().m_listTrig.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  MenuChoice choice(IDM_TRIG_DELETE);
  // The message carries the list's handle and the screen position 20, 30, which must come back as
  // the menu's point.
  dlg().SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(dlg().m_listTrig.m_hWnd), MAKELPARAM(20, 30));
  ASSERT_EQ(choice.requests.size(), 1u);
  const auto& entries = choice.requests[0].entries;
  // The separator counts as an entry, so two commands make three.
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].text, CString("Delete"));
  EXPECT_TRUE(entries[1].separator);
  EXPECT_EQ(entries[2].text, CString("Trigger Parameters"));
  EXPECT_EQ(choice.requests[0].point, CPoint(20, 30));
  EXPECT_EQ(column(4), (std::vector<CString>{"200", "500"}));
  EXPECT_EQ(column(0), (std::vector<CString>{"1", "2"}));
  EXPECT_EQ(tone()->getTotalTrgMrkPts(), 2);
}

TEST_F(TrigManager, DeleteKeyDeletesOnlyInThePointList) {
  // Row 2 is the point that begins at 300, the one missing from the list after the Delete key
  // further down.
  testsupport::clickListRow(dlg(), IDC_TRIG_LIST, 2);
  EXPECT_EQ(tone()->m_nCurrentPt, 2);  // the row's point became current
  // Typing in the name or range fields: Delete edits the text and keeps every mark.
  testsupport::typeInto(dlg(), IDC_TRIG_POINT_MIN, "15");
  testsupport::typeInto(dlg(), IDC_TRIG_POINT_MAX, "36");
  for (int field : {IDC_TRIG_NAME, IDC_TRIG_POINT_MIN, IDC_TRIG_POINT_MAX}) deleteFirstCharacter(field);
  EXPECT_EQ(testsupport::textOf(dlg(), IDC_TRIG_NAME), CString("one"));
  EXPECT_EQ(testsupport::textOf(dlg(), IDC_TRIG_POINT_MIN), CString("5"));
  EXPECT_EQ(testsupport::textOf(dlg(), IDC_TRIG_POINT_MAX), CString("6"));
  // Field 0 stands for no focused control; here too the key must leave the points alone.
  testsupport::pressKey(dlg(), 0, VK_DELETE);  // nothing focused
  EXPECT_EQ(tone()->getTotalTrgMrkPts(), 4);
  EXPECT_TRUE(dlg().IsWindowVisible());
  // In the point list it deletes the current point.
  testsupport::pressKey(dlg(), IDC_TRIG_LIST, VK_DELETE);
  EXPECT_EQ(column(4), (std::vector<CString>{"100", "200", "400"}));
  // Other keys in the list do nothing.
  for (UINT key : {UINT('A'), VK_BACK, VK_INSERT}) testsupport::pressKey(dlg(), IDC_TRIG_LIST, key);
  EXPECT_EQ(tone()->getTotalTrgMrkPts(), 3);
  // The key is not swallowed: the list itself still receives it.
  MSG msg;
  msg.hwnd = dlg().m_listTrig.GetSafeHwnd();
  msg.message = WM_KEYDOWN;
  msg.wParam = VK_DELETE;
  // False means the message goes on to the list, yet the handler has already acted on it: the
  // count falls from 3 to 2.
  EXPECT_FALSE(dlg().PreTranslateMessage(&msg));
  EXPECT_EQ(tone()->getTotalTrgMrkPts(), 2);
  // The Delete key removes points without a question, unlike the range deletion.
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(TrigManager, EnterAndEscapeHideTheWindow) {
  // Enter takes the fields into the members (the class keeps its name until "Apply...").
  testsupport::typeInto(dlg(), IDC_TRIG_NAME, "Beep");
  testsupport::pressKey(dlg(), IDC_TRIG_NAME, VK_RETURN);
  EXPECT_FALSE(dlg().IsWindowVisible());
  EXPECT_EQ(dlg().m_strName, CString("Beep"));
  EXPECT_EQ(tone()->m_strName, CString("Tone"));
  // Showing the manager again brings the hidden window back, so Escape can be tried from the list
  // as well.
  mgr.showTrigManager(nullptr);
  ASSERT_TRUE(dlg().IsWindowVisible());
  testsupport::pressKey(dlg(), IDC_TRIG_LIST, VK_ESCAPE);
  EXPECT_FALSE(dlg().IsWindowVisible());
  EXPECT_EQ(tone()->getTotalTrgMrkPts(), 4);
}

TEST_F(TrigManager, ParametersShowTheShiftStatistics) {
  CString text, title;
  testsupport::DialogScript script;
  // Two steps are queued because the dialog opens twice, once from the button and once from the
  // context menu.
  for (int i = 0; i < 2; ++i) {
    script.then([&](CDialog& d) {
      // The cast to a reference throws if another kind of dialog opens, so the step cannot read
      // from the wrong one.
      auto& info = dynamic_cast<CDlgRichInfoqv&>(d);
      text = info.m_szInfo;
      title = info.m_szTitle;
      // The step has to close the dialog, or the click that opened it would not return.
      testsupport::clickButton(d, IDOK);
    });
  }
  testsupport::clickButton(dlg(), IDC_TRIG_PARAMETERS);
  ASSERT_EQ(script.runs(), 1);
  EXPECT_EQ(title, CString("Tone trigger parameters"));
  // The begins 100 to 400 add up to 1000, so the mean is 250 samples; their times of 50 to 200 ms
  // add up to 500, so the mean is 125 ms.
  EXPECT_EQ(text, CString("Trigger shift time (ms)(min mean max):   50.000000 125.000000 200.000000 \n"
                          "Trigger shift points:   100 250 400 \n"
                          "Name:Tone comments:Non Others: \n"
                          "Trl:0 MainClass:0,SubType:0 \n"
                          "Trial ID    Time to Synch Trigger (ms) Points to Sync Trigger\n"
                          " 0    50.000000   100 \n"
                          " 1    100.000000   200 \n"
                          " 2    150.000000   300 \n"
                          " 3    200.000000   400 \n"));
  // The same from the context menu.
  MenuChoice choice(IDM_TRIG_PARAMETERS);
  // Emptied so that the last check can pass only if the second dialog supplies its text again.
  text.Empty();
  // This time the message names the window itself instead of the list, and the menu must still
  // open.
  dlg().SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(dlg().m_hWnd), MAKELPARAM(1, 1));
  EXPECT_EQ(script.runs(), 2);
  EXPECT_EQ(title, CString("Tone trigger parameters"));
  EXPECT_FALSE(text.IsEmpty());
}

TEST_F(TrigManager, UpdateRefreshesAfterChangesBehindTheWindow) {
  tone()->addClassifyTrial(5, 0, 900, 910, 0, 0);
  testsupport::clickButton(dlg(), IDC_TRIG_UPDATE);
  EXPECT_EQ(testsupport::rowsOf(dlg(), IDC_TRIG_LIST), 5);
  // The shown class is removed from the manager: the window no longer touches it.
  mgr.deleteMegMarkerqv(0);
  testsupport::pressKey(dlg(), IDC_TRIG_LIST, VK_DELETE);
  // The menu's command is sent directly, so both ways of deleting are tried while the shown class
  // is gone.
  dlg().SendMessage(WM_COMMAND, MAKEWPARAM(IDM_TRIG_DELETE, 0), 0);
  EXPECT_EQ(testsupport::rowsOf(dlg(), IDC_TRIG_LIST), 0);
  // "Click" has moved up to index 0, the place of the removed class, and a deletion going by the
  // old index would have hit it.
  EXPECT_EQ(mgr.markerAt(0)->getTotalTrgMrkPts(), 1);
  // Showing the manager again makes it pick up the class that is left.
  mgr.showTrigManager(nullptr);
  EXPECT_EQ(testsupport::textOf(dlg(), IDC_TRIG_NAME), CString("Click"));
  EXPECT_EQ(column(4), (std::vector<CString>{"50"}));
}

TEST_F(TrigManager, ResizingAndClosingKeepTheWindowForTheNextShow) {
  testsupport::resizeClient(dlg(), 800, 400);
  CRect list;
  dlg().m_listTrig.GetWindowRect(&list);
  // GetWindowRect gives screen coordinates, so they are converted before being compared with the
  // client size.
  dlg().ScreenToClient(&list);
  // The list keeps a margin of 10 at the right and bottom: 800 - 10 and 400 - 10.
  EXPECT_EQ(list.right, 790);
  EXPECT_EQ(list.bottom, 390);
  CDlgTrigManager* first = mgr.m_pDlgTrigManager;
  ASSERT_TRUE(afxui::input::pressEscape(dlg()));
  EXPECT_FALSE(dlg().IsWindowVisible());
  mgr.showTrigManager(nullptr);
  // The same pointer shows that closing hid the window and that the next show used it again
  // instead of making a new one.
  EXPECT_EQ(mgr.m_pDlgTrigManager, first);
  EXPECT_TRUE(dlg().IsWindowVisible());
}
