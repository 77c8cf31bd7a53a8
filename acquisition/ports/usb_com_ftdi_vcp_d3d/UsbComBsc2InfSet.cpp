/*
 * Applies line and USB settings to the open converter and asks it for its state, COM name, chip ID
 * and type. The record's line settings go through setupS into setupP, which sends them in a fixed
 * order, while the other setters pass their arguments to the library directly. The setters leave
 * their status in m_ftStatus and work on the handle that the base layer opened. Return values
 * follow two conventions, the library status with 0 for success or a plain 1 for success, so check
 * which one a method uses before testing its result.
 */
#include "acquisition/ports/usb_com_ftdi_vcp_d3d/UsbComBsc2InfSet.h"

#include "afx/Event.h"
#include "afx/MessageBox.h"
#include "devenum/DeviceEnum.h"
#include "ftd2xx/FtChipId.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Keeps the earlier failure and otherwise passes the newer status on: OK then 4 gives 4, and 4
// then OK stays 4.
FT_STATUS firstFailure(FT_STATUS first, FT_STATUS next) { return FT_SUCCESS(first) ? next : first; }

// The COM number of a converter that is not open, from the device tree and the COM alias
// table: the tty whose USB serial (with the port letter of a multi-port chip) is the record's.
// Nothing is opened, so the lines of the converter do not move. -1 when none is named.
int comNumberOfClosed(const char* serialNumber) {
  if (!serialNumber || !serialNumber[0]) return -1;
  for (const devenum::TtyDevice& tty : devenum::Enumerator().ttys()) {
    // Only ports of the ftdi_sio driver that report a USB serial can be matched; the others are
    // passed over.
    if (tty.driver != "ftdi_sio" || !tty.usb.present || tty.usb.serial.empty()) continue;
    std::string serial = tty.usb.serial;
    // The ports of a multi-port chip share one USB serial, so the port letter is added before
    // comparing: "FT12" at interface 0 becomes "FT12A", at interface 1 "FT12B".
    if (tty.usb.interfaceCount > 1 && tty.usb.interfaceNumber >= 0) {
      serial.push_back(static_cast<char>('A' + tty.usb.interfaceNumber));
    }
    if (serial != serialNumber) continue;
    const std::string com = devenum::comAliasOf(tty);
    // Accepts COM followed by one to three digits: COM7 gives 7, while COM7a and COM1234 give -1.
    // The digit and length checks also keep std::stoi from throwing.
    if (com.size() > 3 && com.compare(0, 3, "COM") == 0 && com.find_first_not_of("0123456789", 3) == std::string::npos &&
        com.size() <= 6) {
      return std::stoi(com.substr(3));
    }
    // The serial number has matched, so the search ends here even though the alias gives no usable
    // number.
    return -1;
  }
  return -1;
}

}  // namespace

int CUsbComBsc2InfSet::seTimeOut(DWORD readMs, DWORD writeMs) {
  m_ftStatus = FT_SetTimeouts(m_ftHandle, readMs, writeMs);
  // The record's time-outs follow only an accepted call; a refused pair leaves the previous values
  // in place.
  if (FT_SUCCESS(m_ftStatus)) {
    m_dwReadTimeout = readMs;
    m_dwWriteTimeout = writeMs;
  }
  return static_cast<int>(m_ftStatus);
}

int CUsbComBsc2InfSet::setupP(const FTDCB& dcb, USHORT flowControl) {
  // The block's parity field goes to the line (its parity-check bit as a parity code would set
  // odd parity on every checked block), and the first failure is the result (the last step's
  // status alone would report a refused rate or format as applied).
  FT_STATUS result = m_ftStatus = FT_SetBaudRate(m_ftHandle, dcb.BaudRate);
  m_ftStatus = FT_SetDataCharacteristics(m_ftHandle, dcb.ByteSize, dcb.StopBits, dcb.Parity);
  result = firstFailure(result, m_ftStatus);
  m_ftStatus = FT_SetFlowControl(m_ftHandle, flowControl, static_cast<UCHAR>(dcb.XonChar), static_cast<UCHAR>(dcb.XoffChar));
  result = firstFailure(result, m_ftStatus);
  m_ftStatus = FT_SetDtr(m_ftHandle);
  result = firstFailure(result, m_ftStatus);
  m_ftStatus = FT_SetRts(m_ftHandle);
  // All five steps are sent even after one has failed. m_ftStatus ends with the status of this
  // last step alone, so only the returned value tells whether the whole block was applied.
  return static_cast<int>(firstFailure(result, m_ftStatus));
}

