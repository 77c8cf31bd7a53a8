// The waveform and group coherence managers driven as a user would: the lists they show, each
// command's effect on the data, refusals, and the .cxc file commands with cancelled, truncated
// and invalid files.
#include "analysis/channel_coherence/DlgGroupCxcManager.h"
#include "analysis/channel_coherence/DlgSnsCohManager.h"
#include "analysis/channel_coherence/GroupMeegCxcFace.h"
#include "analysis/channel_coherence/SnsCohFace.h"

#include "analysis/channel_coherence/tests/CohFixtures.h"
#include "testsupport/TestSupport.h"
#include "afxui/Cursor.h"
#include "afxui/Menu.h"
#include "afxui/MouseInput.h"
#include "ui/DlgInputString.h"
#include "ui/RichInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::cellOf;
using testsupport::chooseItem;
using testsupport::clickButton;
using testsupport::clickListRow;
using testsupport::itemsOf;
using testsupport::rowsOf;
using testsupport::textOf;
using testsupport::typeInto;
using W = CDlgSnsCohManager;
using G = CDlgGroupTrlCxcDataManager;

// The text getCoherenceData shows when the package has no current class.
const char* const kNoData = "This is no data!";

// Builds a named n x n dataset on the heap, to be handed to a package with setCohData. The offset
// tells datasets apart by value: with offset 5, cell (1, 1) at slice 3 holds 5 + 100 + 10 + 3 =
// 118.
CSnsCohDataqv* makeData(const char* name, INT64 n, INT64 T, double offset = 0.0) {
  auto* d = new CSnsCohDataqv;
  cohtest::fill(*d, n, n, T, [offset](INT64 r, INT64 c, INT64 t) { return offset + 100.0 * r + 10.0 * c + t; });
  d->name = name;
  return d;
}

// UTF-8 for gtest messages and for the file helpers, which take std::string paths.
std::string narrow(const CString& s) {
  return afx::utf16ToUtf8(std::u16string_view(s.GetString(), static_cast<size_t>(s.GetLength())));
}

CString number(long long v) {
  CString s;
  s.Format("%lld", v);
  return s;
}

// Sends a menu command. SendMessage returns after the window has handled it, so the next line can
// check the effect. Any dialog, file or message box answer must be queued beforehand, since the
// command asks for it during this call.
void command(CWnd& dlg, UINT id) { dlg.SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); }

std::vector<CString> columnOf(CWnd& dlg, int list, int c) {
  std::vector<CString> cells;
  for (int r = 0; r < rowsOf(dlg, list); ++r) cells.push_back(cellOf(dlg, list, r, c));
  return cells;
}

// A .cxc file of a 3 x 3 dataset with 4 slices, its values offset by 1000.
CString writeCxc(const testsupport::TempDir& dir, const std::string& name) {
  // Four slices, the offset and the name set this dataset apart from what the tests put into a
  // package, so a check on any of them tells whether the file was loaded.
  CSnsCohDataqv d;
  cohtest::fill(d, 3, 3, 4, [](INT64 r, INT64 c, INT64 t) { return 1000.0 + 100.0 * r + 10.0 * c + t; });
  d.name = "FromFile";
  const CString path = dir.file(name);
  // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that returns
  // a value.
  EXPECT_EQ(d.saveCxcData(path), 1);
  return path;
}

// A copy of a file cut to half its bytes, and a file that is no archive at all.
CString truncatedCopy(const testsupport::TempDir& dir, const CString& path) {
  std::vector<unsigned char> bytes = testsupport::readFileBytes(narrow(path));
  // The front half stays, so reading begins as with the good file and then runs out of bytes.
  bytes.resize(bytes.size() / 2);
  const CString cut = dir.file("cut.cxc");
  testsupport::writeFileBytes(narrow(cut), bytes);
  return cut;
}

CString garbageFile(const testsupport::TempDir& dir) {
  const CString path = dir.file("garbage.cxc");
  testsupport::writeFileBytes(narrow(path), std::vector<unsigned char>(200, 0xEE));
  return path;
}

// The waveform manager as the package shows it, on an active dataset (3 x 3, 10 slices) and a
// control dataset (3 x 3, 1 slice).
class WaveManager : public ::testing::Test {
 protected:
  // The two classes differ in length on purpose: the control's single slice has to be matched
  // against ten active ones in the active-control operation.
  void SetUp() override {
    face.setCohData(makeData("Act", 3, 10), 0);
    face.setCohData(makeData("Ctl", 3, 1, 5.0), 1);
    // setCohData leaves the current class at -1. Without this line, showing the manager would
    // bring up the no-data message that the first test rules out.
    face.currentKind = 0;
    ASSERT_EQ(face.showDlgSnsCohManager(nullptr), 1);
    dlg = face.manager();
    ASSERT_NE(dlg, nullptr);
  }
  // Declared before the package, so it is destroyed after it and still catches a message shown
  // while the manager window goes away. Boxes without a queued answer get No.
  testsupport::MessageBoxRecorder boxes{IDNO};
  CSnsCohFaceqv face;
  // Borrowed: the package owns the window and destroys it in its destructor.
  W* dlg = nullptr;
};

