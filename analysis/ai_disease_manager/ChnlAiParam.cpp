// Pearson parameters of one series.
#include "ChnlAiParam.h"

#include "analysis/pattern_detect/PatternTemplate.h"

#include <cmath>
#include <new>

CChnlAiParam::~CChnlAiParam() { delete[] centered; }

// A buffer that already fits is reused with its old values unless clear is set. If the allocation
// fails, count keeps its old value while centered is null.
int CChnlAiParam02Prcs::checkInitData(INT64 newCount, bool clear) {
  if (newCount != count) {
    delete[] centered;
    centered = nullptr;
    mean = 0.0;
    sd = 0.0;
  }
  if (!centered && newCount > 0) {
    centered = new (std::nothrow) double[static_cast<size_t>(newCount)];
    if (!centered) return 0;
  }
  count = newCount;
  if (clear && centered)
    for (INT64 i = 0; i < count; ++i) centered[i] = 0.0;
  return 1;
}

int CChnlAiParam02Prcs::cleanData() {
  delete[] centered;
  centered = nullptr;
  mean = 0.0;
  sd = 0.0;
  return 1;
}

int CChnlAiParam02Prcs::set4PearsonCorrelation(const double* values, INT64 n) {
  // The arrays are fitted to the count first: a refused series leaves them fitted to it.
  if (!checkInitData(n, false) || n <= 1 || !values) return 0;
  return ptm::centre(values, n, centered, mean, sd) ? 1 : 0;
}

double CChnlAiParamqv::pearson(const CChnlAiParamqv& a, const CChnlAiParamqv& b) {
  if (a.count != b.count || a.count <= 0 || !a.centered || !b.centered || a.sd <= 0.0 || b.sd <= 0.0) return 0.0;
  double s = 0.0;
  for (INT64 i = 0; i < a.count; ++i) s += a.centered[i] * b.centered[i];
  // For 1, 3 against 2, 6 the centred values are -1, 1 and -2, 2 with sd 1 and 2: s = 4, and 4 /
  // (2 * 1 * 2) gives 1.
  return s / (static_cast<double>(a.count) * a.sd * b.sd);
}
