// Serial triggers: byte, text and line-pulse sends on the write block, the settings record, the
// method choice, the self-test and the reads of numbers the other system sends.
#include "SerialPortqv5trigger.h"

#include "SerialPortParamRecord.h"

#include "afx/Archive.h"
#include "afx/Clock.h"
#include "afx/MessageBox.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace {

CString fmt(const char* format, auto... args) { return CString::Formatted(CString(format), args...); }

// Keeps one byte per character by cutting each to its low 8 bits: 'A' gives 0x41, and so does
// U+0141, whose high byte is lost. The result therefore has as many bytes as the text has
// characters.
std::string lowBytes(const CString& text) {
  std::string bytes;
  bytes.reserve(static_cast<size_t>(text.GetLength()));
  for (int i = 0; i < text.GetLength(); ++i) bytes.push_back(static_cast<char>(text[i] & 0xFF));
  return bytes;
}

// Waits for a block that was cancelled to be free again (bounded: the port layer ends a cancelled
// operation at once); false when it is still in flight.
bool waitBlockFree(HANDLE port, OVERLAPPED& ov, DWORD limitMs) {
  // The test reads the block's status only, so a zeroed block that never carried an operation
  // counts as free and returns without a wait.
  if (HasOverlappedIoCompleted(&ov)) return true;
  // CancelIoEx only asks for the end of the operation. The block and its buffer belong to the
  // driver until the status changes, hence the wait on the event and the second test.
  CancelIoEx(port, &ov);
  if (ov.hEvent) WaitForSingleObject(ov.hEvent, limitMs);
  return HasOverlappedIoCompleted(&ov);
}

// Guards the process-wide dialog hooks. Users copy them under the lock and call the copy after
// releasing it.
std::mutex g_hookMutex;
// A function-local static is built on first use, so hooks can be installed from another file's
// static initialiser whatever the initialisation order.
CSerialPortqv6trigx::DialogHooks& hooks() {
  static CSerialPortqv6trigx::DialogHooks h;
  return h;
}

}  // namespace

// --- sending primitives ---

CSerialPortqv5trigger::CSerialPortqv5trigger() {
  setLastErr(CString("init CSerialPortqv5trigger \n"));
  m_olWrite = OVERLAPPED{};
}

CSerialPortqv5trigger::~CSerialPortqv5trigger() {
  HANDLE h = m_hCom.load();
  if (h != INVALID_HANDLE_VALUE && !waitBlockFree(h, m_olWrite, 1000)) return;  // never free a block in flight
  if (m_olWrite.hEvent) CloseHandle(m_olWrite.hEvent);
  m_olWrite.hEvent = nullptr;
}

// Gives the write block a fresh event and a zeroed state for one send. The caller must hold
// m_trigBusy, because the old event is closed and the whole block overwritten here.
int CSerialPortqv5trigger::initTrigEvt() {
  // A block still in flight (an earlier write that would not end) is not reused.
  if (!HasOverlappedIoCompleted(&m_olWrite)) {
    setLastErr(CString("Initialize trigger event error\n"));
    return 0;
  }
  if (m_olWrite.hEvent) CloseHandle(m_olWrite.hEvent);
  m_olWrite = OVERLAPPED{};
  // Manual reset, initially unsignalled: the signal that ends the write stays set after the wait
  // in waitTrig2SendEnd.
  m_olWrite.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!m_olWrite.hEvent) {
    showErr(fmt("Create write ol evt err:%d \n", static_cast<int>(GetLastError())));
    setLastErr(CString("Initialize trigger event error\n"));
    return 0;
  }
  return 1;
}

// Returns 1 when there is no event to close. With a write still in flight it returns 0 and keeps
// the event; initTrigEvt then refuses new sends until that write has ended.
int CSerialPortqv5trigger::closeTrigEvt() {
  HANDLE ev = m_olWrite.hEvent;
  if (!ev) return 1;
  if (!HasOverlappedIoCompleted(&m_olWrite)) return 0;  // kept: the block still signals it
  m_olWrite.hEvent = nullptr;
  if (!CloseHandle(ev)) {
    setLastErr(CString("Close send trigger handle error \n"));
    return 0;
  }
  return 1;
}

