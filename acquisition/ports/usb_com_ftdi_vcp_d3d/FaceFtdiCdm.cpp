/*
 * Keeps one list of shared device records and fills it through four bus searches, which use
 * different library calls but one common loop. Each search first settles what becomes of the old
 * records, then writes the devices into successive list positions and makes the last record
 * current. Opening, naming, chip queries and closing walk the same list, so a port index holds
 * only until the list is searched or cleaned again. The manager dialog is reached through a table
 * of functions installed from outside, and without them the facade works with no dialog.
 */
#include "acquisition/ports/usb_com_ftdi_vcp_d3d/FaceFtdiCdm.h"

#include "afx/MessageBox.h"
#include "ftd2xx/FtChipId.h"

#include <cstring>
#include <mutex>

namespace {

// The mutex and the table are both constant-initialised, so another file's static initialiser can
// install the functions whatever the order of start-up.
std::mutex g_dialogMutex;
UsbComManagerDialogCalls g_dialogCalls;

UsbComManagerDialogCalls dialogCalls() {
  std::lock_guard<std::mutex> lock(g_dialogMutex);
  // Returns a copy, so the lock is released before a dialog function runs. A modal dialog would
  // otherwise hold it for as long as it is open.
  return g_dialogCalls;
}

}  // namespace

void setUsbComManagerDialogCalls(const UsbComManagerDialogCalls& calls) {
  std::lock_guard<std::mutex> lock(g_dialogMutex);
  g_dialogCalls = calls;
}

CFaceFtdiCdm::CFaceFtdiCdm() { FTID_GetDllVersion(m_szChipIdVersion, sizeof m_szChipIdVersion); }

CFaceFtdiCdm::~CFaceFtdiCdm() {
  closeAllPorts();
  m_devices.clean();
}

int CFaceFtdiCdm::cleanListDvc() {
  m_devices.clean();
  // A count of 0 means "not searched": openAllPorts() then searches first and closeAllPorts() has
  // nothing to do.
  m_devices.m_dwDeviceCount = 0;
  return 1;
}

// 1 lets the search go on, 0 means the user kept the old devices. An empty list raises no
// question.
int CFaceFtdiCdm::check4findDvcs(int cleanWithoutAsking) {
  if (m_devices.m_list.empty()) return 1;
  if (!cleanWithoutAsking && AfxMessageBox("Clean old devices?", MB_YESNO) != IDYES) return 0;
  return cleanListDvc();
}

template <class Fill>
int CFaceFtdiCdm::search(FT_STATUS countStatus, DWORD count, Fill fill) {
  // No port is current until the loop is through; a failed count leaves it so.
  m_devices.m_nCurrentPort = -1;
  if (!FT_SUCCESS(countStatus)) {
    m_devices.m_ftStatus = countStatus;
    m_devices.m_dwDeviceCount = 0;
    return 0;
  }
  // Runs behind i when devices are left out. Starting from an empty list with three devices, of
  // which device 1 fails, device 0 goes to position 0 and device 2 to position 1. The list then
  // has two records, the device count is 3 and the current port is 1.
  int position = 0;
  for (DWORD i = 0; i < count; ++i) {
    const bool exists = position < m_devices.size();
    // A record already at this position is reused, so whoever holds a handle to it sees the new
    // values.
    UsbComRecord record = exists ? m_devices.m_list[static_cast<std::size_t>(position)] : std::make_shared<CUsbComBscqv>();
    if (!fill(static_cast<int>(i), *record)) continue;  // a device whose query failed is left out
    record->m_nDeviceIndex = static_cast<int>(i);
    record->m_dwListed = 1;
    // Added only after fill succeeded, so a new record that could not be filled never appears in
    // the list.
    if (!exists) m_devices.m_list.push_back(record);
    ++position;
  }
  m_devices.m_dwDeviceCount = count;
  m_devices.m_nCurrentPort = m_devices.size() - 1;
  return m_devices.size();
}


