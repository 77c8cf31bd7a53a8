// The board commands of the dongle driver: the exact bytes of each, the reports, the channel
// and impedance commands, and what is refused.
#include "DongleTestRig.h"
#include "acquisition/common_hardware_measure/HdwrConfig.h"
#include "acquisition/me_acquisition_control_exg/ExgDevice.h"
#include "acquisition/me_acquisition_control_exg/ExgDriverBciOpen07Impedance.h"
#include "acquisition/ports/usb_com_ftdi_vcp_d3d/FaceFtdiCdm.h"
#include "afxui/WinApp.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using Driver = CExgDriverBciOpen07Impedance;

// Puts a driver on an already open port without running the search, so a test sees only the bytes
// of its own commands. A test opens a port first, then calls withDevice if the command needs a
// board type or channel records.
class ExgCommands : public DongleRig {
 protected:
  // The driver holds a raw pointer to the port record as well as a share in it, so it goes before
  // the base class takes down the port, clock and line.
  void TearDown() override {
    m_driver.reset();
    DongleRig::TearDown();
  }
  // A driver whose port is open on a fake line (a plain line, or a dongle's).
  void open(std::shared_ptr<comm::testing::FakeLineState> line, int type = 2) {
    // checkInitConfigUserDetect has to run before m_pConfigUser is used. m_pPort is the plain
    // pointer the driver works through, and m_holdPort keeps the same record alive beside it.
    m_line = std::move(line);
    openFirst();
    m_driver = std::make_unique<Driver>();
    m_driver->checkInitConfigUserDetect(1, 1);
    m_driver->m_pConfigUser->m_nHardwareType = type;
    m_driver->m_pPort = m_record.get();
    m_driver->m_holdPort = m_record;
  }
  // No FakeDongle is attached to this line, so nothing answers and the written bytes stay there
  // for sent() to collect.
  void openPlain(int type = 2) { open(addLine("ttyUSB0", "DQ00AAAA", 0x6015, 3), type); }
  // Creating the device is not enough: the channel records live in the linked set, so commands
  // that read them need the link too. A second call puts another board type in place for the rest
  // of the test.
  void withDevice(unsigned type) {
    CExgDeviceBci* device = m_driver->CreateDevice(type);
    ASSERT_TRUE(device);
    device->selectChnGeom2Link(int(type));
  }
  // Taking the bytes empties the line, so each check sees just what was written since the one
  // before.
  std::string sent() { return m_line->peerTake(); }

  std::unique_ptr<Driver> m_driver;
  std::shared_ptr<comm::testing::FakeLineState> m_line;
};

