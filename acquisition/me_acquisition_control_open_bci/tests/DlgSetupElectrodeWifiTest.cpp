// The Wi-Fi electrode dialog driven offscreen: captions and list texts, the channel list per
// board, the settings records its channel buttons store, the electrode list's cells and
// colours, the modality texts, the monitor timer and the exact board commands the loopback
// shield receives.
#include "acquisition/me_acquisition_control_open_bci/DlgSetupElectrodeWifi.h"

#include "ShieldPeer.h"
#include "WifiDialogTestRig.h"
#include "acquisition/channel_geometry/AcqChnlGeom.h"
#include "acquisition/openbci_board_core/OpenBciParamV1.h"
#include "afxui/Menu.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "testsupport/TestSupport.h"
#include "ui/RichInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using D = CDlgSetupElectrodeWifi;
using testsupport::cellOf;
using testsupport::chooseItem;
using testsupport::clickButton;
using testsupport::itemsOf;
using testsupport::selectionOf;
using testsupport::textOf;
using testsupport::typeInto;
using wifidlgtest::Rig;

// Builds the expected list in the type itemsOf returns, so that a whole list is compared at once,
// including its length and order.
std::vector<CString> texts(std::initializer_list<const char*> list) {
  std::vector<CString> out;
  for (const char* s : list) out.emplace_back(s);
  return out;
}

// Returns a copy of the settings record kept in the channel's geometry entry. Changing the copy
// does not touch the board until storeRecord writes it back. A failed read is reported with the
// channel index and the test goes on.
OPENBCIPARAMV1 recordOf(CMeBoardqvWifiOBqv* board, int index) {
  OPENBCIPARAMV1 r;
  EXPECT_TRUE(r.readFrom(*(*board->m_pChnlGeom)[uint32_t(index)])) << index;
  return r;
}

// ASSERT_TRUE leaves just this helper when it fails; the calling test is marked as failed but
// continues.
void storeRecord(CMeBoardqvWifiOBqv* board, int index, const OPENBCIPARAMV1& r) {
  ASSERT_TRUE(r.writeTo(*(*board->m_pChnlGeom)[uint32_t(index)]));
}

// Holds one rig with the controller and, if asked for, a board, and one dialog that points into
// it. A test calls open() first, then fillRows() when it needs rows in the electrode list.
class ElectrodeDialog : public ::testing::Test {
 protected:
  // The window goes first, then the dialog object, and the rig last, because the dialog and its
  // list hold plain pointers to the rig's controller. The null check and the resets let a test
  // call this between cases, with GoogleTest calling it again at the end.
  void TearDown() override {
    if (m_dlg) m_dlg->DestroyWindow();
    m_dlg.reset();
    m_rig.reset();
  }
  // The controller is handed to both the dialog and its list before Create, since the channel list
  // is already filled from the board when Create returns. The window is shown because the timer
  // does nothing while it is hidden.
  void open(int type, bool withBoard) {
    m_rig = std::make_unique<Rig>(type, withBoard);
    m_dlg = std::make_unique<D>();
    m_dlg->m_pController = &m_rig->controller;
    m_dlg->m_listElectrode.m_pController = &m_rig->controller;
    ASSERT_TRUE(m_dlg->Create(D::IDD));
    m_dlg->ShowWindow(SW_SHOW);
  }
  // What the controller does when it shows the dialog: one row per channel with a record.
  void fillRows() {
    // Emptying the list first keeps a second call from adding the same channels twice. Channels
    // without a settings record are offered too; insertChannelRow answers 0 for them and adds no
    // row.
    m_dlg->m_listElectrode.DeleteAllItems();
    for (uint32_t i = 0; i < m_rig->board()->m_pChnlGeom->Size(); ++i) m_dlg->m_listElectrode.insertChannelRow(int(i));
  }
  // Delivers the timer message directly and returns once it is handled, so the tests need not wait
  // for a real timer.
  void tick() { m_dlg->SendMessage(WM_TIMER, D::kTimerId, 0); }

