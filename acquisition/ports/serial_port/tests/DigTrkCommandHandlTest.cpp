// The digitiser command handler: CRC-16/ARC, NDI reply fields, the dispatch on the digitiser
// type, a Polhemus run against a pty peer that answers like the tracker, and closing under a
// blocked reader.
#include "acquisition/ports/serial_port/DigTrkCommandHandl.h"

#include "acquisition/ports/serial_port/SerialPortqv7ReadNDI.h"
#include "DigitiserTestUtil.h"
#include "SerialPortqvTestUtil.h"
#include "comm/ComAlias.h"
#include "afx/Clock.h"
#include "comm/testing/FakeLine.h"
#include "core/geometry/LxyzRxyz.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <future>
#include <thread>

using namespace serialtest;
using comm::testing::PtyPeer;

namespace {

// Lines of 26 and 22 bytes, 48 in all, which is exactly the least the handler takes as a reading;
// one byte fewer is refused.
const char* const kReading = "01F 1.0 2.0 3.0 10 20 30\r\n02 0.5 0.5 0.5 0 0 0\r\n";

// A handler whose port's saved settings name `com` and digitiser `type`.
class HandlerFixture : public ::testing::Test {
 protected:
  // The folder is static in the port class, so a port that the handler creates by itself also
  // reads its settings from the temporary folder. It has to be set before saveSettings writes
  // there.
  void SetUp() override {
    CSerialPortqvx::setDigiTrackSettingFolder(CString(settings.folder().c_str()));
  }
  // The static folder would otherwise outlive this fixture's temporary settings and be seen by
  // later tests.
  void TearDown() override { CSerialPortqvx::setDigiTrackSettingFolder(CString()); }
  void saveSettings(int com, int type) {
    // The subclass writes m_currentPortName directly, so that a name can be saved without opening
    // a port.
    struct NamedPort : CSerialPortqvx {
      void setName(const CString& n) { m_currentPortName = n; }
    } port;
    port.setDigitiserType(type);
    port.setName(comName(com));
    // A failed ASSERT leaves only this helper; the calling test still goes on to its own checks.
    ASSERT_EQ(port.saveDigiTrackSetting(), 1);
  }
  comm::testing::TempSettings settings;
};

// A Polhemus handler whose saved settings name the pty peer's COM7.
class PolhemusOnPeer : public HandlerFixture {
 protected:
  // The order matters: the base names the settings folder, saveSettings writes COM7 and type 0
  // into it, and initDigiTracker then reads them and opens the peer's line.
  void SetUp() override {
    HandlerFixture::SetUp();
    ASSERT_TRUE(peer.ok());
    saveSettings(7, 0);
    ASSERT_EQ(h.initDigiTracker(), 1);
  }
  // Lets a test stand for a reader inside a read.
  struct TestHandler : CDigTrkCommandHandlqv {
    using CDigTrkCommandHandl::ReaderInside;
  };
  // Declared before the handler and so destroyed after it: the handler's port goes away while its
  // peer still exists.
  PtyPeer peer{7};
  TestHandler h;
};

}  // namespace

// Three routines have to agree: the free function, the handler's byte routine and its 16-bit
// character routine. The start value is 0, so the empty text gives 0; the single byte 0x41 of "A",
// shifted eight times with the reflected polynomial 0xA001, gives 0x30C0.
TEST(Crc16Arc, KnownValuesAndTheCommandSetsRoutines) {
  struct Case {
    const char* text;
    WORD crc;
  } cases[] = {{"abc", 0x9738}, {"123456789", 0xBB3D}, {"", 0x0000}, {"A", 0x30C0}};
  CDigTrkCommandHandlqv h;
  // The table is filled before the handler's two routines are used; crc16Arc takes no handler.
  ASSERT_EQ(h.initCrcTable(), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const int n = static_cast<int>(std::strlen(c.text));
    EXPECT_EQ(crc16Arc(reinterpret_cast<const BYTE*>(c.text), size_t(n)), c.crc);
    EXPECT_EQ(h.systemGetCRC(c.text, n), c.crc);
    std::u16string wide;
    // The letter "a", 0x61, becomes 0x4161; the 0x41 in the high byte must leave the checksum
    // unchanged.
    for (int i = 0; i < n; ++i) wide.push_back(static_cast<char16_t>(0x4100 | BYTE(c.text[i])));  // low bytes count
    EXPECT_EQ(h.calcCRCByLen(wide.c_str(), n), c.crc);
  }
}

