// The port object behind a COM handle. One mutex guards its state; the reader thread and the
// threads waiting in synchronous calls both move bytes between the line, the pending reads and
// the ring, so that a waiting caller is not delayed by a hand-over between threads.
#include "comm/CommPort.h"

#include "afx/Clock.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace comm {
namespace {

// 64 << 20 is 67,108,864 bytes. setup() refuses a larger queue before it allocates the new ring.
constexpr size_t kMaxQueue = 64u << 20;
// No descriptor reports that the output queue has run empty, so while EV_TXEMPTY is being watched
// for, the reader thread looks again every 1000 µs.
constexpr uint64_t kTxEmptyPollUs = 1000;
// While synchronous reads poll the line themselves (and for a moment after, as a caller that
// reads in a loop comes back at once), the reader thread leaves the input to them and looks in
// only this often, so that a byte does not wake two threads. The kernel's queue holds 4 KiB,
// tens of milliseconds even at 921600 baud.
constexpr uint64_t kSyncReadHandOverUs = 1000;

// One eventfd per thread, made on first use and closed when the thread ends, so a thread that
// makes many synchronous calls does not open a descriptor for each.
struct ThreadWake {
  int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  ~ThreadWake() {
    if (fd >= 0) ::close(fd);
  }
};

int threadWakeFd() {
  thread_local ThreadWake wake;
  return wake.fd;
}

// An eventfd adds up what is written to it, so several signals before the sleeper wakes amount to
// one wake-up, and a signal sent before the poll starts still ends that poll.
void signalFd(int fd) {
  const uint64_t one = 1;
  [[maybe_unused]] ssize_t r = ::write(fd, &one, sizeof one);
}

// One read sets the counter back to zero however many signals came in. The descriptor is
// non-blocking, so reading it with nothing signalled returns at once.
void clearFd(int fd) {
  uint64_t v;
  [[maybe_unused]] ssize_t r = ::read(fd, &v, sizeof v);
}

// Polls `fds` for at most `budgetUs` (-1: without end).
void pollFor(pollfd* fds, nfds_t n, int64_t budgetUs) {
  // A negative budget becomes a null timeout, which ppoll takes as no limit. 1,500,000 µs splits
  // into 1 s and 500,000,000 ns. A signal may end the poll early, so callers look at their state
  // again after it returns.
  timespec ts{};
  if (budgetUs >= 0) {
    ts.tv_sec = static_cast<time_t>(budgetUs / 1'000'000);
    ts.tv_nsec = static_cast<long>((budgetUs % 1'000'000) * 1000);
  }
  ppoll(fds, n, budgetUs >= 0 ? &ts : nullptr, nullptr);
}

// The argument is 64 bits wide because a time-out near the DWORD maximum, multiplied by 1000,
// would wrap in 32 bits.
uint64_t msToUs(uint64_t ms) { return ms * 1000u; }

bool sameSettings(const LineSettings& want, const LineSettings& got) {
  // A UART may round the rate; 3 % is what a receiver tolerates.
  const uint64_t diff = want.baud > got.baud ? want.baud - got.baud : got.baud - want.baud;
  // Cross-multiplying avoids a division. For 115200 wanted and 117647 set, the difference 2447
  // gives 244,700, which is within 345,600, so the rate passes. The other settings compared here
  // must match exactly.
  return diff * 100 <= static_cast<uint64_t>(want.baud) * 3 && want.dataBits == got.dataBits &&
         want.parity == got.parity && want.stopBits == got.stopBits && want.parityCheck == got.parityCheck &&
         want.rtsCts == got.rtsCts && want.xonXoffOut == got.xonXoffOut && want.xonXoffIn == got.xonXoffIn;
}

}  // namespace

// The interval time-out counts from the last byte and so starts only once a byte has arrived. With
// a total deadline at 500 ms, an interval of 20 ms and the last byte at 100 ms, the operation ends
// at 120 ms; with no byte it ends at 500 ms.
uint64_t CommOp::nextDeadline() const {
  uint64_t d = totalDeadline;
  if (intervalUs && done > 0) d = std::min(d, lastByteUs + intervalUs);
  return d;
}

CommPort::CommPort(std::unique_ptr<Line> line, bool overlapped, std::string name)
    : m_line(std::move(line)), m_overlapped(overlapped), m_name(std::move(name)), m_clock(&afx::clock()) {
  m_ring.resize(4096);
  LineSettings s;
  // The DCB starts from what the line reports, so getState and a later setState begin with the
  // settings really in force.
  m_line->getSettings(s);
  m_dcb.DCBlength = sizeof(DCB);
  m_dcb.BaudRate = s.baud;
  m_dcb.fBinary = 1;
  m_dcb.fDtrControl = DTR_CONTROL_ENABLE;
  m_dcb.fRtsControl = RTS_CONTROL_ENABLE;
  m_dcb.XonLim = 2048;
  m_dcb.XoffLim = 512;
  m_dcb.ByteSize = s.dataBits;
  m_dcb.Parity = s.parity;
  m_dcb.StopBits = s.stopBits;
  m_dcb.XonChar = s.xonChar;
  m_dcb.XoffChar = s.xoffChar;
  int bits = 0;
  // Support for modem lines and counters is found out once, here. The values read become the
  // baseline against which checkLineLocked sees changes, so conditions from before the opening
  // raise no events.
  m_modemSupported = m_line->getModemLines(bits) == 0;
  m_modemBits = bits;
  m_countersSupported = m_line->getCounters(m_counters) == 0;
  // Opening a COM port raises DTR and RTS, as the DCB's defaults say.
  applyModemOutputsLocked();
  m_wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  m_listener = m_clock->addListener([this] { wakeReader(); });
  // The thread starts last, because its loop uses the line, the clock, the DCB and the wake
  // descriptor set up above.
  m_reader = std::thread([this] { readerLoop(); });
}

CommPort::~CommPort() {
  // close() joins the reader and removes the clock listener. Both use m_wakeFd, so the descriptor
  // may be closed only after that.
  close();
  if (m_wakeFd >= 0) ::close(m_wakeFd);
}

void CommPort::wakeReader() { signalFd(m_wakeFd); }

