// Serial ports under the Win32 communications calls: COM ports as tty devices (exclusive open,
// a reader thread draining the line into a ring), overlapped I/O completed in the background,
// time-outs, event waits, line settings and modem lines; plus the event handles that overlapped
// I/O signals, and thread-local last-error codes.
#pragma once

#include "afx/LastError.h"
#include "afx/Types.h"

#include <memory>

typedef void* HANDLE;
typedef HANDLE* LPHANDLE;
typedef DWORD* LPDWORD;
typedef ULONG* PULONG;
typedef BOOL* LPBOOL;

#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)))
#ifndef INFINITE
#define INFINITE 0xFFFFFFFFu
#endif
#ifndef MAXDWORD
#define MAXDWORD 0xFFFFFFFFu
#endif

// Access, share, creation and flag values of CreateFileW.
enum : DWORD {
  GENERIC_READ = 0x80000000u,
  GENERIC_WRITE = 0x40000000u,
  FILE_SHARE_READ = 0x1,
  FILE_SHARE_WRITE = 0x2,
  CREATE_NEW = 1,
  CREATE_ALWAYS = 2,
  OPEN_EXISTING = 3,
  OPEN_ALWAYS = 4,
  TRUNCATE_EXISTING = 5,
  FILE_ATTRIBUTE_NORMAL = 0x80,
  FILE_FLAG_OVERLAPPED = 0x40000000u,
};

// Error codes (GetLastError).
enum : DWORD {
  ERROR_SUCCESS = 0,
  NO_ERROR = 0,
  ERROR_INVALID_FUNCTION = 1,
  ERROR_FILE_NOT_FOUND = 2,
  ERROR_PATH_NOT_FOUND = 3,
  ERROR_ACCESS_DENIED = 5,
  ERROR_INVALID_HANDLE = 6,
  ERROR_NOT_ENOUGH_MEMORY = 8,
  ERROR_INVALID_DATA = 13,
  ERROR_OUTOFMEMORY = 14,
  ERROR_WRITE_FAULT = 29,
  ERROR_READ_FAULT = 30,
  ERROR_GEN_FAILURE = 31,
  ERROR_SHARING_VIOLATION = 32,
  ERROR_NOT_SUPPORTED = 50,
  ERROR_BAD_DEVICE = 1200,
  ERROR_INVALID_PARAMETER = 87,
  ERROR_INSUFFICIENT_BUFFER = 122,
  ERROR_SEM_TIMEOUT = 121,
  ERROR_BUSY = 170,
  ERROR_MORE_DATA = 234,
  ERROR_NO_MORE_ITEMS = 259,
  ERROR_OPERATION_ABORTED = 995,
  ERROR_IO_INCOMPLETE = 996,
  ERROR_IO_PENDING = 997,
  ERROR_COUNTER_TIMEOUT = 1121,
  ERROR_DEVICE_NOT_CONNECTED = 1167,
  ERROR_NOT_FOUND = 1168,
  ERROR_MR_MID_NOT_FOUND = 317,
  WAIT_TIMEOUT = 258,
};

// Results of WaitForSingleObject.
enum : DWORD {
  WAIT_OBJECT_0 = 0,
  WAIT_ABANDONED = 0x80,
  WAIT_FAILED = 0xFFFFFFFFu,
};

struct SECURITY_ATTRIBUTES;
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;

// An overlapped operation's block: Internal holds its status (STATUS_PENDING while in flight),
// InternalHigh the bytes transferred. The caller keeps the block and the buffer alive until the
// operation has completed (GetOverlappedResult, or its event signalled).
struct OVERLAPPED {
  ULONG_PTR Internal;
  ULONG_PTR InternalHigh;
  union {
    struct {
      DWORD Offset;
      DWORD OffsetHigh;
    };
    void* Pointer;
  };
  HANDLE hEvent;
};
typedef OVERLAPPED* LPOVERLAPPED;
constexpr ULONG_PTR STATUS_PENDING = 0x103;
// The port's worker stores the status with release order when an operation ends; another thread
// may ask at the same moment, so the status is loaded atomically.
#define HasOverlappedIoCompleted(lpOverlapped) \
  (static_cast<DWORD>(__atomic_load_n(&(lpOverlapped)->Internal, __ATOMIC_ACQUIRE)) != STATUS_PENDING)

