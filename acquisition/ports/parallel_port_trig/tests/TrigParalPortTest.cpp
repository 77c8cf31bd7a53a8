// Driver base: the port table and its lookups, trigger size and range, pin conversions, pulse
// settings, the debug channel into the setup dialog, and the port settings record's archive.
#include "acquisition/ports/parallel_port_trig/TrigParalPort.h"

#include "ParallelTrigTestUtil.h"
#include "acquisition/ports/parallel_port_trig/TrigParalPortMe.h"
#include "afxui/DialogTemplate.h"
#include "afxui/MessageMap.h"
#include "testsupport/AllocFailure.h"

#include <cstring>
#include <string>

#include "data/ParallelTrigFixtures.inc"

using namespace partrigtest;

namespace {

// A concrete driver over the base, with the protected archive frame reachable for the body
// versions that other drivers write.
class BaseDriver : public CTrigParalPortMeqv {
 public:
  // Runs the base class's archive code with a form that accepts three body versions and the legacy
  // 20141112 one. writeVersion matters only for storing; when loading, the version comes from the
  // data, so the tests pass 0.
  int serializeTestBody(CArchive& ar, DWORD writeVersion) {
    const ArchiveForm form{"TEST_BODY", writeVersion, {20141127, 20150122, 20150329}, 0, 20141112,
                           "test body:: wrong file format!"};
    return serializeDriver(ar, form);
  }
};

}  // namespace

