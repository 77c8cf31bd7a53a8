// The two window scans of the AI wave analysis, free of datasets and marker classes: the
// Pearson scan of a wave sample over a set of channels and the running-statistics scan of a
// statistic item. The analyser chooses the channels and files the hits as marked points.
// Window starts run from 0 to N - L inclusive, so the last L samples are scanned too.
#pragma once

#include <cstdint>
#include <vector>

// One chosen channel: its samples (N of them) and its index in the trial.
struct AiaScanChannel {
  const double* x = nullptr;
  int index = -1;
};

// Pearson parameters of the wave sample: L centred values and their population SD.
struct AiaTemplate {
  const double* centered = nullptr;
  int64_t count = 0;
  double sd = 0;
};

// A window start with the channel that passed and its coefficient.
struct AiaTemplateHit {
  int64_t start = 0;
  int channel = -1;  // index of the channel in the trial
  double r = 0;
};

// For every window start i = 0 .. N - L: r of each channel's window x[i .. i+L-1] with the
// sample, (sum (x - m) t / L) / (sqrt(sum (x - m)^2 / L) sd); a flat window gives 0. The
// channel with the largest |r| above |threshold| (at or above with acceptEqual, as the scan of
// the current channel has it; of equal values the first channel) gives the window's hit.
// minR and maxR take in every coefficient met. Returns 0 for bad sizes (no channel, L < 2,
// N < L, sd <= 0), else 1. The fast scan forms the cross sums over blocks of windows and the
// window moments from running sums restarted per block; the naive scan sums each window afresh.
int aiaTemplateScan(const AiaScanChannel* channels, int nChannels, int64_t N, const AiaTemplate& tpl,
                    double threshold, bool acceptEqual, std::vector<AiaTemplateHit>& hits,
                    double& minR, double& maxR);
int aiaTemplateScanNaive(const AiaScanChannel* channels, int nChannels, int64_t N,
                         const AiaTemplate& tpl, double threshold, bool acceptEqual,
                         std::vector<AiaTemplateHit>& hits, double& minR, double& maxR);

// Moments of every window x[s .. s+W-1], s = 0 .. N - W, by running power sums about a
// reference restarted per block of windows. sd, skewness and kurtosis follow CRunStatistic
// (its divisor and the normalisation switches in force). Each output vector gets N - W + 1
// entries; false for W < 2 or N < W.
struct AiaWindowMoments {
  std::vector<double> mean, sd, skewness, kurtosis;
};
bool aiaWindowMoments(const double* x, int64_t N, int64_t W, AiaWindowMoments& out);

// What the statistics scan compares with: the limits T, K, S of the item (getStatParam), k, the
// switched-on tests, and the dual-window switch. In dual-window mode each window is split as
// the item's stretch was (first half (W - 1) / 2 samples) and its half-window change is tested:
// g = mean1 + k (sd2 - sd1), kurtosis2 - kurtosis1, skewness2 - skewness1.
struct AiaStatLimits {
  double threshold = 0, kurtosis = 0, skewness = 0;
  int sdFactor = 3;
  bool dualWindow = false;
  bool useSdPeak = false, useKurtosis = false, useSkewness = false;
};

enum AiaStatTest { AiaStatSdPeak = 0, AiaStatKurtosis = 1, AiaStatSkewness = 2 };

struct AiaStatHit {
  int64_t start = 0;
  int channel = -1;
  double value = 0;  // the window's statistic (best over the channels), or the limit (one channel)
};

// For every window start s = 0 .. N - W and switched-on test: over several channels the channel
// whose |statistic| is largest and above |limit| (strict; first channel on ties), its value kept;
// with oneChannel (the current-channel scan, nChannels 1) every passing window, value = the limit.
// hits[test] receives the points in window order. Returns 0 for bad sizes, else 1.
int aiaStatisticsScan(const AiaScanChannel* channels, int nChannels, int64_t N, int64_t W,
                      const AiaStatLimits& limits, bool oneChannel, std::vector<AiaStatHit> hits[3]);
// The same with a fresh CRunStatistic per window and channel.
int aiaStatisticsScanNaive(const AiaScanChannel* channels, int nChannels, int64_t N, int64_t W,
                           const AiaStatLimits& limits, bool oneChannel,
                           std::vector<AiaStatHit> hits[3]);
