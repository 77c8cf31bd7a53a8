// The manager dialog and its knowledge list, driven without a screen: the rows and their
// columns, the current record by selection, the knowledge base's texts, the file commands, the
// item and disease dialogs it opens, its refresh messages and its resizing.
#include "analysis/ai_disease_manager/DlgManagerOneWaveDisease.h"

#include "analysis/ai_disease/Disease.h"
#include "analysis/ai_disease/DlgSetupDisease.h"
#include "analysis/ai_disease_manager/DlgSetupKbItem.h"
#include "analysis/ai_disease_manager/KbMeBase.h"
#include "analysis/ai_disease_manager/KbMeStatistic.h"
#include "analysis/ai_disease_manager/KbMeWaveSample.h"
#include "analysis/ai_disease_manager/ManageOneWaveDisease.h"

#include "afxui/MouseInput.h"
#include "core/settings/FilterDcLtSetting.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

namespace {

using D = CDlgManagerOneWaveDisease;
using namespace testsupport;

// An item that records how its setup dialog was asked for.
class RecordingItem : public CKbMeBaseqv {
 public:
  // Stores its arguments in place of opening a window and returns 1, the value the real items'
  // dialogs return on success, so the caller carries on as if a dialog had opened.
  int showDlgSetup1WD(CWnd* parent, CString title, CListCtrl* list, void* record) override {
    ++calls;
    lastParent = parent, lastTitle = title, lastList = list, lastRecord = record;
    return 1;
  }
  int calls = 0;
  CWnd* lastParent = nullptr;
  CString lastTitle;
  CListCtrl* lastList = nullptr;
  void* lastRecord = nullptr;
};

// The members are destroyed in reverse order, so the manager goes first, while the message box
// recorder and the filter are still there for it.
class ManagerDialogTest : public ::testing::Test {
 protected:
  ManagerDialogTest() {
    previousPrompt = setOneWaveDiseaseAuthorPrompt([] { return CString("Dr. Who"); });
  }
  ~ManagerDialogTest() override { setOneWaveDiseaseAuthorPrompt(previousPrompt); }

  // A wave sample record (epileptic when asked so) named name.
  void addWave(const char* name, bool epileptic) {
    // The answer has to be in place before addOneWave, which asks while it adds. IDYES gives the
    // record one epilepsy disease, IDNO gives it none.
    boxes.answer(epileptic ? IDYES : IDNO);
    std::vector<double> wave(20, 1.0);
    wave[3] = -2.0;
    // The range 0 to 19 includes both ends, which makes 20 samples. A failing ASSERT leaves only
    // this helper, not the test that called it, and needs a function that returns void.
    ASSERT_GT(manager.addOneWave(wave.data(), 0, 19, 1000.0, nullptr, 1, CString("MEG"), CString("MLC11"), 1, 3), 0);
    // At this point -1 yields the record that has just been added.
    manager.getOneWaveDisease(-1)->name = CString(name);
  }
  void addStat(const char* name) {
    boxes.answer(IDNO);
    std::vector<double> wave(64);
    // A sine on a slow rise, up to 0.63 at the last of the 64 samples, so that the values spread
    // instead of repeating one level.
    for (size_t i = 0; i < wave.size(); ++i) wave[i] = std::sin(0.3 * static_cast<double>(i)) + 0.01 * i;
    ASSERT_EQ(manager.addWave2Stat(wave.data(), 0, 63, 500.0, &filter, 1, CString("EEG"), CString("Cz"), 2, 1), 1);
    manager.getOneWaveDisease(-1)->name = CString(name);
  }
  // Opens or refreshes the manager's single dialog and returns it. The checks are EXPECT because
  // an ASSERT cannot stand in a function that returns a value.
  D& show(const char* title = "Base") {
    EXPECT_EQ(manager.showDlgManageW2D(nullptr, CString(title)), 1);
    EXPECT_NE(manager.dlgManager, nullptr);
    return *manager.dlgManager;
  }

