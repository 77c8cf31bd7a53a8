// The sizes, turn counts, statistics and event filing of the criteria detection.
#include "analysis/ai_analysis/AiaCriteriaChain.h"

#include "core/markers/MarkerData.h"

#include <cmath>
#include <new>

// Turns the detection's cycle counts into sample counts, follows the rises and falls of a signal,
// keeps running statistics and files events in a marker list. The list is thinned as it grows: an
// event near a filed one must be larger to take its place, and a full list gives up its smallest
// entry only to a larger event. The size compared is matchValue[2].
bool aiaCriteriaSizes(double rate, double solveSeconds, int wndCycles, double meanFreq, int gapCycles,
                      double highPassHz, AiaCriteriaSizes& out) {
  // The negated tests also refuse NaN; out is then left untouched.
  if (!(rate > 0) || !(meanFreq > 0) || !(highPassHz > 0)) return false;
  out.solveSize = static_cast<int64_t>(std::trunc(rate * solveSeconds + 0.5));
  out.wndSeconds = wndCycles / meanFreq;
  // 4 cycles at 200 Hz last 0.02 s, which at 2000 Hz is 40 samples.
  out.wndSize = static_cast<int64_t>(std::trunc(out.wndSeconds * rate + 0.5));
  out.gapSeconds = gapCycles / highPassHz;
  out.gapSize = static_cast<int64_t>(std::round(out.gapSeconds * rate + 0.5));
  return true;
}

void aiaTurnCount(const double* x, double* turn, int64_t n) {
  if (n <= 0) return;
  turn[0] = 0;
  for (int64_t i = 1; i < n; ++i) {
    double t = turn[i - 1];
    // Equal neighbours hold the count: 1, 3, 3, 2 gives 0, 1, 1, 0.
    if (x[i] > x[i - 1]) {
      t += 1;
    } else if (x[i] < x[i - 1]) {
      t -= 1;
    }
    turn[i] = t;
  }
}

void AiaCriteriaStats::add(double absValue) {
  if (number == 0) {
    min = max = absValue;
  } else {
    if (absValue < min) min = absValue;
    if (absValue > max) max = absValue;
  }
  sum += absValue;
  ++number;
  mean = sum / static_cast<double>(number);
}

namespace {
void setEvent(MarkTrigClass* p, int trial, int channel, int64_t sample, double v) {
  p->matchValue[2] = v;
  p->ptBegin = p->ptEnd = sample;
  p->channel = channel;
  p->trial = trial;
}
}  // namespace

int aiaAddCriteriaEvent(CMarkerData* marks, int trial, int channel, int64_t sample, double v, int64_t minDistance,
                        int maxEvents) {
  if (!marks) return 0;
  const INT_PTR count = marks->m_arrMarkPts.GetSize();
  for (INT_PTR k = 0; k < count; ++k) {
    MarkTrigClass* p = marks->pointAt(k);
    if (!p) continue;
    const int64_t d = p->ptBegin > sample ? p->ptBegin - sample : sample - p->ptBegin;
    if (d < minDistance) {
      // An equal value leaves the filed event in place.
      if (!(v > p->matchValue[2])) return 0;
      setEvent(p, trial, channel, sample, v);
      return 1;
    }
  }
  if (count < maxEvents) {
    auto* p = new (std::nothrow) MarkTrigClass;
    if (!p) return 0;
    setEvent(p, trial, channel, sample, v);
    marks->m_arrMarkPts.Add(p);
    return 1;
  }
  MarkTrigClass* smallest = nullptr;
  for (INT_PTR k = 0; k < count; ++k) {
    MarkTrigClass* p = marks->pointAt(k);
    // With 3 and 5 filed, a 4 replaces the 3 and a 2 is dropped.
    if (p && p->matchValue[2] < v && (!smallest || p->matchValue[2] < smallest->matchValue[2])) smallest = p;
  }
  if (!smallest) return 0;
  setEvent(smallest, trial, channel, sample, v);
  return 1;
}
