/*
 * Scores measured against computed sensor patterns one frequency at a time and condenses the
 * scores of one time row into 18 voxel values. GofX and GofRI do the common work: table runs the
 * inherited amplitude matcher per frequency, then a loop takes the largest value and the mean of
 * six measures. The four entry points that also take a spread block call one of these first and
 * then let phase fill the two slots left at zero. The score tables are members overwritten by each
 * call, so one object must not serve two threads at once.
 */
#include "source/scan_pipelines/meg_basic_process_spectrum/SpctmPatternFit.h"

#include <algorithm>
#include <cmath>

namespace {
bool sameShape(const CSpctmCube* a, const CSpctmCube* b) {
  return a != nullptr && b != nullptr && !a->empty() && a->T == b->T && a->F == b->F && a->S == b->S;
}
}  // namespace

CSpctmPatternFit::CSpctmPatternFit() {
  m_bPickSns = 1;
}

// Fills out with F rows of six measures, row f starting at f * 6. The matcher takes non-const
// pointers, hence the casts. A frequency it refuses ends the whole table with 0, and out is then
// partly filled, so callers must drop it.
int CSpctmPatternFit::table(int64_t time, const CSpctmCube* a, const CSpctmCube* b, std::vector<double>& out) {
  const int64_t F = a->F, S = a->S;
  out.assign(static_cast<size_t>(F * 6), 0.0);
  for (int64_t f = 0; f < F; ++f) {
    int64_t n = 6;
    if (!patternMatch01AllSns(S, const_cast<double*>(a->row(time, f)), const_cast<double*>(b->row(time, f)), n,
                              out.data() + f * 6))
      return 0;
  }
  return 1;
}

int CSpctmPatternFit::GofX(int64_t time, const CSpctmCube* first, const CSpctmCube* second, int64_t& count,
                           double* values) {
  if (!sameShape(first, second) || values == nullptr || count < kValues || time < 0 || time >= first->T) return 0;
  // The table is built before values is cleared, so a refused match leaves the caller's values and
  // count as they were.
  if (!table(time, first, second, m_re)) return 0;
  const int64_t F = first->F;
  std::fill(values, values + count, 0.0);
  int64_t index = 0;
  // Bests and sums both start from frequency 0 rather than from 0.0, so a measure that is negative
  // at all frequencies still reports its largest value.
  for (int k = 0; k < 6; ++k) values[k] = values[9 + k] = m_re[k];
  for (int64_t f = 1; f < F; ++f) {
    for (int k = 0; k < 6; ++k) {
      const double m = m_re[f * 6 + k];
      if (m > values[k]) {
        values[k] = m;
        // One index serves all six measures: it ends as the last frequency at which any of them
        // set a new best. If measure 0 peaks at frequency 2 and measure 3 at frequency 5, the
        // index is 5. Equal values do not move it.
        index = f;
      }
      values[9 + k] += m;
    }
  }
  for (int k = 0; k < 6; ++k) values[9 + k] /= static_cast<double>(F);
  // Slots 6 and 15 keep the zero of the fill above, as do 8 and 17 unless the caller runs phase
  // afterwards.
  values[7] = values[16] = static_cast<double>(index);
  count = kValues;
  return static_cast<int>(kValues);
}

