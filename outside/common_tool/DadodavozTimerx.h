// CDadodavozTimerx: a stopwatch with an interval, as the acquisition drivers time their runs;
// it reads the process clock (afx::clock()), so tests run it on virtual time.
#pragma once

#include <cstdint>

class CDadodavozTimerx {
 public:
  CDadodavozTimerx();
  ~CDadodavozTimerx();

  // Takes the current time as the start; returns 1.
  int start();
  // Milliseconds (and microseconds) since the last start; 0 before the first start.
  uint64_t getElapsedMs() const;
  uint64_t getElapsedUs() const;
  // The interval of the timer in milliseconds (negative values count as 0).
  void setInterval(int ms);
  int getInterval() const { return m_nIntervalMs; }
  // 1 once at least one interval has passed since the last start (0 before a start).
  int isIntervalPassed() const;
  bool isStarted() const { return m_bStarted; }

 private:
  uint64_t m_nStartUs = 0;
  int m_nIntervalMs = 0;
  bool m_bStarted = false;
};
