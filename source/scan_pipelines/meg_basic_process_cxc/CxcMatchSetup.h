// The set-up and the use of a pair pipeline's pattern matcher for one part of a scan (the picked
// sensors or the pairs of a slot), shared by the amplitude and spectral-magnitude cross-channel
// pipelines.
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

// Whether the matcher's key buffers are made for n entries and key of them: more than 3 of each.
inline bool checkPickBuffers(CSrcSnsAmpMatchqv& m, int64_t n, int64_t key) {
  return n > 3 && key > 3 && m.checkInitPickData(n, key);
}

// The matcher's measures of the measured against the computed values of a part (n entries each;
// the matcher may reorder them): on its key entries of largest computed value when its
// key-sensor switch is on, else on all. The number of measures written into out (room count), 0
// when the match fails.
inline int64_t scanMatch(CSrcSnsAmpMatchqv& m, int64_t n, double* measured, double* computed, int64_t& count,
                         double* out) {
  return m.m_bPickSns ? m.patternMatch02KeySns(n, measured, computed, count, out)
                      : m.patternMatch01AllSns(n, measured, computed, count, out);
}

}  // namespace cxc