  // Declared before the rig and the dialog, and therefore destroyed after them; message boxes
  // raised while those are closing still meet the recorder.
  testsupport::MessageBoxRecorder m_boxes;
  std::unique_ptr<Rig> m_rig;
  std::unique_ptr<D> m_dlg;
};

TEST_F(ElectrodeDialog, CaptionListsAndInitialChoices) {
  open(CFaceBoardShim::kTypeCyton, true);
  // Opening with a usable board must not raise a message box; if one appears, its text is printed
  // with the failure.
  EXPECT_EQ(m_boxes.count(), 0u) << m_boxes.last().toUtf8();
  CString caption;
  m_dlg->GetWindowText(caption);
  EXPECT_EQ(caption, CString("Setup Electrodes through WiFi"));
  EXPECT_EQ(itemsOf(*m_dlg, D::kIdGain),
            texts({"Gain 1", "Gain 2", "Gain 4", "Gain 6", "Gain 8", "Gain 12", "Gain 24"}));
  // Entry 6 is "Gain 24", which agrees with the gain of 24 that an untouched channel record holds.
  EXPECT_EQ(selectionOf(*m_dlg, D::kIdGain), 6);
  EXPECT_EQ(itemsOf(*m_dlg, D::kIdInputType),
            texts({"ADSI Normal", "ADSI Shorted", "ADSI BIAS Meas", "ADSI MVDD", "ADSI Temp", "ADSI Test Signals",
                   "ADSI BIAS DRP", "ADSI BIAS DRN"}));
  EXPECT_EQ(itemsOf(*m_dlg, D::kIdTestSignalBox),
            texts({"To inter GND(VDD-VSS", "1xAmp slow pulse", "1xAmp fast pulse", "DC signal", "2xAmp slow pulse",
                   "2xAmp fast pulse"}));
  EXPECT_EQ(itemsOf(*m_dlg, D::kIdWorkModality), texts({"EEG", "ECG/EKG", "EMG"}));
  // The pin list shows "Both NP Channels" at start, and the choice the commands use agrees.
  EXPECT_EQ(itemsOf(*m_dlg, D::kIdPin), texts({"P Channel", "N Channel", "Both NP Channels"}));
  EXPECT_EQ(selectionOf(*m_dlg, D::kIdPin), 2);
  EXPECT_EQ(m_dlg->m_nPin, 2);
  EXPECT_EQ(textOf(*m_dlg, D::kIdDuration), CString("100"));
  EXPECT_EQ(itemsOf(*m_dlg, D::kIdChannel),
            texts({"FP1", "FP2", "C3", "C4", "P3", "P4", "O1", "O2"}));
  EXPECT_EQ(CAcqDriver::m_reDrvErr.getInfo(), CString("OpenBci \n\n"));
}

// The dialog reads the board when it is created, so each configuration needs a new rig and a new
// dialog.
TEST_F(ElectrodeDialog, ChannelListPerBoard) {
  struct Case {
    int type;
    bool board;
    std::vector<CString> items;
  };
  // Type 3 gives the same single entry with and without a board.
  const Case cases[] = {
      {3, false, texts({"No OpenBCI Device"})},
      {3, true, texts({"No OpenBCI Device"})},
  };
  for (const Case& c : cases) {
    open(c.type, c.board);
    EXPECT_EQ(itemsOf(*m_dlg, D::kIdChannel), c.items) << c.type;
    // Closes this case's dialog before open() replaces the rig it points to.
    TearDown();
  }
  open(CFaceBoardShim::kTypeDaisy, true);
  const std::vector<CString> daisy = itemsOf(*m_dlg, D::kIdChannel);
  // ASSERT stops the test here if the list is short, because the next line indexes it.
  ASSERT_EQ(daisy.size(), 16u);
  EXPECT_EQ(daisy[0], CString("FP1"));
  TearDown();

  // A channel whose electrode has no name is listed by its number.
  m_rig = std::make_unique<Rig>(CFaceBoardShim::kTypeCyton, true);
  // open() would create the window too early: the name has to be cleared between building the rig
  // and Create. The accessor gives a pointer to const, hence the cast.
  auto* electrode = const_cast<CEEGelectrodeqv*>((*m_rig->board()->m_pChnlGeom)[2]->sensorAs<CEEGelectrodeqv>());
  ASSERT_NE(electrode, nullptr);
  electrode->electrodeName = CString();
  m_dlg = std::make_unique<D>();
  m_dlg->m_pController = &m_rig->controller;
  ASSERT_TRUE(m_dlg->Create(D::IDD));
  // The number shown counts from 1, so index 2 becomes "EEG 3".
  EXPECT_EQ(itemsOf(*m_dlg, D::kIdChannel)[2], CString("EEG 3"));
}

