// The clipboard of Win32: open, empty, put and take data by format, close. Data put on it is
// a global memory block that the clipboard then owns. A device-independent bitmap (CF_DIB) is
// also offered to the desktop's clipboard as a picture.
#pragma once

#include "afx/GlobalMemory.h"
#include "afx/Types.h"
#include "afxui/MessageMap.h"

inline constexpr UINT CF_TEXT = 1;
inline constexpr UINT CF_BITMAP = 2;
inline constexpr UINT CF_DIB = 8;
inline constexpr UINT CF_UNICODETEXT = 13;

// FALSE while another owner has it open.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
// Frees what the clipboard holds; FALSE when it is not open.
BOOL EmptyClipboard();
// Takes over the block (freeing the one held for the format); null when the clipboard is not
// open (the caller keeps the block then).
HANDLE SetClipboardData(UINT format, HANDLE data);
// The block held for the format (still owned by the clipboard), or null.
HANDLE GetClipboardData(UINT format);
