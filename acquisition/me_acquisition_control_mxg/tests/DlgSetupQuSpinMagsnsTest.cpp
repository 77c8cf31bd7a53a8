// The QuSpin setup dialog driven offscreen: the 17-column list with its first-fill and refresh
// texts and cell colours, the stepping through queued states, the title counter and start-up
// stage, selection, menu options, and the commands reaching QZFM peers.
#include "acquisition/me_acquisition_control_mxg/DlgSetupQuSpinMagsns.h"

#include "QuSpinDriverRig.h"

#include "acquisition/me_acquisition_control_mxg/MfcListMagsns.h"
#include "acquisition/me_acquisition_control_mxg/QuSpinDevice.h"
#include "acquisition/me_acquisition_control_mxg/QuSpinDriverqv.h"
#include "afxui/Menu.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using D = CDlgSetupQuSpinMagsns;
using testsupport::cellOf;
using testsupport::rowsOf;
using testsupport::textOf;

constexpr int kList = D::kIdList;

// SendMessage returns after the handler has run, so a test can check its effects on the next line.
// The zero high word is what a menu choice or button click carries.
void command(CWnd& dlg, UINT id) { dlg.SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); }

// Gathers the shown texts of one row, left to right, so that a whole row can be compared in a
// single expectation.
std::vector<CString> rowOf(CWnd& dlg, int row) {
  std::vector<CString> out;
  for (int c = 0; c < magsnslist::kColumns; ++c) out.push_back(cellOf(dlg, kList, row, c));
  return out;
}

// A driver with hand-made sensor records (no ports): sensor 0 has the first table geometry
// and a description, the others neither.
struct PortlessDriver {
  // Three records are enough to tell a sensor with geometry and description (0) from the fallback
  // texts of the others. getDevice(1) supplies the device record that addAcgSns needs.
  PortlessDriver() {
    for (int j = 0; j < 3; ++j) drv.m_arrSnsParam.Add(new QZFM4DTParamV1);
    drv.getDevice(1)->addAcgSns(0, drv.m_arrSnsParam[0]);
    drv.m_arrSnsParam[0]->m_sDescription = "QZFM-A1";
  }
  // A test may have put the address of its own thread there. It is cleared before drv is
  // destroyed, since the driver's destructor calls stopStatusReader and must not find that
  // pointer.
  ~PortlessDriver() { drv.m_pThreadStatus.store(nullptr); }
  QZFM4DTParamV1& sns(int i) { return *drv.m_arrSnsParam[static_cast<uint32_t>(i)]; }
  // Valid only after showDlgQuspinSetting has returned 1; until then m_pDlgSetup is null.
  D& dlg() { return *drv.m_pDlgSetup; }
  // Declared before drv, so it is destroyed after it and still records a message box raised while
  // the driver shuts down.
  testsupport::MessageBoxRecorder boxes;
  CQuSpinDriverqv drv;
};