int CUsbComBsc2InfSet::setupS() {
  // The block starts zeroed and gets just the fields that setupP reads. Flow control travels
  // beside it as a separate argument.
  FTDCB dcb{};
  dcb.BaudRate = m_dwBaudRate;
  dcb.ByteSize = m_ucWordLength;
  dcb.StopBits = m_ucStopBits;
  dcb.Parity = m_ucParity;
  dcb.XonChar = static_cast<char>(m_ucXon);
  dcb.XoffChar = static_cast<char>(m_ucXoff);
  return setupP(dcb, m_usFlowControl);
}

int CUsbComBsc2InfSet::setBaudRate(DWORD baud) {
  // Zero stands for the record's own rate. The result is then held within 300 to 921600, so 110 is
  // sent as 300 and 3000000 as 921600. The record's rate is not changed, so a later setupS returns
  // to it.
  if (baud == 0) baud = m_dwBaudRate;
  baud = std::clamp<DWORD>(baud, 300, 921600);
  m_ftStatus = FT_SetBaudRate(m_ftHandle, baud);
  return FT_SUCCESS(m_ftStatus) ? 1 : 0;
}

int CUsbComBsc2InfSet::getModemStatus(FT_HANDLE& handle) {
  DWORD word = 0;
  m_ftStatus = FT_GetModemStatus(handle, &word);
  if (!FT_SUCCESS(m_ftStatus)) return 0;
  // Only bits 8 to 15 of the word are returned: 0x6010 gives 0x60. A failed call returns 0 as
  // well, so m_ftStatus is needed to tell it from a zero byte.
  return static_cast<int>((word >> 8) & 0xFF);
}

int CUsbComBsc2InfSet::getDrivLibVers(DWORD& driverVersion, DWORD& libraryVersion) {
  m_ftStatus = FT_GetDriverVersion(m_ftHandle, &driverVersion);
  m_ftStatus = FT_GetLibraryVersion(&libraryVersion);
  return 0;
}

int CUsbComBsc2InfSet::getComIdMakeName() {
  // Cleared first, so that a failure leaves -1 and an empty name, not those of an earlier call.
  m_nComPort = -1;
  m_strComPort.Empty();
  LONG number = -1;
  if (isOpen()) {
    m_ftStatus = FT_GetComPortNumber(m_ftHandle, &number);
    if (!FT_SUCCESS(m_ftStatus)) return 0;
  } else {
    // A closed converter is named from the device tree: opening it to ask would raise its
    // DTR and RTS lines.
    number = comNumberOfClosed(m_szSerialNumber);
  }
  // On both paths -1 means that no port is assigned; the library can report it with a successful
  // status, so the status check above is not enough.
  if (number != -1) {
    m_nComPort = static_cast<int>(number);
    // The Windows device prefix is needed to open ports above COM9 by name; number 12 gives
    // \\.\COM12.
    m_strComPort.Format("\\\\.\\COM%u", static_cast<unsigned>(number));
    return 1;
  }
  m_strErrorLog += " No COM port assigned\n";
  return 0;
}

CString CUsbComBsc2InfSet::chipIdStatusText(DWORD status, DWORD chipId) {
  CString text;
  switch (status) {
    // The number printed after a named status is the chip ID passed in, not the status; only the
    // default text prints the status itself, in decimal.
    case FTID_DEVICE_NOT_FOUND: text.Format("FTID_DEVICE_NOT_FOUND=0x%08lX \n", static_cast<unsigned long>(chipId)); break;
    case FTID_IO_ERROR: text.Format("FTID_IO_ERROR=0x%08lX \n", static_cast<unsigned long>(chipId)); break;
    case FTID_INVALID_HANDLE: text.Format("FTID_INVALID_HANDLE=0x%08lX \n", static_cast<unsigned long>(chipId)); break;
    case FTID_PASSED_NULL_POINTER:
      text.Format("FTID_PASSED_NULL_POINTER =0x%08lX \n", static_cast<unsigned long>(chipId));
      break;
    default: text.Format("FTID_GetDeviceuChipID error  =%d \n", static_cast<int>(status)); break;
  }
  return text;
}