// Zero as the last argument asks for no report, which makes the returned text empty. The sixth and
// minus-first test signals do not exist and write nothing, even when a report is asked for.
TEST_F(ExgCommands, EveryCommandWritesItsBytesAndReturnsNothingWithoutReport) {
  openPlain();
  struct Case {
    const char* name;
    std::function<CStringA(Driver&)> run;
    std::string bytes;
  };
  const std::string f0("\xF0", 1);
  // Values travel as one raw byte: 80 is 0x50 and 255 is 0xFF. A zero byte is added as
  // std::string(1, '\0') because a plain literal would end at it and the expected text would come
  // out one byte short.
  const Case cases[] = {
      {"resetBoard", [](Driver& d) { return d.resetBoard(0); }, "v"},
      {"startStream", [](Driver& d) { return d.startStream(0); }, "b"},
      {"stopStream", [](Driver& d) { return d.stopStream(0); }, "s"},
      {"getAllChnlSetReport", [](Driver& d) { return d.getAllChnlSetReport(0); }, "D"},
      {"testSignalCtrlCmd 0", [](Driver& d) { return d.testSignalCtrlCmd(0, 0); }, "0"},
      {"testSignalCtrlCmd 5", [](Driver& d) { return d.testSignalCtrlCmd(5, 0); }, "]"},
      {"testSignalCtrlCmd 6", [](Driver& d) { return d.testSignalCtrlCmd(6, 1); }, ""},
      {"testSignalCtrlCmd -1", [](Driver& d) { return d.testSignalCtrlCmd(-1, 0); }, ""},
      {"resetAllChnl2default", [](Driver& d) { return d.resetAllChnl2default(0); }, "d"},
      {"getDefault4AllChnl", [](Driver& d) { return d.getDefault4AllChnl(0); }, "D"},
      {"startSDcardRecord", [](Driver& d) { return d.startSDcardRecord('G', 0); }, "G"},
      {"stopSDcardRecord", [](Driver& d) { return d.stopSDcardRecord(0); }, "j"},
      {"queryDeviceSettings", [](Driver& d) { return d.queryDeviceSettings(0); }, "?"},
      {"daisyModuleRemove", [](Driver& d) { return d.daisyModuleRemove(0); }, "c"},
      {"daisyModuleAttach", [](Driver& d) { return d.daisyModuleAttach(0); }, "C"},
      {"getRFDuinoDevice2Dongle", [](Driver& d) { return d.getRFDuinoDevice2Dongle(0); }, f0 + "\x07"},
      {"turnTimeStamp on", [](Driver& d) { return d.turnTimeStamp(1, 0); }, f0 + "<"},
      {"turnTimeStamp off", [](Driver& d) { return d.turnTimeStamp(0, 0); }, f0 + ">"},
      {"getRadioChnnelNumber", [](Driver& d) { return d.getRadioChnnelNumber(0); }, f0 + std::string(1, '\0')},
      {"setRadioSystemChnlNumber", [](Driver& d) { return d.setRadioSystemChnlNumber(7, 0); }, f0 + "\x01\x07"},
      {"setHostRadioChnlOverride", [](Driver& d) { return d.setHostRadioChnlOverride(7, 0); }, f0 + "\x02\x07"},
      {"getRadioPulltime", [](Driver& d) { return d.getRadioPulltime(0); }, f0 + "\x03"},
      // One value byte for the poll time.
      {"setRadioPulltime 80", [](Driver& d) { return d.setRadioPulltime(80, 0); }, f0 + "\x04\x50"},
      {"setRadioPulltime 0", [](Driver& d) { return d.setRadioPulltime(0, 0); }, f0 + "\x04" + std::string(1, '\0')},
      {"setRadioPulltime 255", [](Driver& d) { return d.setRadioPulltime(255, 0); }, f0 + "\x04\xFF"},
      {"baud default", [](Driver& d) { return d.setRadioHost2DriverBaudRateDefault(0); }, f0 + "\x05"},
      {"baud high", [](Driver& d) { return d.setRadioHost2DriverBaudRateHighSpeed(0); }, f0 + "\x06"},
      {"baud hyper", [](Driver& d) { return d.setRadioHost2DriverBaudRateHyperSpeed(0); }, f0 + "\x0A"},
      {"setSampleRate", [](Driver& d) { return d.setSampleRate('4', 0); }, "~4"},
      {"getSampleRate", [](Driver& d) { return d.getSampleRate(0); }, "~~"},
      {"setBoardMode4AuxByte", [](Driver& d) { return d.setBoardMode4AuxByte('1', 0); }, "/1"},
      {"getBoardMode4AuxByte", [](Driver& d) { return d.getBoardMode4AuxByte(0); }, "//"},
      {"wifiShieldAttach", [](Driver& d) { return d.wifiShieldAttach(0); }, "{"},
      {"wifiShieldRemove", [](Driver& d) { return d.wifiShieldRemove(0); }, "}"},
      {"getOpenBciFirmwareVersion", [](Driver& d) { return d.getOpenBciFirmwareVersion(0); }, "V"},
  };
  // Both checks carry the case name, since a failure inside the loop would not show which command
  // it came from.
  for (const Case& c : cases) {
    EXPECT_EQ(c.run(*m_driver), CStringA()) << c.name;
    EXPECT_EQ(sent(), c.bytes) << c.name;
  }
}