TEST(TrigParalPortTable, FreshDriverListsNinePortsAndLpt1IsCurrent) {
  testsupport::MessageBoxRecorder boxes;
  BaseDriver d;
  ASSERT_EQ(d.getPortCount(), 9);
  // Only the first three entries have addresses of their own; the other six repeat LPT1's 0x378,
  // so an address alone does not identify a port.
  const WORD addresses[9] = {0x378, 0x278, 0xDC98, 0x378, 0x378, 0x378, 0x378, 0x378, 0x378};
  for (int i = 0; i < 9; ++i) {
    // Ids count from 0 and names from 1, so id 8 is LPT9.
    EXPECT_EQ(d.getPortName4id(i), CString::Formatted(CString("LPT%d"), i + 1));
    EXPECT_EQ(d.getPortPath4id(i), CString::Formatted(CString("\\\\.\\LPT%d"), i + 1));
    EXPECT_EQ(d.getPortAddrs4id(i), addresses[i]) << i;
    EXPECT_EQ(d.getPortSet(i)->m_nType, -1);
  }
  EXPECT_EQ(d.m_nCurPort, 0);
  EXPECT_EQ(d.m_sPortPath, CString("\\\\.\\LPT1"));
  EXPECT_EQ(d.getParallelPortAddress(), 0x378);
  EXPECT_EQ(d.m_nPinTableReady, 1);
  // Pin 8 lies past the last data line and is clamped to 7, which gives 1 << 7 = 128.
  EXPECT_EQ(d.nPin2dwTrig(8), 128u);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(TrigParalPortTable, LookupsClampAndNewPortsAppend) {
  testsupport::MessageBoxRecorder boxes;
  BaseDriver d;
  // Ids outside the table are clamped to its ends. Both ends hold 0x378, so the address checks
  // cannot tell which end was used; the name check shows that 50 lands on the last entry.
  EXPECT_EQ(d.getPortAddrs4id(50), 0x378);
  EXPECT_EQ(d.getPortAddrs4id(-5), 0x378);
  EXPECT_EQ(d.getPortName4id(50), CString("LPT9"));
  // Selecting a port is stricter than looking one up: an id outside the table is refused with all
  // bits set instead of being clamped.
  EXPECT_EQ(d.setParallelPort4id(9), 0xFFFFFFFFu);
  EXPECT_EQ(d.setParallelPort4id(-1), 0xFFFFFFFFu);
  EXPECT_EQ(d.setParallelPort4id(1), 0x278u);
  EXPECT_EQ(d.m_wByteAddress, 0x278);
  EXPECT_EQ(d.m_sPortPath, CString("\\\\.\\LPT2"));
  EXPECT_EQ(d.m_nCurPort, 0);  // unchanged by setParallelPort4id
  // The name is found by searching the table for the current address, here 0x278. The call also
  // moves m_nCurPort to the match, so it is not a plain getter.
  EXPECT_EQ(d.getParallelPortName(), CString("LPT2"));
  EXPECT_EQ(d.m_nCurPort, 1);
  EXPECT_EQ(d.getCurrentPPNameID(), 1);
  d.setParallelPortAddress(0x1234);
  EXPECT_EQ(d.getParallelPortName(), CString("Not Found!?"));

  // With nine ports in the table, id 8 appends a tenth record at index 9 and makes it current. Id
  // 3 further down replaces its record in place and leaves the count at ten.
  EXPECT_EQ(d.setNewPPort(8, 0x3BC, CString("\\\\.\\LPT10")), 1);
  ASSERT_EQ(d.getPortCount(), 10);
  EXPECT_EQ(d.m_nCurPort, 9);
  EXPECT_EQ(d.getPortName4id(9), CString("LPT?"));
  EXPECT_EQ(d.getPortAddrs4id(9), 0x3BC);
  EXPECT_EQ(d.setNewPPort(3, 0xE000, CString("/dev/parport3")), 1);
  EXPECT_EQ(d.getPortCount(), 10);
  EXPECT_EQ(d.getPortAddrs4id(3), 0xE000);
  EXPECT_EQ(d.getPortPath4id(3), CString("/dev/parport3"));
  EXPECT_EQ(d.m_nCurPort, 3);
  EXPECT_EQ(d.getParallelPortAddress(), 0xE000);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(d.setNewPPort(-1, 0x378, CString("x")), 0);
  EXPECT_EQ(boxes.last(), CString("Port ID must be >= 0!?"));
  // A record that cannot be made: the table, the current port and its address stay as they were.
  {
    // Makes the record's allocation fail while this scope lasts. Id 9 is used because it takes the
    // appending path, and happened() proves that the refusal came from the failed allocation and
    // not from an earlier check.
    allocfail::FailNothrowAllocation fail;
    EXPECT_EQ(d.setNewPPort(9, 0x3BC, CString("/dev/parport9")), 0);
    EXPECT_TRUE(fail.happened());
  }
  EXPECT_EQ(boxes.last(), CString("Creating new Parport Error!?"));
  EXPECT_EQ(d.getPortCount(), 10);
  EXPECT_EQ(d.m_nCurPort, 3);
  EXPECT_EQ(d.getParallelPortAddress(), 0xE000);
  EXPECT_EQ(d.m_sPortPath, CString("/dev/parport3"));

  // With an empty table there is no entry to clamp to, so lookups return fixed fallbacks: address
  // 0, "Unknown" and index -1. resetPortNameAddress() then rebuilds the nine standard entries.
  d.cleanParPortStd();
  EXPECT_EQ(d.m_nCurPort, -1);
  EXPECT_EQ(d.getParallelPortName(), CString("No Port"));
  EXPECT_EQ(d.getPortAddrs4id(0), 0);
  EXPECT_EQ(d.getPortName4id(0), CString("Unknown"));
  EXPECT_EQ(d.getPortPath4id(3), CString("Unknown"));
  EXPECT_EQ(d.getCurrentPPNameID(), -1);
  EXPECT_EQ(d.resetPortNameAddress(), 1);
  EXPECT_EQ(d.getPortCount(), 9);
}

TEST(TrigParalPortValues, TriggerSizeRangeAndPulseControl) {
  testsupport::MessageBoxRecorder boxes;
  BaseDriver d;
  EXPECT_EQ(d.setTrigSize(2), 2);
  EXPECT_EQ(boxes.count(), 0u);
  // An unsupported size is not rejected: 3 becomes 4, and the message tells the user.
  EXPECT_EQ(d.setTrigSize(3), 4);
  EXPECT_EQ(d.m_byTrigSize, 4);
  EXPECT_EQ(boxes.last(), CString(" Trigger value should be 1, 2 or 4 Bytes!?"));

  // With the limit on, values are held to 0..254 and pins to 0..7, so 255 becomes 254 and pin 9
  // becomes 7. With the limit off, 300 and -3 pass unchanged unless force is set, which clamps 300
  // to 254 anyway.
  struct RangeCase {
    int pinMode, limit, force, in, out;
  } ranges[] = {{0, 1, 1, 300, 254}, {0, 1, 0, 255, 254}, {0, 1, 0, 254, 254}, {0, 1, 0, 253, 253},
                {0, 1, 0, -3, 0},    {1, 1, 1, 9, 7},     {1, 1, 0, 8, 7},     {1, 1, 0, 7, 7},
                {0, 0, 0, 300, 300}, {0, 0, 0, -3, -3},   {0, 0, 1, 300, 254}};
  for (const RangeCase& c : ranges) {
    d.setTrigValue2PinMode(c.pinMode);
    d.m_nTrigRangeLimit = c.limit;
    int v = c.in;
    EXPECT_EQ(d.checkTrigRange(v, c.force), c.out) << c.in << " pin " << c.pinMode << " limit " << c.limit;
    // The clamped value is written back through the argument as well as returned.
    EXPECT_EQ(v, c.out);
  }
  d.setTrigValue2PinMode(7);
  EXPECT_EQ(d.getTrigValue2PinMode(), 0);

  // Mode 0 looks only at the time and mode 1 only at the count. A count of 3 therefore gives no
  // control in mode 0, and a time of 5 gives none in mode 1.
  struct TpdCase {
    int mode;
    DWORD time;
    int count, expected;
  } tpds[] = {{0, 2, 0, 1}, {0, 0, 3, 0}, {1, 0, 3, 1}, {1, 5, 0, 0}};
  for (const TpdCase& c : tpds) {
    d.m_nTpdMode = c.mode;
    d.m_nTpdTime = c.time;
    d.m_nTpdCount = c.count;
    EXPECT_EQ(d.hasTPDcontrol(), c.expected) << c.mode << " " << c.time << " " << c.count;
  }
  // The last row left mode 1 with a time of 5, so a nonzero time alone causes no hold.
  EXPECT_EQ(d.pulseHoldUs(), 0u);  // "Count" holds nothing
  d.m_nTpdMode = 0;
  d.m_nTpdTime = 7;
  EXPECT_EQ(d.pulseHoldUs(), 7000u);
}

TEST(TrigParalPortValues, PinConversionsAndDigitTexts) {
  BaseDriver d;
  // Inputs 0, 1 and 2 come back unchanged. From 4 on, the result is the smallest n with v <= 2^n:
  // 5 gives 3, because 4 < 5 <= 8, and 9 gives 4. Anything above 2^23 gives 0.
  const std::pair<DWORD, int> pins[] = {{0, 0}, {1, 1}, {2, 2}, {4, 2}, {5, 3}, {8, 3}, {9, 4},
                                        {1u << 23, 23}, {(1u << 23) + 1, 0}, {0xFFFFFFFF, 0}};
  for (const auto& [v, n] : pins) EXPECT_EQ(d.dwTrig2nPin(v), n) << v;
  EXPECT_EQ(d.nPin2dwTrig(-4), 1u);
  EXPECT_EQ(d.nPin2dwTrig(3), 8u);

  char bin[33] = {};
  // Digits are written lowest bit first and the result is the index of the highest set bit.
  // 0x80000005 has bits 0, 2 and 31 set, so the text starts with "101", ends with "1" and the call
  // returns 31.
  EXPECT_EQ(d.decimal2Binary(0x80000005u, bin), 31);
  EXPECT_EQ(std::string(bin, 32), "10100000000000000000000000000001");
  EXPECT_EQ(d.decimal2Binary(1, bin), 0);
  char hex[9] = {};
  // The hex digits are also lowest first: 0xA0F1 becomes 1, F, 0, A and then zeros, with the
  // highest nonzero digit at index 3. Zero gives eight zeros and index 0, the same index as a
  // single-digit number.
  EXPECT_EQ(d.decimal2hex(0x00A0F1u, hex), 3);
  EXPECT_EQ(std::string(hex, 8), "1F0A0000");
  EXPECT_EQ(d.decimal2hex(0, hex), 0);
  EXPECT_EQ(std::string(hex, 8), "00000000");

  // The mode sits in the top three bits, so the low bits of 0xFF do not matter. Codes follow those
  // bits up to 4; 0xA0 (bits 5) has no code and gives -1, which shifts 0xC0 and 0xFF down to 5 and
  // 6.
  const std::pair<BYTE, int> ecr[] = {{0x00, 0}, {0x20, 1}, {0x40, 2}, {0x60, 3},
                                      {0x80, 4}, {0xA0, -1}, {0xC0, 5}, {0xFF, 6}};
  for (const auto& [reg, code] : ecr) EXPECT_EQ(ecpModeFromEcr(reg), code) << int(reg);
}

TEST(TrigParalPortPulse, AFailingWriteEndsThePulse) {
  BaseDriver d;
  std::vector<DWORD> written;
  // Builds a writer that accepts n values and then refuses. It counts by the size of the shared
  // list, so clearing the list also restarts the count. n is captured by value because the
  // returned writer outlives this call.
  auto failAt = [&](size_t n) {
    return [&written, n](DWORD v) {
      if (written.size() == n) return 0;
      written.push_back(v);
      return 1;
    };
  };
  // The leading 0 gets through and the write of 9 is refused, so the pulse returns 0 and does not
  // count as sent.
  EXPECT_EQ(d.writePulse(9, true, true, 0, failAt(1)), 0);
  EXPECT_EQ(written, (std::vector<DWORD>{0}));
  EXPECT_EQ(d.m_bTrigSent, 0);
  written.clear();
  EXPECT_EQ(d.writePulse(9, true, true, 0, failAt(99)), 1);
  EXPECT_EQ(written, (std::vector<DWORD>{0, 9, 0}));
  EXPECT_EQ(d.m_bTrigSent, 1);
  written.clear();
  // With both flags off, neither the leading nor the closing 0 is written and the value stays on
  // the lines.
  EXPECT_EQ(d.writePulse(9, false, false, 5000, failAt(99)), 1);
  EXPECT_EQ(written, (std::vector<DWORD>{9}));
}

TEST(TrigParalPortPulse, TrainKeepsTheAbsoluteScheduleWhateverASendTakes) {
  // Sends that take 3 ms of a 5 ms period still start at t0 + k*5 ms on the virtual clock.
  afx::VirtualClock vc;
  afx::ScopedClock scoped(vc);
  BaseDriver d;
  const uint64_t t0 = vc.nowUs();
  std::vector<uint64_t> starts;
  std::vector<int> values;
  std::atomic<int> sends{0};
  // The train sleeps on the virtual clock until someone moves it, so it needs its own thread while
  // the test thread sets the time. The two vectors are read only after join(); the atomic counter
  // is all that is shared while it runs.
  std::thread t([&] {
    // A start of -4 is first brought into range as 0, and the step of 3 then gives 0, 3, 6, 9.
    int v = -4;
    d.runTrain(v, 4, true, 3, 5, nullptr, false, [&](int x) {
      starts.push_back(afx::clock().nowUs());
      values.push_back(x);
      vc.advanceUs(3000);  // a slow send
      ++sends;
      return 1;
    });
  });
  // The order matters. Waiting for send k first keeps its 3000 us advance from being added on top
  // of the new time, and waiting for the sleeper makes sure the train has reached its wait. In the
  // first round the clock goes from t0 to t0 + 3000 and then to t0 + 5000.
  for (int k = 1; k <= 4; ++k) {
    while (sends < k) std::this_thread::yield();
    ASSERT_TRUE(vc.waitForSleepers(1));
    vc.setUs(t0 + 5000 * static_cast<uint64_t>(k));
  }
  t.join();
  ASSERT_EQ(starts.size(), 4u);
  for (size_t k = 0; k < 4; ++k) EXPECT_EQ(starts[k] - t0, 5000 * k) << k;
  EXPECT_EQ(values, (std::vector<int>{0, 3, 6, 9}));
}

namespace {

constexpr UINT IDD_DEBUG_SINK = 29871;

// Stands in for the setup dialog: collects each posted debug line as it arrives.
class CDebugSinkDlg : public CDialog {
 public:
  CDebugSinkDlg() : CDialog(IDD_DEBUG_SINK) {}
  std::vector<CString> lines;
  int messages = 0;

 protected:
  // The message is only a signal and its parameters are ignored. The text is fetched with
  // takeDebugInfo(), one line per message, so lines and messages stay in step.
  LRESULT OnDebugLine(WPARAM, LPARAM) {
    ++messages;
    lines.push_back(CTrigParalPort::takeDebugInfo());
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDebugSinkDlg, CDialog)
  ON_MESSAGE(CTrigParalPort::kDebugMessage, &CDebugSinkDlg::OnDebugLine)
END_MESSAGE_MAP()

}  // namespace

TEST(TrigParalPortDebug, LinesArePostedCopiesInOrderEvenFromAnotherThread) {
  afxui::DialogTemplate t;
  t.id = IDD_DEBUG_SINK;
  t.caption = "Debug sink";
  t.cx = 100;
  t.cy = 40;
  // The template must be registered before Create(), which refers to it by the same id.
  afxui::registerDialogTemplate(t);
  CDebugSinkDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_DEBUG_SINK));

  // Without a registered dialog nothing is produced.
  CTrigParalPort::setDlg4Debug(nullptr);
  CTrigParalPort::postDebugLine(CString("lost"));
  EXPECT_EQ(CTrigParalPort::takeDebugInfo(), CString());

  CTrigParalPort::setDlg4Debug(&dlg);
  {
    // The worker does not wait for the dialog's thread: it is done before any message runs.
    std::thread worker([] {
      BaseDriver d;  // its pin table writes eight lines
      CTrigParalPort::postDebugLine(CString("last line"));
    });
    // Joining before any message is pumped is the actual check: if posting waited for the dialog's
    // thread, which is this one, the join would never return.
    worker.join();
  }
  EXPECT_EQ(dlg.messages, 0);
  // getDebugInfo() shows the newest line even while earlier ones are still waiting to be taken.
  EXPECT_EQ(CTrigParalPort::getDebugInfo(), CString("last line"));
  // Eight pin lines from the driver's constructor plus the explicit one make nine.
  ASSERT_TRUE(testsupport::pumpUntil([&] { return dlg.messages == 9; }));
  ASSERT_EQ(dlg.lines.size(), 9u);
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(dlg.lines[i], CString::Formatted(CString("Pin:%d -> Trig:%d \n"), i, 1 << i)) << i;
  EXPECT_EQ(dlg.lines[8], CString("last line"));

  // Lines meant for a visible dialog only stay away while it is hidden.
  dlg.ShowWindow(SW_HIDE);
  CTrigParalPort::postDebugLine(CString("visible only"), true);
  EXPECT_EQ(CTrigParalPort::takeDebugInfo(), CString());
  // Unregistered before the window is destroyed, so that no later line is posted to a dialog that
  // is gone.
  CTrigParalPort::setDlg4Debug(nullptr);
  dlg.DestroyWindow();
}