  CFilterDcLtSettingqv filter;
  MessageBoxRecorder boxes;
  OneWaveDiseaseAuthorPrompt previousPrompt;
  CManageOneWaveDiseaseqv manager;
};

TEST_F(ManagerDialogTest, EmptyKnowledgeBaseShowsNoRowsAndTheEmptyTexts) {
  D& dlg = show("Base");
  EXPECT_TRUE(dlg.IsWindowVisible());
  CString title;
  dlg.GetWindowText(title);
  EXPECT_EQ(title, CString("One Wave Disease Manager->Base"));
  EXPECT_EQ(rowsOf(dlg, D::IDC_LIST), 0);
  for (int id : {D::IDC_NAME, D::IDC_NOTE, D::IDC_AUTHOR}) EXPECT_EQ(textOf(dlg, id), CString()) << id;
  // Once the dialog is up, the manager hands out the dialog's own list control, the same object
  // and not a copy.
  EXPECT_EQ(manager.managerList(), &dlg.list);
  EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(ManagerDialogTest, RowsShowEachRecordsColumns) {
  addWave("spike", true);
  addStat("stat");
  // Adding a criteria record asks a question too, so it needs an answer beforehand.
  boxes.answer(IDNO);
  ASSERT_EQ(manager.addWave2Criteria(), 1);
  COneWaveDiseaseqv* first = manager.getOneWaveDisease(0);
  first->note = CString("sharp");
  // The number does not fit in 32 bits, so the UID column must format it as a 64-bit value.
  first->uid = 2017071409050600LL;
  first->protectMode = 3;
  // As a criteria record read from a file: no item.
  delete manager.getOneWaveDisease(2)->kbItem;
  // The pointer is cleared right after the delete because both the list filling and the record's
  // own cleanup look at it later.
  manager.getOneWaveDisease(2)->kbItem = nullptr;
  // Makes the middle record current, which is why the expected table has "Active" in row 1 and
  // "Layer" in rows 0 and 2.
  manager.setCurrentW2D(1);
  D& dlg = show();
  ASSERT_EQ(rowsOf(dlg, D::IDC_LIST), 3);
  // The expected text comes from the record itself, so the test does not depend on its wording.
  // The check for emptiness below keeps a blank cell from matching a blank name.
  const CString epilepsy = first->getAllDiseaseName();
  ASSERT_FALSE(epilepsy.IsEmpty());
  struct Cell {
    int row, column;
    CString text;
  };
  // The channel column joins channel name and type with a dash: "MLC11" and "MEG" give
  // "MLC11-MEG". A record without an item gets a fixed text there.
  const Cell cells[] = {
      {0, 0, CString("spike")},       {0, 1, CString("Layer")},          {0, 2, CString("MLC11-MEG")},
      {0, 3, epilepsy},               {0, 4, CString("sharp")},          {0, 5, CString("Dr. Who")},
      {0, 6, CString("Protect Mode 3")}, {0, 7, CString("UID: 2017071409050600")},
      // A statistic shows its channel like a wave sample; no disease gives the "None" text.
      {1, 0, CString("stat")},        {1, 1, CString("Active")},         {1, 2, CString("Cz-EEG")},
      {1, 3, CString("None")},        {1, 4, CString("No Note")},        {1, 6, CString("Protect Mode 0")},
      {2, 1, CString("Layer")},       {2, 2, CString("No Waveform")},
  };
  for (const Cell& c : cells)
    EXPECT_EQ(cellOf(dlg, D::IDC_LIST, c.row, c.column), c.text) << c.row << "," << c.column;
  // Filling the list also writes back to each record the row it landed in.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(manager.getOneWaveDisease(k)->listRow, k);
  // The knowledge base got its defaults with the first record.
  EXPECT_EQ(textOf(dlg, D::IDC_AUTHOR), CString("Dr. Who"));
  EXPECT_EQ(textOf(dlg, D::IDC_NOTE), manager.note);
}

TEST_F(ManagerDialogTest, SelectingARowMakesItCurrentAndReloadsTheFields) {
  addWave("a", false);
  addWave("b", false);
  addWave("c", false);
  manager.name = CString("kb");
  D& dlg = show();
  // The order never repeats a row, so each click really changes the selection and its notification
  // is sent.
  for (int row : {2, 0, 1}) {
    // Without this text the name field would already read "kb", and the check below could not tell
    // a reload from no reload.
    typeInto(dlg, D::IDC_NAME, CString("typed, not applied"));
    clickListRow(dlg, D::IDC_LIST, row);
    EXPECT_EQ(manager.curRecord, row);
    EXPECT_EQ(textOf(dlg, D::IDC_NAME), CString("kb")) << row;
  }
  // A row that loses its selection becomes current as well.
  auto* list = static_cast<CListCtrl*>(dlg.GetDlgItem(D::IDC_LIST));
  // Setting the state directly makes the list notify its parent before the call returns, just as a
  // click would.
  list->SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(manager.curRecord, 2);
  manager.setCurrentW2D(1);
  // State 0 under the mask LVIS_SELECTED clears the selection bit alone. The manager was moved to
  // record 1 just before, so a result of 2 can only come from this deselection.
  list->SetItemState(2, 0, LVIS_SELECTED);
  EXPECT_EQ(manager.curRecord, 2);
  manager.setCurrentW2D(1);
  // A row that no record has leaves the current record.
  dlg.onRowSelected(7);
  // There are three records, so row 7 is out of range and the current record stays at 1.
  EXPECT_EQ(manager.curRecord, 1);
}

TEST_F(ManagerDialogTest, ApplySetsTheKnowledgeBaseTextsAndUpdateReloadsThem) {
  addWave("a", false);
  D& dlg = show();
  typeInto(dlg, D::IDC_NAME, CString("Clinic KB"));
  typeInto(dlg, D::IDC_NOTE, CString("spikes of 2026"));
  typeInto(dlg, D::IDC_AUTHOR, CString("Ann"));
  clickButton(dlg, D::IDC_APPLY);
  EXPECT_EQ(manager.name, CString("Clinic KB"));
  EXPECT_EQ(manager.note, CString("spikes of 2026"));
  EXPECT_EQ(manager.author, CString("Ann"));
  // Update shows the manager's texts again, over unapplied typing, and the added record.
  typeInto(dlg, D::IDC_NAME, CString("dropped"));
  addWave("b", false);
  // One click covers both halves: the texts come back from the manager and the list is filled
  // again, now with two rows.
  clickButton(dlg, D::IDC_UPDATE);
  EXPECT_EQ(textOf(dlg, D::IDC_NAME), CString("Clinic KB"));
  EXPECT_EQ(rowsOf(dlg, D::IDC_LIST), 2);
}

TEST_F(ManagerDialogTest, AnItemDialogsApplyRefillsTheListButLeavesTheManagersFields) {
  addWave("before", false);
  D& dlg = show();
  typeInto(dlg, D::IDC_NAME, CString("typed, not applied"));
  ASSERT_EQ(manager.showDlgSetup1WD(nullptr, CString("Setup")), 1);
  // The cast is unchecked and holds because addWave makes wave sample records only.
  auto* item = static_cast<CKbMeWaveSampleqv*>(manager.getOneWaveDisease(0)->kbItem);
  ASSERT_NE(item->dlgSetup, nullptr);
  CDialog& setup = *item->dlgSetup;
  typeInto(setup, CDlgSetupKbItem::IDC_NAME, CString("after"));
  clickButton(setup, CDlgSetupKbItem::IDC_APPLY);
  // Applying in the item's dialog renames the record, and the manager's list shows it without an
  // update click.
  EXPECT_EQ(cellOf(dlg, D::IDC_LIST, 0, 0), CString("after"));
  // Unlike a row selection, this refresh touches the list only, so text being typed into the
  // manager dialog is not lost.
  EXPECT_EQ(textOf(dlg, D::IDC_NAME), CString("typed, not applied"));
}

TEST_F(ManagerDialogTest, ExitHidesAndTheNextShowRefreshesTheSameWindow) {
  D& dlg = show("one");
  clickButton(dlg, IDOK);
  EXPECT_FALSE(dlg.IsWindowVisible());
  // The record is added while the window is hidden, so the row seen later must come from the
  // refresh in the next show.
  addWave("a", false);
  // Comparing addresses proves that the dialog object was kept and not built again.
  EXPECT_EQ(&show("two"), &dlg);
  EXPECT_TRUE(dlg.IsWindowVisible());
  EXPECT_EQ(rowsOf(dlg, D::IDC_LIST), 1);
  CString title;
  dlg.GetWindowText(title);
  EXPECT_EQ(title, CString("One Wave Disease Manager->two"));
  dlg.SendMessage(WM_COMMAND, D::ID_FILE_EXIT, 0);
  EXPECT_FALSE(dlg.IsWindowVisible());
  // "Delete Current Item" does nothing.
  dlg.SendMessage(WM_COMMAND, D::ID_EDIT_DELETE_ITEM, 0);
  EXPECT_EQ(manager.getTotalAiKnowledgeItem(), 1);
}

TEST_F(ManagerDialogTest, SaveThenOpenBringsTheRecordsBackIntoTheList) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "manager_dialog_test";
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "kb.awd";
  addWave("a", true);
  addStat("b");
  D& dlg = show();
  {
    // The script lives only inside the braces, so its choice is gone before the next script is set
    // up.
    FileDialogScript files;
    files.choose(CString(file.string().c_str()));
    dlg.SendMessage(WM_COMMAND, D::ID_FILE_SAVE_AWD, 0);
  }
  ASSERT_TRUE(std::filesystem::exists(file));

  // A second, empty manager makes sure that the rows come from the file and not from records still
  // in memory.
  CManageOneWaveDiseaseqv other;
  ASSERT_EQ(other.showDlgManageW2D(nullptr, CString("other")), 1);
  D& otherDlg = *other.dlgManager;
  ASSERT_NE(&otherDlg, &dlg);
  {
    FileDialogScript files;
    files.choose(CString(file.string().c_str()));
    otherDlg.SendMessage(WM_COMMAND, D::ID_FILE_OPEN_AWD, 0);
  }
  ASSERT_EQ(rowsOf(otherDlg, D::IDC_LIST), 2);
  EXPECT_EQ(cellOf(otherDlg, D::IDC_LIST, 0, 0), CString("a"));
  EXPECT_EQ(cellOf(otherDlg, D::IDC_LIST, 1, 2), CString("Cz-EEG"));
  EXPECT_EQ(textOf(otherDlg, D::IDC_AUTHOR), CString("Dr. Who"));
  // A cancelled open keeps everything.
  {
    FileDialogScript files;
    files.cancel();
    otherDlg.SendMessage(WM_COMMAND, D::ID_FILE_OPEN_AWD, 0);
  }
  EXPECT_EQ(rowsOf(otherDlg, D::IDC_LIST), 2);
  std::filesystem::remove_all(dir);
}

TEST_F(ManagerDialogTest, DoubleClicksOpenTheCurrentItemsSetup) {
  boxes.answer(IDNO);
  ASSERT_EQ(manager.addWave2Criteria(), 1);
  COneWaveDiseaseqv* record = manager.getOneWaveDisease(0);
  // The record owns its item, so the old one is deleted before the recording item, made with new,
  // takes its place.
  delete record->kbItem;
  auto* item = new RecordingItem;
  record->kbItem = item;
  manager.name = CString("kb name");
  CDialogEx owner(D::IDD);
  // The lambda runs at once so that the check can sit inside the initializer of a reference. The
  // show helper is not used here because it passes no parent.
  D& dlg = *[&] {
    EXPECT_EQ(manager.showDlgManageW2D(&owner, CString("t")), 1);
    return manager.dlgManager;
  }();
  doubleClickRow(dlg, D::IDC_LIST, 0);
  // Only a lower bound is checked, since the click on the list may ask for the setup more than
  // once. The exact counting starts from the value stored below.
  ASSERT_GE(item->calls, 1);
  EXPECT_EQ(item->lastParent, &dlg.list);
  EXPECT_EQ(item->lastTitle, CString("kb name"));
  EXPECT_EQ(item->lastList, &dlg.list);
  EXPECT_EQ(item->lastRecord, record);
  // Over the list, the dialog's own double click opens it for the dialog's parent.
  CRect r;
  dlg.list.GetWindowRect(&r);
  // Mouse messages carry client coordinates, so the list's screen rectangle is converted before a
  // point is taken from it.
  dlg.ScreenToClient(&r);
  const int calls = item->calls;
  // Five pixels inside the list's top left corner. The message goes to the dialog itself, so this
  // handler must test by position whether the point is over the list.
  dlg.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(r.left + 5, r.top + 5));
  EXPECT_EQ(item->calls, calls + 1);
  EXPECT_EQ(item->lastParent, &owner);
  dlg.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(r.left + 5, r.top - 5));  // above the list
  EXPECT_EQ(item->calls, calls + 1);
}

