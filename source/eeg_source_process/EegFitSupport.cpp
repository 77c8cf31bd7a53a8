// Shared pieces of the EEG dipole fit and the MUSIC scan: lead field matrices, reference, angles.
#include "source/eeg_source_process/EegFitSupport.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>

#include "source/eeg_source_process/Eeg_leadfield.h"

namespace eegfit {

bool leadFieldMatrix(const CEeg_leadfield& field, const double* positions, const double* radii, const double* conductivities,
                     double** electrodes, int shellModel, int n, int k, bool averageReference,
                     std::vector<double>& out) {
  if (shellModel < 1 || shellModel > 4) return false;
  out.assign(size_t(n) * 3 * k, 0.0);
  // The spare element is needed because rows are read from index 1: the last row ends at index 3n.
  std::vector<double> block(size_t(n) * 3 + 1, 0.0);
  std::vector<double*> rows(n + 1, nullptr);
  for (int i = 1; i <= n; ++i) rows[i] = block.data() + 3 * (i - 1);
  for (int j = 0; j < k; ++j) {
    // The lead field may move a dipole off the centre: it gets a copy.
    double p[4] = {0.0, positions[1 + 3 * j], positions[2 + 3 * j], positions[3 + 3 * j]};
    // On this failure out is already resized and may hold the columns of earlier dipoles.
    if (!field.computeLeadField(p, radii, conductivities, electrodes, rows.data(), shellModel, n))
      return false;
    // Eigen stores by columns, so with 32 channels dipole 1 starts at element 96.
    Eigen::Map<Eigen::MatrixXd> columns(out.data() + size_t(n) * 3 * j, n, 3);
    for (int i = 1; i <= n; ++i)
      for (int a = 1; a <= 3; ++a) columns(i - 1, a - 1) = rows[i][a];
    // Data compared with these columns needs the same reference, which referencedRow applies.
    if (averageReference) columns.rowwise() -= columns.colwise().mean();
  }
  return Eigen::Map<const Eigen::VectorXd>(out.data(), out.size()).allFinite();
}

// Shifts from 1-based to 0-based as it copies, leaving row unchanged: 1, 2, 6 has mean 3 and gives
// -2, -1, 3.
std::vector<double> referencedRow(const double* row, int n) {
  std::vector<double> d(row + 1, row + 1 + n);
  double mean = 0.0;
  for (double v : d) mean += v;
  mean /= n;
  for (double& v : d) v -= mean;
  return d;
}

// The result is in radians, from 0 to pi.
double angleBetween(const double* a, const double* b) {
  const double na = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
  const double nb = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
  // A zero vector has no direction; returning 0 avoids dividing by zero.
  if (na == 0.0 || nb == 0.0) return 0.0;
  const double c = (a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) / (na * nb);
  // Rounding can push the cosine of parallel vectors just past 1, where acos would give NaN.
  return std::acos(std::clamp(c, -1.0, 1.0));
}

}  // namespace eegfit