// Opens the dialog on records that hold no reported state and checks the rows, the row numbers
// stored in the records, and the colours both as computed and as drawn.
TEST(QuSpinSetupDialog, ThreeSensorsNotYetReportedShowWaitTextsAndTheirColours) {
  PortlessDriver p;
  ASSERT_EQ(p.drv.showDlgQuspinSetting(nullptr, nullptr), 1);
  D& dlg = p.dlg();
  CString caption;
  dlg.GetWindowText(caption);
  EXPECT_EQ(caption, CString("Setup QuSpin Magnetic Sensors"));
  EXPECT_EQ(textOf(dlg, D::kIdSelected), CString("ZFM0"));
  EXPECT_EQ(magsnslist::columnTitles(),
            (std::vector<CString>{"Sensor", "SN", "M/S", "Laser On/Off", "Temp Lock", "Laser Lock", "FildZero On/Off",
                                  "Temp Error", "Temp CtlVtg", "Init Start", "B0(pT)", "By(pT)", "Bz(pT)", "Stream",
                                  "RTmsg", "CmtRsp", "COM #"}));
  for (int c = 0; c < magsnslist::kColumns; ++c) EXPECT_EQ(dlg.m_listMagsns.GetColumnWidth(c), 90) << c;
  ASSERT_EQ(rowsOf(dlg, kList), 3);
  // The 15 texts of columns 2 to 16, the same for each sensor. Together with the two texts in
  // `first` they make up the 17 columns of a row.
  const std::vector<CString> waits = {"Wait?", "Wait?", "Wait?", "Wait?", "Wait?", "Wait?", "Wait?", "Wait",
                                      "Wait?", "Wait?", "Wait?", "Stream Off?", "RtMsg?", "#CmtRsp?", "Not Open"};
  // Sensor 0 shows its geometry's name and its description. The others fall back to numbers
  // counted from 1, so index 1 gives "M#2" and "QZFM-0002".
  const std::vector<CString> first[] = {{"MLFP1", "QZFM-A1"}, {"M#2", "QZFM-0002"}, {"M#3", "QZFM-0003"}};
  for (int r = 0; r < 3; ++r) {
    SCOPED_TRACE(r);
    std::vector<CString> want = first[r];
    want.insert(want.end(), waits.begin(), waits.end());
    EXPECT_EQ(rowOf(dlg, r), want);
    // Filling the list also stores the row in the record, which ties a sensor to its line.
    EXPECT_EQ(p.sns(r).m_nListItem, r);
    EXPECT_EQ(dlg.m_listMagsns.GetItemImage(r), 0) << "not started";
  }
  const COLORREF bk = dlg.m_listMagsns.m_clrBk;
  // Indexed by column: only columns 2 to 8 have a colour of their own, here the ones for a state
  // not yet known, and the rest keep the list's background.
  const COLORREF want[magsnslist::kColumns] = {bk,
                                               bk,
                                               RGB(0, 0, 0),
                                               RGB(125, 125, 125),
                                               RGB(100, 100, 100),
                                               RGB(150, 150, 150),
                                               RGB(200, 220, 220),
                                               RGB(100, 120, 120),
                                               RGB(200, 220, 220),
                                               bk, bk, bk, bk, bk, bk, bk, bk};
  for (int c = 0; c < magsnslist::kColumns; ++c) EXPECT_EQ(dlg.m_listMagsns.OnGetCellBkColor(1, c), want[c]) << c;
  // Only rows 0 to 2 exist, so row 7 checks that the colour lookup copes with an index that has no
  // record.
  EXPECT_EQ(dlg.m_listMagsns.OnGetCellBkColor(7, 3), bk) << "a row without sensor";
  // The list draws its cells in those colours.
  for (int c : {2, 3, 6, 8}) EXPECT_EQ(testsupport::cellBackgroundOf(dlg, kList, 1, c), want[c]) << c;
  EXPECT_EQ(p.boxes.count(), 0u) << p.boxes.last().toUtf8();
}

// Calls cellBkColor directly on one record, without dialog or driver. Columns 2 to 6 are checked
// for the states 0, 1 and -1, columns 7 and 8 with histories of 100, 99, 1 and 0 values. The pair
// 99 and 100 marks the edge: the row with 99 still expects the green shades, the row with 100 the
// red ones.
TEST(QuSpinSetupDialog, CellColoursFollowStatesAndHistoryLengths) {
  QZFM4DTParamV1 s;
  const COLORREF bk = RGB(1, 2, 3);
  const struct {
    int state;
    std::size_t values;
    COLORREF c2, c3, c4, c5, c6, c7, c8;
  } cases[] = {
      {0, 100, RGB(255, 200, 0), RGB(255, 0, 0), RGB(255, 100, 100), RGB(255, 150, 150), RGB(255, 200, 200),
       RGB(255, 100, 100), RGB(255, 200, 200)},
      {1, 99, RGB(0, 255, 255), RGB(0, 255, 0), RGB(100, 255, 100), RGB(0, 255, 150), RGB(200, 255, 200),
       RGB(100, 255, 100), RGB(200, 255, 200)},
      {1, 1, RGB(0, 255, 255), RGB(0, 255, 0), RGB(100, 255, 100), RGB(0, 255, 150), RGB(200, 255, 200),
       RGB(100, 255, 100), RGB(200, 255, 200)},
      {-1, 0, RGB(0, 0, 0), RGB(125, 125, 125), RGB(100, 100, 100), RGB(150, 150, 150), RGB(200, 220, 220),
       RGB(100, 120, 120), RGB(200, 220, 220)},
  };
  for (const auto& c : cases) {
    // Gives each case its own number in a failure message: state 1 with 99 values reads 1099,
    // state -1 with none reads -1000.
    SCOPED_TRACE(c.state * 1000 + static_cast<int>(c.values));
    s.m_nSlave = s.m_nLaserOn = s.m_nTempLock = s.m_nLaserLock = s.m_nFieldZero = c.state;
    // The values are all alike, so a difference in colour cannot come from their size.
    s.m_vTempError.assign(c.values, 0.5);
    s.m_vTempCtlVtg.assign(c.values, 0.5);
    const COLORREF want[] = {c.c2, c.c3, c.c4, c.c5, c.c6, c.c7, c.c8};
    // The wanted colours start at column 2, so column 2 is want[0] and column 8 is want[6].
    for (int col = 2; col <= 8; ++col) EXPECT_EQ(magsnslist::cellBkColor(s, col, bk), want[col - 2]) << col;
    for (int col : {0, 1, 9, 16}) EXPECT_EQ(magsnslist::cellBkColor(s, col, bk), bk) << col;
  }
}