// Clears a failed or late write out of the port so that the block can be used again. Only the
// transmit side is purged; bytes already received stay queued.
void CSerialPortqv5trigger::abortTriggerWrite() {
  HANDLE h = m_hCom.load();
  DWORD errors = 0;
  COMSTAT stat{};
  // Comes first because, with fAbortOnError set, the driver refuses further reads and writes after
  // a line error until ClearCommError is called.
  ClearCommError(h, &errors, &stat);
  PurgeComm(h, PURGE_TXABORT | PURGE_TXCLEAR);
  waitBlockFree(h, m_olWrite, 1000);
}

// Needs the m_trigBusy claim and a successful initTrigEvt. The write either completes at once or
// is waited for in waitTrig2SendEnd; a failure of either kind goes through abortTriggerWrite, so
// the block is normally free on return.
int CSerialPortqv5trigger::writeTriggerBytes(const std::string& bytes, DWORD sendTimeMs) {
  HANDLE h = m_hCom.load();
  // The bytes are copied into a member because the driver may still read them after WriteFile has
  // returned with the write pending.
  m_trigBuff.assign(bytes.begin(), bytes.end());
  DWORD put = 0;
  int result = 0;
  if (WriteFile(h, m_trigBuff.data(), static_cast<DWORD>(m_trigBuff.size()), &put, &m_olWrite)) {
    result = 1;
  } else if (GetLastError() == ERROR_IO_PENDING) {
    // Replaces the stored send time, which waitTrig2SendEnd takes as the lower bound of its wait.
    m_trigSendTime = sendTimeMs;
    result = waitTrig2SendEnd();
    if (!result) abortTriggerWrite();
  } else {
    setLastErr(fmt("Send trigger to serial port failed without wait: %d \n", static_cast<int>(GetLastError())));
    abortTriggerWrite();
  }
  // A completed write may only mean that the driver has taken the bytes; the flush returns once
  // they have been transmitted.
  if (result && !FlushFileBuffers(h)) {
    setLastErr(CString("flush serial port error \n"));
    result = 0;
  }
  return result;
}

// Sends the value as one raw byte, not as digits: 65 goes out as 0x41, 300 as 0x2C (44) and -1 as
// 0xFF. Returns 0 at once, without queuing, while another send holds the block.
int CSerialPortqv5trigger::writeTriggerNumber(int value) {
  DWORD idle = 0;
  if (!m_trigBusy.compare_exchange_strong(idle, 1)) return 0;
  int result = 0;
  if (initTrigEvt()) {
    result = writeTriggerBytes(std::string(1, static_cast<char>(value & 0xFF)), 10);
    if (!closeTrigEvt()) result = 0;
  }
  // Released only after the event is closed, since the next sender may rebuild the block as soon
  // as the flag is 0.
  m_trigBusy = 0;
  return result;
}

int CSerialPortqv5trigger::sendString2SP(const CString& text) {
  // The write block serves one trigger at a time.
  DWORD idle = 0;
  if (!m_trigBusy.compare_exchange_strong(idle, 1)) return 0;
  int result = 0;
  if (initTrigEvt()) {
    result = writeTriggerBytes(lowBytes(text), 20);
    if (!closeTrigEvt()) result = 0;
  }
  // Set while the claim is still held, so the outcome text of this send cannot land among the
  // texts of the next one.
  setLastErr(CString(result ? "Send trigger ok" : "Send trigger error"));
  m_trigBusy = 0;
  return result;
}

// Drives a line low, high, then low again, where `low` and `high` are EscapeCommFunction codes.
// The first low makes sure there is a rising edge even if the line was left high. The caller is
// blocked for the pulse width; the write block is not used.
int CSerialPortqv5trigger::pulseLine(DWORD low, DWORD high) {
  HANDLE h = m_hCom.load();
  if (!EscapeCommFunction(h, low) || !EscapeCommFunction(h, high)) return 0;
  // Held for the pulse width: back-to-back line calls make a pulse too short for a receiver to see.
  afx::Clock& clk = afx::clock();
  clk.preciseSleepUntilUs(clk.nowUs() + uint64_t(m_pulseWidthMs) * 1000);
  return EscapeCommFunction(h, low) ? 1 : 0;
}

