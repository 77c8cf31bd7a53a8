// The digitiser command handler: CRC-16, NDI reply fields, the NDI placeholder set, the Polhemus
// steps and the dispatch on the digitiser type.
#include "DigTrkCommandHandl.h"

#include "PolhemusRecord.h"

#include "afx/MessageBox.h"
#include "core/geometry/LxyzRxyz.h"

#include <array>
#include <cstring>

namespace {

std::array<WORD, 256> makeCrcTable() {
  std::array<WORD, 256> t{};
  for (int i = 0; i < 256; ++i) {
    WORD crc = static_cast<WORD>(i);
    for (int b = 0; b < 8; ++b) crc = (crc & 1) ? static_cast<WORD>((crc >> 1) ^ 0xA001) : static_cast<WORD>(crc >> 1);
    t[static_cast<size_t>(i)] = crc;
  }
  return t;
}

const std::array<WORD, 256>& crcTable() {
  static const std::array<WORD, 256> table = makeCrcTable();
  return table;
}

}  // namespace

WORD crc16ArcUpdate(WORD crc, BYTE byte) {
  return static_cast<WORD>((crc >> 8) ^ crcTable()[(crc ^ byte) & 0xFF]);
}

WORD crc16Arc(const BYTE* data, size_t length) {
  WORD crc = 0;
  for (size_t i = 0; i < length; ++i) crc = crc16ArcUpdate(crc, data[i]);
  return crc;
}

bool ndiSignedFieldToFloat(const char* field, int length, float divisor, float& out) {
  const uint32_t invalid = kNdiInvalidFloatBits;
  std::memcpy(&out, &invalid, sizeof out);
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
    v = (v << 4) | d;
  }
  return v;
}

uint8_t ndiUnpackU8(const BYTE* data) { return data[0]; }
uint16_t ndiUnpackU16(const BYTE* data) { return static_cast<uint16_t>(data[0] | (data[1] << 8)); }
uint32_t ndiUnpackU32(const BYTE* data) {
  return static_cast<uint32_t>(data[0]) | (static_cast<uint32_t>(data[1]) << 8) |
         (static_cast<uint32_t>(data[2]) << 16) | (static_cast<uint32_t>(data[3]) << 24);
}
float ndiUnpackFloat(const BYTE* data) {
  const uint32_t bits = ndiUnpackU32(data);
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

CDigTrkCommandHandl::CDigTrkCommandHandl() = default;
CDigTrkCommandHandl::~CDigTrkCommandHandl() = default;

// --- NDI command set ---

WORD CDigTrkCommandHandl1NDI::calcCRCByLen(const char16_t* data, int length) {
  WORD crc = 0;
  for (int i = 0; data && i < length; ++i) crc = crc16ArcUpdate(crc, static_cast<BYTE>(data[i] & 0xFF));
  return crc;
}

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

int CDigTrkCommandHandl2Polhemus::checkPolhemusRawASIIData(const CString& text) {
  // The station markers "01F"/"02F" carry an F of their own; any other D, E or F (an error
  // letter or an exponent the tracker never sends in ASCII output) means a garbled reading.
  for (int i = 0; i < text.GetLength(); ++i) {
    const char16_t c = text[i];
    if (c != u'D' && c != u'E' && c != u'F') continue;
    const bool marker = c == u'F' && i >= 2 && text[i - 2] == u'0' && (text[i - 1] == u'1' || text[i - 1] == u'2') &&
                        (i == 2 || text[i - 3] == u'\n' || text[i - 3] == u'\r');
    if (marker) continue;
    AfxMessageBox("Polhemus raw data is wrong, please reset the system");
    return 0;
  }
  return 1;
}

// --- port steps (bodies follow with the port classes) ---

int CDigTrkCommandHandl1NDI::openComPort(int) { return 0; }
int CDigTrkCommandHandl1NDI::closeComPorts() { return 0; }
int CDigTrkCommandHandl1NDI::setCompCommParms(int, int, int, int, int) { return 0; }
int CDigTrkCommandHandl2Polhemus::readPohemusTrackerPosition(CLxyzRxyz&, CPhRxxFloatSet&) { return 0; }
int CDigTrkCommandHandl2Polhemus::resetPolhemusSystem() { return 0; }
CDigTrkCommandHandlqv::CDigTrkCommandHandlqv() = default;
CDigTrkCommandHandlqv::~CDigTrkCommandHandlqv() = default;
void CDigTrkCommandHandlqv::setSettingsWindowHooks(SettingsWindowHooks) {}
int CDigTrkCommandHandlqv::initDigiTracker() { return 0; }
int CDigTrkCommandHandlqv::setupDigiTracker() { return 0; }
int CDigTrkCommandHandlqv::setupSerialPort() { return 0; }
int CDigTrkCommandHandlqv::digiTrackStart() { return 0; }
int CDigTrkCommandHandlqv::digiTrackStop() { return 0; }
int CDigTrkCommandHandlqv::isReady4Read() { return 0; }
int CDigTrkCommandHandlqv::readDigiTrackData(CLxyzRxyz&, CPhRxxFloatSet&) { return 0; }
int CDigTrkCommandHandlqv::resetDigitTrackSystem() { return 0; }
int CDigTrkCommandHandlqv::portCloseClean() { return 0; }