TEST_F(WaveManager, ListsTheClassesAndThePairsOfTheCurrentRow) {
  EXPECT_TRUE(dlg->IsWindowVisible());
  EXPECT_EQ(boxes.count(), 0u) << narrow(boxes.last());
  EXPECT_EQ(columnOf(*dlg, W::IDC_CLASS_LIST, 0), (std::vector<CString>{"Act", "Ctl"}));
  EXPECT_EQ(cellOf(*dlg, W::IDC_CLASS_LIST, 0, 4), "3");
  EXPECT_EQ(face.cohData[0]->listRow, 0);
  EXPECT_EQ(face.cohData[1]->listRow, 1);
  // Listing the classes leaves the current class as it was.
  EXPECT_EQ(face.currentKind, 0);

  // Writing to the dataset directly does not reach the window. The Update button makes it read the
  // data again.
  face.cohData[0]->currentRow = 1;
  face.cohData[0]->selectStart = 4;
  clickButton(*dlg, W::IDC_UPDATE);
  EXPECT_EQ(columnOf(*dlg, W::IDC_PAIR_LIST, 0), (std::vector<CString>{"CxC1", "CxC2", "CxC3"}));
  EXPECT_EQ(columnOf(*dlg, W::IDC_PAIR_LIST, 1), (std::vector<CString>{"2", "2", "2"}));
  // The column channels are 2 * c, and the row channel in the column before is 2 * 1 for current
  // row 1.
  EXPECT_EQ(columnOf(*dlg, W::IDC_PAIR_LIST, 2), (std::vector<CString>{"0", "2", "4"}));
  EXPECT_EQ(cellOf(*dlg, W::IDC_PAIR_LIST, 0, 3), "10");
  EXPECT_EQ(cellOf(*dlg, W::IDC_PAIR_LIST, 0, 4), "4");
  // Value of cell (1, 2) at slice 4: 100 + 20 + 4.
  EXPECT_EQ(cellOf(*dlg, W::IDC_PAIR_LIST, 2, 5), "124.000000");
  // Each entry pairs a row index with its channel number.
  EXPECT_EQ(itemsOf(*dlg, W::IDC_ROW), (std::vector<CString>{"0->0", "1->2", "2->4"}));
  EXPECT_EQ(textOf(*dlg, W::IDC_TIME_POINTS), "10");
  EXPECT_EQ(textOf(*dlg, W::IDC_SELECT_START), "4");
  EXPECT_EQ(itemsOf(*dlg, W::IDC_OPERATION), (std::vector<CString>{"A-C", "A+C", "A*C", "A/C"}));

  // Choosing a row lists its pairs.
  chooseItem(*dlg, W::IDC_ROW, 2);
  EXPECT_EQ(face.cohData[0]->currentRow, 2);
  // Cell (2, 0) at the still selected slice 4: 200 + 0 + 4.
  EXPECT_EQ(cellOf(*dlg, W::IDC_PAIR_LIST, 0, 5), "204.000000");
  // Choosing a pair makes its column current.
  clickListRow(*dlg, W::IDC_PAIR_LIST, 1);
  // Rows of the pair list stand for the columns of the current dataset row, so a click on row 1
  // gives column 1.
  EXPECT_EQ(face.cohData[0]->currentColumn, 1);
}

TEST_F(WaveManager, ChoosingAClassBindsItsDataset) {
  // List row 1 is the control class here because both slots before the result are filled.
  clickListRow(*dlg, W::IDC_CLASS_LIST, 1);
  EXPECT_EQ(face.currentKind, 1);
  EXPECT_EQ(dlg->m_listPairs.m_pDataset, face.cohData[1]);
  EXPECT_EQ(textOf(*dlg, W::IDC_TIME_POINTS), "1");
  // Pair 1 is cell (0, 1), and the control values are offset by 5: 5 + 0 + 10 + 0.
  EXPECT_EQ(cellOf(*dlg, W::IDC_PAIR_LIST, 1, 5), "15.000000");
  CString title;
  dlg->GetWindowText(title);
  EXPECT_EQ(title, "Wave CxC Manager-Ctl");
}

TEST(WaveManagerShow, APackageWithoutCurrentClassSaysSoOnceAndShowsItsFirstDataset) {
  testsupport::MessageBoxRecorder boxes;
  CSnsCohFaceqv face;
  // Class 1 is the one filled, so the first dataset the manager can show is not in slot 0.
  face.setCohData(makeData("Ctl", 2, 3), 1);
  ASSERT_EQ(face.currentKind, -1);
  ASSERT_EQ(face.showDlgSnsCohManager(nullptr), 1);
  // Comparing the whole list of texts also proves that the message came up once and that no other
  // box did.
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{kNoData}));
  EXPECT_EQ(face.currentKind, 1);
  EXPECT_EQ(face.manager()->m_listPairs.m_pDataset, face.cohData[1]);
  EXPECT_EQ(rowsOf(*face.manager(), W::IDC_PAIR_LIST), 2);

  // The window is made once, hidden by Exit and shown again by the next request.
  W* first = face.manager();
  // The Exit button has the id IDOK. It hides the window and does not destroy it, which is why the
  // pointer can still be used below.
  clickButton(*first, IDOK);
  EXPECT_FALSE(first->IsWindowVisible());
  ASSERT_EQ(face.showDlgSnsCohManager(nullptr), 1);
  EXPECT_EQ(face.manager(), first);
  EXPECT_TRUE(first->IsWindowVisible());
}

TEST_F(WaveManager, SelectionStartIsKeptInsideTheSlices) {
  // Typed: start and end both become the clamped start.
  typeInto(*dlg, W::IDC_SELECT_START, "250");
  // Ten slices give the range 0..9, so 250 becomes 9.
  EXPECT_EQ(face.cohData[0]->selectStart, 9);
  EXPECT_EQ(face.cohData[0]->selectEnd, 9);
  typeInto(*dlg, W::IDC_SELECT_START, "-3");
  EXPECT_EQ(face.cohData[0]->selectStart, 0);
  // Applied: the start as entered, the end left as it was.
  typeInto(*dlg, W::IDC_SELECT_START, "250");
  // Typing has already set both fields to 9. Other values are put in directly, so that what Apply
  // itself writes can be told from what typing wrote.
  face.cohData[0]->selectStart = 0;
  face.cohData[0]->selectEnd = 2;
  clickButton(*dlg, W::IDC_APPLY);
  EXPECT_EQ(face.cohData[0]->selectStart, 250);
  EXPECT_EQ(face.cohData[0]->selectEnd, 2);
}

