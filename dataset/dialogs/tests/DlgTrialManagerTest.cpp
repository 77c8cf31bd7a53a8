// The trial manager and the trial settings dialog, driven as a user would on a dataset whose
// trials live in trial files in a temporary folder: the list, open, add, delete, rename,
// dynamic open, bad input, resizing and hiding.
#include "dataset/dialogs/DlgTrialManager.h"

#include "afx/File.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/dialogs/DlgTrialSetup.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "dataset/megdata/tests/MEGDataTestState.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using D = CDlgTrialManager;
using testsupport::cellOf;
using testsupport::checkOf;
using testsupport::clickButton;
using testsupport::clickListRow;
using testsupport::DialogScript;
using testsupport::MessageBoxRecorder;
using testsupport::rowsOf;
using testsupport::textOf;
using testsupport::typeInto;

// Compared character for character with the text the message box recorder catches, so a change of
// wording or spacing in the dialog must be made here too.
const char* const kDeleteQuestion =
    "Delete a recorded trial (not virtual) may affect analyses (e.g.averaging). Continue?";

// A trial file "<name>.trl" holding a trial of that name with one channel of four samples.
CString writeTrialFile(const testsupport::TempDir& dir, const std::string& name) {
  CMDTrialqv t;
  // The non-fatal EXPECT_ form is needed here: ASSERT_ macros return without a value, which does
  // not compile in a function returning CString.
  EXPECT_EQ(t.allocateChannels(1), 1);
  const double v[4] = {1, 2, 3, 4};
  t.getChannel(0)->addData(4, v);
  t.setTrialName(name.c_str());
  CString path = dir.file(name + ".trl");
  EXPECT_EQ(t.saveTrialData(path, nullptr, CString(), true), 1);
  return path;
}

// Three trials T0, T1, T2 in files of the same names; `current` is current and loaded.
void makeDataset(CMEGDataqv& d, const testsupport::TempDir& dir, int current) {
  d.setTrialSlots(3, true);
  // Paths are added in index order, so trial i belongs to the file "T" + i: index 2 is T2.trl. The
  // expected columns in the tests rely on this pairing.
  for (int i = 0; i < 3; ++i) datasettest::addTrialPath(d, writeTrialFile(dir, "T" + std::to_string(i)));
  datasettest::changeFiles(d, [&](CDatasetFiles& files) { files.trialFolder = CString(dir.path().c_str()) + "/"; });
  // Matches the four samples that writeTrialFile puts into the channel.
  d.getMEGRecordInfoqv()->samplesPerTrial = 4;
  d.setCurrentTrialIndx(current);
  // getTrialqv opens the trial as well as returning it, which is what makes `current` loaded. A
  // failed ASSERT_ leaves only this helper; the calling test goes on.
  ASSERT_NE(d.getTrialqv(current), nullptr);
}

// Asks through getMDTrial, which gives null for a trial that is not open. getTrialqv would open
// the trial and so change the very state being checked.
bool loaded(const CMEGDataqv& d, int trial) { return d.getMDTrial(trial) != nullptr; }

// Reads one column from the top row down. Comparing the result with a full vector therefore checks
// the number of rows and their order as well as the texts; an empty list gives an empty vector.
std::vector<CString> column(CDialog& dlg, int c) {
  std::vector<CString> cells;
  for (int r = 0; r < rowsOf(dlg, D::IDC_TRIAL_LIST); ++r) cells.push_back(cellOf(dlg, D::IDC_TRIAL_LIST, r, c));
  return cells;
}

// GetSelectedCount is unsigned; the cast lets EXPECT_EQ compare it with plain int literals without
// a signed/unsigned mismatch.
int selectedRows(CDlgTrialManager& dlg) { return static_cast<int>(dlg.m_listTrial.GetSelectedCount()); }