// Takes up to n of the oldest bytes, in two copies when they wrap around the end. With size 8,
// head 6, count 5 and n 4, it copies 2 bytes from index 6 and 2 from index 0, leaving head 2 and
// count 1.
size_t CommPort::ringTake(BYTE* to, size_t n) {
  n = std::min(n, m_ringCount);
  const size_t size = m_ring.size();
  const size_t first = std::min(n, size - m_ringHead);
  std::memcpy(to, m_ring.data() + m_ringHead, first);
  std::memcpy(to + first, m_ring.data(), n - first);
  m_ringHead = (m_ringHead + n) % size;
  m_ringCount -= n;
  return n;
}

void CommPort::ringPut(const BYTE* from, size_t n) {
  const size_t size = m_ring.size();
  const size_t tail = (m_ringHead + m_ringCount) % size;
  const size_t first = std::min(n, size - tail);
  std::memcpy(m_ring.data() + tail, from, first);
  std::memcpy(m_ring.data(), from + first, n - first);
  m_ringCount += n;
}

// Moves input as far as it goes without blocking; the caller holds the mutex. Bytes already in the
// ring are older than those on the line, so pending reads are served from the ring first, then
// straight from the line. Only when no read is pending do bytes go into the ring.
void CommPort::drainLocked(uint64_t now) {
  if (!m_line || m_lineGone) return;
  DWORD events = 0;
  // Only bytes fresh from the line pass through here. Ring bytes were reported when they arrived
  // and must not raise EV_RXCHAR a second time.
  auto received = [&](const BYTE* p, size_t n) {
    events |= EV_RXCHAR;
    if (std::memchr(p, static_cast<unsigned char>(m_dcb.EvtChar), n)) events |= EV_RXFLAG;
  };
  while (!m_reads.empty() && m_ringCount > 0) {
    const OpPtr op = m_reads.front();
    op->done += static_cast<DWORD>(ringTake(op->data + op->done, op->want - op->done));
    op->lastByteUs = now;
    // A read that is still short after ringTake has emptied the ring, so the loop can stop and go
    // on with the line.
    if (op->done == op->want || op->anyByteEnds) finishLocked(op, 0);
    else break;
  }
  for (;;) {
    ssize_t n;
    if (!m_reads.empty()) {
      const OpPtr op = m_reads.front();
      n = m_line->read(op->data + op->done, op->want - op->done);
      // The bytes are reported before done moves on, as the pointer to the new bytes is worked out
      // from the old value of done.
      if (n > 0) {
        received(op->data + op->done, static_cast<size_t>(n));
        op->done += static_cast<DWORD>(n);
        op->lastByteUs = now;
        if (op->done == op->want || op->anyByteEnds) finishLocked(op, 0);
        continue;
      }
    } else {
      const size_t size = m_ring.size();
      const size_t free = size - m_ringCount;
      // A full ring leaves further bytes in the device's queue instead of overwriting older ones.
      // readerLoop stops polling for input in that state.
      if (free == 0) break;
      const size_t tail = (m_ringHead + m_ringCount) % size;
      // Reads only up to the end of the storage; if the free space wraps, the next pass of the
      // loop fills the part at the front.
      const size_t room = std::min(free, size - tail);
      n = m_line->read(m_ring.data() + tail, room);
      if (n > 0) {
        received(m_ring.data() + tail, static_cast<size_t>(n));
        m_ringCount += static_cast<size_t>(n);
        continue;
      }
    }
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
      // The far end is gone (a pty master closed, a USB adapter unplugged).
      m_lineGone = true;
      for (auto* q : {&m_reads, &m_writes}) {
        while (!q->empty()) finishLocked(q->front(), ERROR_DEVICE_NOT_CONNECTED);
      }
    }
    break;
  }
  // Integer form of "at least 80 % full": a ring of 4096 bytes reaches it at 3277, since 32,770 >=
  // 32,768. The level is tested on each drain, not just the moment of crossing it.
  if (m_ringCount * 10 >= m_ring.size() * 8 && m_ringCount > 0) events |= EV_RX80FULL;
  if (events) raiseLocked(events);
}

// Sends queued writes in order until the line takes no more. A write that is partly sent stays at
// the front with done marking where to go on, so bytes of two writes do not mix.
void CommPort::pumpWritesLocked(uint64_t) {
  while (!m_writes.empty() && !m_lineGone && m_line) {
    const OpPtr op = m_writes.front();
    // A write of no bytes is complete at once, as on Windows (the line would answer 0, no fault).
    if (op->done == op->want) {
      finishLocked(op, 0);
      continue;
    }
    const ssize_t n = m_line->write(op->out + op->done, op->want - op->done);
    if (n > 0) {
      op->done += static_cast<DWORD>(n);
      if (op->done == op->want) {
        finishLocked(op, 0);
        // The last byte has been handed to the device but may still be queued there, so EV_TXEMPTY
        // is only armed here and raised once outputQueued() reports 0.
        if (m_mask & EV_TXEMPTY) m_txEmptyWatch = true;
      }
      continue;
    }
    // The line is full or the call was interrupted: the write stays queued, and POLLOUT or its
    // deadline brings it up again.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) break;
    // Any other result fails this write alone; the loop goes on with the next one.
    finishLocked(op, ERROR_WRITE_FAULT);
  }
  if (m_txEmptyWatch && m_writes.empty() && m_line && m_line->outputQueued() == 0) {
    m_txEmptyWatch = false;
    raiseLocked(EV_TXEMPTY);
  } else if (m_txEmptyWatch && std::this_thread::get_id() != m_readerId) {
    // The reader thread watches the queue empty from now on; it may be asleep without a deadline.
    wakeReader();
  }
}