// Follows the choices from the controls into the channel's record and on into the list cell, first
// for one channel and then for the whole set.
TEST_F(ElectrodeDialog, SetChannelStoresTheGainValueAndTheChoices) {
  open(CFaceBoardShim::kTypeCyton, true);
  // Selects by position from 0: this is the second channel, whose record is read back at index 1
  // below.
  chooseItem(*m_dlg, D::kIdChannel, 1);
  chooseItem(*m_dlg, D::kIdGain, 4);  // "Gain 8"
  chooseItem(*m_dlg, D::kIdInputType, 2);
  testsupport::setChecked(*m_dlg, D::kIdPowerDown, 1);
  testsupport::setChecked(*m_dlg, D::kIdWithinBias, 0);
  testsupport::setChecked(*m_dlg, D::kIdInputSrb2, 1);
  testsupport::setChecked(*m_dlg, D::kIdAllNSrb1, 1);
  clickButton(*m_dlg, D::kIdSetChnlSelect);
  // Reads the board's stored record, not the controls, so the checks prove that the button wrote
  // the choices. The gain must be the value 8, not its list position 4, while the input type is
  // kept both as position 2 and as text.
  const OPENBCIPARAMV1 r = recordOf(m_rig->board(), 1);
  EXPECT_EQ(r.m_nGain, 8);
  EXPECT_EQ(r.m_nInputType, 2);
  EXPECT_EQ(r.m_sInputType, CString("ADSI BIAS Meas"));
  EXPECT_EQ(r.m_nPowerDown, 1);
  EXPECT_EQ(r.m_nBias, 0);
  EXPECT_EQ(r.m_nSrb2, 1);
  EXPECT_EQ(r.m_nSrb1, 1);
  // Other channels keep their records.
  EXPECT_EQ(recordOf(m_rig->board(), 0).m_nGain, 24);

  // The list shows the stored value, the form the channel configuration reads.
  fillRows();
  EXPECT_EQ(cellOf(*m_dlg, D::kIdList, 1, 3), CString("8"));

  // Applies the choices still set in the controls, so the gain of 8 must now reach indices 0 to 7.
  clickButton(*m_dlg, D::kIdSetAllChnls);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(recordOf(m_rig->board(), i).m_nGain, 8) << i;
  // The accelerometer after the EEG channels carries no settings record and is left alone.
  EXPECT_EQ((*m_rig->board()->m_pChnlGeom)[8]->m_pBlock, nullptr);
}

