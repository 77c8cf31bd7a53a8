// The digitiser command handler: CRC-16, NDI reply fields, the NDI placeholder set, the Polhemus
// steps and the dispatch on the digitiser type.
#include "DigTrkCommandHandl.h"

#include "PolhemusRecord.h"
#include "SerialPortqv7ReadNDI.h"

#include "afx/Clock.h"
#include "afx/MessageBox.h"
#include "core/geometry/LxyzRxyz.h"

#include <array>
#include <cstring>

namespace {

// Entry i is the CRC of the single byte i from a zero start, so the update can take a whole byte
// in one lookup. Entry 0 is 0 and entry 1 is 0xC0C1.
std::array<WORD, 256> makeCrcTable() {
  std::array<WORD, 256> t{};
  for (int i = 0; i < 256; ++i) {
    WORD crc = static_cast<WORD>(i);
    // The polynomial is reflected, so bits leave at the low end; shifting left here would need the
    // unreflected 0x8005 and give other values.
    for (int b = 0; b < 8; ++b) crc = (crc & 1) ? static_cast<WORD>((crc >> 1) ^ 0xA001) : static_cast<WORD>(crc >> 1);
    t[static_cast<size_t>(i)] = crc;
  }
  return t;
}

// The table is built on first use, and a function-local static is initialised once even when
// several threads get here together.
const std::array<WORD, 256>& crcTable() {
  static const std::array<WORD, 256> table = makeCrcTable();
  return table;
}

}  // namespace

// The low byte of the running CRC, mixed with the new byte, picks the entry; the high byte moves
// down and is mixed in. From 0, byte 1 gives 0xC0C1. All state is in `crc`, so a message may be
// fed in pieces.
WORD crc16ArcUpdate(WORD crc, BYTE byte) {
  return static_cast<WORD>((crc >> 8) ^ crcTable()[(crc ^ byte) & 0xFF]);
}

// An empty block gives 0 without touching `data`; the nine characters "123456789" give 0xBB3D, the
// usual check value of this CRC.
WORD crc16Arc(const BYTE* data, size_t length) {
  WORD crc = 0;
  for (size_t i = 0; i < length; ++i) crc = crc16ArcUpdate(crc, data[i]);
  return crc;
}

// "+1234" with length 5 and divisor 100 gives 12.34. The length must be exact: a blank or a
// decimal point inside the field makes it fail.
bool ndiSignedFieldToFloat(const char* field, int length, float divisor, float& out) {
  const uint32_t invalid = kNdiInvalidFloatBits;
  // Written before the checks, so each early return leaves the marker in `out`; copying the bytes
  // sets the exact pattern, which a numeric assignment would not.
  std::memcpy(&out, &invalid, sizeof out);
  // Two characters are a sign and one digit. Nine leave eight digits, at most 99999999, which fits
  // a 32-bit long.
  if (!field || length < 2 || length > 9) return false;
  if (field[0] != '+' && field[0] != '-') return false;
  long value = 0;
  for (int i = 1; i < length; ++i) {
    if (field[i] < '0' || field[i] > '9') return false;
    value = value * 10 + (field[i] - '0');
  }
  if (field[0] == '-') value = -value;
  out = static_cast<float>(value) / divisor;
  return true;
}

// "1aF" gives 0x1AF, which is 431. A result of 0 may mean a zero field, an empty one or a bad
// character, so a caller that must tell them apart has to check the text itself.
uint32_t ndiHexToUnsigned(const char* text, int length) {
  if (!text || length <= 0) return 0;
  uint32_t v = 0;
  for (int i = 0; i < length; ++i) {
    const char c = text[i];
    uint32_t d = 0;
    if (c >= '0' && c <= '9')
      d = static_cast<uint32_t>(c - '0');
    else if (c >= 'A' && c <= 'F')
      d = static_cast<uint32_t>(c - 'A' + 10);
    else if (c >= 'a' && c <= 'f')
      d = static_cast<uint32_t>(c - 'a' + 10);
    else
      return 0;
    // Each digit pushes the earlier ones up four bits; past eight digits the leading ones fall off
    // the top and the last eight remain.
    v = (v << 4) | d;
  }
  return v;
}