TEST_F(WaveManager, SteppingWrapsAroundTheSlices) {
  // The selection moves as a block by one slice and keeps its length. From 0..2 Previous would
  // start at -1, so the block goes to the end as 7..9. From 7..9 Next would end at 10, so it
  // returns to 0..2. An end before the start counts as a single slice: 4..2 moves on to 5..5.
  struct Case {
    INT64 first, last;
    int button;
    INT64 wantFirst, wantLast;
  } cases[] = {
      {0, 2, W::IDC_PREVIOUS, 7, 9}, {7, 9, W::IDC_NEXT, 0, 2}, {0, 0, W::IDC_PREVIOUS, 9, 9},
      {3, 5, W::IDC_NEXT, 4, 6},     {4, 2, W::IDC_NEXT, 5, 5}, {9, 9, W::IDC_NEXT, 0, 0},
  };
  CSnsCohDataqv* d = face.cohData[0];
  for (const Case& c : cases) {
    d->selectStart = c.first;
    d->selectEnd = c.last;
    clickButton(*dlg, c.button);
    EXPECT_EQ(d->selectStart, c.wantFirst) << c.first << ".." << c.last;
    EXPECT_EQ(d->selectEnd, c.wantLast) << c.first << ".." << c.last;
    // The start field follows the step without an Update.
    EXPECT_EQ(textOf(*dlg, W::IDC_SELECT_START), number(c.wantFirst));
  }
}

TEST_F(WaveManager, OperationAndActiveControlMakeTheResult) {
  // Item 1 of the list is "A+C", and its index is stored as the operation number.
  chooseItem(*dlg, W::IDC_OPERATION, 1);
  EXPECT_EQ(face.operation, 1);
  clickButton(*dlg, W::IDC_ACT_CTL);
  ASSERT_NE(face.cohData[2], nullptr);
  EXPECT_EQ(rowsOf(*dlg, W::IDC_CLASS_LIST), 3);
  // A + C at slice 3 of cell (1, 1): (110 + 3) + (5 + 110).
  EXPECT_DOUBLE_EQ(face.cohData[2]->getValue(3, 1, 1), 228.0);
  // Refused without a control dataset: the package's message, nothing made.
  CSnsCohFaceqv lone;
  // No current class is set here, so showing the manager brings up a message of its own. It is
  // cleared below, and the count then covers the refusal alone.
  lone.setCohData(makeData("Act", 2, 2), 0);
  ASSERT_EQ(lone.showDlgSnsCohManager(nullptr), 1);
  boxes.clear();
  clickButton(*lone.manager(), W::IDC_ACT_CTL);
  EXPECT_EQ(lone.cohData[2], nullptr);
  EXPECT_EQ(boxes.count(), 1u);
}

TEST_F(WaveManager, AccumTimeZeroDiagonalAndStatistics) {
  // Replaces the ten slices of the current dataset by their mean, so the time count drops to 1 and
  // the old slices are gone.
  clickButton(*dlg, W::IDC_ACCUM_TIME);
  EXPECT_EQ(face.cohData[0]->timeTotal, 1);
  EXPECT_EQ(textOf(*dlg, W::IDC_TIME_POINTS), "1");
  // Mean of 110 + t over 10 slices.
  EXPECT_DOUBLE_EQ(face.cohData[0]->getValue(0, 1, 1), 114.5);

  command(*dlg, W::ID_ZERO_DIAGONAL);
  // The means on the diagonal were 4.5, 114.5 and 224.5 before the command, so a 0 in any of them
  // comes from the command.
  for (INT64 i = 0; i < 3; ++i) EXPECT_EQ(face.cohData[0]->getValue(0, i, i), 0.0);
  // Cell (0, 1) lies off the diagonal and keeps its mean of 14.5.
  EXPECT_NE(face.cohData[0]->getValue(0, 0, 1), 0.0);

  clickButton(*dlg, W::IDC_STATISTIC);
  ASSERT_NE(dlg->info(), nullptr);
  ASSERT_NE(dlg->info()->window(), nullptr);
  // The statistics window shows the text of the current dataset, taken after the averaging and
  // zeroing above.
  EXPECT_EQ(dlg->info()->getInfo(), face.cohData[0]->getStatistics());
}

TEST_F(WaveManager, SetNameRenamesOnOkOnly) {
  // The input dialog runs inside the command call, so its handlers are queued first. They are used
  // in order, one for each dialog that opens.
  testsupport::DialogScript script;
  script.then([](CDialog& input) {
    typeInto(input, IDC_INPUT_STRING, "Renamed");
    clickButton(input, IDOK);
  });
  script.then([](CDialog& input) {
    // Left open: the dialog is cancelled.
    typeInto(input, IDC_INPUT_STRING, "Ignored");
  });
  command(*dlg, W::ID_SET_NAME);
  EXPECT_EQ(face.cohData[0]->name, "Renamed");
  EXPECT_EQ(cellOf(*dlg, W::IDC_CLASS_LIST, 0, 0), "Renamed");
  command(*dlg, W::ID_SET_NAME);
  EXPECT_EQ(face.cohData[0]->name, "Renamed");
}

