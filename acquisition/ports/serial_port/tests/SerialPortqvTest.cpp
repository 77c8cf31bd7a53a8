// The second port family's base, query and settings layers and its byte stores, on pty peers.
#include "acquisition/ports/serial_port/SerialPortqv.h"

#include "acquisition/ports/serial_port/DlgSerialPortPorts.h"
#include "SerialPortqvTestUtil.h"
#include "afx/Clock.h"
#include "afx/ProfileSettings.h"
#include "comm/ComAlias.h"
#include "comm/testing/FakeLine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace serialtest;
using comm::testing::PtyPeer;
using comm::testing::TempSettings;

// Checks the port object in three settings: closed, open on a pty peer, and open on a fake line
// that shows what a pty cannot. The record tests read the stored blocks and the name kept in the
// profile, the open tests send those blocks to a device and read them back, and the store tests
// push bytes through the ring buffer. Opening a COM name depends on an alias, set by the fixture
// here or provided along with a peer. Events that arrive from another thread are polled for with a
// time limit.
TEST(SerialPortqvRecord, DefaultsAfterConstruction) {
  TempSettings settings;
  CSerialPortqv1Info port;
  EXPECT_FALSE(port.isSerialPortOpening());
  EXPECT_EQ(port.getComPortName(), CString("COM1"));
  for (int i = 0; i < 9; ++i) EXPECT_EQ(port.getSelectPortName(i), comName(i + 1));
  const DCB& d = port.storedDCB();
  EXPECT_EQ(d.DCBlength, 28u);
  EXPECT_EQ(d.BaudRate, 9600u);
  EXPECT_EQ(d.fBinary, 1u);
  EXPECT_EQ(d.fDtrControl, DWORD(DTR_CONTROL_ENABLE));
  EXPECT_EQ(d.fRtsControl, DWORD(RTS_CONTROL_HANDSHAKE));
  EXPECT_EQ(d.fParity + d.fOutxCtsFlow + d.fOutxDsrFlow + d.fOutX + d.fInX + d.fNull + d.fAbortOnError, 0u);
  EXPECT_EQ(d.ByteSize, 8);
  EXPECT_EQ(d.Parity, NOPARITY);
  EXPECT_EQ(d.StopBits, ONESTOPBIT);
  const COMMTIMEOUTS& t = port.storedTimeOuts();
  EXPECT_EQ(t.ReadIntervalTimeout, 28800u);
  EXPECT_EQ(t.ReadTotalTimeoutMultiplier, 0u);
  EXPECT_EQ(t.ReadTotalTimeoutConstant, 0u);
  EXPECT_EQ(t.WriteTotalTimeoutMultiplier, 9600u);
  EXPECT_EQ(t.WriteTotalTimeoutConstant, 0u);
  EXPECT_EQ(port.storedEvtMask(), 0x1FFu);
  EXPECT_EQ(port.storedInQueueSize(), 2048u);
  EXPECT_EQ(port.storedOutQueueSize(), 2048u);
}

// The constructor reads the name and the destructor writes it, so each case needs its own object
// between seeding the profile and looking at it again.
TEST(SerialPortqvRecord, PortNameComesFromTheProfileAndGoesBack) {
  TempSettings settings;
  struct Case {
    const char* stored;
    // One or two digits after COM are accepted, so COM7 and COM12 survive. Three digits as in
    // COM123, or none as in COM, fall back to COM1.
    const char* expected;
  } cases[] = {{"COM12", "COM12"}, {"COM7", "COM7"}, {"COM123", "COM1"}, {"", "COM1"}, {"COM", "COM1"}};
  for (const Case& c : cases) {
    afx::profile::setString(CString("SERIAL_PORT_SET"), CString("PORT_PARAM"), CString(c.stored));
    {
      // The object lives in its own block so that its destructor has run before the profile is
      // read below. A fallback therefore replaces the stored text: after COM123 the profile holds
      // COM1.
      CSerialPortqv1Info port;
      EXPECT_EQ(port.getComPortName(), CString(c.expected)) << c.stored;
    }
    // The destructor writes the current name back.
    EXPECT_EQ(afx::profile::getString(CString("SERIAL_PORT_SET"), CString("PORT_PARAM")), CString(c.expected));
  }
}

