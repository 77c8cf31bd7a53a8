// Relative tolerance by bits.
#include "outside/math_std_temp/EpsToleranc.h"

#include <algorithm>
#include <cmath>
#include <limits>

double CEpsToleranc::bits2epsToleran(int bits) {
  m_eps = std::max(std::ldexp(1.0, 1 - bits), 4 * std::numeric_limits<double>::epsilon());
  return m_eps;
}

bool CEpsToleranc::operator()(double a, double b) const {
  return std::fabs(a - b) <= m_eps * std::min(std::fabs(a), std::fabs(b));
}
