// Digitiser ports: NDI line parameters, Polhemus readings, the settings file and the complete
// class.
#include "SerialPortqv7ReadNDI.h"

#include "PolhemusRecord.h"
#include "SerialPortParamRecord.h"

#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "afx/SafeSave.h"
#include "core/geometry/LxyzRxyz.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace {

// Prepares a serial port for a digitiser, reads position records from it and keeps the port
// settings in an archive file. The set-up methods fill the stored line block and time-outs, and
// some of them also send these to the open port. Received bytes go from one overlapped read into
// m_pending, where complete two-line readings are cut out and passed to interpretPolhemusRecord.
// The read methods claim m_readBusy first, so one read runs at a time, and a pending stop request
// refuses new ones. This mutex guards the settings folder and dialog opener, which all port
// objects share.
std::mutex g_mutex;
CString& settingFolder() {
  static CString folder;
  return folder;
}
CSerialPortqvx::SetupDialogOpener& setupOpener() {
  static CSerialPortqvx::SetupDialogOpener opener;
  return opener;
}

// A variable that is set but empty counts as unset. With HOME=/home/lab and no XDG_CONFIG_HOME the
// folder lies under /home/lab/.config; with neither, under /tmp/.config.
CString defaultSettingFolder() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return CString(xdg) + CString("/Soravex");
  const char* home = std::getenv("HOME");
  return CString(home && *home ? home : "/tmp") + CString("/.config/Soravex");
}

}  // namespace

// --- NDI parameters ---

CSerialPortqv7ReadNDI::CSerialPortqv7ReadNDI() { initNdiParamDefault(); }
CSerialPortqv7ReadNDI::~CSerialPortqv7ReadNDI() = default;

int CSerialPortqv7ReadNDI::initNdiParamDefault() {
  if (isSerialPortOpening()) closeComDefORW();
  m_hardwareHandshaking = 1;
  m_breakDuration = 100;
  // Reads get a 65535 ms gap limit and no total limit. Writes get 10 ms per byte plus 500 ms, so
  // 20 bytes may take 700 ms.
  m_commTimeOuts = COMMTIMEOUTS{65535, 0, 0, 10, 500};
  for (auto& c : m_charBuff) c = 0;
  m_charReadIndex = 0;
  m_charsLeft = 0;
  return 1;
}

int CSerialPortqv7ReadNDI::setNdiFormat(int index) {
  if (applyNdiFormat(index, m_dcb)) return 1;
  MessageBoxW(nullptr, CString("Invalid COM Port Settings. Please change your settings."),
              CString("COM Port Settings Error"), MB_SETFOREGROUND | MB_ICONERROR);
  return 0;
}

// The device's current block is read first, so fields not changed here keep their values. A bad
// format index returns before setDCB, and the port keeps its old line settings.
int CSerialPortqv7ReadNDI::applyNdiLine(DWORD baud, int format, bool handshake) {
  if (!GetCommState(m_hCom.load(), &m_dcb)) return 0;
  m_dcb.BaudRate = baud;
  if (!setNdiFormat(format)) return 0;
  setHardwareHandshaking(handshake);
  return setDCB(nullptr) && setSPComTimeOuts(nullptr) ? 1 : 0;
}

int CSerialPortqv7ReadNDI::openSerialPort4NDI(int index, DWORD baud, int format, bool handshake, DWORD breakMs) {
  m_hardwareHandshaking = handshake ? 1 : 0;
  m_breakDuration = breakMs;
  m_dcb = DCB{};
  if (index >= 0 && index <= 8) m_currentPortName = CString::Formatted(CString("COM%d"), index + 1);
  if (!openComDefORW() || !setSPBuff(3000, 200) || !applyNdiLine(baud, format, handshake)) return 0;
  // The purge comes after the new line settings, so bytes received under the old ones are dropped
  // too.
  PurgeComm(m_hCom.load(), PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR);
  return 1;
}

// Needs an open port: on a closed one GetCommState fails and the result is 0, but the handshake
// flag, break time and cleared block have already been stored.
int CSerialPortqv7ReadNDI::setPort4NDI(DWORD baud, int format, bool handshake, DWORD breakMs) {
  m_hardwareHandshaking = handshake ? 1 : 0;
  m_breakDuration = breakMs;
  m_dcb = DCB{};
  return applyNdiLine(baud, format, handshake);
}