TEST_F(WaveManager, DeleteMovesToTheNextDatasetAndEmptiesTheListsAtTheEnd) {
  clickButton(*dlg, W::IDC_DELETE);
  EXPECT_EQ(face.cohData[0], nullptr);
  // The deleted class was current, so the manager moves on to the remaining dataset and binds the
  // pair list to it.
  EXPECT_EQ(face.currentKind, 1);
  EXPECT_EQ(dlg->m_listPairs.m_pDataset, face.cohData[1]);
  EXPECT_EQ(columnOf(*dlg, W::IDC_CLASS_LIST, 0), (std::vector<CString>{"Ctl"}));

  clickButton(*dlg, W::IDC_DELETE);
  EXPECT_EQ(face.getTotalCohDataset(), 0);
  EXPECT_EQ(rowsOf(*dlg, W::IDC_CLASS_LIST), 0);
  EXPECT_EQ(rowsOf(*dlg, W::IDC_PAIR_LIST), 0);
  // With no dataset left the pair list must let go of its pointer, or it would keep the address of
  // a deleted dataset.
  EXPECT_EQ(dlg->m_listPairs.m_pDataset, nullptr);

  // The current class stays the deleted one: every command finds no dataset and does nothing.
  EXPECT_EQ(face.currentKind, 1);
  boxes.clear();
  // With no dataset these commands return quietly. They neither show a message nor open a file or
  // input dialog.
  for (int id : {W::IDC_STATISTIC, W::IDC_APPLY, W::IDC_ACCUM_TIME}) clickButton(*dlg, id);
  for (UINT id : {W::ID_SAVE_CXC, W::ID_EXPORT_CXC, W::ID_ZERO_DIAGONAL, W::ID_SET_NAME}) command(*dlg, id);
  EXPECT_EQ(boxes.count(), 0u);
  // Next and Delete come after the box count, so for them it is just the state of the package that
  // is checked.
  clickButton(*dlg, W::IDC_NEXT);
  clickButton(*dlg, W::IDC_DELETE);
  EXPECT_EQ(face.getTotalCohDataset(), 0);
}

TEST_F(WaveManager, SaveThenOpenRoundTripsThroughTheFileCommands) {
  testsupport::TempDir dir;
  testsupport::FileDialogScript files;
  const CString path = dir.file("act.cxc");
  // Queued before the command, since the file dialog opens while the command runs.
  files.choose(path);
  command(*dlg, W::ID_SAVE_CXC);
  // The same path again, so the file written a moment ago is the one read back.
  files.choose(path);
  // Both slots taken: "Set as Active?!" No, "Set as Control?!" Yes.
  boxes.answer(IDNO);
  boxes.answer(IDYES);
  command(*dlg, W::ID_OPEN_CXC);
  ASSERT_NE(face.cohData[1], nullptr);
  // The name comes from the file, so the control slot that held "Ctl" now shows "Act".
  EXPECT_EQ(face.cohData[1]->name, "Act");
  EXPECT_TRUE(cohtest::sameValues(*face.cohData[0], *face.cohData[1]));
  EXPECT_EQ(columnOf(*dlg, W::IDC_CLASS_LIST, 0), (std::vector<CString>{"Act", "Act"}));

  const CString text = dir.file("act.txt");
  files.choose(text);
  command(*dlg, W::ID_EXPORT_CXC);
  // Just the existence of some text is checked here, not its layout.
  EXPECT_FALSE(testsupport::readFileBytes(narrow(text)).empty());
}

TEST(WaveManagerOpen, TheAnswersChooseTheSlot) {
  testsupport::TempDir dir;
  const CString path = writeCxc(dir, "in.cxc");
  // Slots are offered in the order active, control, result. The first empty one is taken without a
  // question, and each filled one is asked about until a Yes. With active alone present, No leads
  // straight to slot 1 after one question. With all three filled, three times No falls back to
  // slot 0.
  struct Case {
    bool present[3];
    std::vector<int> answers;
    int slot;
    std::vector<CString> questions;
  } cases[] = {
      {{false, false, false}, {}, 0, {}},
      {{true, false, false}, {IDNO}, 1, {"Set as Active?!"}},
      {{true, false, false}, {IDYES}, 0, {"Set as Active?!"}},
      {{true, true, false}, {IDNO, IDNO}, 2, {"Set as Active?!", "Set as Control?!"}},
      {{true, true, true}, {IDNO, IDNO, IDYES}, 2, {"Set as Active?!", "Set as Control?!", "Set as Act-Control?!"}},
      {{true, true, true}, {IDNO, IDNO, IDNO}, 0, {"Set as Active?!", "Set as Control?!", "Set as Act-Control?!"}},
  };
  for (const Case& c : cases) {
    testsupport::MessageBoxRecorder boxes(IDNO);
    testsupport::FileDialogScript files;
    CSnsCohFaceqv face;
    for (int k = 0; k < 3; ++k) {
      if (c.present[k]) face.setCohData(makeData("Old", 3, 2), k);
    }
    // Where no dataset is present the current class stays -1, as in a new package.
    face.currentKind = c.present[0] ? 0 : -1;
    ASSERT_EQ(face.showDlgSnsCohManager(nullptr), 1);
    // Drops whatever opening the manager showed, so that the texts compared below are those of the
    // open command.
    boxes.clear();
    for (int a : c.answers) boxes.answer(a);
    files.choose(path);
    // Both pointers are kept as addresses for comparison. The replaced dataset no longer belongs
    // to the package after the command, so neither pointer may be followed from then on.
    CSnsCohDataqv* before = face.manager()->m_listPairs.m_pDataset;
    CSnsCohDataqv* replaced = face.cohData[c.slot];
    const int kind = face.currentKind;
    command(*face.manager(), W::ID_OPEN_CXC);
    EXPECT_EQ(boxes.texts(), c.questions) << c.slot;
    // Neither the current class nor the pair list's dataset follows the new dataset; the list
    // lets go only of a dataset that was replaced.
    EXPECT_EQ(face.currentKind, kind) << c.slot;
    // Active present and Yes: the list shows slot 0, which is replaced, so null is expected.
    // Active present and No: the file goes to slot 1, and the list stays on slot 0. With an empty
    // package the list had nothing before and has nothing after.
    EXPECT_EQ(face.manager()->m_listPairs.m_pDataset, before && before == replaced ? nullptr : before) << c.slot;
    ASSERT_NE(face.cohData[c.slot], nullptr);
    EXPECT_EQ(face.cohData[c.slot]->name, "FromFile") << c.slot;
    // The old datasets have two slices, so four can only come from the file.
    EXPECT_EQ(face.cohData[c.slot]->timeTotal, 4);
    // The pair list never keeps a replaced dataset.
    CSnsCohDataqv* bound = face.manager()->m_listPairs.m_pDataset;
    // Whatever the list is bound to must be one of the three datasets the package holds now.
    if (bound) EXPECT_TRUE(bound == face.cohData[0] || bound == face.cohData[1] || bound == face.cohData[2]);
  }
}

