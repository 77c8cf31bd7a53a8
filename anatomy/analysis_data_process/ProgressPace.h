// Positions 0 .. count - 1 of a progress window, each reported once and in order, spread over a
// loop of another length: for a pass that walks the volume in the order its memory wants while
// its progress counts the slices of another axis.
#pragma once

#include "ui/Progress.h"

#include <cstdint>

class CProgressPace {
 public:
  CProgressPace(CProgressqv& progress, int64_t count, int64_t steps)
      : m_progress(progress), m_count(count), m_steps(steps > 0 ? steps : 1) {}
  // Before step i of the loop: the positions whose share of the work starts here.
  void before(int64_t i) {
    while (m_next < m_count && m_next * m_steps <= i * m_count) m_progress.setPosition(static_cast<int>(m_next++));
  }
  // After the loop: any position not yet reported.
  void finish() {
    while (m_next < m_count) m_progress.setPosition(static_cast<int>(m_next++));
  }

 private:
  CProgressqv& m_progress;
  int64_t m_count, m_steps, m_next = 0;
};
