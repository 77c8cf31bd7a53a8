// The library's busy-wait lock: every instance locks the one lock word of the process.
#pragma once

#include <atomic>

class CSpinLock {
 public:
  // Spins (no sleep, no yield) until the word was free; not re-entrant.
  void lock();
  void unlock();

 private:
  static std::atomic<int> s_word;
};
