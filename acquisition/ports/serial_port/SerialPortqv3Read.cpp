// Overlapped reading, writing, the port-event monitor and the stoppable reads of the second
// serial-port family.
#include "SerialPortqv3Read.h"

#include "SerialPortqvIo.h"

#include "afx/Clock.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"

#include <algorithm>

using namespace serialqv;

namespace {

// Text and pattern pairs parted by bars, with a double bar as the end; the save dialog and the
// open dialog share it.
const char* const kTextFilter = "Text Files(*.txt)|*.txt|All Files(*.*)|*.*||";
// A read of bytes already queued completes at once; this only bounds a wait that went wrong.
constexpr DWORD kQueuedReadLimitMs = 5000;

// The message shown, then the refusal (0).
int refused(const char* text) {
  AfxMessageBox(text);
  return 0;
}

// Turns a limit into a point on the microsecond clock: 5000 ms adds 5,000,000. INFINITE becomes
// UINT64_MAX, which the waiting loops test for as "no deadline".
uint64_t deadlineAfter(DWORD limitMs) {
  return limitMs == INFINITE ? UINT64_MAX : afx::clock().nowUs() + uint64_t(limitMs) * 1000;
}

}  // namespace

// ---- reading

CSerialPortqv3Read::CSerialPortqv3Read() {
  m_evtMonitorRunning = 0;
  m_readBusy = 0;
  m_bytesRead = 0;
  m_bytesToRead = 0;
  m_readWaitSlice = 100;
  m_olRead = OVERLAPPED{};
}

// The port outlives this layer: a read still in flight is ended before m_readBuff goes.
CSerialPortqv3Read::~CSerialPortqv3Read() { readEventHandleClose(); }

void CSerialPortqv3Read::cancelPendingRead() { cancelOverlapped(m_hCom.load(), m_olRead); }

// Waits in short slices so that a closed port, or a stop request when `honourStop` is set, is
// noticed within about one slice. Closed, stopped and out of time all come back as WAIT_TIMEOUT,
// so a caller cannot tell them apart; any other wait result is passed through. With a slice of 100
// and a limit of 250 the waits are about 100, 100 and 50 ms.
DWORD CSerialPortqv3Read::waitEventSliced(HANDLE ev, DWORD sliceMs, DWORD limitMs, bool honourStop) const {
  const uint64_t deadline = deadlineAfter(limitMs);
  // A slice of 0 would turn the loop into a busy poll.
  sliceMs = std::max<DWORD>(sliceMs, 1);
  for (;;) {
    if (!isSerialPortOpening() || (honourStop && isStopRequested())) return WAIT_TIMEOUT;
    const uint64_t now = afx::clock().nowUs();
    if (now >= deadline) return WAIT_TIMEOUT;
    // The rest is rounded up to whole milliseconds: 400 us left gives (400 + 999) / 1000 = 1,
    // where plain division would give 0 and spin until the deadline.
    const DWORD slice = deadline == UINT64_MAX ? sliceMs
                                               : static_cast<DWORD>(std::min<uint64_t>(sliceMs, (deadline - now + 999) / 1000));
    const DWORD w = WaitForSingleObject(ev, slice);
    if (w != WAIT_TIMEOUT) return w;
  }
}

// Gets the block's event ready for the next transfer: an existing one is reset, since finished
// reads and writes leave it signalled, and a missing one is created. Returns 0 on a closed port
// without a message; the two event failures show theirs.
int CSerialPortqv3Read::openBlockEvent(OVERLAPPED& ov, const char* resetErr, const char* createErr) {
  if (!isSerialPortOpening()) return 0;
  if (ov.hEvent) {
    if (!ResetEvent(ov.hEvent)) {
      showErr(errText(resetErr));
      return 0;
    }
    return 1;
  }
  if (!newBlockEvent(ov)) {
    showErr(errText(createErr));
    return 0;
  }
  return 1;
}

int CSerialPortqv3Read::closeBlockEvent(OVERLAPPED& ov) {
  // The qualified name is needed: inside the class the plain name finds this one-argument member
  // instead of the helper.
  if (serialqv::closeBlockEvent(m_hCom.load(), ov)) return 1;
  setLastErr(CString("Close send string handle error \n"));
  return 0;
}

