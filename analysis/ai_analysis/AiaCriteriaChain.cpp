// The three detection signals of a channel and the scan of a set of channels.
#include "analysis/ai_analysis/AiaCriteriaChain.h"

#include "analysis/ai_disease_manager/KbMeCriteriaSignal.h"

#include <algorithm>
#include <cmath>
#include <thread>
#include <utility>

namespace {

// Turns raw channel samples into three detection signals and files the samples above their limits
// as marker events. For each channel the scan runs the low and band pass, derives the amplitude,
// frequency-domain and product signals, and collects events and statistics in a result of its own.
// Threads share the channels but write to no shared marker or statistic. Only after they have all
// joined, and no channel has failed, does one thread file the results in channel order, so the
// outcome does not depend on the thread count.
double finiteOr0(double v) { return std::isfinite(v) ? v : 0.0; }

// An empty filter passes its input unchanged; the input is only read.
bool filterCopy(const AiaCriteriaFilter& f, const double* in, double* out, int64_t n) {
  if (!f) {
    std::copy(in, in + n, out);
    return true;
  }
  return f(in, out, n);
}

}  // namespace

void aiaRunningMax(const double* in, double* out, int64_t n, int window) {
  if (n <= 0 || window < 1) return;
  const int64_t w = window % 2 == 0 ? window + 1 : window;
  if (w > n) return;
  const int64_t h = w / 2;
  // indices of a falling run of values in the window: its front is the window's maximum
  std::vector<int64_t> q(static_cast<size_t>(w) + 1);
  size_t head = 0, tail = 0;
  // Smaller or equal values at the back can never be the maximum again once in[k] has arrived, so
  // they are removed. For 1, 3, 2 the queue ends as the indices of 3 and 2.
  auto push = [&](int64_t k) {
    while (tail > head && in[q[(tail - 1) % q.size()]] <= in[k]) --tail;
    q[tail++ % q.size()] = k;
  };
  for (int64_t k = 0; k < w; ++k) push(k);
  for (int64_t j = 0; j <= h; ++j) out[j] = in[q[head % q.size()]];
  for (int64_t k = w; k < n; ++k) {
    push(k);
    // The window moves by one sample at a time, so at most one index expires per step.
    if (q[head % q.size()] <= k - w) ++head;
    out[k - h] = in[q[head % q.size()]];
  }
  for (int64_t j = n - h; j < n; ++j) out[j] = out[n - h - 1];
}

bool AiaCriteriaSignals::resize(int64_t n) {
  if (n <= 0) return false;
  // With an unchanged length the arrays keep the previous channel's values, so the chain must
  // overwrite or clear whatever it reads.
  if (n == count) return true;
  const auto un = static_cast<size_t>(n);
  for (auto* v : {&lowPassed, &bandPassed, &peakVal, &envelope, &turnCount, &bandDiff, &lowDiff, &amp, &fdom, &prod})
    v->assign(un, 0.0);
  peakIdx.assign(un + 1, 0);
  peakSign.assign(un + 1, 0);
  count = n;
  return true;
}

bool aiaCriteriaChannel(const double* raw, int64_t n, const AiaCriteriaFilters& filters, int w,
                        AiaCriteriaSignals& s) {
  if (!raw || n <= 0 || w < 1 || !s.resize(n)) return false;
  if (!filterCopy(filters.lowPass, raw, s.lowPassed.data(), n) ||
      !filterCopy(filters.bandPass, raw, s.bandPassed.data(), n))
    return false;
  return aiaCriteriaFromFiltered(filters.highPass, w, s);
}

bool aiaCriteriaFromFiltered(const AiaCriteriaFilter& highPass, int w, AiaCriteriaSignals& s) {
  const int64_t n = s.count;
  if (n <= 0 || w < 1) return false;
  const int64_t m = find_crits(s.bandPassed.data(), s.peakIdx.data(), s.peakSign.data(), n);
  // Multiplying by the sign turns a trough into a positive height: sign -1 and sample -4 give 4.
  for (int64_t i = 0; i < m; ++i) s.peakVal[i] = finiteOr0(s.peakSign[i] * s.bandPassed[s.peakIdx[i]]);
  interp1(s.peakIdx.data(), static_cast<uint32_t>(m), s.peakVal.data(), static_cast<uint32_t>(n), s.envelope.data());
  // a window longer than the record leaves the running maximum undefined: 0
  std::fill(s.amp.begin(), s.amp.end(), 0.0);
  // The running maximum writes nothing when the odd window exceeds n; without clearing, a reused
  // work array would show the previous channel's signal.
  std::fill(s.fdom.begin(), s.fdom.end(), 0.0);
  aiaRunningMax(s.envelope.data(), s.amp.data(), n, w);
  for (double& v : s.amp) v = finiteOr0(v);

  aiaTurnCount(s.bandPassed.data(), s.turnCount.data(), n);
  if (!filterCopy(highPass, s.turnCount.data(), s.bandDiff.data(), n)) return false;
  // turnCount is used twice, so the band-passed counts have to be filtered into bandDiff before
  // this line replaces them.
  aiaTurnCount(s.lowPassed.data(), s.turnCount.data(), n);
  if (!filterCopy(highPass, s.turnCount.data(), s.lowDiff.data(), n)) return false;

  // The ratio overwrites the envelope, which is possible only because amp has already been taken
  // from it.
  sliding_snr(s.bandDiff.data(), s.lowDiff.data(), s.envelope.data(), static_cast<uint32_t>(n), w);
  aiaRunningMax(s.envelope.data(), s.fdom.data(), n, w);
  for (int64_t i = 0; i < n; ++i) {
    s.fdom[i] = finiteOr0(s.fdom[i]);
    // Clamping each factor first keeps two negative values from making a positive product: -2 and
    // -3 give 0, not 6.
    s.prod[i] = finiteOr0(std::max(0.0, s.fdom[i]) * std::max(0.0, s.amp[i]));
  }
  return true;
}

