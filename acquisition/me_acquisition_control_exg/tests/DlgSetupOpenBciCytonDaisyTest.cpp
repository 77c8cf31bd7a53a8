// The dongle setup dialog driven offscreen against a fake dongle line: captions and box texts,
// the channel and port boxes, the exact bytes of every board button, the sensor-status pause,
// range checks of the radio edits, the settings records a channel command stores, the timer's
// sensor-status hand-over and blinking, and the electrode list's rows and colours.
#include "acquisition/me_acquisition_control_exg/DlgSetupOpenBciCytonDaisy.h"

#include "DongleTestRig.h"
#include "acquisition/common_hardware_measure/HdwrConfig.h"
#include "acquisition/me_acquisition_control_exg/ExgDevice.h"
#include "acquisition/me_acquisition_control_exg/ExgDriverBciOpenqv.h"
#include "acquisition/ports/usb_com_ftdi_vcp_d3d/UsbComBsc7SerialPort.h"
#include "afxui/UserInput.h"
#include "testsupport/TestSupport.h"
#include "ui/RichInfo.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <string>
#include <vector>

namespace {

using D = CDlgSetupOpenBciCytonDaisy;
using testsupport::cellOf;
using testsupport::chooseItem;
using testsupport::clickButton;
using testsupport::itemsOf;
using testsupport::selectionOf;
using testsupport::textOf;
using testsupport::typeInto;

// Lets an expected list be written as plain literals and compared directly with what itemsOf and
// columnHeadings return.
std::vector<CString> texts(std::initializer_list<const char*> list) {
  std::vector<CString> out;
  for (const char* s : list) out.emplace_back(s);
  return out;
}

// The dialog and its list hold raw pointers to the driver, and the driver holds raw pointers to
// the facade and the port. Tests therefore build line, driver and dialog in that order, and the
// teardown runs the other way round.
class SetupDialog : public DongleRig {
 protected:
  // The window is destroyed while its dialog object still exists, and the dialog goes before the
  // driver it points to. The rig's own parts are released last, since the driver refers to them
  // until it is reset.
  void TearDown() override {
    if (m_dlg) {
      m_dlg->DestroyWindow();
      m_dlg.reset();
    }
    m_driver.reset();
    DongleRig::TearDown();
  }
  // A driver of hardware type `type` whose port is open on a plain fake line (COM3), with the
  // device record of that type linked to its geometry list.
  void driverOnLine(int type, bool device = true, bool secondPort = false) {
    // The last argument is the COM number that the port box shows: 3 appears as \\.\COM3 and 4 as
    // \\.\COM4.
    m_line = addLine("ttyUSB0", "DQ00AAAA", 0x6015, 3);
    if (secondPort) addLine("ttyUSB1", "DQ00BBBB", 0x6015, 4);
    driverOnFirstPort(type);
    if (device) {
      // A failed ASSERT leaves only this helper and not the test that called it; it also requires
      // the helper to return void.
      ASSERT_TRUE(m_driver->CreateDevice(unsigned(type)));
      // The link type has to match the board type, otherwise the channel box shows a device type
      // error in place of the channels.
      m_driver->m_pDevice->selectChnGeom2Link(type);
    }
  }
  // A driver of hardware type `type` on the facade; on the first converter's port, opened.
  void makeDriver(int type) {
    // A facade that already exists is kept, so another call replaces the driver but not the ports
    // it sees.
    if (!m_face) m_face = std::make_unique<CFaceFtdiCdmqv>();
    m_driver = std::make_unique<CExgDriverBciOpenqv>();
    m_driver->checkInitConfigUserDetect(1, 1);
    m_driver->m_pConfigUser->m_nHardwareType = type;
    m_driver->m_pFtdi = m_face.get();
  }
  // The port is opened before the driver is made, because m_record is handed over at the end.
  // m_holdPort shares ownership of the record, which keeps the raw m_pPort valid for as long as
  // the driver holds it.
  void driverOnFirstPort(int type) {
    openFirst();
    makeDriver(type);
    m_driver->m_pPort = m_record.get();
    m_driver->m_holdPort = m_record;
  }
  // Both driver pointers are set before Create, since the boxes are filled from the driver by the
  // time the window is open. The list needs its own pointer: without it no channel has a record
  // and insertElectrodeRow returns 0.
  void openDialog() {
    m_dlg = std::make_unique<D>();
    m_dlg->m_pDriver = m_driver.get();
    m_dlg->m_listElct.m_pDriver = m_driver.get();
    ASSERT_TRUE(m_dlg->Create(D::IDD));
    m_dlg->ShowWindow(SW_SHOW);
  }
  // SendMessage returns after the handler has run, so the effect of a tick can be checked at once,
  // without waiting for real time.
  void tick() { m_dlg->SendMessage(WM_TIMER, D::kTimerId, 0); }
  // Takes the bytes off the line, so the next call returns only what was written after this one.
  std::string sent() { return m_line->peerTake(); }