// Joins the sliced wait with fetching the result. `n` holds a count only when WAIT_OBJECT_0 is
// returned. WAIT_FAILED stands both for a wait that failed and for a transfer that ended in error.
// On anything but WAIT_OBJECT_0 the transfer may still be in flight, and the caller has to cancel
// it.
DWORD CSerialPortqv3Read::waitBlock(OVERLAPPED& ov, DWORD ms, DWORD limitMs, bool honourStop, DWORD& n) {
  n = 0;
  const DWORD w = waitEventSliced(ov.hEvent, ms, limitMs, honourStop);
  if (w != WAIT_OBJECT_0) return w;
  return GetOverlappedResult(m_hCom.load(), &ov, &n, FALSE) ? WAIT_OBJECT_0 : WAIT_FAILED;
}

int CSerialPortqv3Read::readEventHandleOpen() {
  return openBlockEvent(m_olRead, "Reset read event err:%d \n", "Create read port OL event err:%d \n");
}

int CSerialPortqv3Read::readEventHandleClose() { return closeBlockEvent(m_olRead); }

// Moves the busy flag from 0 to 1 in one atomic step, so of two threads that try together just one
// gets true. The winner owns m_olRead and m_readBuff until it sets the flag back to 0; the loser
// must touch neither.
bool CSerialPortqv3Read::claimReadBlock() {
  DWORD idle = 0;
  return m_readBusy.compare_exchange_strong(idle, 1);
}

// For a started read whose caller does not hold the claim: the flag is set for the length of the
// wait and dropped after it. Code that already holds the claim calls waitClaimedRead, which leaves
// the flag alone.
int CSerialPortqv3Read::readWait2end(DWORD ms, DWORD limitMs) {
  m_readBusy = 1;
  const int result = waitClaimedRead(ms, limitMs);
  m_readBusy = 0;
  return result;
}

// Needs the claim and a read already started on m_olRead. Success stores the count in m_bytesRead;
// a stop request, a closed port, a timeout or an error cancels the read and leaves m_bytesRead as
// it was.
int CSerialPortqv3Read::waitClaimedRead(DWORD ms, DWORD limitMs) {
  DWORD n = 0;
  const DWORD w = waitBlock(m_olRead, ms, limitMs, true, n);
  if (w == WAIT_OBJECT_0) {
    m_bytesRead = n;
    setLastErr(CString("waitTrig2SendEnd ok \n"));
  } else {
    setLastErr(errText(w == WAIT_FAILED ? "waitWriteResult2End results error:%d\n" : "readWait2end failed: error:%d \n"));
    cancelPendingRead();
  }
  return w == WAIT_OBJECT_0 ? 1 : 0;
}

// True means the message has been shown and the caller must give up. It only looks at the flag and
// does not claim it.
bool CSerialPortqv3Read::refusedWhileBusyOrClosed(const std::atomic<DWORD>& busy, const char* busyText) {
  if (busy.load()) {
    AfxMessageBox(busyText);
    return true;
  }
  if (!isSerialPortOpening()) {
    AfxMessageBox("Please open port first");
    return true;
  }
  return false;
}

// Takes what the driver has queued at this moment and appends it to the received text; an empty
// queue gives 0. Both the monitor loop and readPort2File come through here.
int CSerialPortqv3Read::readPort2string() {
  // Claimed first, so that the monitor's thread and the owner never read into the block together.
  if (!claimReadBlock()) return refused("The port is reading, please stop first!");
  const int result = readQueuedClaimed();
  m_readBusy = 0;
  return result;
}

int CSerialPortqv3Read::readQueuedClaimed() {
  if (!isSerialPortOpening()) return refused("Please open port first");
  HANDLE h = m_hCom.load();
  if (!readEventHandleOpen()) return 0;
  COMSTAT stat{};
  // Asking only for bytes already queued lets the read finish without waiting for the line,
  // whatever the port's timeouts are.
  if (!getComStat(&stat, nullptr) || stat.cbInQue == 0) return 0;
  const DWORD n = stat.cbInQue;
  // The driver writes into this buffer while the read is pending, so it is sized before ReadFile
  // and must not be resized until the read has ended.
  m_readBuff.assign(n, 0);
  m_bytesToRead = n;
  DWORD got = 0;
  int result = 0;
  if (ReadFile(h, m_readBuff.data(), n, &got, &m_olRead)) {
    result = 1;
  } else if (GetLastError() == ERROR_IO_PENDING) {
    result = waitClaimedRead(m_readWaitSlice, kQueuedReadLimitMs);
    // On the pending path ReadFile left no count; waitClaimedRead has put it in m_bytesRead.
    got = m_bytesRead;
  }
  if (result) {
    m_bytesRead = got;
    appendReceivedText(bytesToText(m_readBuff.data(), got));
  }
  if (!SetEvent(m_olRead.hEvent)) readEventHandleClose();
  return result;
}

