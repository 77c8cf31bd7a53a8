// Property reports, queries and line settings of the first serial-port family.
#include "acquisition/ports/serial_port/MegSerialPortqv.h"
#include "acquisition/ports/serial_port/tests/SerialPortTestUtil.h"


using namespace serial_port_testing;

namespace {

// Checks the property reports, the flow-control flags and the line settings from three sides. The
// report and flag tests work on structures filled by hand and need no port. The fixture's tests
// open a port on the peer, change a setting, then compare the port's record with what the port
// itself reports. The closed-port and fake-line tests cover what a peer cannot show: refusals,
// message boxes, line signals and injected errors. The base SetUp must run first, because the name
// to open comes from the peer.
class PortSettings : public PeerTest {
 protected:
  void SetUp() override {
    PeerTest::SetUp();
    ASSERT_EQ(port.openRW(CString(peer.comName()), 1, 1), 1);
  }
  CMegSerialPortqv port;
};

// The search resumes one character after the start of the last hit, so overlapping hits count too:
// "aa" is found twice in "aaa".
int count(const CString& text, const char* part) {
  int n = 0;
  for (int at = text.Find(part); at >= 0; at = text.Find(part, at + 1)) ++n;
  return n;
}

}  // namespace

TEST(PropertyReports, ProviderLinesAndQueues) {
  COMMPROP p{};
  p.wPacketLength = 64;
  p.dwProvSubType = PST_RS232;
  p.dwCurrentRxQueue = 0;
  p.dwCurrentTxQueue = 4096;
  p.dwSettableParams = SP_BAUD | SP_STOPBITS;
  p.dwMaxBaud = BAUD_115200;
  p.wSettableStopParity = STOPBITS_10 | PARITY_EVEN;
  p.wcProvChar[0] = u'Q';
  const CString plain = CMegSerialPort01Info::commPropReport(p);
  // Find gives the position, so 0 demands that the report starts with this text, while the checks
  // with GE accept it anywhere and a negative result means absent.
  EXPECT_EQ(plain.Find("wPacketVersion:0 \ndwServiceMask:0 \n"), 0);
  EXPECT_EQ(count(plain, "PST_"), 1);
  EXPECT_EQ(count(plain, "PST_RS232   \n"), 1);
  EXPECT_GE(plain.Find("wcProvChar:Q \n"), 0);
  // The 10 is the settable-parameter mask in decimal: SP_BAUD (2) plus SP_STOPBITS (8). The lines
  // after it name just those two bits.
  EXPECT_GE(plain.Find("\n Check changable parameters:10 \nBaud rate \n Stop bits \n"), 0);
  EXPECT_GE(plain.Find("BAUD_115200 \n"), 0);
  EXPECT_GE(plain.Find("STOPBITS_10 \nPARITY_EVEN \n"), 0);

  const CString worded = CMegSerialPort01Info::commPropWordedReport(p);
  EXPECT_EQ(worded.Find("packet size (in bytes):64 \n"), 0);
  EXPECT_GE(worded.Find("Current Tx buffer size (in bytes):4096 \n"), 0);
  // A current queue size of 0 is reported as unavailable, whereas the transmit queue's 4096 is
  // printed as a size.
  EXPECT_GE(worded.Find("Driver's internal input buffer is unavailable \n"), 0);
  // One line for each direction: the maximum queue sizes were left at zero by the initializer, and
  // zero stands for no limit in COMMPROP.
  EXPECT_EQ(count(worded, "no maximum value is imposed by the serial provider \n"), 2);
  EXPECT_GE(worded.Find("Maximum baud rate (bits per second, bps):131072 \n"), 0);
  EXPECT_GE(worded.Find("specific communications provider type:\tRS-232 serial port\n"), 0);
  EXPECT_GE(worded.Find("Changeable communication parameters:10 \nBaud rate \n Stop bits \n"), 0);
  EXPECT_GE(worded.Find("Provider-specific data 3:Q \n"), 0);
  p.dwMaxBaud = BAUD_USER;
  p.dwProvSubType = PST_LAT;  // no line of its own
  const CString user = CMegSerialPort01Info::commPropWordedReport(p);
  EXPECT_GE(user.Find("Programmable baud rates available \n"), 0);
  EXPECT_LT(user.Find("specific communications provider type"), 0);
}