int CUsbComBsc2InfSet::getChipID() {
  m_dwChipID = 0;
  if (m_ftHandle) {
    m_ftStatus = FTID_GetChipIDFromHandle(m_ftHandle, &m_dwChipID);
    // When the query through the handle fails, the list index serves as a second way, provided the
    // record has one.
    if (!FT_SUCCESS(m_ftStatus) && m_nDeviceIndex != -1) {
      m_ftStatus = FTID_GetDeviceChipID(static_cast<DWORD>(m_nDeviceIndex), &m_dwChipID);
    }
  } else if (m_nDeviceIndex >= 0) {
    m_ftStatus = FTID_GetDeviceChipID(static_cast<DWORD>(m_nDeviceIndex), &m_dwChipID);
  }
  if (m_ftStatus != 0) {
    m_strErrorLog += chipIdStatusText(m_ftStatus, m_dwChipID);
    return 0;
  }
  CString line;
  line.Format("ChipID=0x%08lX \n", static_cast<unsigned long>(m_dwChipID));
  // The line is appended, as are the error texts above, so repeated calls gather lines until the
  // string is emptied elsewhere.
  m_strChipID += line;
  return 1;
}

int CUsbComBsc2InfSet::setEvent() {
  // The new event is registered before the old one goes, which the library may still signal.
  auto event = std::make_unique<CEvent>(FALSE, FALSE);
  m_dwEventMask = FT_EVENT_RXCHAR | FT_EVENT_MODEM_STATUS;
  m_ftStatus = FT_SetEventNotification(m_ftHandle, m_dwEventMask, event.get());
  // If registration fails, an existing event is kept, since the library may still hold it. With no
  // earlier event the new one is stored all the same, which gives waitEvent something to wait on.
  if (FT_SUCCESS(m_ftStatus) || !m_hEvent) m_hEvent = std::move(event);
  return static_cast<int>(m_ftStatus);
}

int CUsbComBsc2InfSet::waitEvent() {
  // The result of the wait is not examined, so the status is queried after a time-out too. The
  // wait is m_dwEventWait, which initParam sets to 0, so by default it does not pause.
  if (m_hEvent) m_hEvent->Lock(m_dwEventWait);
  DWORD receive = 0, transmit = 0, events = 0;
  if (FT_SUCCESS(FT_GetStatus(m_ftHandle, &receive, &transmit, &events)) && (events & FT_EVENT_MODEM_STATUS)) {
    DWORD modem = 0;
    FT_GetModemStatus(m_ftHandle, &modem);
  }
  return static_cast<int>(m_ftStatus);
}

int CUsbComBsc2InfSet::purgeRT2clearBuf() {
  if (!m_ftHandle) return 0;
  m_ftStatus = FT_Purge(m_ftHandle, FT_PURGE_RX | FT_PURGE_TX);
  return FT_SUCCESS(m_ftStatus) ? 1 : 0;
}

int CUsbComBsc2InfSet::purgeW2clearBuf() {
  if (!m_ftHandle) return 0;
  // Only unsent bytes are discarded; received ones stay queued for reading, unlike in
  // purgeRT2clearBuf.
  m_ftStatus = FT_Purge(m_ftHandle, FT_PURGE_TX);
  return FT_SUCCESS(m_ftStatus) ? 1 : 0;
}

int CUsbComBsc2InfSet::setLatency(UCHAR milliseconds) {
  m_ftStatus = FT_SetLatencyTimer(m_ftHandle, milliseconds);
  return static_cast<int>(m_ftStatus);
}

UCHAR CUsbComBsc2InfSet::getLatency(FT_HANDLE& handle) {
  // The start value is what comes back when a failed call writes nothing, so a 1 counts as the
  // real latency only if m_ftStatus is OK.
  UCHAR value = 1;
  m_ftStatus = FT_GetLatencyTimer(handle, &value);
  return value;
}