// Line settings.
struct DCB {
  DWORD DCBlength;
  DWORD BaudRate;
  DWORD fBinary : 1;
  DWORD fParity : 1;
  DWORD fOutxCtsFlow : 1;
  DWORD fOutxDsrFlow : 1;
  DWORD fDtrControl : 2;
  DWORD fDsrSensitivity : 1;
  DWORD fTXContinueOnXoff : 1;
  DWORD fOutX : 1;
  DWORD fInX : 1;
  DWORD fErrorChar : 1;
  DWORD fNull : 1;
  DWORD fRtsControl : 2;
  DWORD fAbortOnError : 1;
  DWORD fDummy2 : 17;
  WORD wReserved;
  WORD XonLim;
  WORD XoffLim;
  BYTE ByteSize;
  BYTE Parity;
  BYTE StopBits;
  char XonChar;
  char XoffChar;
  char ErrorChar;
  char EofChar;
  char EvtChar;
  WORD wReserved1;
};
typedef DCB* LPDCB;

enum : BYTE { NOPARITY = 0, ODDPARITY = 1, EVENPARITY = 2, MARKPARITY = 3, SPACEPARITY = 4 };
enum : BYTE { ONESTOPBIT = 0, ONE5STOPBITS = 1, TWOSTOPBITS = 2 };
enum : DWORD { DTR_CONTROL_DISABLE = 0, DTR_CONTROL_ENABLE = 1, DTR_CONTROL_HANDSHAKE = 2 };
enum : DWORD { RTS_CONTROL_DISABLE = 0, RTS_CONTROL_ENABLE = 1, RTS_CONTROL_HANDSHAKE = 2, RTS_CONTROL_TOGGLE = 3 };
enum : DWORD {
  CBR_110 = 110, CBR_300 = 300, CBR_600 = 600, CBR_1200 = 1200, CBR_2400 = 2400, CBR_4800 = 4800,
  CBR_9600 = 9600, CBR_14400 = 14400, CBR_19200 = 19200, CBR_38400 = 38400, CBR_56000 = 56000,
  CBR_57600 = 57600, CBR_115200 = 115200, CBR_128000 = 128000, CBR_256000 = 256000,
};

struct COMMTIMEOUTS {
  DWORD ReadIntervalTimeout;
  DWORD ReadTotalTimeoutMultiplier;
  DWORD ReadTotalTimeoutConstant;
  DWORD WriteTotalTimeoutMultiplier;
  DWORD WriteTotalTimeoutConstant;
};
typedef COMMTIMEOUTS* LPCOMMTIMEOUTS;

struct COMSTAT {
  DWORD fCtsHold : 1;
  DWORD fDsrHold : 1;
  DWORD fRlsdHold : 1;
  DWORD fXoffHold : 1;
  DWORD fXoffSent : 1;
  DWORD fEof : 1;
  DWORD fTxim : 1;
  DWORD fReserved : 25;
  DWORD cbInQue;
  DWORD cbOutQue;
};
typedef COMSTAT* LPCOMSTAT;

// Line errors (ClearCommError).
enum : DWORD {
  CE_RXOVER = 0x1, CE_OVERRUN = 0x2, CE_RXPARITY = 0x4, CE_FRAME = 0x8, CE_BREAK = 0x10, CE_TXFULL = 0x100,
};

