// The second serial-port family's base, query and settings layers, and its byte stores.
#include "SerialPortqv.h"

#include "acquisition/ports/serial_port/SerialDcbDefaults.h"

#include "afx/Clock.h"
#include "afx/MessageBox.h"
#include "afx/ProfileSettings.h"

#include <algorithm>
#include <cstring>

namespace {

const char* const kProfileSection = "SERIAL_PORT_SET";
const char* const kProfileKey = "PORT_PARAM";

SerialPropertiesDialogOpener g_propertiesOpener = nullptr;

CString fmtErr(const char* fmt) { return CString::Formatted(CString(fmt), static_cast<int>(GetLastError())); }

// The texts the port's threads share are read, taken (read and emptied) and replaced under the
// port's text lock.
CString readText(std::mutex& lock, const CString& text) {
  std::lock_guard guard(lock);
  return text;
}

CString takeText(std::mutex& lock, CString& text) {
  std::lock_guard guard(lock);
  CString taken = text;
  text.Empty();
  return taken;
}

void writeText(std::mutex& lock, CString& text, const CString& value) {
  std::lock_guard guard(lock);
  text = value;
}

// One of the port's status words read by `read` into `kept` (and `out`): 0 without a port, or
// after `failure` with the error code when the port refuses; else 1.
int readStatusWord(HANDLE h, BOOL (*read)(HANDLE, LPDWORD), const char* failure, DWORD& kept, DWORD* out) {
  if (h == INVALID_HANDLE_VALUE) return 0;
  DWORD word = 0;
  if (!read(h, &word)) {
    AfxMessageBox(fmtErr(failure));
    return 0;
  }
  kept = word;
  if (out) *out = word;
  return 1;
}

}  // namespace

void setSerialPropertiesDialogOpener(SerialPropertiesDialogOpener opener) { g_propertiesOpener = opener; }

// ---- byte stores

CSPReadDataSet::CSPReadDataSet() : m_buff(kCapacity, 0) {}

int CSPReadDataSet::bookBuff(DWORD n) {
  if (static_cast<uint64_t>(n) + m_fill < m_capacity) return 1;
  AfxMessageBox("Read data set buff exhausted\n");
  return 0;
}

int CSPReadDataSet::putData(const BYTE* data, DWORD n) {
  if (static_cast<uint64_t>(n) + m_fill > m_capacity) return 0;
  DWORD tail = (m_head + m_fill) % m_capacity;
  const DWORD first = std::min(n, m_capacity - tail);
  std::memcpy(m_buff.data() + tail, data, first);
  std::memcpy(m_buff.data(), data + first, n - first);
  m_fill += n;
  return 1;
}

BYTE* CSPReadDataSet::getDataPt() {
  if (m_fill >= m_capacity) {
    AfxMessageBox("Serial port read in buffer has full\n");
    return nullptr;
  }
  return m_buff.data() + (m_head + m_fill) % m_capacity;
}

DWORD CSPReadDataSet::getRoomAtDataPt() const {
  if (m_fill >= m_capacity) return 0;
  const DWORD tail = (m_head + m_fill) % m_capacity;
  return tail >= m_head ? m_capacity - tail : m_head - tail;
}

DWORD CSPReadDataSet::takeData(BYTE* out, DWORD max) {
  const DWORD n = std::min(max, m_fill);
  const DWORD first = std::min(n, m_capacity - m_head);
  std::memcpy(out, m_buff.data() + m_head, first);
  std::memcpy(out + first, m_buff.data(), n - first);
  m_head = (m_head + n) % m_capacity;
  m_fill -= n;
  if (m_fill == 0) m_head = 0;
  return n;
}

CSPWriteDataSet::CSPWriteDataSet() : m_buff(kCapacity, 0) {}

DWORD CSPWriteDataSet::setData(const BYTE* data, DWORD n) {
  n = std::min(n, m_capacity);
  std::memcpy(m_buff.data(), data, n);
  return n;
}

// ---- base