TEST(ParallelPortSettingsArchive, GoldenBytesRefusalsAndTruncations) {
  testsupport::MessageBoxRecorder boxes;
  const std::vector<BYTE> golden = testsupport::keptBytes(SETTINGS_BLOCK);
  CParallelPortSettingsqv r;
  EXPECT_EQ(r.m_nType, -1);
  EXPECT_EQ(r.m_sName, CString("LPT?"));
  r.m_nType = 3;
  r.m_nEcpMode = 4;
  r.m_wBaseAddress = 0xBC00;
  r.m_sName = CString("LPT2 中");
  r.m_sPath = CString("\\\\.\\LPT2");
  // The name contains a non-ASCII character, so the comparison also covers how wide text is
  // stored.
  EXPECT_EQ(store([&](CArchive& ar) { return r.serialize(ar); }), golden);

  CParallelPortSettingsqv back;
  ASSERT_EQ(load([&](CArchive& ar) { return back.serialize(ar); }, golden), 1);
  EXPECT_EQ(back.m_nType, 3);
  EXPECT_EQ(back.m_nEcpMode, 4);
  EXPECT_EQ(back.m_wBaseAddress, 0xBC00);
  EXPECT_EQ(back.m_sName, CString("LPT2 中"));
  EXPECT_EQ(back.m_sPath, CString("\\\\.\\LPT2"));
  EXPECT_EQ(boxes.count(), 0u);

  // Any other version or tag is refused with the message; the record stays as it was.
  for (size_t at : {size_t(42), size_t(4)}) {
    std::vector<BYTE> bad = golden;
    bad[at] ^= 0x01;  // 42: the version's low byte; 4: the tag's first letter
    CParallelPortSettingsqv untouched;
    EXPECT_EQ(load([&](CArchive& ar) { return untouched.serialize(ar); }, bad), 0) << at;
    EXPECT_EQ(boxes.last(), CString("CParallelPortSettingsqv:: wrong file format!"));
    EXPECT_EQ(untouched.m_sName, CString("LPT?"));
  }
  for (size_t n = 0; n < golden.size(); ++n) {
    const std::vector<BYTE> cut(golden.begin(), golden.begin() + n);
    CParallelPortSettingsqv untouched;
    EXPECT_THROW(load([&](CArchive& ar) { return untouched.serialize(ar); }, cut), CArchiveException) << n;
    // Late cuts break off after some fields have already been read. The defaults must survive even
    // then, so a record may take over its values only once everything has been read.
    EXPECT_EQ(untouched.m_wBaseAddress, 0) << n;
    EXPECT_EQ(untouched.m_sName, CString("LPT?")) << n;
  }
}

