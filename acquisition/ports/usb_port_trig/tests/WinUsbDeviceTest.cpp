// The USB trigger device on the fake USB bus: opening by path and by the GUID setting, the pipe
// query, trigger writes and their failures, the test series on its schedule, and the archive.
#include "acquisition/ports/usb_port_trig/WinUsbDevice.h"

#include "acquisition/ports/usb_port_trig/MeUsbPort.h"
#include "afx/Clock.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "afx/ProfileSettings.h"
#include "usb/testing/FakeUsbTransport.h"

#include "testsupport/JumpClock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <chrono>
#include <thread>
#include <vector>

#include "data/UsbTrigFixtures.inc"

using usb::testing::FakeUsbTransport;
using usb::testing::TransferMode;
using usb::testing::makeTriggerDevice;

namespace {

// Runs the USB trigger device against a fake bus, so that opening, writing, timing and archiving
// can be checked without hardware. A Rig ties together the bus, the port list and the device: a
// test adds fake devices, selects a port record, opens the port and then reads the bus's transfer
// log to see what was sent. Boxes takes the place of the message box handler and collects the
// texts, which makes the reported errors part of the expected result. The timing tests install a
// clock of their own, so write times can be compared to the microsecond.
class Boxes {
 public:
  explicit Boxes(int answer = IDOK) {
    // The handler captures this, so a Boxes object has to stay where it was built for as long as
    // it is installed. The handler it replaces is kept for the destructor.
    m_prev = AfxSetMessageBoxHandler([this, answer](const CString& t, UINT) {
      texts.push_back(t.toUtf8());
      return answer;
    });
  }
  // Putting the previous handler back means that Boxes objects must end in the reverse order of
  // their creation, which block scope ensures.
  ~Boxes() { AfxSetMessageBoxHandler(m_prev); }
  std::vector<std::string> texts;

 private:
  AfxMessageBoxHandler m_prev;
};

// A temporary settings file for the GUID setting.
class TempProfile {
 public:
  TempProfile() {
    // The process id keeps test processes that run at the same time apart. Two objects alive in
    // one process would share the directory, and the first to end would delete it for both.
    m_dir = std::filesystem::temp_directory_path() / ("winusb_" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_dir);
    afx::profile::setFile((m_dir / "settings.ini").string());
  }
  ~TempProfile() {
    // The profile is turned away from the file before its directory is deleted, so no later access
    // to a setting goes to a removed path.
    afx::profile::setFile("");
    std::filesystem::remove_all(m_dir);
  }