// Covers a port that exists but is closed, then no port at all. Board and radio commands return
// empty text, whereas the channel-setting and impedance commands return their failure text, so the
// two groups cannot be tested for failure in the same way.
TEST_F(ExgCommands, NoPortOrClosedPortSendsNothing) {
  openPlain();
  testsupport::MessageBoxRecorder boxes;
  m_record->closeDvc();
  EXPECT_EQ(m_driver->resetBoard(1), CStringA());
  EXPECT_EQ(m_driver->setRadioPulltime(80, 1), CStringA());
  m_driver->m_pPort = nullptr;
  EXPECT_EQ(m_driver->getRadioChnnelNumber(1), CStringA());
  EXPECT_EQ(m_driver->turnOnOffChnl(0, 1, 1), CStringA());
  // The whole list is compared, so the four calls above may raise this one message and no other.
  EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("Find or select port-device first!")});
  EXPECT_EQ(m_driver->sendChannelCommands(0, 0, 6, 0, 1, 1, 0, 1), CStringA("Send channel command failed \n"));
  EXPECT_EQ(m_driver->impedanceMeasureStart(0, 0, 1), CStringA("Send channel command failed \n"));
  EXPECT_EQ(sent(), "");
}

// The order of the calls matters. The dongle starts on channel 20 with its board on 7, so the
// override to 7 has to come before the status query can report the system as up and before the
// board can answer 'd'.
TEST_F(ExgCommands, ReportsReturnTheHeaderAndTheBoardsReply) {
  FakeDongle& dongle = addDongle("ttyUSB0", "DQ00AAAA", 3);
  open(dongle.line());
  EXPECT_EQ(m_driver->getRadioChnnelNumber(1), CStringA("\n GetRadioChannel \nSuccess: Channel number: 20$$$"));
  EXPECT_EQ(m_driver->setHostRadioChnlOverride(7, 1),
            CStringA("\n GetDefaultSettings for all channels\nSuccess: Host override - Channel number: 7$$$"));
  EXPECT_EQ(m_driver->getRFDuinoDevice2Dongle(1),
            CStringA("\n GetDefaultSettings for all channels\nSuccess: System is Up$$$"));
  // The poll-time query's first reply is read and dropped before the report.
  EXPECT_EQ(m_driver->getRadioPulltime(1), CStringA("\n GetDefaultSettings for all channels\n"));
  EXPECT_EQ(m_driver->resetAllChnl2default(1),
            CStringA("\n QueryDeviceSettings\nupdating channel settings to default$$$"));
  // No report while the sensor-status thread reads.
  m_driver->m_nLinkState.store(3);
  EXPECT_EQ(m_driver->testSignalCtrlCmd(1, 1), CStringA());
  // Pumped by hand, so the check does not depend on the command having slept. The last byte '-'
  // shows that the command was written although no report came back.
  dongle.pump();
  EXPECT_EQ(dongle.log().back(), '-');
}

// Bytes that are already waiting belong to the stream. While the acquisition thread is noted, a
// command returns only its header text and must not read the port; otherwise part of the seven
// bytes would be lost.
TEST_F(ExgCommands, CommandsWhileStreamingKeepTheStreamBytes) {
  openPlain();
  m_line->peerSend("\xA0stream");
  m_driver->m_bAcqThreadNoted.store(true);
  EXPECT_EQ(m_driver->stopStream(1), CStringA("\n StopStream\n"));
  // The text reads as x, the channel character '1' for index 0, the six settings 0 6 0 1 1 0 in
  // argument order, and X.
  EXPECT_EQ(m_driver->sendChannelCommands(0, 0, 6, 0, 1, 1, 0, 1), CStringA("\n send command:x1060110X ->chnl:0\n"));
  char buffer[16] = {};
  EXPECT_EQ(m_record->readC(buffer, sizeof buffer), 7u);
  EXPECT_EQ(std::string(buffer, 7), "\xA0stream");
  m_driver->m_bAcqThreadNoted.store(false);
}

// Channel indexes start at 0, so index 3 is the fourth channel: '$' between asterisks switches it
// on and a bare '4' switches it off. "OK" comes back only when a report is asked for, so an empty
// result does not by itself mean that nothing was sent.
TEST_F(ExgCommands, ChannelOnOff) {
  openPlain();
  testsupport::MessageBoxRecorder boxes;
  EXPECT_EQ(m_driver->turnOnOffChnl(3, 1, 1), CStringA("OK"));
  EXPECT_EQ(sent(), "**$**");
  EXPECT_EQ(m_driver->turnOnOffChnl(3, 0, 1), CStringA("OK"));
  EXPECT_EQ(sent(), "4");
  EXPECT_EQ(m_driver->turnOnOffChnl(0, 1, 0), CStringA());
  EXPECT_EQ(sent(), "**!**");
  EXPECT_EQ(boxes.count(), 0u);
  // Above 8 channels on the 8-channel board: the warning, then the command.
  withDevice(2);
  EXPECT_EQ(m_driver->turnOnOffChnl(8, 0, 1), CStringA("OK"));
  EXPECT_EQ(sent(), "q");
  EXPECT_EQ(boxes.last(), CString("Only Cyton-Daisy device has more than 8 channels!?"));
  // Index 16 is past the last channel. It is refused with empty text, which only the empty line
  // tells apart from an unreported success.
  EXPECT_EQ(m_driver->turnOnOffChnl(16, 1, 1), CStringA());
  EXPECT_EQ(sent(), "");
}