// Compares modem lines and counters with those last seen, turns the differences into events and
// adds line errors to m_errors. Those stay set until clearError reads them, while the events go
// through raiseLocked and its mask.
void CommPort::checkLineLocked() {
  if (!m_line) return;
  DWORD events = 0;
  if (m_modemSupported) {
    int bits = 0;
    if (m_line->getModemLines(bits) == 0) {
      const int changed = bits ^ m_modemBits;
      if (changed & kLineCts) events |= EV_CTS;
      if (changed & kLineDsr) events |= EV_DSR;
      if (changed & kLineDcd) events |= EV_RLSD;
      // Ring counts only when it rises: when the bit goes from 1 to 0, changed has it but bits
      // does not, so no event follows.
      if (changed & bits & kLineRing) events |= EV_RING;
      m_modemBits = bits;
    }
  }
  if (m_countersSupported) {
    LineCounters c;
    if (m_line->getCounters(c) == 0) {
      // A line that went up and down again between two looks shows in its counter only (the
      // ring counter counts trailing edges, while EV_RING is the rise seen above).
      if (c.cts != m_counters.cts) events |= EV_CTS;
      if (c.dsr != m_counters.dsr) events |= EV_DSR;
      if (c.dcd != m_counters.dcd) events |= EV_RLSD;
      if (c.brk != m_counters.brk) {
        events |= EV_BREAK;
        m_errors |= CE_BREAK;
      }
      if (c.frame != m_counters.frame) m_errors |= CE_FRAME, events |= EV_ERR;
      if (c.parity != m_counters.parity) m_errors |= CE_RXPARITY, events |= EV_ERR;
      if (c.overrun != m_counters.overrun) m_errors |= CE_OVERRUN, events |= EV_ERR;
      if (c.bufOverrun != m_counters.bufOverrun) m_errors |= CE_RXOVER;
      // The new counters become the baseline, so each change is reported once.
      m_counters = c;
    }
  }
  if (events) raiseLocked(events);
  // With fAbortOnError, a line error ends the queued reads and writes, and refusedLocked turns new
  // ones away until clearError has cleared m_errors.
  if (m_dcb.fAbortOnError && (m_errors & (CE_BREAK | CE_FRAME | CE_RXPARITY | CE_OVERRUN | CE_RXOVER))) {
    for (auto* q : {&m_reads, &m_writes}) {
      while (!q->empty()) finishLocked(q->front(), ERROR_OPERATION_ABORTED);
    }
  }
}

// A time-out is not an error: the operation ends with status 0 and whatever count it reached,
// possibly none. The index moves on only when nothing was removed, because finishLocked erases the
// entry at i.
void CommPort::expireLocked(uint64_t now) {
  for (auto* q : {&m_reads, &m_writes}) {
    for (size_t i = 0; i < q->size();) {
      const OpPtr op = (*q)[i];
      if (now >= op->nextDeadline()) finishLocked(op, 0);
      else ++i;
    }
  }
}

// The one place where an operation ends, whatever the cause; a second call for the same one does
// nothing. The pointer is taken by value because callers pass q->front() or m_eventWait, which are
// removed below while op is still needed.
void CommPort::finishLocked(OpPtr op, DWORD error) {
  if (op->finished) return;
  op->finished = true;
  op->error = error;
  for (auto* q : {&m_reads, &m_writes}) {
    auto it = std::find(q->begin(), q->end(), op);
    if (it != q->end()) q->erase(it);
  }
  if (m_eventWait == op) m_eventWait.reset();
  if (op->kind == CommOp::Event && op->events) *op->events = op->eventsResult;
  if (op->ov) {
    // The count is stored before the status. The release store below pairs with the acquire load
    // of a thread asking for completion, so one that sees the final status sees the count too.
    op->ov->InternalHigh = op->kind == CommOp::Event ? 0 : op->done;
    __atomic_store_n(&op->ov->Internal, static_cast<ULONG_PTR>(error), __ATOMIC_RELEASE);
    // Uses the handle copied by attachLocked, not ov->hEvent: once the status is stored, the
    // caller may reuse or free its block.
    if (op->event) SetEvent(op->event);
  }
  // Wakes event waits, overlappedResult and flush, which sleep on the condition variable.
  // Synchronous reads and writes sleep in a poll, and the eventfd below reaches them; the owner
  // itself is awake and needs no signal.
  m_doneCv.notify_all();
  if (op->wakeFd >= 0 && op->owner != std::this_thread::get_id()) signalFd(op->wakeFd);
}

// Events outside the mask are dropped; the others gather until a wait takes them all at once. With
// mask 0x9, RXCHAR and RXFLAG (0x3) leave 0x1 in the history.
void CommPort::raiseLocked(DWORD events) {
  m_history |= events & m_mask;
  if (m_eventWait && m_history) {
    m_eventWait->eventsResult = m_history;
    m_history = 0;
    finishLocked(m_eventWait, 0);
  }
}

CommPort::OpPtr CommPort::findLocked(const OVERLAPPED* ov) const {
  // Synchronous operations without a block have a null ov, so a null argument must not match them.
  if (!ov) return nullptr;
  for (const auto* q : {&m_reads, &m_writes})
    for (const auto& op : *q)
      if (op->ov == ov) return op;
  if (m_eventWait && m_eventWait->ov == ov) return m_eventWait;
  return nullptr;
}