// Values 1 and 2 become pulses on DTR and RTS and send no data. Other values go out as decimal
// text: 0 as "0", 12 as the two bytes 0x31 0x32.
int CSerialPortqv5trigger::sendPulse2SP(int value) {
  if (!isSerialPortOpening()) return 0;
  // The sends' results are passed on: a pulse or text that failed is not reported as sent.
  switch (value) {
    case 0: return sendString2SP(CString("0"));
    case 1: return pulseLine(CLRDTR, SETDTR);
    case 2: return pulseLine(CLRRTS, SETRTS);
    default: return sendString2SP(fmt("%d", value));
  }
}

int CSerialPortqv5trigger::waitTrig2SendEnd() {
  // Never shorter than the bytes need on the line at the stored rate (a slow line would
  // otherwise lose every trigger of more than a few bytes).
  const DWORD baud = std::max<DWORD>(m_dcb.BaudRate, 1);
  // Counts 11 bit times a byte, plus 1 ms for the rounding. One byte at 9600 baud needs 11000 /
  // 9600 + 1 = 2 ms, so a 10 ms send time decides; 20 bytes at 300 baud need 734 ms, which
  // replaces a 20 ms send time. The 64-bit product cannot wrap for long texts, and a stored rate
  // of 0 is raised to 1 to avoid dividing by zero.
  const DWORD lineMs = static_cast<DWORD>(uint64_t(m_trigBuff.size()) * 11 * 1000 / baud + 1);
  const DWORD limit = std::max(m_trigSendTime, lineMs);
  // On a timeout the write is still in flight; the caller must abort it before the block or
  // m_trigBuff is touched again.
  if (WaitForSingleObject(m_olWrite.hEvent, limit) != WAIT_OBJECT_0) {
    setLastErr(fmt("waitTrig2SendEnd failed: written size:%d error:%d \n", 0, static_cast<int>(GetLastError())));
    return 0;
  }
  DWORD n = 0;
  if (GetOverlappedResult(m_hCom.load(), &m_olWrite, &n, FALSE)) {
    setLastErr(CString("waitTrig2SendEnd ok \n"));
    return 1;
  }
  const DWORD err = GetLastError();
  setLastErr(err == ERROR_IO_INCOMPLETE ? CString("Writing is still pending")
                                        : fmt("waitWriteResult2End results error:%d\n", static_cast<int>(err)));
  return 0;
}

int CSerialPortqv5trigger::setTrigSendTime(DWORD ms) {
  if (ms == 0) {
    AfxMessageBox("Sending trigger to other system may need more than 10 ms");
    ms = 10;
  }
  m_trigSendTime = ms;
  return 1;
}

// A width of 0 or above the maximum is refused and the old width stays. The cap also bounds how
// long pulseLine blocks its caller.
int CSerialPortqv5trigger::setPulseWidth(DWORD ms) {
  if (ms == 0 || ms > kMaxPulseWidthMs) return 0;
  m_pulseWidthMs = ms;
  return 1;
}

// Tries the default port first, which leaves m_portAddress as it was, then COM1 to COM4 until one
// opens. COM1 and COM3 set 0xF8, COM2 and COM4 set 0xE8.
int CSerialPortqv5trigger::openTrigSerialPortStd() {
  if (openComDefORW()) return 1;
  static const char* const kNames[] = {"COM1", "COM2", "COM3", "COM4"};
  for (int i = 0; i < 4; ++i) {
    if (!openComORW(CString(kNames[i]))) continue;
    m_portAddress = (i % 2 == 0) ? 0xF8 : 0xE8;
    return 1;
  }
  showErr(CString("Failed try to open all default serail port"));
  return 0;
}

