// Chip-ID calls over the converter list and libftdi1.
#include "ftd2xx/FtChipId.h"

#include "ftd2xx/FtDevices.h"

#include <libftdi1/ftdi.h>

#include <cstdio>
#include <cstring>

namespace {

// The terminator counts toward the length: "FTID_SUCCESS" has 12 characters and needs a length of
// at least 13. A text that does not fit is refused whole, with the buffer left as it was.
FTID_STATUS copyOut(char* buffer, DWORD length, const char* text) {
  if (!buffer) return FTID_PASSED_NULL_POINTER;
  const std::size_t n = std::strlen(text);
  if (length == 0 || n + 1 > length) return FTID_BUFFER_SIZE_TOO_SMALL;
  std::memcpy(buffer, text, n + 1);
  return FTID_SUCCESS;
}

// Works from the list as last built, so an index keeps the meaning it had at the last
// FTID_GetNumDevices unless something else rebuilds the list in between.
bool entryAt(DWORD index, ftd2xx::ListEntry& entry) {
  const std::vector<ftd2xx::ListEntry> list = ftd2xx::deviceList(false);
  if (index >= list.size()) return false;
  entry = list[index];
  return true;
}

FTID_STATUS chipIdOf(const ftd2xx::ChipAddress& address, DWORD* chipId) {
  // The chip is read into a local, so the caller's value changes only on success.
  DWORD id = 0;
  const FT_STATUS s = ftd2xx::withChip(address, [&](ftd2xx::FtdiChip& chip) { return chip.readChipId(id); });
  // withChip answers FT_NOT_SUPPORTED when no chip object could be opened; a read that fails on an
  // opened chip comes back as FT_IO_ERROR instead.
  if (s == FT_NOT_SUPPORTED) return FTID_DEVICE_NOT_OPENED;
  if (s != FT_OK) return FTID_IO_ERROR;
  *chipId = id;
  return FTID_SUCCESS;
}

}  // namespace

// Enumerates the converters anew, and the index calls then work on that list. A converter plugged
// in later gets no index until the next rebuild.
FTID_STATUS FTID_GetNumDevices(DWORD* count) {
  if (!count) return FTID_PASSED_NULL_POINTER;
  *count = static_cast<DWORD>(ftd2xx::deviceList(true).size());
  return FTID_SUCCESS;
}

FTID_STATUS FTID_GetDeviceSerialNumber(DWORD index, char* buffer, DWORD length) {
  if (!buffer) return FTID_PASSED_NULL_POINTER;
  ftd2xx::ListEntry e;
  if (!entryAt(index, e)) return FTID_DEVICE_NOT_FOUND;
  return copyOut(buffer, length, e.node.SerialNumber);
}

FTID_STATUS FTID_GetDeviceDescription(DWORD index, char* buffer, DWORD length) {
  if (!buffer) return FTID_PASSED_NULL_POINTER;
  ftd2xx::ListEntry e;
  if (!entryAt(index, e)) return FTID_DEVICE_NOT_FOUND;
  return copyOut(buffer, length, e.node.Description);
}

FTID_STATUS FTID_GetDeviceLocationID(DWORD index, DWORD* locationId) {
  if (!locationId) return FTID_PASSED_NULL_POINTER;
  ftd2xx::ListEntry e;
  if (!entryAt(index, e)) return FTID_DEVICE_NOT_FOUND;
  *locationId = e.node.LocId;
  return FTID_SUCCESS;
}

FTID_STATUS FTID_GetDeviceChipID(DWORD index, DWORD* chipId) {
  if (!chipId) return FTID_PASSED_NULL_POINTER;
  ftd2xx::ListEntry e;
  if (!entryAt(index, e)) return FTID_DEVICE_NOT_FOUND;
  // A handle open on it holds the tty: go through the handle so that it is taken up again.
  if (e.node.ftHandle) return FTID_GetChipIDFromHandle(e.node.ftHandle, chipId);
  return chipIdOf(e.address, chipId);
}

FTID_STATUS FTID_GetChipIDFromHandle(FT_HANDLE handle, DWORD* chipId) {
  if (!chipId) return FTID_PASSED_NULL_POINTER;
  // While d lives, a close of this handle waits, so the device stays usable until this function
  // returns.
  ftd2xx::DeviceUse d(handle);
  if (!d) return FTID_INVALID_HANDLE;
  DWORD id = 0;
  // This overload closes the handle's tty for the read and opens it again afterwards, which the
  // address overload in chipIdOf does not do.
  const FT_STATUS s = ftd2xx::withChip(*d, [&](ftd2xx::FtdiChip& chip) { return chip.readChipId(id); });
  if (s == FT_NOT_SUPPORTED) return FTID_DEVICE_NOT_OPENED;
  if (s != FT_OK) return FTID_IO_ERROR;
  *chipId = id;
  return FTID_SUCCESS;
}

FTID_STATUS FTID_GetDllVersion(char* buffer, DWORD length) {
  const ftdi_version_info v = ftdi_get_library_version();
  char text[64];
  std::snprintf(text, sizeof text, "libftdi1 %d.%d.%d", v.major, v.minor, v.micro);
  return copyOut(buffer, length, text);
}

FTID_STATUS FTID_GetErrorCodeString(const char* language, FTID_STATUS code, char* buffer, DWORD length) {
  if (!language || !buffer) return FTID_PASSED_NULL_POINTER;
  // The comparison is exact, so "en" is refused as well.
  if (std::strcmp(language, "EN") != 0) return FTID_INVALID_LANGUAGE_CODE;
  static const struct {
    FTID_STATUS code;
    const char* text;
  } texts[] = {
      {FTID_SUCCESS, "FTID_SUCCESS"},
      {FTID_INVALID_HANDLE, "FTID_INVALID_HANDLE"},
      {FTID_DEVICE_NOT_FOUND, "FTID_DEVICE_NOT_FOUND"},
      {FTID_DEVICE_NOT_OPENED, "FTID_DEVICE_NOT_OPENED"},
      {FTID_IO_ERROR, "FTID_IO_ERROR"},
      {FTID_INSUFFICIENT_RESOURCES, "FTID_INSUFFICIENT_RESOURCES"},
      {FTID_BUFFER_SIZE_TOO_SMALL, "FTID_BUFFER_SIZE_TOO_SMALL"},
      {FTID_PASSED_NULL_POINTER, "FTID_PASSED_NULL_POINTER"},
      {FTID_INVALID_LANGUAGE_CODE, "FTID_INVALID_LANGUAGE_CODE"},
  };
  for (const auto& t : texts) {
    if (t.code == code) return copyOut(buffer, length, t.text);
  }
  // Reached by a code without a row in the table, FTID_INVALID_STATUS_CODE itself included; the
  // buffer is then left untouched.
  return FTID_INVALID_STATUS_CODE;
}
