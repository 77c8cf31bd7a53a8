// Second-order blind separation (SOBI): whitening by the covariance's eigenvectors, symmetrised
// lag covariances of the whitened channels, and Jacobi rotations that diagonalise them jointly;
// and CIcaRowMatrix, the row-matrix container that passes channel waveforms to it.
#pragma once

#include "afx/String.h"

#include <atomic>
#include <functional>
#include <vector>

class CIcaRowMatrix {
 public:
  CIcaRowMatrix() = default;
  CIcaRowMatrix(const CIcaRowMatrix&) = delete;
  CIcaRowMatrix& operator=(const CIcaRowMatrix&) = delete;
  ~CIcaRowMatrix() { release(); }

  // The rows (kept when both sizes are the current ones, else made anew with zero channel
  // indices); null for a size below 1 or when memory runs out (nothing is then held).
  double** allocate(int rowCount, int rowLength);
  int release();

  double** rows = nullptr;
  int* channelIndex = nullptr;  // the dataset channel of each row
  int rowCount = 0;
  int rowLength = 0;
};

class CIcaBss {
 public:
  CIcaBss() = default;
  CIcaBss(const CIcaBss&) = delete;
  CIcaBss& operator=(const CIcaBss&) = delete;
  ~CIcaBss() { release(); }

  // Separates n rows of N samples with L lags; X loses its row means. 1 on success; 0 when the
  // channels are linearly dependent (rankDeficient() then says so), when LAPACK fails, when
  // memory runs out or when stopped; nothing is held after a failure.
  int separate(int lags, int n, int N, double** X);
  int release();

  int getComponents() const { return components; }
  int getChannels() const { return channels; }
  int getSamples() const { return samples; }
  double** unmixing() const { return W; }  // components x channels
  double** mixing() const { return A; }    // channels x components
  double** sources() const { return Y; }   // components x samples
  double** whitening() const { return S; }
  int sweeps() const { return sweepCount; }
  bool rankDeficient() const { return rankFailure; }

  int lagCount = 40;
  // Rotations are swept until every |sin| of a sweep is below this.
  double rotationTolerance = 1e-8;
  int maxSweeps = 100;
  const std::atomic<int>* stop = nullptr;
  // Receives the status texts of a run.
  std::function<void(const CString&)> post;
  CString statusText = CString("ICA in progress...");

 private:
  void say(const char* text);
  // Jacobi rotations over every channel pair, sweep after sweep until every |sin| of a sweep is
  // below rotationTolerance (or maxSweeps): rot (n x n, row-major) diagonalises the lag
  // matrices r jointly, which it rotates. False when stopped.
  bool jointDiagonalize(int n, std::vector<std::vector<double>>& r, std::vector<double>& rot);
  int components = 0, channels = 0, samples = 0, sweepCount = 0;
  bool rankFailure = false;
  double **S = nullptr, **W = nullptr, **A = nullptr, **Y = nullptr;
};