// Returns -1 on a closed port, 0 after a message when a step fails, and 1 when all are done. The
// steps are not rolled back: if the timeouts fail, the new line settings are already in force.
int CSerialPortqv5trigger::initTrigSerialStdSend() {
  if (!isSerialPortOpening()) return -1;
  HANDLE h = m_hCom.load();
  m_dcb = DCB{};
  // GetCommState requires the structure's length to be set beforehand. Reading the current state
  // first keeps the driver's values in the fields not assigned below.
  m_dcb.DCBlength = 28;
  if (!GetCommState(h, &m_dcb)) return AfxMessageBox("Get current serial setting error!"), 0;
  m_dcb.BaudRate = CBR_9600;
  m_dcb.fOutxCtsFlow = 0;
  m_dcb.fOutxDsrFlow = 0;
  m_dcb.fDtrControl = 0;
  m_dcb.fDsrSensitivity = 0;
  m_dcb.fOutX = 0;
  m_dcb.fInX = 0;
  m_dcb.fNull = 0;
  m_dcb.fRtsControl = 0;
  m_dcb.fBinary = 1;
  m_dcb.fTXContinueOnXoff = 1;
  m_dcb.fAbortOnError = 1;
  m_dcb.ByteSize = 8;
  m_dcb.Parity = NOPARITY;
  m_dcb.StopBits = ONESTOPBIT;
  if (!SetCommState(h, &m_dcb)) return AfxMessageBox("Set Serial port error!"), 0;
  if (!GetCommTimeouts(h, &m_commTimeOuts)) return AfxMessageBox("Get communication time error!"), 0;
  // Once a first byte has come, a gap of 10 ms ends a read. There is no total read limit, so a
  // read that receives nothing stays pending until it is cancelled. Writes get 10 ms per byte, so
  // 3 bytes may take 30 ms.
  m_commTimeOuts = COMMTIMEOUTS{10, 0, 0, 10, 0};
  if (!SetCommTimeouts(h, &m_commTimeOuts)) return AfxMessageBox("Set communication time error!"), 0;
  DWORD mask = 0;
  if (!GetCommMask(h, &mask)) return AfxMessageBox("Get CommMask error!"), 0;
  if (!SetCommMask(h, EV_RXCHAR | EV_TXEMPTY)) return AfxMessageBox("Set CommMask error!"), 0;
  m_evtMask = EV_RXCHAR | EV_TXEMPTY;
  m_receivedEvts = 0;
  m_commErrors = 0;
  m_modemStat = 0;
  m_inQueueSize = 2048;
  m_outQueueSize = 2048;
  return 1;
}

int CSerialPortqv5trigger::initTrigSerialStdReceive() { return initTrigSerialStdSend(); }

int CSerialPortqv5trigger::initTriggeringDBC() {
  DCB out{};
  const int result = getDCB(&out);
  m_dcb.fOutxCtsFlow = 0;
  m_dcb.fOutxDsrFlow = 0;
  m_dcb.fDtrControl = 0;
  m_dcb.fDsrSensitivity = 0;
  m_dcb.fRtsControl = 0;
  return result;
}

int CSerialPortqv5trigger::sendByte2SPPin(int) { return 0; }
int CSerialPortqv5trigger::testTrig2Pin() { return 1; }

// --- settings record ---

void CSerialPortqv6TrigFile::serializeTrig20140821(CArchive& ar) {
  // Members and record fields are paired by position in the two ties; a new field must go into the
  // same place in both.
  exchangeSerialRecord(ar, serializeSerialTriggerRecord, [this](SerialTriggerRecord& r) {
    return std::pair(std::tie(m_currentPortName, m_evtMask, m_dcb, m_commTimeOuts, m_inQueueSize, m_outQueueSize,
                              m_trigSendTime),
                     std::tie(r.portName, r.eventMask, r.dcb, r.timeouts, r.inQueue, r.outQueue, r.sendTimeMs));
  });
}

int CSerialPortqv6TrigFile::serializeTrig(CArchive& ar) {
  return serializeSerialPortParam(ar, kSerialTriggerRecordVersion, "CSerialPortqv6TrigFile error!",
                                  [this](CArchive& a) { serializeTrig20140821(a); });
}

// --- method choice ---

CSerialPortqv6trigx::CSerialPortqv6trigx() = default;
CSerialPortqv6trigx::~CSerialPortqv6trigx() = default;