TEST_F(ManagerDialogTest, SetupWaveformDiseaseOpensTheCurrentDiseaseOnlyWhenThereIsOne) {
  addWave("plain", false);
  D& dlg = show();
  dlg.SendMessage(WM_COMMAND, D::ID_EDIT_SETUP_DISEASE, 0);  // no disease: nothing opens
  addWave("epi", true);
  COneWaveDiseaseqv* record = manager.getOneWaveDisease(-1);
  ASSERT_EQ(record->diseases.GetSize(), 1);
  // An index past the end: the record has one disease, so 5 is brought back to 0 before the
  // disease is opened.
  record->curDisease = 5;
  dlg.SendMessage(WM_COMMAND, D::ID_EDIT_SETUP_DISEASE, 0);
  EXPECT_EQ(record->curDisease, 0);
  CDiseaseqv* d = record->diseases[0];
  ASSERT_NE(d->dlgSetupDisease, nullptr);
  EXPECT_TRUE(d->dlgSetupDisease->IsWindowVisible());
}

TEST_F(ManagerDialogTest, RefreshMessagesAndResizing) {
  D& dlg = show();
  addWave("late", false);
  // The second message meets a list that already has its row. The count staying at 1 shows that a
  // refresh replaces the rows instead of appending to them.
  for (UINT message : {WM_APP + 100, WM_APP + 101}) {
    EXPECT_EQ(dlg.SendMessage(message, 0, 0), 1);
    EXPECT_EQ(rowsOf(dlg, D::IDC_LIST), 1) << message;
  }
  CRect before;
  dlg.list.GetWindowRect(&before);
  dlg.ScreenToClient(&before);
  // The list keeps its top left corner and ends 10 pixels before the client edges: 900 - 10 = 890
  // and 600 - 10 = 590.
  resizeClient(dlg, 900, 600);
  CRect after;
  dlg.list.GetWindowRect(&after);
  dlg.ScreenToClient(&after);
  EXPECT_EQ(after.TopLeft(), before.TopLeft());
  EXPECT_EQ(after.right, 890);
  EXPECT_EQ(after.bottom, 590);
}

}  // namespace