  std::unique_ptr<CExgDriverBciOpenqv> m_driver;
  std::unique_ptr<D> m_dlg;
  // Stays null in tests that add only a dongle; those read dongle.log() in place of sent().
  std::shared_ptr<comm::testing::FakeLineState> m_line;
};

TEST_F(SetupDialog, CaptionBoxesAndColumnsHoldTheirTexts) {
  driverOnLine(2);
  openDialog();
  CString caption;
  m_dlg->GetWindowText(caption);
  EXPECT_EQ(caption, CString("Setup Electrodes through BLE (Low Engergy Blue Tooth)"));
  EXPECT_EQ(itemsOf(*m_dlg, D::kIdWorkModality), texts({"EEG", "ECG/EKG", "EMG"}));
  EXPECT_EQ(itemsOf(*m_dlg, D::kIdReadStreamMode), texts({"RSM2 Standard", "RSM3 Professional"}));
  EXPECT_EQ(itemsOf(*m_dlg, D::kIdBoardType), texts({"Cyton (8 Chnl)", "Daisy (16 Chnl)"}));
  EXPECT_EQ(itemsOf(*m_dlg, D::kIdImpedanceInput), texts({"P Channel", "N Channel", "Both NP Channels"}));
  // No impedance input is preselected: -1 means that the box has no selection, so a test of the
  // impedance commands has to choose one first.
  EXPECT_EQ(selectionOf(*m_dlg, D::kIdImpedanceInput), -1);
  EXPECT_EQ(itemsOf(*m_dlg, D::kIdTestSignalBox),
            texts({"To inter GND(VDD-VSS", "1xAmp slow pulse", "1xAmp fast pulse", "DC signal", "2xAmp slow pulse",
                   "2xAmp fast pulse"}));
  EXPECT_EQ(itemsOf(*m_dlg, D::kIdGain),
            texts({"Gain 1", "Gain 2", "Gain 4", "Gain 6", "Gain 8", "Gain 12", "Gain 24"}));
  // Index 6 is the seventh entry, Gain 24, so the dialog starts with the highest gain.
  EXPECT_EQ(selectionOf(*m_dlg, D::kIdGain), 6);
  EXPECT_EQ(itemsOf(*m_dlg, D::kIdInputType),
            texts({"ADSI Normal", "ADSI Shorted", "ADSI BIAS Meas", "ADSI MVDD", "ADSI Temp", "ADSI Test Signals",
                   "ADSI BIAS DRP", "ADSI BIAS DRN"}));
  // Hardware type 2 is the Cyton, hence eight channels; the texts count from one while the box
  // index counts from zero.
  EXPECT_EQ(itemsOf(*m_dlg, D::kIdChannel),
            texts({"EEG 1", "EEG 2", "EEG 3", "EEG 4", "EEG 5", "EEG 6", "EEG 7", "EEG 8"}));
  EXPECT_EQ(afxui::input::columnHeadings(*m_dlg, D::kIdList),
            texts({"Name", "Pin", "Power Down", "Gain", "Input Type", "Within BIAS", "Input2SRB2", "AllNs2SRB1",
                   "Latency", "Read Out", "COM #"}));
  EXPECT_EQ(textOf(*m_dlg, D::kIdRadioChnl), CString("9"));
  EXPECT_EQ(textOf(*m_dlg, D::kIdPollTime), CString("100"));
  EXPECT_EQ(textOf(*m_dlg, D::kIdDuration), CString("100"));
  EXPECT_EQ(textOf(*m_dlg, D::kIdFindDevice), CString("Find Device"));
  EXPECT_EQ(textOf(*m_dlg, D::kIdOpenConnect), CString("Open connect..."));
  EXPECT_EQ(textOf(*m_dlg, D::kIdMonitor), CString("Monitor"));
  // Opening ends with the board's name in the error, status and sensor-data boxes.
  EXPECT_EQ(CAcqDriver::m_reDrvData.getInfo(), CString("OpenBci \n\n"));
  EXPECT_EQ(CAcqDriver::m_reDrvStat.getInfo(), CString("OpenBci \n\n"));
  EXPECT_EQ(CAcqDriver::m_reDrvErr.getInfo(), CString("OpenBci \n\n"));
}

// Each case takes away one thing that fillChannelCombo needs and expects a single selected item
// naming the reason. A missing device or geometry list gives 0, but a wrong link type still gives
// 1.
TEST_F(SetupDialog, ChannelBoxSaysWhyNoChannelIsListed) {
  struct Case {
    const char* name;
    int type;
    bool device;
    std::function<void(CExgDriverBciOpenqv&)> change;
    std::vector<CString> items;
    int selected;
    int result;
  };
  const Case cases[] = {
      {"no device", 2, false, nullptr, texts({"No OpenBCI Device"}), 0, 0},
      {"no list", 2, true, [](CExgDriverBciOpenqv& d) { d.m_pDevice->m_pChnlGeom = nullptr; },
       texts({"No Channel Geometry"}), 0, 0},
      {"other type", 2, true, [](CExgDriverBciOpenqv& d) { d.m_pDevice->m_nLinkType = 5; },
       texts({"Device type error"}), 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case builds its line again under the same name, ttyUSB0, so what the previous case
    // installed is dropped first.
    m_installs.clear();
    driverOnLine(c.type, c.device);
    openDialog();
    // The change is made after the dialog has opened, so that only the direct call below meets it.
    // The first case has none, and calling an empty std::function would throw.
    if (c.change) c.change(*m_driver);
    EXPECT_EQ(m_dlg->fillChannelCombo(), c.result);
    EXPECT_EQ(itemsOf(*m_dlg, D::kIdChannel), c.items);
    EXPECT_EQ(selectionOf(*m_dlg, D::kIdChannel), c.selected);
    // Taken down by hand in the order of TearDown, because the next case makes a new driver and
    // the old dialog must not outlive the one it points to.
    m_dlg->DestroyWindow();
    m_dlg.reset();
    m_driver.reset();
  }
}

TEST_F(SetupDialog, DaisyChannelIndexIsKeptWithinItsSixteenChannels) {
  driverOnLine(3);
  openDialog();
  // An index beyond the end: with sixteen channels, 20 is brought back to 15, the last valid
  // index, whose text is EEG 16.
  m_dlg->m_nChnlIdx = 20;
  EXPECT_EQ(m_dlg->fillChannelCombo(), 1);
  EXPECT_EQ(itemsOf(*m_dlg, D::kIdChannel).size(), 16u);
  EXPECT_EQ(m_dlg->m_nChnlIdx, 15);
  EXPECT_EQ(textOf(*m_dlg, D::kIdChannel), CString("EEG 16"));
}

TEST_F(SetupDialog, PortBoxShowsEachPortsStateOrNoPort) {
  driverOnLine(2, true, true);
  openDialog();
  EXPECT_EQ(m_dlg->fillPortCombo(), 1);
  // Only the first port was opened by the helper, so COM4 is listed although it is closed.
  EXPECT_EQ(itemsOf(*m_dlg, D::kIdPort), texts({"\\\\.\\COM3-> O S", "\\\\.\\COM4->Closed?"}));
  // The chosen port becomes the facade's current port; Close closes it.
  chooseItem(*m_dlg, D::kIdPort, 1);
  EXPECT_EQ(m_face->getPortIdCurrent(), 1);
  // Close acts on the chosen port, so the open one has to be chosen again before the button is
  // clicked.
  chooseItem(*m_dlg, D::kIdPort, 0);
  clickButton(*m_dlg, D::kIdClose);
  EXPECT_FALSE(m_record->isOpen());
  EXPECT_EQ(itemsOf(*m_dlg, D::kIdPort), texts({"\\\\.\\COM3->Closed?", "\\\\.\\COM4->Closed?"}));

  // Without a facade there are no ports to ask: the result is 0, and one selected placeholder item
  // stands in the box.
  m_driver->m_pFtdi = nullptr;
  EXPECT_EQ(m_dlg->fillPortCombo(), 0);
  EXPECT_EQ(itemsOf(*m_dlg, D::kIdPort), texts({"No Port Opened"}));
  EXPECT_EQ(selectionOf(*m_dlg, D::kIdPort), 0);
}

TEST_F(SetupDialog, EveryBoardButtonSendsItsCommandBytes) {
  driverOnLine(2);
  openDialog();
  // Records message boxes during the whole run, so a command that reports an error is noticed in
  // the count at the end.
  testsupport::MessageBoxRecorder boxes;
  // The byte that leads the radio commands. Get Radio Chnl adds its zero through std::string(1,
  // '\0'), because a plain literal would end at the zero and add nothing.
  const std::string f0("\xF0", 1);
  struct Case {
    const char* name;
    std::function<void()> act;
    std::string bytes;
  };
  auto click = [this](int id) { return [this, id] { clickButton(*m_dlg, id); }; };
  auto choose = [this](int box, int index, int button) {
    return [this, box, index, button] {
      chooseItem(*m_dlg, box, index);
      clickButton(*m_dlg, button);
    };
  };
  std::string allOn, allOff;
  for (int i = 0; i < 8; ++i) {
    // A channel is switched on by the sign above its digit and off by the digit itself: channel 3
    // gives **#** and then 3. The sign of channel 8 is an asterisk too, so its command is five
    // asterisks in a row.
    allOn += std::string("**") + "!@#$%^&*"[i] + "**";
    allOff += char('1' + i);
  }
  // The cases share one dialog and depend on their order. Turn Off channel 3 chooses nothing and
  // uses the channel left by the case before it, and the later impedance cases stay on channel 1
  // in the same way.
  const Case cases[] = {
      {"Turn On channel 3", choose(D::kIdChannel, 2, D::kIdTurnOn), "**#**"},
      {"Turn Off channel 3", click(D::kIdTurnOff), "3"},
      {"Turn All On", click(D::kIdTurnAllOn), allOn},
      {"Turn All Off", click(D::kIdTurnAllOff), allOff},
      {"Test Signal DC", choose(D::kIdTestSignalBox, 3, D::kIdTestSignal), "p"},
      {"All Chnl Default", click(D::kIdAllChnlDefault), "d"},
      {"Get Default Info", click(D::kIdGetDefaultInfo), "D"},
      {"Query Settings", click(D::kIdQuerySettings), "?"},
      {"Reset", click(D::kIdReset), "v"},
      {"Attach Daisy", click(D::kIdAttachDaisy), "C"},
      {"Remove Daisy", click(D::kIdRemoveDaisy), "c"},
      {"Get Radio Chnl", click(D::kIdGetRadioChnl), f0 + std::string(1, '\0')},
      {"Set Radio Chnl 7",
       [this] {
         // The edit's text is sent as one binary byte and not as a digit: 7 becomes 0x07.
         typeInto(*m_dlg, D::kIdRadioChnl, CString("7"));
         clickButton(*m_dlg, D::kIdSetRadioChnl);
       },
       f0 + "\x01\x07"},
      {"Get Poll Time", click(D::kIdGetPollTime), f0 + "\x03"},
      {"Set Poll Time 80",
       [this] {
         // Decimal 80 is 0x50, the byte expected after the command byte 0x04.
         typeInto(*m_dlg, D::kIdPollTime, CString("80"));
         clickButton(*m_dlg, D::kIdSetPollTime);
       },
       f0 + "\x04\x50"},
      {"Dongle-Device", click(D::kIdDongleDevice), f0 + "\x07"},
      {"Start Imp Mea N on channel 1",
       [this] {
         // The command holds the channel, then a flag for P and a flag for N: N alone on channel 1
         // is z101Z, P alone z110Z, both z111Z, and stopping clears both flags, z100Z.
         chooseItem(*m_dlg, D::kIdChannel, 0);
         chooseItem(*m_dlg, D::kIdImpedanceInput, 1);
         clickButton(*m_dlg, D::kIdStartImp);
       },
       "z101Z"},
      {"Start Imp Mea P", choose(D::kIdImpedanceInput, 0, D::kIdStartImp), "z110Z"},
      {"Start Imp Mea both", choose(D::kIdImpedanceInput, 2, D::kIdStartImp), "z111Z"},
      {"Stop Imp Mea", click(D::kIdStopImp), "z100Z"},
  };
  for (const Case& c : cases) {
    c.act();
    // Because sent() empties the line, each case is compared with its own bytes only, and a stray
    // byte shows up in the case that follows.
    EXPECT_EQ(sent(), c.bytes) << c.name;
  }
  EXPECT_EQ(boxes.count(), 0u);
  // Each paused command restores the sensor-status reading afterwards.
  EXPECT_EQ(m_driver->m_nSnsDelay.load(), 0);
}

TEST_F(SetupDialog, CommandsPauseTheSensorStatusReadingWhileTheyRun) {
  driverOnLine(2);
  openDialog();
  std::vector<int> delays;
  // The hook runs when the fake clock is asked to pause, which happens in the middle of a command,
  // so it samples the delay while the command is still at work.
  m_clock.hook = [this, &delays] { delays.push_back(m_driver->m_nSnsDelay.load()); };
  clickButton(*m_dlg, D::kIdReset);
  // Without this check an empty list would pass the loop below without having tested anything.
  ASSERT_FALSE(delays.empty());
  for (int d : delays) EXPECT_EQ(d, D::kPausedSnsDelay);
  EXPECT_EQ(m_driver->m_nSnsDelay.load(), 0);
  // Set Chnl Select is not paused.
  delays.clear();
  clickButton(*m_dlg, D::kIdSetChnlSelect);
  ASSERT_FALSE(delays.empty());
  for (int d : delays) EXPECT_EQ(d, 0);
}

TEST_F(SetupDialog, RadioEditsOutOfRangeAreRefusedAndNothingIsSent) {
  driverOnLine(2);
  openDialog();
  testsupport::MessageBoxRecorder boxes;
  struct Case {
    int edit, button;
    const char* text;
    const char* message;
  };
  // The values lie outside the accepted ranges: 0 and 26 sit directly beside the radio range of 1
  // to 25, and 300 does not fit the single byte of the poll time.
  const Case cases[] = {
      {D::kIdPollTime, D::kIdSetPollTime, "300", "Please enter an integer between 0 and 255."},
      {D::kIdRadioChnl, D::kIdSetRadioChnl, "26", "Please enter an integer between 1 and 25."},
      {D::kIdRadioChnl, D::kIdSetRadioChnl, "0", "Please enter an integer between 1 and 25."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Both edits hold valid values except the one under test.
    typeInto(*m_dlg, D::kIdRadioChnl, CString("9"));
    typeInto(*m_dlg, D::kIdPollTime, CString("100"));
    boxes.clear();
    typeInto(*m_dlg, c.edit, CString(c.text));
    // Typing can raise a box of its own; clearing here makes sure that the message checked below
    // comes from the button.
    boxes.clear();
    clickButton(*m_dlg, c.button);
    EXPECT_EQ(sent(), "");
    EXPECT_EQ(boxes.last(), CString(c.message));
  }
}

TEST_F(SetupDialog, ChannelSettingsAreSentAndStoredWithTheGainValue) {
  driverOnLine(3);
  openDialog();
  // Index 9 is the tenth channel, the second one on the Daisy half, so the command must use a
  // letter in place of a digit.
  chooseItem(*m_dlg, D::kIdChannel, 9);
  chooseItem(*m_dlg, D::kIdGain, 2);        // Gain 4
  chooseItem(*m_dlg, D::kIdInputType, 7);   // ADSI BIAS DRN
  testsupport::setChecked(*m_dlg, D::kIdPowerDown, 1);
  testsupport::setChecked(*m_dlg, D::kIdWithinBias, 0);
  testsupport::setChecked(*m_dlg, D::kIdInputSrb2, 0);
  testsupport::setChecked(*m_dlg, D::kIdAllNSrb1, 1);
  clickButton(*m_dlg, D::kIdSetChnlSelect);
  // Read from the left: x, W for channel 10, power-down 1, gain code 2, input type 7, BIAS 0, SRB2
  // 0, SRB1 1, X.
  EXPECT_EQ(sent(), "xW127001X");
  const OPENBCIPARAMV1* record = m_driver->getChnlParam(9);
  ASSERT_TRUE(record);
  // The record keeps the gain itself, 4, while the command carried its box index, 2. Storing the
  // index would make later configuring and the list's gain cell wrong.
  EXPECT_EQ(record->m_nGain, 4);
  EXPECT_EQ(record->m_nInputType, 7);
  EXPECT_EQ(record->m_sInputType, CString("ADSI BIAS DRN"));
  EXPECT_EQ(record->m_nPowerDown, 1);
  EXPECT_EQ(record->m_nBias, 0);
  EXPECT_EQ(record->m_nSrb2, 0);
  EXPECT_EQ(record->m_nSrb1, 1);
  // The stored value configures the board as it was set.
  EXPECT_EQ(m_driver->configureChannels(*m_driver->m_pDevice->m_pChnlGeom, 0).GetLength(), 0);
  // Searched for rather than compared whole, since the call configures from the entire geometry
  // list and not from this channel alone.
  EXPECT_NE(sent().find("xW127001X"), std::string::npos);

  clickButton(*m_dlg, D::kIdSetAllChnls);
  const std::string all = sent();
  // Sixteen commands of nine bytes make 144. They start with channel 1, written as the digit 1,
  // and end with channel 16, written as the letter I.
  EXPECT_EQ(all.size(), 16u * 9u);
  EXPECT_EQ(all.substr(0, 9), "x1127001X");
  EXPECT_EQ(all.substr(all.size() - 9), "xI127001X");
  for (int i = 0; i < 16; ++i) {
    ASSERT_TRUE(m_driver->getChnlParam(i)) << i;
    EXPECT_EQ(m_driver->getChnlParam(i)->m_nGain, 4) << i;
  }
}

TEST_F(SetupDialog, WorkModalityPostsItsTextAndSetsTheBoardWord) {
  driverOnLine(2);
  openDialog();
  struct Case {
    int index;
    const char* text;
  };
  const Case cases[] = {
      {1, "ECG/EKG typical settings\n(1) AVGn as ground\n(2) N-P pin (bottom-top) to pair electrode \n"},
      {2, "ECG/EKG typical settings \n(1) AVGn as ground\n(2) N-P pin (bottom-top) to pair electrode \n"},
      {0, "EEG typical settings:\n(1) BIAS as ground \n(2) SRB1 as reference \n(3) N pin (bottom) to each electrode\n"},
  };
  for (const Case& c : cases) {
    // Emptied before each choice, so the comparison sees only the text that this choice posted.
    CAcqDriver::m_reDrvData.setInfo(CString(), 1);
    chooseItem(*m_dlg, D::kIdWorkModality, c.index);
    EXPECT_EQ(CAcqDriver::m_reDrvData.getInfo(), CString(c.text)) << c.index;
    // The board word takes the box index unchanged.
    EXPECT_EQ(m_driver->m_pDevice->m_nBoardWord, c.index);
  }
}

TEST_F(SetupDialog, BoardTypeAndReadStreamModeReachTheDriver) {
  driverOnLine(2);
  openDialog();
  EXPECT_EQ(selectionOf(*m_dlg, D::kIdBoardType), 0);
  chooseItem(*m_dlg, D::kIdBoardType, 1);
  // Box index 1 stands for hardware type 3, the Daisy; index 0 was type 2, with which this test
  // began. The config and the device record both have to follow the choice.
  EXPECT_EQ(m_driver->m_pConfigUser->m_nHardwareType, 3);
  EXPECT_EQ(m_driver->m_pDeviceCyton->GetType(), 3u);
  chooseItem(*m_dlg, D::kIdReadStreamMode, 1);
  EXPECT_EQ(m_dlg->m_nDriverReadStreamMode, 1);
  // The value is looked up in the driver only after the accepted OK further down.
  typeInto(*m_dlg, D::kIdReadAttempts, CString("4"));
  // A refused poll time keeps the window open with one message.
  testsupport::MessageBoxRecorder boxes;
  // 256 is the first value above the accepted range, so OK must neither close the window nor let
  // the edit pass.
  typeInto(*m_dlg, D::kIdPollTime, CString("256"));
  boxes.clear();
  clickButton(*m_dlg, IDOK);
  // The whole list is compared, so a second box for the same mistake would fail the test.
  EXPECT_EQ(boxes.texts(), texts({"Please enter an integer between 0 and 255."}));
  EXPECT_TRUE(m_dlg->IsWindowVisible());
  typeInto(*m_dlg, D::kIdPollTime, CString("25"));
  clickButton(*m_dlg, IDOK);
  EXPECT_EQ(m_driver->m_nReadAttempts, 4);
  EXPECT_FALSE(m_dlg->IsWindowVisible());
}

TEST_F(SetupDialog, RecordResponsesFlipsTheReportFlagAndItsCheckMark) {
  driverOnLine(2);
  openDialog();
  CMenu* menu = m_dlg->GetMenu();
  ASSERT_TRUE(menu);
  EXPECT_EQ(m_dlg->m_nReport, 1);
  // The menu opens (showing the flag) before the command flips it.
  EXPECT_TRUE(afxui::input::chooseMenuCommand(*m_dlg, D::kIdRecordResponses));
  EXPECT_EQ(m_dlg->m_nReport, 0);
  // The mark was drawn from the flag's old value, 1, when the menu opened, so it is set although
  // the flag is already 0. The second round shows the reverse.
  EXPECT_TRUE(menu->GetMenuState(D::kIdRecordResponses, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_TRUE(afxui::input::chooseMenuCommand(*m_dlg, D::kIdRecordResponses));
  EXPECT_EQ(m_dlg->m_nReport, 1);
  EXPECT_FALSE(menu->GetMenuState(D::kIdRecordResponses, MF_BYCOMMAND) & MF_CHECKED);
}

TEST_F(SetupDialog, RepliesOfTheBoardAreShownWhenResponsesAreRecorded) {
  // Unlike a plain fake line, this one answers, which gives the dialog a reply to show.
  FakeDongle& dongle = addDongle("ttyUSB0", "DQ00AAAA", 3);
  driverOnFirstPort(2);
  openDialog();
  CAcqDriver::m_reDrvStat.setInfo(CString(), 1);
  clickButton(*m_dlg, D::kIdGetRadioChnl);
  // Find returns the position of the text or -1, so 0 or more means that the reply was shown.
  EXPECT_GE(CAcqDriver::m_reDrvStat.getInfo().Find(u"Success: Channel number: 20$$$"), 0);
  // Recording starts switched on, so one menu command turns it off for the second half of the
  // test.
  EXPECT_TRUE(afxui::input::chooseMenuCommand(*m_dlg, D::kIdRecordResponses));
  CAcqDriver::m_reDrvStat.setInfo(CString(), 1);
  clickButton(*m_dlg, D::kIdGetRadioChnl);
  EXPECT_EQ(CAcqDriver::m_reDrvStat.getInfo().Find(u"Success"), -1);
  EXPECT_NE(dongle.log().find(radio(0)), std::string::npos);
}

TEST_F(SetupDialog, CloseAndOpenAllPortsFollowWhatThePortsDid) {
  driverOnLine(2);
  openDialog();
  testsupport::MessageBoxRecorder boxes;
  // The facade's close answers 0 even when every port closed: no error is reported then.
  EXPECT_TRUE(afxui::input::chooseMenuCommand(*m_dlg, D::kIdCloseAllPorts));
  EXPECT_EQ(boxes.count(), 0u);
  // After closing all ports the box is empty, without the placeholder that appears when there is
  // no facade.
  EXPECT_TRUE(itemsOf(*m_dlg, D::kIdPort).empty());
  EXPECT_FALSE(m_record->isOpen());
  EXPECT_TRUE(afxui::input::chooseMenuCommand(*m_dlg, D::kIdOpenAllPorts));
  EXPECT_TRUE(m_record->isOpen());
  EXPECT_EQ(itemsOf(*m_dlg, D::kIdPort), texts({"\\\\.\\COM3-> O S"}));
}

TEST_F(SetupDialog, TimerMovesTheSensorStatusIntoTheChannelRecordAndShowsStop) {
  driverOnLine(2);
  openDialog();
  // Every channel gets its row first, so each record holds a valid row number before the ticks
  // begin.
  for (int i = 0; i < 8; ++i) ASSERT_EQ(m_dlg->m_listElct.insertElectrodeRow(i), 1) << i;
  // The status text belongs to no channel by itself; it goes to the one chosen here, index 1.
  chooseItem(*m_dlg, D::kIdChannel, 1);
  // Link state 3 makes the button read Stop, and state 2 below turns it back to Monitor.
  m_driver->m_nLinkState.store(3);
  const char reply[] = "Channel 2 ok$$$";
  // sizeof counts the closing zero, 16 bytes in all; one less passes just the 15 characters.
  m_driver->appendSnsStatus(reply, sizeof reply - 1);
  tick();
  EXPECT_EQ(textOf(*m_dlg, D::kIdMonitor), CString("Stop"));
  EXPECT_EQ(m_driver->getChnlParam(1)->m_sNotes, CString("Channel 2 ok$$$"));
  // The tick moves the text instead of copying it, so nothing is left waiting in the driver.
  EXPECT_EQ(m_driver->peekSnsStatus(), CStringA());
  EXPECT_TRUE(m_dlg->m_listElct.GetExtendedStyle() & LVS_EX_DOUBLEBUFFER);
  m_driver->m_nLinkState.store(2);
  tick();
  EXPECT_EQ(textOf(*m_dlg, D::kIdMonitor), CString("Monitor"));
}

TEST_F(SetupDialog, MonitorStopsAReadingSensorStatusThread) {
  driverOnLine(2);
  openDialog();
  // The state is set by hand and no reading thread is started, so the test checks only that the
  // click raises the stop flag.
  m_driver->m_nLinkState.store(3);
  clickButton(*m_dlg, D::kIdMonitor);
  EXPECT_EQ(m_driver->m_nSnsStop.load(), 1);
}

TEST_F(SetupDialog, ListKeepsATenPixelMarginOnResize) {
  driverOnLine(2);
  openDialog();
  // Two sizes in a row show that the margin is worked out anew each time: a width of 900 puts the
  // right edge at 890, a width of 1100 at 1090.
  for (const CSize size : {CSize(900, 560), CSize(1100, 640)}) {
    testsupport::resizeClient(*m_dlg, size.cx, size.cy);
    CRect r;
    m_dlg->m_listElct.GetWindowRect(&r);
    // GetWindowRect answers in screen coordinates, which have to be converted before they can be
    // compared with the client size.
    m_dlg->ScreenToClient(&r);
    EXPECT_EQ(r.right, size.cx - 10);
    EXPECT_EQ(r.bottom, size.cy - 10);
  }
}

TEST_F(SetupDialog, FindDeviceBlinksRescanUntilSearched) {
  driverOnLine(2);
  openDialog();
  // An acquisition step of -1 makes Find Device the button that blinks.
  m_driver->m_nAcqStep.store(-1);
  std::vector<COLORREF> fills, textColours;
  for (int i = 0; i < 8; ++i) {
    tick();
    fills.push_back(m_dlg->m_lastBlinkFill);
    textColours.push_back(m_dlg->m_lastBlinkText);
  }
  // Eight ticks cover the pattern of four twice, with green fills on the third and the seventh.
  const COLORREF g = D::kGreen, r = D::kRed;
  // Red text on green on every fourth tick (counter 2), green text on red on the others.
  EXPECT_EQ(fills, (std::vector<COLORREF>{r, r, g, r, r, r, g, r}));
  EXPECT_EQ(textColours, (std::vector<COLORREF>{g, g, r, g, g, g, r, g}));
  // Remembers which button was blinked last, which shows that the blinking moves on when the step
  // changes.
  EXPECT_EQ(m_dlg->m_pBlinkLast, &m_dlg->m_btnFindDevice);
  // Found but not connected: Open connect... blinks instead.
  m_driver->m_nAcqStep.store(2);
  tick();
  EXPECT_EQ(m_dlg->m_pBlinkLast, &m_dlg->m_btnOpenConnect);
  // A link state of 4 disables the connection buttons.
  m_driver->m_nLinkState.store(4);
  tick();
  EXPECT_FALSE(afxui::input::isEnabled(*m_dlg, D::kIdFindDevice));
  EXPECT_FALSE(afxui::input::isEnabled(*m_dlg, D::kIdClose));
  m_driver->m_nLinkState.store(2);
  tick();
  EXPECT_TRUE(afxui::input::isEnabled(*m_dlg, D::kIdOpenConnect));
}

TEST_F(SetupDialog, ElectrodeRowsShowEachChannelsSettings) {
  driverOnLine(3);
  openDialog();
  OPENBCIPARAMV1* record = m_driver->getChnlParam(4);
  ASSERT_TRUE(record);
  record->m_nPowerDown = 1;
  record->m_nGain = 8;
  record->m_nBias = 0;
  record->m_nSrb2 = 0;
  record->m_nSrb1 = 1;
  record->m_dLatency = 0.5;
  // The cell colours are read from the geometry and not through this pointer, so the edits have to
  // be stored before the list is checked.
  ASSERT_EQ(m_driver->storeChnlParam(4), 1);
  const char status[] = "read";
  m_driver->appendSnsStatus(status, 4);
  ASSERT_EQ(m_dlg->m_listElct.insertElectrodeRow(0), 1);
  ASSERT_EQ(m_dlg->m_listElct.insertElectrodeRow(4), 1);
  // Only channels 0 and 4 are inserted here, so the row is taken from the record and not assumed
  // to equal the channel index.
  const int row = m_driver->getChnlParam(4)->m_nListRow;
  ASSERT_GE(row, 0);
  std::vector<CString> cells;
  for (int c = 0; c < CMfcListOpenBciElctSns::kColumnCount; ++c) cells.push_back(cellOf(*m_dlg, D::kIdList, row, c));
  // The pin counts from one, so index 4 is Daisy:5, and the latency of 0.5 is printed by %f with
  // six decimals.
  EXPECT_EQ(cells, texts({"F7", "Daisy:5", "Down", "8", "ADSI Normal", "Out BIAS", "No", "All NSns to SRB1",
                          "0.500000", "read", "\\\\.\\COM3"}));
  // Channel 0 was left alone, so its cell shows the default wiring, with SRB2 connected.
  EXPECT_EQ(cellOf(*m_dlg, D::kIdList, m_driver->getChnlParam(0)->m_nListRow, 6), CString("To SRB2"));
  // A gain outside the gain table cannot be shown.
  record = m_driver->getChnlParam(4);
  // 5 lies between the table's gains 4 and 6, so turning it into a code and back does not return
  // 5. The update still succeeds and only this cell shows the fallback.
  record->m_nGain = 5;
  m_driver->storeChnlParam(4);
  ASSERT_EQ(m_dlg->m_listElct.updateElectrodeRow(4), 1);
  EXPECT_EQ(cellOf(*m_dlg, D::kIdList, row, 3), CString("Gain?"));
  // No row for a channel without a settings record (the accelerometer geometries).
  EXPECT_EQ(m_dlg->m_listElct.insertElectrodeRow(16), 0);
  EXPECT_EQ(m_dlg->m_listElct.insertElectrodeRow(-1), 0);

  // Cell colours by the record's flags (columns 2 to 5), the default elsewhere.
  CMfcListOpenBciElctSns& list = m_dlg->m_listElct;
  // Column 0 has no flag colour, so its background serves as the reference for the default.
  const COLORREF background = list.OnGetCellBkColor(4, 0);
  // The first argument is the channel index. Channel 4 has power-down and SRB1 set, BIAS and SRB2
  // clear, hence red, green, green, red over columns 2 to 5.
  EXPECT_EQ(list.OnGetCellBkColor(4, 2), COLORREF(0x00007D));
  EXPECT_EQ(list.OnGetCellBkColor(4, 3), COLORREF(0x32FF32));
  EXPECT_EQ(list.OnGetCellBkColor(4, 4), COLORREF(0x64FF64));
  EXPECT_EQ(list.OnGetCellBkColor(4, 5), COLORREF(0x9696FF));
  EXPECT_EQ(list.OnGetCellBkColor(0, 2), COLORREF(0x00FF00));
  EXPECT_EQ(list.OnGetCellBkColor(0, 3), COLORREF(0x3232FF));
  EXPECT_EQ(list.OnGetCellBkColor(0, 6), background);
  // Row 40 has no channel record, so the default colour comes back even in a flag column.
  EXPECT_EQ(list.OnGetCellBkColor(40, 2), background);
  // The list draws its cells with those colours (the row taken as the channel index).
  EXPECT_EQ(testsupport::cellBackgroundOf(*m_dlg, D::kIdList, 0, 2), COLORREF(0x00FF00));
  EXPECT_EQ(testsupport::cellBackgroundOf(*m_dlg, D::kIdList, 0, 3), COLORREF(0x3232FF));
  EXPECT_EQ(testsupport::cellBackgroundOf(*m_dlg, D::kIdList, 0, 6), background);

  // Choosing a row makes its channel the device's current geometry and names its electrode.
  testsupport::clickListRow(*m_dlg, D::kIdList, row);
  EXPECT_EQ(m_driver->m_pDevice->m_nCurGeom, 4);
  EXPECT_EQ(textOf(*m_dlg, D::kIdPin), CString("F7"));
}

TEST_F(SetupDialog, FindDeviceSearchesOnAWorkerAndListsTheDongle) {
  FakeDongle& dongle = addDongle("ttyUSB0", "DQ00AAAA", 3);
  dongle.daisy = true;
  // Only the driver is made and no port is opened, so the box starts with its placeholder and the
  // search has to find the port itself.
  makeDriver(3);
  openDialog();
  EXPECT_EQ(itemsOf(*m_dlg, D::kIdPort), texts({"No Port Opened"}));
  testsupport::MessageBoxRecorder boxes;
  const std::thread::id ui = std::this_thread::get_id();
  bool searchedOnWorker = false;
  // Runs at every pause of the search. It notes whether the pause came from another thread and
  // lets the dongle answer what has been written so far.
  m_clock.hook = [&] {
    if (std::this_thread::get_id() != ui) searchedOnWorker = true;
    dongle.pump();
  };
  // The click returns once the search has ended, so its results can be checked straight away.
  clickButton(*m_dlg, D::kIdFindDevice);
  EXPECT_TRUE(searchedOnWorker);
  EXPECT_EQ(boxes.count(), 0u);
  dongle.pump();  // the last bytes written after the last pause
  EXPECT_EQ(dongle.log(), searchLog(true));
  EXPECT_EQ(m_driver->m_ucRadioChannel, 7);
  ASSERT_TRUE(m_driver->m_pDevice);
  EXPECT_EQ(m_driver->m_pDevice->GetType(), 3u);
  EXPECT_EQ(itemsOf(*m_dlg, D::kIdPort), texts({"\\\\.\\COM3-> O S"}));
  EXPECT_TRUE(afxui::input::isEnabled(*m_dlg, D::kIdOpenConnect));
  // The channel box lists the found board's channels once the dialog is refreshed.
  EXPECT_EQ(exgsetupdlg::refresh(m_dlg.get()), 1);
  EXPECT_EQ(itemsOf(*m_dlg, D::kIdChannel).size(), 16u);
}

TEST_F(SetupDialog, WhileTheSearchRunsTheTimerAndTheButtonsLeaveTheBoardAlone) {
  FakeDongle& dongle = addDongle("ttyUSB0", "DQ00AAAA", 3);
  makeDriver(2);
  openDialog();
  m_driver->m_nAcqStep.store(-1);
  // With the step at -1 a tick would normally advance this counter; an unchanged value at the end
  // proves that the tick sent during the search was ignored.
  const int blinks = m_dlg->m_nBlinkCount;
  bool asked = false;
  m_clock.hook = [&] {
    if (!asked) {
      // Set before the messages go out, so that the pauses that follow do not send them again.
      asked = true;
      // The window handles these on its own thread while the search waits for them.
      m_dlg->SendMessage(WM_TIMER, D::kTimerId, 0);
      m_dlg->SendMessage(WM_COMMAND, MAKEWPARAM(D::kIdReset, BN_CLICKED), 0);
      m_dlg->SendMessage(WM_COMMAND, MAKEWPARAM(D::kIdFindDevice, BN_CLICKED), 0);
    }
    dongle.pump();
  };
  clickButton(*m_dlg, D::kIdFindDevice);
  ASSERT_TRUE(asked);
  dongle.pump();
  // One search, and no reset between its bytes.
  EXPECT_EQ(dongle.log(), searchLog(false));
  EXPECT_EQ(m_dlg->m_nBlinkCount, blinks);
}

TEST_F(SetupDialog, AllElectrodesSweepsOnAWorker) {
  driverOnLine(2);
  openDialog();
  chooseItem(*m_dlg, D::kIdImpedanceInput, 1);
  // A duration other than the preset 100 is typed in; it must leave the bytes of the sweep as they
  // are.
  typeInto(*m_dlg, D::kIdDuration, CString("200"));
  const std::thread::id ui = std::this_thread::get_id();
  bool onWorker = false;
  m_clock.hook = [&] {
    if (std::this_thread::get_id() != ui) onWorker = true;
  };
  clickButton(*m_dlg, D::kIdAllElectrodes);
  EXPECT_TRUE(onWorker);
  std::string expected;
  // Each channel is started on N and stopped before the next begins: z101Z z100Z, then z201Z
  // z200Z, up to z801Z z800Z, 80 bytes in all.
  for (int i = 0; i < 8; ++i) expected += std::string("z") + char('1' + i) + "01Z" + "z" + char('1' + i) + "00Z";
  EXPECT_EQ(sent(), expected);
}

TEST_F(SetupDialog, OpenConnectIdentifiesTheBoardThroughTheChosenPort) {
  // A plain converter first (the driver's port so far), the dongle second.
  m_line = addLine("ttyUSB0", "DQ00AAAA", 0x6015, 3);
  FakeDongle& dongle = addDongle("ttyUSB1", "DQ00BBBB", 4);
  // Puts the dongle and the board on the same radio channel, so the board can be reached without a
  // search.
  dongle.hostChannel = dongle.boardChannel;
  driverOnFirstPort(2);
  openDialog();
  // The record is held by the test so that its state can be watched; it has to be closed at first,
  // or the later check that it is open would prove nothing.
  UsbComRecord second = m_face->holdUsbCom(1);
  ASSERT_TRUE(second);
  ASSERT_FALSE(second->isOpen());
  chooseItem(*m_dlg, D::kIdPort, 1);
  chooseItem(*m_dlg, D::kIdReadStreamMode, 1);
  testsupport::MessageBoxRecorder boxes;
  clickButton(*m_dlg, D::kIdOpenConnect);
  EXPECT_TRUE(second->isOpen());
  EXPECT_EQ(m_dlg->m_nDriverReadStreamMode, 1);
  EXPECT_EQ(boxes.count(), 0u);
  // The driver has left the first converter's port for the one chosen in the box.
  EXPECT_EQ(m_driver->m_pPort, second.get());
  EXPECT_EQ(m_driver->m_nLinkState.load(), 2);
  ASSERT_TRUE(m_driver->m_pDevice);
  EXPECT_EQ(m_driver->m_pDevice->GetType(), 2u);
  // v is the command that the Reset button sends, so the board was addressed in the course of
  // connecting.
  EXPECT_NE(dongle.log().find('v'), std::string::npos);
  EXPECT_EQ(sent(), "");  // the other converter is not written to
  EXPECT_TRUE(afxui::input::isEnabled(*m_dlg, D::kIdFindDevice));
}

TEST_F(SetupDialog, DriverOpensTheDialogThroughItsCalls) {
  driverOnLine(2);
  // This dialog is separate from m_dlg, so TearDown does not handle it and the test has to destroy
  // and delete it itself.
  CDialog* dialog = exgsetupdlg::create(m_driver.get());
  ASSERT_TRUE(dialog);
  // Emptied first, so that the row count below is exactly the number of rows added here.
  EXPECT_EQ(exgsetupdlg::cleanList(dialog), 1);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(exgsetupdlg::addRow(dialog, i), 1);
  // Index 8 is one past the Cyton's eight channels and adds no row.
  EXPECT_EQ(exgsetupdlg::addRow(dialog, 8), 0);
  EXPECT_EQ(exgsetupdlg::setListStyles(dialog), 1);
  EXPECT_EQ(exgsetupdlg::refresh(dialog), 1);
  // Counted after the refresh, which must leave the added rows in place.
  EXPECT_EQ(testsupport::rowsOf(*dialog, D::kIdList), 8);
  // The name comes from the electrode of the first channel and not from the numbered fallback,
  // which would read EEG1.
  EXPECT_EQ(testsupport::cellOf(*dialog, D::kIdList, 0, 0), CString("FP1"));
  dialog->DestroyWindow();
  delete dialog;
}

}  // namespace
