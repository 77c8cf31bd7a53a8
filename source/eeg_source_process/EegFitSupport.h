// Shared pieces of the EEG dipole fit and the MUSIC scan: lead field matrices of several dipoles,
// the average reference and angles.
#pragma once

#include <vector>

class CEeg_leadfield;

namespace eegfit {

// n x 3k lead field of the k dipoles at positions[1..3k], stored by columns from 0 (columns
// 3j..3j+2 for dipole j), each column average-referenced when asked. False when the shell model
// is not 1..4 or a value is not finite.
bool leadFieldMatrix(const CEeg_leadfield& field, const double* positions, const double* radii,
                     const double* conductivities,
                     double** electrodes, int shellModel, int n, int k, bool averageReference,
                     std::vector<double>& out);

// row[1..n] minus its mean over the n channels, from 0.
std::vector<double> referencedRow(const double* row, int n);

// Angle between two 3-vectors (0-based), from the arc cosine of the normalised dot product.
double angleBetween(const double* a, const double* b);

}  // namespace eegfit
