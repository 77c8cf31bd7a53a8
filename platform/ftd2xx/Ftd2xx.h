// The bridge-chip calls of the FTDI USB-serial converters on Linux: devices come from the
// device enumerator (ttys bound to the kernel's ftdi_sio driver), each open handle drives its
// converter's tty through the comm calls, the latency timer goes through the port's sysfs
// attribute, the COM number through the COM alias table; bit modes, chip ID and EEPROM through
// libftdi1 (FtdiChip.h). A call that neither path serves answers FT_NOT_SUPPORTED.
#pragma once

#include "afx/Types.h"
#include "comm/Comm.h"

#include <cstdint>

typedef unsigned char UCHAR;
typedef void* FT_HANDLE;
typedef DWORD FT_STATUS;

enum : FT_STATUS {
  FT_OK = 0,
  FT_INVALID_HANDLE = 1,
  FT_DEVICE_NOT_FOUND = 2,
  FT_DEVICE_NOT_OPENED = 3,
  FT_IO_ERROR = 4,
  FT_INSUFFICIENT_RESOURCES = 5,
  FT_INVALID_PARAMETER = 6,
  FT_INVALID_BAUD_RATE = 7,
  FT_DEVICE_NOT_OPENED_FOR_ERASE = 8,
  FT_DEVICE_NOT_OPENED_FOR_WRITE = 9,
  FT_FAILED_TO_WRITE_DEVICE = 10,
  FT_EEPROM_READ_FAILED = 11,
  FT_EEPROM_WRITE_FAILED = 12,
  FT_EEPROM_ERASE_FAILED = 13,
  FT_EEPROM_NOT_PRESENT = 14,
  FT_EEPROM_NOT_PROGRAMMED = 15,
  FT_INVALID_ARGS = 16,
  FT_NOT_SUPPORTED = 17,
  FT_OTHER_ERROR = 18,
  FT_DEVICE_LIST_NOT_READY = 19,
};

inline bool FT_SUCCESS(FT_STATUS status) { return status == FT_OK; }

// Open kinds of FT_OpenEx and FT_W32_CreateFile; flags of FT_ListDevices.
enum : DWORD {
  FT_OPEN_BY_SERIAL_NUMBER = 1,
  FT_OPEN_BY_DESCRIPTION = 2,
  FT_OPEN_BY_LOCATION = 4,
  FT_LIST_NUMBER_ONLY = 0x80000000u,
  FT_LIST_BY_INDEX = 0x40000000u,
  FT_LIST_ALL = 0x20000000u,
};

// Data characteristics, flow control, purge masks, event masks.
enum : DWORD {
  FT_BITS_8 = 8,
  FT_BITS_7 = 7,
  FT_STOP_BITS_1 = 0,
  FT_STOP_BITS_2 = 2,
  FT_PARITY_NONE = 0,
  FT_PARITY_ODD = 1,
  FT_PARITY_EVEN = 2,
  FT_PARITY_MARK = 3,
  FT_PARITY_SPACE = 4,
  FT_FLOW_NONE = 0x0000,
  FT_FLOW_RTS_CTS = 0x0100,
  FT_FLOW_DTR_DSR = 0x0200,
  FT_FLOW_XON_XOFF = 0x0400,
  FT_PURGE_RX = 1,
  FT_PURGE_TX = 2,
  FT_EVENT_RXCHAR = 1,
  FT_EVENT_MODEM_STATUS = 2,
  FT_EVENT_LINE_STATUS = 4,
};

// Device types as the device information reports them. libftdi1 numbers its chip types
// differently (AM and BM swapped, and so on): they are mapped by name, never by number.
enum : DWORD {
  FT_DEVICE_BM = 0,
  FT_DEVICE_AM = 1,
  FT_DEVICE_100AX = 2,
  FT_DEVICE_UNKNOWN = 3,
  FT_DEVICE_2232C = 4,
  FT_DEVICE_232R = 5,
  FT_DEVICE_2232H = 6,
  FT_DEVICE_4232H = 7,
  FT_DEVICE_232H = 8,
  FT_DEVICE_X_SERIES = 9,
};

// Flags of a device-list node; bit modes.
enum : DWORD {
  FT_FLAGS_OPENED = 1,
  FT_FLAGS_HISPEED = 2,
  FT_BITMODE_RESET = 0x00,
  FT_BITMODE_ASYNC_BITBANG = 0x01,
  FT_BITMODE_MPSSE = 0x02,
  FT_BITMODE_SYNC_BITBANG = 0x04,
  FT_BITMODE_MCU_HOST = 0x08,
  FT_BITMODE_FAST_SERIAL = 0x10,
  FT_BITMODE_CBUS_BITBANG = 0x20,
  FT_BITMODE_SYNC_FIFO = 0x40,
};

// Modem status word: modem lines in the low byte, line status in bits 8-15.
enum : DWORD {
  FT_MODEM_STATUS_CTS = 0x10,
  FT_MODEM_STATUS_DSR = 0x20,
  FT_MODEM_STATUS_RI = 0x40,
  FT_MODEM_STATUS_DCD = 0x80,
  FT_LINE_STATUS_OE = 0x0200,
  FT_LINE_STATUS_PE = 0x0400,
  FT_LINE_STATUS_FE = 0x0800,
  FT_LINE_STATUS_BI = 0x1000,
};

// One entry of the device-information list: 104 bytes on a 64-bit machine.
typedef struct _ft_device_list_info_node {
  DWORD Flags;
  DWORD Type;
  DWORD ID;     // vendor ID << 16 | product ID
  DWORD LocId;  // bus number << 4, then one nibble per port of the chain
  char SerialNumber[16];
  char Description[64];
  FT_HANDLE ftHandle;
} FT_DEVICE_LIST_INFO_NODE;
static_assert(sizeof(void*) != 8 || sizeof(FT_DEVICE_LIST_INFO_NODE) == 104);