// The manager as the dataset shows it: made hidden on the first request, then given the dataset,
// shown, refreshed and brought to the front.
class TrialManager : public ::testing::Test {
 protected:
  void SetUp() override {
    // Trial 1 is current, the middle one of three, so a result that wrongly falls on the first or
    // the last row can be told from the right one.
    makeDataset(data, dir, 1);
    ASSERT_TRUE(dlg.Create(D::IDD));
    EXPECT_FALSE(dlg.IsWindowVisible());
    show();
  }
  // The list must have its dataset before selectCurrentTrial fills it. Without one that call still
  // returns 1 but leaves the list empty, so the check on its result would not notice a wrong order
  // here.
  void show() {
    dlg.m_listTrial.m_pDataset = &data;
    dlg.ShowWindow(SW_SHOW);
    EXPECT_EQ(dlg.selectCurrentTrial(), 1);
    dlg.SetForegroundWindow();
  }
  // The member order matters, since members are destroyed in reverse: first the dialog, whose list
  // points to the dataset, then the dataset, and last the folder holding the trial files.
  testsupport::TempDir dir;
  CMEGDataqv data;
  CDlgTrialManager dlg;
};

TEST_F(TrialManager, ListsEveryTrialWithTheCurrentOneOpenAndSelected) {
  EXPECT_TRUE(dlg.IsWindowVisible());
  CString caption;
  dlg.GetWindowText(caption);
  EXPECT_EQ(caption, CString("Trial Manager"));
  EXPECT_EQ(afxui::input::columnHeadings(dlg, D::IDC_TRIAL_LIST),
            (std::vector<CString>{"Index", "Name", "Path", "Statu"}));
  for (int c = 0; c < 4; ++c) EXPECT_EQ(dlg.m_listTrial.GetColumnWidth(c), 86) << c;
  // The first column shows the zero-based index followed by the one-based number in brackets, so
  // row 1 reads "1(2)".
  EXPECT_EQ(column(dlg, 0), (std::vector<CString>{"0(1)", "1(2)", "2(3)"}));
  EXPECT_EQ(column(dlg, 1), (std::vector<CString>{"T0", "T1", "T2"}));
  EXPECT_EQ(column(dlg, 2), (std::vector<CString>{dir.file("T0.trl"), dir.file("T1.trl"), dir.file("T2.trl")}));
  // The last column gives the state of the trial and not an action: "Open" stands for a loaded
  // trial, "Close" for one that is not in memory.
  EXPECT_EQ(column(dlg, 3), (std::vector<CString>{"Close", "Open", "Close"}));
  EXPECT_EQ(dlg.m_listTrial.GetExtendedStyle(), LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT | LVS_EX_TWOCLICKACTIVATE);
  for (int type : {LVSIL_NORMAL, LVSIL_SMALL}) {
    CImageList* images = dlg.m_listTrial.GetImageList(type);
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(images->GetImageCount(), 1);
    EXPECT_EQ(images->iconIdAt(0), 16016u);
  }
  EXPECT_EQ(dlg.m_listTrial.GetItemImage(0), 0);
  EXPECT_EQ(afxui::iconResourceId(dlg.GetIcon(TRUE)), 16016u);
  // The current trial's row is selected; it records its row.
  EXPECT_EQ(dlg.m_listTrial.GetItemState(1, LVIS_SELECTED), LVIS_SELECTED);
  // Together with the state of row 1 just checked, a count of one proves that no other row is
  // selected.
  EXPECT_EQ(selectedRows(dlg), 1);
  EXPECT_EQ(data.getMDTrial(1)->getTrialListRow(), 1);
  EXPECT_EQ(dlg.m_listTrial.m_pCurrentTrial, data.getMDTrial(1));
  EXPECT_EQ(textOf(dlg, D::IDC_TRIAL_INDEX), CString("1"));
  // A refresh fills in the index but leaves the name at "NA", even though trial 1 is open. The
  // dynamic open test below sees the name filled.
  EXPECT_EQ(textOf(dlg, D::IDC_TRIAL_NAME), CString("NA"));
  EXPECT_EQ(checkOf(dlg, D::IDC_DYNAMIC_OPEN), BST_UNCHECKED);
}

