// The fixed-position EEG dipole fit: Powell over the positions, moments by SVD least squares.
#include "source/eeg_source_process/DipoleFit.h"

#include <Eigen/Dense>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "source/eeg_source_process/EegFitSupport.h"
#include "source/eeg_source_process/Eeg_leadfield.h"

namespace {

using Eigen::MatrixXd;
using Eigen::VectorXd;

// Constants in metres: minimum separation, penalty length, initial Powell step.
constexpr double kSeparation = 0.003;
// The penalty changes by a factor e for each millimetre. Positions, radii and electrodes must
// therefore be in metres too.
constexpr double kPenaltyLength = 0.001;
constexpr double kInitialStep = 0.01;
constexpr double kPowellTolerance = 1e-4;
constexpr double kDropRatio = 1e-6;
// Compared with the length of the summed electrode positions, not of their mean.
constexpr double kCentroidLimit = 1e-5;
// Most threads the start scan runs on.
constexpr size_t kScanThreads = 8;

// The lead field matrix of the k dipoles (see eegfit::leadFieldMatrix) and a referenced row.
bool leadField(const double* positions, const double* radii, const double* conductivities,
               double** electrodes, int shellModel, int n, int k, bool averageReference,
               MatrixXd& L) {
  std::vector<double> columns;
  if (!eegfit::leadFieldMatrix(processEegLeadfield(), positions, radii, conductivities, electrodes, shellModel, n, k,
                               averageReference, columns))
    return false;
  // The values are stored column by column, three columns per dipole. The assignment copies them,
  // so L outlives the local buffer.
  L = Eigen::Map<MatrixXd>(columns.data(), n, 3 * k);
  return true;
}

VectorXd referenced(const double* row, int n) {
  const std::vector<double> d = eegfit::referencedRow(row, n);
  return Eigen::Map<const VectorXd>(d.data(), n);
}

// Takes a 0-based triple, so callers holding 1-based vectors pass a pointer moved on by one.
double norm3(const double* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// The decomposition of a lead field matrix with the singular values below 1e-6 of the largest
// set to zero, so that the back-substitution ignores them.
class Decomposition {
 public:
  // The sizes m_m and m_n must stay declared before the tables, because members are initialised in
  // declaration order and the tables take their bounds from them.
  explicit Decomposition(const MatrixXd& L)
      : m_m(int(L.rows())), m_n(int(L.cols())), m_u(1, m_m, 1, m_n), m_w(1, m_n),
        m_v(1, m_n, 1, m_n) {
    for (int i = 1; i <= m_m; ++i)
      for (int j = 1; j <= m_n; ++j) m_u[i][j] = L(i - 1, j - 1);
    m_ok = svdDecompose(m_u, m_m, m_n, m_w, m_v) == 1;
    double largest = 0.0;
    // With singular values 5, 1 and 2e-6 the last has the ratio 4e-7 and is dropped. Nearly
    // dependent columns, such as those of two dipoles almost in one place, would otherwise produce
    // huge opposing moments. If no value is positive, all are zeroed without dividing.
    for (int j = 1; j <= m_n; ++j) largest = std::max(largest, m_w[j]);
    for (int j = 1; j <= m_n; ++j)
      if (!(largest > 0.0) || m_w[j] / largest < kDropRatio) m_w[j] = 0.0;
  }
  bool ok() const { return m_ok; }
  // Least-squares solution of L·m = d; false when the decomposition failed.
  bool solve(const VectorXd& d, VectorXd& m) const {
    // Besides a failed decomposition, a result with an infinite or NaN moment also returns false.
    // The vectors b and x carry an unused element 0 for the 1-based routine.
    if (!m_ok) return false;
    std::vector<double> b(m_m + 1, 0.0), x(m_n + 1, 0.0);
    for (int i = 0; i < m_m; ++i) b[i + 1] = d(i);
    svdBackSubstitute(m_u, m_w, m_v, m_m, m_n, b.data(), x.data());
    m = Eigen::Map<const VectorXd>(x.data() + 1, m_n);
    return m.allFinite();
  }

 private:
  int m_m, m_n;
  CEegMatrix m_u;
  CEegVector m_w;
  CEegMatrix m_v;
  bool m_ok = false;
};

// Decomposes anew on each call, which suits a single sample. fitObjective keeps one Decomposition
// for its whole window instead.
bool solveMoments(const MatrixXd& L, const VectorXd& d, VectorXd& m) {
  return Decomposition(L).solve(d, m);
}

// Computes r'Wr with a full 1-based n by n matrix, or the plain sum of squares when weights is
// null. For r = (1, 2) and W = diag(2, 1) the result is 1 * 2 + 2 * 2 = 6.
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
  // Infinity stands for "no solution", so a comparison for the smallest residual passes over this
  // candidate. The moments come from an unweighted solve; the weights enter only the residual.
  if (!solveMoments(L, d, m)) return std::numeric_limits<double>::infinity();
  return weightedSquare(d - L * m, weights, n);
}

}  // namespace

