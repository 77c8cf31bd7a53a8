// CDipoleFit ... CDipoleFitqv: the fixed-position EEG dipole fit (Powell over the positions, moments
// by SVD least squares per sample on the sphere lead field); CDipoleFitMoving ... its stand-in.
#pragma once

#include "afx/String.h"
#include "source/eeg_source_process/EegMath.h"

// Vectors and matrices are addressed from 1 like the rest of the EEG numerics: a vector of n
// means elements 1..n, an r x c matrix rows 1..r and columns 1..c (row pointers). Lengths are in
// the caller's unit, which the fit's constants assume to be metres. The lead fields come from
// the process-wide sphere lead field.
class CDipoleFit : public CEegMathqv {
 public:
  CDipoleFit() = default;
  CDipoleFit(const CDipoleFit&) = default;
  CDipoleFit& operator=(const CDipoleFit&) = default;
  ~CDipoleFit() override = default;

  // Fits k dipoles at positions common to the T samples. positions (T x 3k): row 1 holds the start
  // on entry, every row the fit on return; moments (T x 3k): row 1 the start moments, row t the
  // moments of sample t on return. weights (n x n) may be null. Returns 1, or 0 with *message
  // set (when given) when the fit could not finish (for one, when the minimiser reaches
  // maxIterations); positions and moments are then untouched past row 1.
  int fitDipoles(double** positions, double** moments, const double* radii,
                 const double* conductivities, double** electrodes, double** weights,
                 double** data, int shellModel, int n, int T, int k, double threshold,
                 CString* message = nullptr, int maxIterations = kPowellIterationCap) const;

  // Residual of one sample, both data and lead field average-referenced: rᵀ·W·r, or Σ r_i² without
  // weights. A null moment vector solves the moments first.
  double fitResidual(const double* positions, const double* moments, const double* radii,
                     const double* conductivities, double** electrodes, double** weights,
                     const double* dataRow, int shellModel, int n, int k) const;

  // Least-squares moments (3k, out) of one sample, data and lead field average-referenced;
  // singular values below 1e-6 of the largest are dropped. Returns 0, or -1 when the lead field
  // or the decomposition failed (moments zeroed).
  int fitMoments(const double* positions, double* moments, const double* radii,
                 const double* conductivities, double** electrodes, const double* dataRow,
                 int shellModel, int n, int k) const;

  // Grid start for dipoles 1..k in turn over [-R1, R1]^3 at steps of R1/20 inside the innermost
  // sphere and the electrodes' cone. Returns 1.
  int scanStartPositions(double* positions, const double* radii, const double* conductivities,
                         double** electrodes, double** weights, const double* dataRow,
                         int shellModel, int n, int k) const;

  // Average-referenced potentials (n, out) of the dipoles; 0 when a dipole lies outside the
  // innermost sphere (output untouched), else 1.
  int modelPotentials(const double* positions, const double* moments, const double* radii,
                      const double* conductivities, double** electrodes, double* output,
                      int shellModel, int n, int k) const;

  // The minimiser's objective for one fit (held per call by fitDipoles).
  struct FitState {
    int k = 0, n = 0, T = 0, shellModel = 4;
    const double* radii = nullptr;
    const double* conductivities = nullptr;
    double** electrodes = nullptr;
    double** weights = nullptr;
    double** data = nullptr;
    double penaltyWeight = 0.0;
  };
  // With null positions: sets state.penaltyWeight and returns 0. Otherwise the summed residual
  // over the samples plus the separation and inside-sphere penalties.
  double fitObjective(FitState& state, const double* positions) const;
};

class CDipoleFitqv : public CDipoleFit {
 public:
  CDipoleFitqv() = default;
  ~CDipoleFitqv() override = default;
};

// A moving-dipole fit family with no behaviour of its own.
class CDipoleFitMoving {
 public:
  CDipoleFitMoving() = default;
  virtual ~CDipoleFitMoving() = default;
};

class CDipoleFitMovingqv : public CDipoleFitMoving {
 public:
  CDipoleFitMovingqv() = default;
  ~CDipoleFitMovingqv() override = default;
};