// Needs a fresh read that brings data, then saves the whole received text gathered so far, not
// just the new bytes. Cancelling the dialog returns 0 without a message.
int CSerialPortqv3Read::readPort2File() {
  if (!readPort2string()) return refused("Read port error!");
  const CString text = getReceivedText();
  if (text.IsEmpty()) return refused("No port data!");
  CFileDialog dlg(FALSE, CString(), CString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, CString(kTextFilter));
  if (dlg.DoModal() != IDOK) return 0;
  CString name = dlg.GetPathName();
  // "data" becomes "data.txt" and "data.dat" becomes "data.dat.txt".
  if (name.Right(4) != CString(".txt")) name += ".txt";
  CFile file;
  if (!file.Open(name, CFile::modeCreate | CFile::modeReadWrite)) {
    AfxMessageBox(CString::Formatted(CString("Open file:%s error"), name));
    return 0;
  }
  try {
    std::string bytes;
    bytes.reserve(static_cast<size_t>(text.GetLength()));
    // One byte is written for each character, its low eight bits, so the file is not UTF-16.
    for (int i = 0; i < text.GetLength(); ++i) bytes.push_back(static_cast<char>(text[i] & 0xFF));
    file.Write(bytes.data(), bytes.size());
    file.Flush();
    file.Close();
  } catch (const CException&) {
    // Abort closes the file without throwing, whereas a second Close could raise again inside the
    // handler.
    file.Abort();
    AfxMessageBox(CString::Formatted(CString("Read file:%s error"), name));
    return 0;
  }
  return 1;
}

// Reads up to `max` queued bytes with an event and block of its own, so it neither needs nor takes
// the read claim. Returns the count, 0 when nothing is queued, or a negative code that tells which
// step failed: -3 closed port, -5 port status, -14 event creation, -17 starting the read, -19 the
// wait, -20 timeout, -21 fetching the result.
int CSerialPortqv3Read::getChars(char16_t* buffer, int max) {
  HANDLE h = m_hCom.load();
  if (h == INVALID_HANDLE_VALUE) return -3;
  DWORD errors = 0;
  COMSTAT stat{};
  if (!ClearCommError(h, &errors, &stat)) return -5;
  // With 5000 bytes queued and a `max` of 3000, n is 3000; a negative `max` counts as 0 and ends
  // in the return below.
  const DWORD n = std::min<DWORD>(stat.cbInQue, static_cast<DWORD>(std::max(max, 0)));
  if (n == 0) return 0;
  HANDLE ev = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!ev) return -14;
  OVERLAPPED ol{};
  ol.hEvent = ev;
  std::vector<BYTE> bytes(n);
  DWORD got = 0;
  int result = 0;
  if (ReadFile(h, bytes.data(), n, &got, &ol)) {
    result = static_cast<int>(got);
  } else if (GetLastError() != ERROR_IO_PENDING) {
    result = -17;
  } else {
    const DWORD w = WaitForSingleObject(ev, kGetCharsWaitMs);
    if (w == WAIT_TIMEOUT) result = -20;
    else if (w != WAIT_OBJECT_0) result = -19;
    else if (!GetOverlappedResult(h, &ol, &got, FALSE)) result = -21;
    else result = static_cast<int>(got);
    // The block lives on this stack: nothing may complete into it after we leave.
    cancelOverlapped(h, ol);
  }
  // Widens each byte to one character; a negative code skips the loop and leaves `buffer`
  // untouched.
  for (int i = 0; i < result; ++i) buffer[i] = bytes[static_cast<size_t>(i)];
  CloseHandle(ev);
  return result;
}

// Refills the character buffer only once it is used up, so unread characters are not overwritten.
// Returns the number left, 0 when the port has nothing queued, or the negative code from getChars.
int CSerialPortqv3Read::charsAvailable() {
  if (m_charsLeft == 0) {
    const int r = getChars(m_charBuff, kCharBuffSize);
    m_charReadIndex = 0;
    m_charsLeft = r > 0 ? static_cast<DWORD>(r) : 0;
    if (r < 0) return r;
  }
  return static_cast<int>(m_charsLeft);
}

// Gives the next character as 0 to 255. The single code -6 covers both an empty queue and a failed
// refill; charsAvailable tells them apart.
int CSerialPortqv3Read::getChar() {
  if (m_charsLeft == 0 && charsAvailable() <= 0) return -6;
  --m_charsLeft;
  return m_charBuff[m_charReadIndex++];
}

// ---- writing

CSerialPortqv4Write::CSerialPortqv4Write() {
  m_writeBusy = 0;
  m_writeDone = 0;
  m_bytesWritten = 0;
  m_bytesToWrite = 0;
  setTextToWrite(CString());
  m_writeWaitSlice = 100;
  m_olWrite = OVERLAPPED{};
}