// With null moments the residual is that of the best-fitting moments at these positions; otherwise
// the given 1-based moments are used as they are.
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

// Returns 0 on success and -1 on failure, unlike the neighbouring methods, which return 1 on
// success. On failure all 3k moments are set to zero, so no old values remain.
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
  // A dipole outside the innermost sphere ends the call with output untouched; one exactly on the
  // surface is accepted.
  for (int j = 0; j < k; ++j)
    if (norm3(positions + 1 + 3 * j) > radii[1]) return 0;
  MatrixXd L;
  if (!leadField(positions, radii, conductivities, electrodes, shellModel, n, k,
                               false, L))
    return 0;
  // The lead field is requested without a reference here, and the mean is removed once from the
  // summed potentials, so the output averages to zero.
  VectorXd v = L * Eigen::Map<const VectorXd>(moments + 1, 3 * k);
  v.array() -= v.mean();
  for (int i = 0; i < n; ++i) output[i + 1] = v(i);
  return 1;
}

// Places the dipoles greedily. The first is scanned alone, the second with the first held in
// place, and so on. Only positions are held: the moments of all dipoles placed so far are solved
// again at each grid point.
int CDipoleFit::scanStartPositions(double* positions, const double* radii,
                                   const double* conductivities, double** electrodes,
                                   double** weights, const double* dataRow, int shellModel, int n,
                                   int k) const {
  // The electrodes' cone: the angle around their centroid that holds them all, widened by 1.2.
  double c[3] = {0.0, 0.0, 0.0};
  // The sum is not divided by n, since only its direction is used for the angles.
  for (int i = 1; i <= n; ++i)
    for (int a = 0; a < 3; ++a) c[a] += electrodes[i][a + 1];
  // An angle of pi admits every direction. It stays in force when the electrode positions cancel
  // out and give no usable direction.
  double cone = M_PI;
  if (norm3(c) < kCentroidLimit) {
    c[0] = 0.0, c[1] = 0.0, c[2] = 1.0;
  } else {
    double widest = 0.0;
    for (int i = 1; i <= n; ++i)
      widest = std::max(widest, eegfit::angleBetween(c, electrodes[i] + 1));
    // A widest angle of 1.0 gives a cone of 1.2, while 2.8 would give 3.36 and is capped at pi.
    cone = std::min(M_PI, 1.2 * widest);
  }
  // The admissible grid points in scan order: [-R1, R1]^3 at steps of R1/20, inside the
  // innermost sphere and the cone.
  const double R1 = radii[1];
  // An R1 of 0.08 gives a step of 4 mm. The cube has 41 points per axis, 68921 in all, before the
  // sphere and the cone thin it out.
  const double step = R1 / 20.0;
  std::vector<std::array<double, 4>> grid;
  for (int ix = -20; ix <= 20; ++ix)
    for (int iy = -20; iy <= 20; ++iy)
      for (int iz = -20; iz <= 20; ++iz) {
        // The leading zero gives the point the 1-based layout that leadField expects.
        const std::array<double, 4> g = {0.0, ix * step, iy * step, iz * step};
        if (norm3(g.data() + 1) <= R1 && eegfit::angleBetween(g.data() + 1, c) <= cone)
          grid.push_back(g);
      }
  const VectorXd d = referenced(dataRow, n);
  MatrixXd placed(n, 3 * k);
  for (int j = 0; j < k; ++j) {
    // Columns of the dipoles already placed stay fixed while dipole j is scanned.
    if (j > 0) {
      MatrixXd Lj;
      if (leadField(positions + 3 * (j - 1), radii, conductivities, electrodes, shellModel, n, 1,
                    true, Lj))
        placed.middleCols(3 * (j - 1), 3) = Lj;
    }
    // The grid is cut into consecutive runs scanned side by side; joining the runs in order
    // with a strict comparison keeps the first of equal values, as one pass would.
    struct Best {
      // Starting at the largest finite value means that an infinite or NaN residual never wins, so
      // index stays out of range unless some point was really solved.
      double value = std::numeric_limits<double>::max();
      size_t index = std::numeric_limits<size_t>::max();
    };
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into one
    // worker.
    const size_t workers =
        std::clamp<size_t>(std::thread::hardware_concurrency(), 1, kScanThreads);
    // Fewer than 512 points stay in a single run, and an empty grid still gets one run with
    // nothing to do.
    const size_t runs = std::min(workers, std::max<size_t>(1, grid.size() / 256));
    std::vector<Best> bests(runs);
    const auto scanRun = [&](size_t run) {
      // Each run has its own L and Lg and writes only its own slot of bests, so the results need
      // no lock. The last three columns of L are replaced for each grid point.
      MatrixXd L = placed.leftCols(3 * (j + 1));
      MatrixXd Lg;
      // The bounds cover the grid without gap or overlap: 1000 points in 3 runs give 0 to 333, 333
      // to 666 and 666 to 1000.
      const size_t begin = grid.size() * run / runs, end = grid.size() * (run + 1) / runs;
      for (size_t g = begin; g < end; ++g) {
        if (!leadField(grid[g].data(), radii, conductivities, electrodes, shellModel, n, 1, true,
                       Lg))
          continue;
        L.middleCols(3 * j, 3) = Lg;
        const double value = sampleResidual(L, d, weights, n);
        if (value < bests[run].value) bests[run] = {value, g};
      }
    };
    std::vector<std::thread> threads;
    // Run 0 is left for the calling thread.
    for (size_t run = 1; run < runs; ++run) threads.emplace_back(scanRun, run);
    scanRun(0);
    // The joins must come before bests is read, and before the locals that the threads use by
    // reference go out of scope.
    for (std::thread& t : threads) t.join();
    Best best;
    for (const Best& b : bests)
      if (b.value < best.value) best = b;
    // With no admissible grid point the dipole keeps its start position.
    if (best.index < grid.size())
      std::copy(grid[best.index].begin() + 1, grid[best.index].end(), positions + 1 + 3 * j);
  }
  return 1;
}

