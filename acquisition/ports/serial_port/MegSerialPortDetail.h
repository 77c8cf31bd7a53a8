// Small helpers shared by the layers of the first serial-port family (not for other users).
#pragma once

#include "afx/Clock.h"
#include "comm/Comm.h"

namespace serial_port_detail {

inline bool validHandle(HANDLE h) { return h != INVALID_HANDLE_VALUE && h != nullptr; }

// The block's operation is still in flight (read with the ordering its completer writes with).
inline bool olPending(const OVERLAPPED* ov) {
  return ov && __atomic_load_n(&ov->Internal, __ATOMIC_ACQUIRE) == STATUS_PENDING;
}

inline void sleepMs(DWORD ms) { afx::clock().sleepForMs(ms); }

}  // namespace serial_port_detail