// Communication events (SetCommMask, WaitCommEvent).
enum : DWORD {
  EV_RXCHAR = 0x1, EV_RXFLAG = 0x2, EV_TXEMPTY = 0x4, EV_CTS = 0x8, EV_DSR = 0x10, EV_RLSD = 0x20,
  EV_BREAK = 0x40, EV_ERR = 0x80, EV_RING = 0x100, EV_PERR = 0x200, EV_RX80FULL = 0x400,
  EV_EVENT1 = 0x800, EV_EVENT2 = 0x1000,
};

// PurgeComm flags.
enum : DWORD { PURGE_TXABORT = 0x1, PURGE_RXABORT = 0x2, PURGE_TXCLEAR = 0x4, PURGE_RXCLEAR = 0x8 };

// EscapeCommFunction functions.
enum : DWORD {
  SETXOFF = 1, SETXON = 2, SETRTS = 3, CLRRTS = 4, SETDTR = 5, CLRDTR = 6, RESETDEV = 7, SETBREAK = 8, CLRBREAK = 9,
};

// GetCommModemStatus bits.
enum : DWORD { MS_CTS_ON = 0x10, MS_DSR_ON = 0x20, MS_RING_ON = 0x40, MS_RLSD_ON = 0x80 };

struct COMMPROP {
  WORD wPacketLength;
  WORD wPacketVersion;
  DWORD dwServiceMask;
  DWORD dwReserved1;
  DWORD dwMaxTxQueue;
  DWORD dwMaxRxQueue;
  DWORD dwMaxBaud;
  DWORD dwProvSubType;
  DWORD dwProvCapabilities;
  DWORD dwSettableParams;
  DWORD dwSettableBaud;
  WORD wSettableData;
  WORD wSettableStopParity;
  DWORD dwCurrentTxQueue;
  DWORD dwCurrentRxQueue;
  DWORD dwProvSpec1;
  DWORD dwProvSpec2;
  WCHAR wcProvChar[1];
};
typedef COMMPROP* LPCOMMPROP;

enum : DWORD { SP_SERIALCOMM = 0x1 };
enum : DWORD {
  PST_UNSPECIFIED = 0, PST_RS232 = 1, PST_PARALLELPORT = 2, PST_RS422 = 3, PST_RS423 = 4, PST_RS449 = 5,
  PST_MODEM = 6, PST_FAX = 0x21, PST_SCANNER = 0x22, PST_NETWORK_BRIDGE = 0x100, PST_LAT = 0x101,
  PST_TCPIP_TELNET = 0x102, PST_X25 = 0x103,
};
enum : DWORD {
  PCF_DTRDSR = 0x1, PCF_RTSCTS = 0x2, PCF_RLSD = 0x4, PCF_PARITY_CHECK = 0x8, PCF_XONXOFF = 0x10,
  PCF_SETXCHAR = 0x20, PCF_TOTALTIMEOUTS = 0x40, PCF_INTTIMEOUTS = 0x80, PCF_SPECIALCHARS = 0x100,
  PCF_16BITMODE = 0x200,
};
enum : DWORD {
  SP_PARITY = 0x1, SP_BAUD = 0x2, SP_DATABITS = 0x4, SP_STOPBITS = 0x8, SP_HANDSHAKING = 0x10,
  SP_PARITY_CHECK = 0x20, SP_RLSD = 0x40,
};
enum : DWORD {
  BAUD_075 = 0x1, BAUD_110 = 0x2, BAUD_134_5 = 0x4, BAUD_150 = 0x8, BAUD_300 = 0x10, BAUD_600 = 0x20,
  BAUD_1200 = 0x40, BAUD_1800 = 0x80, BAUD_2400 = 0x100, BAUD_4800 = 0x200, BAUD_7200 = 0x400,
  BAUD_9600 = 0x800, BAUD_14400 = 0x1000, BAUD_19200 = 0x2000, BAUD_38400 = 0x4000, BAUD_56K = 0x8000,
  BAUD_128K = 0x10000, BAUD_115200 = 0x20000, BAUD_57600 = 0x40000, BAUD_USER = 0x10000000,
};
enum : WORD {
  DATABITS_5 = 0x1, DATABITS_6 = 0x2, DATABITS_7 = 0x4, DATABITS_8 = 0x8, DATABITS_16 = 0x10, DATABITS_16X = 0x20,
  STOPBITS_10 = 0x1, STOPBITS_15 = 0x2, STOPBITS_20 = 0x4, PARITY_NONE = 0x100, PARITY_ODD = 0x200,
  PARITY_EVEN = 0x400, PARITY_MARK = 0x800, PARITY_SPACE = 0x1000,
};

