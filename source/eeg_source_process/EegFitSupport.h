// Shared pieces of the EEG dipole fit and the MUSIC scan: lead field matrices of several dipoles,
// average reference, angles and the capped Powell minimiser.
#pragma once

#include <functional>
#include <vector>

#include "afx/String.h"

namespace eegfit {

// n x 3k lead field of the k dipoles at positions[1..3k], stored by columns from 0 (columns
// 3j..3j+2 for dipole j), each column average-referenced when asked; from the process-wide
// lead field. False when the shell model is not 1..4 or a value is not finite.
bool leadFieldMatrix(const double* positions, const double* radii, const double* conductivities,
                     double** electrodes, int shellModel, int n, int k, bool averageReference,
                     std::vector<double>& out);

// row[1..n] minus its mean over the n channels, from 0.
std::vector<double> referencedRow(const double* row, int n);

// Angle between two 3-vectors (0-based), from the arc cosine of the normalised dot product.
double angleBetween(const double* a, const double* b);

struct PowellResult {
  bool converged = false;
  int iterations = 0;
  double minimum = 0.0;
  CString message;
};

// Powell's direction-set method from the scaled identity (initialStep), with Brent line searches;
// stops when 2·|Δf| ≤ tolerance·(|f_before| + |f|). Fails with a message after the iteration cap.
PowellResult minimizePowell(std::vector<double>& point, double initialStep, double tolerance,
                            const std::function<double(const std::vector<double>&)>& f,
                            int maxIterations = 200);

}  // namespace eegfit
