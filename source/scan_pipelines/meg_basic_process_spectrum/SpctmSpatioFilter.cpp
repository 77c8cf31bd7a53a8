/*
 * Compares two sensor patterns per frequency after weighting them by their own magnitude, and
 * condenses the results into nine values for one time row. In both filters weigh produces the
 * correlation, output and level of each frequency in a Part, and the small helpers reduce these
 * lists to means, peaks and level differences. The one-part filter lets weigh decide the scaling
 * per frequency, while the real and imaginary filter decides it beforehand for both parts
 * together. Work buffers are members shared by the two filters, so calls on one object must not
 * overlap.
 */
#include "source/scan_pipelines/meg_basic_process_spectrum/SpctmSpatioFilter.h"

#include <algorithm>
#include <cmath>

bool CSpctmSpatioFilter::fits(int64_t time, const CSpctmCube* a, const CSpctmCube* b) {
  return a != nullptr && b != nullptr && !a->empty() && !b->empty() && a->T == b->T && a->F == b->F &&
         a->S == b->S && time >= 0 && time < a->T;
}

void CSpctmSpatioFilter::weigh(int64_t time, const CSpctmCube& first, const CSpctmCube& second, Part& out,
                               std::vector<char>* scale) {
  const int64_t F = first.F, S = first.S;
  out.c.assign(static_cast<size_t>(F), 0.0);
  out.g.assign(static_cast<size_t>(F), 0.0);
  out.la.assign(static_cast<size_t>(F), 0.0);
  out.lb.assign(static_cast<size_t>(F), 0.0);
  m_a.resize(static_cast<size_t>(S));
  m_b.resize(static_cast<size_t>(S));
  for (int64_t f = 0; f < F; ++f) {
    const double* u = first.row(time, f);
    const double* w = second.row(time, f);
    double la = 0, lb = 0;
    for (int64_t s = 0; s < S; ++s) {
      // Multiplying by the value itself keeps the sign: with power 1, 3 becomes 9 and -2 becomes
      // -4.
      m_a[s] = std::pow(std::fabs(u[s]), power) * u[s];
      m_b[s] = std::pow(std::fabs(w[s]), power) * w[s];
      la += m_a[s] * m_a[s];
      lb += m_b[s] * m_b[s];
    }
    const double ra = std::sqrt(la / S), rb = std::sqrt(lb / S);
    // A caller's flag replaces the test on this pair, so it may be set just where both RMS values
    // are non-zero, as they are the divisors below.
    const bool scaled = scale != nullptr ? (*scale)[f] != 0 : (ra != 0 && rb != 0);
    double c = 0, g = 0;
    for (int64_t s = 0; s < S; ++s) {
      const double A = scaled ? m_a[s] / ra : m_a[s], B = scaled ? m_b[s] / rb : m_b[s];
      c += A * B;
      // The output uses the unweighted first pattern, so it keeps that pattern's amplitude,
      // whereas c loses it when scaled.
      g += u[s] * B;
    }
    // With scaling, c lies between -1 and 1. For u = w = (1, -2) and power 1 the weighted values
    // are (1, -4), the mean square is 8.5, and c is (1 + 16) / 8.5 / 2 = 1.
    out.c[f] = c / S;
    out.g[f] = g / S;
    // The level changes its meaning with the scaling: an RMS when scaled, a plain sum of squares
    // when not.
    out.la[f] = scaled ? ra : la;
    out.lb[f] = scaled ? rb : lb;
  }
}

namespace {

double mean(const std::vector<double>& x, bool absolute = false) {
  double s = 0;
  for (double v : x) s += absolute ? std::fabs(v) : v;
  return x.empty() ? 0.0 : s / static_cast<double>(x.size());
}

// The largest value above 0 (the first of equal ones) and its index; 0 and 0 when none.
void largest(const std::vector<double>& x, double& value, double& index) {
  value = 0;
  index = 0;
  for (size_t f = 0; f < x.size(); ++f)
    if (x[f] > value) {
      value = x[f];
      index = static_cast<double>(f);
    }
}

// Expects lists of equal length, which weigh ensures by sizing both to F.
double levelDifference(const std::vector<double>& la, const std::vector<double>& lb) {
  double d = 0;
  for (size_t f = 0; f < la.size(); ++f) d += std::fabs(lb[f] - la[f]);
  return d;
}

}  // namespace