CSerialPortqv4Write::~CSerialPortqv4Write() { writeEventHandleClose(); }

void CSerialPortqv4Write::cancelPendingWrite() { cancelOverlapped(m_hCom.load(), m_olWrite); }

// Gives a write time in proportion to its length: 960 bytes at 9600 baud get 960 * 20000 / 9600 +
// 2000 = 4000 ms. The product is taken in 64 bits because a few hundred thousand bytes would
// overflow 32. The cap keeps the result away from INFINITE, which deadlineAfter would read as no
// limit at all.
DWORD CSerialPortqv4Write::writeLimitMs(DWORD bytes) const {
  const DWORD baud = m_dcb.BaudRate ? m_dcb.BaudRate : CBR_9600;
  // Ten bits a byte on the line, twice over, plus a fixed allowance.
  return static_cast<DWORD>(std::min<uint64_t>(uint64_t(bytes) * 20000 / baud + 2000, 0x7FFFFFFF));
}

int CSerialPortqv4Write::writeEventHandleOpen() {
  return openBlockEvent(m_olWrite, "Reset write event err:%d \n", "Create write ol evt err:%d \n");
}

int CSerialPortqv4Write::writeEventHandleClose() { return closeBlockEvent(m_olWrite); }

// Waits for a write already started on m_olWrite. The stop request is not honoured here, as it is
// meant for reads; a closed port still ends the wait. m_writeDone turns 1 only when the result was
// fetched.
int CSerialPortqv4Write::writeWait2end(DWORD ms, DWORD limitMs) {
  m_writeBusy = 1;
  m_writeDone = 0;
  DWORD n = 0;
  const DWORD w = waitBlock(m_olWrite, ms, limitMs, false, n);
  if (w == WAIT_OBJECT_0) {
    m_bytesWritten = n;
    m_writeDone = 1;
    setLastErr(CString("waitTrig2SendEnd ok \n"));
  } else if (w == WAIT_FAILED) {
    setLastErr(errText("waitWriteResult2End results error:%d\n"));
  } else {
    // The text is built before the cancel below, whose own calls could replace the last error it
    // reports.
    setLastErr(CString::Formatted(CString("writeWait2end failed: written size:%d error:%d \n"),
                                  static_cast<int>(m_bytesWritten.load()), static_cast<int>(GetLastError())));
  }
  if (w != WAIT_OBJECT_0) cancelPendingWrite();
  m_writeBusy = 0;
  return w == WAIT_OBJECT_0 ? 1 : 0;
}

// Sends the text stored by setTextToWrite and returns 1 once the transfer has completed, either at
// once or after writeWait2end. Blocks the caller for at most about writeLimitMs.
int CSerialPortqv4Write::writeString2Port() {
  if (refusedWhileBusyOrClosed(m_writeBusy, "The port is writing, please stop first!")) return 0;
  HANDLE h = m_hCom.load();
  const CString text = getTextToWrite();
  if (text.IsEmpty()) return refused("No data for writing");
  if (m_olWrite.hEvent) {
    if (!ResetEvent(m_olWrite.hEvent)) {
      showErr(errText("Reset read event err:%d \n"));
      return 0;
    }
  } else if (!writeEventHandleOpen()) {
    return 0;
  }
  // Kept in a member, not a local, since the driver reads from it until the overlapped write has
  // ended.
  m_writeBuff = lowBytes(text);
  const DWORD n = static_cast<DWORD>(m_writeBuff.size());
  m_bytesToWrite = n;
  DWORD put = 0;
  int result = 0;
  if (WriteFile(h, m_writeBuff.data(), n, &put, &m_olWrite)) {
    m_bytesWritten = put;
    result = 1;
  } else if (GetLastError() == ERROR_IO_PENDING) {
    result = writeWait2end(m_writeWaitSlice, writeLimitMs(n));
  } else {
    setLastErr(errText("Send string to serial port failed without wait: %d \n"));
  }
  if (!SetEvent(m_olWrite.hEvent)) writeEventHandleClose();
  return result;
}