// Each round serves the line, ends what has timed out, works out the earliest time it must look
// again, and sleeps in a poll with the mutex released. Whoever changes something the sleep depends
// on calls wakeReader so that it is worked out anew.
void CommPort::readerLoop() {
  afx::Clock& clk = *m_clock;
  Lock lock(m_mutex);
  m_readerId = std::this_thread::get_id();
  while (!m_closing) {
    const uint64_t now = clk.nowUs();
    drainLocked(now);
    pumpWritesLocked(now);
    // A tty's lines are looked at while someone waits for their events (the counters keep what
    // happens between looks, and ClearCommError looks for itself).
    const bool watchLine =
        (m_eventWait && (m_mask & (EV_CTS | EV_DSR | EV_RLSD | EV_RING | EV_BREAK | EV_ERR))) || m_dcb.fAbortOnError;
    if (m_line && (m_line->modemPollUs() == 0 || (watchLine && now >= m_nextModemPoll))) {
      checkLineLocked();
      m_nextModemPoll = now + static_cast<uint64_t>(m_line->modemPollUs());
    }
    expireLocked(now);
    uint64_t deadline = UINT64_MAX;
    for (const auto* q : {&m_reads, &m_writes})
      for (const auto& op : *q) deadline = std::min(deadline, op->nextDeadline());
    if ((m_modemSupported || m_countersSupported) && m_line->modemPollUs() > 0 && watchLine)
      deadline = std::min(deadline, m_nextModemPoll);
    if (m_txEmptyWatch) deadline = std::min(deadline, now + kTxEmptyPollUs);
    // waitSyncLocked gives an operation a wake descriptor when its caller polls for itself; one
    // without needs this thread to serve it.
    const bool overlappedRead =
        std::any_of(m_reads.begin(), m_reads.end(), [](const OpPtr& op) { return op->wakeFd < 0; });
    // Input is left to synchronous callers only when nobody else depends on this thread for it: an
    // overlapped read needs the bytes, and an event wait must hear of them.
    const bool leaveInput = !overlappedRead && !m_eventWait &&
                            (m_syncReaders > 0 || now < m_lastSyncReadUs + kSyncReadHandOverUs);
    if (leaveInput) deadline = std::min(deadline, now + kSyncReadHandOverUs);
    pollfd fds[2] = {{m_wakeFd, POLLIN, 0}, {-1, 0, 0}};
    nfds_t n = 1;
    if (m_line && !m_lineGone) {
      short ev = 0;
      // Input is polled for only if there is somewhere to put it. With a full ring and no pending
      // read, waiting bytes would end each poll at once and the loop would spin.
      if ((m_ringCount < m_ring.size() || !m_reads.empty()) && !leaveInput) ev |= POLLIN;
      if (!m_writes.empty()) ev |= POLLOUT;
      if (ev) {
        fds[1] = {m_line->pollFd(), ev, 0};
        n = 2;
      }
    }
    const int64_t budget = clk.pollBudgetUs(deadline);
    // Released so that other threads can start or cancel operations during the sleep. A wake-up
    // sent between here and the poll is not lost, as the eventfd stays readable until it is
    // cleared.
    lock.unlock();
    pollFor(fds, n, budget);
    lock.lock();
    // Cleared before the next round looks at the state, so a signal that arrives later still
    // causes another round.
    if (fds[0].revents) clearFd(m_wakeFd);
  }
}

void CommPort::waitSyncLocked(Lock& lock, const OpPtr& op) {
  afx::Clock& clk = *m_clock;
  // Counts this thread as inside the port. close() waits for the count to reach 0 before it
  // destroys the line, which this thread may be polling.
  ++m_inside;
  if (op->kind == CommOp::Event) {
    // Event waits are served by the reader thread, which watches the modem lines too.
    wakeReader();
    clk.waitUntil(lock, m_doneCv, UINT64_MAX, [&] { return op->finished; });
  } else {
    // A signal may be left over from an earlier call if the operation ended just as the poll
    // returned for another reason. It costs one extra pass, since the loop goes by op->finished
    // and not by the wake-up.
    op->wakeFd = threadWakeFd();
    const bool reading = op->kind == CommOp::Read;
    if (reading) ++m_syncReaders;
    bool first = true;  // the caller has just looked at the line
    while (!op->finished) {
      const uint64_t now = clk.nowUs();
      if (!first) {
        // Serves the whole queue in order, not just this caller's operation, so an earlier read
        // from another thread still gets its bytes first.
        drainLocked(now);
        pumpWritesLocked(now);
      }
      first = false;
      expireLocked(now);
      if (op->finished) break;
      pollfd fds[2] = {{op->wakeFd, POLLIN, 0}, {-1, 0, 0}};
      nfds_t n = 1;
      if (m_line && !m_lineGone) {
        fds[1] = {m_line->pollFd(), static_cast<short>(op->kind == CommOp::Read ? POLLIN : POLLOUT), 0};
        n = 2;
      }
      const int64_t budget = clk.pollBudgetUs(op->nextDeadline());
      lock.unlock();
      pollFor(fds, n, budget);
      lock.lock();
      if (fds[0].revents) clearFd(op->wakeFd);
    }
    if (reading) {
      --m_syncReaders;
      // For kSyncReadHandOverUs from now the reader thread keeps leaving input alone, which covers
      // the gap until a caller reading in a loop comes back.
      m_lastSyncReadUs = clk.nowUs();
    }
  }
  if (--m_inside == 0) m_insideCv.notify_all();
}

// Common start of reads and writes: completes at once when it can, else queues the operation
// and either reports it pending (overlapped) or waits for it.
BOOL CommPort::startLocked(Lock& lock, const OpPtr& op, DWORD* n, std::deque<OpPtr>* queue) {
  const bool complete = op->finished;
  if (!complete) {
    queue->push_back(op);
    // A block alone does not make the call asynchronous: on a handle opened without the overlapped
    // flag the caller waits here, and the block is filled in all the same.
    if (op->ov && m_overlapped) {
      wakeReader();
      SetLastError(ERROR_IO_PENDING);
      return FALSE;
    }
    waitSyncLocked(lock, op);
  }
  // The count is handed out on failure too, so a caller whose write was cancelled learns how many
  // bytes had gone.
  if (n) *n = op->done;
  if (op->error) {
    SetLastError(op->error);
    return FALSE;
  }
  return TRUE;
}

// Must run before attachLocked: attaching a block that is still in flight would overwrite the
// status of the earlier operation.
bool CommPort::refusedLocked(const void* buffer, DWORD want, const OVERLAPPED* ov) {
  DWORD error = 0;
  if (m_closing) error = ERROR_INVALID_HANDLE;
  else if (m_lineGone) error = ERROR_DEVICE_NOT_CONNECTED;
  else if (!buffer && want) error = ERROR_INVALID_PARAMETER;
  else if (ov && findLocked(ov)) error = ERROR_BUSY;  // still in flight: cancel or complete it first
  else if (m_dcb.fAbortOnError && m_errors) error = ERROR_OPERATION_ABORTED;
  if (error) SetLastError(error);
  return error != 0;
}

// The caller's block: pending from now on, its event reset until the operation completes.
void CommPort::attachLocked(const OpPtr& op, OVERLAPPED* ov) {
  if (!ov) return;
  op->ov = ov;
  op->event = ov->hEvent;
  ov->InternalHigh = 0;
  __atomic_store_n(&ov->Internal, STATUS_PENDING, __ATOMIC_RELEASE);
  if (op->event) ResetEvent(op->event);
}