TEST(WaveManagerOpen, ACancelledOrBrokenFilePlacesNothing) {
  testsupport::TempDir dir;
  const CString good = writeCxc(dir, "in.cxc");
  const CString cut = truncatedCopy(dir, good);
  const CString garbage = garbageFile(dir);
  for (const CString& choice : {CString(), cut, garbage, dir.file("missing.cxc")}) {
    // The default answer is Yes, so if the question about the active slot came up after a failed
    // read, the old dataset would be replaced and the checks below would fail.
    testsupport::MessageBoxRecorder boxes(IDYES);
    testsupport::FileDialogScript files;
    CSnsCohFaceqv face;
    face.setCohData(makeData("Old", 3, 2), 0);
    face.currentKind = 0;
    ASSERT_EQ(face.showDlgSnsCohManager(nullptr), 1);
    CSnsCohDataqv* old = face.cohData[0];
    if (choice.IsEmpty())
      files.cancel();
    else
      files.choose(choice);
    command(*face.manager(), W::ID_OPEN_CXC);
    // The same address as before the command: the dataset was neither replaced nor reloaded.
    EXPECT_EQ(face.cohData[0], old) << narrow(choice);
    EXPECT_EQ(face.cohData[0]->name, "Old");
    EXPECT_EQ(face.cohData[1], nullptr);
    EXPECT_EQ(face.cohData[2], nullptr);
    EXPECT_EQ(rowsOf(*face.manager(), W::IDC_CLASS_LIST), 1);
    // Messages about the broken file are allowed. The slot question is not, as it may come only
    // once a dataset has been read.
    for (const CString& text : boxes.texts()) EXPECT_NE(text, "Set as Active?!");
  }
}

TEST_F(WaveManager, ARunningComputationLocksTheDataCommands) {
  testsupport::TempDir dir;
  testsupport::FileDialogScript files;
  bool running = true;
  // The flag is captured by reference, so clearing it further down ends the run for the manager
  // without setting a new callback.
  face.busyCheck = [&running] { return running; };
  const CString path = writeCxc(dir, "in.cxc");
  // A valid file is ready. If the open command got past the lock it would ask for it, and the
  // request count below would no longer be 0.
  files.choose(path);
  boxes.clear();
  for (int id : {W::IDC_ACT_CTL, W::IDC_ACCUM_TIME, W::IDC_DELETE, W::IDC_APPLY}) clickButton(*dlg, id);
  for (UINT id : {W::ID_ZERO_DIAGONAL, W::ID_SET_NAME, W::ID_OPEN_CXC}) command(*dlg, id);
  // Four buttons and three menu commands give one refusal message each.
  EXPECT_EQ(boxes.count(), 7u);
  EXPECT_EQ(face.cohData[2], nullptr);
  ASSERT_NE(face.cohData[0], nullptr);
  // One check for each refused change: accumulating would leave 1 slice, zeroing the diagonal
  // would turn 110 into 0, and the name command would have asked for a new name.
  EXPECT_EQ(face.cohData[0]->timeTotal, 10);
  EXPECT_EQ(face.cohData[0]->getValue(0, 1, 1), 110.0);
  EXPECT_EQ(face.cohData[0]->name, "Act");
  EXPECT_EQ(files.requests().size(), 0u);
  // Once the run has finished the commands work again.
  running = false;
  // The same button that was refused above now deletes the active dataset.
  clickButton(*dlg, W::IDC_DELETE);
  EXPECT_EQ(face.cohData[0], nullptr);
}

TEST_F(WaveManager, ADatasetRemovedBehindTheWindowIsNeverRead) {
  clickListRow(*dlg, W::IDC_CLASS_LIST, 1);
  ASSERT_EQ(dlg->m_listPairs.m_pDataset, face.cohData[1]);
  // Deletes through the package, so the window is not told and its pair list still has the old
  // address.
  face.deleteCohDataset(1);
  // Each of these has to find out that the bound dataset no longer belongs to the package before
  // using it. Afterwards the list is unbound and empty, and the class list shows the active
  // dataset alone.
  for (int id : {W::IDC_NEXT, W::IDC_PREVIOUS, W::IDC_UPDATE}) clickButton(*dlg, id);
  typeInto(*dlg, W::IDC_SELECT_START, "2");
  EXPECT_EQ(dlg->m_listPairs.m_pDataset, nullptr);
  EXPECT_EQ(rowsOf(*dlg, W::IDC_PAIR_LIST), 0);
  EXPECT_EQ(columnOf(*dlg, W::IDC_CLASS_LIST, 0), (std::vector<CString>{"Act"}));
}