int CFaceFtdiCdm::findAllDvcGetInfoArray(int open, int cleanWithoutAsking) {
  if (!check4findDvcs(cleanWithoutAsking)) return 0;
  DWORD count = 0;
  FT_STATUS status = FT_CreateDeviceInfoList(&count);
  std::vector<FT_DEVICE_LIST_INFO_NODE> nodes(count);
  if (FT_SUCCESS(status) && count) status = FT_GetDeviceInfoList(nodes.data(), &count);
  // The second call writes the count again. Limiting it to the array's size keeps the loop inside
  // the nodes: with room for 2 and a count of 3, it stays at 2.
  count = std::min<DWORD>(count, static_cast<DWORD>(nodes.size()));
  return search(status, count, [&](int i, CUsbComBscqv& r) {
    fillFromNode(nodes[static_cast<std::size_t>(i)], r);
    // search() stores the index only after this function returns, but the calls below already work
    // on the record.
    r.m_nDeviceIndex = i;
    r.getChipID();
    if (open && !r.m_ftHandle) r.openIdx();
    return true;
  });
}

int CFaceFtdiCdm::findAllDvcListSnDsLc4Idx(int open, int cleanWithoutAsking) {
  if (!check4findDvcs(cleanWithoutAsking)) return 0;
  DWORD count = 0;
  const FT_STATUS status = FT_ListDevices(&count, nullptr, FT_LIST_NUMBER_ONLY);
  // A failed count gives -1 here, where search() would give 0.
  if (!FT_SUCCESS(status)) {
    m_devices.m_ftStatus = status;
    m_devices.m_dwDeviceCount = 0;
    m_devices.m_nCurrentPort = -1;
    return -1;
  }
  return search(status, count, [&](int i, CUsbComBscqv& r) {
    // The status stays with the record and the device is listed even if its query failed, unlike
    // in findAllDvcGetDetails4Idx().
    r.m_ftStatus = fillFromListDevices(static_cast<DWORD>(i), r);
    r.m_nDeviceIndex = i;
    r.getChipID();
    if (open && !r.m_ftHandle) r.openSnDsLc();
    return true;
  });
}

int CFaceFtdiCdm::findAllDvcGetSnDsLcCp4Idx(int open, int cleanWithoutAsking) {
  // Goes on when the user keeps the old devices: the listed records are refreshed in place.
  check4findDvcs(cleanWithoutAsking);
  DWORD count = 0;
  const FT_STATUS status = FTID_GetNumDevices(&count);
  return search(status, count, [&](int i, CUsbComBscqv& r) {
    r.m_ftStatus = fillFromChipIdLibrary(static_cast<DWORD>(i), r);
    if (open && !r.m_ftHandle) r.openSnDsLc();
    return true;
  });
}

int CFaceFtdiCdm::findAllDvcGetDetails4Idx(int open, int cleanWithoutAsking) {
  if (!check4findDvcs(cleanWithoutAsking)) return 0;
  DWORD count = 0;
  const FT_STATUS status = FT_CreateDeviceInfoList(&count);
  return search(status, count, [&](int i, CUsbComBscqv& r) {
    // Kept on the list, where traceLastError() reads it; after the loop it is the status of the
    // last device queried.
    m_devices.m_ftStatus = fillFromDetail(static_cast<DWORD>(i), r);
    if (!FT_SUCCESS(m_devices.m_ftStatus)) return false;
    if (open && !r.m_ftHandle) r.openSnDsLc();
    return true;
  });
}

int CFaceFtdiCdm::findOpenAllDvcPortAllInfo(int) {
  // Listing only: opening a converter raises its DTR and RTS lines, which resets boards and
  // fires trigger boxes wired to them.
  int n = findAllDvcGetInfoArray(0, 1);
  // Each further search runs only if the one before found nothing. All clean the list without
  // asking, since the caller has already decided to search.
  if (n < 1) n = findAllDvcListSnDsLc4Idx(0, 1);
  if (n < 1) n = findAllDvcGetSnDsLcCp4Idx(0, 1);
  if (n < 1) n = findAllDvcGetDetails4Idx(0, 1);
  if (n < 1) {
    AfxMessageBox("Cannot find any USB-Com device?!", MB_OK);
    return n < 0 ? 0 : n;
  }
  getMakeComNames();
  traceComInfo();
  return n;
}