 private:
  std::filesystem::path m_dir;
};

// The Windows interface path used further down ends in this same GUID, written out as text.
const GUID kTrigGuid{0x58d07210, 0x27c1, 0x11dd, {0xbd, 0x0b, 0x08, 0x00, 0x20, 0x0c, 0x9a, 0x66}};

// The member order matters. The opener refers to the bus and the device points to the list, so
// destruction in reverse order ends the device first, while the bus, the opener and the list still
// exist.
struct Rig {
  FakeUsbTransport bus;
  usb::ScopedOpener use{bus};
  CStimUsbPort list;
  CWinUsbDevice dev;
  Rig() { dev.m_pPortList = &list; }
  void select(const char16_t* path, const GUID* guid = nullptr) { list.addPort(path, guid); }
};

// Gives the four bytes expected on the wire, lowest first. The value is made unsigned before
// shifting, so negative numbers have defined results: 258 gives 02 01 00 00 and -2 gives fe ff ff
// ff.
std::vector<uint8_t> le(int v) {
  uint32_t u = static_cast<uint32_t>(v);
  return {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
}

}  // namespace

TEST(WinUsbDevice, OpensByPathFindsThePipesAndWritesFourBytesOnce) {
  Rig r;
  r.bus.addDevice(makeTriggerDevice("1-2", 0x04d8, 0xf2bf));
  r.select(u"1-2");
  Boxes boxes;
  // The arguments are "by GUID" and "fallback to the other way", both off here. The result 2
  // equals m_state and means ready for triggers.
  ASSERT_EQ(r.dev.openPort(0, 0), 2);
  EXPECT_TRUE(boxes.texts.empty());
  EXPECT_EQ(r.dev.m_state, 2);
  EXPECT_EQ(r.dev.m_bulkInPipe, 0x81);
  EXPECT_EQ(r.dev.m_bulkOutPipe, 0x02);
  // The OUT pipe is the last one the query visited, so its id is what remains here.
  EXPECT_EQ(r.dev.m_lastPipeId, 0x02);
  EXPECT_EQ(r.dev.m_deviceSpeed, 2);
  EXPECT_EQ(r.bus.claimed("1-2"), std::vector<int>{0});

  struct Case {
    int value;
    std::vector<uint8_t> bytes;
  };
  for (const Case& c : {Case{258, {0x02, 0x01, 0, 0}}, Case{-2, {0xfe, 0xff, 0xff, 0xff}}, Case{255, {0xff, 0, 0, 0}}}) {
    // Emptying the log for each value lets the size check prove that one trigger makes exactly one
    // transfer.
    r.bus.clearTransfers();
    EXPECT_EQ(r.dev.writeTrig(c.value), 1) << c.value;
    auto log = r.bus.transfers();
    ASSERT_EQ(log.size(), 1u) << c.value;
    EXPECT_EQ(log[0].endpoint, 0x02);
    EXPECT_EQ(log[0].bytes, c.bytes) << c.value;
  }
  EXPECT_EQ(r.dev.close(), 1);
  EXPECT_EQ(r.dev.m_state, 0);
  EXPECT_EQ(r.bus.openHandles(), 0);
  // A second close finds nothing open and says so with 0.
  EXPECT_EQ(r.dev.close(), 0);
}

TEST(WinUsbDevice, ClosedOrHandlelessDevicesRefuseTriggers) {
  Rig r;
  r.bus.addDevice(makeTriggerDevice("1-2", 1, 2));
  EXPECT_EQ(r.dev.writeTrig(5), 0);  // never opened
  r.dev.m_state = 2;                 // as a loaded device may be: a state but no handles
  r.dev.m_bulkOutPipe = 0x02;
  EXPECT_EQ(r.dev.writeTrig(5), 0);
  // A state outside the known ones must not let a write through either.
  r.dev.m_state = 7;
  EXPECT_EQ(r.dev.writeTrig(5), 0);
  EXPECT_TRUE(r.bus.transfers().empty());
  EXPECT_EQ(r.dev.lastStatus(), usb::Status::notOpen);
}

TEST(WinUsbDevice, OpenFailuresAreReportedWithTheirNumbers) {
  TempProfile profile;
  struct Case {
    const char* name;
    const char16_t* path;
    usb::Status openStatus;
    // byGuid selects which way is tried first, and fallback whether the other way follows when
    // that one fails. The texts are compared in the order in which the boxes would appear.
    int byGuid, fallback;
    int result;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {"missing", u"1-9", usb::Status::ok, 0, 0, 0, {"Open winUSB port error:2 !?", "Device does not exist!"}},
      {"missing, then the GUID", u"1-9", usb::Status::ok, 0, 1, 0,
       {"Open winUSB port error:2 !?", "Device does not exist!", "Get Device Path from GUID error !"}},
      {"not a locator", u"C:\\Windows\\win.ini", usb::Status::ok, 0, 0, 0,
       {"Open winUSB port error:2 !?", "Device does not exist!"}},
      {"held elsewhere", u"1-2", usb::Status::busy, 0, 0, 0, {"Open winUSB port error:32 !?", "Sharing violation!"}},
      {"no permission", u"1-2", usb::Status::access, 0, 0, 0, {"Open winUSB port error:5 !?"}},
      {"GUID without setting, then the path", u"1-2", usb::Status::ok, 1, 1, 2, {"Get Device Path from GUID error !"}},
  };
  for (const Case& c : cases) {
    // A new rig for each case keeps the open status and the device state of one case from reaching
    // the next.
    Rig r;
    r.bus.addDevice(makeTriggerDevice("1-2", 1, 2));
    r.bus.setOpenStatus("1-2", c.openStatus);
    // The record carries a GUID in every case, but the temporary profile has no setting for it, so
    // each GUID attempt fails with its own message. In the last case that message comes first, and
    // the fallback then opens "1-2" by its path.
    r.select(c.path, &kTrigGuid);
    Boxes boxes;
    EXPECT_EQ(r.dev.openPort(c.byGuid, c.fallback), c.result) << c.name;
    EXPECT_EQ(boxes.texts, c.texts) << c.name;
    EXPECT_EQ(r.dev.m_state, c.result) << c.name;
  }
  // No selected record: 0 without a message.
  Rig none;
  Boxes boxes;
  EXPECT_EQ(none.dev.openPort(0, 1), 0);
  none.list.addPort(u"1-2", nullptr);
  // Index 4 lies past the single record, which has to be treated like an empty list.
  none.list.m_selected = 4;
  EXPECT_EQ(none.dev.openPort(1, 1), 0);
  EXPECT_TRUE(boxes.texts.empty());
}

TEST(WinUsbDevice, PathOverrideAndWindowsInterfacePathsSelectTheDevice) {
  Rig r;
  r.bus.addDevice(makeTriggerDevice("1-2", 0x04d8, 0xf2bf, "77"));
  r.bus.addDevice(makeTriggerDevice("1-3", 0x04d8, 0xf2bf, "88"));
  CMeUsbPort* rec = r.list.addPort(u"1-9", nullptr);
  // The port path "1-9" matches no device on the bus, so a successful open proves that the
  // override was used.
  rec->m_pPathOverride = std::make_unique<CString>("1-3");
  ASSERT_EQ(r.dev.openByPath(), 2);
  EXPECT_EQ(r.dev.m_hDevice->info().portPath, "1-3");
  rec->m_pPathOverride = std::make_unique<CString>();  // empty: the port path counts
  // Both devices have the same vendor and product ids. The serial "77" in the path is what picks
  // "1-2" over "1-3".
  rec->m_portPath = "\\\\?\\usb#vid_04d8&pid_f2bf#77#{58d07210-27c1-11dd-bd0b-0800200c9a66}";
  ASSERT_EQ(r.dev.openByPath(), 2);
  EXPECT_EQ(r.dev.m_hDevice->info().portPath, "1-2");
  EXPECT_EQ(r.bus.openHandles(), 1);  // each open closed the device before
}

TEST(WinUsbDevice, OpenByGuidUsesTheSettingAndRecordsTheFoundPath) {
  TempProfile profile;
  Rig r;
  r.bus.addDevice(makeTriggerDevice("1-2", 0x1111, 0x2222, "A"));
  r.bus.addDevice(makeTriggerDevice("3-1.4", 0x04d8, 0xf2bf, "B"));
  // The setting names the ids of the second device, while the record's path and override both
  // point to the first, so the two ways of opening cannot be confused.
  ASSERT_TRUE(usb::setGuidDevice(kTrigGuid, "04d8:f2bf"));
  CMeUsbPort* rec = r.list.addPort(u"1-2", &kTrigGuid);
  rec->m_pPathOverride = std::make_unique<CString>("1-2");
  Boxes boxes;
  ASSERT_EQ(r.dev.openPort(1, 0), 2);
  EXPECT_TRUE(boxes.texts.empty());
  EXPECT_EQ(rec->m_portPath, CString("3-1.4"));
  // The override has to go when the found path is stored; openByPath prefers an override and would
  // return to "1-2".
  EXPECT_EQ(rec->m_pPathOverride, nullptr);
  EXPECT_EQ(r.dev.writeTrig(9), 1);
  ASSERT_EQ(r.bus.transfers().size(), 1u);
  EXPECT_EQ(r.bus.transfers()[0].portPath, "3-1.4");
}

TEST(WinUsbDevice, PipeQueryAndClaimFailures) {
  {
    // An isochronous endpoint is no trigger pipe: reported, but the device stays ready.
    Rig r;
    r.bus.addDevice(makeTriggerDevice("1-2", 1, 2, "",
                                      {{0x02, usb::EndpointType::bulk, 64}, {0x83, usb::EndpointType::isochronous, 64}}));
    r.select(u"1-2");
    Boxes boxes;
    // The message does not change the result: the bulk OUT pipe was found, so the port is ready
    // with state 2.
    EXPECT_EQ(r.dev.openPort(0, 0), 2);
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"Initializing WinUSB port error!"});
    EXPECT_EQ(r.dev.m_bulkOutPipe, 0x02);
  }
  {
    // No endpoints: ready, and a trigger has nowhere to go.
    Rig r;
    r.bus.addDevice(makeTriggerDevice("1-2", 1, 2, "", {}));
    r.select(u"1-2");
    Boxes boxes;
    EXPECT_EQ(r.dev.openPort(0, 0), 2);
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_EQ(r.dev.writeTrig(1), 0);
  }
  {
    // The interface held by another driver: the device is open (1), writes still reach the
    // bulk OUT endpoint.
    Rig r;
    // An interrupt OUT endpoint comes before the bulk one, so the write must choose by transfer
    // type and not take the first OUT endpoint, 0x01.
    r.bus.addDevice(makeTriggerDevice("1-2", 1, 2, "", {{0x81, usb::EndpointType::bulk, 64},
                                                        {0x01, usb::EndpointType::interrupt, 8},
                                                        {0x04, usb::EndpointType::bulk, 64}}));
    r.bus.setClaimStatus("1-2", usb::Status::busy);
    r.select(u"1-2");
    Boxes boxes;
    EXPECT_EQ(r.dev.openPort(0, 0), 1);
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"WinUsb Initialization error:Unknown 32!"});
    EXPECT_EQ(r.dev.m_state, 1);
    EXPECT_TRUE(r.dev.hasHandle());
    EXPECT_EQ(r.dev.writeTrig(3), 1);
    ASSERT_EQ(r.bus.transfers().size(), 1u);
    EXPECT_EQ(r.bus.transfers()[0].endpoint, 0x04);
    // State 1 still owns an open handle, so close has something to release and returns 1.
    EXPECT_EQ(r.dev.close(), 1);
  }
}

