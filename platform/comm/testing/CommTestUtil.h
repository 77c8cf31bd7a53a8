// Small helpers of the serial-port tests: opening a COM name, waiting for an overlapped block
// on the real clock, and a read running on a thread of its own.
#pragma once

#include "comm/Comm.h"

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace comm::testing {

inline HANDLE openCom(const std::u16string& name, DWORD flags = 0) {
  return CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, flags, nullptr);
}

inline bool completed(const OVERLAPPED& ov) {
  return __atomic_load_n(&ov.Internal, __ATOMIC_ACQUIRE) != STATUS_PENDING;
}

// Waits up to `ms` real milliseconds for the block to complete.
inline bool waitCompleted(const OVERLAPPED& ov, int ms = 2000) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!completed(ov)) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

inline void setTimeouts(HANDLE h, DWORD interval, DWORD multiplier, DWORD constant) {
  COMMTIMEOUTS t{interval, multiplier, constant, 0, 0};
  SetCommTimeouts(h, &t);
}

}  // namespace comm::testing