// Loads a chosen file as the text to write and sends it through writeString2Port. The stored text
// is emptied first, so a cancelled dialog or a failed read leaves no earlier text behind.
int CSerialPortqv4Write::writeFile() {
  if (refusedWhileBusyOrClosed(m_writeBusy, "The port is writing, please stop first!")) return 0;
  setTextToWrite(CString());
  CFileDialog dlg(TRUE, CString(), CString(), OFN_FILEMUSTEXIST, CString(kTextFilter));
  if (dlg.DoModal() != IDOK) return 0;
  const CString name = dlg.GetPathName();
  CFile file;
  if (!file.Open(name, CFile::modeRead)) {
    AfxMessageBox(CString::Formatted(CString("Open file:%s error"), name));
    return 0;
  }
  CString text;
  try {
    BYTE chunk[4096];
    bool ended = false;
    while (!ended) {
      const size_t got = file.Read(chunk, sizeof chunk);
      if (got == 0) break;
      for (size_t i = 0; i < got; ++i) {
        // The first zero byte ends the text: a file holding "AB", a zero and "CD" sends only "AB".
        if (chunk[i] == 0) {
          ended = true;
          break;
        }
        text += static_cast<char16_t>(chunk[i]);
      }
    }
    file.Close();
  } catch (const CException&) {
    file.Abort();
    AfxMessageBox(CString::Formatted(CString("Read file:%s error"), name));
    return 0;
  }
  setTextToWrite(text);
  // The busy flag and the port are checked again in there, which matters because either may have
  // changed while the dialog was open. An empty file is refused there too.
  return writeString2Port();
}

// Sends the low byte of each character through a block of its own and does not touch the stored
// text or m_writeBusy. Returns `count` when everything went out, 0 for a `count` of 0 or less,
// otherwise a negative code. A short write is an error: 7 of 10 bytes sent gives -16.
int CSerialPortqv4Write::putChars(const char16_t* buffer, int count) {
  HANDLE h = m_hCom.load();
  if (h == INVALID_HANDLE_VALUE) return -3;
  if (count <= 0) return 0;
  HANDLE ev = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!ev) return -14;
  std::vector<BYTE> bytes(static_cast<size_t>(count));
  std::transform(buffer, buffer + count, bytes.begin(), [](char16_t c) { return static_cast<BYTE>(c & 0xFF); });
  OVERLAPPED ol{};
  ol.hEvent = ev;
  DWORD put = 0;
  int result = 0;
  if (WriteFile(h, bytes.data(), static_cast<DWORD>(count), &put, &ol)) {
    result = static_cast<int>(put);
  } else if (GetLastError() != ERROR_IO_PENDING) {
    result = -15;
  } else {
    const DWORD w = waitEventSliced(ev, m_writeWaitSlice, writeLimitMs(static_cast<DWORD>(count)), false);
    if (w != WAIT_OBJECT_0 || !GetOverlappedResult(h, &ol, &put, FALSE)) result = -21;
    else result = static_cast<int>(put);
    // The block and `bytes` are locals, so a write that timed out has to be ended before this
    // function returns.
    cancelOverlapped(h, ol);
  }
  CloseHandle(ev);
  if (result >= 0 && result != count) return -16;
  return result;
}

int CSerialPortqv4Write::putChar(char16_t c) {
  const int r = putChars(&c, 1);
  return r < 0 ? r : 1;
}

// ---- event monitor

CSerialPortqv5PortEvents::CSerialPortqv5PortEvents() {
  m_olEvtWait = OVERLAPPED{};
  m_olEvtWait.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!m_olEvtWait.hEvent) AfxMessageBox("Error in: create waiting port event ");
}

CSerialPortqv5PortEvents::~CSerialPortqv5PortEvents() {
  // The thread uses the block and its event, so it is joined before either is taken down.
  stopMonitorThread();
  cancelOverlapped(m_hCom.load(), m_olEvtWait);
  if (m_olEvtWait.hEvent) CloseHandle(m_olEvtWait.hEvent);
  m_olEvtWait.hEvent = nullptr;
}

void CSerialPortqv5PortEvents::stopMonitorThread() {
  {
    // The flag changes under the mutex so that idleSlice cannot test it, miss the notify and then
    // sleep its whole slice.
    std::lock_guard lock(m_monitorMutex);
    m_evtMonitorRunning = 0;
  }
  m_monitorCv.notify_all();
  // Wake a wait in progress: the cancelled wait completes and the loop sees the flag off.
  HANDLE h = m_hCom.load();
  if (h != INVALID_HANDLE_VALUE && m_evtWaitBusy.load()) CancelIoEx(h, &m_olEvtWait);
  // A thread cannot join itself: called from the monitor, this only switches the loop off and
  // leaves the join to a later call from another thread.
  if (m_monitor.joinable() && m_monitor.get_id() != std::this_thread::get_id()) m_monitor.join();
}

