/*
 * Opens, closes and resets one FTDI converter and keeps what is known of it in a record. An
 * identity (serial number, description, location) or a list index is put into the record first,
 * and the open calls then turn it into the handle that the other calls work on. openExact chooses
 * between identity and index, and both openPro and cyclePort end in it. The device calls store
 * their result in m_ftStatus, which traceFtdError turns into text, so it has to run before another
 * call overwrites that status. A non-null handle is what counts as an open device.
 */
#include "acquisition/ports/usb_com_ftdi_vcp_d3d/UsbComBsc.h"

#include "afx/Clock.h"
#include "afx/Event.h"
#include "afx/MessageBox.h"
#include "ftd2xx/FtChipId.h"

#include <cstring>

namespace {

// Copies a text into a fixed NUL-terminated field, cutting what does not fit.
template <std::size_t N>
void copyField(char (&field)[N], const char* text) {
  // The field is zeroed first and at most N - 1 characters are copied, so a final NUL always
  // remains: a 20-character text is cut to 15 in the 16-byte serial field. A null text leaves the
  // field empty, which the open calls take as no identity.
  std::memset(field, 0, N);
  if (text) std::strncpy(field, text, N - 1);
}

}  // namespace

CUsbComBsc::CUsbComBsc() {
  // initParam does not touch the time-outs, so they get their start values here, and a later
  // initParam keeps whatever they have become.
  m_dwReadTimeout = 1000;
  m_dwWriteTimeout = 1000;
  char version[250] = {};
  if (FTID_GetDllVersion(version, sizeof version) == FTID_SUCCESS) m_strChipIdVersion = CString(version);
  initParam();
}

// The in-class initialisers run first, so the new record's handle, event and port pointers are
// null, and the assignment leaves them that way.
CUsbComBsc::CUsbComBsc(const CUsbComBsc& other) { *this = other; }

CUsbComBsc& CUsbComBsc::operator=(const CUsbComBsc& other) {
  // Assigning a record to itself would otherwise clear its in-use flag and event mask, which are
  // zeroed below, while its device is still open.
  if (this == &other) return *this;
  // The handle, the event and the port objects stay with their owner.
  m_dwInfoType = other.m_dwInfoType;
  m_dwListType = other.m_dwListType;
  m_dwListFlags = other.m_dwListFlags;
  m_dwDeviceID = other.m_dwDeviceID;
  m_dwChipID = other.m_dwChipID;
  m_dwLocationID = other.m_dwLocationID;
  std::memcpy(m_szSerialNumber, other.m_szSerialNumber, sizeof m_szSerialNumber);
  std::memcpy(m_szDescription, other.m_szDescription, sizeof m_szDescription);
  m_nDeviceIndex = other.m_nDeviceIndex;
  m_dwVendorID = other.m_dwVendorID;
  m_dwProductID = other.m_dwProductID;
  m_dwListed = other.m_dwListed;
  // The flag describes the source's handle, which is not taken over.
  m_dwInUse = 0;
  m_dwBaudRate = other.m_dwBaudRate;
  m_ucWordLength = other.m_ucWordLength;
  m_ucStopBits = other.m_ucStopBits;
  m_ucParity = other.m_ucParity;
  m_usFlowControl = other.m_usFlowControl;
  m_ucXon = other.m_ucXon;
  m_ucXoff = other.m_ucXoff;
  m_dwReadTimeout = other.m_dwReadTimeout;
  m_dwWriteTimeout = other.m_dwWriteTimeout;
  m_strSpare = other.m_strSpare;
  m_nSpare = other.m_nSpare;
  m_dwResetPipeRetry = other.m_dwResetPipeRetry;
  m_dwEventMask = 0;
  m_dwEventWait = other.m_dwEventWait;
  std::memcpy(m_readBuffer, other.m_readBuffer, sizeof m_readBuffer);
  m_strErrorLog = other.m_strErrorLog;
  m_strChipID = other.m_strChipID;
  m_ftStatus = other.m_ftStatus;
  m_strDeviceType = other.m_strDeviceType;
  m_strChipIdVersion = other.m_strChipIdVersion;
  m_dwSpare = other.m_dwSpare;
  m_nComPort = other.m_nComPort;
  m_strComPort = other.m_strComPort;
  m_nListRow = other.m_nListRow;
  m_strLastError = other.m_strLastError;
  return *this;
}

