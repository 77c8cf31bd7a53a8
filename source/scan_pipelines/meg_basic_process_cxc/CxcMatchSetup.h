// The set-up of a pair pipeline's pattern matcher for one part of a scan (the picked sensors or
// the pairs of a slot), shared by the amplitude and spectral-magnitude cross-channel pipelines.
#pragma once

#include "source/pattern_match/source_sensor_pattern_match/SrcSnsAmpMatch.h"

#include <cstdint>

namespace cxc {

// The matcher receives the total, the key count, the n entries of the part and the key count as
// its match size. With its key-sensor switch on and the key count not below the entries (key
// entries must be a part of them) the match size becomes n, the switch is turned off and the
// answer is 0: the next start runs without it. Otherwise the comparison kind is kept and, with
// the switch on, the key buffers are made; 1, or 0 when they cannot be. 0 for no entries.
inline int setUpScanMatcher(CSrcSnsAmpMatchqv& m, int64_t total, int64_t key, int64_t n) {
  if (n < 1) return 0;
  m.m_nTotalSelect = total;
  m.m_nKeySelect = key;
  m.m_nSns = n;
  m.m_nKeySns = key;
  if (m.m_bPickSns && key >= n) {
    m.m_nKeySns = n;
    m.m_bPickSns = 0;
    return 0;
  }
  m.ccgCmpSelect(-1);
  if (m.m_bPickSns && !m.checkInitPickData(n, key)) return 0;
  return 1;
}

}  // namespace cxc
