// The live acquisition filter at 300 channels x 10 kHz with 4 sections (Butterworth high pass
// 1 Hz and low pass 100 Hz, order 4 each), beside scipy.signal.sosfilt on the same array in the
// same run (bench/AcqFilterPeer.py). Goals: at most 2 ns per sample and section, and at least 5x
// faster than sosfilt.
//
// Figures, each the median over batches of one second of data (10,000 samples a channel):
// - live: CAcqFilterqv::acqFilterOffset over ten blocks of 100 ms on a monitoring trial of 1 s,
//   the DC and median steps off, so that exactly the 4 sections run;
// - engine, one channel at a time: CMeRtfButterworthqv::filtDataAcq per channel (the cost
//   without running channels side by side);
// - sosfilt: SciPy over the channels x samples array.
// The outputs are compared: the live output's sum against sosfilt's.
//
// Usage: acq_filter_bench [channels, default 300] [rate Hz, default 10000]
#include "PythonPeer.h"
#include "acquisition/me_acquisition_data_process/AcqFilter.h"
#include "afxui/Wnd.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kSections = 4;
constexpr int kBlocks = 10;

double value(long long c, long long i) {
  return std::sin(0.001 * double(i + 1) * double(c + 1)) + double((7919 * i + 104729 * c) % 20011) / 20011.0 - 0.5;
}

// One monitoring trial of every channel; the position is set by the bench.
class Trial : public CAcqFilterTrialSource, public CAcqFilterDataSource {
 public:
  Trial(int channels, INT64 samples) : data(size_t(channels), std::vector<double>(size_t(samples))) {}
  INT64 getTotalSample() const override { return INT64(data[0].size()); }
  int getTotalChannel() const override { return int(data.size()); }
  double* getDataWave(int c) override { return data[size_t(c)].data(); }
  bool isMEG_EEG_Channel(int) const override { return true; }
  AcqFilterPosition getAcqPosition() const override { return position; }
  CAcqFilterTrialSource* getTrialAt(INT64) override { return this; }
  void fill() {
    for (size_t c = 0; c < data.size(); ++c)
      for (size_t i = 0; i < data[c].size(); ++i) data[c][i] = value((long long)c, (long long)i);
  }
  std::vector<std::vector<double>> data;
  AcqFilterPosition position;
};

}  // namespace

int main(int argc, char** argv) {
  const int channels = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
  const double rate = argc > 2 ? std::max(1000.0, std::atof(argv[2])) : 10000.0;
  const INT64 samples = INT64(rate);
  const double sampleSections = double(channels) * double(samples) * kSections;

  Trial trial(channels, samples);
  trial.fill();
  CWnd dialog;
  CAcqFilterqv filter;
  CFilterDcLtSetAcqqv& st = *filter.getFilterDcLtSettingqv();
  st.sampleRateHz = rate;
  st.acquiredSamples = samples;
  st.filterOrder = 4;
  st.highPassOn = 1, st.highPassHz = 1.0;
  st.lowPassOn = 1, st.lowPassHz = 100.0;
  st.powerNoiseOn = 0;
  for (int k = 0; k < CFilterDcLtSetAcqqv::kNotchBands; ++k) st.notchOn[k] = 0;
  st.dcOffsetOn = 0, st.trendOffOn = 0;
  filter.engineKind = 1;
  filter.progressWnd = &dialog;
  filter.acqTrial = &trial;
  if (filter.setCheckFilterCoeff() < 1 || !filter.computeCoefButterworth() || !filter.checkInitFilterCoef4Chnls(1) ||
      filter.butterworth.getEnableFilters() != kSections) {
    std::printf("The filter could not be set up\n");
    return 1;
  }
  trial.position.samples = 0;
  filter.acqFilterOffset(&trial);  // synchronises at sample 0

  // One second: ten blocks, the last one wrapping the trial back to sample 0 as the next pass over
  // the monitoring trial, which the switch counter counts (so that the filter finishes the tail).
  auto second = [&] {
    for (int b = 1; b <= kBlocks; ++b) {
      trial.position.samples = (samples * b / kBlocks) % samples;
      if (b == kBlocks) ++trial.position.switchCount;
      filter.acqFilterOffset(&trial);
    }
  };
  // The output of the first second from rest, for the comparison with sosfilt.
  second();
  double sum = 0;
  for (const auto& ch : trial.data)
    for (double v : ch) sum += v;
  const double live = bench::medianSeconds(second, 15);

  std::vector<CMeRtfButterworthqv> single(size_t(channels), filter.butterworth);
  const double engine = bench::medianSeconds(
      [&] {
        for (int c = 0; c < channels; ++c)
          single[size_t(c)].filtDataAcq(trial.data[size_t(c)].data(), samples, 0, samples, 0, 0, c);
      },
      15);

  std::ostringstream script;
  script << "import runpy, sys; sys.argv = ['AcqFilterPeer.py', '" << channels << "', '" << samples << "', '" << rate
         << "']; runpy.run_path('" << SORAVEX_BENCH_DIR << "/AcqFilterPeer.py', run_name='__main__')";
  std::map<std::string, std::string> lines;
  std::string reason;
  double peer = 0, peerSum = 0;
  if (bench::peerLines(script.str(), lines, reason) && lines.count("sosfilt")) {
    std::istringstream in(lines["sosfilt"]);
    in >> peer >> peerSum;
  }

  std::printf("Live acquisition filter: %d channels x %.0f Hz, %d sections (Butterworth high pass 1 Hz, low pass "
              "100 Hz, order 4), one thread, median of 15 batches of 1 s\n\n",
              channels, rate, kSections);
  std::printf("%-34s %12s %18s\n", "", "ms per 1 s", "ns/sample-section");
  std::printf("%-34s %12.3f %18.3f\n", "live (acqFilterOffset, 10 blocks)", live * 1e3, live / sampleSections * 1e9);
  std::printf("%-34s %12.3f %18.3f\n", "engine, one channel at a time", engine * 1e3, engine / sampleSections * 1e9);
  bool met = live / sampleSections * 1e9 <= 2.0;
  if (peer > 0) {
    const double rel = std::fabs(sum - peerSum) / std::max(1.0, std::fabs(peerSum));
    std::printf("%-34s %12.3f %18.3f\n", "scipy.signal.sosfilt", peer * 1e3, peer / sampleSections * 1e9);
    std::printf("\nsosfilt / live: %.1fx; output sums %.12g (live) and %.12g (sosfilt), relative difference %.1e\n",
                peer / live, sum, peerSum, rel);
    met = met && peer >= 5 * live && rel < 1e-9;
  } else {
    std::printf("\nPeer not run: %s\n", reason.c_str());
  }
  std::printf("\nGoal (at most 2 ns per sample-section%s): %s\n", peer > 0 ? ", at least 5x sosfilt" : "",
              met ? "met" : "not met");
  return 0;
}