CSerialPortqv::CSerialPortqv() {
  m_hardwareHandshaking = 0;
  m_writeDone = 0;
  m_digiTrackType = 0;
  m_evtWaitSlice = 100;
  initSerialPort();
  const CString name = afx::profile::getString(kProfileSection, kProfileKey, CString("COM1"));
  if (name.GetLength() == 4 || name.GetLength() == 5) m_currentPortName = name;
}

CSerialPortqv::~CSerialPortqv() {
  closeComDefORW();
  afx::profile::setString(kProfileSection, kProfileKey, m_currentPortName);
}

int CSerialPortqv::initSerialPort() {
  // An open port is closed rather than forgotten: its exclusive descriptor would stay taken.
  HANDLE h = m_hCom.exchange(INVALID_HANDLE_VALUE);
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  for (int i = 0; i < kPortNames; ++i) m_portNames[i].Format(CString("COM%d"), i + 1);
  m_currentPortName = "COM1";
  m_dcb = serial_dcb::portDefault();
  m_commTimeOuts = COMMTIMEOUTS{28800, 0, 0, 9600, 0};
  m_evtMask = 0x1FF;
  m_inQueueSize = 2048;
  m_outQueueSize = 2048;
  m_commErrors = 0;
  m_modemStat = 0;
  return 1;
}