TEST_F(ElectrodeDialog, ElectrodeRowsCellsAndColours) {
  open(CFaceBoardShim::kTypeCyton, true);
  // Set before the row is inserted, because insertion copies the controller's last response into
  // the "Read Out" cell.
  m_rig->controller.m_sLastResponse.set(CStringA("ok$$$"));
  OPENBCIPARAMV1 r = recordOf(m_rig->board(), 0);
  // Displayed with six decimals, so 1.5 is expected as "1.500000" in the "Latency" cell.
  r.m_dLatency = 1.5;
  storeRecord(m_rig->board(), 0, r);
  CMCMfcListElectrodeWifiqv& list = m_dlg->m_listElectrode;
  // The result tells whether a row was added: 1 for an EEG channel, 0 for an index that gets none.
  EXPECT_EQ(list.insertChannelRow(0), 1);
  EXPECT_EQ(list.insertChannelRow(8), 0);  // an accelerometer: no row
  EXPECT_EQ(list.insertChannelRow(40), 0);
  // Inserting a row wrote its number into the record, so the copy is read again. Storing the older
  // copy later would put back the previous m_nListRow.
  r = recordOf(m_rig->board(), 0);
  EXPECT_EQ(r.m_nListRow, 0);
  std::vector<CString> header;
  for (int c = 0; c < CMCMfcListElectrodeWifi::kColumnCount; ++c) header.emplace_back(CMCMfcListElectrodeWifi::kColumns[c]);
  EXPECT_EQ(header, texts({"Name", "Pin", "Power Down", "Gain", "Input Type", "Within BIAS", "Input2SRB2",
                           "AllNs2SRB1", "Latency", "Read Out", "Notes"}));
  std::vector<CString> row;
  // Reads the freshly inserted row, whose pin text is "Pin:1" and whose notes are "EEG Electrode".
  // The refresh further down changes both cells.
  for (int c = 0; c < CMCMfcListElectrodeWifi::kColumnCount; ++c) row.push_back(cellOf(*m_dlg, D::kIdList, 0, c));
  EXPECT_EQ(row, texts({"FP1", "Pin:1", "Power", "24", "ADSI Normal", "Within BIAS", "To SRB2", "No", "1.500000",
                        "ok$$$", "EEG Electrode"}));

  // Gains outside the seven values cannot be shown.
  struct GainCase {
    int gain;
    const char* cell;
  };
  // 1 and 12 are among the seven gains and appear as numbers; 7 and 0 are not and appear as
  // "Gain?". The update still returns 1 in those cases, so an unknown gain is not a failure.
  for (const GainCase& c : {GainCase{1, "1"}, GainCase{12, "12"}, GainCase{7, "Gain?"}, GainCase{0, "Gain?"}}) {
    r.m_nGain = c.gain;
    storeRecord(m_rig->board(), 0, r);
    EXPECT_EQ(list.updateChannelRow(0), 1);
    EXPECT_EQ(cellOf(*m_dlg, D::kIdList, 0, 3), CString(c.cell)) << c.gain;
  }
  // The timer's refresh names the pin by the board's link and puts the response in the notes.
  EXPECT_EQ(cellOf(*m_dlg, D::kIdList, 0, 1), CString("OpenBci:1"));
  EXPECT_EQ(cellOf(*m_dlg, D::kIdList, 0, 10), CString("ok$$$"));
  // The link type changes the word before the colon; the number after it stays the channel counted
  // from 1.
  for (const auto& [link, pin] : {std::pair{2, "Cyton:1"}, std::pair{3, "Daisy:1"}}) {
    m_rig->board()->m_nLinkType = link;
    list.updateChannelRow(0);
    EXPECT_EQ(cellOf(*m_dlg, D::kIdList, 0, 1), CString(pin));
  }
  // Puts the Cyton link type back, so that the colour checks run on the board as it was opened.
  m_rig->board()->m_nLinkType = CFaceBoardShim::kTypeCyton;

  // Each flag colours its own cell.
  struct ColourCase {
    int column;
    bool set;
    COLORREF colour;
  };
  // Columns 2, 5, 6 and 7 are "Power Down", "Within BIAS", "Input2SRB2" and "AllNs2SRB1". The
  // eight colours are all different, so a colour taken from another column or from the opposite
  // state shows up.
  const ColourCase colours[] = {
      {2, true, RGB(125, 0, 0)},      {2, false, RGB(0, 255, 0)},     {5, true, RGB(255, 50, 50)},
      {5, false, RGB(50, 255, 50)},   {6, true, RGB(255, 100, 100)},  {6, false, RGB(100, 255, 100)},
      {7, true, RGB(255, 150, 150)},  {7, false, RGB(150, 255, 150)},
  };
  for (const ColourCase& c : colours) {
    // Switches the four flags together, then asks for the colour of the one column of this case.
    // The colour is worked out from the stored record, so no list refresh is needed in between.
    r.m_nPowerDown = r.m_nBias = r.m_nSrb2 = r.m_nSrb1 = c.set ? 1 : 0;
    storeRecord(m_rig->board(), 0, r);
    EXPECT_EQ(list.OnGetCellBkColor(0, c.column), c.colour) << c.column << c.set;
  }
  // Column 0 belongs to no flag, so its colour serves as the reference for cells that must stay
  // uncoloured: the gain, a row without a record, and column 12, which is past the last column,
  // 10.
  const COLORREF background = list.OnGetCellBkColor(0, 0);
  EXPECT_EQ(list.OnGetCellBkColor(0, 3), background);
  EXPECT_EQ(list.OnGetCellBkColor(8, 2), background);  // no record
  EXPECT_EQ(list.OnGetCellBkColor(0, 12), background);
}