// The body runs before the members are destroyed, so the handle is closed while the event object
// it may signal still exists.
CUsbComBsc::~CUsbComBsc() { closeDvc(); }

int CUsbComBsc::initParam() {
  m_dwInfoType = m_dwListType = m_dwListFlags = m_dwDeviceID = m_dwChipID = m_dwLocationID = 0;
  std::memset(m_szSerialNumber, 0, sizeof m_szSerialNumber);
  std::memset(m_szDescription, 0, sizeof m_szDescription);
  // The handle is dropped here, not closed, so a caller with an open device has to call closeDvc
  // first.
  m_ftHandle = nullptr;
  m_dwListed = m_dwInUse = 0;
  // A negative index means that none is known, and openIdx refuses it.
  m_nDeviceIndex = -1;
  m_ftStatus = FT_OK;
  setLine115200N81();
  m_strSpare.Empty();
  m_nSpare = -1;
  m_dwResetPipeRetry = 50;
  m_hEvent.reset();
  m_dwEventMask = 0;
  m_dwEventWait = 0;
  m_nComPort = 0;
  m_strComPort.Empty();
  return 0;
}

void CUsbComBsc::setLine115200N81() {
  m_dwBaudRate = 115200;
  m_ucWordLength = FT_BITS_8;
  m_ucStopBits = FT_STOP_BITS_1;
  m_ucParity = FT_PARITY_NONE;
  m_usFlowControl = FT_FLOW_NONE;
  m_ucXon = m_ucXoff = 0;
}

// With nothing open it answers 1 without asking, so 1 means that the caller may go on and open.
// The status of the close is not examined, because closeDvc gives up the handle whether or not the
// library call succeeds.
int CUsbComBsc::check4open() {
  if (!m_ftHandle) return 1;
  if (AfxMessageBox("The port is opened, close it?", MB_YESNO) != IDYES) return 0;
  closeDvc();
  return 1;
}

int CUsbComBsc::setDvcListInfoNode(const FT_DEVICE_LIST_INFO_NODE& node) {
  m_dwListFlags = node.Flags;
  m_dwListType = node.Type;
  m_dwDeviceID = node.ID;
  m_dwLocationID = node.LocId;
  std::memset(m_szSerialNumber, 0, sizeof m_szSerialNumber);
  // One byte less than the field is copied, so the zero written before stays as terminator even
  // when the node's text fills its whole array.
  std::memcpy(m_szSerialNumber, node.SerialNumber, sizeof m_szSerialNumber - 1);
  std::memset(m_szDescription, 0, sizeof m_szDescription);
  std::memcpy(m_szDescription, node.Description, sizeof m_szDescription - 1);
  m_ftHandle = node.ftHandle;
  return 1;
}

int CUsbComBsc::openIdx() {
  if (!check4open()) return 0;
  if (m_nDeviceIndex < 0) {
    AfxMessageBox("Please find device index first!", MB_OK);
    return 0;
  }
  m_dwInUse = 0;
  m_ftStatus = FT_Open(m_nDeviceIndex, &m_ftHandle);
  if (!FT_SUCCESS(m_ftStatus)) {
    // Whatever a failed open left in the handle is discarded, since the other methods take a
    // non-null handle to mean an open device.
    m_ftHandle = nullptr;
    return 0;
  }
  m_dwInUse = 1;
  return 1;
}

