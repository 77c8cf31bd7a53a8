// Queries, property reports and settings of the first serial-port family.
#include "acquisition/ports/serial_port/MegSerialPort01Info.h"

#include "acquisition/ports/serial_port/MegSerialPortDetail.h"
#include "afx/MessageBox.h"

#include <cstdio>
#include <cstring>

namespace {

// The last error as an int for the %d formats. It belongs straight after the failed call, before
// another system call replaces the code.
int code() { return static_cast<int>(GetLastError()); }

struct BitLine {
  DWORD bit;
  const char* text;
};

// Adds the text of each listed bit that is set, in the order of the list and not of the bits. Bits
// missing from the list add nothing: value 0x5 with the entries 0x1, 0x2 and 0x4 gives the first
// and third texts.
void addBits(CString& out, DWORD value, std::initializer_list<BitLine> lines) {
  for (const BitLine& l : lines)
    if (value & l.bit) out += l.text;
}

// Compares the whole value, for fields that hold one code instead of a set of bits. The first
// match ends the search, and an unlisted value adds nothing.
void addEqual(CString& out, DWORD value, std::initializer_list<BitLine> lines) {
  for (const BitLine& l : lines)
    if (value == l.bit) {
      out += l.text;
      return;
    }
}

DCB zeroDcb() {
  DCB d;
  std::memset(&d, 0, sizeof d);
  // The length of the Win32 DCB, which the structure must carry when it is passed to the comm
  // functions.
  d.DCBlength = 28;
  return d;
}

}  // namespace

// The bit fields of a DCB form one 32-bit word at offset 8, after DCBlength and BaudRate with 4
// bytes each. Copying the bytes gives all flags at once, with fBinary in bit 0, and avoids an
// access through a pointer of the wrong type.
DWORD dcbFlagWord(const DCB& d) {
  DWORD w = 0;
  std::memcpy(&w, reinterpret_cast<const BYTE*>(&d) + 8, 4);
  return w;
}

void setDcbFlagWord(DCB& d, DWORD flags) { std::memcpy(reinterpret_cast<BYTE*>(&d) + 8, &flags, 4); }

// --- queries ---

bool CMegSerialPort01Info::propertyQuery() {
  // Cleared first so that a failed query cannot leave the figures of an earlier one behind.
  std::memset(&m_commProp, 0, sizeof m_commProp);
  m_commProp.wPacketLength = 64;
  if (GetCommProperties(m_hCom, &m_commProp)) return true;
  m_strLastError.set(CString::Formatted(u"Get communication properties error:%d \n", code()));
  return false;
}

CString CMegSerialPort01Info::getComPortName() { return m_strPortName; }

// Both outputs are optional and stay untouched on failure. The query resets the port's error
// flags, so a later call reports just the errors that came after this one; traceComErr and
// traceComStat use them up in the same way.
int CMegSerialPort01Info::getComStat(COMSTAT* status, DWORD* errors) {
  if (!isOpen()) return 0;
  std::memset(&m_comStat, 0, sizeof m_comStat);
  if (!ClearCommError(m_hCom, &m_dwCommErrors, &m_comStat)) {
    m_strLastError.set(CString::Formatted(u"clear comm error err:%d\n", code()));
    return 0;
  }
  if (status) *status = m_comStat;
  if (errors) *errors = m_dwCommErrors;
  return 1;
}

// The shared path of getComTimeOut, getEvtMask and getModemStat. The value is read straight into
// the record's field `kept` and then copied to `out` if one is given, so a call with null serves
// to refresh the record. A failure shows a box and leaves `out` alone.
template <class T>
int CMegSerialPort01Info::readSetting(BOOL (*read)(HANDLE, T*), const char16_t* failure, T& kept, T* out) {
  if (!isOpen()) return 0;
  if (!read(m_hCom, &kept)) {
    showMessage(CString::Formatted(failure, code()));
    return 0;
  }
  if (out) *out = kept;
  return 1;
}

int CMegSerialPort01Info::getComTimeOut(COMMTIMEOUTS* out) {
  return readSetting(GetCommTimeouts, u"get comm time out err:%d \n", m_timeOuts, out);
}

int CMegSerialPort01Info::getCommProperties(COMMPROP* out) {
  if (!isOpen() || !propertyQuery()) return 0;
  if (out) *out = m_commProp;
  return 1;
}

// Returns the address of m_dcb, whose content changes with later calls. The result of GetCommState
// is not passed on: if it fails the caller gets a zeroed DCB with its length set, whereas getDCB
// of the settings layer returns null.
DCB* CMegSerialPort01Info::getDcb(DCB* out) {
  if (!isOpen()) return nullptr;
  m_dcb = zeroDcb();
  GetCommState(m_hCom, &m_dcb);
  if (out) *out = m_dcb;
  return &m_dcb;
}