int CSpctmPatternFit::GofRI(int64_t time, const CSpctmCube* firstRe, const CSpctmCube* firstIm,
                            const CSpctmCube* secondRe, const CSpctmCube* secondIm, int64_t& count, double* values) {
  if (!sameShape(firstRe, firstIm) || !sameShape(firstRe, secondRe) || !sameShape(firstRe, secondIm) ||
      values == nullptr || count < kValues || time < 0 || time >= firstRe->T)
    return 0;
  // Both tables are needed together below, so each part has its own member buffer.
  if (!table(time, firstRe, secondRe, m_re) || !table(time, firstIm, secondIm, m_im)) return 0;
  const int64_t F = firstRe->F;
  std::fill(values, values + count, 0.0);
  int64_t index = 0;
  for (int k = 0; k < 6; ++k) {
    // The best is the better of the two parts, while the mean runs over both, which is why the sum
    // is later divided by 2F. With one frequency, 0.9 real and 0.5 imaginary give a best of 0.9
    // and a mean of 0.7.
    values[k] = std::max(m_re[k], m_im[k]);
    values[9 + k] = m_re[k] + m_im[k];
  }
  for (int64_t f = 1; f < F; ++f) {
    for (int k = 0; k < 6; ++k) {
      const double m = std::max(m_re[f * 6 + k], m_im[f * 6 + k]);
      if (m > values[k]) {
        values[k] = m;
        index = f;
      }
      values[9 + k] += m_re[f * 6 + k] + m_im[f * 6 + k];
    }
  }
  for (int k = 0; k < 6; ++k) values[9 + k] /= 2.0 * static_cast<double>(F);
  values[7] = values[16] = static_cast<double>(index);
  count = kValues;
  return static_cast<int>(kValues);
}

// Sums the spread per frequency, divides by S, averages and subtracts the scaled result from pi.
// In the pair mode the entries are already differences and are added as they stand; otherwise
// sensor 0 is the reference. For magnitudes 2, 5, 1 the differences are -3 and 1, so d is -2
// signed and 4 absolute. The time is not checked here; the callers have done that.
void CSpctmPatternFit::phase(int64_t time, const CSpctmCube* spread, int mode, double* values) const {
  const int64_t F = spread->F, S = spread->S;
  double sum = 0.0;
  for (int64_t f = 1; f < F; ++f) {
    const double* p = spread->row(time, f);
    double d = 0.0;
    if (mode == kPairs) {
      for (int64_t k = 0; k < S; ++k) d += p[k];
    } else {
      for (int64_t k = 1; k < S; ++k) {
        const double x = std::fabs(p[0]) - std::fabs(p[k]);
        d += mode == kAbsolute ? std::fabs(x) : x;
      }
    }
    sum += d / static_cast<double>(S);
  }
  values[8] = values[17] = 3.141592653589793 - sum / static_cast<double>(F) * phaseFactor;
}

int CSpctmPatternFit::GofCxcXp(int64_t time, const CSpctmCube* first, const CSpctmCube* spread,
                               const CSpctmCube* second, int64_t& count, double* values) {
  // GofX does not see the spread, so its shape is checked here; phase reads it at the same time
  // row.
  if (!sameShape(first, spread)) return 0;
  if (!GofX(time, first, second, count, values)) return 0;
  // Must follow GofX, whose fill would otherwise wipe slots 8 and 17.
  phase(time, spread, kPairs, values);
  return static_cast<int>(kValues);
}

int CSpctmPatternFit::GofCxcRIp(int64_t time, const CSpctmCube* firstRe, const CSpctmCube* firstIm,
                                const CSpctmCube* spread, const CSpctmCube* secondRe, const CSpctmCube* secondIm,
                                int64_t& count, double* values) {
  if (!sameShape(firstRe, spread)) return 0;
  if (!GofRI(time, firstRe, firstIm, secondRe, secondIm, count, values)) return 0;
  phase(time, spread, kPairs, values);
  return static_cast<int>(kValues);
}

int CSpctmPatternFit::GofBcmXp(int64_t time, const CSpctmCube* first, const CSpctmCube* spread,
                               const CSpctmCube* second, int64_t& count, double* values) {
  if (!sameShape(first, spread)) return 0;
  if (!GofX(time, first, second, count, values)) return 0;
  phase(time, spread, kAbsolute, values);
  return static_cast<int>(kValues);
}

int CSpctmPatternFit::GofBcmRIp(int64_t time, const CSpctmCube* firstRe, const CSpctmCube* firstIm,
                                const CSpctmCube* spread, const CSpctmCube* secondRe, const CSpctmCube* secondIm,
                                int64_t& count, double* values) {
  if (!sameShape(firstRe, spread)) return 0;
  if (!GofRI(time, firstRe, firstIm, secondRe, secondIm, count, values)) return 0;
  phase(time, spread, kSigned, values);
  return static_cast<int>(kValues);
}