// Starts the monitor thread; 0 when one is running or a wait is still in progress.
int CSerialPortqv5PortEvents::monitPortEvtBegin() {
  if (m_evtMonitorRunning.load() || m_evtWaitBusy.load()) return 0;
  // A monitor switched off earlier has left its loop (or does so within one slice).
  if (m_monitor.joinable()) m_monitor.join();
  // Set before the thread starts: with the flag still 0 the loop would make one empty pass and
  // end.
  m_evtMonitorRunning = 1;
  m_evtWaitBusy = 0;
  m_monitor = std::thread([this] { monitorLoop(); });
  return 1;
}

int CSerialPortqv5PortEvents::monitPortEvtEnd() {
  stopMonitorThread();
  return 1;
}

// Does not stop anything. Returns 1 when no monitor thread remains, 0 while the monitor is
// switched on or when the monitor thread itself asks.
int CSerialPortqv5PortEvents::monitPortEvtJoin() {
  if (m_evtMonitorRunning.load()) return 0;
  if (m_monitor.joinable() && m_monitor.get_id() != std::this_thread::get_id()) m_monitor.join();
  return m_monitor.joinable() ? 0 : 1;
}

// Sleeps one slice, but a stop request wakes it early through the condition variable.
void CSerialPortqv5PortEvents::idleSlice() {
  std::unique_lock lock(m_monitorMutex);
  m_monitorCv.wait_for(lock, std::chrono::milliseconds(std::max<DWORD>(m_evtWaitSlice, 1)),
                       [this] { return m_evtMonitorRunning.load() == 0; });
}

void CSerialPortqv5PortEvents::monitorLoop() {
  // Message boxes cannot be shown from this thread: their texts go to the event text.
  CHeldMessages held;
  do {
    DWORD events = 0;
    if (waitCommEvtX(&events)) {
      // Any reported event leads to a read, not just received characters; with an empty queue that
      // read simply returns 0. A wait can also end with no event, for instance when the event mask
      // is changed, and then only the event text is kept short.
      if (events) readPort2string();
      else checkPortEvt();
    } else if (m_evtMonitorRunning.load()) {
      // Nothing was waited for (closed port, failed call): do not spin.
      idleSlice();
    }
    for (const CString& text : held.TakeTexts()) appendEventText(text);
  } while (m_evtMonitorRunning.load());
}

// Makes one wait for a port event on the monitor's own block, separate from the read block, so
// waiting does not hold up reads. Returns 1 when the wait ended, with the events in `events` and
// m_receivedEvts; 0 when it was refused, failed or was stopped.
int CSerialPortqv5PortEvents::waitCommEvtX(DWORD* events) {
  if (events) *events = 0;
  HANDLE h = m_hCom.load();
  if (h == INVALID_HANDLE_VALUE) return refused("Waiting for NULL communication event");
  if (!m_evtMonitorRunning.load() || m_evtWaitBusy.load()) return 0;
  if (!m_olEvtWait.hEvent) {
    m_olEvtWait.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!m_olEvtWait.hEvent) return refused("Error in: create waiting port event ");
  }
  HANDLE ev = m_olEvtWait.hEvent;
  // The block is cleared for the new wait, but its event handle is carried over, since losing it
  // would leak it.
  m_olEvtWait = OVERLAPPED{};
  m_olEvtWait.hEvent = ev;
  m_receivedEvts = 0;
  m_evtWaitResult = 0;
  int result = 0;
  if (WaitCommEvent(h, &m_evtWaitResult, &m_olEvtWait)) {
    result = 1;
  } else if (GetLastError() == ERROR_IO_PENDING) {
    // Tells stopMonitorThread that there is a wait to cancel.
    m_evtWaitBusy = 1;
    result = waitCommEvtHandleSignal(m_evtWaitSlice);
    // A wait that did not end is cancelled before the block is used again.
    if (!result) cancelOverlapped(h, m_olEvtWait);
    m_evtWaitBusy = 0;
  }
  SetEvent(ev);
  if (result) {
    m_receivedEvts = m_evtWaitResult;
    if (events) *events = m_evtWaitResult;
  }
  return result;
}

// Has no time limit: it goes on slice by slice until the event comes, the monitor is switched off
// or the port closes. It watches the monitor flag rather than the read stop request, so stopping a
// read does not end the monitoring.
int CSerialPortqv5PortEvents::waitCommEvtHandleSignal(DWORD ms) {
  while (m_evtMonitorRunning.load() && isSerialPortOpening()) {
    const DWORD w = WaitForSingleObject(m_olEvtWait.hEvent, ms);
    if (w == WAIT_OBJECT_0) {
      DWORD n = 0;
      if (GetOverlappedResult(m_hCom.load(), &m_olEvtWait, &n, FALSE)) {
        setLastErr(CString("Wait event ok \n"));
        return 1;
      }
      if (GetLastError() == ERROR_IO_INCOMPLETE) setLastErr(CString("Wait event is still pending"));
      else setLastErr(errText("waitWriteResult2End results error:%d\n"));
      return 0;
    }
    if (w != WAIT_TIMEOUT) {
      // A wait that cannot be made now would fail again at once.
      setLastErr(CString("Wait Event failed \n"));
      return 0;
    }
  }
  return 0;
}

