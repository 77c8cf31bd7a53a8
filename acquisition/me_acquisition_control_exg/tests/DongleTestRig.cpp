/*
 * Plays the radio dongle, the board behind it and the clock for driver tests, all on the test's
 * own thread. Bytes the driver writes wait on the fake line until the clock's hook calls pump(),
 * which answers 0xF0 commands from the dongle's own fields and hands other characters to board().
 * The hook runs inside sleepUntilUs, so a driver that has not slept yet finds no reply. Whether
 * the board answers depends on both radio channels matching, so an override changes the result of
 * commands that follow it.
 */
#include "DongleTestRig.h"

#include "afx/ProfileSettings.h"
#include "afxui/WinApp.h"
#include "afx/SystemDevices.h"
#include "devenum/DeviceEnum.h"

#include <chrono>
#include <cstdio>

// A negative value means no value byte, while 0 is a real one: radio(4, 0) is the three bytes F0
// 04 00, and radio(7) is just F0 07.
std::string radio(int code, int value) {
  std::string s(1, '\xF0');
  s += char(code);
  if (value >= 0) s += char(value);
  return s;
}

// The loop stops at 7 because that is the first override at which the board answers, so another
// board channel needs another log. The whole is 6 + 35 + 6 + 2 + 2 = 51 bytes.
std::string searchLog(bool daisy) {
  std::string s = "s" + radio(4, 60) + radio(7);  // the board does not answer on channel 20
  for (int ch = 1; ch <= 7; ++ch) s += radio(2, ch) + radio(7);
  s += "s" + radio(4, 60) + radio(7);  // the poll time, now that the board answers
  s += "sv";
  s += daisy ? "Cd" : "cd";
  return s;
}

// Out of reach, only 'v' draws a reply, the dongle's timeout text; other characters vanish, and
// the early return also holds back statusText.
void FakeDongle::board(unsigned char c) {
  if (!reachable()) {
    if (c == 'v') m_line->peerSend("Failure: Communications timeout - Device failed to poll Host$$$");
    return;
  }
  switch (c) {
    case 'v':
      if (!resetReply.empty()) {
        m_line->peerSend(resetReply);
      } else {
        std::string text = "OpenBCI V3 8-16 channel\nOn Board ADS1299 Device ID: 0x3E\n";
        if (daisy) text += "On Daisy ADS1299 Device ID: 0x3E\n";
        text += "LIS3DH Device ID: 0x33\nFirmware: v3.1.2\n$$$";
        m_line->peerSend(text);
      }
      break;
    case 'c': m_line->peerSend(daisy ? "daisy removed$$$" : "no daisy to remove$$$"); break;
    case 'd': m_line->peerSend("updating channel settings to default$$$"); break;
    default: break;
  }
  // Sent even after a character that has no reply of its own, such as 's'.
  if (!statusText.empty()) m_line->peerSend(statusText);
}

// An incomplete command stays in m_pending between calls, so one split over two writes is still
// answered once, when its last byte arrives.
void FakeDongle::pump() {
  const std::string in = m_line->peerTake();
  m_log += in;
  // The unsigned type matters: where char is signed, 0xF0 would read as -16 and never match.
  for (unsigned char c : in) {
    // Only a first byte can be a board character. In F0 04 3C the 3C is the value 60, not a '<'
    // for the board.
    if (m_pending.empty() && c != 0xF0) {
      board(c);
      continue;
    }
    m_pending.push_back(char(c));
    if (m_pending.size() < 2) continue;
    const unsigned char code = static_cast<unsigned char>(m_pending[1]);
    const bool takesValue = code == 0x01 || code == 0x02 || code == 0x04;
    if (takesValue && m_pending.size() < 3) continue;
    const int value = takesValue ? static_cast<unsigned char>(m_pending[2]) : -1;
    m_pending.clear();
    char text[128];
    switch (code) {
      case 0x00: std::snprintf(text, sizeof text, "Success: Channel number: %d$$$", hostChannel); break;
      case 0x02:
        hostChannel = value;
        std::snprintf(text, sizeof text, "Success: Host override - Channel number: %d$$$", value);
        break;
      case 0x03: std::snprintf(text, sizeof text, "Success: Poll time: %d$$$", pollTime); break;
      case 0x04:
        // While the board is out of reach the old value stays, so in a search from channel 20 the
        // first request for 60 leaves 80 and only the second changes it.
        if (reachable()) pollTime = value;
        std::snprintf(text, sizeof text, reachable() ? "Success: Poll time set$$$" : "Failure: Poll time not set$$$");
        break;
      case 0x05: std::snprintf(text, sizeof text, "Switch your baud rate to 115200$$$"); break;
      case 0x07:
        std::snprintf(text, sizeof text, reachable() ? "Success: System is Up$$$" : "Failure: System is Down$$$");
        break;
      default: std::snprintf(text, sizeof text, "Failure: unknown command$$$"); break;
    }
    m_line->peerSend(text);
  }
}