int CMegSerialPort01Info::getErrorStatus() {
  if (!isOpen()) return -3;
  DWORD errors = 0;
  COMSTAT st{};
  if (!ClearCommError(m_hCom, &errors, &st)) return -5;
  // Keeps the overrun, parity, framing and break bits (0x2 + 0x4 + 0x8 + 0x10 = 0x1E) and drops
  // the receive-queue overflow in bit 0. The result lies between 0 and 30, so it cannot be
  // mistaken for the codes -3 (no port) and -5 (failed query). The record's m_dwCommErrors is not
  // updated.
  return static_cast<int>(errors & 0x1E);
}

int CMegSerialPort01Info::getEvtMask(DWORD* out) {
  return readSetting(GetCommMask, u"getEvtMask err:%d \n", m_dwEvtMask, out);
}

int CMegSerialPort01Info::getModemStat(DWORD* out) {
  return readSetting(GetCommModemStatus, u"get comm modem status err:%d \n", m_dwModemStatus, out);
}

int CMegSerialPort01Info::getInternalBufSz(DWORD& rx, DWORD& tx) {
  if (!isOpen() || !propertyQuery()) return 0;
  rx = m_commProp.dwCurrentRxQueue;
  tx = m_commProp.dwCurrentTxQueue;
  return 1;
}

// Besides handing out the sizes it stores them in the record, and these are the sizes setSPBuff
// uses when it is given 0.
int CMegSerialPort01Info::getSPbuff(DWORD& rx, DWORD& tx) {
  if (!getInternalBufSz(rx, tx)) return 0;
  m_dwInQueSize = rx;
  m_dwOutQueSize = tx;
  return 1;
}

// The result is a BAUD_ code and not a speed: 0x20000 stands for 115200 baud. It is 0 without an
// open port, after a failed query, or when the provider lists no settable rate.
DWORD CMegSerialPort01Info::getMaxBaud() {
  if (!isOpen() || !propertyQuery()) return 0;
  return m_commProp.dwSettableBaud ? m_commProp.dwMaxBaud : 0;
}

// Returns the first match in the table's order, so the smallest size wins: a port offering 7 and 8
// bits (0x4 | 0x8) gives 7.
int CMegSerialPort01Info::getSetableDataBits() {
  if (!isOpen() || !propertyQuery()) return 0;
  static const struct { WORD bit; int bits; } sizes[] = {
      {DATABITS_5, 5}, {DATABITS_6, 6}, {DATABITS_7, 7}, {DATABITS_8, 8}, {DATABITS_16, 16}, {DATABITS_16X, 20}};
  for (const auto& s : sizes)
    if (m_commProp.wSettableData & s.bit) return s.bits;
  return 0;
}

// Gives the first setting offered, tried in the order 1, 1.5, 2; a port with 1 and 2 stop bits
// gives code 1 and 1.0. The code is the STOPBITS_ bit (1, 2 or 4), not the 0, 1 or 2 that
// DCB.StopBits takes. Both outputs are 0 when the result is 0.
int CMegSerialPort01Info::getStopbits(WORD& codeOut, float& bits) {
  codeOut = 0;
  bits = 0.0f;
  if (!isOpen() || !propertyQuery()) return 0;
  const WORD sp = m_commProp.wSettableStopParity;
  if (sp & STOPBITS_10) {
    codeOut = 1;
    bits = 1.0f;
  } else if (sp & STOPBITS_15) {
    codeOut = 2;
    bits = 1.5f;
  } else if (sp & STOPBITS_20) {
    codeOut = 4;
    bits = 2.0f;
  } else {
    return 0;
  }
  return 1;
}

int CMegSerialPort01Info::getParityBits(WORD& out) {
  if (!isOpen() || !propertyQuery()) return 0;
  static const WORD bits[] = {PARITY_NONE, PARITY_ODD, PARITY_EVEN, PARITY_MARK, PARITY_SPACE};
  for (DWORD i = 0; i < 5; ++i)
    if (m_commProp.wSettableStopParity & bits[i]) {
      out = bits[i];
      m_dwParityCode = i;
      break;
    }
  return 1;
}

CString CMegSerialPort01Info::settableParamsLines(DWORD params) {
  CString out;
  addBits(out, params,
          {{SP_BAUD, "Baud rate \n"},
           {SP_DATABITS, "Data bits \n"},
           {SP_HANDSHAKING, "Handshaking (flow control) \n"},
           {SP_PARITY, "Parity \n"},
           {SP_PARITY_CHECK, "Parity checking \n"},
           {SP_RLSD, "RLSD (receive-line-signal-detect) \n"},
           {SP_STOPBITS, " Stop bits \n"}});
  return out;
}