int CSerialPortqv5PortEvents::checkPortEvt() {
  if (!isSerialPortOpening() || !m_evtMonitorRunning.load()) return 0;
  limitEventText(1024);
  return 1;
}

// ---- stoppable overlapped reads

CSerialPortqv6ReadOL::CSerialPortqv6ReadOL() {
  // Replaces the slice of 100 set by the read layer's constructor.
  m_readWaitSlice = 160;
  m_readStopRequest = 0;
}

CSerialPortqv6ReadOL::~CSerialPortqv6ReadOL() {
  // The monitor thread reads through the read block too: it is joined before the block goes.
  stopMonitorThread();
  // Stop, wake (cancel), then the read event goes; the port closes in the base.
  m_readStopRequest = 1;
  cancelPendingRead();
  readEventHandleClose();
}

void CSerialPortqv6ReadOL::endStoppedRead() {
  cancelPendingRead();
  clearReadErr();
  purgeComRead();
}

// Waits without a time limit, looking for a stop or a closed port after each slice. On 1 the read
// has ended and `count` is its size, which may be 0 if the port's timeouts ended it. On 0 the read
// has been cancelled and `count` is 0.
int CSerialPortqv6ReadOL::waitReadOLTimedR(DWORD ms, DWORD& count) {
  count = 0;
  while (isSerialPortOpening() && m_olRead.hEvent && !isStopRequested()) {
    const DWORD w = WaitForSingleObject(m_olRead.hEvent, std::max<DWORD>(ms, 1));
    if (w == WAIT_TIMEOUT) continue;
    DWORD n = 0;
    if (w == WAIT_OBJECT_0 && GetOverlappedResult(m_hCom.load(), &m_olRead, &n, FALSE)) {
      count = n;
      return 1;
    }
    // A failed or cancelled read: signalled again at once, so waiting on would spin.
    break;
  }
  endStoppedRead();
  count = 0;
  return 0;
}

// Reads m_bytesToRead bytes into the receive store, so that count must be set beforehand. The
// claim is held from before the event is opened until after it is closed, which keeps other
// claimants off the block throughout.
int CSerialPortqv6ReadOL::readSerialPortDefault() {
  if (!isSerialPortOpening() || !claimReadBlock()) return 0;
  HANDLE h = m_hCom.load();
  if (!readEventHandleOpen()) {
    m_readBusy = 0;
    return 0;
  }
  const DWORD n = m_bytesToRead.load();
  m_readBuff.assign(n, 0);
  DWORD got = 0;
  bool ok = true;
  if (ReadFile(h, m_readBuff.data(), n, &got, &m_olRead)) {
  } else if (GetLastError() == ERROR_IO_PENDING) {
    ok = waitReadOLTimedR(16, got) == 1;
  } else {
    got = 0;
    ok = false;
    clearReadErr();
    purgeComRead();
  }
  if (ok && got > 0) {
    // Consumers take bytes from the store under this same lock. putData stores all or nothing, so
    // a full store makes the call return 0 and m_bytesRead 0.
    std::lock_guard lock(m_textMutex);
    if (!m_readDataSet.putData(m_readBuff.data(), got)) ok = false;
  }
  m_bytesRead = ok ? got : 0;
  // The block's event goes while the claim is still held.
  const int closed = readEventHandleClose();
  m_readBusy = 0;
  return ok && closed ? 1 : 0;
}

// One step of polling a read in flight, waiting at most one slice: 0 no read, 1 finished, 2 ended
// in error, 3 still running, -1 the wait itself failed. After 3 and -1 the busy flag stays set, so
// the caller can ask again.
int CSerialPortqv6ReadOL::waitReadOLTimedR() {
  if (!m_readBusy.load()) return 0;
  const DWORD w = WaitForSingleObject(m_olRead.hEvent, m_readWaitSlice);
  if (w == WAIT_TIMEOUT) return 3;
  if (w != WAIT_OBJECT_0) return -1;
  if (finishRead(false)) return 1;
  clearReadErr();
  m_readBusy = 0;
  return 2;
}

int CSerialPortqv6ReadOL::getReadOLTimedR() { return waitReadOLTimedR(); }

