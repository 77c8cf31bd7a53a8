// The gradient and channel-by-channel matchers and the key-sensor slots they share.
#include "source/pattern_match/source_sensor_pattern_match/SrcSnsPairMatch.h"

#include "afx/MessageBox.h"
#include "outside/matrix/Matrix2D.h"

#include <algorithm>
#include <new>

namespace srcsnsmatch {

// Turns two sets of sensor values, measured and computed, into values over sensor pairs by a
// numbered pair type, and leaves the scoring to the linked amplitude matcher. Types 1 to 8 take
// one scoring run, while 0 and 9 combine several runs into one result. The gradient matcher has to
// be linked through checkInitPMGrdBuff first; its matches then fill two shared pair vectors, which
// patternMatch04RadGrdCgc can score again. The key-sensor matcher first cuts the input down to K
// sensors and then follows the same all-sensor path. The two gradient measures stand apart and
// compute their means directly from the sensor values.
int64_t pairTypeMatch(CSrcSnsAmpMatchqv& amp, int64_t n, const double* x, const double* y, std::vector<double>& px,
                      std::vector<double>& py, int64_t& count, double* out) {
  if (x == nullptr || y == nullptr || out == nullptr || n < 2) return 0;
  constexpr int64_t R = CSrcSnsAmpMatch::kResults;
  // Resizes px and py on each call, so after several runs they hold only the last run's pairs.
  auto run = [&](int type, int64_t& made, double* res) -> int64_t {
    const int64_t pairs = pairCount(type, n);
    if (pairs < 1) return 0;
    px.resize(static_cast<size_t>(pairs));
    py.resize(static_cast<size_t>(pairs));
    pairValues(type, n, x, px.data());
    pairValues(type, n, y, py.data());
    return amp.patternMatch01AllSns(pairs, px.data(), py.data(), made, res);
  };
  const int type = amp.m_nPairType;
  if (type >= 1 && type <= 8) return run(type, count, out);
  double pass[4][R] = {};
  int64_t made[4] = {};
  if (type == 0) {
    made[0] = run(3, made[0], pass[0]);
    made[1] = run(5, made[1], pass[1]);
    // Both runs must succeed before out is touched, so a failed one leaves the caller's results
    // and count as they were.
    if (made[0] <= 0 || made[1] <= 0) return 0;
    for (int64_t k = 0; k < 3; ++k) out[k] = pass[1][k];
    for (int64_t k = 3; k < R; ++k) out[k] = pass[0][k];
    count = made[1];
    return made[1];
  }
  if (type != 9 || n < 3) return 0;
  // Copies, so that a measure set that weights its inputs leaves the caller's values alone.
  std::vector<double> xc(x, x + n), yc(y, y + n);
  made[0] = amp.patternMatch01AllSns(n, xc.data(), yc.data(), made[0], pass[0]);
  // Pair types 6, 7 and 8, so made[2] belongs to the sum pairs.
  for (int k = 1; k < 4; ++k) made[k] = run(5 + k, made[k], pass[k]);
  for (int64_t m : made)
    if (m <= 0) return 0;
  // pass starts zeroed, so a result that some run did not write enters the mean as 0, and the
  // divisor stays 4.
  for (int64_t k = 0; k < made[2]; ++k) out[k] = (pass[0][k] + pass[1][k] + pass[2][k] + pass[3][k]) / 4.0;
  count = made[2];
  return made[2];
}

// The square types count ordered pairs with the diagonal, the others unordered pairs without it:
// for n = 4, 16 against 6. For n = 0 a known type gives 0, not -1, which lets callers test a type
// by itself.
int64_t pairCount(int type, int64_t n) {
  if (n < 0) return -1;
  if (type >= 1 && type <= 5) return n * n;
  if (type == 0 || (type >= 6 && type <= 9)) return n * (n - 1) / 2;
  return -1;
}

// out must already have room for pairCount(type, n) values; nothing here checks it.
int64_t pairValues(int type, int64_t n, const double* x, double* out) {
  int64_t p = 0;
  switch (type) {
    case 1:
      // For x = {-2, 3} this writes -4, -6, -6, 9: the diagonal keeps the sign of x(i).
      for (int64_t i = 0; i < n; ++i)
        for (int64_t j = 0; j < n; ++j) out[p++] = j < i ? x[i] * x[j] : std::fabs(x[j]) * x[i];
      return p;
    case 2:
      // The diagonal falls under the subtraction and is 0: x = {5, 2} gives 0, 3, 7, 0.
      for (int64_t i = 0; i < n; ++i)
        for (int64_t j = 0; j < n; ++j) out[p++] = j < i ? x[i] + x[j] : x[i] - x[j];
      return p;
    case 3:
      // Differs from type 2 only on the diagonal, which is doubled here: x = {5, 2} gives 10, 3,
      // 7, 4.
      for (int64_t i = 0; i < n; ++i)
        for (int64_t j = 0; j < n; ++j) out[p++] = i < j ? x[i] - x[j] : x[i] + x[j];
      return p;
    case 4:
      for (int64_t i = 0; i < n; ++i)
        for (int64_t j = 0; j < n; ++j) out[p++] = x[i] - x[j];
      return p;
    case 5:
      // Below the diagonal this subtracts where type 3 adds: x = {5, 2} gives 10, 3, -3, 4.
      for (int64_t i = 0; i < n; ++i)
        for (int64_t j = 0; j < n; ++j) out[p++] = j == i ? 2.0 * x[i] : x[i] - x[j];
      return p;
    case 6:
      pairDifferences(n, x, out);
      // pairDifferences does not advance p, so the count is worked out again here.
      return n * (n - 1) / 2;
    case 7:
      for (int64_t i = 0; i < n; ++i)
        for (int64_t j = i + 1; j < n; ++j) out[p++] = x[i] + x[j];
      return p;
    case 8:
      for (int64_t i = 0; i < n; ++i)
        for (int64_t j = i + 1; j < n; ++j) out[p++] = x[i] * x[j];
      return p;
    default:
      return -1;
  }
}

std::vector<int64_t> keySlots(int64_t n, const double* v, int64_t K) {
  KeyPickWork work;
  if (!pickKeySlots(n, v, K, work)) return {};
  return work.sensor;
}

// For x = {7, 4, 2} the values are 3, 5, 2.
void pairDifferences(int64_t n, const double* x, double* out) {
  int64_t p = 0;
  for (int64_t i = 0; i < n; ++i)
    for (int64_t j = i + 1; j < n; ++j) out[p++] = x[i] - x[j];
}

namespace {

// Writes the three means of sums over m pairs (zeros without pairs); the pair count.
int64_t threeMeans(int64_t m, const double sums[3], int32_t& count, double* out) {
  for (int k = 0; k < 3; ++k) out[k] = m > 0 ? sums[k] / static_cast<double>(m) : 0.0;
  count = m > 0 ? 3 : 0;
  return m;
}

// count is read as the caller's capacity before it becomes the result count; threeMeans writes
// three values unconditionally, hence the minimum of 3.
bool canMeasure(int64_t n, const double* x, const double* y, int32_t& count, const double* out) {
  if (x != nullptr && y != nullptr && out != nullptr && count >= 3 && n > 0) return true;
  count = 0;
  return false;
}

}  // namespace

int64_t gradient03C(int64_t n, const double* x, const double* y, int32_t& count, double* out) {
  if (!canMeasure(n, x, y, count, out)) return 0;
  double sums[3] = {};
  int64_t m = 0;
  for (int64_t j = 0; j < n; ++j)
    for (int64_t k = j + 1; k < n; ++k) {
      const double nx = x[j] * x[j] + x[k] * x[k], ny = y[j] * y[j] + y[k] * y[k];
      // A zero norm would divide by zero. Skipped pairs are not counted in m either, so the means
      // cover only the pairs used.
      if (nx == 0.0 || ny == 0.0) continue;
      // Dividing by the pair's own norm removes the overall scale: 3 and 4 give -1 / 5 = -0.2, and
      // so do 30 and 40.
      const double px = (x[j] - x[k]) / std::sqrt(nx), py = (y[j] - y[k]) / std::sqrt(ny);
      sums[0] += (px - py) * (px - py);
      sums[1] += px * py;
      sums[2] += std::sqrt(px * px + py * py);
      ++m;
    }
  return threeMeans(m, sums, count, out);
}

int64_t gradient03D(int64_t n, const double* x, const double* y, int32_t& count, double* out) {
  if (!canMeasure(n, x, y, count, out)) return 0;
  double sxx = 0.0, syy = 0.0;
  for (int64_t i = 0; i < n; ++i) {
    sxx += x[i] * x[i];
    syy += y[i] * y[i];
  }
  double sums[3] = {};
  int64_t m = 0;
  if (sxx != 0.0 && syy != 0.0)
    for (int64_t j = 0; j < n; ++j)
      for (int64_t k = j + 1; k < n; ++k) {
        const double xx = x[j] * x[k], yy = y[j] * y[k];
        // One zero sensor value is enough to drop a pair here, whereas gradient03C drops it only
        // when both values of x, or both of y, are zero.
        if (xx == 0.0 || yy == 0.0) continue;
        // The products are negative for values of opposite sign, so the root needs their
        // magnitude. Values 1 and 4 give 3 / 2 = 1.5.
        sums[0] += std::fabs(std::fabs(x[j] - x[k]) / std::sqrt(std::fabs(xx)) -
                             std::fabs(y[j] - y[k]) / std::sqrt(std::fabs(yy)));
        sums[1] += yy / sxx - y[j] * y[j] / syy;
        sums[2] += (yy / sxx) * (y[j] * y[j] / syy);
        ++m;
      }
  return threeMeans(m, sums, count, out);
}

}  // namespace srcsnsmatch