// The text is built and shown but not kept; m_strProperties stays as it was. m_commProp is
// refreshed even when `show` is 0.
int CMegSerialPort01Info::checkSetableParams(int show) {
  if (!isOpen() || !propertyQuery()) return 0;
  CString text("wPacketVersion\n");
  text.AppendFormat(u"Changeable serial port parameters:%d \n", static_cast<int>(m_commProp.dwSettableParams));
  text += settableParamsLines(m_commProp.dwSettableParams);
  if (show) showMessage(text);
  return 1;
}

// The result is 0 whatever happens and m_dcb is not updated, so a caller learns nothing about
// success here. setDCB of the settings layer reports it and keeps the record in step.
int CMegSerialPort01Info::setDcb(DCB* dcb) {
  if (isOpen() && dcb) SetCommState(m_hCom, dcb);
  return 0;
}

// With null outputs these calls serve to refresh the record's fields.
int CMegSerialPort01Info::traceComErr() { return getComStat(nullptr, nullptr); }
int CMegSerialPort01Info::traceComStat() { return getComStat(nullptr, nullptr); }
int CMegSerialPort01Info::traceComEvtMask() { return getEvtMask(nullptr); }
int CMegSerialPort01Info::traceModemStat() { return getModemStat(nullptr); }
int CMegSerialPort01Info::traceComEvtWait() { return 1; }

// Works without an open port as well, but m_dcb is then left zeroed, so settings prepared in it
// are lost.
int CMegSerialPort01Info::traceDCB() {
  m_dcb = zeroDcb();
  if (serial_port_detail::validHandle(m_hCom)) GetCommState(m_hCom, &m_dcb);
  return 1;
}

// Lists the raw fields under their structure names and then the names behind the values. Masks go
// through addBits and single codes through addEqual.
CString CMegSerialPort01Info::commPropReport(const COMMPROP& p) {
  CString s;
  // The cast matches %d, so masks print in decimal: BAUD_USER, 0x10000000, appears as 268435456.
  auto num = [&s](const char16_t* fmt, DWORD v) { s.AppendFormat(fmt, static_cast<int>(v)); };
  num(u"wPacketVersion:%d \n", p.wPacketVersion);
  num(u"dwServiceMask:%d \n", p.dwServiceMask);
  num(u"dwReserved1:%d \n", p.dwReserved1);
  num(u"dwMaxTxQueue:%d \n", p.dwMaxTxQueue);
  num(u"dwMaxRxQueue:%d \n", p.dwMaxRxQueue);
  num(u"dwMaxBaud:%d \n", p.dwMaxBaud);
  num(u"dwProvSubType:%d \n", p.dwProvSubType);
  num(u"dwProvCapabilities:%d \n", p.dwProvCapabilities);
  num(u"dwSettableParams:%d \n", p.dwSettableParams);
  num(u"dwSettableBaud:%d \n", p.dwSettableBaud);
  num(u"wSettableData:%d \n", p.wSettableData);
  num(u"wSettableStopParity:%d \n", p.wSettableStopParity);
  num(u"dwCurrentRxQueue:%d \n", p.dwCurrentRxQueue);
  num(u"dwCurrentTxQueue:%d \n", p.dwCurrentTxQueue);
  num(u"dwProvSpec1:%d \n", p.dwProvSpec1);
  num(u"dwProvSpec2:%d \n", p.dwProvSpec2);
  // The length 1 is passed because the array holds one character and need not end with a null.
  s.AppendFormat(u"wcProvChar:%s \n", CString(p.wcProvChar, 1));
  num(u"\n Check changable parameters:%d \n", p.dwSettableParams);
  addBits(s, p.dwSettableParams,
          {{0x01, "Parity \n"}, {0x02, "Baud rate \n"}, {0x04, "Data bits \n"}, {0x08, " Stop bits \n"},
           {0x10, "Handshaking (flow control) \n"}, {0x20, "Parity checking \n"},
           {0x40, "RLSD (receive-line-signal-detect) \n"}});
  addEqual(s, p.dwMaxBaud,
           {{0x1, "BAUD_075 \n"}, {0x2, "BAUD_110 \n"}, {0x4, "BAUD_134_5 \n"}, {0x8, " BAUD_150\n"},
            {0x10, "BAUD_300 \n"}, {0x20, "BAUD_600 \n"}, {0x40, "BAUD_1200 \n"}, {0x80, "BAUD_1800 \n"},
            {0x100, "BAUD_2400 \n"}, {0x200, "BAUD_4800 \n"}, {0x400, "BAUD_7200 \n"}, {0x800, "BAUD_9600 \n"},
            {0x1000, "BAUD_14400 \n"}, {0x2000, "BAUD_19200 \n"}, {0x4000, "BAUD_38400 \n"}, {0x8000, "BAUD_56K \n"},
            {0x10000, "BAUD_128K \n"}, {0x20000, "BAUD_115200 \n"}, {0x40000, "BAUD_57600 \n"},
            {0x10000000, "BAUD_USER \n"}});
  addBits(s, p.wSettableData,
          {{0x1, "DATABITS_5 \n"}, {0x2, "DATABITS_6 \n"}, {0x4, "DATABITS_7 \n"}, {0x8, "DATABITS_8 \n"},
           {0x10, "DATABITS_16 \n"}, {0x20, "DATABITS_16X \n"}});
  // One word carries both sets: stop bits in the low bits, parity from 0x100 up. The value 0x305
  // gives STOPBITS_10, STOPBITS_20, PARITY_NONE and PARITY_ODD.
  addBits(s, p.wSettableStopParity,
          {{0x1, "STOPBITS_10 \n"}, {0x2, "STOPBITS_15 \n"}, {0x4, "STOPBITS_20 \n"}, {0x100, "PARITY_NONE \n"},
           {0x200, "PARITY_ODD \n"}, {0x400, "PARITY_EVEN \n"}, {0x800, "PARITY_MARK \n"},
           {0x1000, "PARITY_SPACE \n"}});
  // The subtype has to be compared as a whole. A fax, 0x21, shares bit 0x1 with RS232, so a test
  // by bits would report both.
  addEqual(s, p.dwProvSubType,
           {{0, " PST_UNSPECIFIED  \n"}, {1, "PST_RS232   \n"}, {2, " PST_PARALLELPORT  \n"}, {3, "PST_RS422   \n"},
            {4, " PST_RS423  \n"}, {5, " PST_RS449  \n"}, {6, " PST_MODEM  \n"}, {0x21, " PST_FAX  \n"},
            {0x22, " PST_SCANNER  \n"}, {0x100, " PST_NETWORK_BRIDGE  \n"}, {0x101, " PST_LAT  \n"},
            {0x102, " PST_TCPIP_TELNET  \n"}, {0x103, " PST_X25  \n"}});
  addBits(s, p.dwProvCapabilities,
          {{0x1, "PCF_DTRDSR   \n"}, {0x2, "PCF_RTSCTS   \n"}, {0x4, " PCF_RLSD  \n"}, {0x8, "PCF_PARITY_CHECK   \n"},
           {0x10, "PCF_XONXOFF   \n"}, {0x20, "PCF_SETXCHAR   \n"}, {0x40, " PCF_TOTALTIMEOUTS  \n"},
           {0x80, "PCF_INTTIMEOUTS   \n"}, {0x100, "PCF_SPECIALCHARS   \n"}, {0x200, "PCF_16BITMODE   \n"}});
  return s;
}