// Works in two modes. A null positions pointer only sets state.penaltyWeight and returns 0; any
// other call returns misfit plus penalty and relies on that weight.
double CDipoleFit::fitObjective(FitState& state, const double* positions) const {
  const int n = state.n, T = state.T, k = state.k;
  if (!positions) {
    double energy = 0.0;
    if (state.weights) {
      energy = double(n) * T;
    } else {
      // Without weights the penalty scales with the energy of the data. Data ten times larger
      // raise misfit and penalty a hundredfold alike, so the minimum stays where it is.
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
  // The lead field depends on the positions and not on the sample, so each sample costs only a
  // back-substitution.
  const Decomposition svd(L);
  double sum = 0.0;
  VectorXd m;
  for (int t = 1; t <= T; ++t) {
    const VectorXd d = referenced(state.data[t], n);
    if (!svd.solve(d, m)) return std::numeric_limits<double>::infinity();
    sum += weightedSquare(d - L * m, state.weights, n);
  }
  // The limits are soft walls, smooth and never exactly zero. Two dipoles 5 mm apart add exp(-2),
  // about 0.14, and 1 mm apart exp(2), about 7.4. A dipole on the innermost sphere adds exp(0) =
  // 1, a whole penaltyWeight.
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

// Fits one set of positions to the whole window and then separate moments for each sample. Row 1
// of positions and moments is the start on entry; on success rows 1 to T hold the result.
int CDipoleFit::fitDipoles(double** positions, double** moments, const double* radii,
                           const double* conductivities, double** electrodes, double** weights,
                           double** data, int shellModel, int n, int T, int k, double threshold,
                           CString* message, int maxIterations) const {
  if (n < 1 || T < 1 || k < 1 || shellModel < 1 || shellModel > 4) {
    if (message) *message = CString("The dipole fit needs electrodes, samples, dipoles and a shell model of 1 to 4 shells.");
    return 0;
  }
  // The reference row: the only row, or the mean of the window.
  std::vector<double> ref(n + 1, 0.0);
  for (int t = 1; t <= T; ++t)
    for (int i = 1; i <= n; ++i) ref[i] += data[t][i] / T;

  // A threshold of exactly 1.0 skips the model and leaves start at 0, so the scan runs. A
  // threshold of 0 or less never exceeds start, so the given positions are kept. With 0.8, a start
  // that reaches 0.9 is kept too.
  double start = 0.0;
  if (threshold != 1.0) {
    std::vector<double> model(n + 1, 0.0);
    // A start outside the innermost sphere has no model: its goodness counts as 0.
    if (modelPotentials(positions[1], moments[1], radii, conductivities, electrodes, model.data(),
                        shellModel, n, k)) {
      std::vector<double> d = eegfit::referencedRow(ref.data(), n);
      // The referenced row is 0-based; the extra element moves it to the 1-based layout of model.
      d.insert(d.begin(), 0.0);
      start = std::max(0.0, goodnessOfFit(d.data(), model.data(), weights, n));
    }
  }
  if (threshold > start)
    scanStartPositions(positions[1], radii, conductivities, electrodes, weights, ref.data(),
                       shellModel, n, k);

  FitState state;
  state.k = k, state.n = n, state.T = T, state.shellModel = shellModel;
  state.radii = radii, state.conductivities = conductivities;
  state.electrodes = electrodes, state.weights = weights, state.data = data;
  // This call sets penaltyWeight. It has to follow the assignments above, whose data it reads, and
  // precede the minimiser, whose evaluations use the weight.
  fitObjective(state, nullptr);

  const int dimension = 3 * k;
  // The first search directions are the coordinate axes, each scaled to 1 cm.
  CEegMatrix directions(1, dimension, 1, dimension);
  for (int i = 1; i <= dimension; ++i)
    for (int j = 1; j <= dimension; ++j) directions[i][j] = i == j ? kInitialStep : 0.0;
  int iterations = 0;
  double minimum = 0.0;
  const EegObjective objective = [&](const double* p) { return fitObjective(state, p); };
  // The search moves positions[1] in place. If it fails, no moments have been solved yet.
  if (!minimizePowell(positions[1], directions, dimension, kPowellTolerance, &iterations, &minimum,
                      objective, message, maxIterations))
    return 0;
  for (int t = 1; t <= T; ++t) {
    // Row 1 holds the fitted positions and is copied to the other rows. The moments then come from
    // each sample's own data, not from the window mean.
    if (t > 1) std::copy(positions[1] + 1, positions[1] + 1 + dimension, positions[t] + 1);
    if (fitMoments(positions[t], moments[t], radii, conductivities, electrodes, data[t],
                   shellModel, n, k) != 0) {
      if (message) *message = CString("The dipole moments could not be solved.");
      return 0;
    }
  }
  return 1;
}