struct COMMCONFIG {
  DWORD dwSize;
  WORD wVersion;
  WORD wReserved;
  DCB dcb;
  DWORD dwProviderSubType;
  DWORD dwProviderOffset;
  DWORD dwProviderSize;
  WCHAR wcProviderData[1];
};
typedef COMMCONFIG* LPCOMMCONFIG;

// FormatMessageW flags.
enum : DWORD {
  FORMAT_MESSAGE_ALLOCATE_BUFFER = 0x100, FORMAT_MESSAGE_IGNORE_INSERTS = 0x200, FORMAT_MESSAGE_FROM_STRING = 0x400,
  FORMAT_MESSAGE_FROM_HMODULE = 0x800, FORMAT_MESSAGE_FROM_SYSTEM = 0x1000, FORMAT_MESSAGE_MAX_WIDTH_MASK = 0xFF,
};
#define LANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
#define MAKELANGID(p, s) ((((WORD)(s)) << 10) | (WORD)(p))

// Last error of the calling thread: GetLastError and SetLastError (afx/LastError.h).
// The system's text for `code` (with its trailing "\r\n"), as FORMAT_MESSAGE_FROM_SYSTEM gives it;
// "" for a code without text.
const char* commErrorText(DWORD code);
// FORMAT_MESSAGE_FROM_SYSTEM only (inserts are not expanded); the characters written without
// the terminating zero, 0 with ERROR_MR_MID_NOT_FOUND-like failure for an unknown code.
DWORD FormatMessageW(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, LPWSTR buffer, DWORD size,
                     void* arguments);

// Opens "COMn" or "\\.\COMn" (through the COM alias table) or a tty path under /dev. Only
// OPEN_EXISTING; a port is always opened exclusively, whatever the share mode says. Fails with
// ERROR_FILE_NOT_FOUND (no alias, no device, not a tty), ERROR_ACCESS_DENIED (in use or no
// permission), ERROR_INVALID_PARAMETER.
HANDLE CreateFileW(LPCWSTR name, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES security, DWORD creation,
                   DWORD flags, HANDLE templateFile);
HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES security, DWORD creation,
                   DWORD flags, HANDLE templateFile);
// Closes a port (ending its pending operations with ERROR_OPERATION_ABORTED and joining its
// reader thread before the device is closed) or an event.
BOOL CloseHandle(HANDLE h);

// A handle for an object opened otherwise (a USB device that a device path names): it holds the
// object until CloseHandle releases it (its destructor then closes it); port calls on it fail
// with ERROR_INVALID_HANDLE. INVALID_HANDLE_VALUE for a null object.
HANDLE CommHandleOfObject(std::shared_ptr<void> object);

BOOL ReadFile(HANDLE h, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED overlapped);
BOOL WriteFile(HANDLE h, LPCVOID buffer, DWORD toWrite, LPDWORD written, LPOVERLAPPED overlapped);
BOOL GetOverlappedResult(HANDLE h, LPOVERLAPPED overlapped, LPDWORD transferred, BOOL wait);
// Cancels the calling thread's operations (CancelIo) or those of one block / all (CancelIoEx
// with null) on the port; the cancelled operations end with ERROR_OPERATION_ABORTED.
BOOL CancelIo(HANDLE h);
BOOL CancelIoEx(HANDLE h, LPOVERLAPPED overlapped);
// tcdrain: returns when everything written has left the line.
BOOL FlushFileBuffers(HANDLE h);
// The bytes of a port's input queue (ring + kernel queue); regular files are not served.
DWORD GetFileSize(HANDLE h, LPDWORD sizeHigh);