// The same structure in plain words. A 0 in the queue fields is a statement and not a size, so it
// gets its own sentence: no limit for the maximum sizes, not available for the current ones.
CString CMegSerialPort01Info::commPropWordedReport(const COMMPROP& p) {
  CString s;
  auto num = [&s](const char16_t* fmt, DWORD v) { s.AppendFormat(fmt, static_cast<int>(v)); };
  num(u"packet size (in bytes):%d \n", p.wPacketLength);
  num(u"Packet version:%d \n", p.wPacketVersion);
  num(u"Services implemented:%d \n", p.dwServiceMask);
  if (p.dwServiceMask & SP_SERIALCOMM) s += "SP_SERIALCOMM is specified \n";
  if (p.dwMaxTxQueue)
    num(u"Maximum Tx buffer size (in bytes):%d \n", p.dwMaxTxQueue);
  else
    s += "no maximum value is imposed by the serial provider \n";
  if (p.dwMaxRxQueue)
    num(u"Maximum Rx buffer size (in bytes):%d \n", p.dwMaxRxQueue);
  else
    s += "no maximum value is imposed by the serial provider \n";
  // BAUD_USER is tested first because it is a marker for programmable rates and would make no
  // sense as a number.
  if (p.dwMaxBaud == BAUD_USER)
    s += "Programmable baud rates available \n";
  else
    num(u"Maximum baud rate (bits per second, bps):%d \n", p.dwMaxBaud);
  num(u"\n Specific provider type:%d \n", p.dwProvSubType);
  addEqual(s, p.dwProvSubType,
           {{0x21, "specific communications provider type: FAX device \n"},
            {6, "specific communications provider type: Modem device \n"},
            {0x100, "specific communications provider type: Unspecified network bridge\n"},
            {2, "specific communications provider type:Parallel port\n"},
            {1, "specific communications provider type:\tRS-232 serial port\n"},
            {3, "specific communications provider type:RS-422 port\n"},
            {4, "specific communications provider type:RS-423 port\n"},
            {5, "specific communications provider type:RS-449 port\n"},
            {0x22, "specific communications provider type:Scanner device \n"},
            {0x102, "specific communications provider type:TCP/IP Telnet\u00ae protocol \n"},
            {0x103, "specific communications provider type:X.25 standards  \n"}});
  num(u"\n Capabilities supported:%d \n", p.dwProvCapabilities);
  addBits(s, p.dwProvCapabilities,
          {{0x200, "Special 16-bit mode supported \n"},
           {0x1, "DTR (data-terminal-ready)/DSR (data-set-ready) supported \n"},
           {0x80, "Interval time-outs supported \n"}, {0x8, "Parity checking supported \n"},
           {0x4, "RLSD(receive-line-signal-detect) supported \n"},
           {0x2, " RTS(request-to-send)/CTS (clear-to-send) supported \n"},
           {0x20, "Settable XON/XOFF supported  \n"}, {0x100, "Special character support provided \n"},
           {0x40, "Total (elapsed) time-outs supported \n"}, {0x10, " XON/XOFF flow control supported \n"}});
  num(u"Changeable communication parameters:%d \n", p.dwSettableParams);
  s += settableParamsLines(p.dwSettableParams);
  num(u"\n Allowable baud rates:%d \n", p.dwSettableBaud);
  // The last entries are out of bit order so that the report lists the speeds in rising order:
  // 56K, 57600, 115200, 128K.
  addBits(s, p.dwSettableBaud,
          {{0x1, "75 bps \n"}, {0x2, "110 bps \n"}, {0x4, "134.5 bps \n"}, {0x8, "150 bps  \n"}, {0x10, " 300 bps \n"},
           {0x20, "600 bps  \n"}, {0x40, "1200 bps  \n"}, {0x80, "1800 bps  \n"}, {0x100, " 2400 bps  \n"},
           {0x200, "4800 bps \n"}, {0x400, " 7200 bps \n"}, {0x800, "9600 bps \n"}, {0x1000, "14400 bps \n"},
           {0x2000, "19200 bps \n"}, {0x4000, "38400 bps  \n"}, {0x8000, " 56K bps \n"}, {0x40000, " 57600 bps  \n"},
           {0x20000, " 115200 bps  \n"}, {0x10000, " 128K bps  \n"}});
  num(u"\n Allowable byte sizes:%d \n", p.wSettableData);
  addBits(s, p.wSettableData,
          {{0x1, "5 data bits  \n"}, {0x2, "6 data bits  \n"}, {0x4, "7 data bits  \n"}, {0x8, "8 data bits  \n"},
           {0x10, "16 data bits \n"}, {0x20, "Special wide path through serial hardware lines \n"}});
  num(u" \n Stop bits/parity allowed:%d \n", p.wSettableStopParity);
  addBits(s, p.wSettableStopParity,
          {{0x1, "1 stop bit \n"}, {0x2, "1.5 stop bits \n"}, {0x4, " 2 stop bits \n"}, {0x100, "No parity \n"},
           {0x200, " Odd parity  \n"}, {0x400, " Even parity \n"}, {0x800, " Mark parity  \n"},
           {0x1000, " Space parity   \n"}});
  if (p.dwCurrentTxQueue)
    num(u"Current Tx buffer size (in bytes):%d \n", p.dwCurrentTxQueue);
  else
    s += "Driver's internal output buffer is not available \n";
  if (p.dwCurrentRxQueue)
    num(u"Current Rx buffer size (in bytes):%d \n", p.dwCurrentRxQueue);
  else
    s += "Driver's internal input buffer is unavailable \n";
  num(u"Provider-specific data 1:%d \n", p.dwProvSpec1);
  num(u"Provider-specific data 2:%d \n", p.dwProvSpec2);
  s.AppendFormat(u"Provider-specific data 3:%c \n", static_cast<int>(p.wcProvChar[0]));
  return s;
}

