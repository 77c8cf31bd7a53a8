// View state of a dataset's frequency data.
#include "dsp/math/frequency_data/FreqDatasetFace.h"

#include <algorithm>
#include <climits>
#include <cmath>

int CFreqDatasetFace::setZoom(double z) {
  m_zoom = z;
  // NaN and values beyond the int range are answered first because casting them to int is
  // undefined; m_zoom holds z unchanged either way.
  if (std::isnan(z)) return 0;
  if (z >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (z <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(z);
}

INT64 CFreqDatasetFace::setSelect(INT64 a, INT64 b) {
  a = std::max<INT64>(a, 0);
  b = std::max<INT64>(b, 0);
  m_selFirst = std::min(a, b);
  m_selLast = std::max(a, b);
  return 1;
}

INT64 CFreqDatasetFace::getSelect(INT64& first, INT64& last) {
  if (m_selFirst < 0) m_selFirst = 0;
  // The start is repaired first, so the default pair -1, -1 becomes 0, 0 and counts as one index.
  if (m_selLast < m_selFirst) m_selLast = m_selFirst;
  first = m_selFirst;
  last = m_selLast;
  const INT64 span = last - first;  // both ends are >= 0, so this cannot overflow
  return span == LLONG_MAX ? span : span + 1;
}
