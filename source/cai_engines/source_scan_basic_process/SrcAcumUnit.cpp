// Accumulation divisors per output slice.
#include "source/cai_engines/source_scan_basic_process/SrcAcumUnit.h"

double* CSrcAcumUnit::initAcumDivid(int64_t total, int64_t slots) {
  if (slots < 1 || total < 0) return nullptr;
  double* d = m_acumDivid.checkInitData(slots, true);
  if (d == nullptr) return nullptr;
  // total / slots each, the first total mod slots one more: the same as dealing the samples.
  for (int64_t s = 0; s < slots; ++s) d[s] = static_cast<double>(total / slots + (s < total % slots ? 1 : 0));
  m_nAcumTotal = total;
  m_nAcumSlots = slots;
  return d;
}