TEST_F(ElectrodeDialog, ModalityTextsAndBoardModality) {
  open(CFaceBoardShim::kTypeCyton, true);
  struct Case {
    int index;
    const char* text;
  };
  // The texts are compared exactly, including the blanks before line breaks: the entries for 2 and
  // 1 differ in one such blank.
  const Case cases[] = {
      {2, "ECG/EKG typical settings \n(1) AVGn as ground\n(2) N-P pin (bottom-top) to pair electrode \n"},
      {1, "ECG/EKG typical settings\n(1) AVGn as ground\n(2) N-P pin (bottom-top) to pair electrode \n"},
      {0, "EEG typical settings:\n(1) BIAS as ground \n(2) SRB1 as reference \n(3) N pin (bottom) to each electrode\n"},
  };
  for (const Case& c : cases) {
    // m_reDrvData is shared by the whole process, so it is emptied before each choice; otherwise
    // text left by an earlier case could satisfy the check.
    CAcqDriver::m_reDrvData.setInfo(CString(), 1);
    chooseItem(*m_dlg, D::kIdWorkModality, c.index);
    EXPECT_EQ(CAcqDriver::m_reDrvData.getInfo(), CString(c.text)) << c.index;
    EXPECT_EQ(m_dlg->m_nModality, c.index);
    // The choice has to reach the board as well as the dialog's own member.
    EXPECT_EQ(wifielectrode::workModality(*m_rig->board()), c.index);
  }
}