TEST_F(TrialManager, ClickingARowWithoutDynamicOpenOnlyTakesItsIndex) {
  clickListRow(dlg, D::IDC_TRIAL_LIST, 2);
  EXPECT_EQ(textOf(dlg, D::IDC_TRIAL_INDEX), CString("2"));
  EXPECT_EQ(textOf(dlg, D::IDC_TRIAL_NAME), CString("NA"));
  EXPECT_EQ(dlg.m_listTrial.m_nSelectedRow, 2);
  // The click moves only the dialog's index to 2; the dataset keeps trial 1 current and trial 2
  // stays unloaded.
  EXPECT_EQ(data.getCurrentTrialIndx(), 1);
  EXPECT_FALSE(loaded(data, 2));
  EXPECT_EQ(column(dlg, 3), (std::vector<CString>{"Close", "Open", "Close"}));
}

TEST_F(TrialManager, ClickingARowWithDynamicOpenLoadsThatTrial) {
  clickButton(dlg, D::IDC_DYNAMIC_OPEN);
  EXPECT_EQ(dlg.m_nDynamicOpen, 1);
  clickListRow(dlg, D::IDC_TRIAL_LIST, 2);
  EXPECT_EQ(data.getCurrentTrialIndx(), 2);
  EXPECT_TRUE(loaded(data, 2));
  EXPECT_FALSE(loaded(data, 1));  // written back to its file and released
  EXPECT_EQ(column(dlg, 3), (std::vector<CString>{"Close", "Close", "Open"}));
  // A dynamic open leaves no row selected, whereas after Open Trial in a later test the row of the
  // opened trial is selected.
  EXPECT_EQ(selectedRows(dlg), 0);
  EXPECT_EQ(textOf(dlg, D::IDC_TRIAL_NAME), CString("T2"));
  EXPECT_EQ(textOf(dlg, D::IDC_TRIAL_INDEX), CString("2"));
  EXPECT_EQ(dlg.m_listTrial.m_pCurrentTrial, data.getMDTrial(2));
}

