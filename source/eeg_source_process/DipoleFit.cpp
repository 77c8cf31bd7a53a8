// The fixed-position EEG dipole fit: Powell over the positions, moments by SVD least squares.
#include "source/eeg_source_process/DipoleFit.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "source/eeg_source_process/EegFitSupport.h"

namespace {

using Eigen::MatrixXd;
using Eigen::VectorXd;

// Constants in metres: minimum separation, penalty length, initial Powell step.
constexpr double kSeparation = 0.003;
constexpr double kPenaltyLength = 0.001;
constexpr double kInitialStep = 0.01;
constexpr double kPowellTolerance = 1e-4;
constexpr double kDropRatio = 1e-6;
constexpr double kCentroidLimit = 1e-5;

// The lead field matrix of the k dipoles (see eegfit::leadFieldMatrix) and a referenced row.
bool leadField(const double* positions, const double* radii, const double* conductivities,
               double** electrodes, int shellModel, int n, int k, bool averageReference,
               MatrixXd& L) {
  std::vector<double> columns;
  if (!eegfit::leadFieldMatrix(positions, radii, conductivities, electrodes, shellModel, n, k,
                               averageReference, columns))
    return false;
  L = Eigen::Map<MatrixXd>(columns.data(), n, 3 * k);
  return true;
}

VectorXd referenced(const double* row, int n) {
  const std::vector<double> d = eegfit::referencedRow(row, n);
  return Eigen::Map<const VectorXd>(d.data(), n);
}

double norm3(const double* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// Moments m minimising |d − L·m| through the SVD of L, dropping singular values below 1e-6 of the
// largest. False when the decomposition failed.
bool solveMoments(const MatrixXd& L, const VectorXd& d, VectorXd& m) {
  Eigen::JacobiSVD<MatrixXd> svd(L, Eigen::ComputeThinU | Eigen::ComputeThinV);
  if (svd.info() != Eigen::Success) return false;
  const VectorXd& w = svd.singularValues();
  const double wmax = w.size() ? w.maxCoeff() : 0.0;
  VectorXd t = svd.matrixU().transpose() * d;
  for (Eigen::Index j = 0; j < w.size(); ++j)
    t(j) = (wmax > 0.0 && w(j) / wmax >= kDropRatio) ? t(j) / w(j) : 0.0;
  m = svd.matrixV() * t;
  return m.allFinite();
}

double weightedSquare(const VectorXd& r, double** weights, int n) {
  if (!weights) return r.squaredNorm();
  double s = 0.0;
  for (int i = 0; i < n; ++i) {
    double wr = 0.0;
    for (int j = 0; j < n; ++j) wr += weights[i + 1][j + 1] * r(j);
    s += r(i) * wr;
  }
  return s;
}

// Residual of one average-referenced sample against an average-referenced lead field.
double sampleResidual(const MatrixXd& L, const VectorXd& d, double** weights, int n) {
  VectorXd m;
  if (!solveMoments(L, d, m)) return std::numeric_limits<double>::infinity();
  return weightedSquare(d - L * m, weights, n);
}

}  // namespace

double CDipoleFit::fitResidual(const double* positions, const double* moments, const double* radii,
                               const double* conductivities, double** electrodes, double** weights,
                               const double* dataRow, int shellModel, int n, int k) const {
  MatrixXd L;
  if (!leadField(positions, radii, conductivities, electrodes, shellModel, n, k, true,
                               L))
    return std::numeric_limits<double>::infinity();
  const VectorXd d = referenced(dataRow, n);
  if (!moments) return sampleResidual(L, d, weights, n);
  const VectorXd m = Eigen::Map<const VectorXd>(moments + 1, 3 * k);
  return weightedSquare(d - L * m, weights, n);
}

int CDipoleFit::fitMoments(const double* positions, double* moments, const double* radii,
                           const double* conductivities, double** electrodes,
                           const double* dataRow, int shellModel, int n, int k) const {
  MatrixXd L;
  VectorXd m;
  const bool ok =
      leadField(positions, radii, conductivities, electrodes, shellModel, n, k, true,
                              L) &&
      solveMoments(L, referenced(dataRow, n), m);
  for (int j = 0; j < 3 * k; ++j) moments[j + 1] = ok ? m(j) : 0.0;
  return ok ? 0 : -1;
}

int CDipoleFit::modelPotentials(const double* positions, const double* moments, const double* radii,
                                const double* conductivities, double** electrodes, double* output,
                                int shellModel, int n, int k) const {
  for (int j = 0; j < k; ++j)
    if (norm3(positions + 1 + 3 * j) > radii[1]) return 0;
  MatrixXd L;
  if (!leadField(positions, radii, conductivities, electrodes, shellModel, n, k,
                               false, L))
    return 0;
  VectorXd v = L * Eigen::Map<const VectorXd>(moments + 1, 3 * k);
  v.array() -= v.mean();
  for (int i = 0; i < n; ++i) output[i + 1] = v(i);
  return 1;
}

int CDipoleFit::scanStartPositions(double* positions, const double* radii,
                                   const double* conductivities, double** electrodes,
                                   double** weights, const double* dataRow, int shellModel, int n,
                                   int k) const {
  // The electrodes' cone: the angle around their centroid that holds them all, widened by 1.2.
  double c[3] = {0.0, 0.0, 0.0};
  for (int i = 1; i <= n; ++i)
    for (int a = 0; a < 3; ++a) c[a] += electrodes[i][a + 1];
  double cone = M_PI;
  if (norm3(c) < kCentroidLimit) {
    c[0] = 0.0, c[1] = 0.0, c[2] = 1.0;
  } else {
    double widest = 0.0;
    for (int i = 1; i <= n; ++i) widest = std::max(widest, eegfit::angleBetween(c, electrodes[i] + 1));
    cone = std::min(M_PI, 1.2 * widest);
  }
  const double R1 = radii[1];
  const double step = R1 / 20.0;
  const VectorXd d = referenced(dataRow, n);
  MatrixXd L(n, 3 * k);
  for (int j = 0; j < k; ++j) {
    // Columns of the dipoles already placed stay fixed while dipole j is scanned.
    if (j > 0) {
      MatrixXd Lj;
      if (leadField(positions + 3 * (j - 1), radii, conductivities, electrodes,
                                  shellModel, n, 1, true, Lj))
        L.middleCols(3 * (j - 1), 3) = Lj;
    }
    double best = std::numeric_limits<double>::max();
    double kept[3] = {0.0, 0.0, 0.0};
    bool found = false;
    MatrixXd Lg;
    for (int ix = -20; ix <= 20; ++ix)
      for (int iy = -20; iy <= 20; ++iy)
        for (int iz = -20; iz <= 20; ++iz) {
          double g[4] = {0.0, ix * step, iy * step, iz * step};
          if (norm3(g + 1) > R1 || eegfit::angleBetween(g + 1, c) > cone) continue;
          if (!leadField(g, radii, conductivities, electrodes, shellModel, n, 1, true,
                                       Lg))
            continue;
          L.middleCols(3 * j, 3) = Lg;
          const double value = sampleResidual(L.leftCols(3 * (j + 1)), d, weights, n);
          if (value < best) {
            best = value;
            std::copy(g + 1, g + 4, kept);
            found = true;
          }
        }
    // With no admissible grid point the dipole keeps its start position.
    if (found) std::copy(kept, kept + 3, positions + 1 + 3 * j);
  }
  return 1;
}

double CDipoleFit::fitObjective(FitState& state, const double* positions) const {
  const int n = state.n, T = state.T, k = state.k;
  if (!positions) {
    double energy = 0.0;
    if (state.weights) {
      energy = double(n) * T;
    } else {
      for (int t = 1; t <= T; ++t) energy += referenced(state.data[t], n).squaredNorm();
    }
    state.penaltyWeight = energy;
    return 0.0;
  }
  // One lead field and one decomposition serve every sample of the window.
  MatrixXd L;
  if (!leadField(positions, state.radii, state.conductivities, state.electrodes,
                               state.shellModel, n, k, true, L))
    return std::numeric_limits<double>::infinity();
  Eigen::JacobiSVD<MatrixXd> svd(L, Eigen::ComputeThinU | Eigen::ComputeThinV);
  if (svd.info() != Eigen::Success) return std::numeric_limits<double>::infinity();
  const VectorXd& w = svd.singularValues();
  const double wmax = w.size() ? w.maxCoeff() : 0.0;
  double sum = 0.0;
  for (int t = 1; t <= T; ++t) {
    const VectorXd d = referenced(state.data[t], n);
    VectorXd a = svd.matrixU().transpose() * d;
    for (Eigen::Index j = 0; j < w.size(); ++j)
      a(j) = (wmax > 0.0 && w(j) / wmax >= kDropRatio) ? a(j) / w(j) : 0.0;
    sum += weightedSquare(d - L * (svd.matrixV() * a), state.weights, n);
  }
  double penalty = 0.0;
  for (int i = 0; i < k; ++i) {
    const double* ri = positions + 1 + 3 * i;
    for (int j = i + 1; j < k; ++j) {
      const double* rj = positions + 1 + 3 * j;
      const double dist =
          std::sqrt((ri[0] - rj[0]) * (ri[0] - rj[0]) + (ri[1] - rj[1]) * (ri[1] - rj[1]) +
                    (ri[2] - rj[2]) * (ri[2] - rj[2]));
      penalty += std::exp((kSeparation - dist) / kPenaltyLength);
    }
    penalty += std::exp((norm3(ri) - state.radii[1]) / kPenaltyLength);
  }
  return sum + state.penaltyWeight * penalty;
}

int CDipoleFit::fitDipoles(double** positions, double** moments, const double* radii,
                           const double* conductivities, double** electrodes, double** weights,
                           double** data, int shellModel, int n, int T, int k, double threshold,
                           CString* message) const {
  if (n < 1 || T < 1 || k < 1 || shellModel < 1 || shellModel > 4) {
    if (message) *message = CString("The dipole fit needs electrodes, samples, dipoles and a shell model of 1 to 4 shells.");
    return 0;
  }
  // The reference row: the only row, or the mean of the window.
  std::vector<double> ref(n + 1, 0.0);
  for (int t = 1; t <= T; ++t)
    for (int i = 1; i <= n; ++i) ref[i] += data[t][i] / T;

  double start = 0.0;
  if (threshold != 1.0) {
    std::vector<double> model(n + 1, 0.0);
    // A start outside the innermost sphere has no model: its goodness counts as 0.
    if (modelPotentials(positions[1], moments[1], radii, conductivities, electrodes, model.data(),
                        shellModel, n, k)) {
      const VectorXd d = referenced(ref.data(), n);
      const VectorXd m = Eigen::Map<const VectorXd>(model.data() + 1, n);
      const double energy = weightedSquare(d, weights, n);
      start = energy > 0.0 ? std::max(0.0, 1.0 - weightedSquare(d - m, weights, n) / energy) : 0.0;
    }
  }
  if (threshold > start)
    scanStartPositions(positions[1], radii, conductivities, electrodes, weights, ref.data(),
                       shellModel, n, k);

  FitState state;
  state.k = k, state.n = n, state.T = T, state.shellModel = shellModel;
  state.radii = radii, state.conductivities = conductivities;
  state.electrodes = electrodes, state.weights = weights, state.data = data;
  fitObjective(state, nullptr);

  std::vector<double> p(positions[1] + 1, positions[1] + 1 + 3 * k);
  std::vector<double> trial(3 * k + 1, 0.0);
  const eegfit::PowellResult result = eegfit::minimizePowell(
      p, kInitialStep, kPowellTolerance,
      [&](const std::vector<double>& x) {
        std::copy(x.begin(), x.end(), trial.begin() + 1);
        return fitObjective(state, trial.data());
      });
  if (!result.converged) {
    if (message) *message = result.message;
    return 0;
  }
  for (int t = 1; t <= T; ++t) {
    std::copy(p.begin(), p.end(), positions[t] + 1);
    if (fitMoments(positions[t], moments[t], radii, conductivities, electrodes, data[t],
                   shellModel, n, k) != 0) {
      if (message) *message = CString("The dipole moments could not be solved.");
      return 0;
    }
  }
  return 1;
}
