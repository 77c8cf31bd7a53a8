/*
 * Plays QZFM sensors on the master side of pseudo-terminals and supplies the virtual clock they
 * share with the driver. Each peer's thread reads command bytes, queues answers, stream records or
 * status text in one pending string, and writes out as much as the terminal accepts. After every
 * jump the clock calls a settle hook, with which the tree waits for the peers to catch up before
 * the sleeping caller goes on. A mutex in each peer guards its settings and queues against the
 * test's thread.
 */
#include "QuSpinPeer.h"

#include "afx/Clock.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace qzfmtest {

const char* const kBootText = "#START QZFM Gen-2 QuSpin Inc.\r\n#Print Off\r\n#DSP ready\r\n#Init\r\n";
// The ~06 entry is broken off by "#" and followed by ~07 without a line break, so parsers of this
// text also meet a damaged entry.
const char* const kStatusText =
    "|11\r\n|21\r\n|31\r\n|40\r\n|50\r\n~048388608\r\n~058388608\r\n~0612#~0732768\r\n~0832768\r\n~0932768\r\n";

namespace {

// Records per pass of the peer's loop at most, so that a large jump of virtual time does not
// build one huge burst.
constexpr uint64_t kBurstRecords = 4096;

}  // namespace

QuSpinPeer::QuSpinPeer(int masterFd) : m_fd(masterFd), m_statusText(kStatusText) {
  m_answers['e'] = kBootText;
  m_answers['>'] = "|11\r\n|21\r\n|31\r\n";
  m_answers['D'] = "#Field zeroing activated\r\n|41\r\n";
  m_answers['E'] = "|40\r\n";
  m_answers['#'] = "#QZFM firmware 7.3\r\n";
  m_answers['q'] = "|50\r\n";
  m_answers['r'] = "|51\r\n";
  m_answers['C'] = "#Sensitive axis: Z alone\r\n";
  m_answers['F'] = "#Sensitive axis: Y alone\r\n";
  m_answers['B'] = "#Sensitive axis: Both Y and Z\r\n";
  m_value = [](uint64_t) { return kOneFieldUnit; };
  // Started last, because the thread uses the answers and the value function set above.
  m_thread = std::thread([this] { run(); });
}

QuSpinPeer::~QuSpinPeer() {
  m_stop.store(true);
  if (m_thread.joinable()) m_thread.join();
}

// An empty text makes the command silent; the byte is still recorded as received.
void QuSpinPeer::setAnswer(char command, std::string text) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_answers[command] = std::move(text);
}

// An empty text turns the periodic status off, but text already queued is still sent.
void QuSpinPeer::setStatusText(std::string text) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_statusText = std::move(text);
}

void QuSpinPeer::setStatusPeriodMs(uint64_t ms) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_statusPeriodUs = ms * 1000;
}

// The number of records due is computed from the start of the stream with the current rate, so a
// change in mid-stream also applies to the time already passed.
void QuSpinPeer::setRate(double hz) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_rateHz = hz;
}

// The function runs on the peer's thread with the mutex held, so it must not call the peer's
// locking methods. Its argument counts records over the peer's whole life and doesn't restart with
// a new stream.
void QuSpinPeer::setSampleValue(std::function<uint32_t(uint64_t)> value) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_value = std::move(value);
}

void QuSpinPeer::send(const std::string& bytes) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_pending += bytes;
  flush();
}

std::string QuSpinPeer::received() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_received;
}