// Replaces the hooks for all objects in the process. A dialog already running keeps the copy it
// started with.
void CSerialPortqv6trigx::setDialogHooks(DialogHooks h) {
  std::lock_guard lock(g_hookMutex);
  hooks() = std::move(h);
}

// The method decides what goes on the line: 65 is the text "65" as serial data, but the single
// byte 0x41 by default. The pulse method differs from serial data only for 1 and 2, which pulse a
// line.
int CSerialPortqv6trigx::sendTrig2SPP(int value) {
  switch (m_trigMethod) {
    case kMethodPulse: return sendPulse2SP(value);
    case kMethodSerialData: return sendString2SP(fmt("%d", value));
    default: return writeTriggerNumber(value);
  }
}

int CSerialPortqv6trigx::showSpTrigDiag() {
  DialogHooks h;
  {
    // The lock covers only the copy, so a hook that itself calls setDialogHooks does not deadlock.
    std::lock_guard lock(g_hookMutex);
    h = hooks();
  }
  if (!h.triggerDiagnosis) return 0;
  // The dialog edits local copies, so anything but IDOK leaves the trigger settings unchanged.
  WORD address = m_portAddress;
  DWORD trigger = m_triggerValue;
  int method = m_trigMethod;
  if (h.triggerDiagnosis(*this, address, trigger, method) != IDOK) return 0;
  m_portAddress = address;
  m_triggerValue = trigger;
  m_trigMethod = method;
  return 1;
}

int CSerialPortqv6trigx::openTrigSerialPortPro() {
  DialogHooks h;
  {
    std::lock_guard lock(g_hookMutex);
    h = hooks();
  }
  // The hook works on this object directly; unlike in showSpTrigDiag, nothing is restored here
  // when it does not return IDOK.
  return h.portSetup && h.portSetup(*this) == IDOK ? 1 : 0;
}

// Sends 0 to 99 by the chosen method and stops at the first failure. The number shown is what was
// left, the failed one included: a failure at 3 shows 97, a full pass shows 0.
int CSerialPortqv6trigx::testTrig2Pin() {
  for (int i = 0; i < 100; ++i) {
    if (sendTrig2SPP(i)) continue;
    AfxMessageBox("Errors in triggering!, Please check serial port connection!!");
    showErr(fmt("Port:%s test %d /100 trigger error \n", m_currentPortName, 100 - i));
    return 0;
  }
  showErr(fmt("Port:%s test %d /100 trigger ok \n", m_currentPortName, 0));
  return 1;
}

// Sends first, first + step and so on: 10, 5, 3 gives 10, 15, 20. Returns the number of successful
// sends; afterSend is called for failed ones too. A count of 0 or less sends nothing.
int CSerialPortqv6trigx::sendPulseSeries(int first, int step, int count, DWORD intervalMs,
                                         const std::function<void(int index, int value)>& afterSend) {
  afx::Clock& clk = afx::clock();
  int sent = 0;
  for (int k = 0; k < count; ++k) {
    const int value = first + k * step;
    // Taken before the send, so the time of the send and of afterSend counts towards the interval:
    // with 100 ms and 5 ms spent on both, 95 ms are slept.
    const uint64_t sentAt = clk.nowUs();
    // A failed send is in the port's log; the series goes on.
    if (sendPulse2SP(value)) ++sent;
    if (afterSend) afterSend(k, value);
    // The interval is counted from each send, the last one's too.
    clk.preciseSleepUntilUs(sentAt + uint64_t(intervalMs) * 1000);
  }
  return sent;
}