UCHAR CUsbComBsc2InfSet::getBitMode(FT_HANDLE& handle) {
  UCHAR value = 1;
  m_ftStatus = FT_GetBitMode(handle, &value);
  return value;
}

int CUsbComBsc2InfSet::setBitMode(UCHAR mask, UCHAR mode) {
  m_ftStatus = FT_SetBitMode(m_ftHandle, mask, mode);
  return static_cast<int>(m_ftStatus);
}

int CUsbComBsc2InfSet::setUsbParameters(DWORD inTransferSize) {
  m_ftStatus = FT_SetUSBParameters(m_ftHandle, inTransferSize, 0);
  return static_cast<int>(m_ftStatus);
}

DWORD CUsbComBsc2InfSet::getNumBytes4read() {
  if (!m_ftHandle) return 0;
  m_dwInUse = 1;
  DWORD count = 0;
  // A closed device, a failed query and an empty queue all give 0, and the query's status is not
  // stored in m_ftStatus.
  if (!FT_SUCCESS(FT_GetQueueStatus(m_ftHandle, &count))) return 0;
  return count;
}

CString CUsbComBsc2InfSet::deviceTypeText(DWORD type) {
  switch (type) {
    case FT_DEVICE_232H: return "FT_DEVICE_232H  \n";
    case FT_DEVICE_4232H: return "FT_DEVICE_4232H  \n";
    case FT_DEVICE_2232H: return "FT_DEVICE_2232H  \n";
    case FT_DEVICE_232R: return "FT_DEVICE_232R  \n";
    case FT_DEVICE_2232C: return "FT_DEVICE_2232C  \n";
    case FT_DEVICE_BM: return "FT_DEVICE_232BM  \n";
    case FT_DEVICE_AM: return "FT_DEVICE_232AM  \n";
    default: return "Unknown device  \n";
  }
}

int CUsbComBsc2InfSet::getDvcInfo() {
  if (!m_ftHandle) {
    if (AfxMessageBox("Would you like to open the device to get information?!", MB_YESNO) != IDYES) return 0;
    // A device opened here stays open after the query, so closing it is left to the caller.
    if (!openIdx() && !openSnDsLc()) return 0;
  } else {
    m_dwInUse = 1;
  }
  // The library writes straight into the record, replacing the serial number and description it
  // held. The last byte of each field is then zeroed so that later string calls stay within it.
  m_ftStatus = FT_GetDeviceInfo(m_ftHandle, &m_dwInfoType, &m_dwDeviceID, m_szSerialNumber, m_szDescription, nullptr);
  m_szSerialNumber[sizeof m_szSerialNumber - 1] = 0;
  m_szDescription[sizeof m_szDescription - 1] = 0;
  CString text;
  // After a failed query the type text is empty while the method still returns 1, so m_ftStatus
  // has to be checked.
  if (FT_SUCCESS(m_ftStatus)) text = deviceTypeText(m_dwInfoType);
  dvcID2VidPid(m_dwDeviceID);
  m_strDeviceType = text;
  return 1;
}

// The count covers the repeats after the first call: 0 makes one call, 50 makes up to 51, with no
// pause between them. m_ftStatus keeps the outcome of the last one.
int CUsbComBsc2InfSet::repeatTaskCall(FT_STATUS (*call)(FT_HANDLE), DWORD retries) {
  // Bounded: a device that keeps failing must not hold its driver's thread for ever.
  for (DWORD i = 0; i <= retries; ++i) {
    m_ftStatus = call(m_ftHandle);
    if (FT_SUCCESS(m_ftStatus)) return 1;
  }
  return 0;
}

// While the receive task is stopped the driver takes in no data, so a successful stop has to be
// followed by restartInTask.
int CUsbComBsc2InfSet::stopInTask() {
  if (!m_ftHandle) return 0;
  return repeatTaskCall(FT_StopInTask, m_dwResetPipeRetry);
}

int CUsbComBsc2InfSet::restartInTask() { return repeatTaskCall(FT_RestartInTask, m_dwResetPipeRetry); }