namespace {

// What one channel leaves for the filing: its samples above the limits, in order, and the
// statistics of its absolute values.
struct ChannelResult {
  std::vector<std::pair<int64_t, double>> events[3];
  AiaCriteriaStats stats[3];
  std::vector<double> shown;
  // Starts false, so a channel that was never reached after a failure counts as failed too.
  bool ok = false;
};

const std::vector<double>* chosenSignal(const AiaCriteriaSignals& s, int showSignal) {
  switch (showSignal) {
    case 1: return &s.amp;
    case 2: return &s.fdom;
    case 3: return &s.prod;
    case 5: return &s.bandDiff;
    case 6: return &s.lowDiff;
    default: return nullptr;  // the cycles and further signals are never computed: zeros
  }
}

void runChannel(const AiaCriteriaChannelIn& in, int64_t n, const AiaCriteriaFilters& filters, int w,
                const AiaCriteriaLimits& limits, int showSignal, bool keepShown, AiaCriteriaSignals& s,
                ChannelResult& r) {
  r.ok = aiaCriteriaChannel(in.raw, n, filters, w, s);
  if (!r.ok) return;
  const double* sig[3] = {s.amp.data(), s.fdom.data(), s.prod.data()};
  const double low[3] = {limits.ampLow, limits.fdomLow, limits.prodLow};
  for (int c = 0; c < 3; ++c) {
    for (int64_t i = 0; i < n; ++i) {
      const double a = std::fabs(sig[c][i]);
      // A value equal to the limit is not an event. The statistics below take every sample,
      // whether above the limit or not.
      if (a > low[c]) r.events[c].emplace_back(i, a);
      r.stats[c].add(a);
    }
  }
  if (keepShown) {
    const std::vector<double>* chosen = chosenSignal(s, showSignal);
    if (chosen) {
      // Copied, because the work arrays are used again for the thread's next channel.
      r.shown = *chosen;
    } else {
      r.shown.assign(static_cast<size_t>(n), 0.0);
    }
  }
}

void mergeStats(AiaCriteriaStats& into, const AiaCriteriaStats& part) {
  // An empty part holds zeros for min and max, which would distort the merged range.
  if (part.number == 0) return;
  if (into.number == 0) {
    into.min = part.min;
    into.max = part.max;
  } else {
    into.min = std::min(into.min, part.min);
    into.max = std::max(into.max, part.max);
  }
  into.sum += part.sum;
  into.number += part.number;
  // The mean comes from the totals, not from the two means: sum 6 of 2 values and sum 9 of 1 value
  // give 15 / 3 = 5.
  into.mean = into.sum / static_cast<double>(into.number);
}

}  // namespace

bool aiaCriteriaScan(const AiaCriteriaChannelIn* channels, int nChannels, int64_t n, const AiaCriteriaFilters& filters,
                     int w, const AiaCriteriaLimits& limits, int trial, CMarkerData* const marks[3],
                     AiaCriteriaStats stats[3], int threads, int showSignal,
                     std::vector<std::vector<double>>* shown) {
  if (!channels || nChannels < 1 || n <= 0 || w < 1) return false;
  const bool keepShown = shown != nullptr && showSignal > 0;
  std::vector<ChannelResult> results(static_cast<size_t>(nChannels));
  // There are never more threads than channels, and at least one: 8 threads for 3 channels become
  // 3, and 0 becomes 1.
  const int nThreads = std::clamp(threads, 1, nChannels);
  auto work = [&](int first) {
    AiaCriteriaSignals s;
    // Each thread takes every nThreads-th channel. With 3 threads, the one starting at 1 handles
    // 1, 4, 7 and so on, so no two threads write the same result and no lock is needed.
    for (int c = first; c < nChannels; c += nThreads) {
      runChannel(channels[c], n, filters, w, limits, showSignal, keepShown, s, results[c]);
      if (!results[c].ok) return;  // the scan fails: nothing of it is filed
    }
  };
  if (nThreads == 1) {
    work(0);
  } else {
    std::vector<std::thread> pool;
    pool.reserve(static_cast<size_t>(nThreads));
    for (int t = 0; t < nThreads; ++t) pool.emplace_back(work, t);
    for (std::thread& t : pool) t.join();
  }
  for (const ChannelResult& r : results)
    if (!r.ok) return false;

  if (keepShown) shown->clear();
  // Filing stays sequential because the distance rule and the event cap depend on which events are
  // already stored.
  for (int c = 0; c < nChannels; ++c) {
    ChannelResult& r = results[c];
    for (int k = 0; k < 3; ++k) {
      for (const auto& [sample, value] : r.events[k])
        aiaAddCriteriaEvent(marks[k], trial, channels[c].index, sample, value, limits.minDistance, limits.maxEvents);
      // Adds to whatever the caller's statistics already hold, so several scans can be
      // accumulated.
      if (stats) mergeStats(stats[k], r.stats[k]);
    }
    if (keepShown) shown->push_back(std::move(r.shown));
  }
  return true;
}