// Indexes from 8 up use letters: 8 is Q, 9 is W and 15 is I. The six settings follow as digits in
// argument order, so 1, 2, 7, 0, 0, 1 on index 15 becomes xI127001X.
TEST_F(ExgCommands, ChannelSettings) {
  openPlain(3);
  testsupport::MessageBoxRecorder boxes;
  withDevice(3);
  EXPECT_EQ(m_driver->sendChannelCommands(9, 0, 6, 0, 1, 1, 0, 0), CStringA());
  EXPECT_EQ(sent(), "xW060110X");
  EXPECT_EQ(m_driver->sendChannelCommands(15, 1, 2, 7, 0, 0, 1, 0), CStringA());
  EXPECT_EQ(sent(), "xI127001X");
  EXPECT_EQ(boxes.count(), 0u);
  // Indexes outside 0..15 have no channel character: refused, nothing sent.
  EXPECT_EQ(m_driver->sendChannelCommands(16, 0, 6, 0, 1, 1, 0, 0), CStringA("Send channel command failed \n"));
  EXPECT_EQ(sent(), "");

  // The port was opened with type 3, but the created device is now the 8-channel one, and the
  // warning appears. It is only a warning: the command still goes out.
  withDevice(2);
  EXPECT_EQ(m_driver->sendChannelCommands(8, 0, 6, 0, 1, 1, 0, 0), CStringA());
  EXPECT_EQ(sent(), "xQ060110X");
  EXPECT_EQ(boxes.last(), CString("Only Cyton-Daisy device has more than 8 channels!?"));
}

// The linked set has 20 entries, yet only the 8 board channels produce commands. Each powered
// channel gets its switch-on directly before its settings.
TEST_F(ExgCommands, ConfigureChannelsSendsEachRecordPoweredChannelsFirstSwitchedOn) {
  openPlain();
  withDevice(2);
  ACQ_CHNL_GEOM_LIST& list = *m_driver->m_pDevice->m_pChnlGeom;
  // Channel 1 powered down: no switch-on, BIAS and SRB2 sent as 0.
  OPENBCIPARAMV1* second = m_driver->getChnlParam(1);
  ASSERT_TRUE(second);
  second->m_nPowerDown = 1;
  second->m_nGain = 2;
  ASSERT_EQ(m_driver->storeChnlParam(1), 1);
  EXPECT_EQ(m_driver->configureChannels(list, 0), CStringA());
  // Channel 1 reads as x, '2', power down 1, gain digit 1, then zeros. The record holds the gain
  // factor 2, while the command carries its code, 1.
  std::string expected = "**!**x1060110X" "x2110000X";
  for (int i = 2; i < 8; ++i) {
    expected += std::string("**") + "!@#$%^&*"[i] + "**";
    expected += std::string("x") + char('1' + i) + "060110X";
  }
  EXPECT_EQ(sent(), expected);
}