TEST_F(TrialManager, DynamicOpenLoadsOnlyTheRowTheUserSelects) {
  // Row 0 is selected while Dynamic Open is still off, so trial 0 is not opened. The later click
  // on row 2 then takes the selection away from row 0, which is the change under test.
  clickListRow(dlg, D::IDC_TRIAL_LIST, 0);
  clickButton(dlg, D::IDC_DYNAMIC_OPEN);
  ASSERT_EQ(dlg.m_nDynamicOpen, 1);
  // Trial 0's file goes away: the row giving up its selection must not be opened on the way.
  ASSERT_EQ(std::remove(dir.file("T0.trl").toUtf8().c_str()), 0);
  MessageBoxRecorder boxes;
  clickListRow(dlg, D::IDC_TRIAL_LIST, 2);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(data.getCurrentTrialIndx(), 2);
  EXPECT_TRUE(loaded(data, 2));
  EXPECT_EQ(textOf(dlg, D::IDC_TRIAL_NAME), CString("T2"));
  EXPECT_EQ(textOf(dlg, D::IDC_TRIAL_INDEX), CString("2"));

  // A notification that only moves the focus, or takes a selection away, opens nothing.
  for (const auto& [oldState, newState] : {std::pair<UINT, UINT>{0, LVIS_FOCUSED}, {LVIS_SELECTED, 0}}) {
    // The notification is built by hand to send one state change alone. It names row 1 while trial
    // 2 is current, so a handler that acted on it would show up as index 1. Only a change that
    // newly sets LVIS_SELECTED should count as choosing a row.
    NMLISTVIEW change;
    change.hdr.idFrom = D::IDC_TRIAL_LIST;
    change.hdr.code = LVN_ITEMCHANGED;
    change.iItem = 1;
    change.uChanged = LVIF_STATE;
    change.uOldState = oldState;
    change.uNewState = newState;
    // SendMessage returns after the handler has run, so the local structure stays valid for the
    // whole call and the results can be checked at once.
    dlg.SendMessage(WM_NOTIFY, D::IDC_TRIAL_LIST, reinterpret_cast<LPARAM>(&change));
    EXPECT_EQ(data.getCurrentTrialIndx(), 2) << newState;
    EXPECT_EQ(dlg.m_nTrialIndex, 2) << newState;
  }
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(TrialManager, OpenTrialUsesTheIndexLastTakenInNotTheTypedOne) {
  clickListRow(dlg, D::IDC_TRIAL_LIST, 2);
  // Typing changes the text of the control only; the dialog's index is still the 2 taken from the
  // clicked row, and that is what Open Trial uses.
  typeInto(dlg, D::IDC_TRIAL_INDEX, "0");
  clickButton(dlg, D::IDC_OPEN_TRIAL);
  EXPECT_EQ(data.getCurrentTrialIndx(), 2);
  EXPECT_EQ(column(dlg, 3), (std::vector<CString>{"Close", "Close", "Open"}));
  EXPECT_EQ(dlg.m_listTrial.GetItemState(2, LVIS_SELECTED), LVIS_SELECTED);

  // "Dynamic Open" takes every field in; clicked twice it is off again and the index is 0.
  typeInto(dlg, D::IDC_TRIAL_INDEX, "0");
  clickButton(dlg, D::IDC_DYNAMIC_OPEN);
  // The second click clears the box again, so the open that follows comes from the Open Trial
  // button with the typed index 0.
  clickButton(dlg, D::IDC_DYNAMIC_OPEN);
  EXPECT_EQ(dlg.m_nDynamicOpen, 0);
  EXPECT_EQ(dlg.m_nTrialIndex, 0);
  clickButton(dlg, D::IDC_OPEN_TRIAL);
  EXPECT_EQ(data.getCurrentTrialIndx(), 0);
  EXPECT_EQ(column(dlg, 3), (std::vector<CString>{"Open", "Close", "Close"}));
  EXPECT_EQ(dlg.m_listTrial.m_pCurrentTrial, data.getMDTrial(0));
}

TEST_F(TrialManager, ATypedIndexThatIsNoNumberGetsTheStandardMessage) {
  MessageBoxRecorder boxes;
  typeInto(dlg, D::IDC_TRIAL_INDEX, "two");
  clickButton(dlg, D::IDC_DYNAMIC_OPEN);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Please enter an integer."));
  EXPECT_EQ(testsupport::focusOf(dlg), D::IDC_TRIAL_INDEX);
  // The text could not be converted, so the index keeps the 1 it got when the window was shown.
  EXPECT_EQ(dlg.m_nTrialIndex, 1);
}

TEST_F(TrialManager, AddTrialAppendsTheChosenFileAndShowsItOpen) {
  const CString extra = writeTrialFile(dir, "Extra");
  testsupport::FileDialogScript files;
  // The file choice and the answer to the question must be queued before the click, because both
  // dialogs run inside it.
  files.choose(extra);
  MessageBoxRecorder boxes;
  boxes.answer(IDNO);  // not virtual
  clickButton(dlg, D::IDC_ADD_TRIAL);
  ASSERT_EQ(files.requests().size(), 1u);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{"Add the Trial as Virtual (e.g. averaged)?"});
  EXPECT_EQ(data.getTotalTrial(), 4);
  // The new trial goes to the end: with three trials before, its index is 3, and it becomes the
  // current one in place of trial 1.
  EXPECT_EQ(data.getCurrentTrialIndx(), 3);
  EXPECT_EQ(column(dlg, 1), (std::vector<CString>{"T0", "T1", "T2", "Extra"}));
  EXPECT_EQ(column(dlg, 3), (std::vector<CString>{"Close", "Close", "Close", "Open"}));
  EXPECT_EQ(textOf(dlg, D::IDC_TRIAL_INDEX), CString("3"));
  EXPECT_EQ(dlg.m_listTrial.GetItemState(3, LVIS_SELECTED), LVIS_SELECTED);
}

