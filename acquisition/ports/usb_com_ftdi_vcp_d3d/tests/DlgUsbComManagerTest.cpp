// The USB COM manager on converters under a fake device tree: the question on an empty facade,
// the rows and the selection, searches with and without opening, the close-all rule for records
// a driver holds, the facade's openers and the list's margins.
#include "acquisition/ports/usb_com_ftdi_vcp_d3d/DlgUsbComManager.h"

#include "UsbComTestTree.h"
#include "acquisition/ports/usb_com_ftdi_vcp_d3d/FaceFtdiCdm.h"
#include "afxui/ScreenGrab.h"
#include "afxui/UserInput.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using D = CDlgUsbComManager;
using testsupport::cellOf;
using testsupport::rowsOf;
using testsupport::textOf;

namespace {

// Puts the library's own dialog calls back after the facade (and a modeless dialog it made) is
// gone.
struct CallsRemoved {
  ~CallsRemoved() { CDlgUsbComManager::installAsFacadeManager(); }
};

// Runs the dialog against fake converters, with message boxes recorded and answered from a queue.
// The members are destroyed in reverse order, so dlg goes before the face it points to; keep that
// order when adding members.
class UsbComManager : public UsbComTree {
 protected:
  // Declared first so that it is destroyed last of these members, after dlg and face.
  CallsRemoved callsRemoved;
  // Plugs in three converters whose order in lines matches their list rows. Only the middle one
  // has its own description, so a cell or label taken from the wrong record shows up. Their COM
  // numbers are 3, 4 and 5, which also differ from the row numbers.
  void addThree() {
    lines.push_back(addFake("ttyUSB0", "1", "A600AAAA"));
    lines.push_back(addFake("ttyUSB1", "2", "A600BBBB", "USB <-> Serial"));
    lines.push_back(addFake("ttyUSB2", "3", "A600CCCC"));
    alias("ttyUSB0", 3);
    alias("ttyUSB1", 4);
    alias("ttyUSB2", 5);
  }
  // The dialog made modeless on the facade; the search question answered `answer`.
  void open(int answer) {
    // The answer must be queued before Create, because creating the dialog on an empty facade
    // already asks the search question.
    boxes.answer(answer);
    dlg.m_pFace = &face;
    dlg.m_nModal = 0;
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(dlg.Create(D::IDD));
  }
  // The icon index of every row as the list shows it now: 0 for a closed record, 1 for an open
  // one. It can lag behind the ports until the list is refilled.
  std::vector<int> images() {
    std::vector<int> out;
    for (int r = 0; r < dlg.m_list.GetItemCount(); ++r) out.push_back(dlg.m_list.GetItemImage(r));
    return out;
  }
  // Asks the fake lines rather than the records, so the tests see what really happened to the
  // ports, whatever the dialog displays.
  std::vector<bool> opened() const {
    std::vector<bool> out;
    for (const auto& l : lines) out.push_back(l->opened());
    return out;
  }
  void command(UINT id) { EXPECT_TRUE(afxui::input::chooseMenuCommand(dlg, id)); }

  testsupport::MessageBoxRecorder boxes;
  std::vector<std::shared_ptr<comm::testing::FakeLineState>> lines;
  CFaceFtdiCdmqv face;
  D dlg;
};

}  // namespace

TEST_F(UsbComManager, AnEmptyFacadeAsksToSearchAndNoLeavesTheListEmpty) {
  addThree();
  open(IDNO);
  // Asserted rather than expected, since last() on the next line needs a recorded box.
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Find USB Com devices?"));
  EXPECT_EQ(rowsOf(dlg, D::kIdList), 0);
  EXPECT_EQ(face.size(), 0);
  CString caption;
  dlg.GetWindowText(caption);
  EXPECT_EQ(caption, CString("USB Com Manager"));
  EXPECT_EQ(textOf(dlg, IDOK), CString("Exit"));
  EXPECT_EQ(afxui::input::columnHeadings(dlg, D::kIdList),
            (std::vector<CString>{"Name", "SN", "Dsc", "Com", "ChipID", "DvcID", "LocID", "DvcType", "ComType", "Vid",
                                  "Pid", "Flag"}));
  EXPECT_EQ(opened(), (std::vector<bool>{false, false, false}));
}