TEST(SerialPortqvRecord, ClosedPortResults) {
  TempSettings settings;
  MessageRecorder boxes;
  CSerialPortqv2Set port;
  DCB dcb{};
  // A marker value: it has to be gone after getDCB, which shows that a failing call still
  // overwrites its output.
  dcb.BaudRate = 5;
  COMSTAT stat{};
  COMMTIMEOUTS t{};
  DWORD a = 0, b = 0;
  // The calls run while the array is filled, and a braced list is evaluated from left to right.
  // getDCB stands last, so setDCB still gets the marker 5 and the error text read afterwards is
  // the one getDCB left.
  struct Case {
    const char* what;
    int got;
    // A closed port answers in three ways: both closes give 1, getErrorStatus and serialBreak give
    // -3, and the remaining calls give 0.
    int expected;
  } cases[] = {
      {"closeComDefORW", port.closeComDefORW(), 1},
      {"closeComRead", port.closeComRead(), 1},
      {"getErrorStatus", port.getErrorStatus(), -3},
      {"serialBreak", port.serialBreak(), -3},
      {"serialFlush", port.serialFlush(), 0},
      {"purgeComDefORW", port.purgeComDefORW(), 0},
      {"purgeComRead", port.purgeComRead(), 0},
      {"clearReadErr", port.clearReadErr(), 0},
      {"getReadInQueSize", static_cast<int>(port.getReadInQueSize()), 0},
      {"getComStat", port.getComStat(&stat, &a), 0},
      {"getComTimeOut", port.getComTimeOut(&t), 0},
      {"getEvtMask", port.getEvtMask(&a), 0},
      {"getModemStat", port.getModemStat(&a), 0},
      {"getSPbuff", port.getSPbuff(a, b), 0},
      {"setComParmDefault", port.setComParmDefault(), 0},
      {"setDCB", port.setDCB(&dcb), 0},
      {"setSPBuff", port.setSPBuff(0, 0), 0},
      {"setSPComTimeOuts", port.setSPComTimeOuts(nullptr), 0},
      {"setSPEvtMask", port.setSPEvtMask(1), 0},
      {"getDCB", port.getDCB(&dcb), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
  // getDCB zeroed its output and kept the reason; none of the closed calls showed a box.
  EXPECT_EQ(dcb.BaudRate, 0u);
  EXPECT_EQ(port.getLastError(), CString("the serial port handle: m_hCom == INVALID_HANDLE_VALUE\n"));
  EXPECT_TRUE(boxes.texts().empty());
  // Called after the check for no boxes because this one does show a box on a closed port.
  EXPECT_EQ(port.getCurrentAllSpInfo(), 0);
  EXPECT_EQ(boxes.last(), "No port to get information");
}

// The port is never opened here, yet both calls give 1, since only the stored block is involved. A
// new block already has RTS on handshake with CTS flow off, so switching on shows in fOutxCtsFlow,
// while switching off changes both fields.
TEST(SerialPortqvRecord, HardwareHandshakingChangesOnlyTheStoredBlock) {
  TempSettings settings;
  CSerialPortqv2Set port;
  EXPECT_EQ(port.setHardwareHandshaking(true), 1);
  EXPECT_EQ(port.storedDCB().fOutxCtsFlow, 1u);
  EXPECT_EQ(port.storedDCB().fRtsControl, DWORD(RTS_CONTROL_HANDSHAKE));
  EXPECT_EQ(port.getHardwareHandshaking(), 1u);
  EXPECT_EQ(port.setHardwareHandshaking(false), 1);
  EXPECT_EQ(port.storedDCB().fOutxCtsFlow, 0u);
  EXPECT_EQ(port.storedDCB().fRtsControl, DWORD(RTS_CONTROL_DISABLE));
}

// An index outside 0 to 8 moves to the nearest end: -1 opens index 0, COM1, and 12 opens index 8,
// COM9.
TEST(SerialPortqvOpen, SelectionIsClampedToTheNineNames) {
  PtyPeer com1(1), com9(9);
  ASSERT_TRUE(com1.ok() && com9.ok());
  CSerialPortqv1Info port;
  ASSERT_EQ(port.openSelectCom(-1), 1);
  EXPECT_EQ(port.getComPortName(), CString("COM1"));
  EXPECT_EQ(port.getCurrentSPNameID(), 0);
  // The port is still open on COM1 here, so this also shows that a second open moves the object to
  // the new device. One close afterwards is enough.
  ASSERT_EQ(port.openSelectCom(12), 1);
  EXPECT_EQ(port.getComPortName(), CString("COM9"));
  EXPECT_EQ(port.getCurrentSPNameID(), 8);
  EXPECT_EQ(port.closeComDefORW(), 1);
  EXPECT_FALSE(port.isSerialPortOpening());
}

TEST(SerialPortqvOpen, AFailedOpenSaysWhichNameAndWhy) {
  TempSettings settings;
  MessageRecorder boxes;
  CSerialPortqv1Info port;
  EXPECT_EQ(port.openComORW(CString("COM42")), 0);
  // Code 2 is the Win32 error for a file that was not found. The text carries the requested name,
  // while the object keeps its earlier name, COM1.
  EXPECT_EQ(boxes.last(), "Open COM42 err: code:2 \n");
  EXPECT_FALSE(port.isSerialPortOpening());
  EXPECT_EQ(port.getComPortName(), CString("COM1"));
}

TEST(SerialPortqvOpen, ReinitialisingAnOpenPortReleasesTheDevice) {
  PtyPeer peer(7);
  ASSERT_TRUE(peer.ok());
  CSerialPortqv2Set port;
  ASSERT_EQ(port.openComORW(comName(7)), 1);
  DCB d = port.storedDCB();
  // Any rate other than the default would do: it makes the return to 9600 after initSerialPort
  // visible.
  d.BaudRate = 19200;
  ASSERT_EQ(port.setDCB(&d), 1);
  EXPECT_EQ(port.initSerialPort(), 1);
  EXPECT_FALSE(port.isSerialPortOpening());
  EXPECT_EQ(port.storedDCB().BaudRate, 9600u);
  EXPECT_EQ(port.getComPortName(), CString("COM1"));
  // The exclusive device was closed, not leaked: another object can have it.
  CSerialPortqv2Set other;
  // The first object is still alive at this point, so the device can only be free because
  // initSerialPort closed it.
  EXPECT_EQ(other.openComORW(comName(7)), 1);
}

TEST(SerialPortqvOpen, DefaultsApplyAndReadBack) {
  PtyPeer peer(7);
  ASSERT_TRUE(peer.ok());
  CSerialPortqv2Set port;
  ASSERT_EQ(port.openComORW(comName(7)), 1);
  port.setHardwareHandshaking(false);
  ASSERT_EQ(port.setComParmDefault(), 1) << port.getLastError().toUtf8();
  DWORD in = 0, out = 0;
  // These are the numbers a new object stores, now asked of the open port: 2048 for both queues,
  // mask 0x1FF, and 28800 and 9600 in the timeouts.
  ASSERT_EQ(port.getSPbuff(in, out), 1);
  EXPECT_EQ(in, 2048u);
  EXPECT_EQ(out, 2048u);
  DWORD mask = 0;
  ASSERT_EQ(port.getEvtMask(&mask), 1);
  EXPECT_EQ(mask, 0x1FFu);
  COMMTIMEOUTS t{};
  ASSERT_EQ(port.getComTimeOut(&t), 1);
  EXPECT_EQ(t.ReadIntervalTimeout, 28800u);
  EXPECT_EQ(t.WriteTotalTimeoutMultiplier, 9600u);
  const DWORD bauds[] = {110, 134, 9600, 115200, 921600};
  for (DWORD baud : bauds) {
    DCB d = port.storedDCB();
    d.BaudRate = baud;
    ASSERT_EQ(port.setDCB(&d), 1) << baud;
    // Zeroed for every rate, so a matching baud rate must come from getDCB and not from the block
    // just sent.
    DCB back{};
    ASSERT_EQ(port.getDCB(&back), 1);
    EXPECT_EQ(back.BaudRate, baud);
    EXPECT_EQ(back.DCBlength, 28u);
  }
  EXPECT_EQ(port.getErrorStatus(), 0);
  EXPECT_EQ(port.getCurrentAllSpInfo(), 1);
  EXPECT_EQ(port.traceCurrentAllSPInfo(), 1);
}

TEST(SerialPortqvOpen, QueuedBytesAndClosing) {
  PtyPeer peer(7);
  ASSERT_TRUE(peer.ok());
  CSerialPortqv2Set port;
  ASSERT_EQ(port.openComDefORW(), 0);  // COM1 has no alias here
  ASSERT_EQ(port.openComORW(comName(7)), 1);
  ASSERT_TRUE(peer.send("abcde"));
  // The bytes cross the pty in their own time, so the count is polled until all five are queued.
  // Purging earlier could leave late bytes behind and spoil the zero count below.
  ASSERT_TRUE(eventually([&] { return port.getReadInQueSize() == 5; }));
  EXPECT_EQ(port.purgeComDefORW(), 1);
  EXPECT_EQ(port.getReadInQueSize(), 0u);
  EXPECT_EQ(port.closeComRead(), 1);
  EXPECT_FALSE(port.isSerialPortOpening());
  // The device is free again.
  EXPECT_EQ(port.openComDefORW(), 1);
  // The successful open replaced COM1 as the current name and closing kept it, so the same
  // openComDefORW call that failed at the start now reaches COM7.
  EXPECT_EQ(port.getComPortName(), comName(7));
}

TEST(SPReadDataSet, BookingLeavesOneByteAndTheMessageSaysWhy) {
  MessageRecorder boxes;
  CSPReadDataSet set;
  EXPECT_EQ(set.getCapacity(), 90000u);
  // A booking must be smaller than the capacity: 89999 of 90000 passes and 90000 does not. putData
  // has no such reserve and can fill all 90000 bytes.
  EXPECT_EQ(set.bookBuff(89999), 1);
  EXPECT_EQ(set.bookBuff(90000), 0);
  EXPECT_EQ(boxes.last(), "Read data set buff exhausted\n");
}

TEST(SPReadDataSet, DataPointIsTheFillPositionUntilTheStoreIsFull) {
  MessageRecorder boxes;
  CSPReadDataSet set;
  BYTE* start = set.getDataPt();
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(set.getRoomAtDataPt(), 90000u);
  std::vector<BYTE> chunk(1000, 0x5A);
  ASSERT_EQ(set.putData(chunk.data(), 1000), 1);
  EXPECT_EQ(set.getDataPt(), start + 1000);
  EXPECT_EQ(set.getRoomAtDataPt(), 89000u);
  // After draining 600 bytes and wrapping, the room ends at the oldest byte.
  std::vector<BYTE> out(90000);
  // Leaves 400 bytes at offsets 600 to 999, so the oldest byte now sits at offset 600.
  EXPECT_EQ(set.takeData(out.data(), 600), 600u);
  std::vector<BYTE> rest(89000, 1);
  // Writes offsets 1000 to 89999, which brings the fill position back to 0. The store then holds
  // 89400 bytes, and the free stretch runs from 0 up to the oldest byte at 600.
  ASSERT_EQ(set.putData(rest.data(), 89000), 1);
  EXPECT_EQ(set.getDataPt(), start);
  EXPECT_EQ(set.getRoomAtDataPt(), 600u);
  EXPECT_TRUE(boxes.texts().empty());
  std::vector<BYTE> last(600, 2);
  // The last 600 bytes bring the count to exactly 90000. With no free byte there is no fill
  // position to give, so the pointer is null.
  ASSERT_EQ(set.putData(last.data(), 600), 1);
  EXPECT_EQ(set.getDataPt(), nullptr);
  EXPECT_EQ(set.getRoomAtDataPt(), 0u);
  EXPECT_EQ(boxes.last(), "Serial port read in buffer has full\n");
}

TEST(SPReadDataSet, IsARingThatDrainsAndKeepsOrderAcrossTheWrap) {
  CSPReadDataSet set;
  std::vector<BYTE> chunk(40000);
  std::vector<BYTE> out(90000);
  uint32_t next = 0, expect = 0;
  // Each byte is its running number times 7, cut to 8 bits. The counter next runs on across puts
  // and expect across takes, so a byte lost, repeated or out of place at the wrap breaks the
  // match.
  auto fill = [&](std::vector<BYTE>& v) {
    for (BYTE& b : v) b = static_cast<BYTE>(next++ * 7);
  };
  // Ten times the capacity passes through because the consumer drains it.
  for (int round = 0; round < 25; ++round) {
    fill(chunk);
    ASSERT_EQ(set.putData(chunk.data(), 40000), 1) << round;
    const DWORD got = set.takeData(out.data(), 30000 + round * 100);
    for (DWORD i = 0; i < got; ++i) ASSERT_EQ(out[i], static_cast<BYTE>(expect++ * 7)) << round;
    // Without this drain the ring would overflow. Rounds 0 to 5 leave 10000, 19900, 29700, 39400,
    // 49000 and 58500 bytes, and another 40000 on top of 58500 would pass 90000.
    if (set.getFillCount() > 50000) {
      const DWORD more = set.takeData(out.data(), 90000);
      for (DWORD i = 0; i < more; ++i) ASSERT_EQ(out[i], static_cast<BYTE>(expect++ * 7));
    }
  }
  // A put that does not fit stores nothing.
  const DWORD before = set.getFillCount();
  // One byte more than the capacity. The last round drained the ring, so the put fails on an empty
  // store and the count stays 0.
  std::vector<BYTE> big(90001);
  EXPECT_EQ(set.putData(big.data(), 90001), 0);
  EXPECT_EQ(set.getFillCount(), before);
}

namespace {

// COM5 on a fake line: data bits, parity, breaks and line errors, which a pty cannot show.
class PortOnFakeLine : public ::testing::Test {
 protected:
  void SetUp() override {
    // The members are built before SetUp runs, so the fake line is already installed under this
    // path when the alias points COM5 to it.
    ASSERT_TRUE(comm::setComAlias(5, "/dev/fake-sp2-5"));
    ASSERT_EQ(port.openComORW(comName(5)), 1);
  }
  // Members are destroyed in reverse order. With port declared last, it goes first, while the
  // settings its destructor writes to and the fake line still exist.
  TempSettings settings;
  std::shared_ptr<comm::testing::FakeLineState> line = std::make_shared<comm::testing::FakeLineState>();
  comm::testing::FakeLineInstall install{"/dev/fake-sp2-5", line};
  CSerialPortqv2Set port;
};

}  // namespace

TEST_F(PortOnFakeLine, LineSettingsReachTheLine) {
  struct Case {
    BYTE bits, parity, stop;
  } cases[] = {{8, NOPARITY, ONESTOPBIT}, {7, EVENPARITY, ONESTOPBIT}, {7, ODDPARITY, TWOSTOPBITS}, {5, MARKPARITY, ONESTOPBIT}};
  for (const Case& c : cases) {
    // Starts from the stored block so that only the four fields under test differ from it.
    DCB d = port.storedDCB();
    d.BaudRate = 19200;
    d.ByteSize = c.bits;
    d.Parity = c.parity;
    d.StopBits = c.stop;
    ASSERT_EQ(port.setDCB(&d), 1) << port.getLastError().toUtf8();
    // Read from the line itself, so an agreeing getDCB below cannot hide a setting that never got
    // there.
    const comm::LineSettings s = line->settings();
    EXPECT_EQ(s.baud, 19200u);
    EXPECT_EQ(s.dataBits, c.bits);
    EXPECT_EQ(s.parity, c.parity);
    EXPECT_EQ(s.stopBits, c.stop);
    DCB back{};
    ASSERT_EQ(port.getDCB(&back), 1);
    EXPECT_EQ(back.ByteSize, c.bits);
    EXPECT_EQ(back.Parity, c.parity);
  }
  // Hardware handshaking reaches the line at the next setDCB.
  port.setHardwareHandshaking(true);
  // A null argument sends the stored block, which is where setHardwareHandshaking has just changed
  // the flow fields.
  ASSERT_EQ(port.setDCB(nullptr), 1);
  EXPECT_TRUE(line->settings().rtsCts);
  port.setHardwareHandshaking(false);
  ASSERT_EQ(port.setDCB(nullptr), 1);
  EXPECT_FALSE(line->settings().rtsCts);
}

TEST_F(PortOnFakeLine, ErrorStatusKeepsOnlyTheLineErrorBits) {
  EXPECT_EQ(port.getErrorStatus(), 0);
  line->injectFrameError();
  line->injectParityError();
  line->injectOverrun();
  line->injectBreak();
  // getComStat clears them as it reads: gather until all four were seen.
  DWORD seen = 0;
  // The mask 0x1E joins overrun 0x02, parity 0x04, frame 0x08 and break 0x10. The bits may arrive
  // over several reads, and each read clears them, so they are collected with OR.
  ASSERT_TRUE(eventually([&] {
    COMSTAT stat{};
    DWORD errors = 0;
    if (port.getComStat(&stat, &errors)) seen |= errors;
    return (seen & 0x1E) == 0x1E;
  }));
  // The earlier errors have been read and cleared, so this one must come back alone, as 0x08.
  // Until it arrives the status is 0, and each poll also checks that no bit outside the mask
  // appears.
  line->injectFrameError();
  ASSERT_TRUE(eventually([&] {
    const int e = port.getErrorStatus();
    EXPECT_EQ(e & ~0x1E, 0);
    return e == CE_FRAME;
  }));
}

TEST_F(PortOnFakeLine, ABreakLastsItsDurationOnTheVirtualClock) {
  // SetUp opened the port on the real clock. It is closed and opened again so that it starts under
  // the virtual one.
  port.closeComDefORW();
  afx::VirtualClock vc;
  afx::ScopedClock use(vc);
  ASSERT_EQ(port.openComORW(comName(5)), 1);
  port.setBreakDuration(100);
  // The open port may have sleepers of its own on this clock, so the wait below looks for one more
  // than are there now.
  const int before = vc.sleepers();
  // -9 means that serialBreak has not returned; its results in these tests are 1 and -3.
  std::atomic<int> result{-9};
  std::thread breaker([&] { result = port.serialBreak(); });
  // Time may only move once the breaker sleeps. An earlier advance would not count towards its 100
  // ms, and the join would hang.
  ASSERT_TRUE(vc.waitForSleepers(before + 1));
  EXPECT_TRUE(line->breakOn());
  vc.advanceMs(99);
  // A real pause that gives a break ending too early the time to show itself. At 99 of 100 ms the
  // line must still be held.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(result.load(), -9);
  EXPECT_TRUE(line->breakOn());
  vc.advanceMs(1);
  breaker.join();
  EXPECT_EQ(result.load(), 1);
  EXPECT_FALSE(line->breakOn());
  // The port belongs to the fixture and outlives this body, so it is closed while the virtual
  // clock still exists.
  port.closeComDefORW();
}

TEST(SerialPortqvOpen, AdoptedHandlesAndThePropertiesReport) {
  PtyPeer peer(7);
  ASSERT_TRUE(peer.ok());
  CSerialPortqv1Info port;
  EXPECT_EQ(port.setSerialPortHandle(INVALID_HANDLE_VALUE), 0);
  HANDLE h = CreateFileW(u"COM7", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // From here the port owns the handle, so the test must not close h itself.
  ASSERT_EQ(port.setSerialPortHandle(h), 1);
  EXPECT_TRUE(port.isSerialPortOpening());
  COMMPROP p{};
  ASSERT_EQ(port.getCommProperties(&p), 1);
  EXPECT_EQ(p.wPacketLength, 64);
  EXPECT_EQ(p.dwServiceMask, DWORD(SP_SERIALCOMM));
  // Without an output the report goes to the properties dialog, handed a copy.
  static DWORD shownService = 0;
  setSerialPropertiesDialogOpener([](const COMMPROP& props) -> INT_PTR {
    shownService = props.dwServiceMask;
    return IDOK;
  });
  ASSERT_EQ(port.getCommProperties(nullptr), 1);
  EXPECT_EQ(shownService, p.dwServiceMask);
  installSerialPortDialogs();
  // The adopted handle is the object's now: closing it frees the device.
  EXPECT_EQ(port.closeComDefORW(), 1);
  // Share mode 0 asks for the device exclusively, so success means that the adopted handle is
  // closed.
  HANDLE again = CreateFileW(u"COM7", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(again, INVALID_HANDLE_VALUE);
  CloseHandle(again);
}