// Over the bar, and while it is dragged, the pointer is the manager's own splitter cursor
// (a cursor that was never made would leave no pointer at all); off it the dialog's own.
TEST_F(WaveManager, TheSplitterShowsItsOwnCursor) {
  CRect bar;
  // The rectangle comes in screen coordinates, while the mouse messages below need the dialog's
  // client coordinates.
  dlg->m_splitter.GetWindowRect(&bar);
  dlg->ScreenToClient(&bar);
  const CPoint p = bar.CenterPoint();
  dlg->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
  ASSERT_TRUE(dlg->m_overSplitter);
  // Sent by hand, since no real pointer moves in the test. The window normally gets this message
  // with the hit-test code and the mouse message packed in lParam.
  dlg->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(dlg->GetSafeHwnd()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  const HCURSOR shown = afxui::cursorOf(*dlg);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(afxui::cursorId(shown), static_cast<UINT>(W::IDC_SPLIT_CURSOR));
  // The button is released first, so that the drag is over before the pointer moves 40 pixels to
  // the left of the bar.
  dlg->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
  dlg->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(bar.left - 40, p.y));
  EXPECT_FALSE(dlg->m_overSplitter);
}

TEST(WaveManagerSplitter, EachListKeepsThirtyPixels) {
  // The class list is 100 pixels wide and the pair list 186. Moving by -70 leaves the left list 30
  // and -71 leaves 29. Moving by 156 leaves the right list 30 and 157 leaves 29. A move of 0
  // counts as not allowed, since nothing would change.
  const CRect classes(10, 0, 110, 100), pairs(114, 0, 300, 100);
  struct Case {
    int dx;
    bool allowed;
  } cases[] = {{-70, true}, {-71, false}, {156, true}, {157, false}, {0, false}, {5, true}};
  for (const Case& c : cases) EXPECT_EQ(W::splitterMoveAllowed(classes, pairs, c.dx), c.allowed) << c.dx;
}

// The group manager on three datasets "D0", "D1", "D2" (3 x 3, 10 slices), position 1 current.
class GroupManager : public ::testing::Test {
 protected:
  // The offsets 0, 1000 and 2000 make it clear from a value which dataset it came from. The
  // latencies differ in their start, so the list rows can be told apart as well.
  void SetUp() override {
    for (int i = 0; i < 3; ++i) {
      CSnsCohDataqv* d = makeData(("D" + std::to_string(i)).c_str(), 3, 10, 1000.0 * i);
      d->latencyStart = 0.1 * i;
      d->latencyEnd = 0.25;
      group.setCohData(d, i);
    }
    // The middle position is current, so neither the first nor the last dataset passes a check by
    // accident.
    group.currentPosition = 1;
    ASSERT_EQ(group.showDlgGroupCxcManager(nullptr), 1);
    dlg = group.manager();
    ASSERT_NE(dlg, nullptr);
  }
  void select(const std::vector<int>& rows) {
    // Index -1 addresses all rows, which clears any earlier selection. An empty vector therefore
    // leaves nothing selected.
    dlg->m_list.SetItemState(-1, 0, LVIS_SELECTED);
    for (int r : rows) dlg->m_list.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
  }
  testsupport::MessageBoxRecorder boxes;
  CGroupMeegCxcFaceqv group;
  G* dlg = nullptr;
};

TEST_F(GroupManager, ListsEveryDataset) {
  EXPECT_TRUE(dlg->IsWindowVisible());
  EXPECT_EQ(columnOf(*dlg, G::IDC_LIST, 0), (std::vector<CString>{"D0", "D1", "D2"}));
  // The dataset at the current position is marked "Active", the others "Layer".
  EXPECT_EQ(columnOf(*dlg, G::IDC_LIST, 1), (std::vector<CString>{"Layer", "Active", "Layer"}));
  EXPECT_EQ(columnOf(*dlg, G::IDC_LIST, 2), (std::vector<CString>{"Hide", "Hide", "Hide"}));
  group.datasets[0]->selectStart = 2;
  group.datasets[0]->selectEnd = 5;
  clickButton(*dlg, G::IDC_APPLY);
  EXPECT_EQ(cellOf(*dlg, G::IDC_LIST, 0, 3), "10: (2->5");
  // The latencies are kept in seconds and shown in milliseconds.
  EXPECT_EQ(cellOf(*dlg, G::IDC_LIST, 2, 4), "200.000->250.000");
  EXPECT_EQ(cellOf(*dlg, G::IDC_LIST, 0, 5), "0.100->1.000");
  CString title;
  dlg->GetWindowText(title);
  EXPECT_EQ(title, "Active:D1");
  // The colour swatch takes the basic colour of the current dataset.
  EXPECT_EQ(dlg->m_swatchColour, group.datasets[1]->basicColour);
}