// A refused empty value returns 0 with m_ftStatus untouched, so the status then still belongs to
// an earlier call. A kind that is neither serial number nor description is treated as a location.
int CUsbComBsc::openByKind(DWORD kind) {
  void* arg = nullptr;
  // Location IDs travel in the pointer argument itself.
  if (kind == FT_OPEN_BY_SERIAL_NUMBER) {
    if (m_szSerialNumber[0] == 0) return 0;
    arg = m_szSerialNumber;
  } else if (kind == FT_OPEN_BY_DESCRIPTION) {
    if (m_szDescription[0] == 0) return 0;
    arg = m_szDescription;
  } else {
    if (m_dwLocationID == 0) return 0;
    arg = reinterpret_cast<void*>(static_cast<uintptr_t>(m_dwLocationID));
  }
  m_ftStatus = FT_OpenEx(arg, kind, &m_ftHandle);
  if (!FT_SUCCESS(m_ftStatus)) {
    m_ftHandle = nullptr;
    return 0;
  }
  m_dwInUse = 1;
  return 1;
}

int CUsbComBsc::openSnDsLc() {
  if (!check4open()) return 0;
  m_dwInUse = 0;
  // The most specific identity the record has, and only that one: a description or location
  // that another converter shares must not open that converter when the serial is absent.
  if (m_szSerialNumber[0]) return openByKind(FT_OPEN_BY_SERIAL_NUMBER);
  if (m_szDescription[0]) return openByKind(FT_OPEN_BY_DESCRIPTION);
  if (m_dwLocationID) return openByKind(FT_OPEN_BY_LOCATION);
  return 0;
}

// Tries the index first and the identity only when that fails, unlike openExact, which uses the
// index only for a record without an identity.
int CUsbComBsc::openIdxSnDsLc() { return openIdx() || openSnDsLc(); }

int CUsbComBsc::openPro(const char* serialNumber, const char* description, DWORD locationId, int deviceIndex) {
  // The whole identity is overwritten, so a null text also clears the previous device's value and
  // openExact cannot pick up a leftover.
  copyField(m_szSerialNumber, serialNumber);
  copyField(m_szDescription, description);
  m_dwLocationID = locationId;
  m_nDeviceIndex = deviceIndex;
  return openExact();
}

int CUsbComBsc::openExact() {
  // An identity the record has is opened exactly; the index serves only when it has none.
  if (m_szSerialNumber[0] || m_szDescription[0] || m_dwLocationID) return openSnDsLc();
  return openIdx();
}

// Opens straight from the node and does not copy its identity into the record. The device held so
// far is closed without a question, even if the new open is then refused.
FT_HANDLE CUsbComBsc::openLin(const FT_DEVICE_LIST_INFO_NODE& node, int kind) {
  closeDvc();
  void* arg = nullptr;
  char serial[16] = {}, description[64] = {};
  if (kind == FT_OPEN_BY_SERIAL_NUMBER) {
    std::memcpy(serial, node.SerialNumber, sizeof serial - 1);
    arg = serial;
  } else if (kind == FT_OPEN_BY_DESCRIPTION) {
    std::memcpy(description, node.Description, sizeof description - 1);
    arg = description;
  } else if (kind == FT_OPEN_BY_LOCATION) {
    arg = reinterpret_cast<void*>(static_cast<uintptr_t>(node.LocId));
  }
  // A location is a number, so it is tested by value and must not be dereferenced like the two
  // texts. An unknown kind leaves the argument null and counts as empty.
  const bool empty = kind == FT_OPEN_BY_LOCATION ? node.LocId == 0 : (!arg || static_cast<char*>(arg)[0] == 0);
  if (empty) return nullptr;
  m_ftStatus = FT_OpenEx(arg, static_cast<DWORD>(kind), &m_ftHandle);
  if (!FT_SUCCESS(m_ftStatus)) m_ftHandle = nullptr;
  else m_dwInUse = 1;
  return m_ftHandle;
}