// The library's device-control block, time-outs and communication status are laid out as the
// comm calls' own: they are those.
typedef DCB _FTDCB, FTDCB, *LPFTDCB;
typedef COMMTIMEOUTS _FTTIMEOUTS, FTTIMEOUTS, *LPFTTIMEOUTS;
typedef COMSTAT _FTCOMSTAT, FTCOMSTAT, *LPFTCOMSTAT;
static_assert(sizeof(FTDCB) == 28);

// The event that FT_SetEventNotification signals (an afx event handle).
typedef void* FT_EVENT_HANDLE;

// Device list.
FT_STATUS FT_CreateDeviceInfoList(DWORD* count);
FT_STATUS FT_GetDeviceInfoList(FT_DEVICE_LIST_INFO_NODE* nodes, DWORD* count);
FT_STATUS FT_GetDeviceInfoDetail(DWORD index, DWORD* flags, DWORD* type, DWORD* id, DWORD* locId,
                                 void* serialNumber, void* description, FT_HANDLE* handle);
// FT_LIST_NUMBER_ONLY: arg1 = DWORD* count. FT_LIST_BY_INDEX | kind: arg1 = the index (as a
// pointer-sized value), arg2 = char[16] serial, char[64] description or DWORD* location.
FT_STATUS FT_ListDevices(void* arg1, void* arg2, DWORD flags);
FT_STATUS FT_Rescan();
FT_STATUS FT_Reload(WORD vendorId, WORD productId);

// Opening: by list index, or by exact serial number, description or location (never a
// prefix, never an empty text).
FT_STATUS FT_Open(int index, FT_HANDLE* handle);
FT_STATUS FT_OpenEx(void* arg, DWORD kind, FT_HANDLE* handle);
FT_STATUS FT_Close(FT_HANDLE handle);

// Reads wait up to the read time-out for `count` bytes; writes up to the write time-out.
FT_STATUS FT_Read(FT_HANDLE handle, void* buffer, DWORD count, DWORD* returned);
FT_STATUS FT_Write(FT_HANDLE handle, const void* buffer, DWORD count, DWORD* written);

FT_STATUS FT_ResetDevice(FT_HANDLE handle);
FT_STATUS FT_ResetPort(FT_HANDLE handle);
FT_STATUS FT_CyclePort(FT_HANDLE handle);
FT_STATUS FT_SetBaudRate(FT_HANDLE handle, DWORD baud);
FT_STATUS FT_SetDataCharacteristics(FT_HANDLE handle, UCHAR wordLength, UCHAR stopBits, UCHAR parity);
FT_STATUS FT_SetFlowControl(FT_HANDLE handle, USHORT mode, UCHAR xon, UCHAR xoff);
FT_STATUS FT_SetDtr(FT_HANDLE handle);
FT_STATUS FT_ClrDtr(FT_HANDLE handle);
FT_STATUS FT_SetRts(FT_HANDLE handle);
FT_STATUS FT_ClrRts(FT_HANDLE handle);
FT_STATUS FT_SetBreakOn(FT_HANDLE handle);
FT_STATUS FT_SetBreakOff(FT_HANDLE handle);
FT_STATUS FT_GetModemStatus(FT_HANDLE handle, DWORD* status);
FT_STATUS FT_Purge(FT_HANDLE handle, DWORD mask);
FT_STATUS FT_SetTimeouts(FT_HANDLE handle, DWORD readMs, DWORD writeMs);
FT_STATUS FT_GetQueueStatus(FT_HANDLE handle, DWORD* receiveCount);
FT_STATUS FT_SetEventNotification(FT_HANDLE handle, DWORD mask, FT_EVENT_HANDLE event);
FT_STATUS FT_GetStatus(FT_HANDLE handle, DWORD* receiveCount, DWORD* transmitCount, DWORD* events);
FT_STATUS FT_SetLatencyTimer(FT_HANDLE handle, UCHAR milliseconds);
FT_STATUS FT_GetLatencyTimer(FT_HANDLE handle, UCHAR* milliseconds);
FT_STATUS FT_SetBitMode(FT_HANDLE handle, UCHAR mask, UCHAR mode);
FT_STATUS FT_GetBitMode(FT_HANDLE handle, UCHAR* mode);
FT_STATUS FT_SetUSBParameters(FT_HANDLE handle, DWORD inTransferSize, DWORD outTransferSize);
FT_STATUS FT_GetDeviceInfo(FT_HANDLE handle, DWORD* type, DWORD* id, char* serialNumber, char* description,
                           void* reserved);
FT_STATUS FT_StopInTask(FT_HANDLE handle);
FT_STATUS FT_RestartInTask(FT_HANDLE handle);
FT_STATUS FT_SetResetPipeRetryCount(FT_HANDLE handle, DWORD count);
FT_STATUS FT_GetDriverVersion(FT_HANDLE handle, DWORD* version);
FT_STATUS FT_GetLibraryVersion(DWORD* version);
// The COM number of the converter's port from the COM alias table; -1 when it has none.
FT_STATUS FT_GetComPortNumber(FT_HANDLE handle, LONG* number);
// EEPROM word at a word offset (libftdi1).
FT_STATUS FT_ReadEE(FT_HANDLE handle, DWORD wordOffset, WORD* value);

namespace ftd2xx {
// The tty path of an open handle ("/dev/ttyUSB0"), "" for an invalid one: for the hand-over of
// a converter to a COM-port object.
const char* devicePath(FT_HANDLE handle);
// The device tree that the calls list (tests point it at a fake one); "" for the system's.
void setDeviceRoot(const char* root);
}  // namespace ftd2xx