// The time-outs are turned into deadlines here, so a later setTimeouts affects only operations
// started after it.
BOOL CommPort::read(void* buffer, DWORD want, DWORD* got, OVERLAPPED* ov) {
  Lock lock(m_mutex);
  if (got) *got = 0;
  if (refusedLocked(buffer, want, ov)) return FALSE;
  const uint64_t now = m_clock->nowUs();
  auto op = std::make_shared<CommOp>();
  op->kind = CommOp::Read;
  op->data = static_cast<BYTE*>(buffer);
  op->want = want;
  op->owner = std::this_thread::get_id();
  const COMMTIMEOUTS& t = m_timeouts;
  bool immediate = false;
  // This combination means "return what is there now, even nothing"; the read ends further down,
  // after one look at the ring and the line.
  if (t.ReadIntervalTimeout == MAXDWORD && t.ReadTotalTimeoutMultiplier == 0 && t.ReadTotalTimeoutConstant == 0) {
    immediate = true;
  } else if (t.ReadIntervalTimeout == MAXDWORD && t.ReadTotalTimeoutMultiplier == MAXDWORD &&
             t.ReadTotalTimeoutConstant > 0 && t.ReadTotalTimeoutConstant < MAXDWORD) {
    // Ends with the first bytes that arrive, however few, or with none when the constant runs out.
    op->anyByteEnds = true;
    op->totalDeadline = now + msToUs(t.ReadTotalTimeoutConstant);
  } else {
    // The total is multiplier × bytes asked + constant: 10 ms × 20 bytes + 500 ms gives 700 ms.
    // The product is taken in 64 bits, where two DWORDs cannot overflow.
    if (t.ReadTotalTimeoutMultiplier || t.ReadTotalTimeoutConstant)
      op->totalDeadline = now + msToUs(uint64_t(t.ReadTotalTimeoutMultiplier) * want + t.ReadTotalTimeoutConstant);
    if (t.ReadIntervalTimeout && t.ReadIntervalTimeout != MAXDWORD) op->intervalUs = msToUs(t.ReadIntervalTimeout);
  }
  // Comes before the first look at the line, which may finish the operation and set its event; a
  // reset after that would wipe out the signal.
  attachLocked(op, ov);
  // Tried at once only when no earlier read is waiting; otherwise this one would take bytes due to
  // that read.
  if (m_reads.empty()) {
    const bool wasFull = m_ringCount == m_ring.size();
    // Served first from the ring, then straight from the line.
    m_reads.push_back(op);
    drainLocked(now);
    // The operation was queued only so that drainLocked could serve it. startLocked queues it
    // again if it has to wait, and leaving it here would put it in twice.
    if (!op->finished) m_reads.pop_front();
    // The reader thread does not poll for input while the ring is full, so it must be told that
    // there may be room again.
    if (wasFull) wakeReader();
  }
  if (!op->finished && (immediate || want == 0 || (op->anyByteEnds && op->done > 0))) finishLocked(op, 0);
  return startLocked(lock, op, got, &m_reads);
}

BOOL CommPort::write(const void* buffer, DWORD want, DWORD* put, OVERLAPPED* ov) {
  Lock lock(m_mutex);
  if (put) *put = 0;
  if (refusedLocked(buffer, want, ov)) return FALSE;
  const uint64_t now = m_clock->nowUs();
  auto op = std::make_shared<CommOp>();
  op->kind = CommOp::Write;
  op->out = static_cast<const BYTE*>(buffer);
  op->want = want;
  op->owner = std::this_thread::get_id();
  const COMMTIMEOUTS& t = m_timeouts;
  if (t.WriteTotalTimeoutMultiplier || t.WriteTotalTimeoutConstant)
    op->totalDeadline = now + msToUs(uint64_t(t.WriteTotalTimeoutMultiplier) * want + t.WriteTotalTimeoutConstant);
  attachLocked(op, ov);
  // Writing at once on the caller's thread spares a hand-over. With earlier writes queued this one
  // must wait its turn to keep the bytes in order.
  if (m_writes.empty()) {
    m_writes.push_back(op);
    pumpWritesLocked(now);
    if (!op->finished) m_writes.pop_front();
  }
  if (!op->finished && want == 0) finishLocked(op, 0);
  return startLocked(lock, op, put, &m_writes);
}

BOOL CommPort::waitEvent(DWORD* events, OVERLAPPED* ov) {
  Lock lock(m_mutex);
  if (m_closing) return SetLastError(ERROR_INVALID_HANDLE), FALSE;
  if (!events) return SetLastError(ERROR_INVALID_PARAMETER), FALSE;
  // A port takes one event wait at a time, and with an empty mask no event could ever end it.
  if (m_eventWait || m_mask == 0) return SetLastError(ERROR_INVALID_PARAMETER), FALSE;
  if (ov && findLocked(ov)) return SetLastError(ERROR_BUSY), FALSE;
  *events = 0;
  // Looks at the line before the wait is registered, so changes found now go into the history and
  // the raiseLocked(0) below delivers them at once.
  checkLineLocked();
  auto op = std::make_shared<CommOp>();
  op->kind = CommOp::Event;
  op->events = events;
  op->owner = std::this_thread::get_id();
  attachLocked(op, ov);
  m_eventWait = op;
  if (m_history) raiseLocked(0);
  if (!op->finished) {
    if (ov && m_overlapped) {
      wakeReader();
      SetLastError(ERROR_IO_PENDING);
      return FALSE;
    }
    waitSyncLocked(lock, op);
  }
  if (op->error) return SetLastError(op->error), FALSE;
  return TRUE;
}

