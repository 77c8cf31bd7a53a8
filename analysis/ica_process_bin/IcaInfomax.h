// The Infomax engine: natural-gradient training with the logistic rule (or MNE's extended rule
// for sub- and super-Gaussian sources), sphering first, block-wise on samples drawn without
// replacement, with annealing, restart on blow-up, and components signed and sorted at the end.
#pragma once

#include "afx/String.h"
#include "analysis/ica_process_bin/IcaLinalg.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

class CWnd;

// The steps of an Infomax run before the training, on sample-major data (the n values of
// sample 0, then of sample 1, ...).
namespace infomax {
// Removes each channel's mean.
void removeChannelMeans(int n, int64_t samples, double* data);
// The sphering matrix S = 2 V D^-1/2 V^T of the channels' covariance V D V^T; rankDeficient
// (s empty) when the channels are linearly dependent.
icalinalg::Status computeSphere(int n, int64_t samples, const double* data, icalinalg::Matrix& s);
// out = the data sphered by the symmetric s (every sample x S).
void sphereData(int n, int64_t samples, const double* data, const icalinalg::Matrix& s, double* out);
// w becomes the n x n identity.
void setIdentity(int n, icalinalg::Matrix& w);
// x[0] + x[stride] + ... (n terms); with stride 1 the first n mod 6 terms come first, then
// groups of six.
double sumStrided(int n, const double* x, int stride);
}  // namespace infomax

class CIcaInfomax {
 public:
  // What a run ended with.
  enum Result { failed = 0, done = 1, stopped = 2, rankDeficient = 3 };

  CIcaInfomax() = default;
  CIcaInfomax(const CIcaInfomax&) = delete;
  CIcaInfomax& operator=(const CIcaInfomax&) = delete;
  ~CIcaInfomax();

  // data: channels x samples, sample-major (all channel values of sample 0, then of sample 1,
  // ...), allocated with malloc; the engine takes it and frees it. Needs at least two channels
  // and four samples. stop, when given, is polled at every training step.
  int runIca(double* data, int channels, int samples);

  // The rule of the training: extended adds the sub-Gaussian branch with kurtosis signs.
  bool extended = false;
  const std::atomic<int>* stop = nullptr;
  // Where the run writes its progress texts (the sign and sort passes); null writes none.
  std::FILE* progressOut = stdout;

  // Results: unmixing U = W S (components x channels, row-major), mixing A = U^-1 (channels x
  // components), activations (components x samples, row-major), in final order and sign.
  int getComponents() const { return components; }
  int getChannels() const { return channels; }
  int64_t getSamples() const { return samples; }
  const std::vector<double>& unmixing() const { return unmix; }
  const std::vector<double>& mixing() const { return mix; }
  const std::vector<double>& activations() const { return acts; }
  // This engine's r250 generator: seeded, then the next 31-bit value. Every training seeds it
  // with the calendar time in seconds, as calendarSeconds gives it.
  void seedR250(uint32_t value) { random.seed250(value); }
  std::function<std::time_t()> calendarSeconds = [] { return std::time(nullptr); };
  uint32_t nextR250() { return random.next(); }
  // Steps of the last training after its last restart.
  int trainingSteps() const { return steps; }
  Result lastResult() const { return result; }
  void releaseResults();

  CString statusText = CString("ICA in progress...");
  CString* callerStatus = nullptr;
  CWnd* callerWindow = nullptr;

  // Training of w (n x n, row-major; identity when all zero) on sphered sample-major data z,
  // with this engine's settings; block = (int)sqrt(samples / 3), lrate = 0.015 / ln n. Returns
  // false when stopped.
  bool trainWeights(int n, int64_t samples, const double* z, std::vector<double>& w, std::vector<double>& bias);

 private:
  int components = 0;
  int channels = 0;
  int64_t samples = 0;
  int steps = 0;
  Result result = failed;
  std::vector<double> unmix, mix, acts;
  // One generator per engine, not one per process: trainings of two documents would race on it.
  icalinalg::R250 random;
};