// --- Polhemus readings ---

int CSerialPortqv7ReadOLPolhemus::initializePolhemus() {
  // A new session on the port starts without the bytes left over from an earlier one.
  m_pending.clear();
  m_inQueueSize = 1024;
  m_outQueueSize = 128;
  // A read ends after a 16 ms gap between bytes or after 160 ms per byte plus 100 ms, which is
  // 16100 ms for 100 bytes. The zero write values set no write limit.
  m_commTimeOuts = COMMTIMEOUTS{16, 160, 100, 0, 0};
  if (!isSerialPortOpening()) return 0;
  return setSPBuff(1024, 128) && setSPComTimeOuts(nullptr) && setSPEvtMask(EV_RXCHAR) ? 1 : 0;
}

int CSerialPortqv7ReadOLPolhemus::initReadOLPh() {
  m_pending.clear();
  openComDefORW();
  setSPBuff(0, 0);
  setDCB(nullptr);
  setSPEvtMask(0x1FF);
  setTimeOutForPHt(16);
  return 1;
}

// Changes only the stored time-outs; setSPComTimeOuts sends them to the port. With both totals 0,
// such a read waits without limit for its first byte, then ends on an 8 ms gap.
int CSerialPortqv7ReadOLPolhemus::setTimeOutForPHt(DWORD) {
  m_commTimeOuts.ReadIntervalTimeout = 8;
  m_commTimeOuts.ReadTotalTimeoutMultiplier = 0;
  m_commTimeOuts.ReadTotalTimeoutConstant = 0;
  return 1;
}

int CSerialPortqv7ReadOLPolhemus::initReadOLB() {
  setDCB(nullptr);
  setSPBuff(0, 0);
  setSPEvtMask(0x1FF);
  setSPComTimeOuts(nullptr);
  purgeComRead();
  return 1;
}

int CSerialPortqv7ReadOLPolhemus::readPolhemusData2Rx(CString& text, DWORD& received, DWORD count) {
  received = 0;
  // A stop requested before the read began ends it too; its owner resets the request.
  if (!isSerialPortOpening() || isStopRequested()) return 0;
  DWORD idle = 0;
  // Testing and claiming the flag is one atomic step, so two threads cannot both start a read on
  // m_olRead. Each return after this point must clear the flag.
  if (!m_readBusy.compare_exchange_strong(idle, 1)) return 0;
  if (!readEventHandleOpen()) {
    m_readBusy = 0;
    return 0;
  }
  m_readBuff.assign(count, 0);
  DWORD got = 0;
  int result = 0;
  if (ReadFile(m_hCom.load(), m_readBuff.data(), count, &got, &m_olRead)) {
    result = static_cast<int>(got);
  } else if (GetLastError() == ERROR_IO_PENDING) {
    if (!waitReadOLTimedR(m_readWaitSlice, got)) got = 0;
    result = static_cast<int>(got);
  } else {
    got = 0;
    // Both calls run before the results are combined, so a successful clear does not skip the
    // purge.
    const int cleared = clearReadErr();
    const int purged = purgeComRead();
    result = cleared || purged ? 0 : -1;
  }
  got = std::min(got, count);
  std::u16string chars(got, u'\0');
  for (DWORD i = 0; i < got; ++i) chars[i] = static_cast<char16_t>(m_readBuff[i]);
  text = CString(chars);
  received = got;
  m_readBusy = 0;
  if (m_olRead.hEvent && HasOverlappedIoCompleted(&m_olRead)) SetEvent(m_olRead.hEvent);
  return result;
}