BOOL GetCommState(HANDLE h, LPDCB dcb);
BOOL SetCommState(HANDLE h, LPDCB dcb);
BOOL BuildCommDCBW(LPCWSTR definition, LPDCB dcb);
BOOL BuildCommDCBA(LPCSTR definition, LPDCB dcb);
BOOL GetCommTimeouts(HANDLE h, LPCOMMTIMEOUTS timeouts);
BOOL SetCommTimeouts(HANDLE h, LPCOMMTIMEOUTS timeouts);
// Sizes the ring the reader thread drains the line into (the input size; 0 keeps the size in
// use, more than 64 MiB is refused); the output size is kept for the property report.
BOOL SetupComm(HANDLE h, DWORD inQueue, DWORD outQueue);
BOOL SetCommMask(HANDLE h, DWORD mask);
BOOL GetCommMask(HANDLE h, LPDWORD mask);
BOOL WaitCommEvent(HANDLE h, LPDWORD events, LPOVERLAPPED overlapped);
BOOL ClearCommError(HANDLE h, LPDWORD errors, LPCOMSTAT stat);
BOOL PurgeComm(HANDLE h, DWORD flags);
BOOL EscapeCommFunction(HANDLE h, DWORD function);
BOOL SetCommBreak(HANDLE h);
BOOL ClearCommBreak(HANDLE h);
BOOL GetCommModemStatus(HANDLE h, LPDWORD status);
BOOL TransmitCommChar(HANDLE h, char c);
BOOL GetCommProperties(HANDLE h, LPCOMMPROP prop);
BOOL GetCommConfig(HANDLE h, LPCOMMCONFIG config, LPDWORD size);
// The default configuration of a COM name known to the alias table (checked without opening
// the port).
BOOL GetDefaultCommConfigW(LPCWSTR name, LPCOMMCONFIG config, LPDWORD size);
// The numbers of the COM alias table: ERROR_SUCCESS, ERROR_MORE_DATA (table too small;
// `found` says how many there are) or ERROR_FILE_NOT_FOUND (none).
ULONG GetCommPorts(PULONG numbers, ULONG count, PULONG found);
HANDLE OpenCommPort(ULONG number, DWORD access, DWORD flags);

// Events.
HANDLE CreateEventW(LPSECURITY_ATTRIBUTES security, BOOL manualReset, BOOL initialState, LPCWSTR name);
BOOL SetEvent(HANDLE h);
BOOL ResetEvent(HANDLE h);
// Events only (ports are not waitable here). WAIT_OBJECT_0, WAIT_TIMEOUT or WAIT_FAILED.
DWORD WaitForSingleObject(HANDLE h, DWORD timeoutMs);

// The undecorated names are the wide forms, as in a Unicode build.
inline HANDLE CreateFile(LPCWSTR name, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                         DWORD creation, DWORD flags, HANDLE templateFile) {
  return CreateFileW(name, access, shareMode, security, creation, flags, templateFile);
}
inline HANDLE CreateEvent(LPSECURITY_ATTRIBUTES security, BOOL manualReset, BOOL initialState, LPCWSTR name) {
  return CreateEventW(security, manualReset, initialState, name);
}
inline BOOL BuildCommDCB(LPCWSTR definition, LPDCB dcb) { return BuildCommDCBW(definition, dcb); }
inline BOOL GetDefaultCommConfig(LPCWSTR name, LPCOMMCONFIG config, LPDWORD size) {
  return GetDefaultCommConfigW(name, config, size);
}
inline DWORD FormatMessage(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, LPWSTR buffer,
                           DWORD size, void* arguments) {
  return FormatMessageW(flags, source, messageId, languageId, buffer, size, arguments);
}