TEST(FlowControl, StandardTypesOnTheFlagWord) {
  DCB d{};
  // The rate is brought into range: 50 becomes 110 here, and 1000000 becomes 256000 below. An even
  // parity also turns on fParity, and DCBlength is filled in with the structure's size.
  EXPECT_EQ(CMegSerialPort02Set::setFlowControl(d, 3, 50, EVENPARITY, 7, TWOSTOPBITS), 1);
  EXPECT_EQ(d.BaudRate, 110u);
  EXPECT_EQ(d.DCBlength, 28u);
  EXPECT_EQ(d.fBinary, 1u);
  EXPECT_EQ(d.fParity, 1u);
  EXPECT_EQ(d.fOutxCtsFlow, 1u);
  EXPECT_EQ(d.fOutxDsrFlow, 1u);
  EXPECT_EQ(d.fDsrSensitivity, 1u);
  EXPECT_EQ(d.fDtrControl, DWORD(DTR_CONTROL_HANDSHAKE));
  EXPECT_EQ(d.fRtsControl, DWORD(RTS_CONTROL_HANDSHAKE));
  EXPECT_EQ(d.fOutX + d.fInX, 0u);
  CMegSerialPort02Set::setFlowControl(d, 0, 1000000, NOPARITY, 8, ONESTOPBIT);
  EXPECT_EQ(d.BaudRate, 256000u);
  // The same structure still held the handshake and parity flags of the first call, so 0x1 also
  // proves that type 0 with NOPARITY clears them.
  EXPECT_EQ(dcbFlagWord(d), 0x1u);  // fBinary only
  struct Case {
    int type;
    DWORD from, to;
  };
  // Starting from 0x7FFF shows which bits a type clears, starting from few or none shows which it
  // sets. Type 0 clears the CTS, DSR, DTR, XON/XOFF and RTS fields: 0x7FFF without 0x333C is
  // 0x4CC3. Type 5 sets 0x58, which is DSR output flow (0x08), DTR enable (0x10) and DSR
  // sensitivity (0x40). An unknown type such as 9 leaves the word alone.
  const Case cases[] = {{0, 0x7FFF, 0x7FFF & ~0x333Cu},
                        {1, 0x0300, 0x1010},
                        {2, 0x7FFF, (0x7FFF & ~0x232Cu) | 0x1010},
                        {4, 0x7FFF, (0x7FFF & ~0x2378u) | 0x1004},
                        {5, 0x0000, 0x58},
                        {9, 0x1234, 0x1234}};
  for (const Case& c : cases) {
    setDcbFlagWord(d, c.from);
    CMegSerialPort02Set::setFlowCtrlStd(d, c.type);
    EXPECT_EQ(dcbFlagWord(d), c.to) << c.type;
  }
  // Type 2: DTR and RTS enabled, no handshake.
  setDcbFlagWord(d, 0x7FFF);
  // DTR and RTS control are two-bit fields, both 3 in 0x7FFF. Clearing the high bits (0x20 and
  // 0x2000) and setting the low ones (0x10 and 0x1000) gives 1, the enable value.
  CMegSerialPort02Set::setFlowCtrlStd(d, 2);
  EXPECT_EQ(d.fDtrControl, DWORD(DTR_CONTROL_ENABLE));
  EXPECT_EQ(d.fRtsControl, DWORD(RTS_CONTROL_ENABLE));
  EXPECT_EQ(d.fOutxCtsFlow + d.fOutX + d.fInX, 0u);
}

TEST_F(PortSettings, BaudRatesReadBack) {
  for (DWORD baud : {110u, 134u, 300u, 1200u, 9600u, 19200u, 57600u, 115200u, 230400u, 460800u, 921600u}) {
    ASSERT_EQ(port.setBaudSpeed(baud), 1) << baud;
    // A rate must show up twice, in the port's own record and in a DCB fetched afterwards, so that
    // neither can drift from the other unnoticed.
    EXPECT_EQ(port.m_dcb.BaudRate, baud);
    DCB back{};
    ASSERT_EQ(port.getDCB(&back), &back);
    EXPECT_EQ(back.BaudRate, baud);
  }
  EXPECT_EQ(port.configure(38400, NOPARITY, 8, ONESTOPBIT), 2);
  EXPECT_EQ(port.getDcb(nullptr)->BaudRate, 38400u);
}