// Without `show` the report is still built and kept in m_strProperties. traceCommPropX writes to
// the same field, so it holds whichever report was made last. After a failed query the system's
// message replaces the text propertyQuery had stored.
int CMegSerialPort01Info::traceCommProp(int show) {
  if (!isOpen()) return 0;
  if (!propertyQuery()) {
    m_strLastError.set(GetErrorMessage(GetLastError()));
    return 0;
  }
  m_strProperties = commPropReport(m_commProp);
  if (show) showMessage(m_strProperties);
  return 1;
}

int CMegSerialPort01Info::traceCommPropX(int show) {
  if (!isOpen()) return 0;
  if (!propertyQuery()) {
    m_strLastError.set(GetErrorMessage(GetLastError()));
    return 0;
  }
  m_strProperties = commPropWordedReport(m_commProp);
  if (show) showMessage(m_strProperties);
  return 1;
}

// --- settings ---

void CMegSerialPort02Set::reReadDcb() {
  // Used after the port has refused settings: it brings m_dcb back to what the port really holds.
  // A failure here is added to m_strLastError without a box.
  m_dcb.DCBlength = 28;
  if (!GetCommState(m_hCom, &m_dcb)) getErrorMsg(u"GetCommState failed with error", 0);
}

// The result is 2 when reading and setting both worked. It is 1 when the settings were applied
// without a good first read, but also when they were refused and m_dcb was read back, so 1 does
// not prove that they are in force. It is 0 without a port or when that read-back fails too.
int CMegSerialPort02Set::configure(DWORD baud, WORD parity, WORD byteSize, WORD stopBits) {
  if (!isOpen()) return 0;
  m_dcb = zeroDcb();
  // Reading first keeps the flow control and the special characters of the port, since the four
  // values below replace just their own members.
  const BOOL got = GetCommState(m_hCom, &m_dcb);
  if (!got) getErrorMsg(u"GetCommState failed with error", 0);
  m_dcb.DCBlength = 28;
  m_dcb.BaudRate = baud;
  m_dcb.ByteSize = static_cast<BYTE>(byteSize);
  m_dcb.Parity = static_cast<BYTE>(parity);
  m_dcb.StopBits = static_cast<BYTE>(stopBits);
  if (m_hCom == nullptr) return got ? 1 : 0;
  if (SetCommState(m_hCom, &m_dcb)) return got ? 2 : 1;
  getErrorMsg(u"SetCommState failed with error", 0);
  m_dcb.DCBlength = 28;
  return GetCommState(m_hCom, &m_dcb) ? 1 : 0;
}

