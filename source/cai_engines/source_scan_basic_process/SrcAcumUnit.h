// How many samples of an accumulation window fall into each output time slice.
#pragma once

#include "outside/matrix/Matrix1D.h"

#include <cstdint>

class CSrcAcumUnit {
 public:
  // slots divisors: sample t (0 .. total - 1) adds 1 to divisor t mod slots. The divisors, or
  // null for slots < 1, total < 0 or no memory.
  double* initAcumDivid(int64_t total, int64_t slots);
  const CMMatrix1Dqv& divisors() const { return m_acumDivid; }

  int64_t m_nAcumTotal = 0;
  int64_t m_nAcumSlots = 0;
  CMMatrix1Dqv m_acumDivid;
};