TEST_F(GroupManager, SelectingARowMakesItCurrentAndWithSelectTheOnlyShown) {
  // All three are made visible first, so that the later click has something to hide.
  clickButton(*dlg, G::IDC_SHOW_ALL);
  for (CSnsCohDataqv* d : group.datasets) EXPECT_TRUE(d->shown);
  EXPECT_EQ(columnOf(*dlg, G::IDC_LIST, 2), (std::vector<CString>{"Show", "Show", "Show"}));
  // With this box ticked, a click on a row also hides the other datasets and leaves the clicked
  // one shown.
  testsupport::setChecked(*dlg, G::IDC_SELECT, 1);
  clickListRow(*dlg, G::IDC_LIST, 0);
  EXPECT_EQ(group.currentPosition, 0);
  EXPECT_TRUE(group.datasets[0]->shown);
  EXPECT_FALSE(group.datasets[1]->shown);
  EXPECT_FALSE(group.datasets[2]->shown);
  clickButton(*dlg, G::IDC_HIDE_ALL);
  for (CSnsCohDataqv* d : group.datasets) EXPECT_FALSE(d->shown);
}

TEST_F(GroupManager, ShowActiveAndSelectHideWorkOnTheSelectedRows) {
  select({0, 2});
  command(*dlg, G::ID_SHOW);
  EXPECT_TRUE(group.datasets[0]->shown);
  EXPECT_FALSE(group.datasets[1]->shown);
  EXPECT_TRUE(group.datasets[2]->shown);
  select({0, 2});
  command(*dlg, G::ID_ACTIVE);
  // With rows 0 and 2 selected, the last selected one ends up current.
  EXPECT_EQ(group.currentPosition, 2);
  select({2});
  // Hides the selected row 2. Dataset 0 was shown by the earlier command, is not selected now and
  // stays visible.
  command(*dlg, G::ID_SELECT_HIDE);
  EXPECT_FALSE(group.datasets[2]->shown);
  EXPECT_TRUE(group.datasets[0]->shown);
}

TEST_F(GroupManager, ColoursAreChosenForEachSelectedDatasetOrTheCurrentOne) {
  {
    // Each script lives in its own block, so one is gone before the next takes over the colour
    // dialog.
    testsupport::ColorDialogScript colours;
    colours.choose(RGB(1, 2, 3));
    // Cancelling leaves dataset 1 with the colour it had and does not end the round: the dialog
    // still opens for dataset 2, which gives three requests in all.
    colours.cancel();
    colours.choose(RGB(7, 8, 9));
    select({0, 1, 2});
    command(*dlg, G::ID_EXCIT_COLOUR);
    EXPECT_EQ(colours.initialColors().size(), 3u);
    EXPECT_EQ(group.datasets[0]->activeColour, RGB(1, 2, 3));
    EXPECT_EQ(group.datasets[1]->activeColour, RGB(255, 0, 0));
    EXPECT_EQ(group.datasets[2]->activeColour, RGB(7, 8, 9));
  }
  {
    testsupport::ColorDialogScript colours;
    colours.choose(RGB(10, 20, 30));
    // With nothing selected the command falls back to the current dataset.
    select({});
    group.currentPosition = 1;
    command(*dlg, G::ID_BASIC_COLOUR);
    // The dialog starts from the dataset's present colour, and there is one request because one
    // dataset is concerned.
    EXPECT_EQ(colours.initialColors(), (std::vector<COLORREF>{RGB(255, 125, 125)}));
    EXPECT_EQ(group.datasets[1]->basicColour, RGB(10, 20, 30));
    EXPECT_EQ(dlg->m_swatchColour, RGB(10, 20, 30));
  }
  {
    testsupport::ColorDialogScript colours;
    colours.choose(RGB(0, 0, 9));
    select({2});
    command(*dlg, G::ID_INHIBIT_COLOUR);
    EXPECT_EQ(group.datasets[2]->suppressiveColour, RGB(0, 0, 9));
  }
}

TEST_F(GroupManager, DeleteRemovesTheFirstSelectedDatasetOnly) {
  select({1, 2});
  // Rows 1 and 2 are selected, yet just D1 goes, and D2 moves up to position 1.
  command(*dlg, G::ID_DELETE);
  ASSERT_EQ(group.getTotalCohDataset(), 2);
  EXPECT_EQ(columnOf(*dlg, G::IDC_LIST, 0), (std::vector<CString>{"D0", "D2"}));
  select({});
  // Without a selection nothing is deleted. There is no fallback to the current dataset here,
  // unlike with the colours.
  command(*dlg, G::ID_DELETE);
  EXPECT_EQ(group.getTotalCohDataset(), 2);
}

TEST_F(GroupManager, AverageAndSummaryAppendTheirResults) {
  command(*dlg, G::ID_AVERAGE_ALL);
  ASSERT_EQ(group.getTotalCohDataset(), 4);
  EXPECT_EQ(cellOf(*dlg, G::IDC_LIST, 3, 0), "Average3 Result");
  EXPECT_EQ(cellOf(*dlg, G::IDC_LIST, 3, 1), "Layer");
  // Mean of the offsets 0, 1000 and 2000 on cell (0, 1) at slice 2.
  EXPECT_DOUBLE_EQ(group.datasets[3]->getValue(2, 0, 1), 1012.0);
  command(*dlg, G::ID_SUMMARY_ALL);
  // The summary adds three datasets after the four already there, and the list has to follow.
  EXPECT_EQ(group.getTotalCohDataset(), 7);
  EXPECT_EQ(rowsOf(*dlg, G::IDC_LIST), 7);
}

