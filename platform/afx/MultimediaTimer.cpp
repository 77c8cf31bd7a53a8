// The multimedia clock on std::chrono's steady clock.
#include "afx/MultimediaTimer.h"

#include <chrono>
#include <thread>

DWORD timeGetTime() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void Sleep(DWORD ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
