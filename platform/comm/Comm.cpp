// Serial ports on termios (bodies follow).
#include "comm/Comm.h"

#include "comm/ComAlias.h"
#include "comm/CommLine.h"

namespace {
thread_local DWORD t_lastError = 0;
}

DWORD GetLastError() { return t_lastError; }
void SetLastError(DWORD code) { t_lastError = code; }
const char* commErrorText(DWORD) { return ""; }
DWORD FormatMessageW(DWORD, LPCVOID, DWORD, DWORD, LPWSTR, DWORD, void*) { return 0; }
HANDLE CreateFileW(LPCWSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE) { return INVALID_HANDLE_VALUE; }
HANDLE CreateFileA(LPCSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE) { return INVALID_HANDLE_VALUE; }
BOOL CloseHandle(HANDLE) { return FALSE; }
BOOL ReadFile(HANDLE, LPVOID, DWORD, LPDWORD, LPOVERLAPPED) { return FALSE; }
BOOL WriteFile(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED) { return FALSE; }
BOOL GetOverlappedResult(HANDLE, LPOVERLAPPED, LPDWORD, BOOL) { return FALSE; }
BOOL CancelIo(HANDLE) { return FALSE; }
BOOL CancelIoEx(HANDLE, LPOVERLAPPED) { return FALSE; }
BOOL FlushFileBuffers(HANDLE) { return FALSE; }
DWORD GetFileSize(HANDLE, LPDWORD) { return 0; }
BOOL GetCommState(HANDLE, LPDCB) { return FALSE; }
BOOL SetCommState(HANDLE, LPDCB) { return FALSE; }
BOOL BuildCommDCBW(LPCWSTR, LPDCB) { return FALSE; }
BOOL BuildCommDCBA(LPCSTR, LPDCB) { return FALSE; }
BOOL GetCommTimeouts(HANDLE, LPCOMMTIMEOUTS) { return FALSE; }
BOOL SetCommTimeouts(HANDLE, LPCOMMTIMEOUTS) { return FALSE; }
BOOL SetupComm(HANDLE, DWORD, DWORD) { return FALSE; }
BOOL SetCommMask(HANDLE, DWORD) { return FALSE; }
BOOL GetCommMask(HANDLE, LPDWORD) { return FALSE; }
BOOL WaitCommEvent(HANDLE, LPDWORD, LPOVERLAPPED) { return FALSE; }
BOOL ClearCommError(HANDLE, LPDWORD, LPCOMSTAT) { return FALSE; }
BOOL PurgeComm(HANDLE, DWORD) { return FALSE; }
BOOL EscapeCommFunction(HANDLE, DWORD) { return FALSE; }
BOOL SetCommBreak(HANDLE) { return FALSE; }
BOOL ClearCommBreak(HANDLE) { return FALSE; }
BOOL GetCommModemStatus(HANDLE, LPDWORD) { return FALSE; }
BOOL TransmitCommChar(HANDLE, char) { return FALSE; }
BOOL GetCommProperties(HANDLE, LPCOMMPROP) { return FALSE; }
BOOL GetCommConfig(HANDLE, LPCOMMCONFIG, LPDWORD) { return FALSE; }
BOOL GetDefaultCommConfigW(LPCWSTR, LPCOMMCONFIG, LPDWORD) { return FALSE; }
ULONG GetCommPorts(PULONG, ULONG, PULONG) { return ERROR_FILE_NOT_FOUND; }
HANDLE OpenCommPort(ULONG, DWORD, DWORD) { return INVALID_HANDLE_VALUE; }
HANDLE CreateEventW(LPSECURITY_ATTRIBUTES, BOOL, BOOL, LPCWSTR) { return nullptr; }
BOOL SetEvent(HANDLE) { return FALSE; }
BOOL ResetEvent(HANDLE) { return FALSE; }
DWORD WaitForSingleObject(HANDLE, DWORD) { return WAIT_FAILED; }

namespace comm {
LineOpener setLineOpener(LineOpener) { return {}; }
int openTtyLine(const std::string&, std::unique_ptr<Line>&) { return 2; }
int comNumberOf(const CString&) { return 0; }
std::string comAliasPath(int) { return {}; }
bool setComAlias(int, const std::string&) { return false; }
bool removeComAlias(int) { return false; }
std::vector<std::pair<int, std::string>> comAliases() { return {}; }
int comNumberForPath(const std::string&) { return 0; }
std::string resolveComName(const CString&) { return {}; }
}  // namespace comm