int CSrcSnsGrdMatch::checkInitPMGrdBuff(CSrcSnsAmpMatchqv* amp, int64_t n) {
  m_pAmpMatch = amp;
  if (amp == nullptr) return 0;
  amp->m_nSns = n;
  // A sensor count of 0 tests the pair type alone, since a negative n would also give -1. The link
  // and the matcher's sensor count are already set when this refuses.
  if (srcsnsmatch::pairCount(amp->m_nPairType, 0) < 0) return 0;
  // The clamp to 0 keeps a negative count from becoming a huge size in the casts below.
  const int64_t sensors = std::max<int64_t>(amp->m_bPickSns ? amp->m_nKeySns : n, 0);
  const int64_t pairs = srcsnsmatch::pairCount(amp->m_nPairType, sensors);
  m_nSns = sensors;
  // The pre-sizing is only a reservation: a match sizes the vectors to its own pairs.
  try {
    m_measuredPairs.assign(static_cast<size_t>(pairs), 0.0);
    m_computedPairs.assign(static_cast<size_t>(pairs), 0.0);
  } catch (const std::bad_alloc&) {
  }
  return 1;
}

int64_t CSrcSnsGrdMatch03AllSns::cxcPm01allSns(int64_t n, const double* measured, const double* computed,
                                               int64_t& count, double* out) {
  if (m_pAmpMatch == nullptr || measured == nullptr || computed == nullptr || out == nullptr) return 0;
  if (n < 2) return 0;
  m_nSns = n;
  const int type = m_pAmpMatch->m_nPairType;
  if (srcsnsmatch::pairCount(type, n) < 0) return 0;
  // Two sensors form just one i < j pair; three are the first count to give more.
  if ((type == 0 || type >= 6) && n < 3) return 0;
  if (type != 0 && type != 9) return runPairs(type, n, measured, computed, count, out);
  // "Default" and "Tri All": the mean of the runs on the values themselves (copies: a measure set may weight
  // its inputs) and on the difference, sum and product pairs.
  double pass[4][CSrcSnsAmpMatch::kResults] = {};
  int64_t made[4] = {};
  try {
    m_rawMeasured.assign(measured, measured + n);
    m_rawComputed.assign(computed, computed + n);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  made[0] = m_pAmpMatch->patternMatch01AllSns(n, m_rawMeasured.data(), m_rawComputed.data(), made[0], pass[0]);
  // These runs share the pair vectors, so afterwards they and m_nPairs describe the product pairs,
  // and patternMatch04RadGrdCgc would score those alone.
  for (int k = 1; k < 4; ++k) made[k] = runPairs(5 + k, n, measured, computed, made[k], pass[k]);
  for (int64_t m : made)
    if (m <= 0) return 0;
  for (int64_t k = 0; k < made[2]; ++k) out[k] = (pass[0][k] + pass[1][k] + pass[2][k] + pass[3][k]) / 4.0;
  count = made[2];
  return made[2];
}

int64_t CSrcSnsGrdMatch03AllSns::runPairs(int type, int64_t n, const double* measured, const double* computed,
                                          int64_t& count, double* out) {
  const int64_t pairs = srcsnsmatch::pairCount(type, n);
  try {
    // The vectors only grow here and may be longer than this match needs; m_nPairs, not their
    // size, tells how many values are valid.
    if (m_measuredPairs.size() < static_cast<size_t>(pairs)) m_measuredPairs.resize(static_cast<size_t>(pairs));
    if (m_computedPairs.size() < static_cast<size_t>(pairs)) m_computedPairs.resize(static_cast<size_t>(pairs));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  srcsnsmatch::pairValues(type, n, measured, m_measuredPairs.data());
  srcsnsmatch::pairValues(type, n, computed, m_computedPairs.data());
  m_nPairs = pairs;
  return m_pAmpMatch->patternMatch01AllSns(pairs, m_measuredPairs.data(), m_computedPairs.data(), count, out);
}

int64_t CSrcSnsGrdMatch03AllSns::patternMatch04RadGrdCgc(int64_t& count, double* out) {
  // Before a match the pair vectors hold no data's pairs: refused, not measured as a match.
  if (m_pAmpMatch == nullptr || m_nPairs < 1 || out == nullptr) return 0;
  // The pair vectors may have been emptied (cleanPMGrdBuff) since the last match.
  if (m_measuredPairs.size() < static_cast<size_t>(m_nPairs) || m_computedPairs.size() < static_cast<size_t>(m_nPairs))
    return 0;
  return m_pAmpMatch->patternMatch01AllSns(m_nPairs, m_measuredPairs.data(), m_computedPairs.data(), count, out);
}

int64_t CSrcSnsGrdMatch04KeySnsPick::cxcPm02KeySns(int64_t n, const double* measured, const double* computed,
                                                   int64_t& count, double* out) {
  if (m_pAmpMatch == nullptr || measured == nullptr || computed == nullptr || out == nullptr) return 0;
  const int64_t K = m_pAmpMatch->m_nKeySns;
  if (K < 2 || K >= n) return 0;
  try {
    m_keyMeasured.resize(static_cast<size_t>(K));
    m_keyComputed.resize(static_cast<size_t>(K));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  if (!srcsnsmatch::pickKeyPairs(n, measured, computed, K, m_keyMeasured.data(), m_keyComputed.data(), m_pickWork))
    return 0;
  // K becomes the sensor count of the match, so the minimum of three sensors for types 0 and 6 to
  // 9 applies to the picks: K = 2 passes the check above but gives 0 here for those types.
  return cxcPm01allSns(K, m_keyMeasured.data(), m_keyComputed.data(), count, out);
}
