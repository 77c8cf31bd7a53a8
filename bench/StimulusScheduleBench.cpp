// Onset timing of a stimulus run on the real clock: 1,000 onsets, each followed by its onset
// work (presenting, a trigger pulse: 0.3 ms and 1.3 ms), with waits of 3 to 9 ms between them,
// timed by the items' shared wait. The sequencer's absolute schedule (each wait counted from the planned end
// of the previous one, so onset k is due at t0 + the sum of the waits before it) against the
// chained schedule (each wait counted from the previous onset's stamp, taken after its work) in
// the same run. Onset error = onset - plan; drift = the error of the last onset minus that of
// the first. Goals: zero drift, and p99 at least 10x lower than the chained schedule's (judged
// with the 1.3 ms work: the stamps are whole milliseconds, so the chained schedule loses time
// only when the work and the wake-up together cross a millisecond).
#include "stimulus/items/stimulus_general/StimPara.h"

#include "afx/Clock.h"
#include "afx/MultimediaTimer.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kEvents = 1000;

int waitOf(int k) { return 3 + (k * 7) % 7; }

void work(uint64_t us) {
  afx::Clock& c = afx::clock();
  const uint64_t end = c.nowUs() + us;
  while (c.nowUs() < end) {
  }
}

struct Result {
  std::vector<double> errorsMs;  // onset - plan, per onset
};

Result run(bool absolute, uint64_t workUs) {
  afx::Clock& c = afx::clock();
  Result r;
  CStimPara8Stim::setRTStop(false);
  CStimPara8Stim::setRTStimTimePoint(timeGetTime());
  CStimPara8Stim::setRTNextWaitTime(10);
  uint64_t planUs = (uint64_t(CStimPara8Stim::getRTStimTimePoint()) + 10) * 1000;
  for (int k = 0; k < kEvents; ++k) {
    CStimPara8Stim::waitPrevious2End();
    const uint64_t onsetUs = c.nowUs();
    r.errorsMs.push_back((double(onsetUs) - double(planUs)) / 1000.0);
    work(workUs);
    const DWORD stamp = timeGetTime();  // the onset's stamp, after its work
    const int next = waitOf(k);
    if (absolute) {
      CStimPara8Stim::scheduleNextWait(static_cast<DWORD>(next));
    } else {
      CStimPara8Stim::setRTStimTimePoint(stamp);
      CStimPara8Stim::setRTNextWaitTime(static_cast<DWORD>(next));
    }
    planUs += uint64_t(next) * 1000;
  }
  return r;
}

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * double(v.size() - 1) + 0.5));
  return v[i];
}

struct Summary {
  double p50, p99, max, drift;
};

Summary summarize(const Result& r) {
  std::vector<double> abs;
  for (double e : r.errorsMs) abs.push_back(e < 0 ? -e : e);
  return {percentile(abs, 0.5), percentile(abs, 0.99), *std::max_element(abs.begin(), abs.end()),
          r.errorsMs.back() - r.errorsMs.front()};
}

}  // namespace

int main() {
  std::printf("onsets per run: %d, waits 3-9 ms\n", kEvents);
  std::printf("%-8s %-22s %9s %9s %9s %16s\n", "work ms", "schedule", "p50 ms", "p99 ms", "max ms", "drift/1000 ms");
  double ratio = 0, drift = 0;
  for (uint64_t workUs : {uint64_t(300), uint64_t(1300)}) {
    const Summary a = summarize(run(true, workUs));
    const Summary c = summarize(run(false, workUs));
    std::printf("%-8.1f %-22s %9.3f %9.3f %9.3f %16.3f\n", workUs / 1000.0, "absolute (sequencer)", a.p50, a.p99,
                a.max, a.drift);
    std::printf("%-8.1f %-22s %9.3f %9.3f %9.3f %16.3f\n", workUs / 1000.0, "chained (stamp-based)", c.p50, c.p99,
                c.max, c.drift);
    ratio = a.p99 > 0 ? c.p99 / a.p99 : 1e9;
    drift = a.drift;
  }
  const bool driftOk = drift > -1.0 && drift < 1.0;
  std::printf("1.3 ms work: p99 ratio chained/absolute %.1fx (goal >= 10x): %s; absolute drift within 1 ms: %s\n",
              ratio, ratio >= 10 ? "met" : "NOT met", driftOk ? "met" : "NOT met");
  return 0;
}
