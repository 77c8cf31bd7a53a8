// Welford's update extended to the third and fourth moments, and Chan's pairwise merge.
#include "dsp/math/basic/RunMeanSdSkwKts.h"

#include <cmath>

void CRunMeanSdSkwKts::Clear() {
  m_n = 0;
  m_M1 = m_M2 = m_M3 = m_M4 = 0.0;
}

void CRunMeanSdSkwKts::Push(double x) {
  const double n = static_cast<double>(m_n);
  const double n1 = n + 1.0;
  const double delta = x - m_M1;
  const double deltaN = delta / n1;
  const double deltaN2 = deltaN * deltaN;
  const double t = delta * deltaN * n;
  m_M1 += deltaN;
  // Each higher moment uses the lower ones as they were before this value. The count factor
  // is formed in doubles: in 64-bit integers it overflows above three billion values.
  m_M4 += t * deltaN2 * (n1 * n1 - 3.0 * n1 + 3.0) + 6.0 * deltaN2 * m_M2 - 4.0 * deltaN * m_M3;
  m_M3 += t * deltaN * (n1 - 2.0) - 3.0 * deltaN * m_M2;
  m_M2 += t;
  m_n += 1;
}

double CRunMeanSdSkwKts::Variance() const { return m_n > 1 ? m_M2 / static_cast<double>(m_n - 1) : 0.0; }

double CRunMeanSdSkwKts::StandardDeviation() const { return std::sqrt(Variance()); }

double CRunMeanSdSkwKts::Skewness() const {
  return std::sqrt(static_cast<double>(m_n)) * m_M3 / std::pow(m_M2, 1.5);
}

double CRunMeanSdSkwKts::Kurtosis() const {
  const double m2sq = m_M2 * m_M2;
  if (m2sq == 0.0) return 0.0;
  return static_cast<double>(m_n) * m_M4 / m2sq - 3.0;
}

CRunMeanSdSkwKts& CRunMeanSdSkwKts::operator+=(const CRunMeanSdSkwKts& other) {
  const int64_t total = m_n + other.m_n;
  if (total <= 0) {
    m_n = total;
    m_M1 = m_M2 = m_M3 = m_M4 = 0.0;
    return *this;
  }
  const double na = static_cast<double>(m_n), nb = static_cast<double>(other.m_n);
  const double n = static_cast<double>(total);
  const double delta = other.m_M1 - m_M1;
  const double delta2 = delta * delta;
  const CRunMeanSdSkwKts a = *this;
  const CRunMeanSdSkwKts& b = other;
  m_M1 = (na * a.m_M1 + nb * b.m_M1) / n;
  m_M2 = a.m_M2 + b.m_M2 + delta2 * na * nb / n;
  m_M3 = a.m_M3 + b.m_M3 + delta2 * delta * na * nb * (na - nb) / (n * n) +
         3.0 * delta * (na * b.m_M2 - nb * a.m_M2) / n;
  m_M4 = a.m_M4 + b.m_M4 + delta2 * delta2 * na * nb * (na * na - na * nb + nb * nb) / (n * n * n) +
         6.0 * delta2 * (na * na * b.m_M2 + nb * nb * a.m_M2) / (n * n) + 4.0 * delta * (na * b.m_M3 - nb * a.m_M3) / n;
  m_n = total;
  return *this;
}