// Returns 0 if the devices cannot be counted, -1 if there are none, else the number of records.
// With three devices of which one does not open, the result is 2 while the device count is 3.
int CFaceFtdiCdm::openPortIdx() {
  cleanListDvc();
  DWORD count = 0;
  m_devices.m_ftStatus = FT_CreateDeviceInfoList(&count);
  if (!FT_SUCCESS(m_devices.m_ftStatus)) return 0;
  if (count == 0) return -1;
  for (DWORD i = 0; i < count; ++i) {
    FT_HANDLE h = nullptr;
    if (!FT_SUCCESS(FT_Open(static_cast<int>(i), &h))) continue;
    auto record = std::make_shared<CUsbComBscqv>();
    // From here the record owns the handle and closes the device when it is destroyed.
    record->m_ftHandle = h;
    record->m_nDeviceIndex = static_cast<int>(i);
    record->m_dwInUse = record->m_dwListed = 1;
    record->getComIdMakeName();
    record->getDvcInfo();
    m_devices.m_list.push_back(record);
  }
  m_devices.m_dwDeviceCount = count;
  getMakeComNames();
  traceComInfo();
  return m_devices.size();
}

int CFaceFtdiCdm::openAllPorts() {
  if (m_devices.m_list.empty() || m_devices.m_dwDeviceCount == 0) {
    const int n = findOpenAllDvcPortAllInfo(0);
    if (n == 0) return 0;
  }
  for (const UsbComRecord& r : m_devices.m_list) {
    // An open record asks whether to close it first; one that stays closed asks whether to
    // open it for its information.
    if (!r->openIdx()) r->openSnDsLc();
    r->getComIdMakeName();
    r->getDvcInfo();
  }
  m_dwFlagsNibble = 0;
  // The number of records listed, not of devices that opened.
  return m_devices.size();
}

int CFaceFtdiCdm::closeAllPorts() {
  // Only after a search that found devices; then every record that holds a device, also those
  // appended by openPro after it. Records closed here or not close their devices when destroyed.
  if (m_devices.m_dwDeviceCount == 0) return 0;
  for (const UsbComRecord& r : m_devices.m_list) {
    if (r->m_ftHandle) r->closeDvc();
  }
  return 0;
}

CUsbComBscqv* CFaceFtdiCdm::openPro(const char* serialNumber, const char* description, DWORD locationId,
                                    int deviceIndex) {
  // At most one of the four flags becomes true. With a serial number and a location both given,
  // only the serial number counts; an empty string is the same as none, and the index matters only
  // when the other three are missing.
  const bool bySerial = serialNumber && serialNumber[0];
  const bool byDescription = !bySerial && description && description[0];
  const bool byLocation = !bySerial && !byDescription && locationId != 0;
  const bool byIndex = !bySerial && !byDescription && !byLocation && deviceIndex >= 0;
  // Exactly the identity asked for, its most specific part: never the first record that
  // shares any one of the four values.
  for (const UsbComRecord& r : m_devices.m_list) {
    // The comparison stops at what the field can hold, so the length test is needed as well: a
    // longer serial number would otherwise match a record that shares only its beginning.
    if ((bySerial && std::strncmp(r->m_szSerialNumber, serialNumber, sizeof r->m_szSerialNumber - 1) == 0 &&
         std::strlen(serialNumber) < sizeof r->m_szSerialNumber) ||
        (byDescription && std::strcmp(r->m_szDescription, description) == 0) ||
        (byLocation && r->m_dwLocationID == locationId) || (byIndex && r->m_nDeviceIndex == deviceIndex)) {
      // Returned as it stands; a listed record that is closed is not opened here.
      return r.get();
    }
  }
  if (!bySerial && !byDescription && !byLocation && !byIndex) return nullptr;
  auto record = std::make_shared<CUsbComBscqv>();
  // On failure the new record is dropped before it reaches the list.
  if (!record->openPro(serialNumber, description, locationId, deviceIndex)) return nullptr;
  m_devices.m_list.push_back(record);
  return record.get();
}

CString CFaceFtdiCdm::getPortName(int portIdx) const {
  CUsbComBscqv* r = m_devices.getUsbCom(portIdx);
  return r ? r->m_strComPort : CString();
}