// Fetches the result without waiting and drops the busy flag only when the read counts as done.
// With `clearedCounts` a failed result also counts, provided clearReadErr succeeds.
bool CSerialPortqv6ReadOL::finishRead(bool clearedCounts) {
  DWORD n = 0;
  const bool done = GetOverlappedResult(m_hCom.load(), &m_olRead, &n, FALSE) || (clearedCounts && clearReadErr());
  if (done) {
    m_bytesRead = n;
    m_readBusy = 0;
  }
  return done;
}

// Asks about the read without waiting at all: 1 finished, 2 still in flight and still busy, 0 no
// read or one that failed.
int CSerialPortqv6ReadOL::getReadOLInfo() {
  if (!m_readBusy.load()) return 0;
  if (finishRead(false)) return 1;
  if (GetLastError() == ERROR_IO_INCOMPLETE) {
    m_readBusy = 1;
    return 2;
  }
  clearReadErr();
  m_readBusy = 0;
  return 0;
}

// Waits with no deadline; a stop request, a closed port or an error cancels the read and frees the
// flag.
int CSerialPortqv6ReadOL::getReadOLInfo2End() {
  if (!m_readBusy.load()) return 0;
  if (waitEventSliced(m_olRead.hEvent, m_readWaitSlice, INFINITE, true) == WAIT_OBJECT_0 && finishRead(false))
    return 1;
  cancelPendingRead();
  clearReadErr();
  m_readBusy = 0;
  return 0;
}

// Waits a single slice. A 0 from the timeout leaves the read in flight and the flag set, unlike
// waitReadOL2EndR, which cancels it.
int CSerialPortqv6ReadOL::getReadOL2EndR() {
  if (!m_readBusy.load()) return 0;
  if (WaitForSingleObject(m_olRead.hEvent, m_readWaitSlice) != WAIT_OBJECT_0) return 0;
  return finishRead(true) ? 1 : 0;
}

int CSerialPortqv6ReadOL::waitReadOL2EndR(DWORD limitMs) {
  if (!m_readBusy.load()) return 0;
  if (waitEventSliced(m_olRead.hEvent, m_readWaitSlice, limitMs, true) != WAIT_OBJECT_0) {
    // Stopped, closed or out of time: the read is ended, not left in flight.
    cancelPendingRead();
    m_readBusy = 0;
    return 0;
  }
  return finishRead(true) ? 1 : 0;
}

int CSerialPortqv6ReadOL::checkReadLoop() {
  if (isSerialPortOpening() && m_readBusy.load()) return waitReadOL2EndR() == 1 ? 1 : 0;
  return 0;
}

// Waits until a character arrives, without reading it. The wait runs on the read block, which is
// why it needs the read claim. Returns 0 when the mask lacks EV_RXCHAR, another read holds the
// block, the limit passes, or the port is closed or stopped.
int CSerialPortqv6ReadOL::waitComCharOL(DWORD limitMs) {
  DWORD mask = 0;
  if (!getEvtMask(&mask)) return 0;
  if (!(mask & EV_RXCHAR)) return refused("EV_RXCHAR has not been set \n");
  if (!claimReadBlock()) return 0;
  // Drops the claim on every return below. It is declared only after the claim succeeded, so a
  // refused call cannot clear another reader's flag.
  struct Release {
    std::atomic<DWORD>& busy;
    ~Release() { busy = 0; }
  } release{m_readBusy};
  if (!readEventHandleOpen()) return 0;
  const uint64_t deadline = deadlineAfter(limitMs);
  // Other events in the mask also end a wait, so the loop waits again; the deadline is fixed
  // beforehand, so they do not extend the limit.
  while (isSerialPortOpening() && !isStopRequested()) {
    const uint64_t now = afx::clock().nowUs();
    if (now >= deadline) return 0;
    HANDLE h = m_hCom.load();
    m_rxWaitEvents = 0;
    if (!WaitCommEvent(h, &m_rxWaitEvents, &m_olRead)) {
      if (GetLastError() != ERROR_IO_PENDING) {
        AfxMessageBox(errText("Wait com evt err:%d \n"));
        return 0;
      }
      const DWORD left = deadline == UINT64_MAX ? INFINITE : static_cast<DWORD>((deadline - now + 999) / 1000);
      DWORD n = 0;
      if (waitEventSliced(m_olRead.hEvent, m_readWaitSlice, left, true) != WAIT_OBJECT_0 ||
          !GetOverlappedResult(h, &m_olRead, &n, FALSE)) {
        // The pending wait would otherwise complete later into m_olRead and m_rxWaitEvents, after
        // the claim is gone.
        cancelPendingRead();
        return 0;
      }
    }
    if (m_rxWaitEvents & EV_RXCHAR) return 1;
  }
  return 0;
}
