// Small helpers of the second serial-port family's sources: error texts with the last error
// code, 8-bit text conversion, and ending or closing an OVERLAPPED block's operation.
#pragma once

#include "afx/String.h"
#include "comm/Comm.h"

#include <vector>

namespace serialqv {

// `fmt` formatted with GetLastError().
inline CString errText(const char* fmt) {
  return CString::Formatted(CString(fmt), static_cast<int>(GetLastError()));
}

// One byte per character (its low eight bits).
inline std::vector<BYTE> lowBytes(const CString& text) {
  std::vector<BYTE> b(static_cast<size_t>(text.GetLength()));
  for (int i = 0; i < text.GetLength(); ++i) b[static_cast<size_t>(i)] = static_cast<BYTE>(text[i] & 0xFF);
  return b;
}

// One character per byte.
inline CString bytesToText(const BYTE* data, DWORD n) {
  CString s;
  for (DWORD i = 0; i < n; ++i) s += static_cast<char16_t>(data[i]);
  return s;
}

// Ends an operation still in flight on `ov` and waits until the port is done with the block
// (a cancelled operation ends at once; one on a closed port has ended already), so that the
// block and its buffer can be reused or freed.
inline void cancelOverlapped(HANDLE h, OVERLAPPED& ov) {
  if (!ov.hEvent || HasOverlappedIoCompleted(&ov)) return;
  DWORD n = 0;
  if (h != INVALID_HANDLE_VALUE && CancelIoEx(h, &ov)) GetOverlappedResult(h, &ov, &n, TRUE);
}

// A cleared block with a new manual-reset event, not signalled; the event or null.
inline HANDLE newBlockEvent(OVERLAPPED& ov) {
  ov = OVERLAPPED{};
  ov.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  return ov.hEvent;
}

// Ends the block's operation, then closes and forgets its event; whether the close succeeded.
inline bool closeBlockEvent(HANDLE h, OVERLAPPED& ov) {
  cancelOverlapped(h, ov);
  HANDLE ev = ov.hEvent;
  ov.hEvent = nullptr;
  return !ev || CloseHandle(ev);
}

}  // namespace serialqv