DCB* CMegSerialPort02Set::getDCB(DCB* out) {
  // The caller's structure is cleared before the checks, so after a failure it holds zeros and a
  // length instead of leftovers.
  if (out) *out = zeroDcb();
  if (!isOpen()) {
    m_strLastError.set(CString("the serial port handle: m_hCom == INVALID_HANDLE_VALUE\n"));
    return nullptr;
  }
  m_dcb = zeroDcb();
  if (!GetCommState(m_hCom, &m_dcb)) {
    const CString text = CString::Formatted(u"Get com state err:%d \n", code());
    showMessage(text);
    m_strLastError.set(text);
    return nullptr;
  }
  if (!out) return &m_dcb;
  *out = m_dcb;
  return out;
}

// Null or the address of m_dcb applies the record itself; another DCB is copied into the record
// once the port has accepted it. After a refusal m_dcb is read back from the port, so changes
// prepared in it are gone and must be made again before a retry.
int CMegSerialPort02Set::setDCB(DCB* dcb) {
  if (!isOpen()) return 0;
  if (dcb && dcb != &m_dcb) {
    if (SetCommState(m_hCom, dcb)) {
      m_dcb = *dcb;
      return 1;
    }
    getErrorMsg(u"SetCommState failed with error", 0);
    dcb->DCBlength = 28;
    reReadDcb();
    return 0;
  }
  if (SetCommState(m_hCom, &m_dcb)) return 1;
  getErrorMsg(u"SetCommState failed with error", 0);
  reReadDcb();
  return 0;
}

// Reads the port's settings, lets `change` alter one member and writes them back, so the others
// survive: setBaudSpeed(9600) on a port at 115200 with even parity keeps the parity. The work is
// done on a local copy, and a refused change leaves m_dcb as it was.
template <class F>
int CMegSerialPort02Set::localDcbChange(F change) {
  if (!isOpen()) return 0;
  DCB d = zeroDcb();
  if (!GetCommState(m_hCom, &d)) {
    const CString text = CString::Formatted(u"Get com state err:%d \n", code());
    showMessage(text);
    m_strLastError.set(text);
    return 0;
  }
  change(d);
  if (!SetCommState(m_hCom, &d)) {
    m_strLastError.set(CString::Formatted(u"set com state default err:%d \n", code()));
    return 0;
  }
  // What the port holds now (a line may keep part of the old settings).
  GetCommState(m_hCom, &d);
  m_dcb = d;
  return 1;
}

int CMegSerialPort02Set::setBaudSpeed(DWORD baud) {
  return localDcbChange([baud](DCB& d) { d.BaudRate = baud; });
}
int CMegSerialPort02Set::setByteSize(BYTE size) {
  return localDcbChange([size](DCB& d) { d.ByteSize = size; });
}
int CMegSerialPort02Set::setParity(BYTE parity) {
  return localDcbChange([parity](DCB& d) { d.Parity = parity; });
}
// Takes the DCB code and not a count: 0 is one stop bit, 1 is one and a half, 2 is two.
int CMegSerialPort02Set::setStopBits(BYTE stopBits) {
  return localDcbChange([stopBits](DCB& d) { d.StopBits = stopBits; });
}