TEST_F(PortSettings, TimeOutsMasksAndQueuesReadBack) {
  // An interval of MAXDWORD with both read totals at zero makes a read return at once with what is
  // queued. The 7 and 9 are the write multiplier and constant, different so that a swap would
  // show.
  COMMTIMEOUTS t{MAXDWORD, 0, 0, 7, 9};
  ASSERT_EQ(port.setSPComTimeOuts(&t), 1);
  COMMTIMEOUTS back{};
  ASSERT_EQ(port.getComTimeOut(&back), 1);
  EXPECT_EQ(back.ReadIntervalTimeout, MAXDWORD);
  EXPECT_EQ(back.WriteTotalTimeoutConstant, 9u);
  ASSERT_EQ(port.setTimeOuts2MiniDelay(), 1);
  // The multiplier was 7 a moment ago, so the zero comes from the preset.
  EXPECT_EQ(port.m_timeOuts.WriteTotalTimeoutMultiplier, 0u);
  ASSERT_EQ(port.setSPEvtMask(EV_RXCHAR | EV_TXEMPTY), 1);
  DWORD mask = 0;
  ASSERT_EQ(port.getEvtMask(&mask), 1);
  EXPECT_EQ(mask, DWORD(EV_RXCHAR | EV_TXEMPTY));
  ASSERT_EQ(port.setSPBuff(4096, 0), 1);
  EXPECT_EQ(port.m_dwInQueSize, 4096u);
  // A requested output size of 0 is recorded as 1024, while the input size is taken as given.
  EXPECT_EQ(port.m_dwOutQueSize, 1024u);
  EXPECT_EQ(port.setComParmDefault(), 1);
  // 0x1FF is the nine event bits from EV_RXCHAR (1) to EV_RING (0x100), replacing the two-bit mask
  // set above.
  EXPECT_EQ(port.m_dwEvtMask, 0x1FFu);
  ASSERT_TRUE(peer.send("12345"));
  COMSTAT st{};
  // The 99 is a marker: finding 0 later proves that the query wrote the error word.
  DWORD errors = 99;
  ASSERT_TRUE(eventually([&] { return port.getComStat(&st, &errors) && st.cbInQue == 5; }));
  EXPECT_EQ(errors, 0u);
  EXPECT_EQ(port.getErrorStatus(), 0);
  EXPECT_EQ(port.traceCommProp(0), 1);
  EXPECT_EQ(port.m_strProperties.Find("wPacketVersion:"), 0);
  EXPECT_EQ(port.m_commProp.wPacketLength, 64);
  EXPECT_EQ(port.getCurrentAllSpInfo(), 1);
  EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(PortSettings, UsbPresetKeepsTheLineWhenAsked) {
  ASSERT_EQ(port.setBaudSpeed(9600), 1);
  // The second argument decides about the line: 1 keeps the 9600 set above and changes the
  // time-outs, 0 further down also moves the line to 115200.
  EXPECT_EQ(port.setting4UsbVc(50, 1), 1);
  DCB d{};
  port.getDCB(&d);
  EXPECT_EQ(d.BaudRate, 9600u);
  COMMTIMEOUTS t{};
  port.getComTimeOut(&t);
  EXPECT_EQ(t.ReadIntervalTimeout, 50u);
  EXPECT_EQ(t.ReadTotalTimeoutMultiplier, 100u);
  EXPECT_EQ(t.WriteTotalTimeoutConstant, 50u);
  EXPECT_EQ(port.setting4UsbVc(50, 0), 1);
  port.getDCB(&d);
  EXPECT_EQ(d.BaudRate, 115200u);
  EXPECT_EQ(port.setupCom4Eeg(57600), 1);
  EXPECT_EQ(port.m_dcb.BaudRate, 57600u);
  EXPECT_EQ(port.setupCom4OpenBci(), 1);
  EXPECT_EQ(port.m_dcb.BaudRate, 115200u);
}

TEST(PortSettingsClosed, ClosedPortsGiveNothing) {
  comm::testing::TempSettings settings;
  MessageRecorder boxes;
  CMegSerialPortqv port;
  EXPECT_EQ(port.getDcb(nullptr), nullptr);
  EXPECT_EQ(port.getErrorStatus(), -3);
  EXPECT_EQ(port.getDCB(nullptr), nullptr);
  EXPECT_EQ(port.getLastError().toUtf8(), "the serial port handle: m_hCom == INVALID_HANDLE_VALUE\n");
  EXPECT_EQ(port.setBaudSpeed(9600), 0);
  EXPECT_EQ(port.getMaxBaud(), 0u);
  EXPECT_EQ(port.forceSetDtr2High(), 0);
  EXPECT_EQ(port.getCurrentAllSpInfo(), 0);
  // One box after all the calls above: the others fail through their return values without showing
  // anything.
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_EQ(boxes.texts[0], "No port to get information");
  // The record's DCB changes without a port, and the open failure is shown.
  CMegSerialPortqv named("COM77", 57600);
  EXPECT_FALSE(named.isOpen());
  EXPECT_EQ(named.m_dcb.BaudRate, 57600u);
  ASSERT_EQ(boxes.texts.size(), 2u);
  // Code 2 is ERROR_FILE_NOT_FOUND: there is no device behind COM77.
  EXPECT_EQ(boxes.texts[1], "Open COM77 err: code:2 \n");
}

TEST(PortLine, DataBitsParityAndLineSignalsOnTheFakeLine) {
  FakeLineCom fake(4);
  const auto& line = fake.line;
  CMegSerialPortqv port;
  ASSERT_EQ(port.openRW("COM4", 1, 1), 1);
  EXPECT_EQ(port.setByteSize(7), 1);
  EXPECT_EQ(port.setParity(EVENPARITY), 1);
  EXPECT_EQ(port.setStopBits(TWOSTOPBITS), 1);
  EXPECT_EQ(line->settings().dataBits, 7);
  EXPECT_EQ(line->settings().parity, EVENPARITY);
  EXPECT_EQ(line->settings().stopBits, TWOSTOPBITS);
  EXPECT_EQ(port.m_dcb.ByteSize, 7);
  EXPECT_EQ(port.m_dcb.Parity, EVENPARITY);
  struct Case {
    int (CMegSerialPort02Set::*op)();
    int bit;
    bool on;
  };
  const Case cases[] = {{&CMegSerialPort02Set::forceSetDtr2High, comm::kLineDtr, true},
                        {&CMegSerialPort02Set::forceClearDtr2Low, comm::kLineDtr, false},
                        {&CMegSerialPort02Set::forceSetRts2High, comm::kLineRts, true},
                        {&CMegSerialPort02Set::forceClearRts2Low, comm::kLineRts, false}};
  for (const Case& c : cases) {
    EXPECT_EQ((port.*c.op)(), 1);
    // The line's outputs are masked with the bit under test, so the state of the other signal does
    // not matter. The order of the cases lets each clear undo the set before it.
    EXPECT_EQ((line->outputs() & c.bit) != 0, c.on);
  }
  EXPECT_EQ(port.forceSetBreak2suspend(), 1);
  EXPECT_TRUE(line->breakOn());
  EXPECT_EQ(port.forceClearBreak2Restore(), 1);
  EXPECT_FALSE(line->breakOn());
  line->injectFrameError();
  line->injectParityError();
  ASSERT_TRUE(eventually([&] { return port.getErrorStatus() != 0; }));
  line->setInputs(comm::kLineCts | comm::kLineDsr);
  DWORD modem = 0;
  ASSERT_TRUE(eventually([&] { return port.getModemStat(&modem) && modem == DWORD(MS_CTS_ON | MS_DSR_ON); }));
  line->refuseBaudAbove(19200);
  EXPECT_EQ(port.setBaudSpeed(115200), 0);
  // The failure text is checked from its start, since what follows the prefix is not fixed here.
  EXPECT_EQ(port.getLastError().Find("set com state default err:"), 0);
  EXPECT_EQ(port.m_dcb.BaudRate, 9600u);  // the record keeps what the line has
}

TEST_F(PortSettings, BuiltLineSettingsReachThePortOnly) {
  const DWORD recordBaud = port.m_dcb.BaudRate;
  EXPECT_EQ(port.buildCommDcb(57600), 1);
  EXPECT_EQ(port.m_dcb.BaudRate, recordBaud);  // the record is not changed
  DCB now{};
  // The state is read from the handle directly, because the class's record is expected to differ
  // from the port at this point.
  ASSERT_TRUE(GetCommState(port.m_hCom, &now));
  EXPECT_EQ(now.BaudRate, 57600u);
  EXPECT_EQ(now.ByteSize, 8);
  EXPECT_EQ(now.Parity, NOPARITY);
}
