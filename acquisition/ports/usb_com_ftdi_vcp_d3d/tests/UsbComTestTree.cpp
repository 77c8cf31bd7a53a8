/*
 * Supplies what the tests of this directory share: a device tree with fake converters, a COM alias
 * lookup and a clock that logs sleeps. SetUp points system lookups at the test's own directory,
 * and addFake then adds the device, its node and the line behind it. SleepLog moves its own time
 * to each deadline, so code under test goes through its pauses without waiting for them.
 */
#include "UsbComTestTree.h"

#include "afx/SystemDevices.h"

#include <chrono>
#include <thread>

std::string takeSent(comm::testing::FakeLineState& line, std::size_t count, int ms) {
  std::string sent;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (sent.size() < count && std::chrono::steady_clock::now() < end) {
    // The peer may get the bytes in pieces. The result can be shorter than count when time runs
    // out, or longer when more was sent, so callers compare the whole string.
    sent += line.peerTake();
    if (sent.size() < count) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return sent;
}

uint64_t SleepLog::nowUs() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_nowUs;
}

void SleepLog::sleepUntilUs(uint64_t deadlineUs) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (deadlineUs > m_nowUs) {
    // Logged in whole milliseconds. A deadline already reached adds no entry.
    m_slept.push_back((deadlineUs - m_nowUs) / 1000);
    m_nowUs = deadlineUs;
  }
}

// Gives other threads up to about 100 ms of real time, releasing the caller's lock during each
// wait. After that the time jumps to the deadline. The jump is not logged, so sleptMs shows plain
// sleeps and not waits for data.
bool SleepLog::waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, uint64_t deadlineUs,
                         const std::function<bool()>& ready) {
  // Real waits for other threads (a fake line's data), then the deadline is reached at once.
  for (int i = 0; i < 50 && !ready(); ++i) cv.wait_for(lock, std::chrono::milliseconds(2));
  if (ready()) return true;
  std::lock_guard<std::mutex> own(m_mutex);
  if (deadlineUs > m_nowUs) m_nowUs = deadlineUs;
  return ready();
}

int64_t SleepLog::pollBudgetUs(uint64_t) const { return 2000; }

std::vector<uint64_t> SleepLog::sleptMs() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_slept;
}

void UsbComTree::SetUp() {
  FtTree::SetUp();
  afx::sys::setSystemRoot(m_dir.path());
  // The table is read at lookup time, so aliases a test adds after SetUp still count. A tty
  // without one gives an empty string.
  devenum::setComAliasLookup([this](const devenum::TtyDevice& tty) {
    auto it = m_aliases.find(tty.name);
    return it == m_aliases.end() ? std::string() : "COM" + std::to_string(it->second);
  });
}

void UsbComTree::TearDown() {
  afx::sys::setSystemRoot("");
  // The fake lines are removed before the base class takes down its part.
  m_installs.clear();
  FtTree::TearDown();
}

std::shared_ptr<comm::testing::FakeLineState> UsbComTree::addFake(const std::string& tty, const std::string& chain,
                                                                  const std::string& serial,
                                                                  const std::string& product) {
  devenum::testing::FakeUsbSerial d = converter(tty, chain, serial);
  d.product = product;
  m_tree->addUsbSerial(d);
  const std::string node = "/dev/ttyFAKE-" + tty + "-usbcom";
  m_tree->addDevNode(tty, node);
  auto line = std::make_shared<comm::testing::FakeLineState>();
  // The test and the installed line share one state object, so what one side does is visible to
  // the other.
  m_installs.push_back(std::make_unique<comm::testing::FakeLineInstall>(node, line));
  return line;
}