uint64_t PumpClock::nowUs() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_nowUs;
}

// The inner scope releases the mutex before the hook runs, because a hook that reads this clock
// would otherwise deadlock. A deadline already past moves no time but still runs the hook.
void PumpClock::sleepUntilUs(uint64_t deadlineUs) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (deadlineUs > m_nowUs) {
      m_sleptUs += deadlineUs - m_nowUs;
      m_nowUs = deadlineUs;
    }
  }
  if (hook) hook();
}

// Gives real threads up to five waits of about 1 ms to make ready() true, then jumps to the
// deadline. The jump is not added to m_sleptUs, so sleptMs() counts sleeps only.
bool PumpClock::waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, uint64_t deadlineUs,
                          const std::function<bool()>& ready) {
  if (ready()) return true;
  for (int i = 0; i < 5 && !ready(); ++i) cv.wait_for(lock, std::chrono::milliseconds(1));
  if (ready()) return true;
  std::lock_guard<std::mutex> own(m_mutex);
  if (deadlineUs > m_nowUs) m_nowUs = deadlineUs;
  return ready();
}

uint64_t PumpClock::sleptMs() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_sleptUs / 1000;
}

void DongleRig::SetUp() {
  FtTree::SetUp();
  afx::sys::setSystemRoot(m_dir.path());
  m_iniPath = m_dir.path() + "/profile.ini";
  afx::profile::setFile(m_iniPath);
  devenum::setComAliasLookup([this](const devenum::TtyDevice& tty) {
    auto it = m_aliases.find(tty.name);
    return it == m_aliases.end() ? std::string() : "COM" + std::to_string(it->second);
  });
  // Walks m_dongles at each call, so dongles added after SetUp are pumped too.
  m_clock.hook = [this] {
    for (auto& d : m_dongles) d->pump();
  };
  m_useClock = std::make_unique<afx::ScopedClock>(m_clock);
  m_app = std::make_unique<CWinApp>(u"Test");
}

void DongleRig::openFirst() {
  m_face = std::make_unique<CFaceFtdiCdmqv>();
  ASSERT_GE(m_face->findOpenAllDvcPortAllInfo(1), 1);
  m_record = m_face->holdUsbCom(0);
  ASSERT_TRUE(m_record && m_record->openIdxSnDsLc());
}

// The port record and face go first, while the test clock and the fake lines they may use are
// still in place; the installs are dropped only afterwards.
void DongleRig::TearDown() {
  m_record.reset();
  m_face.reset();
  m_app.reset();
  m_useClock.reset();
  m_clock.hook = nullptr;
  afx::profile::setFile("");
  afx::sys::setSystemRoot("");
  m_installs.clear();
  FtTree::TearDown();
}

std::shared_ptr<comm::testing::FakeLineState> DongleRig::addLine(const std::string& tty, const std::string& serial,
                                                                 uint16_t productId, int comNumber) {
  devenum::testing::FakeUsbSerial d = converter(tty, std::to_string(m_installs.size() + 1), serial);
  d.productId = productId;
  d.product = productId == 0x6015 ? "FT231X USB UART" : "FT232R USB UART";
  m_tree->addUsbSerial(d);
  const std::string node = "/dev/ttyFAKE-" + tty + "-dongle";
  m_tree->addDevNode(tty, node);
  auto line = std::make_shared<comm::testing::FakeLineState>();
  m_installs.push_back(std::make_unique<comm::testing::FakeLineInstall>(node, line));
  m_aliases[tty] = comNumber;
  return line;
}

// The reference survives later additions, since the vector holds pointers and growing it does not
// move the dongle.
FakeDongle& DongleRig::addDongle(const std::string& tty, const std::string& serial, int comNumber) {
  m_dongles.push_back(std::make_unique<FakeDongle>(addLine(tty, serial, 0x6015, comNumber)));
  return *m_dongles.back();
}