int CSerialPortqv::openComORW(const CString& name) {
  if (!closeComDefORW()) {
    AfxMessageBox("Can't close opening port");
    return 0;
  }
  HANDLE h = CreateFileW(name.GetString(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                         FILE_FLAG_OVERLAPPED | FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    AfxMessageBox(CString::Formatted(CString("Open %s err: code:%d \n"), name, static_cast<int>(GetLastError())));
    return 0;
  }
  m_hCom = h;
  m_currentPortName = name;
  // A new opening by the owner starts without an old stop request.
  m_readStopRequest = 0;
  return 1;
}

int CSerialPortqv::openComDefORW() { return openComORW(CString(m_currentPortName)); }

int CSerialPortqv::openSelectCom(int index) {
  index = std::clamp(index, 0, kPortNames - 1);
  return openComORW(CString(m_portNames[index]));
}

int CSerialPortqv::closeComDefORW() {
  HANDLE h = m_hCom.exchange(INVALID_HANDLE_VALUE);
  if (h == INVALID_HANDLE_VALUE) return 1;
  if (!CloseHandle(h)) {
    AfxMessageBox(CString::Formatted(CString("CSerialPortqv::closeComDefORW: error:%d"),
                                     static_cast<int>(GetLastError())));
    return 0;
  }
  return 1;
}

int CSerialPortqv::closeComRead() {
  HANDLE h = m_hCom.load();
  if (h == INVALID_HANDLE_VALUE) return 1;
  purgeComRead();
  if (!CloseHandle(h)) {
    AfxMessageBox(fmtErr("Close com err:%d\n"));
    return 0;
  }
  m_hCom = INVALID_HANDLE_VALUE;
  return 1;
}

int CSerialPortqv::purgeComDefORW() {
  HANDLE h = m_hCom.load();
  if (h == INVALID_HANDLE_VALUE) return 0;
  if (!PurgeComm(h, PURGE_RXCLEAR | PURGE_TXCLEAR | PURGE_RXABORT | PURGE_TXABORT)) {
    AfxMessageBox(fmtErr("Purge serial port read err:%d \n"));
    return 0;
  }
  return 1;
}

int CSerialPortqv::purgeComRead() {
  HANDLE h = m_hCom.load();
  if (h == INVALID_HANDLE_VALUE) return 0;
  return PurgeComm(h, PURGE_RXCLEAR | PURGE_TXCLEAR | PURGE_RXABORT | PURGE_TXABORT) ? 1 : 0;
}

int CSerialPortqv::clearReadErr() {
  DWORD errors = 0;
  COMSTAT stat{};
  const BOOL ok = ClearCommError(m_hCom.load(), &errors, &stat);
  if (ok) {
    m_commErrors = errors;
    m_comStat = stat;
  }
  return ok ? 1 : 0;
}

DWORD CSerialPortqv::getReadInQueSize() {
  DWORD errors = 0;
  COMSTAT stat{};
  if (!ClearCommError(m_hCom.load(), &errors, &stat)) return 0;
  m_commErrors = errors;
  m_comStat = stat;
  return stat.cbInQue;
}

int CSerialPortqv::serialBreak() {
  HANDLE h = m_hCom.load();
  if (h == INVALID_HANDLE_VALUE) return -3;
  if (!SetCommBreak(h)) return -11;
  afx::clock().sleepForMs(m_breakDuration);
  if (!ClearCommBreak(h)) return -12;
  return 1;
}

int CSerialPortqv::serialFlush() {
  HANDLE h = m_hCom.load();
  if (h == INVALID_HANDLE_VALUE) return 0;
  if (!FlushFileBuffers(h)) {
    AfxMessageBox(fmtErr("Flush port buffers error:%d \n"));
    return 0;
  }
  return 1;
}

int CSerialPortqv::setSerialPortHandle(HANDLE handle) {
  if (!closeComDefORW()) return 0;
  m_hCom = handle;
  return handle != INVALID_HANDLE_VALUE && handle != nullptr ? 1 : 0;
}

int CSerialPortqv::stopCurrentReading() {
  m_readStopRequest = 1;
  // Wake the waiting read at once instead of after its slice: the cancelled read completes
  // with ERROR_OPERATION_ABORTED, which the waiter takes as the stop.
  HANDLE h = m_hCom.load();
  if (h != INVALID_HANDLE_VALUE && m_readBusy.load()) CancelIoEx(h, &m_olRead);
  return 1;
}

DWORD CSerialPortqv::takeReadData(BYTE* out, DWORD max) {
  std::lock_guard lock(m_textMutex);
  return m_readDataSet.takeData(out, max);
}

CString CSerialPortqv::getLastError() const { return readText(m_textMutex, m_lastErr); }

void CSerialPortqv::setLastErr(const CString& text) { writeText(m_textMutex, m_lastErr, text); }

void CSerialPortqv::showErr(const CString& text) {
  setLastErr(text);
  AfxMessageBox(text);
}

CString CSerialPortqv::getReceivedText() const { return readText(m_textMutex, m_receivedText); }

CString CSerialPortqv::takeReceivedText() { return takeText(m_textMutex, m_receivedText); }

void CSerialPortqv::clearReceivedText() { writeText(m_textMutex, m_receivedText, CString()); }

void CSerialPortqv::appendReceivedText(const CString& text) {
  std::lock_guard lock(m_textMutex);
  m_receivedText += text;
}

CString CSerialPortqv::getEventText() const { return readText(m_textMutex, m_evtText); }

CString CSerialPortqv::takeEventText() { return takeText(m_textMutex, m_evtText); }

void CSerialPortqv::appendEventText(const CString& text) {
  std::lock_guard lock(m_textMutex);
  if (m_evtText.GetLength() > 1024) m_evtText.Empty();
  m_evtText += text;
}

void CSerialPortqv::limitEventText(int maxLen) {
  std::lock_guard lock(m_textMutex);
  if (m_evtText.GetLength() > maxLen) m_evtText.Empty();
}

CString CSerialPortqv::getStatusText() const { return readText(m_textMutex, m_statusText); }

void CSerialPortqv::setStatusText(const CString& text) { writeText(m_textMutex, m_statusText, text); }

void CSerialPortqv::setTextToWrite(const CString& text) { writeText(m_textMutex, m_textToWrite, text); }

CString CSerialPortqv::getTextToWrite() const { return readText(m_textMutex, m_textToWrite); }

// ---- queries

CString CSerialPortqv1Info::getSelectPortName(int index) const {
  return m_portNames[std::clamp(index, 0, kPortNames - 1)];
}

int CSerialPortqv1Info::getCurrentSPNameID() const {
  for (int i = 0; i < kPortNames; ++i)
    if (m_portNames[i].CompareNoCase(m_currentPortName) == 0) return i;
  return 0;
}

int CSerialPortqv1Info::getComStat(COMSTAT* out, DWORD* errors) {
  HANDLE h = m_hCom.load();
  if (h == INVALID_HANDLE_VALUE) return 0;
  m_comStat = COMSTAT{};
  DWORD err = 0;
  COMSTAT stat{};
  if (!ClearCommError(h, &err, &stat)) {
    setLastErr(fmtErr("clear comm error err:%d\n"));
    return 0;
  }
  m_comStat = stat;
  m_commErrors = err;
  if (out) *out = stat;
  if (errors) *errors = err;
  return 1;
}

int CSerialPortqv1Info::getComTimeOut(COMMTIMEOUTS* out) {
  HANDLE h = m_hCom.load();
  if (h == INVALID_HANDLE_VALUE) return 0;
  if (!GetCommTimeouts(h, &m_commTimeOuts)) {
    AfxMessageBox(fmtErr("get comm time out err:%d \n"));
    return 0;
  }
  if (out) *out = m_commTimeOuts;
  return 1;
}

int CSerialPortqv1Info::getCommProperties(COMMPROP* out) {
  HANDLE h = m_hCom.load();
  if (h == INVALID_HANDLE_VALUE) return 0;
  m_commProp = COMMPROP{};
  m_commProp.wPacketLength = 64;
  if (!GetCommProperties(h, &m_commProp)) {
    setLastErr(fmtErr("Get communication properties error:%d \n"));
    return 0;
  }
  if (out) {
    *out = m_commProp;
  } else if (g_propertiesOpener) {
    const COMMPROP copy = m_commProp;
    g_propertiesOpener(copy);
  }
  return 1;
}

int CSerialPortqv1Info::getDCB(DCB* out) {
  if (out) *out = DCB{};
  HANDLE h = m_hCom.load();
  if (h == INVALID_HANDLE_VALUE) {
    setLastErr(CString("the serial port handle: m_hCom == INVALID_HANDLE_VALUE\n"));
    return 0;
  }
  m_dcb = DCB{};
  m_dcb.DCBlength = 28;
  if (!GetCommState(h, &m_dcb)) {
    showErr(fmtErr("Get com state err:%d \n"));
    return 0;
  }
  if (out) *out = m_dcb;
  return 1;
}

int CSerialPortqv1Info::getEvtMask(DWORD* out) {
  return readStatusWord(m_hCom.load(), GetCommMask, "getEvtMask err:%d \n", m_evtMask, out);
}

int CSerialPortqv1Info::getModemStat(DWORD* out) {
  return readStatusWord(m_hCom.load(), GetCommModemStatus, "get comm modem status err:%d \n", m_modemStat, out);
}

int CSerialPortqv1Info::getErrorStatus() {
  HANDLE h = m_hCom.load();
  if (h == INVALID_HANDLE_VALUE) return -3;
  DWORD err = 0;
  COMSTAT stat{};
  if (!ClearCommError(h, &err, &stat)) return -5;
  m_commErrors = err;
  m_comStat = stat;
  return static_cast<int>(err & 0x1E);
}

int CSerialPortqv1Info::getSPbuff(DWORD& inQueue, DWORD& outQueue) {
  HANDLE h = m_hCom.load();
  if (h == INVALID_HANDLE_VALUE) return 0;
  COMMPROP p{};
  p.wPacketLength = 64;
  if (!GetCommProperties(h, &p)) {
    setLastErr(fmtErr("Get communication properties error:%d \n"));
    return 0;
  }
  m_commProp = p;
  m_inQueueSize = inQueue = p.dwCurrentRxQueue;
  m_outQueueSize = outQueue = p.dwCurrentTxQueue;
  return 1;
}

int CSerialPortqv1Info::getCurrentAllSpInfo() {
  if (!isSerialPortOpening()) {
    AfxMessageBox("No port to get information");
    return 0;
  }
  return getComStat(nullptr, nullptr) && getComTimeOut(nullptr) && getDCB(nullptr) && getEvtMask(nullptr) &&
                 getModemStat(nullptr)
             ? 1
             : 0;
}

int CSerialPortqv1Info::traceComErr() { return getComStat(nullptr, nullptr); }
int CSerialPortqv1Info::traceComStat() { return getComStat(nullptr, nullptr); }
int CSerialPortqv1Info::traceComEvtMask() { return getEvtMask(nullptr); }
int CSerialPortqv1Info::traceDCB() { return getDCB(nullptr); }
int CSerialPortqv1Info::traceModemStat() { return getModemStat(nullptr); }

int CSerialPortqv1Info::traceCurrentAllSPInfo() {
  if (!getCurrentAllSpInfo()) return 0;
  return traceComStat() && traceComEvtMask() && traceDCB() && traceModemStat() && traceComErr() ? 1 : 0;
}

// ---- settings

int CSerialPortqv2Set::setComParmDefault() {
  if (!isSerialPortOpening()) return 0;
  return setSPBuff(0, 0) && setSPComTimeOuts(nullptr) && setSPEvtMask(0x1FF) && setDCB(nullptr) ? 1 : 0;
}

int CSerialPortqv2Set::setDCB(DCB* dcb) {
  HANDLE h = m_hCom.load();
  if (h == INVALID_HANDLE_VALUE) return 0;
  if (dcb) {
    DCB copy = *dcb;
    if (!SetCommState(h, &copy)) {
      setLastErr(fmtErr("set comm state passed DCB err:%d \n"));
      return 0;
    }
    m_dcb = *dcb;
    return 1;
  }
  DCB copy = m_dcb;
  if (!SetCommState(h, &copy)) {
    setLastErr(fmtErr("set com state default err:%d \n"));
    return 0;
  }
  return 1;
}

int CSerialPortqv2Set::setSPBuff(DWORD inQueue, DWORD outQueue) {
  HANDLE h = m_hCom.load();
  if (h == INVALID_HANDLE_VALUE) return 0;
  if (inQueue == 0) inQueue = m_inQueueSize;
  if (outQueue == 0) outQueue = m_outQueueSize;
  if (!SetupComm(h, inQueue, outQueue)) {
    setLastErr(fmtErr("Setup serial port buffer err:%d \n"));
    return 0;
  }
  m_inQueueSize = inQueue;
  m_outQueueSize = outQueue;
  return 1;
}

int CSerialPortqv2Set::setSPComTimeOuts(COMMTIMEOUTS* t) {
  HANDLE h = m_hCom.load();
  if (h == INVALID_HANDLE_VALUE) return 0;
  COMMTIMEOUTS use = t ? *t : m_commTimeOuts;
  if (!SetCommTimeouts(h, &use)) {
    setLastErr(fmtErr("set com time out err:%d \n"));
    return 0;
  }
  if (t) m_commTimeOuts = *t;
  return 1;
}

int CSerialPortqv2Set::setSPEvtMask(DWORD mask) {
  HANDLE h = m_hCom.load();
  if (h == INVALID_HANDLE_VALUE) return 0;
  if (!SetCommMask(h, mask)) {
    setLastErr(fmtErr("set serial port communication event mask err:%d \n"));
    return 0;
  }
  m_evtMask = mask;
  return 1;
}

int CSerialPortqv2Set::setEvtMaskDefault() { return setSPEvtMask(m_evtMask); }

int CSerialPortqv2Set::setHardwareHandshaking(bool on) {
  m_dcb.fOutxCtsFlow = 0;
  m_dcb.fRtsControl = RTS_CONTROL_DISABLE;
  if (on) {
    m_dcb.fOutxCtsFlow = 1;
    m_dcb.fRtsControl = RTS_CONTROL_HANDSHAKE;
  }
  m_hardwareHandshaking = on ? 1 : 0;
  return 1;
}