int CFaceFtdiCdm::setCurrentPortID(int portIdx) {
  if (m_devices.m_list.empty()) return 0;
  // With three records, 7 becomes 2 and -1 becomes 0. A negative value therefore means the first
  // port here, not the current one.
  m_devices.m_nCurrentPort = std::clamp(portIdx, 0, m_devices.size() - 1);
  return 1;
}

int CFaceFtdiCdm::getMakeComNames() {
  int named = 0;
  for (const UsbComRecord& r : m_devices.m_list) named += r->getComIdMakeName() == 1 ? 1 : 0;
  return named;
}

int CFaceFtdiCdm::getChipID4Port() {
  if (m_devices.m_list.empty()) return 0;
  DWORD count = 0;
  m_devices.m_ftStatus = FTID_GetNumDevices(&count);
  // List positions serve as device indexes below, so a bus with more or fewer devices than the
  // list is refused rather than giving chips to the wrong records.
  if (!FT_SUCCESS(m_devices.m_ftStatus) || count != static_cast<DWORD>(m_devices.size())) return 0;
  int n = 0;
  for (int i = 0; i < m_devices.size(); ++i) {
    CUsbComBscqv& r = *m_devices.at(i);
    DWORD chip = 0;
    // An open device is asked through its handle, a closed one by its index.
    r.m_ftStatus = r.m_ftHandle ? FTID_GetChipIDFromHandle(r.m_ftHandle, &chip)
                                : FTID_GetDeviceChipID(static_cast<DWORD>(i), &chip);
    if (FT_SUCCESS(r.m_ftStatus)) {
      r.m_dwChipID = chip;
      ++n;
      CString line;
      line.Format("ChipID=0x%08lX \n", static_cast<unsigned long>(chip));
      // Appended, so repeated queries add lines, whereas the error text is replaced.
      r.m_strChipID += line;
      continue;
    }
    CString text;
    const unsigned long value = chip;
    switch (r.m_ftStatus) {
      case FTID_DEVICE_NOT_FOUND: text.Format("FTID_DEVICE_NOT_FOUND=0x%08lX \n", value); break;
      case FTID_IO_ERROR: text.Format("FTID_IO_ERROR=0x%08lX \n", value); break;
      case FTID_INVALID_HANDLE: text.Format("FTID_INVALID_HANDLE=0x%08lX \n", value); break;
      case FTID_PASSED_NULL_POINTER: text.Format("FTID_PASSED_NULL_POINTER=0x%08lX \n", value); break;
      default: text.Format("FTID_GetDeviceChipID error =%d \n", static_cast<int>(r.m_ftStatus)); break;
    }
    r.m_strErrorLog = text;
  }
  return n;
}

int CFaceFtdiCdm::hasDvcInfo() const {
  for (const UsbComRecord& r : m_devices.m_list) {
    if (r->hasSnDscLoc() > 0) return 1;
  }
  return 0;
}

int CFaceFtdiCdm02Set::setConfig(int portIdx, int all) {
  bool allOk = false;
  // The outcome comes back through allOk; the return value of the list's call is not used.
  m_devices.setConfig(portIdx, all, allOk);
  return allOk ? 1 : 0;
}

// Runs before the base destructor closes the ports, so the dialog goes while the facade and the
// list it points to still exist.
CFaceFtdiCdmqv::~CFaceFtdiCdmqv() {
  if (m_pDlgManager) {
    if (const auto calls = dialogCalls(); calls.destroy) calls.destroy(m_pDlgManager);
    m_pDlgManager = nullptr;
  }
}

CDlgUsbComManager* CFaceFtdiCdmqv::showDlgUsbComManagerStd(CDlgUsbComManager*, CWnd*) {
  const auto calls = dialogCalls();
  if (!calls.showModeless) return nullptr;
  // Passes the dialog kept from an earlier call, so that it can be shown again, and keeps whatever
  // comes back. Both parameters are ignored.
  m_pDlgManager = calls.showModeless(*this, m_pDlgManager);
  return m_pDlgManager;
}

CUsbComBscqv* CFaceFtdiCdmqv::showDlgUsbComManagerModal(CDlgUsbComManager*) {
  const auto calls = dialogCalls();
  // Null covers two cases: no dialog is installed, or the dialog returned no device.
  return calls.runModal ? calls.runModal(*this) : nullptr;
}