TEST_F(TrialManager, DeleteAsksFirstAndNoChangesNothing) {
  MessageBoxRecorder boxes(IDNO);
  clickButton(dlg, D::IDC_DELETE_TRIAL);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{kDeleteQuestion});
  EXPECT_EQ(boxes.types(), std::vector<UINT>{MB_YESNO});
  EXPECT_EQ(data.getTotalTrial(), 3);
  EXPECT_EQ(rowsOf(dlg, D::IDC_TRIAL_LIST), 3);
  EXPECT_EQ(data.getCurrentTrialIndx(), 1);
}

TEST_F(TrialManager, DeleteTakesTheTrialOutAndKeepsItsFile) {
  // With Dynamic Open off, this sets the dialog's index to 0 while trial 1 stays current. The
  // delete goes by that index and not by the current trial.
  clickListRow(dlg, D::IDC_TRIAL_LIST, 0);
  MessageBoxRecorder boxes(IDYES);
  clickButton(dlg, D::IDC_DELETE_TRIAL);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{kDeleteQuestion});
  EXPECT_EQ(data.getTotalTrial(), 2);
  EXPECT_EQ(column(dlg, 1), (std::vector<CString>{"T1", "T2"}));
  // The current index stays 1, which now holds the trial after the one taken out; it is opened.
  EXPECT_EQ(data.getCurrentTrialIndx(), 1);
  EXPECT_EQ(column(dlg, 3), (std::vector<CString>{"Close", "Open"}));
  EXPECT_EQ(textOf(dlg, D::IDC_TRIAL_INDEX), CString("1"));
  EXPECT_TRUE(CFile::Exists(dir.file("T0.trl")));
}

TEST_F(TrialManager, DeletingAnIndexOutsideTheTrialsIsRefusedByTheDataset) {
  typeInto(dlg, D::IDC_TRIAL_INDEX, "7");
  // The first click takes in the typed 7, the second turns Dynamic Open off again. The valid
  // indices are 0 to 2.
  clickButton(dlg, D::IDC_DYNAMIC_OPEN);
  clickButton(dlg, D::IDC_DYNAMIC_OPEN);
  MessageBoxRecorder boxes(IDYES);
  clickButton(dlg, D::IDC_DELETE_TRIAL);
  // The order of the texts shows that the user is asked first and the index is checked only after
  // a Yes.
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{kDeleteQuestion, "Delete Trial ID error!"}));
  EXPECT_EQ(data.getTotalTrial(), 3);
  EXPECT_EQ(rowsOf(dlg, D::IDC_TRIAL_LIST), 3);
}

