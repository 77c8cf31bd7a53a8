// The MUSIC scan of EEG data over grid points inside the head.
#include "source/eeg_source_process/MultipleSignalClassificationScan.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "source/eeg_source_process/EegFitSupport.h"

namespace {

using Eigen::MatrixXd;

// The share of a point's lead field outside the signal subspace: the smallest squared singular
// value of B·U, with U an orthonormal basis of the lead field's columns, which is 1 − c² for the
// largest subspace correlation c between the lead field and the signal subspace.
double noiseShare(const MatrixXd& L, const MatrixXd& B) {
  Eigen::JacobiSVD<MatrixXd> basis(L, Eigen::ComputeThinU);
  if (basis.info() != Eigen::Success) return 1.0;
  const auto& w = basis.singularValues();
  Eigen::Index rank = 0;
  while (rank < w.size() && w(rank) > 1e-6 * w(0)) ++rank;
  if (rank == 0) return 1.0;
  const MatrixXd projected = B * basis.matrixU().leftCols(rank);
  Eigen::JacobiSVD<MatrixXd> share(projected);
  if (share.info() != Eigen::Success) return 1.0;
  const double smallest = share.singularValues()(rank - 1);
  return std::max(smallest * smallest, std::numeric_limits<double>::min());
}

}  // namespace

int CMultipleSignalClassificationScan::musicScan(double** gridPoints, const double* radii,
                                                 const double* conductivities,
                                                 double** electrodes, double** data, int P,
                                                 int shellModel, int n, int T, int p,
                                                 CString* message) const {
  for (int g = 1; g <= P; ++g) gridPoints[g][4] = 0.0;
  // Without data the covariance says so in its box. A scan without its covariance reports -1:
  // a 0 would pass the zeroed values off as a finished scan.
  if (!data || T < 1) {
    m_statistics.covarianceMatrix(nullptr, nullptr, n, T);
    return -1;
  }
  if (n < 1) return -1;
  // Average-referenced samples (the lead field gets the same reference), then their two-pass
  // covariance.
  CEegMatrix samples(1, T, 1, n);
  for (int t = 1; t <= T; ++t) std::copy(data[t] + 1, data[t] + 1 + n, samples[t] + 1);
  m_statistics.removeRowMeans(samples, n, T);
  CEegMatrix covariance(1, n, 1, n), vectors(1, n, 1, n);
  CEegVector values(1, n);
  if (!m_statistics.covarianceMatrix(samples, covariance, n, T)) return -1;
  // The singular vectors come ordered by decreasing singular value: the first p span the signal.
  if (!svdDecompose(covariance, n, n, values, vectors, message)) return -1;
  const int signal = std::clamp(p, 0, n);
  MatrixXd B = MatrixXd::Identity(n, n);
  for (int a = 1; a <= n; ++a)
    for (int b = 1; b <= n; ++b)
      for (int j = 1; j <= signal; ++j) B(a - 1, b - 1) -= vectors[a][j] * vectors[b][j];
  std::vector<double> columns;
  for (int g = 1; g <= P; ++g) {
    double* point = gridPoints[g];
    if (std::sqrt(point[1] * point[1] + point[2] * point[2] + point[3] * point[3]) > radii[1])
      continue;
    if (!eegfit::leadFieldMatrix(m_leadField, point, radii, conductivities, electrodes,
                                 shellModel, n, 1, true, columns))
      continue;
    point[4] = -0.5 * std::log(noiseShare(Eigen::Map<const MatrixXd>(columns.data(), n, 3), B));
  }
  return 0;
}