BOOL CommPort::overlappedResult(OVERLAPPED* ov, DWORD* n, BOOL wait) {
  if (!ov) return SetLastError(ERROR_INVALID_PARAMETER), FALSE;
  Lock lock(m_mutex);
  OpPtr op = findLocked(ov);
  if (op && !wait) {
    if (n) *n = op->done;
    return SetLastError(ERROR_IO_INCOMPLETE), FALSE;
  }
  // An operation no longer found on the port has ended, and its result is then read from the
  // caller's block alone.
  if (op) {
    ++m_inside;
    m_clock->waitUntil(lock, m_doneCv, UINT64_MAX, [&] { return op->finished; });
    if (--m_inside == 0) m_insideCv.notify_all();
  }
  const ULONG_PTR status = __atomic_load_n(&ov->Internal, __ATOMIC_ACQUIRE);
  if (n) *n = static_cast<DWORD>(ov->InternalHigh);
  if (status == STATUS_PENDING) return SetLastError(ERROR_IO_INCOMPLETE), FALSE;
  if (status != 0) return SetLastError(static_cast<DWORD>(status)), FALSE;
  return TRUE;
}

BOOL CommPort::cancel(OVERLAPPED* ov, bool callerOnly) {
  Lock lock(m_mutex);
  std::vector<OpPtr> hit;
  const auto me = std::this_thread::get_id();
  auto take = [&](const OpPtr& op) {
    // A null block matches every operation; callerOnly limits the match to those started by this
    // thread.
    if ((!ov || op->ov == ov) && (!callerOnly || op->owner == me)) hit.push_back(op);
  };
  for (auto* q : {&m_reads, &m_writes})
    for (const auto& op : *q) take(op);
  if (m_eventWait) take(m_eventWait);
  // Finished in a second step, because finishLocked erases from the queues that the loops above
  // walk through.
  for (const auto& op : hit) finishLocked(op, ERROR_OPERATION_ABORTED);
  if (hit.empty()) return SetLastError(ERROR_NOT_FOUND), FALSE;
  return TRUE;
}

BOOL CommPort::purge(DWORD flags) {
  Lock lock(m_mutex);
  if (flags & ~(PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR))
    return SetLastError(ERROR_INVALID_PARAMETER), FALSE;
  if (flags & PURGE_TXABORT)
    while (!m_writes.empty()) finishLocked(m_writes.front(), ERROR_OPERATION_ABORTED);
  if (flags & PURGE_RXABORT)
    while (!m_reads.empty()) finishLocked(m_reads.front(), ERROR_OPERATION_ABORTED);
  if ((flags & (PURGE_TXCLEAR | PURGE_RXCLEAR)) && m_line)
    m_line->flush((flags & PURGE_RXCLEAR) != 0, (flags & PURGE_TXCLEAR) != 0);
  if (flags & PURGE_RXCLEAR) {
    // Pending reads are not ended by the clear flag; they wait on for new bytes unless
    // PURGE_RXABORT was given too.
    m_ringHead = m_ringCount = 0;
    wakeReader();
  }
  return TRUE;
}

BOOL CommPort::clearError(DWORD* errors, COMSTAT* stat) {
  Lock lock(m_mutex);
  checkLineLocked();
  if (errors) *errors = m_errors;
  // Reading the errors clears them, which also lets reads and writes start again under
  // fAbortOnError.
  m_errors = 0;
  if (stat) {
    std::memset(stat, 0, sizeof *stat);
    const int queued = m_line ? m_line->inputQueued() : 0;
    stat->cbInQue = static_cast<DWORD>(m_ringCount + static_cast<size_t>(std::max(queued, 0)));
    DWORD out = m_line ? static_cast<DWORD>(std::max(m_line->outputQueued(), 0)) : 0;
    // Counts bytes not yet handed to the device as well: a write of 100 with 60 sent adds 40 to
    // what the device still holds.
    for (const auto& op : m_writes) out += op->want - op->done;
    stat->cbOutQue = out;
    if (m_modemSupported && m_dcb.fOutxCtsFlow && !(m_modemBits & kLineCts)) stat->fCtsHold = 1;
    if (m_modemSupported && m_dcb.fOutxDsrFlow && !(m_modemBits & kLineDsr)) stat->fDsrHold = 1;
  }
  return TRUE;
}

LineSettings CommPort::settingsOf(const DCB& d) const {
  LineSettings s;
  s.baud = d.BaudRate;
  s.dataBits = d.ByteSize;
  s.parity = d.Parity;
  s.stopBits = d.StopBits;
  s.parityCheck = d.fParity != 0;
  // The line has a single switch for hardware flow control, so either DCB field turns on both
  // directions.
  s.rtsCts = d.fOutxCtsFlow || d.fRtsControl == RTS_CONTROL_HANDSHAKE;
  s.xonXoffOut = d.fOutX != 0;
  s.xonXoffIn = d.fInX != 0;
  s.xonChar = d.XonChar;
  s.xoffChar = d.XoffChar;
  return s;
}

BOOL CommPort::getState(DCB* dcb) {
  if (!dcb) return SetLastError(ERROR_INVALID_PARAMETER), FALSE;
  Lock lock(m_mutex);
  *dcb = m_dcb;
  LineSettings s;
  if (m_line && m_line->getSettings(s) == 0) {
    // What the device reports takes the place of the stored values; fields the line does not
    // report back here come from the last DCB set.
    dcb->BaudRate = s.baud;
    dcb->ByteSize = s.dataBits;
    dcb->Parity = s.parity;
    dcb->StopBits = s.stopBits;
  }
  dcb->DCBlength = sizeof(DCB);
  return TRUE;
}