// After z and the channel character come two digits, P then N: mode 0 gives 10, mode 1 gives 01,
// mode 2 gives 11, and stopping gives 00. An unknown mode such as 5, or a channel outside 0 to 15,
// returns the failure text and writes nothing.
TEST_F(ExgCommands, ImpedanceCommands) {
  openPlain();
  struct Case {
    int channel, mode;
    std::string bytes;
  };
  // P, N and both inputs carry the current as one enum says.
  const Case cases[] = {{0, 0, "z110Z"}, {0, 1, "z101Z"}, {0, 2, "z111Z"}, {15, 2, "zI11Z"}};
  for (const Case& c : cases) {
    EXPECT_EQ(m_driver->impedanceMeasureStart(c.channel, c.mode, 0), CStringA());
    EXPECT_EQ(sent(), c.bytes) << c.channel << " " << c.mode;
  }
  EXPECT_EQ(m_driver->impedanceMeasureStop(4, 0), CStringA());
  EXPECT_EQ(sent(), "z500Z");
  const CStringA failed("Send channel command failed \n");
  EXPECT_EQ(m_driver->impedanceMeasureStart(0, 5, 0), failed);
  EXPECT_EQ(m_driver->impedanceMeasureStart(16, 0, 0), failed);
  EXPECT_EQ(m_driver->impedanceMeasureStart(-1, 0, 0), failed);
  EXPECT_EQ(m_driver->impedanceMeasureStop(16, 0), failed);
  EXPECT_EQ(sent(), "");
}

// Each channel is switched on, held and switched off before the next one starts, so two channels
// never carry the test current together in the sweep.
TEST_F(ExgCommands, ImpedanceSweepOverTheBoardsChannels) {
  openPlain();
  EXPECT_EQ(m_driver->impedanceMeasureAllChnl(200, 0, 0), CStringA());
  EXPECT_EQ(sent(), "");  // no device yet
  withDevice(2);
  const uint64_t before = m_clock.sleptMs();
  EXPECT_EQ(m_driver->impedanceMeasureAllChnl(200, 0, 0), CStringA());
  std::string expected;
  for (int i = 0; i < 8; ++i) expected += std::string("z") + char('1' + i) + "10Z" + "z" + char('1' + i) + "00Z";
  EXPECT_EQ(sent(), expected);
  // Only 200 was asked for, but each of the 8 channels is held for 1000 ms, so short requests are
  // raised to a full second. The sum is exact because the test clock counts the sleeps instead of
  // waiting.
  EXPECT_EQ(m_clock.sleptMs() - before, 8u * 1000u);

  // The configured type and the device are both moved to 16 channels before the second sweep.
  m_driver->m_pConfigUser->m_nHardwareType = 3;
  withDevice(3);
  EXPECT_EQ(m_driver->impedanceMeasureAllChnl(1500, 1, 0), CStringA());
  const std::string all = sent();
  // Ten bytes for each channel: five to start it and five to stop it, 160 in all.
  EXPECT_EQ(all.size(), 16u * 10u);
  EXPECT_EQ(all.substr(all.size() - 10), "zI01ZzI00Z");
}

// The toggle turns each channel by its own stored record. Channel 0 starts without test current
// and ends with P and N at 1; channel 2 is stored with both at 1 and ends with 0.
TEST_F(ExgCommands, ImpedanceToggleFollowsTheRecord) {
  openPlain();
  EXPECT_EQ(m_driver->impedanceCheckToggle(0), 0);
  withDevice(2);
  OPENBCIPARAMV1* record = m_driver->getChnlParam(2);
  ASSERT_TRUE(record);
  record->m_nBias = 0;
  record->m_nImpedanceCheck = 1;
  record->m_nTestP = record->m_nTestN = 1;
  ASSERT_EQ(m_driver->storeChnlParam(2), 1);
  EXPECT_EQ(m_driver->impedanceCheckToggle(0), 1);
  EXPECT_EQ(m_driver->impedanceCheckToggle(2), 1);
  // The records are fetched again for these checks instead of being read through the earlier
  // pointer, so they show what the toggle stored.
  ASSERT_TRUE(m_driver->getChnlParam(0));
  EXPECT_EQ(m_driver->getChnlParam(0)->m_nTestP, 1);
  EXPECT_EQ(m_driver->getChnlParam(0)->m_nTestN, 1);
  EXPECT_EQ(m_driver->getChnlParam(2)->m_nTestP, 0);
  EXPECT_EQ(m_driver->getChnlParam(2)->m_nTestN, 0);
  // Index 8 is the first one past this board's channels, and 0 is the same answer as for a missing
  // device.
  EXPECT_EQ(m_driver->impedanceCheckToggle(8), 0);  // the 8-channel board
  EXPECT_EQ(m_driver->impedanceCheckToggle(-1), 0);
}

}  // namespace