TEST(WinUsbDevice, FailedWritesGiveZeroAndTimeOutsEndAtTheDeadline) {
  afx::VirtualClock clock(2'000'000);
  afx::ScopedClock useClock(clock);
  Rig r;
  r.bus.addDevice(makeTriggerDevice("1-2", 1, 2));
  r.select(u"1-2");
  ASSERT_EQ(r.dev.openPort(0, 0), 2);
  struct Case {
    TransferMode mode;
    usb::Status status;
    uint64_t elapsedUs;
  };
  for (const Case& c : {Case{TransferMode::fail, usb::Status::io, 0}, Case{TransferMode::stall, usb::Status::stall, 0},
                        Case{TransferMode::timeout, usb::Status::timeout, CWinUsbDevice::kWriteTimeoutMs * 1000}}) {
    // The mode belongs to the device path and stays in force until it is replaced.
    r.bus.setTransferMode("1-2", c.mode);
    uint64_t t = clock.nowUs();
    EXPECT_EQ(r.dev.writeTrig(1), 0);
    EXPECT_EQ(r.dev.lastStatus(), c.status);
    // Failure and stall return at once, with no time passed. A timeout uses up exactly the write
    // limit, converted from milliseconds to microseconds.
    EXPECT_EQ(clock.nowUs() - t, c.elapsedUs);
  }
  // Accepting transfers again leaves the unplugging as the only reason for the next failure.
  r.bus.setTransferMode("1-2", TransferMode::accept);
  r.bus.unplug("1-2");
  EXPECT_EQ(r.dev.writeTrig(1), 0);
  EXPECT_EQ(r.dev.lastStatus(), usb::Status::noDevice);
  EXPECT_TRUE(r.bus.transfers().empty());
}