int CUsbComBsc::closeDvc() {
  m_dwInUse = 0;
  if (!m_ftHandle) {
    m_dwListed = 0;
    return static_cast<int>(m_ftStatus);
  }
  // The first close decides the returned status; after a failure one more close is tried and its
  // outcome is not recorded. The handle is given up either way, so a second closeDvc makes no
  // library call.
  const FT_STATUS first = FT_Close(m_ftHandle);
  m_ftStatus = first;
  if (!FT_SUCCESS(first)) FT_Close(m_ftHandle);
  m_dwListed = 0;
  m_ftHandle = nullptr;
  // The library may signal the event until the handle is closed: it goes only now.
  m_hEvent.reset();
  m_dwEventMask = 0;
  return static_cast<int>(first);
}

int CUsbComBsc::resetDevice() {
  m_ftStatus = FT_ResetDevice(m_ftHandle);
  return 1;
}

int CUsbComBsc::resetPort() {
  m_ftStatus = FT_ResetPort(m_ftHandle);
  return FT_SUCCESS(m_ftStatus) ? 1 : 0;
}

int CUsbComBsc::cyclePort(int reopen) {
  if (!m_ftHandle) return 0;
  m_dwInUse = 1;
  m_ftStatus = FT_CyclePort(m_ftHandle);
  if (!FT_SUCCESS(m_ftStatus)) return 0;
  // Cycling acts like unplugging and replugging the device, so the old handle is closed and
  // dropped before any reopening. If the cycle itself fails, the method has already returned with
  // the handle still held.
  m_ftStatus = FT_Close(m_ftHandle);
  m_ftHandle = nullptr;
  m_dwInUse = 0;
  if (!reopen) return 1;
  // The converter comes back as a new device: its identity finds it, its old index may not.
  return openExact();
}

int CUsbComBsc::rescan() {
  m_ftStatus = FT_Rescan();
  return static_cast<int>(m_ftStatus);
}

int CUsbComBsc::reLoad(WORD vendorId, WORD productId) {
  // Three attempts, each made only when the one before failed: the given pair, then 0x0403 with
  // 0x6001, then 0 with 0. m_ftStatus belongs to the last attempt made.
  m_ftStatus = FT_Reload(vendorId, productId);
  if (FT_SUCCESS(m_ftStatus)) return 1;
  m_ftStatus = FT_Reload(0x0403, 0x6001);
  if (FT_SUCCESS(m_ftStatus)) return 1;
  m_ftStatus = FT_Reload(0, 0);
  if (FT_SUCCESS(m_ftStatus)) return 1;
  return static_cast<int>(m_ftStatus);
}

int CUsbComBsc::reTryPipe(DWORD) {
  m_ftStatus = FT_SetResetPipeRetryCount(m_ftHandle, m_dwResetPipeRetry);
  return FT_SUCCESS(m_ftStatus) ? 1 : 0;
}

int CUsbComBsc::traceFtdError(int show) {
  char text[256] = {};
  FTID_GetErrorCodeString("EN", m_ftStatus, text, sizeof text);
  m_strLastError = CString(text);
  if (show) AfxMessageBox(m_strLastError, MB_OK);
  return 1;
}

// Judges by the handle alone and does not ask the device, so an unplugged converter still counts
// as open until it is closed. It also refreshes the in-use flag, which is why it is not const.
int CUsbComBsc::isOpen() {
  if (!m_ftHandle) return 0;
  m_dwInUse = 1;
  return 1;
}

int CUsbComBsc::dvcID2VidPid(DWORD deviceId) {
  // The vendor is in the upper 16 bits and the product in the lower: 0x04036001 gives 0x0403 and
  // 0x6001.
  m_dwVendorID = deviceId >> 16;
  m_dwProductID = deviceId & 0xFFFF;
  return 1;
}

// Counts the usable identities, 0 to 3. A text needs at least two characters to count, while the
// open calls accept a single one: serial "A", description "Dual" and location 0 give 1.
int CUsbComBsc::hasSnDscLoc() const {
  int n = 0;
  if (m_dwLocationID != 0) ++n;
  if (std::strlen(m_szSerialNumber) >= 2) ++n;
  if (std::strlen(m_szDescription) >= 2) ++n;
  return n;
}

void CUsbComBsc::sleepMs(DWORD ms) const { afx::clock().sleepForMs(ms); }
