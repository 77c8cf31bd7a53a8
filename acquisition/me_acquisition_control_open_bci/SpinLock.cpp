// The process-wide lock word of CSpinLock.
#include "SpinLock.h"

std::atomic<int> CSpinLock::s_word{0};

void CSpinLock::lock() {
  while (s_word.exchange(1, std::memory_order_acquire) != 0) {
  }
}

void CSpinLock::unlock() { s_word.store(0, std::memory_order_release); }