// While the status reader runs, each refresh shows the oldest queued values and then drops
// them: a laser history 1, 0, 1 reads "Laser On", "Laser Off", "Laser On", and the last stays.
TEST(QuSpinSetupDialog, RefreshStepsThroughQueuedValues) {
  PortlessDriver p;
  ASSERT_EQ(p.drv.showDlgQuspinSetting(nullptr, nullptr), 1);
  D& dlg = p.dlg();
  QZFM4DTParamV1& s = p.sns(1);
  // The front of each vector is the oldest value. The lengths differ on purpose: the laser needs
  // three refreshes to reach its last value, the slave state two, and the temperature lock has
  // just one from the start.
  s.m_vLaserOn = {1, 0, 1};
  s.m_vTempLock = {1};
  s.m_vSlave = {0, 1};
  s.m_vTempError = {0.25, 1.5};
  s.m_vCmdRsp.resize(1);
  s.m_vCmdRsp[0].m_sResponse = "#Field zeroing activated";
  // State 3 makes the refresh treat the status reader as running. No thread exists here, so
  // nothing adds to the queues between the steps.
  p.drv.m_nReadState.store(3);
  // One entry for each refresh. In the second the slave queue {0, 1} is down to its last value,
  // which then stays; the fourth repeats the third because the laser queue has also come down to
  // one value.
  const struct {
    const char *laser, *slave, *tempError;
  } steps[] = {{"Laser On", "Master", "0.250000"},
               {"Laser Off", "Slave", "1.500000"},
               {"Laser On", "Slave", "1.500000"},
               {"Laser On", "Slave", "1.500000"}};
  for (const auto& step : steps) {
    dlg.refreshOnTimer();
    EXPECT_EQ(cellOf(dlg, kList, 1, 3), CString(step.laser));
    EXPECT_EQ(cellOf(dlg, kList, 1, 2), CString(step.slave));
    EXPECT_EQ(cellOf(dlg, kList, 1, 7), CString(step.tempError));
    EXPECT_EQ(cellOf(dlg, kList, 1, 4), CString("TL On")) << "the refresh's own words";
    EXPECT_EQ(cellOf(dlg, kList, 1, 15), CString("#Field zeroing activated"));
    EXPECT_EQ(cellOf(dlg, kList, 1, 0), CString("M#2")) << "column 0 is left as it is";
  }
  // Sensor 0 has no queued response, and the refresh words this differently from the first fill,
  // which shows "#CmtRsp?".
  EXPECT_EQ(cellOf(dlg, kList, 0, 15), CString("#CmtMsgRsp?"));
  EXPECT_EQ(cellOf(dlg, kList, 0, 16), CString("Not Open"));
  EXPECT_EQ(textOf(dlg, D::kIdMonitor), CString("StopMoni.."));
  // In state 2 the refresh still updates the button's text but not the rows. The new queue begins
  // with 0, so a row refresh would have turned the cell to "Laser Off".
  p.drv.m_nReadState.store(2);
  s.m_vLaserOn = {0, 1};
  dlg.refreshOnTimer();
  EXPECT_EQ(cellOf(dlg, kList, 1, 3), CString("Laser On")) << "no refresh of the rows without the status reader";
  EXPECT_EQ(textOf(dlg, D::kIdMonitor), CString("StartMonit.."));
  // "Update" refills from the records: the first fill's words again.
  command(dlg, D::kIdUpdate);
  // The refill shows the front of the queue {0, 1}, hence "Laser Off", and has "CTL On" where the
  // refresh wrote "TL On".
  EXPECT_EQ(cellOf(dlg, kList, 1, 3), CString("Laser Off"));
  EXPECT_EQ(cellOf(dlg, kList, 1, 4), CString("CTL On"));
}