int CSerialPortqv7ReadOLPolhemus::readPohemusTrackerPosition(CLxyzRxyz& point, CPhRxxFloatSet& stations) {
  // A reading shorter than a station pair's minimum is no reading, however it looks.
  auto interpret = [&](const CString& reading) {
    if (reading.GetLength() < kMinReadingBytes) return 0;
    return interpretPolhemusRecord(reading, point, stations, PolhemusLayouts::portReader);
  };
  CString text;
  // A reading left over from an earlier read is served first, without touching the port.
  if (takePendingReading(text)) return interpret(text);
  DWORD received = 0;
  const int n = readPolhemusData2Rx(text, received, kReadingBytes);
  if (n < 0) return -1;
  if (n <= 0) return 0;
  const std::u16string chars = text.toUtf16();
  for (char16_t ch : chars) m_pending.push_back(static_cast<char>(ch & 0xFF));
  constexpr size_t kPendingMax = 4096;
  // Drops the oldest bytes: at 4100 bytes the first 4 go and the newest 4096 stay.
  if (m_pending.size() > kPendingMax) m_pending.erase(0, m_pending.size() - kPendingMax);
  CString reading;
  if (takePendingReading(reading)) return interpret(reading);
  // Only the rest after a complete reading is kept; a read that completes none is taken as one
  // block as it stands (a press-style reading without its closing line end still parses).
  m_pending.clear();
  if (n < kMinReadingBytes) return 0;
  return interpretPolhemusRecord(text, point, stations, PolhemusLayouts::portReader);
}

// For example, "x\n01 a\n02 b\n01" yields "01 a\n02 b\n" and leaves "01" as the start of the next
// reading.
bool CSerialPortqv7ReadOLPolhemus::takePendingReading(CString& text) {
  size_t start = std::string::npos;
  for (size_t i = 0; i + 1 < m_pending.size(); ++i) {
    // "01" counts only at the start of a line, so the same digits inside a value do not start a
    // reading.
    if ((i == 0 || m_pending[i - 1] == '\n') && m_pending[i] == '0' && m_pending[i + 1] == '1') {
      start = i;
      break;
    }
  }
  if (start == std::string::npos) return false;
  if (start > 0) m_pending.erase(0, start);
  for (size_t i = 1; i + 1 < m_pending.size(); ++i) {
    if (m_pending[i - 1] == '\n' && m_pending[i] == '0' && m_pending[i + 1] == '2') {
      const size_t end = m_pending.find('\n', i);
      // The second line is still arriving; the bytes stay in m_pending.
      if (end == std::string::npos) return false;
      std::u16string chars(end + 1, u'\0');
      // The step through unsigned char matters where char is signed: byte 0xE9 would otherwise
      // become 0xFFE9.
      for (size_t k = 0; k <= end; ++k) chars[k] = static_cast<char16_t>(static_cast<unsigned char>(m_pending[k]));
      text = CString(chars);
      m_pending.erase(0, end + 1);
      return true;
    }
  }
  return false;
}

int CSerialPortqv7ReadOLPolhemus::readBlockOf(DWORD n) {
  if (!isSerialPortOpening() || isStopRequested() || n == 0) return 0;
  DWORD idle = 0;
  if (!m_readBusy.compare_exchange_strong(idle, 1)) return 0;
  DWORD got = 0;
  if (readEventHandleOpen()) {
    m_readBuff.assign(n, 0);
    if (!ReadFile(m_hCom.load(), m_readBuff.data(), n, &got, &m_olRead)) {
      // A pending read whose wait succeeds skips this block and keeps its count. Any other
      // failure, or a stopped wait, counts as no bytes.
      if (GetLastError() != ERROR_IO_PENDING || !waitReadOLTimedR(16, got)) {
        got = 0;
        clearReadErr();
        purgeComRead();
      }
    }
    readEventHandleClose();
  }
  m_readBusy = 0;
  return static_cast<int>(std::min(got, n));
}

int CSerialPortqv7ReadOLPolhemus::readSPolRx48(CString& text) {
  const int n = readBlockOf(kMinReadingBytes);
  std::u16string chars(static_cast<size_t>(n), u'\0');
  for (int i = 0; i < n; ++i) chars[size_t(i)] = static_cast<char16_t>(m_readBuff[size_t(i)]);
  text = CString(chars);
  return n;
}

