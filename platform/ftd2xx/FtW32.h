// The Win32-style calls of the bridge-chip library: a converter found by serial number,
// description or location and driven with the comm calls (comm/Comm.h) on its tty. Their
// handles serve these calls only, not the FT_* ones.
#pragma once

#include "comm/Comm.h"
#include "ftd2xx/Ftd2xx.h"

// Open kind in bits 0-2 of `attributesAndFlags` (FT_OPEN_BY_*); for FT_OPEN_BY_LOCATION the
// name argument carries the location value itself. The invalid-handle value on failure.
FT_HANDLE FT_W32_CreateFile(LPCWSTR name, DWORD access, DWORD shareMode, void* security, DWORD creation,
                            DWORD attributesAndFlags, void* templateFile);
#define FT_INVALID_HANDLE_VALUE (reinterpret_cast<FT_HANDLE>(static_cast<intptr_t>(-1)))

BOOL FT_W32_CloseHandle(FT_HANDLE handle);
BOOL FT_W32_ReadFile(FT_HANDLE handle, void* buffer, DWORD count, DWORD* returned, LPOVERLAPPED overlapped);
BOOL FT_W32_WriteFile(FT_HANDLE handle, const void* buffer, DWORD count, DWORD* written, LPOVERLAPPED overlapped);
BOOL FT_W32_GetOverlappedResult(FT_HANDLE handle, LPOVERLAPPED overlapped, DWORD* transferred, BOOL wait);
BOOL FT_W32_ClearCommBreak(FT_HANDLE handle);
BOOL FT_W32_SetCommBreak(FT_HANDLE handle);
BOOL FT_W32_ClearCommError(FT_HANDLE handle, DWORD* errors, FTCOMSTAT* status);
// Codes as EscapeCommFunction's: 3 SETRTS, 4 CLRRTS, 5 SETDTR, 6 CLRDTR, 8 SETBREAK, 9 CLRBREAK.
BOOL FT_W32_EscapeCommFunction(FT_HANDLE handle, DWORD code);
BOOL FT_W32_GetCommModemStatus(FT_HANDLE handle, DWORD* status);
BOOL FT_W32_GetCommMask(FT_HANDLE handle, DWORD* mask);
BOOL FT_W32_GetCommState(FT_HANDLE handle, FTDCB* dcb);
BOOL FT_W32_SetCommState(FT_HANDLE handle, FTDCB* dcb);
BOOL FT_W32_GetCommTimeouts(FT_HANDLE handle, FTTIMEOUTS* timeouts);
BOOL FT_W32_SetCommTimeouts(FT_HANDLE handle, FTTIMEOUTS* timeouts);
// The calling thread's last comm error (997, ERROR_IO_PENDING, for an overlapped call in
// flight); ERROR_INVALID_HANDLE for a handle that is not open.
DWORD FT_W32_GetLastError(FT_HANDLE handle);
BOOL FT_W32_PurgeComm(FT_HANDLE handle, DWORD flags);
BOOL FT_W32_SetCommMask(FT_HANDLE handle, DWORD mask);
BOOL FT_W32_WaitCommEvent(FT_HANDLE handle, DWORD* mask, LPOVERLAPPED overlapped);
BOOL FT_W32_SetupComm(FT_HANDLE handle, DWORD readBufferSize, DWORD writeBufferSize);