TEST(WinUsbDevice, TestSeriesRunsOnItsAbsoluteSchedule) {
  afx::VirtualClock clock(10'000'000);
  afx::ScopedClock useClock(clock);
  Rig r;
  r.bus.addDevice(makeTriggerDevice("1-2", 1, 2));
  r.select(u"1-2");
  ASSERT_EQ(r.dev.openPort(0, 0), 2);

  int value = 5;
  // The series sleeps on the virtual clock, so it needs its own thread while this one moves the
  // time forward.
  std::thread run([&] { r.dev.testTrigger(value, 0, true, 2, 10, nullptr); });
  // Time may move only once the series is asleep; an earlier step would change the time at which
  // its write is logged.
  ASSERT_TRUE(clock.waitForSleepers(1));
  clock.advanceMs(10);
  run.join();
  ASSERT_EQ(r.bus.transfers().size(), 1u);  // count 0 writes once
  EXPECT_EQ(r.bus.transfers()[0].bytes, le(5));

  r.bus.clearTransfers();
  value = 5;
  const uint64_t t0 = clock.nowUs();
  // The writes happen on the other thread, so this polls in real time. The limit of 2000 rounds
  // turns a missing write into a failed check and not an endless wait.
  auto writesReach = [&r](size_t n) {
    for (int i = 0; i < 2000 && r.bus.transfers().size() < n; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return r.bus.transfers().size() >= n;
  };
  std::thread run3([&] { EXPECT_EQ(r.dev.testTrigger(value, 3, true, 2, 10, nullptr), 1); });
  EXPECT_TRUE(writesReach(1));
  ASSERT_TRUE(clock.waitForSleepers(1));
  clock.advanceUs(10'700);  // woken 0.7 ms late
  EXPECT_TRUE(writesReach(2));
  ASSERT_TRUE(clock.waitForSleepers(1));
  // 10,700 + 9,300 us is exactly t0 + 20,000 us. A series that counted its period from the late
  // wake-up would be due only at 20,700 us, and the third write would not appear yet.
  clock.advanceUs(9'300);  // the next slot stays at t0 + 2 T
  EXPECT_TRUE(writesReach(3));
  // The large step also releases a series that is behind schedule, so the join returns even when a
  // check above has failed.
  clock.advanceUs(50'000);  // the end of the series (or a slot that slipped)
  run3.join();
  auto log = r.bus.transfers();
  ASSERT_EQ(log.size(), 3u);
  const uint64_t expectUs[] = {t0, t0 + 10'700, t0 + 20'000};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(log[size_t(k)].bytes, le(5 + 2 * k));
    EXPECT_EQ(log[size_t(k)].timeUs, expectUs[k]) << k;
  }
  // The value is advanced after each write, the last one included: 5, 7 and 9 are sent and 11 is
  // left for the caller.
  EXPECT_EQ(value, 11);
}

// 500 writes at 5 ms on a clock that jumps to each deadline: write k goes out exactly at t0 + k T.
TEST(WinUsbDevice, TrainOf500At5MsKeepsItsPeriod) {
  Rig r;
  r.bus.addDevice(makeTriggerDevice("1-2", 1, 2));
  r.select(u"1-2");
  ASSERT_EQ(r.dev.openPort(0, 0), 2);
  testsupport::JumpClock clock;
  afx::ScopedClock useClock{clock};
  const uint64_t t0 = clock.nowUs();
  int value = 1;
  EXPECT_EQ(r.dev.testTrigger(value, 500, true, 1, 5, nullptr), 1);
  auto log = r.bus.transfers();
  ASSERT_EQ(log.size(), 500u);
  for (size_t k = 0; k < log.size(); ++k) {
    ASSERT_EQ(log[k].bytes, le(int(k) + 1)) << k;
    // Any error carried from one period to the next would add up: the last write, k = 499, must
    // come at t0 + 2,495,000 us exactly.
    ASSERT_EQ(log[k].timeUs, t0 + k * 5000) << k;
  }
}

TEST(WinUsbDevice, ArchiveMatchesGoldenBytesAndLoadsWithoutHandles) {
  CWinUsbDevice d;
  d.m_state = 2;
  d.m_pinMode = 1;
  d.m_reserved[8] = 7;
  CMemFile f;
  {
    CArchive ar(&f, CArchive::store);
    EXPECT_EQ(d.serialize(ar), 1);
    // The archive buffers its output, so it is closed before the file's bytes are taken out and
    // compared.
    ar.Close();
  }
  EXPECT_EQ(f.Detach(), std::vector<BYTE>(kWinUsbStim, kWinUsbStim + sizeof kWinUsbStim));

  auto loadInto = [](CWinUsbDevice& dev, const unsigned char* data, size_t n) {
    // The memory file wants a writable pointer, but a loading archive only reads from it.
    CMemFile in(const_cast<unsigned char*>(data), n);
    CArchive ar(&in, CArchive::load);
    return dev.serialize(ar);
  };
  CWinUsbDevice back;
  ASSERT_EQ(loadInto(back, kWinUsbStim, sizeof kWinUsbStim), 1);
  EXPECT_EQ(back.m_state, 2);
  EXPECT_EQ(back.m_pinMode, 1);
  EXPECT_EQ(back.m_reserved[8], 7);
  EXPECT_EQ(back.m_guidFirst, 1);
  // The loaded state says 2, yet handles are not part of the archive, so the device refuses
  // triggers until it is opened again.
  EXPECT_FALSE(back.hasHandle());
  EXPECT_EQ(back.writeTrig(1), 0);

  Boxes boxes;
  // Each proper prefix of the archive is tried, from no bytes up to one byte short of the whole.
  for (size_t n = 0; n < sizeof kWinUsbStim; ++n) {
    CWinUsbDevice cut;
    // 3 differs from the archived pin mode 1, so a load that stored fields before it failed would
    // be noticed. A cut archive must leave the object as it was.
    cut.m_pinMode = 3;
    ASSERT_THROW(loadInto(cut, kWinUsbStim, n), CArchiveException) << n;
    EXPECT_EQ(cut.m_pinMode, 3) << n;
    EXPECT_EQ(cut.m_state, 0) << n;
  }
  EXPECT_TRUE(boxes.texts.empty());
  CWinUsbDevice other;
  // A complete archive of another class is refused with 0 and a message, while a cut one throws
  // without a message.
  EXPECT_EQ(loadInto(other, kStimUsbPortList, sizeof kStimUsbPortList), 0);
  EXPECT_EQ(boxes.texts, std::vector<std::string>{"CWinUsbDevice9File:: wrong file format!"});
}