BOOL CommPort::setState(const DCB* dcb) {
  if (!dcb) return SetLastError(ERROR_INVALID_PARAMETER), FALSE;
  const DCB& d = *dcb;
  // 1.5 stop bits go only with 5 data bits, and 2 stop bits only with 6 to 8. Equal XON and XOFF
  // characters are refused only when software flow control is on.
  const bool valid = d.BaudRate > 0 && d.ByteSize >= 5 && d.ByteSize <= 8 && d.Parity <= SPACEPARITY &&
                     d.StopBits <= TWOSTOPBITS && !(d.StopBits == ONE5STOPBITS && d.ByteSize != 5) &&
                     !(d.StopBits == TWOSTOPBITS && d.ByteSize == 5) && d.fRtsControl != RTS_CONTROL_TOGGLE &&
                     ((!d.fOutX && !d.fInX) || d.XonChar != d.XoffChar);
  if (!valid) return SetLastError(ERROR_INVALID_PARAMETER), FALSE;
  Lock lock(m_mutex);
  if (!m_line) return SetLastError(ERROR_INVALID_HANDLE), FALSE;
  LineSettings before;
  m_line->getSettings(before);
  const LineSettings want = settingsOf(d);
  const int err = m_line->setSettings(want);
  LineSettings got;
  m_line->getSettings(got);
  // The device may take part of a request and say nothing: what holds is read back.
  if (err != 0 || !sameSettings(want, got)) {
    // On a refusal the former settings go back to the line and m_dcb stays as it was, so a failed
    // call does not leave half a change.
    m_line->setSettings(before);
    return SetLastError(ERROR_INVALID_PARAMETER), FALSE;
  }
  m_dcb = d;
  m_dcb.DCBlength = sizeof(DCB);
  // Keeps the rate the device really runs at, which may differ from the request within the
  // tolerance; flush() works out its time limit from it.
  m_dcb.BaudRate = got.baud;
  applyModemOutputsLocked();
  return TRUE;
}

void CommPort::applyModemOutputsLocked() {
  if (!m_modemSupported) return;
  int set = 0, clear = 0;
  (m_dcb.fDtrControl == DTR_CONTROL_DISABLE ? clear : set) |= kLineDtr;
  // Under RTS handshake the driver moves RTS itself, so the line is neither set nor cleared here.
  if (m_dcb.fRtsControl != RTS_CONTROL_HANDSHAKE) (m_dcb.fRtsControl == RTS_CONTROL_DISABLE ? clear : set) |= kLineRts;
  m_line->setModemLines(set, clear);
}

BOOL CommPort::getTimeouts(COMMTIMEOUTS* t) {
  if (!t) return SetLastError(ERROR_INVALID_PARAMETER), FALSE;
  Lock lock(m_mutex);
  *t = m_timeouts;
  return TRUE;
}

BOOL CommPort::setTimeouts(const COMMTIMEOUTS* t) {
  if (!t) return SetLastError(ERROR_INVALID_PARAMETER), FALSE;
  // MAXDWORD for both the multiplier and the constant has no meaning.
  if (t->ReadTotalTimeoutMultiplier == MAXDWORD && t->ReadTotalTimeoutConstant == MAXDWORD)
    return SetLastError(ERROR_INVALID_PARAMETER), FALSE;
  Lock lock(m_mutex);
  m_timeouts = *t;
  return TRUE;
}

BOOL CommPort::setup(DWORD inQueue, DWORD outQueue) {
  if (inQueue > kMaxQueue || outQueue > kMaxQueue) return SetLastError(ERROR_INVALID_PARAMETER), FALSE;
  Lock lock(m_mutex);
  // Zero keeps the size in use.
  if (inQueue == 0) inQueue = static_cast<DWORD>(m_ring.size());
  if (outQueue == 0) outQueue = m_outQueueSize;
  std::vector<BYTE> ring(inQueue);
  const size_t keep = std::min<size_t>(m_ringCount, inQueue);
  ringTake(ring.data(), keep);
  // ringTake has lowered m_ringCount, so what remains is what did not fit. Shrinking to 1024 with
  // 1500 bytes waiting keeps the oldest 1024, drops 476 and reports an overflow.
  if (m_ringCount > 0) m_errors |= CE_RXOVER;
  m_ring = std::move(ring);
  m_ringHead = 0;
  m_ringCount = keep;
  m_outQueueSize = outQueue;
  // The reader may have stopped polling because the old ring was full.
  wakeReader();
  return TRUE;
}

BOOL CommPort::setMask(DWORD mask) {
  Lock lock(m_mutex);
  m_mask = mask;
  // Events gathered under the old mask must not end a wait made under the new one.
  m_history = 0;
  // A wait in progress ends with no events, as the mask it waited for is gone.
  if (m_eventWait) {
    m_eventWait->eventsResult = 0;
    finishLocked(m_eventWait, 0);
  }
  // EV_TXEMPTY comes after a transmission, not from setting the mask.
  m_txEmptyWatch = false;
  // Whether the reader polls the modem lines depends on the mask, so it has to work out its sleep
  // again.
  wakeReader();
  return TRUE;
}

BOOL CommPort::getMask(DWORD* mask) {
  if (!mask) return SetLastError(ERROR_INVALID_PARAMETER), FALSE;
  Lock lock(m_mutex);
  *mask = m_mask;
  return TRUE;
}

BOOL CommPort::escape(DWORD function) {
  Lock lock(m_mutex);
  if (!m_line) return SetLastError(ERROR_INVALID_HANDLE), FALSE;
  int set = 0, clear = 0;
  switch (function) {
    // The DTR and RTS requests act on the line only and leave m_dcb alone, so the next successful
    // setState applies the DCB's own DTR and RTS choice again.
    case SETDTR: set = kLineDtr; break;
    case CLRDTR: clear = kLineDtr; break;
    case SETRTS: set = kLineRts; break;
    case CLRRTS: clear = kLineRts; break;
    case SETBREAK:
    case CLRBREAK:
      if (const int e = m_line->setBreak(function == SETBREAK)) {
        return SetLastError(e == ENOTTY || e == EINVAL ? ERROR_NOT_SUPPORTED : ERROR_GEN_FAILURE), FALSE;
      }
      return TRUE;
    case RESETDEV: return TRUE;
    case SETXON:
    case SETXOFF: return SetLastError(ERROR_NOT_SUPPORTED), FALSE;
    default: return SetLastError(ERROR_INVALID_PARAMETER), FALSE;
  }
  // A line without modem lines (a pty) takes DTR and RTS requests without effect.
  if (!m_modemSupported) return TRUE;
  if (m_line->setModemLines(set, clear) != 0) return SetLastError(ERROR_GEN_FAILURE), FALSE;
  return TRUE;
}

BOOL CommPort::modemStatus(DWORD* status) {
  if (!status) return SetLastError(ERROR_INVALID_PARAMETER), FALSE;
  Lock lock(m_mutex);
  // A fresh look, as the reader thread polls a tty's lines only while something needs them.
  // Changes found here still raise their events.
  checkLineLocked();
  DWORD s = 0;
  if (m_modemBits & kLineCts) s |= MS_CTS_ON;
  if (m_modemBits & kLineDsr) s |= MS_DSR_ON;
  if (m_modemBits & kLineRing) s |= MS_RING_ON;
  if (m_modemBits & kLineDcd) s |= MS_RLSD_ON;
  *status = s;
  return TRUE;
}