int CMegSerialPort02Set::isComBaudReteSetable(int) {
  if (!isOpen() || !propertyQuery()) return 0;
  // All three must agree: at least one settable rate, the baud rate among the settable parameters,
  // and a maximum rate other than 0.
  return m_commProp.dwSettableBaud && (m_commProp.dwSettableParams & SP_BAUD) && m_commProp.dwMaxBaud ? 1 : 0;
}

// A size of 0 stands for the recorded one: with the initial record, (0, 4096) asks for 8192 in and
// 4096 out. The record then holds the sizes asked for, which a driver may treat as a
// recommendation; getSPbuff reads what it reports.
int CMegSerialPort02Set::setSPBuff(DWORD in, DWORD out) {
  if (!isOpen()) return 0;
  if (!in) in = m_dwInQueSize;
  if (!out) out = m_dwOutQueSize;
  if (!SetupComm(m_hCom, in, out)) {
    m_strLastError.set(CString::Formatted(u"Setup serial port buffer err:%d \n", code()));
    return 0;
  }
  m_dwInQueSize = in;
  m_dwOutQueSize = out;
  return 1;
}

int CMegSerialPort02Set::setSPComTimeOuts(COMMTIMEOUTS* t) {
  if (!isOpen()) return 0;
  // Null applies the record's time-outs. The copy makes both cases alike and lets m_timeOuts
  // change after the port has accepted the values, not before.
  COMMTIMEOUTS apply = t ? *t : m_timeOuts;
  if (!SetCommTimeouts(m_hCom, &apply)) {
    m_strLastError.set(CString::Formatted(u"set com time out err:%d \n", code()));
    return 0;
  }
  m_timeOuts = apply;
  return 1;
}

int CMegSerialPort02Set::setTimeOuts() { return setSPComTimeOuts(nullptr); }

int CMegSerialPort02Set::setTimeOuts2MiniDelay() {
  if (!isOpen()) return 0;
  if (!GetCommTimeouts(m_hCom, &m_timeOuts)) {
    std::fputs("Cannot get comm timeouts\n", stdout);
    return 0;
  }
  // With the interval at MAXDWORD and both read totals at 0, a read returns at once with the bytes
  // already received, even if there are none. The zeros for writing mean no time-out. These values
  // also become the record, so a later setTimeOuts applies them again and not the initial ones.
  COMMTIMEOUTS t{MAXDWORD, 0, 0, 0, 0};
  return setSPComTimeOuts(&t);
}

// Setting the mask makes a WaitCommEvent in progress on the port return with an event mask of 0,
// so a waiting thread must expect to wake without an event.
int CMegSerialPort02Set::setSPEvtMask(DWORD mask) {
  if (!isOpen()) return 0;
  if (!SetCommMask(m_hCom, mask)) {
    m_strLastError.set(CString::Formatted(u"set serial port communication event mask err:%d \n", code()));
    return 0;
  }
  m_dwEvtMask = mask;
  return 1;
}

int CMegSerialPort02Set::setEvtMaskDefault() { return setSPEvtMask(m_dwEvtMask); }

int CMegSerialPort02Set::setComParmDefault() {
  if (!isOpen()) return 0;
  // The chain stops at the first failure, and the steps before it stay in force; a result of 0 can
  // therefore leave the port partly set up.
  return setSPBuff(0, 0) && setSPComTimeOuts(nullptr) && setSPEvtMask(0x1FF) && setDCB(&m_dcb) ? 1 : 0;
}

// Changes m_dcb alone; the port follows when setDCB applies it. Turning it off also sets
// fRtsControl to 0, which is RTS disabled, so the line drops once that is applied.
int CMegSerialPort02Set::setHardwareHandshaking(bool on) {
  m_dcb.fOutxCtsFlow = 0;
  m_dcb.fRtsControl = 0;
  if (on) {
    m_dcb.fOutxCtsFlow = 1;
    m_dcb.fRtsControl = RTS_CONTROL_HANDSHAKE;
  }
  return 1;
}

// Fills the caller's DCB from zero, so nothing it held before survives, and touches no port. The
// baud rate is held between 110 and 256000: 50 becomes 110 and 921600 becomes 256000.
int CMegSerialPort02Set::setFlowControl(DCB& dcb, int type, DWORD baud, BYTE parity, BYTE byteSize, BYTE stopBits) {
  dcb = zeroDcb();
  dcb.BaudRate = baud < 110 ? 110 : baud > 256000 ? 256000 : baud;
  dcb.ByteSize = byteSize;
  dcb.StopBits = stopBits;
  dcb.Parity = parity;
  // Win32 requires binary mode. None of the masks in setFlowCtrlStd touches bits 0 and 1, so
  // fBinary and fParity set here survive the call below.
  dcb.fBinary = 1;
  dcb.fParity = parity != 0 ? 1 : 0;
  return setFlowCtrlStd(dcb, type);
}