// Sets the controller's link state by hand and ticks the timer, so monitoring is played through
// without a running sensor thread.
TEST_F(ElectrodeDialog, MonitorTimerMovesTheResponseAndStops) {
  open(CFaceBoardShim::kTypeCyton, true);
  fillRows();
  // Not monitoring: the button reads "Monitor" and clicking it asks nothing.
  tick();
  // With no monitoring under way the click must leave the stop request at 0.
  EXPECT_EQ(textOf(*m_dlg, D::kIdMonitor), CString("Monitor"));
  clickButton(*m_dlg, D::kIdMonitor);
  EXPECT_EQ(m_rig->controller.m_nSnsStop.load(), 0);

  m_rig->controller.m_nLinkState.store(D::kLinkMonitoring);
  m_rig->controller.m_sLastResponse.set(CStringA("Impedance 12 kOhm"));
  // The selected channel decides which record receives the response, here index 3.
  chooseItem(*m_dlg, D::kIdChannel, 3);
  tick();
  EXPECT_EQ(textOf(*m_dlg, D::kIdMonitor), CString("Stop"));
  // The response is moved, not copied: it lands in the channel's notes and the controller's text
  // is empty afterwards.
  EXPECT_EQ(recordOf(m_rig->board(), 3).m_sNotes, CString("Impedance 12 kOhm"));
  EXPECT_TRUE(m_rig->controller.m_sLastResponse.IsEmpty());
  // The same tick refreshes the rows; "Pin:1" from fillRows has become "OpenBci:1".
  EXPECT_EQ(cellOf(*m_dlg, D::kIdList, 0, 1), CString("OpenBci:1"));
  // While the button reads "Stop", a click raises the stop request in the controller.
  clickButton(*m_dlg, D::kIdMonitor);
  EXPECT_EQ(m_rig->controller.m_nSnsStop.load(), 1);

  // A hidden window leaves everything alone.
  m_dlg->ShowWindow(SW_HIDE);
  // A tick that did its work would now change the button back to "Monitor", because the link state
  // is 0. The unchanged "Stop" proves that the hidden window skipped it.
  m_rig->controller.m_nLinkState.store(0);
  tick();
  EXPECT_EQ(textOf(*m_dlg, D::kIdMonitor), CString("Stop"));
}

TEST_F(ElectrodeDialog, RowSelectionOkAndResponseOption) {
  open(CFaceBoardShim::kTypeCyton, true);
  fillRows();
  // The rows were added in channel order starting from channel 0, so row 5 stands for geometry
  // index 5.
  testsupport::clickListRow(*m_dlg, D::kIdList, 5);
  EXPECT_EQ(m_rig->board()->m_nCurGeom, 5);

  // A duration that is not a whole number keeps the window open.
  typeInto(*m_dlg, D::kIdDuration, CString("1.5"));
  // Forgets earlier boxes, so that the text checked below can come only from this click on OK.
  m_boxes.clear();
  clickButton(*m_dlg, IDOK);
  EXPECT_TRUE(m_dlg->IsWindowVisible());
  EXPECT_EQ(m_boxes.last(), CString("Please enter an integer."));
  // A whole number is accepted: OK then hides the window and stores 250 in m_nDurationMs.
  typeInto(*m_dlg, D::kIdDuration, CString("250"));
  clickButton(*m_dlg, IDOK);
  EXPECT_FALSE(m_dlg->IsWindowVisible());
  EXPECT_EQ(m_dlg->m_nDurationMs, 250);

  EXPECT_EQ(m_dlg->m_bRecordResponses, 1);
  // Sends the option's command identifier directly; one command turns the option from its initial
  // 1 to 0.
  m_dlg->SendMessage(WM_COMMAND, D::kIdRecordResponses, 0);
  EXPECT_EQ(m_dlg->m_bRecordResponses, 0);
}

// The board's answer to a command sent from the dialog is the list's "Read Out" and, while the
// sensor status is monitored, the selected channel's notes.
TEST_F(ElectrodeDialog, TheBoardsAnswerIsReadOutAndNoted) {
  shieldtest::ShieldPeer peer;
  // The answer must be in place before the query, since the peer returns it to the command sent by
  // the button.
  peer.setCommandReply("Success: Channel set for 2$$$");
  open(CFaceBoardShim::kTypeCyton, true);
  // Directs the board's commands to the loopback peer's port, so that the peer can record them.
  wifidlgtest::pointAt(*m_rig->board(), peer.httpPort());
  m_dlg->m_bRecordResponses = 0;
  clickButton(*m_dlg, D::kIdQuerySettings);
  // The remaining checks depend on this answer, so the test ends here if the query did not arrive
  // exactly once.
  ASSERT_EQ(peer.commands(), std::vector<std::string>{"?"});
  // Rows are added after the answer has come, because insertion is what copies it into column 9,
  // "Read Out".
  fillRows();
  EXPECT_EQ(cellOf(*m_dlg, D::kIdList, 0, 9), CString("Success: Channel set for 2$$$"));
  // Monitoring starts only after the cell was checked: the next tick moves the answer into the
  // notes and empties the controller's text.
  m_rig->controller.m_nLinkState.store(D::kLinkMonitoring);
  chooseItem(*m_dlg, D::kIdChannel, 1);
  tick();
  EXPECT_EQ(recordOf(m_rig->board(), 1).m_sNotes, CString("Success: Channel set for 2$$$"));
  EXPECT_TRUE(m_rig->controller.m_sLastResponse.IsEmpty());
  // Ends the simulated monitoring before the fixture closes the dialog.
  m_rig->controller.m_nLinkState.store(0);
}