TEST_F(UsbComManager, RowsShowTheRecordsAndASelectionNamesItsPort) {
  addThree();
  open(IDYES);
  EXPECT_EQ(opened(), (std::vector<bool>{false, false, false})) << "the search opens nothing";
  ASSERT_EQ(rowsOf(dlg, D::kIdList), 3);
  // Spot checks by row and column, counted from 0 in the heading order. Column 5 joins the two USB
  // IDs in one number: vendor 0x0403 in the upper 16 bits and product 0x6001 in the lower 16 give
  // 0x04036001.
  struct Cell {
    int row, column;
    const char* text;
  } cells[] = {{0, 0, "1"},          {1, 0, "2"},        {2, 0, "3"},         {0, 1, "A600AAAA"},
               {1, 2, "USB <-> Serial"}, {0, 3, "COM3"}, {2, 3, "COM5"},      {0, 5, "0x04036001"}};
  for (const Cell& c : cells) EXPECT_EQ(cellOf(dlg, D::kIdList, c.row, c.column), CString(c.text)) << c.row << "," << c.column;
  EXPECT_EQ(images(), (std::vector<int>{0, 0, 0}));
  // Each record remembers its own row, which links the list and the facade in the other direction.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(face.getUsbCom(i)->m_nListRow, i);

  testsupport::clickListRow(dlg, D::kIdList, 1);
  CString caption;
  dlg.GetWindowText(caption);
  EXPECT_EQ(caption, CString("USB to ComManager => \\\\.\\COM4"));  // the record's COM port name as it stands
  EXPECT_EQ(face.getPortIdCurrent(), 1);
  EXPECT_EQ(textOf(dlg, D::kIdDescription), CString("USB <-> Serial"));
  EXPECT_EQ(dlg.selected(), face.getUsbCom(1));

  // Open and close the selected one; the rows follow on the next refill.
  command(D::kIdOpenSelect);
  EXPECT_EQ(opened(), (std::vector<bool>{false, true, false}));
  // The icons are read only after this refill, because opening the selected port changes the port
  // and not yet the row.
  testsupport::clickButton(dlg, D::kIdUpdate);
  EXPECT_EQ(images(), (std::vector<int>{0, 1, 0}));
  command(D::kIdCloseSelect);
  EXPECT_EQ(opened(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(boxes.count(), 1u) << "only the search question";
}

TEST_F(UsbComManager, CloseAllPortsLeavesTheRecordsADriverHoldsOpen) {
  addThree();
  open(IDYES);
  command(D::kIdOpenAll);
  EXPECT_EQ(opened(), (std::vector<bool>{true, true, true}));
  // Read without pressing the update button first, so opening all has to refill the rows itself.
  EXPECT_EQ(images(), (std::vector<int>{1, 1, 1}));
  // An open device was asked for its vendor and product.
  EXPECT_EQ(cellOf(dlg, D::kIdList, 2, 9), CString("0x0403"));
  EXPECT_EQ(cellOf(dlg, D::kIdList, 2, 10), CString("0x6001"));
  // A second owner of record 0. Closing all empties the facade's list, but this reference keeps
  // the record and its open device alive.
  const UsbComRecord held = face.holdUsbCom(0);  // a driver's record
  // Row 2 is selected on purpose: the selection must be dropped together with its record, or the
  // dialog would keep a pointer to a destroyed object.
  testsupport::clickListRow(dlg, D::kIdList, 2);
  ASSERT_NE(dlg.selected(), nullptr);

  command(D::kIdCloseAll);
  EXPECT_EQ(face.size(), 0);
  EXPECT_EQ(rowsOf(dlg, D::kIdList), 0);
  EXPECT_EQ(dlg.selected(), nullptr);
  EXPECT_EQ(opened(), (std::vector<bool>{true, false, false}));
  ASSERT_NE(held->m_ftHandle, nullptr);
  EXPECT_STREQ(held->m_szSerialNumber, "A600AAAA");

  boxes.clear();
  // With the selection gone, the command has to end in a message instead of using a record.
  command(D::kIdOpenSelect);
  EXPECT_EQ(boxes.last(), CString("Please open and select a port first!"));
}

TEST_F(UsbComManager, FindDeviceArrayOpensOnlyWithOpenFoundDevice) {
  addThree();
  open(IDNO);
  // The check box alone decides whether the same command opens what it finds; this first run is
  // the closed case.
  testsupport::setChecked(dlg, D::kIdOpenFound, 0);
  command(D::kIdFindArray);
  EXPECT_EQ(rowsOf(dlg, D::kIdList), 3);
  EXPECT_EQ(images(), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(opened(), (std::vector<bool>{false, false, false}));

  testsupport::setChecked(dlg, D::kIdOpenFound, 1);
  boxes.clear();
  // The list now holds three records, so the next search asks before replacing them, and the
  // answer has to be waiting. Three rows afterwards, not six, show that the old records were
  // replaced and not added to.
  boxes.answer(IDYES);
  command(D::kIdFindArray);
  EXPECT_EQ(boxes.last(), CString("Clean old devices?"));
  EXPECT_EQ(rowsOf(dlg, D::kIdList), 3);
  EXPECT_EQ(images(), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(opened(), (std::vector<bool>{true, true, true}));
}

TEST_F(UsbComManager, TheListKeepsATenPixelMarginOnResize) {
  addThree();
  open(IDYES);
  testsupport::resizeClient(dlg, 400, 300);
  CRect r;
  dlg.m_list.GetWindowRect(&r);
  // GetWindowRect gives screen coordinates; they are converted so that right and bottom can be
  // compared with the client size: 400 - 10 = 390 and 300 - 10 = 290.
  dlg.ScreenToClient(&r);
  EXPECT_EQ(r.right, 390);
  EXPECT_EQ(r.bottom, 290);
  // A second, larger size shows that the margin follows the client area in both directions: 700 -
  // 10 = 690 and 420 - 10 = 410.
  testsupport::resizeClient(dlg, 700, 420);
  dlg.m_list.GetWindowRect(&r);
  dlg.ScreenToClient(&r);
  EXPECT_EQ(r.right, 690);
  EXPECT_EQ(r.bottom, 410);
}

TEST_F(UsbComManager, TheFacadesOpenersShowTheDialog) {
  addThree();
  CDlgUsbComManager::installAsFacadeManager();
  // The records are found beforehand, so the dialogs opened below have no reason to ask the search
  // question; the box count of 0 at the end relies on this.
  ASSERT_EQ(face.findOpenAllDvcPortAllInfo(0), 3);
  testsupport::DialogScript script;
  // The steps are scripted before the modal call, because that call returns only once the dialog
  // has been closed.
  script.then([](CDialog& d) {
    EXPECT_EQ(textOf(d, IDOK), CString("Connect"));
    testsupport::clickListRow(d, D::kIdList, 1);
    testsupport::clickButton(d, IDOK);
  });
  // Confirming with OK returns the record of the clicked row, here row 1; leaving with Cancel, as
  // scripted next, returns null.
  EXPECT_EQ(face.showDlgUsbComManagerModal(), face.getUsbCom(1));
  script.then([](CDialog& d) { testsupport::clickButton(d, D::kIdCancel); });
  EXPECT_EQ(face.showDlgUsbComManagerModal(), nullptr);

  CDlgUsbComManager* modeless = face.showDlgUsbComManagerStd();
  ASSERT_NE(modeless, nullptr);
  EXPECT_TRUE(modeless->IsWindowVisible());
  EXPECT_EQ(textOf(*modeless, IDOK), CString("Exit"));
  EXPECT_EQ(face.showDlgUsbComManagerStd(), modeless) << "one modeless dialog per facade";
  EXPECT_EQ(boxes.count(), 0u);
}

// Every call of the modeless opener makes the dialog the facade's modeless manager again, shows
// it, names its OK button "Exit", brings it to the foreground and refills its list.
TEST_F(UsbComManager, TheModelessManagerIsMadeCurrentOnEveryCall) {
  addThree();
  CDlgUsbComManager::installAsFacadeManager();
  ASSERT_EQ(face.findOpenAllDvcPortAllInfo(0), 3);
  // A second top-level window that can take the foreground away, without which the return of the
  // manager to the front could not be observed.
  CWnd other;
  ASSERT_TRUE(other.CreateEx(0, nullptr, u"other", WS_POPUP, 0, 0, 80, 60, nullptr, 0));
  other.ShowWindow(SW_SHOW);
  CDlgUsbComManager* m = face.showDlgUsbComManagerStd();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->GetParent(), nullptr);
  // Messages are pumped while waiting, since a change of the foreground window need not be visible
  // as soon as the call returns.
  EXPECT_TRUE(testsupport::pumpUntil([&] { return afxui::foregroundWindow() == m->GetSafeHwnd(); }));
  // Hidden behind another window, made modal, without its facade, a row gone.
  m->ShowWindow(SW_HIDE);
  other.SetForegroundWindow();
  ASSERT_TRUE(testsupport::pumpUntil([&] { return afxui::foregroundWindow() == other.GetSafeHwnd(); }));
  // From here each property that the opener must restore is spoiled by hand: the button text, the
  // modal flag, the facade pointer and the list. Deleting one row leaves two, so the three rows
  // expected later prove a real refill.
  m->SetDlgItemText(IDOK, CString("Connect"));
  m->m_nModal = 1;
  m->m_pFace = nullptr;
  m->m_list.DeleteItem(0);
  EXPECT_EQ(face.showDlgUsbComManagerStd(), m);
  EXPECT_TRUE(m->IsWindowVisible());
  EXPECT_TRUE(testsupport::pumpUntil([&] { return afxui::foregroundWindow() == m->GetSafeHwnd(); }));
  EXPECT_EQ(textOf(*m, IDOK), CString("Exit"));
  EXPECT_EQ(m->m_nModal, 0);
  EXPECT_EQ(m->m_pFace, &face);
  EXPECT_EQ(rowsOf(*m, D::kIdList), 3);
  other.DestroyWindow();
  EXPECT_EQ(boxes.count(), 0u);
}
