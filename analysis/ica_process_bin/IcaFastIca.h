// FastICA as scikit-learn defines it (parallel updates, log-cosh contrast, symmetric
// decorrelation, 200 iterations, tolerance 1e-4) on data whitened as V D^-1/2 V^T, with the
// components then signed and sorted as the Infomax engine does.
#pragma once

#include "analysis/ica_process_bin/IcaLinalg.h"

#include <atomic>
#include <cstdint>
#include <vector>

class CIcaFastIca {
 public:
  enum Result { failed = 0, done = 1, stopped = 2, rankDeficient = 3 };

  // data: channels x samples, sample-major; it is changed (channel means removed), not taken.
  int run(double* data, int channels, int64_t samples);
  // The fixed-point iterations on whitened sample-major z from w0 (n x n, row-major); w gets the
  // unmixing of z. Returns the iterations made, 0 when stopped.
  int fitWhitened(int n, int64_t samples, const double* z, const std::vector<double>& w0, std::vector<double>& w);

  uint32_t seed = 1;
  int maxIterations = 200;
  double tolerance = 1e-4;
  const std::atomic<int>* stop = nullptr;

  int getComponents() const { return components; }
  int64_t getSamples() const { return samples; }
  const std::vector<double>& unmixing() const { return unmix; }
  const std::vector<double>& mixing() const { return mix; }
  const std::vector<double>& activations() const { return acts; }
  int iterations() const { return iters; }
  bool converged() const { return convergedFlag; }
  Result lastResult() const { return result; }

 private:
  int components = 0;
  int64_t samples = 0;
  int iters = 0;
  bool convergedFlag = false;
  Result result = failed;
  std::vector<double> unmix, mix, acts;
};