// The exact command texts the shield receives from the channel buttons.
TEST_F(ElectrodeDialog, ChannelButtonsSendExactBoardCommands) {
  shieldtest::ShieldPeer peer;
  // The Daisy board gives 16 channels, which the turn-all checks at the end need.
  open(CFaceBoardShim::kTypeDaisy, true);
  wifidlgtest::pointAt(*m_rig->board(), peer.httpPort());
  m_dlg->m_bRecordResponses = 0;
  // Shows that commands reach the peer before the table runs. This first "?" stays out of the
  // cases, as each compares only what arrived after its own start.
  clickButton(*m_dlg, D::kIdQuerySettings);
  ASSERT_EQ(peer.commands(), std::vector<std::string>{"?"});

  struct Case {
    const char* what;
    std::function<void()> act;
    std::vector<std::string> commands;
  };
  // The cases run in this order on one dialog and build on each other's choices: the later
  // impedance cases and the turn-off and turn-on cases use channel 0, selected by "impedance P".
  // Moving a case can therefore change the text expected of another.
  const std::vector<Case> cases = {
      {"channel 2 settings", [&] {
         // The expected x2060110X reads, between x and X: channel 2, power down 0, gain 6, input
         // type 0, bias 1, SRB2 1, SRB1 0. The gain digit is the list position of "Gain 24", not
         // the value 24 that the record stores.
         chooseItem(*m_dlg, D::kIdChannel, 1);
         chooseItem(*m_dlg, D::kIdGain, 6);
         chooseItem(*m_dlg, D::kIdInputType, 0);
         testsupport::setChecked(*m_dlg, D::kIdPowerDown, 0);
         testsupport::setChecked(*m_dlg, D::kIdWithinBias, 1);
         testsupport::setChecked(*m_dlg, D::kIdInputSrb2, 1);
         testsupport::setChecked(*m_dlg, D::kIdAllNSrb1, 0);
         clickButton(*m_dlg, D::kIdSetChnlSelect);
       }, {"x2060110X"}},
      {"impedance P", [&] {
         // In z110Z the first digit is the channel counted from 1, followed by the P and N
         // switches; here P is on and N is off.
         chooseItem(*m_dlg, D::kIdChannel, 0);
         chooseItem(*m_dlg, D::kIdPin, 0);
         clickButton(*m_dlg, D::kIdStartImp);
       }, {"z110Z"}},
      {"impedance N", [&] {
         // Changes just the pin, so the channel digit stays 1 and the switches swap to give z101Z.
         chooseItem(*m_dlg, D::kIdPin, 1);
         clickButton(*m_dlg, D::kIdStartImp);
       }, {"z101Z"}},
      {"impedance both", [&] {
         // Both switches are on, giving z111Z; the stop case after it turns both off with z100Z.
         chooseItem(*m_dlg, D::kIdPin, 2);
         clickButton(*m_dlg, D::kIdStartImp);
       }, {"z111Z"}},
      {"impedance stop", [&] { clickButton(*m_dlg, D::kIdStopImp); }, {"z100Z"}},
      {"turn off", [&] { clickButton(*m_dlg, D::kIdTurnOff); }, {"1"}},
      {"turn on", [&] { clickButton(*m_dlg, D::kIdTurnOn); }, {"**", "!", "**"}},
      {"test signal", [&] {
         chooseItem(*m_dlg, D::kIdTestSignalBox, 3);  // "DC signal"
         clickButton(*m_dlg, D::kIdTestSignal);
       }, {"p"}},
      {"reset", [&] { clickButton(*m_dlg, D::kIdReset); }, {"v"}},
      {"attach daisy", [&] { clickButton(*m_dlg, D::kIdAttachDaisy); }, {"C"}},
      {"remove daisy", [&] { clickButton(*m_dlg, D::kIdRemoveDaisy); }, {"c"}},
      {"defaults", [&] { clickButton(*m_dlg, D::kIdAllChnlDefault); }, {"d"}},
      {"default report", [&] { clickButton(*m_dlg, D::kIdGetDefaultInfo); }, {"D"}},
  };
  for (const Case& c : cases) {
    // The peer's record grows through the whole test. Its size before the action marks where this
    // case's commands begin, and the comparison runs to the end, so an extra command fails the
    // case too.
    const size_t before = peer.commands().size();
    c.act();
    const std::vector<std::string> all = peer.commands();
    EXPECT_EQ(std::vector<std::string>(all.begin() + long(before), all.end()), c.commands) << c.what;
  }

  // "Turn All On" on the Daisy board: 16 turn-on commands, channels 0 to 15.
  const char on[] = "!@#$%^&*QWERTYUI";
  const size_t before = peer.commands().size();
  clickButton(*m_dlg, D::kIdTurnAllOn);
  std::vector<std::string> expected;
  // Each turn-on character is sent between two "**" commands, which makes 48 entries for 16
  // channels. For i = 8, the first Daisy channel, they are "**", "Q", "**".
  for (int i = 0; i < 16; ++i) expected.insert(expected.end(), {"**", std::string(1, on[i]), "**"});
  std::vector<std::string> all = peer.commands();
  EXPECT_EQ(std::vector<std::string>(all.begin() + long(before), all.end()), expected);
  // "Turn All Off": one turn-off character per channel.
  const char off[] = "12345678qwertyui";
  const size_t beforeOff = peer.commands().size();
  clickButton(*m_dlg, D::kIdTurnAllOff);
  expected.clear();
  // Turning off needs no "**" around it, so 16 commands are expected; i = 8 gives "q".
  for (int i = 0; i < 16; ++i) expected.push_back(std::string(1, off[i]));
  all = peer.commands();
  EXPECT_EQ(std::vector<std::string>(all.begin() + long(beforeOff), all.end()), expected);
}

TEST_F(ElectrodeDialog, AnotherHardwareTypeSendsNothingToItsBoard) {
  // A Cyton board exists but the configuration names type 3: no command reaches the Cyton.
  shieldtest::ShieldPeer peer;
  open(CFaceBoardShim::kTypeCyton, true);
  wifidlgtest::pointAt(*m_rig->board(), peer.httpPort());
  // Changed after the dialog was created for the Cyton, so its lists are filled and the channel
  // choices are valid. What must hold the commands back is the hardware type found when a button
  // is clicked.
  m_rig->controller.m_pConfigUser->m_nHardwareType = 3;
  m_dlg->m_bRecordResponses = 0;
  for (int id : {D::kIdTurnOn, D::kIdTurnAllOn, D::kIdSetChnlSelect, D::kIdSetAllChnls, D::kIdStartImp,
                 D::kIdQuerySettings, D::kIdAttachDaisy})
    clickButton(*m_dlg, id);
  // Checks the peer's requests and not just its commands, so a request of another kind would fail
  // the test as well.
  EXPECT_TRUE(peer.requests().empty());
  EXPECT_EQ(recordOf(m_rig->board(), 0).m_nGain, 24);
}

}  // namespace