int CMegSerialPort02Set::setFlowCtrlStd(DCB& dcb, int type) {
  static const struct { DWORD clear, set; } kinds[] = {
      {0x333C, 0}, {0x232C, 0x1010}, {0x232C, 0x1010}, {0x1310, 0x206C}, {0x2378, 0x1004}, {0x3320, 0x58}};
  // A type outside 0 to 5 leaves the DCB as it is and still returns 1.
  if (type < 0 || type > 5) return 1;
  DWORD w = dcbFlagWord(dcb);
  if (type == 1) w = (w & ~0x303Cu) | 0x300u;  // XON/XOFF first, then the settings of type 2
  // Clearing comes before setting because fRtsControl takes two bits (0x3000): type 3 sets 0x2000,
  // and an old 0x1000 left beside it would select a different mode. For type 2, a word of 0x3
  // stays 0x3 after the clear mask 0x232C and becomes 0x1013 with 0x1010 added.
  w = (w & ~kinds[type].clear) | kinds[type].set;
  setDcbFlagWord(dcb, w);
  return 1;
}

// The common path of the line functions below. `failureFormat` must hold exactly one %d for the
// error code. The text goes to m_strLastError and no box is shown.
int CMegSerialPort02Set::escape(DWORD function, const char* failureFormat) {
  if (!isOpen()) return 0;
  if (EscapeCommFunction(m_hCom, function)) return 1;
  m_strLastError.set(CString::Formatted(CString(failureFormat), code()));
  return 0;
}

int CMegSerialPort02Set::forceSetBreak2suspend() { return escape(SETBREAK, "EscapeCommFunctionerr:%d \n"); }
int CMegSerialPort02Set::forceClearBreak2Restore() { return escape(CLRBREAK, "EscapeCommFunctionerr:%d \n"); }
int CMegSerialPort02Set::forceSetDtr2High() {
  return escape(SETDTR, "EscapeCommFunctionerr: Error Setting DTR%d \n");
}
int CMegSerialPort02Set::forceClearDtr2Low() {
  return escape(CLRDTR, "EscapeCommFunctionerr: Error Clearing DTR %d \n");
}
// RTS can be moved by hand while the DCB leaves it alone. Under RTS handshaking the line belongs
// to the driver, and Win32 counts this call as an error; the same holds for DTR.
int CMegSerialPort02Set::forceSetRts2High() {
  return escape(SETRTS, "EscapeCommFunctionerr:Error Setting CTS %d \n");
}
int CMegSerialPort02Set::forceClearRts2Low() {
  return escape(CLRRTS, "EscapeCommFunctionerr:Error Clearing CTS %d \n");
}
// Makes the port act as if an XOFF had arrived: sending stops until an XON comes in or
// simulateXonReceiv stands in for one.
int CMegSerialPort02Set::simulateXoffReceiv() { return escape(SETXOFF, "EscapeCommFunctionerr:%d \n"); }
int CMegSerialPort02Set::simulateXonReceiv() { return escape(SETXON, "EscapeCommFunctionerr:%d \n"); }
int CMegSerialPort02Set::resetDevice() { return escape(RESETDEV, "EscapeCommFunctionerr:%d \n"); }

int CMegSerialPort02Set::setting4UsbVc(int timeout, int keepLine) {
  // Each failure goes through here, so a negative result (-2 reading, -3 setting the line, -4 the
  // time-outs) means that the port is closed and must be opened again.
  auto closePort = [this](int result) {
    dropHandle();
    return result;
  };
  // With `keepLine` nonzero the speed and format stay as they are and just the time-outs are set.
  // Otherwise the line becomes 115200 baud, 8 data bits, no parity, 1 stop bit, with the port's
  // other settings kept. m_dcb is not updated.
  if (!keepLine) {
    DCB d = zeroDcb();
    if (!GetCommState(m_hCom, &d)) return closePort(-2);
    d.BaudRate = 115200;
    d.ByteSize = 8;
    d.Parity = NOPARITY;
    d.StopBits = ONESTOPBIT;
    if (!SetCommState(m_hCom, &d)) return closePort(-3);
  }
  // `timeout` serves as the read interval and the read constant. With 20, a read of 10 bytes may
  // last 10 * 100 + 20 = 1020 ms, and a write of 10 bytes 10 * 10 + 50 = 150 ms whatever the
  // timeout. m_timeOuts keeps its old values until getComTimeOut reads them back.
  COMMTIMEOUTS t{static_cast<DWORD>(timeout), 100, static_cast<DWORD>(timeout), 10, 50};
  if (!SetCommTimeouts(m_hCom, &t)) return closePort(-4);
  return 1;
}