int CSerialPortqv7ReadOLPolhemus::readSerialPortA(BYTE* buffer, DWORD max) {
  if (!buffer) return 0;
  // Asks for no more than is already queued, so the read need not wait for further bytes. An empty
  // queue gives n = 0, which readBlockOf refuses.
  const int n = readBlockOf(std::min(getReadInQueSize(), max));
  std::copy_n(m_readBuff.begin(), n, buffer);
  return n;
}

int CSerialPortqv7ReadOLPolhemus::readSP_PhLoop() {
  while (isSerialPortOpening() && !isStopRequested()) {
    if (waitComCharOL()) continue;
    // A stop also ends the wait with 0, so it is checked before the failure path; otherwise a
    // requested stop would close the port.
    if (isStopRequested()) break;
    closeComRead();
    return 0;
  }
  return 1;
}

// --- settings file ---

void CSerialPortqv9File::serialize20050808(CArchive& ar) {
  exchangeSerialRecord(ar, serializeDigiTrackPortRecord, [this](DigiTrackPortRecord& r) {
    // The two lists pair up by position, so a new field must take the same place in both.
    return std::pair(std::tie(m_dcb, m_commTimeOuts, m_currentPortName, m_digiTrackType, m_breakDuration, m_evtMask,
                              m_receivedEvts),
                     std::tie(r.dcb, r.timeouts, r.portName, r.digitiserType, r.breakMs, r.eventMask,
                              r.receivedEvents));
  });
}

int CSerialPortqv9File::serialize(CArchive& ar) {
  return serializeSerialPortParam(ar, kDigiTrackRecordVersion, "SerialPortqv9File error!",
                                  [this](CArchive& a) { serialize20050808(a); });
}

CString CSerialPortqv9File::digiTrackSettingPath() {
  std::lock_guard lock(g_mutex);
  const CString folder = settingFolder().IsEmpty() ? defaultSettingFolder() : settingFolder();
  return folder + CString("/DigiTrackSerialportqvP.ini");
}

// An empty folder brings the default one back.
void CSerialPortqv9File::setDigiTrackSettingFolder(const CString& folder) {
  std::lock_guard lock(g_mutex);
  settingFolder() = folder;
}

int CSerialPortqv9File::openDigiTrackSetting() {
  CFile file;
  if (!file.Open(digiTrackSettingPath(), CFile::modeRead)) return 0;
  try {
    // Declared after the file, the archive is destroyed first, while the file is still open.
    CArchive ar(&file, CArchive::load, 4096);
    return serialize(ar);
  } catch (const CException&) {
    return 0;
  }
}

int CSerialPortqv9File::saveDigiTrackSetting() {
  const CString path = digiTrackSettingPath();
  std::error_code ec;
  // An error here is not reported on its own; without the folder the save below fails and gives 0.
  std::filesystem::create_directories(std::filesystem::path(path.toUtf8()).parent_path(), ec);
  try {
    return afx::saveArchive(path, [this](CArchive& ar) { return serialize(ar) == 1; }) ? 1 : 0;
  } catch (const CException&) {
    return 0;
  }
}

// --- complete class ---

CSerialPortqvx::CSerialPortqvx() = default;
CSerialPortqvx::~CSerialPortqvx() = default;

void CSerialPortqvx::setSetupDialogOpener(SetupDialogOpener opener) {
  std::lock_guard lock(g_mutex);
  setupOpener() = std::move(opener);
}

int CSerialPortqvx::showSerialPortSetDlg() {
  SetupDialogOpener opener;
  {
    // The opener is copied under the lock and called outside it. A dialog that asked for the
    // settings path while g_mutex was held would deadlock, as the mutex is not recursive.
    std::lock_guard lock(g_mutex);
    opener = setupOpener();
  }
  return opener && opener(*this) == IDOK ? 1 : 0;
}

// Type 0 gives 1 only on an open port, while types 3 to 5 close an open port and store defaults,
// so opening comes afterwards. Other values, such as 1 or 2, show the message.
int CSerialPortqvx::initDigiTracker() {
  if (m_digiTrackType == 0) return initializePolhemus();
  if (m_digiTrackType >= 3 && m_digiTrackType <= 5) return initNdiParamDefault();
  AfxMessageBox("Wrong Digital Tracking system?!");
  return 0;
}
