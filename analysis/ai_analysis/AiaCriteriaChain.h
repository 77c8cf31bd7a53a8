// The criteria (HFO) detection of one channel, free of datasets: the window and gap sizes from
// the criteria parameters, the three detection signals (amplitude, frequency domain, product)
// from a channel's raw samples, the filing of events into a marker class with its event cap,
// and the statistics of the absolute signal values. The raw samples are never written: every
// filter writes into a work array. Channels are independent, so with filters that may run side
// by side a set of them is computed in parallel; their events are then filed in channel order,
// as a run over one thread files them.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class CMarkerData;

// Sizes in samples at rate R: solveSize = trunc(R solveSeconds + 0.5), wndSeconds = wndCycles /
// meanFreq, wndSize = trunc(wndSeconds R + 0.5), gapSeconds = gapCycles / highPassHz and gapSize
// the integer nearest to gapSeconds R + 0.5 (halves away from zero).
struct AiaCriteriaSizes {
  int64_t solveSize = 0;
  double wndSeconds = 0;
  int64_t wndSize = 0;
  double gapSeconds = 0;
  int64_t gapSize = 0;
};
// false (sizes untouched) for a rate, mean frequency or high-pass cut-off that is not positive.
bool aiaCriteriaSizes(double rate, double solveSeconds, int wndCycles, double meanFreq, int gapCycles,
                      double highPassHz, AiaCriteriaSizes& out);

// One filter of the detection: n samples of in (only read) filtered into out; false when it
// cannot filter them. An empty filter passes its input unchanged.
using AiaCriteriaFilter = std::function<bool(const double* in, double* out, int64_t n)>;
// The three filters of the detection: the low pass alone (raw samples to lowPassed), the band
// (raw samples to bandPassed) and the high pass alone (turn counts to the differences).
struct AiaCriteriaFilters {
  AiaCriteriaFilter lowPass, bandPass, highPass;
};

// turn[0] = 0, turn[i] = turn[i-1] + 1 when x[i] > x[i-1], - 1 when smaller, else unchanged.
void aiaTurnCount(const double* x, double* turn, int64_t n);

// The quantile filter at proportion 1 (its running maximum) on finite input, to the last bit:
// out[j] = max of in[j - h .. j + h], h = w / 2 with w the window made odd, the first h and the
// last h outputs repeating the nearest full window's; nothing written when w > n.
void aiaRunningMax(const double* in, double* out, int64_t n, int window);

// Work arrays of one channel, sized once per trial length and reused.
struct AiaCriteriaSignals {
  int64_t count = 0;
  std::vector<double> lowPassed, bandPassed, peakVal, envelope, turnCount, bandDiff, lowDiff, amp, fdom, prod;
  std::vector<uint64_t> peakIdx;
  std::vector<int> peakSign;
  // false for n <= 0.
  bool resize(int64_t n);
};

// The three signals of raw[0 .. n-1] with window w (samples): band-passed extrema interpolated
// into an envelope whose running maximum is amp; the sliding signal-to-noise ratio of the
// high-passed turn counts of the band- and low-passed samples, its running maximum fdom; prod =
// max(0, fdom) max(0, amp). Both running maxima see finite values only. NaN or infinite values are stored as 0. false for n <= 0 or w < 1.
bool aiaCriteriaChannel(const double* raw, int64_t n, const AiaCriteriaFilters& filters, int w,
                        AiaCriteriaSignals& s);
// The same from s.lowPassed and s.bandPassed as they stand (s sized): everything after the
// low- and band-pass filters.
bool aiaCriteriaFromFiltered(const AiaCriteriaFilter& highPass, int w, AiaCriteriaSignals& s);

// Statistics of absolute signal values: the first value taken starts min and max.
struct AiaCriteriaStats {
  double min = 0, mean = 0, max = 0, sum = 0;
  int64_t number = 0;
  void reset() { *this = AiaCriteriaStats(); }
  void add(double absValue);
};

// Files value v >= 0 at sample i: the first point whose start sample lies less than minDistance
// from i takes v (with i, channel and trial) when v is larger, and nothing else happens; else a
// new point while the class holds fewer than maxEvents; else v replaces the smallest stored
// value below it (the first of equal ones). Values go into the point's ratio slot 2 (value);
// times stay 0. Returns 1 when a point was added or changed, else 0.
int aiaAddCriteriaEvent(CMarkerData* marks, int trial, int channel, int64_t sample, double v, int64_t minDistance,
                        int maxEvents);

// The detection limits and filing parameters of a run.
struct AiaCriteriaLimits {
  double ampLow = 0, fdomLow = 0, prodLow = 0;
  int64_t minDistance = 0;  // gapSize + wndSize
  int maxEvents = 100;
};

// One channel of a set: its raw samples and its index in the trial.
struct AiaCriteriaChannelIn {
  const double* raw = nullptr;
  int index = -1;
};

// Runs the chain over channels (threads > 1: in parallel, each thread with its own work
// arrays, for filters that may run side by side), stopping at a channel whose filters fail;
// then files, channel by channel and sample by sample, |amp| > ampLow into marks[0],
// |fdom| > fdomLow into marks[1] and |prod| > prodLow into marks[2], and adds |amp|, |fdom|,
// |prod| to stats[0..2]. shown (may be null) receives, per channel, signal `showSignal` (1 amp,
// 2 fdom, 3 prod, 5 band-pass difference, 6 low-pass difference, 4 and above 6 zeros; 0 none).
// Returns false for bad sizes or when a filter fails.
bool aiaCriteriaScan(const AiaCriteriaChannelIn* channels, int nChannels, int64_t n, const AiaCriteriaFilters& filters,
                     int w, const AiaCriteriaLimits& limits, int trial, CMarkerData* const marks[3],
                     AiaCriteriaStats stats[3], int threads, int showSignal = 0,
                     std::vector<std::vector<double>>* shown = nullptr);