TEST_F(GroupManager, StatisticsChangeNameAndTheStoredOptions) {
  clickButton(*dlg, G::IDC_STATISTICS);
  ASSERT_NE(dlg->info()->window(), nullptr);
  // Position 1 is current, so the text is that of D1.
  EXPECT_EQ(dlg->info()->getInfo(), group.datasets[1]->getStatistics());

  testsupport::DialogScript script;
  script.then([](CDialog& input) {
    typeInto(input, IDC_INPUT_STRING, "Named");
    clickButton(input, IDOK);
  });
  command(*dlg, G::ID_CHANGE_NAME);
  EXPECT_EQ(group.datasets[1]->name, "Named");
  EXPECT_EQ(cellOf(*dlg, G::IDC_LIST, 1, 0), "Named");

  command(*dlg, G::ID_GRAPH_THRESHOLD);
  command(*dlg, G::ID_GRAPH_DIRECTION);
  command(*dlg, G::ID_GRAPH_PRECISE);
  EXPECT_EQ(dlg->m_graphThreshold, 0);
  EXPECT_EQ(dlg->m_graphDirection, 1);
  EXPECT_EQ(dlg->m_graphPrecise, 0);

  // Exit hides the window. The next request has to bring back the same one rather than make a
  // second.
  command(*dlg, G::ID_EXIT);
  EXPECT_FALSE(dlg->IsWindowVisible());
  ASSERT_EQ(group.showDlgGroupCxcManager(nullptr), 1);
  EXPECT_EQ(group.manager(), dlg);
  EXPECT_TRUE(dlg->IsWindowVisible());
}

TEST_F(GroupManager, FileCommandsSaveOpenAndRefuseBrokenFiles) {
  testsupport::TempDir dir;
  testsupport::FileDialogScript files;
  const CString path = dir.file("d1.cxc");
  files.choose(path);
  command(*dlg, G::ID_SAVE_CXC);
  files.choose(path);
  command(*dlg, G::ID_OPEN_CXC);
  ASSERT_EQ(group.getTotalCohDataset(), 4);
  // The opened dataset is appended after the three existing ones and replaces none, so it is
  // compared at position 3 with the one saved from position 1.
  EXPECT_TRUE(cohtest::sameValues(*group.datasets[1], *group.datasets[3]));
  EXPECT_EQ(cellOf(*dlg, G::IDC_LIST, 3, 0), "D1");

  const CString cut = truncatedCopy(dir, path);
  const CString garbage = garbageFile(dir);
  // Three outcomes in a row for the three runs of the loop: cancelled, cut short and not an
  // archive. None of them may add a dataset.
  files.cancel();
  files.choose(cut);
  files.choose(garbage);
  for (int i = 0; i < 3; ++i) command(*dlg, G::ID_OPEN_CXC);
  EXPECT_EQ(group.getTotalCohDataset(), 4);
  EXPECT_EQ(rowsOf(*dlg, G::IDC_LIST), 4);

  const CString text = dir.file("d1.txt");
  files.choose(text);
  command(*dlg, G::ID_EXPORT_CXC);
  EXPECT_FALSE(testsupport::readFileBytes(narrow(text)).empty());

  // Without a current dataset nothing is asked or written.
  group.currentPosition = 9;
  // The script has already recorded the earlier dialogs, so the check compares with the number so
  // far rather than with 0.
  const size_t asked = files.requests().size();
  command(*dlg, G::ID_SAVE_CXC);
  command(*dlg, G::ID_EXPORT_CXC);
  EXPECT_EQ(files.requests().size(), asked);
}

TEST_F(GroupManager, ARunningComputationLocksTheDataCommands) {
  testsupport::FileDialogScript files;
  group.busyCheck = [] { return true; };
  // A row is selected so that Delete would have a target. Its refusal then comes from the running
  // computation and not from an empty selection.
  select({0});
  boxes.clear();
  for (UINT id : {G::ID_DELETE, G::ID_AVERAGE_ALL, G::ID_SUMMARY_ALL, G::ID_OPEN_CXC, G::ID_CHANGE_NAME}) command(*dlg, id);
  // One refusal message for each of the five commands.
  EXPECT_EQ(boxes.count(), 5u);
  EXPECT_EQ(group.getTotalCohDataset(), 3);
  EXPECT_EQ(files.requests().size(), 0u);
}

TEST_F(GroupManager, TheContextMenuTicksShowAndRunsItsCommand) {
  std::vector<afxui::PopupMenuRequest> shown;
  // Takes the place of the real menu: it records the request and returns the Show id as if the
  // user had picked that entry. The request is copied, so its entries can still be read after the
  // menu has closed.
  afxui::PopupMenuHandler previous = afxui::setPopupMenuHandler([&shown](const afxui::PopupMenuRequest& r) {
    shown.push_back(r);
    return static_cast<UINT>(G::ID_SHOW);
  });
  select({2});
  dlg->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(dlg->m_list.GetSafeHwnd()), MAKELPARAM(20, 30));
  // Put back before the first ASSERT. A failed one leaves the test at once, and the handler refers
  // to a local vector that would then be gone.
  afxui::setPopupMenuHandler(previous);
  ASSERT_EQ(shown.size(), 1u);
  std::vector<CString> texts;
  bool showTicked = false;
  for (const afxui::PopupMenuEntry& e : shown[0].entries) {
    // Separators are skipped, so the texts compared below are those of the commands.
    if (e.separator) continue;
    texts.push_back(e.text);
    if (e.id == G::ID_SHOW) showTicked = e.checked;
  }
  EXPECT_EQ(texts, (std::vector<CString>{"Delete", "Show", "Active", "Select Hide", "Change Name"}));
  EXPECT_TRUE(showTicked);
  // The id returned by the handler was carried out on the selected row 2 and on no other.
  EXPECT_TRUE(group.datasets[2]->shown);
  EXPECT_FALSE(group.datasets[0]->shown);
}

}  // namespace