TEST_F(TrialManager, EditTrialRenamesTheFileOnlyForADifferentName) {
  // The cases run in turn on the same dialog and dataset, and each expects to find the name T1.
  // The one that really renames must therefore stay last.
  struct Case {
    const char* typed;
    int button;
    const char* shownName;
    bool renamed;
  } cases[] = {
      {"t1", IDOK, "T1", false},       // letter case only
      {"Other", IDCANCEL, "T1", false},
      {"Renamed", IDOK, "Renamed", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    DialogScript script;
    // Queued before the click on Edit Trial, since the settings dialog is modal and the steps run
    // while that click is still being handled.
    script.then([&](CDialog& setup) {
      EXPECT_EQ(textOf(setup, CDlgTrialSetup::IDC_TRIAL_NAME), CString("T1"));
      EXPECT_EQ(textOf(setup, CDlgTrialSetup::IDC_TRIAL_PATH), dir.file("T1.trl"));
      EXPECT_EQ(afxui::iconResourceId(setup.GetIcon(TRUE)), 16016u);
      typeInto(setup, CDlgTrialSetup::IDC_TRIAL_NAME, c.typed);
      // The typed path must have no effect: the new path is made of the trial folder and the typed
      // name, as in Renamed.trl, and nothing may appear at this place.
      typeInto(setup, CDlgTrialSetup::IDC_TRIAL_PATH, "/ignored/path.trl");
      clickButton(setup, c.button);
    });
    MessageBoxRecorder boxes;
    clickButton(dlg, D::IDC_EDIT_TRIAL);
    EXPECT_EQ(script.captions(), std::vector<CString>{"Trial Settings"});
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(cellOf(dlg, D::IDC_TRIAL_LIST, 1, 1), CString(c.shownName));
    EXPECT_EQ(data.getTrialStore().paths[1], c.renamed ? dir.file("Renamed.trl") : dir.file("T1.trl"));
    EXPECT_EQ(CFile::Exists(dir.file("Renamed.trl")), c.renamed);
  }
  EXPECT_FALSE(CFile::Exists("/ignored/path.trl"));
}

TEST_F(TrialManager, DoubleClickEditsTheSelectedRowsTrial) {
  DialogScript script;
  script.then([](CDialog& setup) {
    EXPECT_EQ(textOf(setup, CDlgTrialSetup::IDC_TRIAL_NAME), CString("T2"));
    typeInto(setup, CDlgTrialSetup::IDC_TRIAL_NAME, "Second");
    clickButton(setup, IDOK);
  });
  // Trial 1 is the current one here, so finding T2 in the settings dialog proves that the double
  // click goes by the selected row.
  ASSERT_TRUE(afxui::input::doubleClickRow(dlg, D::IDC_TRIAL_LIST, 2));
  EXPECT_EQ(script.runs(), 1);
  EXPECT_EQ(data.getTrialStore().paths[2], dir.file("Second.trl"));
  EXPECT_EQ(cellOf(dlg, D::IDC_TRIAL_LIST, 2, 1), CString("Second"));
  EXPECT_TRUE(CFile::Exists(dir.file("Second.trl")));
}

TEST_F(TrialManager, OkCancelAndTheCloseBoxOnlyHideTheWindow) {
  for (int how = 0; how < 3; ++how) {
    SCOPED_TRACE(how);
    ASSERT_TRUE(dlg.IsWindowVisible());
    if (how == 0) clickButton(dlg, IDOK);
    if (how == 1) clickButton(dlg, IDCANCEL);
    if (how == 2) {
      ASSERT_TRUE(afxui::input::closeBox(dlg));
    }
    EXPECT_FALSE(dlg.IsWindowVisible());
    // The window is hidden and not destroyed, so the same handle can be shown again on the next
    // request.
    ASSERT_TRUE(::IsWindow(dlg.m_hWnd));
    // The next show refreshes from the dataset, which may have changed meanwhile.
    data.getTrialqv(0);
    // Opening trial 0 has also made it current and released trial 1, which is why a single "Open"
    // and index 0 are expected.
    show();
    EXPECT_EQ(column(dlg, 3), (std::vector<CString>{"Open", "Close", "Close"}));
    EXPECT_EQ(textOf(dlg, D::IDC_TRIAL_INDEX), CString("0"));
    // Makes trial 1 current again in the dataset alone; the list does not follow until the next
    // show.
    data.getTrialqv(1);
  }
}

TEST_F(TrialManager, ResizingKeepsTheListTenPixelsInsideTheClientArea) {
  CRect before;
  dlg.m_listTrial.GetWindowRect(&before);
  // GetWindowRect gives screen coordinates; they are converted so that they can be compared with
  // the client size.
  dlg.ScreenToClient(&before);
  for (CSize size : {CSize(500, 300), CSize(300, 160)}) {
    testsupport::resizeClient(dlg, size.cx, size.cy);
    CRect r;
    dlg.m_listTrial.GetWindowRect(&r);
    dlg.ScreenToClient(&r);
    EXPECT_EQ(r.left, before.left);
    EXPECT_EQ(r.top, before.top);
    // Left and top stay fixed while right and bottom follow the client area: 500 by 300 gives 490
    // and 290, then the smaller 300 by 160 gives 290 and 150.
    EXPECT_EQ(r.right, size.cx - 10);
    EXPECT_EQ(r.bottom, size.cy - 10);
  }
}

TEST(TrialManagerWithoutDataset, EveryCommandDoesNothingSilently) {
  CDlgTrialManager dlg;
  // Yes is the answer so that the delete goes on past its question and reaches the point where the
  // dataset is needed.
  MessageBoxRecorder boxes(IDYES);
  ASSERT_TRUE(dlg.Create(D::IDD));
  dlg.ShowWindow(SW_SHOW);
  EXPECT_EQ(dlg.selectCurrentTrial(), 1);
  EXPECT_EQ(rowsOf(dlg, D::IDC_TRIAL_LIST), 0);
  for (int button : {D::IDC_OPEN_TRIAL, D::IDC_ADD_TRIAL, D::IDC_EDIT_TRIAL}) clickButton(dlg, button);
  EXPECT_EQ(boxes.count(), 0u);
  clickButton(dlg, D::IDC_DELETE_TRIAL);  // the question comes before the dataset is looked at
  EXPECT_EQ(boxes.texts(), std::vector<CString>{kDeleteQuestion});
  EXPECT_EQ(textOf(dlg, D::IDC_TRIAL_NAME), CString("NA"));
}

TEST(TrialManagerDoubleClick, BeforeAnySelectionChangeItActsOnRowZero) {
  testsupport::TempDir dir;
  CMEGDataqv data;
  // Three different rows tell the cases apart: trial 2 is current, the notification below names
  // row 1, and the expected trial is 0.
  makeDataset(data, dir, 2);
  CDlgTrialManager dlg;
  ASSERT_TRUE(dlg.Create(D::IDD));
  // The list is filled without the manager's selection step, so no row was ever reported.
  dlg.m_listTrial.m_pDataset = &data;
  ASSERT_EQ(dlg.m_listTrial.refillItems(), 1);
  DialogScript script;
  script.then([](CDialog& setup) {
    EXPECT_EQ(textOf(setup, CDlgTrialSetup::IDC_TRIAL_NAME), CString("T0"));
    clickButton(setup, IDCANCEL);
  });
  NMITEMACTIVATE nm;
  nm.hdr.hwndFrom = dlg.m_listTrial.m_hWnd;
  nm.hdr.idFrom = D::IDC_TRIAL_LIST;
  nm.hdr.code = NM_DBLCLK;
  nm.iItem = 1;
  // Sent directly so that no selection change comes first. The handler goes by the recorded row,
  // still at its initial 0, and not by the iItem of the notification.
  dlg.SendMessage(WM_NOTIFY, D::IDC_TRIAL_LIST, reinterpret_cast<LPARAM>(&nm));
  EXPECT_EQ(script.runs(), 1);
}

TEST(TrialList, ARefillThatCannotDeleteTheRowsIsReported) {
  testsupport::TempDir dir;
  CMEGDataqv data;
  makeDataset(data, dir, 0);
  CListTrialqv list;  // no control: its rows cannot be deleted
  list.m_pDataset = &data;
  MessageBoxRecorder boxes;
  EXPECT_EQ(list.refillItems(), 0);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{"Remove list item error"});
  EXPECT_EQ(boxes.types(), std::vector<UINT>{MB_OK});
  // Trial 0 is current and loaded, yet the pointer stays null: the refill gives up before it takes
  // anything from the dataset into the list.
  EXPECT_EQ(list.m_pCurrentTrial, nullptr);
}

}  // namespace
