// The singular value decomposition of the EEG toolkit (Eigen's, in double) and the
// least-squares back-substitution on its factors.
#include "source/eeg_source_process/EegMath.h"

#include <Eigen/Dense>
#include <Eigen/SVD>

#include <algorithm>
#include <cmath>
#include <limits>

int svdDecompose(double** a, int m, int n, double* w, double** v, CString* message) {
  Eigen::MatrixXd A(m, n);
  for (int i = 1; i <= m; ++i)
    for (int j = 1; j <= n; ++j) A(i - 1, j - 1) = a[i][j];
  if (!A.allFinite()) {
    if (message) *message = CString("The matrix to decompose holds values that are not numbers.");
    return 0;
  }
  const Eigen::JacobiSVD<Eigen::MatrixXd> svd(A, Eigen::ComputeThinU | Eigen::ComputeFullV);
  const Eigen::MatrixXd& U = svd.matrixU();
  const Eigen::MatrixXd& V = svd.matrixV();
  const Eigen::VectorXd& s = svd.singularValues();
  if (svd.info() != Eigen::Success || !U.allFinite() || !V.allFinite() || !s.allFinite()) {
    if (message) *message = CString("The singular value decomposition did not converge.");
    return 0;
  }
  const int k = static_cast<int>(s.size());  // min(m, n)
  for (int i = 1; i <= m; ++i)
    for (int j = 1; j <= n; ++j) a[i][j] = j <= k ? U(i - 1, j - 1) : 0.0;
  for (int j = 1; j <= n; ++j) w[j] = j <= k ? s(j - 1) : 0.0;
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) v[i][j] = V(i - 1, j - 1);
  return 1;
}

void svdBackSubstitute(double** u, const double* w, double** v, int m, int n, const double* b,
                       double* x) {
  // Rounding leaves the singular values of a rank-deficient matrix near epsilon instead of at
  // zero; dividing by them would swamp the solution, so they count as zero.
  double largest = 0.0;
  for (int j = 1; j <= n; ++j) largest = std::max(largest, std::fabs(w[j]));
  const double cutoff = std::max(m, n) * std::numeric_limits<double>::epsilon() * largest;
  std::vector<double> t(static_cast<size_t>(n) + 1, 0.0);
  for (int j = 1; j <= n; ++j) {
    if (!(std::fabs(w[j]) > cutoff) || w[j] == 0.0) continue;
    double sum = 0.0;
    for (int i = 1; i <= m; ++i) sum += u[i][j] * b[i];
    t[static_cast<size_t>(j)] = sum / w[j];
  }
  for (int i = 1; i <= n; ++i) {
    double sum = 0.0;
    for (int j = 1; j <= n; ++j) sum += v[i][j] * t[static_cast<size_t>(j)];
    x[i] = sum;
  }
}