TEST(TrigParalPortArchive, LaterBodiesCarryThePulseSettingsAndLegacyL2ReadsItsFields) {
  testsupport::MessageBoxRecorder boxes;
  struct Case {
    const char* name;
    std::vector<BYTE> bytes;
    DWORD version;
    int mode;
    DWORD time;
    int count;
  } cases[] = {{"20150122", testsupport::keptBytes(BODY_20150122), 20150122, 0, 9, 3},
               {"20150329", testsupport::keptBytes(BODY_20150329), 20150329, 1, 9, 6}};
  for (const Case& c : cases) {
    BaseDriver d;
    ASSERT_EQ(load([&](CArchive& ar) { return d.serializeTestBody(ar, 0); }, c.bytes), 1) << c.name;
    EXPECT_EQ(d.m_nTpdMode, c.mode) << c.name;
    EXPECT_EQ(d.m_nTpdTime, c.time) << c.name;
    EXPECT_EQ(d.m_nTpdCount, c.count) << c.name;
    EXPECT_EQ(d.m_nTrigValue2PinMode, 1) << c.name;
    EXPECT_EQ(d.getPortCount(), 2) << c.name;
    EXPECT_EQ(d.m_wPortAddress, 0xBC00) << c.name;
    // Storing with the version that was loaded gives back the same bytes, so the older body can
    // still be written and not just read.
    EXPECT_EQ(store([&](CArchive& ar) { return d.serializeTestBody(ar, c.version); }), c.bytes) << c.name;
  }

  BaseDriver d;
  // The legacy body goes through the same call; its version in the data selects the other field
  // layout.
  ASSERT_EQ(load([&](CArchive& ar) { return d.serializeTestBody(ar, 0); }, testsupport::keptBytes(BODY_L2)), 1);
  EXPECT_EQ(d.m_sStatus, CString("old"));
  EXPECT_EQ(d.m_bTrigReset, 0);
  EXPECT_EQ(d.m_bTrigSent, 1);
  EXPECT_EQ(d.m_nTrigValue2PinMode, 1);
  EXPECT_EQ(d.m_byCarried1, 9);
  EXPECT_EQ(d.m_byCarried2, 6);
  EXPECT_EQ(d.m_byTrigSize, 1);
  EXPECT_EQ(d.m_nTestTrig, 42);
  EXPECT_EQ(d.m_nPin, 5);
  EXPECT_EQ(d.m_wLastTrig, 0x0102);
  EXPECT_EQ(d.m_wByteAddress, 0x3BC);
  EXPECT_EQ(d.m_wPortAddress, 0x378);  // the legacy form leaves the table and addresses alone
  EXPECT_EQ(d.getPortCount(), 9);
  EXPECT_EQ(d.m_nDriverLoaded, 0);
  EXPECT_EQ(boxes.count(), 0u);
}