BOOL CommPort::properties(COMMPROP* p) {
  if (!p) return SetLastError(ERROR_INVALID_PARAMETER), FALSE;
  Lock lock(m_mutex);
  std::memset(p, 0, sizeof *p);
  p->wPacketLength = sizeof(COMMPROP);
  p->wPacketVersion = 2;
  p->dwServiceMask = SP_SERIALCOMM;
  p->dwMaxBaud = BAUD_USER;
  // Modem abilities are reported only when the line answered the modem query at opening, so a pty
  // does not claim RTS/CTS or carrier detect.
  p->dwProvSubType = m_modemSupported ? PST_RS232 : PST_UNSPECIFIED;
  p->dwProvCapabilities = PCF_PARITY_CHECK | PCF_XONXOFF | PCF_SETXCHAR | PCF_TOTALTIMEOUTS | PCF_INTTIMEOUTS |
                          PCF_SPECIALCHARS | (m_modemSupported ? DWORD(PCF_DTRDSR | PCF_RTSCTS | PCF_RLSD) : DWORD(0));
  p->dwSettableParams = SP_PARITY | SP_BAUD | SP_DATABITS | SP_STOPBITS | SP_HANDSHAKING | SP_PARITY_CHECK |
                        (m_modemSupported ? DWORD(SP_RLSD) : DWORD(0));
  p->dwSettableBaud = BAUD_075 | BAUD_110 | BAUD_134_5 | BAUD_150 | BAUD_300 | BAUD_600 | BAUD_1200 | BAUD_1800 |
                      BAUD_2400 | BAUD_4800 | BAUD_7200 | BAUD_9600 | BAUD_14400 | BAUD_19200 | BAUD_38400 |
                      BAUD_56K | BAUD_128K | BAUD_115200 | BAUD_57600 | BAUD_USER;
  p->wSettableData = DATABITS_5 | DATABITS_6 | DATABITS_7 | DATABITS_8;
  p->wSettableStopParity =
      STOPBITS_10 | STOPBITS_15 | STOPBITS_20 | PARITY_NONE | PARITY_ODD | PARITY_EVEN | PARITY_MARK | PARITY_SPACE;
  p->dwCurrentTxQueue = m_outQueueSize;
  p->dwCurrentRxQueue = static_cast<DWORD>(m_ring.size());
  return TRUE;
}

BOOL CommPort::flush() {
  // Bounded (a line held by flow control would never drain): the bytes still to go at the
  // line's rate, twice, plus a second.
  afx::Clock& clk = *m_clock;
  Lock lock(m_mutex);
  if (!m_line) return SetLastError(ERROR_INVALID_HANDLE), FALSE;
  uint64_t bytes = static_cast<uint64_t>(std::max(m_line->outputQueued(), 0));
  for (const auto& op : m_writes) bytes += op->want - op->done;
  const uint64_t baud = std::max<DWORD>(m_dcb.BaudRate, 1);
  // 11 bits per character, doubled, in microseconds: 960 bytes at 9600 baud give 2.2 s, and with
  // the extra second the limit is 3.2 s.
  const uint64_t deadline = clk.nowUs() + bytes * 11 * 2'000'000 / baud + 1'000'000;
  ++m_inside;
  bool ok = clk.waitUntil(lock, m_doneCv, deadline, [&] { return m_writes.empty() || m_closing; });
  while (ok && !m_closing && m_line->outputQueued() > 0) {
    // Once the queued writes are gone, the device's own queue is looked at every millisecond, as
    // it gives no signal when it empties. close() ends the sleep early through m_doneCv.
    if (clk.nowUs() >= deadline) ok = false;
    else clk.waitUntil(lock, m_doneCv, std::min(deadline, clk.nowUs() + 1000), [&] { return m_closing; });
  }
  if (ok && !m_closing) {
    // The queue is empty; tcdrain also waits for the transmitter's last character (at most one
    // character time). The line stays while this caller is counted inside.
    lock.unlock();
    // drain blocks, so it runs without the mutex; otherwise the reader and other callers would
    // stand still until the last character is out.
    m_line->drain();
    lock.lock();
  }
  if (--m_inside == 0) m_insideCv.notify_all();
  if (m_closing) return SetLastError(ERROR_OPERATION_ABORTED), FALSE;
  if (!ok) return SetLastError(ERROR_SEM_TIMEOUT), FALSE;
  return TRUE;
}

DWORD CommPort::queuedBytes() {
  Lock lock(m_mutex);
  const int queued = m_line ? m_line->inputQueued() : 0;
  return static_cast<DWORD>(m_ringCount + static_cast<size_t>(std::max(queued, 0)));
}

// The order matters: mark the port closing so that new calls are refused, end what is pending,
// join the reader, wait for callers still inside, and only then destroy the line they might be
// using.
void CommPort::close() {
  {
    Lock lock(m_mutex);
    // A second call returns at once, as happens when the destructor follows an explicit close.
    if (m_closing) return;
    m_closing = true;
    for (auto* q : {&m_reads, &m_writes})
      while (!q->empty()) finishLocked(q->front(), ERROR_OPERATION_ABORTED);
    if (m_eventWait) finishLocked(m_eventWait, ERROR_OPERATION_ABORTED);
    m_doneCv.notify_all();
  }
  // Called after m_closing is set, so the reader leaves its poll, sees the flag and ends. The join
  // comes outside the locked block because the reader needs the mutex to get there.
  wakeReader();
  if (m_reader.joinable()) m_reader.join();
  m_clock->removeListener(m_listener);
  Lock lock(m_mutex);
  // Callers whose operations were just ended still have to wake and leave waitSyncLocked,
  // overlappedResult or flush; the last one out signals m_insideCv.
  m_insideCv.wait(lock, [&] { return m_inside == 0; });
  m_line.reset();
}

}  // namespace comm