int CSpctmSpatioFilter::spctmX_SpatioFilter(int64_t time, const CSpctmCube* first, const CSpctmCube* second,
                                            int count, double* values) {
  if (values == nullptr || count < kValues || !fits(time, first, second)) return 0;
  std::fill(values, values + count, 0.0);
  Part& p = m_part[0];
  weigh(time, *first, *second, p, nullptr);
  const double F = static_cast<double>(first->F);
  double sumA = 0, sumB = 0;
  for (size_t f = 0; f < p.la.size(); ++f) {
    sumA += p.la[f];
    sumB += p.lb[f];
  }
  const double d = levelDifference(p.la, p.lb);
  values[0] = mean(p.c);
  largest(p.c, values[1], values[8]);
  values[2] = mean(p.c, true);
  // Equal levels at all frequencies make d zero, and the ratio is then reported as 0. For first
  // levels 1, 3 and second levels 2, 5, the sums are 4 and 7 and d is 3, so with F = 2 slot 3 is
  // sqrt(28) / 3 / 2 = 0.88 and slot 4 is 7 / 3 / 2 = 1.17.
  values[3] = d != 0 ? std::sqrt(sumB * sumA) / d / F : 0.0;
  values[4] = d != 0 ? sumB / d / F : 0.0;
  values[5] = mean(p.g, true);
  values[6] = mean(p.lb);
  values[7] = mean(p.la);
  return 1;
}

int CSpctmSpatioFilterqv::spctmRI_SpatioFilter(int64_t time, const CSpctmCube* firstRe, const CSpctmCube* firstIm,
                                               const CSpctmCube* secondRe, const CSpctmCube* secondIm, int count,
                                               double* values) {
  // The third test ties the two parts to each other, so all four blocks can be read with the F and
  // S of the first.
  if (values == nullptr || count < kValues || !fits(time, firstRe, secondRe) || !fits(time, firstIm, secondIm) ||
      !fits(time, firstRe, firstIm))
    return 0;
  std::fill(values, values + count, 0.0);
  const int64_t F = firstRe->F, S = firstRe->S;
  // Scaled only where all four weighted patterns have a non-zero RMS.
  std::vector<char>& scale = m_scale;
  scale.assign(static_cast<size_t>(F), 1);  // keeps its storage while F does not grow
  const CSpctmCube* all[4] = {firstRe, secondRe, firstIm, secondIm};
  for (int64_t f = 0; f < F; ++f)
    for (const CSpctmCube* m : all) {
      const double* x = m->row(time, f);
      double l = 0;
      for (int64_t s = 0; s < S; ++s) {
        // The weighting must match the one in weigh, since a flag left at 1 makes weigh divide by
        // the RMS of these same values.
        const double a = std::pow(std::fabs(x[s]), power) * x[s];
        l += a * a;
      }
      // One all-zero pattern turns scaling off for this frequency in both parts, so the real and
      // imaginary results stay on the same footing.
      if (l == 0) scale[f] = 0;
    }
  Part& re = m_part[0];
  Part& im = m_part[1];
  weigh(time, *firstRe, *secondRe, re, &scale);
  weigh(time, *firstIm, *secondIm, im, &scale);
  const double dRe = levelDifference(re.la, re.lb), dIm = levelDifference(im.la, im.lb);
  double unused = 0;
  values[0] = mean(re.c);
  // The nine slots have no place for the peak's frequency here, so the index is dropped.
  largest(re.c, values[1], unused);
  values[2] = mean(re.c, true);
  values[3] = dRe != 0 ? mean(re.c, true) / dRe / static_cast<double>(F) : 0.0;
  values[4] = mean(re.g);
  values[5] = mean(im.c);
  largest(im.c, values[6], unused);
  values[7] = dIm != 0 ? mean(im.c) / dIm : 0.0;
  values[8] = mean(im.g);
  return 1;
}