TEST(QuSpinSetupDialog, TitleCountsWhileTheStatusReaderRunsAndStageFollowsStates) {
  PortlessDriver p;
  ASSERT_EQ(p.drv.showDlgQuspinSetting(nullptr, nullptr), 1);
  D& dlg = p.dlg();
  // Only the address of this thread matters: a pointer that is not null makes the title count. The
  // thread must outlive its registration, so the pointer is cleared before the join.
  std::thread marker([] {});
  p.drv.m_pThreadStatus.store(&marker);
  CString title;
  // The counter runs through four values and starts again: the fifth refresh shows 0.
  for (int n : {0, 1, 2, 3, 0}) {
    dlg.refreshOnTimer();
    dlg.GetWindowText(title);
    CString want;
    want.Format("Managnetic Sensor Manager: read %d", n);
    EXPECT_EQ(title, want);
  }
  p.drv.m_pThreadStatus.store(nullptr);
  marker.join();
  dlg.refreshOnTimer();
  dlg.GetWindowText(title);
  EXPECT_EQ(title, CString("Managnetic Sensor Manager"));

  // Each entry sets sensor 2 alone, while the other two stay unreported. Nothing known leaves
  // stage 8; a laser that is off gives 5 even with field zero at 1; field zero off gives 10,
  // whether the laser is on or unknown; both on leaves 14 as it was.
  const struct {
    int laserOn, fieldZero, stageBefore, stageAfter;
  } stages[] = {{-1, -1, 8, 8}, {0, 1, 8, 5}, {1, 0, 8, 10}, {1, 1, 14, 14}, {-1, 0, 8, 10}};
  for (const auto& s : stages) {
    p.sns(2).m_nLaserOn = s.laserOn;
    p.sns(2).m_nFieldZero = s.fieldZero;
    p.drv.m_nHwStage.store(s.stageBefore);
    dlg.refreshOnTimer();
    EXPECT_EQ(p.drv.m_nHwStage.load(), s.stageAfter) << s.laserOn << " " << s.fieldZero;
  }
  // With the records gone the refresh has no state to judge by and sets stage 3, whatever the
  // stage was before.
  p.drv.cleanSnsParam();
  dlg.refreshOnTimer();
  EXPECT_EQ(p.drv.m_nHwStage.load(), 3) << "no sensor";
}