uint8_t ndiUnpackU8(const BYTE* data) { return data[0]; }
// Built from single bytes, so neither the alignment of `data` nor the byte order of the machine
// matters: 0x34, 0x12 gives 0x1234.
uint16_t ndiUnpackU16(const BYTE* data) { return static_cast<uint16_t>(data[0] | (data[1] << 8)); }
uint32_t ndiUnpackU32(const BYTE* data) {
  // The bytes are widened to unsigned before the shift; as a plain int, a top byte of 0x80 or more
  // would be shifted into the sign bit.
  return static_cast<uint32_t>(data[0]) | (static_cast<uint32_t>(data[1]) << 8) |
         (static_cast<uint32_t>(data[2]) << 16) | (static_cast<uint32_t>(data[3]) << 24);
}
float ndiUnpackFloat(const BYTE* data) {
  const uint32_t bits = ndiUnpackU32(data);
  float f;
  // Copying the bits reinterprets them without breaking the aliasing rules, as a pointer cast
  // would. The bytes 00 00 80 3F give 1.0.
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

CDigTrkCommandHandl::CDigTrkCommandHandl() = default;
CDigTrkCommandHandl::~CDigTrkCommandHandl() = default;

// The count goes up under the mutex that stopAndJoinReader holds when it tests it, so create this
// object before the read starts, not after.
CDigTrkCommandHandl::ReaderInside::ReaderInside(CDigTrkCommandHandl& h) : m_h(h) {
  std::lock_guard lock(m_h.m_readerMutex);
  ++m_h.m_readersInside;
}

// Runs however the read ends, by return or by exception, so a reader can't stay counted and make a
// later close wait out its limit.
CDigTrkCommandHandl::ReaderInside::~ReaderInside() {
  {
    std::lock_guard lock(m_h.m_readerMutex);
    --m_h.m_readersInside;
  }
  m_h.m_readerLeft.notify_all();
}

// --- NDI command set ---

WORD CDigTrkCommandHandl1NDI::calcCRCByLen(const char16_t* data, int length) {
  // A null pointer or a length of 0 or less gives 0. For plain ASCII text the result equals
  // systemGetCRC over the same characters.
  WORD crc = 0;
  for (int i = 0; data && i < length; ++i) crc = crc16ArcUpdate(crc, static_cast<BYTE>(data[i] & 0xFF));
  return crc;
}

// Builds the table at a moment the caller chooses; the CRC functions also work without this call.
int CDigTrkCommandHandl1NDI::initCrcTable() {
  (void)crcTable();
  return 1;
}

WORD CDigTrkCommandHandl1NDI::calcCrc16(WORD crc, BYTE byte) { return crc16ArcUpdate(crc, byte); }

WORD CDigTrkCommandHandl1NDI::systemGetCRC(const char* data, int length) {
  WORD crc = 0;
  for (int i = 0; data && i < length; ++i) crc = calcCrc16(crc, static_cast<BYTE>(data[i]));
  return crc;
}

int CDigTrkCommandHandl1NDI::addCRToCommand() { return 1; }
int CDigTrkCommandHandl1NDI::buildCommand() { return 1; }
int CDigTrkCommandHandl1NDI::initializeAllPorts() { return 1; }
int CDigTrkCommandHandl1NDI::initializeHandle() { return 1; }
int CDigTrkCommandHandl1NDI::loadVirtualSROM() { return 1; }
int CDigTrkCommandHandl1NDI::nEnableOnePorts() { return 1; }
int CDigTrkCommandHandl1NDI::checkResponse() { return 0; }
int CDigTrkCommandHandl1NDI::getBXTransforms() { return 0; }
int CDigTrkCommandHandl1NDI::getPortInformation() { return 0; }
int CDigTrkCommandHandl1NDI::getResponse() { return 0; }
int CDigTrkCommandHandl1NDI::getSystemInfo() { return 0; }
int CDigTrkCommandHandl1NDI::getTXTransforms() { return 0; }
int CDigTrkCommandHandl1NDI::beepSystem() { return 0; }
int CDigTrkCommandHandl1NDI::disablePort() { return 0; }
int CDigTrkCommandHandl1NDI::enableAllPorts() { return 0; }
int CDigTrkCommandHandl1NDI::errorMessage() { return 0; }
int CDigTrkCommandHandl1NDI::freePortHandles() { return 0; }
int CDigTrkCommandHandl1NDI::getBinaryResponse() { return 0; }
int CDigTrkCommandHandl1NDI::hardWareReset() { return 0; }
int CDigTrkCommandHandl1NDI::initializeSystem() { return 0; }
int CDigTrkCommandHandl1NDI::loadTTCFG() { return 0; }
int CDigTrkCommandHandl1NDI::logToFile() { return 0; }
int CDigTrkCommandHandl1NDI::sendMessage() { return 0; }
int CDigTrkCommandHandl1NDI::setFiringRate() { return 0; }
int CDigTrkCommandHandl1NDI::setSystemComParms() { return 0; }
int CDigTrkCommandHandl1NDI::startTracking() { return 0; }
int CDigTrkCommandHandl1NDI::stopTracking() { return 0; }
int CDigTrkCommandHandl1NDI::systemCheckCRC() { return 0; }
int CDigTrkCommandHandl1NDI::verifyResponse() { return 0; }

// The chain stops at the first step that returns 0. freePortHandles returns 0 here, so the other
// two are not reached and the result is 0.
int CDigTrkCommandHandl1NDI::activateAllPorts() {
  return freePortHandles() && initializeAllPorts() && enableAllPorts() ? 1 : 0;
}

// --- NDI system steps ---

int CDigTrkCommandHandl1NDI01::initializeNDISystem() { return 1; }
int CDigTrkCommandHandl1NDI01::activeNDIPorts() { return 0; }
int CDigTrkCommandHandl1NDI01::readNDI2Rx(CLxyzRxyz&, CPhRxxFloatSet&) { return 0; }
int CDigTrkCommandHandl1NDI01::resetNDIsystem() { return 0; }

// --- Polhemus steps ---

int CDigTrkCommandHandl2Polhemus::_b01interpretPolhemusData(const CString& text, CLxyzRxyz& point,
                                                           CPhRxxFloatSet& stations) {
  return interpretPolhemusRecord(text, point, stations, PolhemusLayouts::commandHandler);
}

// "01F" at the start of the text passes, while "1.2E+01" brings up the message and 0. Only
// capitals are looked for, and the check stops at the first offending letter.
int CDigTrkCommandHandl2Polhemus::checkPolhemusRawASIIData(const CString& text) {
  // The station markers "01F"/"02F" carry an F of their own; any other D, E or F (an error
  // letter or an exponent the tracker never sends in ASCII output) means a garbled reading.
  for (int i = 0; i < text.GetLength(); ++i) {
    const char16_t c = text[i];
    if (c != u'D' && c != u'E' && c != u'F') continue;
    // A marker must open the text or follow a line break, so the F in "101F" is refused. The tests
    // on `i` come first and keep the look-back from going before the start of the text.
    const bool marker = c == u'F' && i >= 2 && text[i - 2] == u'0' && (text[i - 1] == u'1' || text[i - 1] == u'2') &&
                        (i == 2 || text[i - 3] == u'\n' || text[i - 3] == u'\r');
    if (marker) continue;
    AfxMessageBox("Polhemus raw data is wrong, please reset the system");
    return 0;
  }
  return 1;
}

// --- port steps ---

int CDigTrkCommandHandl1NDI::openComPort(int index) {
  if (index < 0 || index > 9) return 0;
  // Recorded before the attempt, so it names the port last asked for, even when opening it fails.
  m_currentPortIndex = index;
  if (m_portOpen[index]) return 1;
  // The port object is shared with the reading thread, so the reader must be out of its read
  // before the port is opened again.
  if (!m_serialPort || !stopAndJoinReader()) return 0;
  if (!m_serialPort->openSerialPort4NDI(index, 9600, 0, false, 256)) return 0;
  m_portOpen[index] = 1;
  return 1;
}

int CDigTrkCommandHandl1NDI::closeComPorts() {
  if (!m_serialPort) return 0;
  for (int i = 0; i < 10; ++i) {
    if (!m_portOpen[i]) continue;
    // When the reader does not leave, the mark stays set and the port open, so the call can be
    // repeated.
    if (!stopAndJoinReader()) return 0;
    m_serialPort->closeComDefORW();
    m_portOpen[i] = 0;
    return 1;
  }
  return 0;
}

int CDigTrkCommandHandl1NDI::setCompCommParms(int baudIndex, int dataBits, int parity, int stopBits, int hardware) {
  if (!m_serialPort) return 0;
  static const DWORD kRates[] = {9600, 14400, 19200, 38400, 57600, 115200};
  // Values 0 to 5 pick from the table and others are taken as the rate itself: 5 gives 115200,
  // 4800 gives 4800.
  const DWORD rate = baudIndex >= 0 && baudIndex <= 5 ? kRates[baudIndex] : static_cast<DWORD>(baudIndex);
  // The three choices pack into one number from 0 to 11, each combination distinct: 7 data bits,
  // even parity and two stop bits give 1 + 6 + 4 = 11, and 8N1 gives 0.
  return m_serialPort->setPort4NDI(rate, stopBits + dataBits * 6 + parity * 2, hardware != 0, 256);
}

int CDigTrkCommandHandl2Polhemus::readPohemusTrackerPosition(CLxyzRxyz& point, CPhRxxFloatSet& stations) {
  if (!m_serialPort) return 0;
  CString text;
  DWORD received = 0;
  int n = 0;
  {
    // The scope covers just the read, so a thread waiting to close the port is released before the
    // text is parsed.
    ReaderInside inside(*this);
    n = m_serialPort->readPolhemusData2Rx(text, received, CSerialPortqv7ReadOLPolhemus::kReadingBytes);
  }
  if (n < 0) return -1;
  if (n < CSerialPortqv7ReadOLPolhemus::kMinReadingBytes) return 0;
  return _b01interpretPolhemusData(text, point, stations);
}

int CDigTrkCommandHandl2Polhemus::resetPolhemusSystem() {
  if (!m_serialPort) return 0;
  return stopAndJoinReader() ? m_serialPort->closeComDefORW() : 0;
}

// Returns false when the limit passes with a reader still inside; callers that close the port must
// then leave it open. Don't call it from within a read: the caller's own mark would keep the count
// above 0 until the limit.
bool CDigTrkCommandHandl::stopAndJoinReader() {
  if (!m_serialPort) return true;
  // The stop request wakes the waiting read at once (its read is cancelled); the reader then
  // leaves the read, which is what this waits for.
  m_serialPort->stopCurrentReading();
  afx::Clock& clk = afx::clock();
  std::unique_lock lock(m_readerMutex);
  // The clock counts microseconds, so the 2000 ms limit becomes 2000000; one deadline bounds the
  // whole wait, however often it wakes.
  const uint64_t deadline = clk.nowUs() + uint64_t(kReaderLeaveLimitMs) * 1000;
  return clk.waitUntil(lock, m_readerLeft, deadline, [this] { return m_readersInside == 0; });
}

// --- dispatch ---

namespace {

std::mutex g_windowHookMutex;
CDigTrkCommandHandlqv::SettingsWindowHooks& windowHooks() {
  static CDigTrkCommandHandlqv::SettingsWindowHooks h;
  return h;
}

// Returns a copy, so a hook runs without the mutex held and may itself install other hooks.
CDigTrkCommandHandlqv::SettingsWindowHooks currentWindowHooks() {
  std::lock_guard lock(g_windowHookMutex);
  return windowHooks();
}

bool isPolhemus(int type) { return type == 0; }
// Types 1, 2 and those above 5 belong to neither family and end in wrongSystem.
bool isNdi(int type) { return type >= 3 && type <= 5; }

}  // namespace

CDigTrkCommandHandlqv::CDigTrkCommandHandlqv() = default;

// The window goes first, while the handler it is attached to is still whole. The reader is asked
// to leave before the port it reads from is deleted.
CDigTrkCommandHandlqv::~CDigTrkCommandHandlqv() {
  if (m_settingsWindow) {
    if (auto hooks = currentWindowHooks(); hooks.destroy) hooks.destroy(m_settingsWindow);
    m_settingsWindow = nullptr;
  }
  if (m_serialPort) stopAndJoinReader();
  delete m_serialPort;
  m_serialPort = nullptr;
}

void CDigTrkCommandHandlqv::setSettingsWindowHooks(SettingsWindowHooks hooks) {
  std::lock_guard lock(g_windowHookMutex);
  windowHooks() = std::move(hooks);
}

// Takes ownership of `port` and deletes the one held before. Passing the port already held changes
// nothing; passing null leaves the handler without one.
int CDigTrkCommandHandlqv::setSerialPortqvx(CSerialPortqvx* port) {
  if (m_serialPort && m_serialPort != port) {
    stopAndJoinReader();
    delete m_serialPort;
  }
  m_serialPort = port;
  return 1;
}

// `loadSettings` counts only on the call that creates the port; a port that already exists is
// returned as it is.
CSerialPortqvx* CDigTrkCommandHandlqv::ensurePort(bool loadSettings) {
  if (m_serialPort) return m_serialPort;
  auto* port = new CSerialPortqvx;
  port->initSerialPort();
  // The handler owns the port before the settings are loaded, so an exception from loading does
  // not lose it.
  setSerialPortqvx(port);
  m_portOpen[0] = 1;
  if (loadSettings) port->openDigiTrackSetting();
  return port;
}

// Shows the message and hands back the caller's own failure value, since some operations report 0
// and others -1.
int CDigTrkCommandHandlqv::wrongSystem(int result) {
  AfxMessageBox("Wrong Digital Tracking system?!");
  return result;
}

int CDigTrkCommandHandlqv::initDigiTracker() {
  CSerialPortqvx* port = ensurePort(true);
  const int type = port->getDigitiserType();
  if (isPolhemus(type)) {
    if (!port->openComDefORW()) return 0;
    port->setComParmDefault();
    port->initializePolhemus();
    return 1;
  }
  if (isNdi(type)) {
    // activeNDIPorts returns 0 here, so an NDI type ends with 0 and the tracking state stays as it
    // was.
    if (!initializeNDISystem() || !activeNDIPorts()) return 0;
    m_tracking = 1;
    m_startCounter = 0;
    return 1;
  }
  return wrongSystem(0);
}

int CDigTrkCommandHandlqv::setupDigiTracker() {
  ensurePort(true);
  // The window pointer goes by reference, so a window the hook creates is kept by the handler and
  // reused on the next call.
  if (auto hooks = currentWindowHooks(); hooks.show) hooks.show(*this, m_settingsWindow);
  return 1;
}

int CDigTrkCommandHandlqv::setupSerialPort() {
  ensurePort(false)->showSerialPortSetDlg();
  return 1;
}

int CDigTrkCommandHandlqv::digiTrackStart() {
  if (!m_serialPort) return 0;
  const int type = m_serialPort->getDigitiserType();
  if (isPolhemus(type)) {
    // Starting is the owner's reset of an earlier stop.
    m_serialPort->resetStopReading();
    m_serialPort->readEventHandleOpen();
  } else if (isNdi(type)) {
    if (!m_systemInitialised) initializeNDISystem();
    if (!m_portsActivated) activeNDIPorts();
    startTracking();
  } else {
    return wrongSystem(0);
  }
  m_tracking = 1;
  m_startCounter = 0;
  return 1;
}

// For Polhemus this only requests the stop: it neither waits for the reader nor closes the port,
// as portCloseClean does.
int CDigTrkCommandHandlqv::digiTrackStop() {
  if (!m_serialPort) return 0;
  const int type = m_serialPort->getDigitiserType();
  if (isPolhemus(type)) return m_serialPort->stopCurrentReading();
  if (isNdi(type)) return stopTracking();
  return wrongSystem(-1);
}

int CDigTrkCommandHandlqv::isReady4Read() {
  if (!m_serialPort) return 0;
  const int type = m_serialPort->getDigitiserType();
  if (!isPolhemus(type) && !isNdi(type)) return wrongSystem(0);
  if (!m_serialPort->isSerialPortOpening()) return 0;
  // Either step is enough to go on; the message appears only when both fail.
  if (!m_serialPort->purgeComRead() && !m_serialPort->clearReadErr()) {
    AfxMessageBox("error in prepare for clean reading!");
    return 0;
  }
  return isPolhemus(type) ? 1 : m_systemInitialised;
}

int CDigTrkCommandHandlqv::readDigiTrackData(CLxyzRxyz& point, CPhRxxFloatSet& stations) {
  if (!m_serialPort) return 0;
  const int type = m_serialPort->getDigitiserType();
  if (isNdi(type)) return readNDI2Rx(point, stations);
  // An unknown type gives -1, the same value as a read error, but with a message.
  if (!isPolhemus(type)) return wrongSystem(-1);
  return readPohemusTrackerPosition(point, stations);
}

int CDigTrkCommandHandlqv::resetDigitTrackSystem() {
  if (!m_serialPort) return 0;
  const int type = m_serialPort->getDigitiserType();
  if (isPolhemus(type)) return resetPolhemusSystem();
  if (isNdi(type)) return resetNDIsystem();
  return wrongSystem(0);
}

// For Polhemus this takes the same path as resetDigitTrackSystem; the two differ for NDI, where
// this one stops tracking, and for an unknown type, where this one returns -1 instead of 0.
int CDigTrkCommandHandlqv::portCloseClean() {
  if (!m_serialPort) return 0;
  const int type = m_serialPort->getDigitiserType();
  if (isPolhemus(type)) return resetPolhemusSystem();
  if (isNdi(type)) return stopTracking();
  return wrongSystem(-1);
}
