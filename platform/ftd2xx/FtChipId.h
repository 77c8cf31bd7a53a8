// The chip-ID calls of the FTDI converters: the unique ID that an FT232R carries, read through
// libftdi1 (FtdiChip.h); devices are indexed as in the device list of Ftd2xx.h.
#pragma once

#include "ftd2xx/Ftd2xx.h"

typedef DWORD FTID_STATUS;

enum : FTID_STATUS {
  FTID_SUCCESS = 0,
  FTID_INVALID_HANDLE = 1,
  FTID_DEVICE_NOT_FOUND = 2,
  FTID_DEVICE_NOT_OPENED = 3,
  FTID_IO_ERROR = 4,
  FTID_INSUFFICIENT_RESOURCES = 5,
  FTID_BUFFER_SIZE_TOO_SMALL = 20,
  FTID_PASSED_NULL_POINTER = 21,
  FTID_INVALID_LANGUAGE_CODE = 22,
  FTID_INVALID_STATUS_CODE = 0xFFFFFFFFu,
};

FTID_STATUS FTID_GetNumDevices(DWORD* count);
FTID_STATUS FTID_GetDeviceSerialNumber(DWORD index, char* buffer, DWORD length);
FTID_STATUS FTID_GetDeviceDescription(DWORD index, char* buffer, DWORD length);
FTID_STATUS FTID_GetDeviceLocationID(DWORD index, DWORD* locationId);
FTID_STATUS FTID_GetDeviceChipID(DWORD index, DWORD* chipId);
FTID_STATUS FTID_GetDllVersion(char* buffer, DWORD length);
// `language` must be "EN".
FTID_STATUS FTID_GetErrorCodeString(const char* language, FTID_STATUS code, char* buffer, DWORD length);
FTID_STATUS FTID_GetChipIDFromHandle(FT_HANDLE handle, DWORD* chipId);