// Checks that a click on a row sets both the label and m_nCurSns, that the menu options change
// their flag and check mark together, and that the list follows the size of the dialog.
TEST(QuSpinSetupDialog, SelectionMenuOptionsAndResize) {
  PortlessDriver p;
  ASSERT_EQ(p.drv.showDlgQuspinSetting(nullptr, nullptr), 1);
  D& dlg = p.dlg();
  testsupport::clickListRow(dlg, kList, 2);
  EXPECT_EQ(textOf(dlg, D::kIdSelected), CString("M#2"));
  EXPECT_EQ(p.drv.m_nCurSns, 2);
  testsupport::clickListRow(dlg, kList, 0);
  EXPECT_EQ(textOf(dlg, D::kIdSelected), CString("MLFP1")) << "the sensor's name";
  EXPECT_EQ(p.drv.m_nCurSns, 0);

  CMenu* menu = dlg.GetMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(p.drv.m_nLogReadSpeed.load(), 0);
  // This option lives in the driver, so it is read there; the response option below is a member of
  // the dialog itself.
  command(dlg, D::kIdRecordReadSpeed);
  EXPECT_EQ(p.drv.m_nLogReadSpeed.load(), 1);
  EXPECT_EQ(menu->GetMenuState(D::kIdRecordReadSpeed, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
  command(dlg, D::kIdRecordResponses);
  EXPECT_EQ(dlg.m_nRecordResponses, 1);
  EXPECT_EQ(menu->GetMenuState(D::kIdRecordResponses, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
  // The second command takes the option back: flag 0 and no check mark, so the entry is a toggle.
  command(dlg, D::kIdRecordResponses);
  EXPECT_EQ(dlg.m_nRecordResponses, 0);
  EXPECT_EQ(menu->GetMenuState(D::kIdRecordResponses, MF_BYCOMMAND) & MF_CHECKED, 0u);
  command(dlg, D::kIdSerialNumber);
  EXPECT_EQ(p.boxes.last(), CString("Could not find! Ask QuSpin?"));

  testsupport::resizeClient(dlg, 900, 400);
  CRect client, list;
  dlg.GetClientRect(&client);
  dlg.m_listMagsns.GetWindowRect(&list);
  // GetWindowRect gives screen coordinates; they must be converted before they can be compared
  // with the client area. The list keeps 10 pixels free at the right and at the bottom.
  dlg.ScreenToClient(&list);
  EXPECT_EQ(list.right, client.right - 10);
  EXPECT_EQ(list.bottom, client.bottom - 10);
}

// Creates the dialog directly instead of through showDlgQuspinSetting, so setDriver is never
// called and each handler has to cope with that.
TEST(QuSpinSetupDialog, WithoutDriverTheControlsDoNothing) {
  testsupport::MessageBoxRecorder boxes;
  D dlg;
  ASSERT_TRUE(dlg.Create(D::IDD, nullptr));
  for (UINT id : {D::kIdAutoStart, D::kIdMonitor, D::kIdRescan, D::kIdClosePorts, D::kIdUpdate,
                  D::kIdConfigSlave, D::kIdRecordReadSpeed, D::kIdOpenSetting, D::kIdGeomManager})
    command(dlg, id);
  dlg.refreshOnTimer();
  EXPECT_EQ(rowsOf(dlg, kList), 0);
  EXPECT_EQ(boxes.count(), 0u) << boxes.last().toUtf8();
  // What does not act on the driver works without one: the dialog's own option and the answer
  // about the serial number.
  command(dlg, D::kIdRecordResponses);
  EXPECT_EQ(dlg.m_nRecordResponses, 1);
  EXPECT_EQ(dlg.GetMenu()->GetMenuState(D::kIdRecordResponses, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
  command(dlg, D::kIdSerialNumber);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Could not find! Ask QuSpin?"));
  // The window is destroyed while the dialog object, a local variable, still exists.
  dlg.DestroyWindow();
}

// With QZFM peers: the refresh shows what the status reader parsed, "Configure as Slave..."
// reaches the selected sensor only, and "3.00x" sets the gain factor and sends "b" to all.
class QuSpinSetupWithSensors : public qzfmtest::QuSpinDriverRig {};

// Showing the dialog starts the status reader, so the test first waits for state 3 and then for a
// parsed state of the last sensor. Only then does it compare the cells and send commands.
TEST_F(QuSpinSetupWithSensors, CommandsReachThePeersAndTheRefreshShowsTheirStates) {
  ASSERT_TRUE(discover(3));
  ASSERT_EQ(m_drv->showDlgQuspinSetting(nullptr, nullptr), 1);
  D& dlg = *m_drv->m_pDlgSetup;
  ASSERT_TRUE(testsupport::pumpUntil([&] { return m_drv->m_nReadState.load() == 3; }, 5000)) << "status reader";
  ASSERT_TRUE(testsupport::pumpUntil(
      [&] {
        // The reader thread writes these states while the test polls, so each look takes the
        // record's lock.
        std::lock_guard<std::mutex> lock(m_drv->m_arrSnsParam[2]->m_mtxStatus);
        return m_drv->m_arrSnsParam[2]->m_nFieldZero == 0;
      },
      10000));
  dlg.refreshOnTimer();
  EXPECT_EQ(cellOf(dlg, kList, 2, 3), CString("Laser On"));
  EXPECT_EQ(cellOf(dlg, kList, 2, 4), CString("TL On"));
  EXPECT_EQ(cellOf(dlg, kList, 2, 6), CString("FZ Off"));
  EXPECT_EQ(dlg.m_listMagsns.OnGetCellBkColor(2, 3), RGB(0, 255, 0));
  EXPECT_EQ(dlg.m_listMagsns.OnGetCellBkColor(2, 8), RGB(255, 200, 200));
  // The port's text depends on the run; it is enough that the cell is filled and does not say "Not
  // Open".
  EXPECT_FALSE(cellOf(dlg, kList, 2, 16).IsEmpty());
  EXPECT_NE(cellOf(dlg, kList, 2, 16), CString("Not Open"));

  std::vector<std::size_t> before;
  // Finding the sensors has already sent bytes to them. The counts taken here let the checks below
  // look only at what the commands add.
  for (auto& s : m_sensors) before.push_back(s->received().size());
  testsupport::clickListRow(dlg, kList, 1);
  EXPECT_EQ(textOf(dlg, D::kIdSelected), CString("MRFP2"));
  command(dlg, D::kIdConfigSlave);
  EXPECT_EQ(m_drv->m_nPauseMs.load(), 0);
  ASSERT_TRUE(m_sensors[1]->waitReceived(before[1] + 1));
  EXPECT_EQ(m_sensors[1]->received().substr(before[1]), "r");
  // Checked after sensor 1 has its byte, when the command has long returned; unchanged counts show
  // that the others were left out.
  for (int i : {0, 2}) EXPECT_EQ(m_sensors[static_cast<size_t>(i)]->received().size(), before[static_cast<size_t>(i)]);

  // Item 2 is the third gain: it sets the factor 3.0 and sends "b".
  testsupport::chooseItem(dlg, D::kIdGain, 2);
  EXPECT_EQ(dlg.m_nGainIndex, 2);
  EXPECT_DOUBLE_EQ(m_drv->m_dOutGain, 3.0);
  for (std::size_t i = 0; i < 3; ++i) {
    // Sensor 1 has already received the "r" from the slave command, so its new byte starts one
    // position later than on the others.
    const std::size_t from = i == 1 ? before[i] + 1 : before[i];
    ASSERT_TRUE(m_sensors[i]->waitReceived(from + 1)) << i;
    EXPECT_EQ(m_sensors[i]->received().substr(from), "b") << i;
  }
  // The Monitor button stops the status reader.
  command(dlg, D::kIdMonitor);
  // The reader ends on its own thread some time after the click, so the test waits for the pointer
  // to become null.
  ASSERT_TRUE(testsupport::pumpUntil([&] { return m_drv->m_pThreadStatus.load() == nullptr; }, 10000));
  EXPECT_EQ(m_boxes.count(), 0u) << m_boxes.last().toUtf8();
}

}  // namespace

namespace {

// "Rescan" searches again and leaves the rows until "Update"; "Close Ports" ends the status
// reader first, then reader state 0 and stage 3.
TEST_F(QuSpinSetupWithSensors, RescanKeepsTheRowsUntilUpdateAndClosePortsEndsTheReader) {
  // The read-status search listens about a second per sensor: their status comes often, so that
  // a loaded machine still hears each one within it.
  for (const char* serial : {"1", "2"}) addSensor(serial).setStatusPeriodMs(20);
  m_drv->m_logConfig.m_nDetectVariant = 1;
  ASSERT_EQ(m_drv->detectDevices(), 1);
  ASSERT_EQ(m_drv->showDlgQuspinSetting(nullptr, nullptr), 1);
  D& dlg = *m_drv->m_pDlgSetup;
  ASSERT_EQ(rowsOf(dlg, kList), 2);
  // This peer appears only after the first search, so a total of 3 proves that "Rescan" really
  // searched again.
  addSensor("3").setStatusPeriodMs(20);
  command(dlg, D::kIdRescan);
  EXPECT_EQ(m_drv->m_nPauseMs.load(), 0);
  EXPECT_EQ(m_drv->getMagsnsTotal(), 3);
  EXPECT_EQ(rowsOf(dlg, kList), 2) << "the rows stay until Update";
  command(dlg, D::kIdUpdate);
  ASSERT_EQ(rowsOf(dlg, kList), 3);
  EXPECT_EQ(cellOf(dlg, kList, 2, 0), CString("MLF7"));

  ASSERT_EQ(m_drv->checkStartReadQzfmStat(), 1);
  // The reader has to be at work before the ports are closed, or the checks below would not show
  // that the command ended it.
  ASSERT_TRUE(testsupport::pumpUntil([&] { return m_drv->m_nReadState.load() == 3; }, 5000));
  command(dlg, D::kIdClosePorts);
  // Checked without waiting: the command returns only when the reader is gone, unlike the Monitor
  // button, whose effect comes later.
  EXPECT_EQ(m_drv->m_pThreadStatus.load(), nullptr);
  EXPECT_EQ(m_drv->m_nReadState.load(), 0);
  EXPECT_EQ(m_drv->m_nHwStage.load(), 3);
  EXPECT_EQ(m_boxes.count(), 0u) << m_boxes.last().toUtf8();
}

}  // namespace

namespace {

// Every command button and menu command sends its one byte: the buttons to every sensor,
// "Configure as Master..." to the selected one only; the status reader's pause is lifted
// afterwards and the start-up stage follows the command.
TEST_F(QuSpinSetupWithSensors, EachCommandSendsItsByteToItsSensors) {
  ASSERT_TRUE(discover(3));
  ASSERT_EQ(m_drv->showDlgQuspinSetting(nullptr, nullptr), 1);
  D& dlg = *m_drv->m_pDlgSetup;
  ASSERT_EQ(dlg.m_nRecordResponses, 0);
  struct Case {
    UINT id;
    char byte;
    int stage;  // after the command; -1: unchanged
  };
  // The two calibrate entries share byte '9' and stage 14. An entry with -1 must leave the stage
  // alone.
  const Case cases[] = {
      {D::kIdAutoStart, '>', 8},    {D::kIdFieldZeroOn, 'D', 10}, {D::kIdFieldZeroOff, 'E', 11},
      {D::kIdCalibrate, '9', 14},   {D::kIdQuickCalibrate, '9', 14}, {D::kIdZeroXyz, 'i', -1},
      {D::kIdZeroYz, 'h', -1},      {D::kIdFieldReset, 'V', -1},  {D::kIdAxisZ, 'C', 17},
      {D::kIdAxisY, 'F', 17},       {D::kIdAxisYz, 'B', 17},      {D::kIdReboot, 'e', -1},
      {D::kIdStreamStart, '7', -1}, {D::kIdStreamStop, '8', -1},  {D::kIdFirmware, '#', -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.byte));
    std::vector<std::size_t> before;
    for (auto& s : m_sensors) before.push_back(s->received().size());
    // No command in the table sets stage 5, so finding it afterwards means that the stage was not
    // touched.
    m_drv->m_nHwStage.store(5);
    command(dlg, c.id);
    EXPECT_EQ(m_drv->m_nPauseMs.load(), 0);
    EXPECT_EQ(m_drv->m_nHwStage.load(), c.stage < 0 ? 5 : c.stage);
    for (std::size_t i = 0; i < m_sensors.size(); ++i) {
      // Waiting for the byte at each sensor also keeps the commands apart: the next one purges the
      // port before it sends.
      ASSERT_TRUE(m_sensors[i]->waitReceived(before[i] + 1)) << i;
      EXPECT_EQ(m_sensors[i]->received().substr(before[i]), std::string(1, c.byte)) << i;
    }
  }
  std::vector<std::size_t> before;
  for (auto& s : m_sensors) before.push_back(s->received().size());
  // The click makes sensor 2 the selected one; "q" must reach it and no other.
  testsupport::clickListRow(dlg, kList, 2);
  command(dlg, D::kIdConfigMaster);
  ASSERT_TRUE(m_sensors[2]->waitReceived(before[2] + 1));
  EXPECT_EQ(m_sensors[2]->received().substr(before[2]), "q");
  for (std::size_t i : {0u, 1u}) EXPECT_EQ(m_sensors[i]->received().size(), before[i]) << i;
  EXPECT_EQ(m_boxes.count(), 0u) << m_boxes.last().toUtf8();
}

}  // namespace