// A field is a sign and up to eight digits with an implied decimal point: "+012345" over 100 is
// 123.45. Nine digits, a missing sign, a letter or a sign alone refuse the field.
TEST(NdiReplyFields, SignedFieldsHexTextsAndLittleEndianValues) {
  struct Case {
    const char* field;
    float divisor;
    bool ok;
    float value;
  } cases[] = {
      {"+012345", 100, true, 123.45f}, {"-000050", 10, true, -5.0f},  {"+12345678", 1, true, 12345678.0f},
      {"+123456789", 1, false, 0},     {"012345", 1, false, 0},       {"+12a45", 1, false, 0},
      {"+", 1, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    // Starting from 1.0 shows that a refused field overwrites the output with the invalid marker
    // and does not leave the old value.
    float out = 1.0f;
    EXPECT_EQ(ndiSignedFieldToFloat(c.field, int(std::strlen(c.field)), c.divisor, out), c.ok);
    if (c.ok) {
      EXPECT_FLOAT_EQ(out, c.value);
    } else {
      // The marker is compared as a bit pattern, which is exact whatever the pattern means as a
      // float; memcpy reads it without breaking the aliasing rules.
      uint32_t bits;
      std::memcpy(&bits, &out, 4);
      EXPECT_EQ(bits, kNdiInvalidFloatBits);
    }
  }
  EXPECT_EQ(ndiHexToUnsigned("1aF0", 4), 0x1AF0u);
  EXPECT_EQ(ndiHexToUnsigned("FFFFFFFF", 8), 0xFFFFFFFFu);
  // One bad digit makes the whole field 0; the valid 0x12 before it is not returned.
  EXPECT_EQ(ndiHexToUnsigned("12G4", 4), 0u);
  EXPECT_EQ(ndiHexToUnsigned("12", 1), 1u);
  // Lowest byte first: 01 02 reads as 0x0201, and the last four bytes read as 0x3F800000, which is
  // 1.0f.
  const BYTE bytes[] = {0x01, 0x02, 0x03, 0x04, 0x00, 0x00, 0x80, 0x3F};
  EXPECT_EQ(ndiUnpackU8(bytes), 1u);
  EXPECT_EQ(ndiUnpackU16(bytes), 0x0201u);
  EXPECT_EQ(ndiUnpackU32(bytes), 0x04030201u);
  EXPECT_FLOAT_EQ(ndiUnpackFloat(bytes + 4), 1.0f);
}

// The failed set-up still leaves a port object holding type 7, so the calls below get as far as
// the choice by type. Stop, read and close answer -1 and the others 0, each with one message.
TEST_F(HandlerFixture, AWrongDigitiserTypeIsReportedByEveryDispatch) {
  saveSettings(7, 7);
  CDigTrkCommandHandlqv h;
  MessageRecorder boxes;
  EXPECT_EQ(h.initDigiTracker(), 0);
  ASSERT_NE(h.getSerialPortqvx(), nullptr);
  EXPECT_EQ(h.getSerialPortqvx()->getDigitiserType(), 7);
  CLxyzRxyz point;
  CPhRxxFloatSet stations;
  struct Case {
    const char* op;
    std::function<int()> call;
    int result;
  } cases[] = {
      {"digiTrackStart", [&] { return h.digiTrackStart(); }, 0},
      {"digiTrackStop", [&] { return h.digiTrackStop(); }, -1},
      {"isReady4Read", [&] { return h.isReady4Read(); }, 0},
      {"readDigiTrackData", [&] { return h.readDigiTrackData(point, stations); }, -1},
      {"resetDigitTrackSystem", [&] { return h.resetDigitTrackSystem(); }, 0},
      {"portCloseClean", [&] { return h.portCloseClean(); }, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    // Cleared for each case, so that the comparison sees the one message of this call and nothing
    // from the set-up.
    boxes.clear();
    EXPECT_EQ(c.call(), c.result);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Wrong Digital Tracking system?!"});
  }
}

// Type 4 is a known type whose commands fail here, so stop and read give 0 and not the -1 of a
// wrong type.
TEST_F(HandlerFixture, NdiTypesFailWithoutACommandSetAndLeaveThePoint) {
  saveSettings(7, 4);
  CDigTrkCommandHandlqv h;
  EXPECT_EQ(h.initDigiTracker(), 0);
  CLxyzRxyz point;
  // A sentinel: the failed read must leave it at 42.
  point.x = 42;
  CPhRxxFloatSet stations;
  EXPECT_EQ(h.readDigiTrackData(point, stations), 0);
  EXPECT_EQ(point.x, 42);
  EXPECT_EQ(h.digiTrackStop(), 0);
  EXPECT_EQ(h.getSystemInfo(), 0);
  EXPECT_EQ(h.activateAllPorts(), 0);
}

// No initDigiTracker ran, so there is no port to take a type from. Stop, read and close then give
// 0, which a caller can tell from the -1 of a wrong type.
TEST(DigTrkCommandHandl, WithoutAPortObjectEveryDispatchGivesZero) {
  CDigTrkCommandHandlqv h;
  CLxyzRxyz point;
  CPhRxxFloatSet stations;
  EXPECT_EQ(h.digiTrackStart(), 0);
  EXPECT_EQ(h.digiTrackStop(), 0);
  EXPECT_EQ(h.isReady4Read(), 0);
  EXPECT_EQ(h.readDigiTrackData(point, stations), 0);
  EXPECT_EQ(h.portCloseClean(), 0);
  EXPECT_EQ(h.closeComPorts(), 0);
  EXPECT_EQ(h.setCompCommParms(0, 0, 0, 0, 0), 0);
  EXPECT_EQ(h.openComPort(3), 0);
  EXPECT_EQ(h.getSerialPortqvx(), nullptr);
}

TEST_F(PolhemusOnPeer, APolhemusRunAgainstAPeerThatAnswersLikeTheTracker) {
  CSerialPortqvx* port = h.getSerialPortqvx();
  ASSERT_TRUE(port->isSerialPortOpening());
  EXPECT_EQ(port->getComPortName(), comName(7));
  COMMTIMEOUTS t{};
  ASSERT_EQ(port->getComTimeOut(&t), 1);
  // By the Win32 rule a read of 10 bytes may last 160 * 10 + 100 = 1700 ms in all, and a gap of
  // more than 16 ms between bytes ends it earlier.
  EXPECT_EQ(t.ReadIntervalTimeout, 16u);
  EXPECT_EQ(t.ReadTotalTimeoutMultiplier, 160u);
  EXPECT_EQ(t.ReadTotalTimeoutConstant, 100u);
  // The index-0 mark set with the port object: opening index 0 opens nothing more.
  EXPECT_EQ(h.openComPort(0), 1);

  ASSERT_EQ(h.digiTrackStart(), 1);
  EXPECT_EQ(h.isReady4Read(), 1);
  CLxyzRxyz point;
  CPhRxxFloatSet stations;
  // The read blocks until bytes arrive, so it runs on its own thread, and the pause below lets it
  // enter its wait before the peer sends. The future is declared after point and stations and
  // joins when destroyed, so the references stay valid.
  auto reading = std::async(std::launch::async, [&] { return h.readDigiTrackData(point, stations); });
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  ASSERT_TRUE(peer.send(kReading));
  ASSERT_EQ(reading.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  ASSERT_EQ(reading.get(), 1);
  // The position is station 1 minus station 2, for x 1.0 - 0.5 = 0.5; the angles 10, 20, 30 are
  // those of station 1.
  digitest::expectReadingPoint(point);

  // Fewer than 48 bytes are no reading; the plain first line is not a handler layout.
  ASSERT_TRUE(peer.send(std::string(kReading).substr(0, 47)));
  // The bytes were sent beforehand, so this read can run on the test's own thread.
  EXPECT_EQ(h.readDigiTrackData(point, stations), 0);
  ASSERT_TRUE(peer.send("01 1.0 2.0 3.0 10 20 30\r\n02 0.5 0.5 0.5 0 0 0\r\n"));
  EXPECT_EQ(h.readDigiTrackData(point, stations), 0);
  EXPECT_EQ(h.portCloseClean(), 1);
  EXPECT_FALSE(port->isSerialPortOpening());
}

TEST_F(PolhemusOnPeer, PortCloseCleanStopsWakesAndWaitsForABlockedReaderBeforeClosing) {
  ASSERT_EQ(h.digiTrackStart(), 1);
  CSerialPortqvx* port = h.getSerialPortqvx();
  // No total time-out: the read would wait for the tracker without end.
  COMMTIMEOUTS none{0, 0, 0, 0, 0};
  // Set after the handler's own set-up, whose time-outs would otherwise end the read by themselves
  // and hide whether the close woke it.
  ASSERT_EQ(port->setSPComTimeOuts(&none), 1);
  CLxyzRxyz point;
  CPhRxxFloatSet stations;
  auto reading = std::async(std::launch::async, [&] { return h.readDigiTrackData(point, stations); });
  ASSERT_TRUE(eventually([&] { return port->isSerialPortOpening() && h.isReady4Read() == 1; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the reader is in its wait
  const auto t0 = Clk::now();
  EXPECT_EQ(h.portCloseClean(), 1);
  // With no time-out on the line, a quick return shows that the close woke the reader.
  EXPECT_LT(msSince(t0), 1000.0);
  ASSERT_EQ(reading.wait_for(std::chrono::seconds(2)), std::future_status::ready);
  EXPECT_EQ(reading.get(), 0);
  EXPECT_FALSE(port->isSerialPortOpening());
  // The stop stays until the owner starts again.
  EXPECT_EQ(h.initDigiTracker(), 1);
  EXPECT_EQ(h.digiTrackStart(), 1);
  ASSERT_TRUE(peer.send(kReading));
  EXPECT_EQ(h.readDigiTrackData(point, stations), 1);
}

// The fake line keeps the settings written to it, so the handler's parameter codes can be checked
// as the line received them.
TEST_F(HandlerFixture, NdiLineParametersReachTheLine) {
  auto line = std::make_shared<comm::testing::FakeLineState>();
  comm::testing::FakeLineInstall install("/dev/fake-ndi-4", line);
  // The alias has to exist before a port named COM4 is opened, since it leads that name to the
  // fake device.
  ASSERT_TRUE(comm::setComAlias(4, "/dev/fake-ndi-4"));
  saveSettings(4, 3);
  CDigTrkCommandHandlqv h;
  {
    // The port object, then the library's set-up dialog on it (cancelled here).
    testsupport::DialogScript script;
    script.then([](CDialog&) {});
    EXPECT_EQ(h.setupSerialPort(), 1);
    EXPECT_EQ(script.captions(), std::vector<CString>{CString("Serial port setting")});
  }
  ASSERT_NE(h.getSerialPortqvx(), nullptr);
  // Port indices start at 0, so 3 below is COM4; index 10 opens nothing.
  EXPECT_EQ(h.openComPort(10), 0);
  ASSERT_EQ(h.openComPort(3), 1);  // COM4 at 9600 8N1
  EXPECT_EQ(h.getSerialPortqvx()->getBreakDuration(), 256u);
  EXPECT_EQ(line->settings().baud, 9600u);
  EXPECT_EQ(line->settings().dataBits, 8);
  // The arguments are codes: 3 is 38400 baud, 1 is 7 data bits, 2 is even parity, 0 is one stop
  // bit and the last 1 turns RTS/CTS on.
  ASSERT_EQ(h.setCompCommParms(3, 1, 2, 0, 1), 1);
  const comm::LineSettings s = line->settings();
  EXPECT_EQ(s.baud, 38400u);
  EXPECT_EQ(s.dataBits, 7);
  EXPECT_EQ(s.parity, EVENPARITY);
  EXPECT_EQ(s.stopBits, ONESTOPBIT);
  EXPECT_TRUE(s.rtsCts);
  ASSERT_EQ(h.setCompCommParms(115200, 0, 0, 1, 0), 1);  // a rate as itself
  EXPECT_EQ(line->settings().baud, 115200u);
  EXPECT_EQ(line->settings().stopBits, TWOSTOPBITS);
  EXPECT_FALSE(line->settings().rtsCts);
  EXPECT_EQ(h.closeComPorts(), 1);
  EXPECT_FALSE(h.getSerialPortqvx()->isSerialPortOpening());
}

// Time is virtual here, so the limit can be tested to the millisecond without waiting for it.
TEST_F(PolhemusOnPeer, PortCloseCleanNeverClosesUnderAReaderThatDoesNotLeave) {
  afx::VirtualClock clock;
  afx::ScopedClock use(clock);
  CSerialPortqvx* port = h.getSerialPortqvx();
  // Counts as a reader inside a read although no read runs; the pointer lets the test end it at a
  // chosen moment.
  auto inside = std::make_unique<TestHandler::ReaderInside>(h);
  auto closing = std::async(std::launch::async, [&] { return h.portCloseClean(); });
  // The closing thread must already be waiting on the clock, or the advance would pass before its
  // limit starts to count.
  ASSERT_TRUE(clock.waitForSleepers(1));
  // One millisecond short of the limit the close still waits; the single millisecond added below
  // ends it with 0 and the port left open.
  clock.advanceMs(CDigTrkCommandHandl::kReaderLeaveLimitMs - 1);
  EXPECT_EQ(closing.wait_for(std::chrono::milliseconds(30)), std::future_status::timeout);
  clock.advanceMs(1);
  ASSERT_EQ(closing.wait_for(std::chrono::seconds(2)), std::future_status::ready);
  EXPECT_EQ(closing.get(), 0);
  EXPECT_TRUE(port->isSerialPortOpening());
  // A reader that leaves within the limit lets the close go on at once.
  auto again = std::async(std::launch::async, [&] { return h.portCloseClean(); });
  ASSERT_TRUE(clock.waitForSleepers(1));
  // The clock is not advanced this time: the reader's leaving is what lets the close go on.
  inside.reset();
  ASSERT_EQ(again.wait_for(std::chrono::seconds(2)), std::future_status::ready);
  EXPECT_EQ(again.get(), 1);
  EXPECT_FALSE(port->isSerialPortOpening());
}