bool QuSpinPeer::waitReceived(std::size_t count, int realMs) const {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(realMs);
  while (std::chrono::steady_clock::now() < end) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (m_received.size() >= count) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

bool QuSpinPeer::idle() const {
  // A sensor whose port is closed has nobody to wait for.
  pollfd p{m_fd, 0, 0};
  if (::poll(&p, 1, 0) == 1 && (p.revents & POLLHUP)) return true;
  int unread = 0;
  if (::ioctl(m_fd, FIONREAD, &unread) == 0 && unread > 0) return false;
  // Checked after the unread count on purpose. The thread sets m_busy before it reads, so a byte
  // that has just left the terminal is still seen as work in progress; the reverse order could
  // miss it.
  if (m_busy.load()) return false;
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_pending.empty();
}

void QuSpinPeer::run() {
  while (!m_stop.load()) {
    m_busy.store(false);
    pollfd p{m_fd, POLLIN, 0};
    ::poll(&p, 1, 1);
    char buffer[256];
    m_busy.store(true);
    // Called even when poll timed out, so the descriptor must be non-blocking or the loop would
    // stall here.
    const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
    // With no slave open the master reports a hang-up at once: wait instead of spinning.
    if (n <= 0 && (p.revents & (POLLHUP | POLLERR))) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const uint64_t now = afx::clock().nowUs();
    std::lock_guard<std::mutex> lock(m_mutex);
    for (ssize_t i = 0; i < n; ++i) {
      m_contacted = true;
      m_received.push_back(buffer[i]);
      handle(buffer[i], now);
    }
    // Commands come first, so an "8" in this batch stops the stream before more records are made.
    emitDue(now);
    flush();
  }
}

void QuSpinPeer::handle(char command, uint64_t nowUs) {
  if (command == '7') {
    m_streaming.store(true);
    m_streamStartUs = nowUs;
    // Restarting the count along with the start time makes "7" begin a new stream even if one is
    // already running.
    m_streamSent = 0;
    return;
  }
  if (command == '8' || command == 'e') m_streaming.store(false);
  const auto answer = m_answers.find(command);
  if (answer != m_answers.end()) m_pending += answer->second;
}

void QuSpinPeer::emitDue(uint64_t nowUs) {
  if (m_streaming.load()) {
    // Whole records only: at 200 Hz, 12,500 us give 2.5 and so 2 records. What exceeds the burst
    // limit stays due for the next pass.
    const auto due = static_cast<uint64_t>(static_cast<double>(nowUs - m_streamStartUs) * m_rateHz / 1e6);
    for (uint64_t k = 0; m_streamSent < due && k < kBurstRecords; ++k) {
      char record[16];
      // The limit keeps the number at seven digits, so a record is 10 characters plus the
      // terminator and fits the array.
      const uint32_t value = std::min<uint32_t>(m_value(m_records.load()), 9999999);
      std::snprintf(record, sizeof record, "!%07u\r\n", value);
      m_pending += record;
      ++m_streamSent;
      m_records.fetch_add(1);
    }
    return;
  }
  // Status text pauses while streaming and doesn't start before the first received byte.
  if (m_contacted && !m_statusText.empty() && nowUs >= m_nextStatusUs) {
    m_pending += m_statusText;
    // Counted from now, so a long time jump yields one status text and no backlog.
    m_nextStatusUs = nowUs + m_statusPeriodUs;
  }
}

void QuSpinPeer::flush() {
  while (!m_pending.empty()) {
    const ssize_t n = ::write(m_fd, m_pending.data(), m_pending.size());
    if (n <= 0) return;  // the pty is full: the rest goes on a later pass
    m_pending.erase(0, static_cast<std::size_t>(n));
  }
}

void QzfmTestClock::sleepUntilUs(uint64_t deadlineUs) {
  uint64_t now = m_nowUs.load();
  // Time never runs backwards: if another thread has already jumped past this deadline, the loop
  // ends without a change. On success `now` keeps the old time, so a jump from 1,000 to 5,001,000
  // us is recorded below as 5000 ms.
  while (deadlineUs > now && !m_nowUs.compare_exchange_weak(now, deadlineUs)) {
  }
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_slept.emplace_back(std::this_thread::get_id(), deadlineUs > now ? (deadlineUs - now) / 1000 : 0);
  }
  // Runs without the mutex, so the sleep records stay accessible while the peers catch up.
  if (settle) settle();
}

// Never waits for a notification: it tests the condition, jumps to the deadline with the caller's
// lock released, and tests once more.
bool QzfmTestClock::waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable&, uint64_t deadlineUs,
                              const std::function<bool()>& ready) {
  if (ready()) return true;
  lock.unlock();
  sleepUntilUs(deadlineUs);
  lock.lock();
  return ready();
}

std::vector<uint64_t> QzfmTestClock::sleptMs(std::thread::id thread) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  std::vector<uint64_t> out;
  // A default-constructed id selects the sleeps of all threads.
  for (const auto& [id, ms] : m_slept)
    if (thread == std::thread::id() || id == thread) out.push_back(ms);
  return out;
}

void QzfmTestClock::clearSleeps() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_slept.clear();
}

void QuSpinTree::SetUp() {
  FtTree::SetUp();
  m_clock.settle = [this] {
    // One limit for all sensors together, so a peer that can't empty its queue delays a sleep but
    // doesn't hang it.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    std::vector<QuSpinPeer*> sensors;
    {
      std::lock_guard<std::mutex> lock(m_sensorsMutex);
      for (const auto& s : m_sensors) sensors.push_back(s.get());
    }
    for (QuSpinPeer* s : sensors)
      while (!s->idle() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::microseconds(200));
    // A peer waiting in its 1 ms poll counts as idle although the jump may have made records due;
    // this pause gives that poll time to run out.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  afx::setClock(&m_clock);
}

void QuSpinTree::TearDown() {
  afx::setClock(nullptr);
  // Destroying the peers joins their threads, which must happen before the base class takes down
  // the tree their descriptors come from.
  m_sensors.clear();
  FtTree::TearDown();
}

QuSpinPeer& QuSpinTree::addSensor(const std::string& serial) {
  devenum::testing::FakeUsbSerial d =
      converter("ttyUSB" + std::to_string(m_next), std::to_string(m_next + 1), serial);
  ++m_next;
  d.productId = 0x6015;
  d.product = "QZFM-" + serial;
  const int index = addConverter(d);
  std::lock_guard<std::mutex> lock(m_sensorsMutex);
  m_sensors.push_back(std::make_unique<QuSpinPeer>(master(index)));
  // The peer is held by pointer, so the reference stays valid while more sensors are added, until
  // TearDown.
  return *m_sensors.back();
}

// Has the same product id as a sensor, leaving the product text to tell them apart. No peer is
// attached, so a test can read for itself what was written to it.
int QuSpinTree::addOther(const std::string& serial, const std::string& product) {
  devenum::testing::FakeUsbSerial d =
      converter("ttyUSB" + std::to_string(m_next), std::to_string(m_next + 1), serial);
  ++m_next;
  d.productId = 0x6015;
  d.product = product;
  return addConverter(d);
}

}  // namespace qzfmtest