// Reads up to `n` bytes into m_trigReadBuff and returns how many came. -1 means that the block was
// still in flight or got no event, so no read was started. The caller must hold m_readBusy.
int CSerialPortqv6trigx::readOnReadBlock(DWORD n, DWORD sliceMs, DWORD limitMs) {
  HANDLE h = m_hCom.load();
  if (!HasOverlappedIoCompleted(&m_olRead)) return -1;
  if (m_olRead.hEvent) CloseHandle(m_olRead.hEvent);
  m_olRead = OVERLAPPED{};
  m_olRead.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!m_olRead.hEvent) return -1;
  m_trigReadBuff.assign(n, 0);
  DWORD got = 0;
  bool ok = ReadFile(h, m_trigReadBuff.data(), n, &got, &m_olRead);
  if (!ok && GetLastError() == ERROR_IO_PENDING) {
    ok = readWait2end(sliceMs, limitMs) != 0;
    // A read that did not complete was cancelled; what came before it ended still counts.
    if (!waitBlockFree(h, m_olRead, 1000)) return 0;  // block and buffer stay this object's
    // For a pending read the count from ReadFile is not valid; the block's InternalHigh holds the
    // bytes transferred, also after a cancel. If 2 of 4 bytes came before the limit, this gives 2.
    got = static_cast<DWORD>(m_olRead.InternalHigh);
  }
  // An unfinished read also drops what is still queued, so late bytes of this number are not taken
  // for the start of the next.
  if (!ok) {
    DWORD errors = 0;
    COMSTAT stat{};
    ClearCommError(h, &errors, &stat);
    PurgeComm(h, PURGE_RXABORT | PURGE_RXCLEAR);
  }
  CloseHandle(m_olRead.hEvent);
  m_olRead.hEvent = nullptr;
  return static_cast<int>(std::min(got, n));
}

// Reads up to 4 bytes, lowest first: 2C 01 00 00 gives 300, and so does 2C 01 alone, since missing
// bytes count as 0. 0 is also returned when nothing came or another read holds the block, and -1
// on a closed port or an unusable block.
int CSerialPortqv6trigx::readTriggerNumber(int timeoutMs) {
  if (!isSerialPortOpening()) return -1;
  DWORD idle = 0;
  if (!m_readBusy.compare_exchange_strong(idle, 1)) return 0;
  // Bounded: a read without a time limit hangs the caller when the other system sends nothing.
  const DWORD limit = timeoutMs > 0 ? static_cast<DWORD>(timeoutMs) : kDefaultReadTriggerMs;
  const int got = readOnReadBlock(4, std::min<DWORD>(limit, 100), limit);
  uint32_t v = 0;
  for (int i = 0; i < got; ++i) v |= uint32_t(m_trigReadBuff[size_t(i)]) << (8 * i);
  m_readBusy = 0;
  return got < 0 ? -1 : static_cast<int>(v);
}

// Collects the text that is already queued and returns the number at its start; it does not wait
// for a first byte. Text without a leading number gives ten times its length, so "abc" gives 30.
// An empty queue, a closed port or a busy read block gives 0.
int CSerialPortqv6trigx::getTriggerNumber(int) {
  HANDLE h = m_hCom.load();
  if (h == INVALID_HANDLE_VALUE) return 0;
  DWORD idle = 0;
  if (!m_readBusy.compare_exchange_strong(idle, 1)) return 0;
  // Bounded, so a sender that never pauses cannot hold the caller.
  afx::Clock& clk = afx::clock();
  const uint64_t until = clk.nowUs() + uint64_t(kDefaultReadTriggerMs) * 1000;
  std::string text;
  int result = 0;
  while (clk.nowUs() < until && text.size() < 4096) {
    DWORD errors = 0;
    COMSTAT stat{};
    if (!ClearCommError(h, &errors, &stat) || stat.cbInQue == 0) break;
    // Asks for no more than is queued, so the read need not wait for bytes yet to come.
    const int got = readOnReadBlock(std::min<DWORD>(stat.cbInQue, 4096), 20, 1000);
    if (got <= 0) break;
    text.append(reinterpret_cast<const char*>(m_trigReadBuff.data()), size_t(got));
    int parsed = 0;
    // Parses the whole text again after each read, because a number may arrive in parts: "1"
    // followed by "23" gives 1, then 123.
    result = std::sscanf(text.c_str(), "%d", &parsed) == 1 ? parsed : static_cast<int>(text.size()) * 10;
  }
  m_readBusy = 0;
  return result;
}

int CSerialPortqv6trigx::getTriggerNumberX(int) { return 0; }
