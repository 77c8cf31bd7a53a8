// Pair operators, pair choice and the per-voxel fit of the channel-by-channel scans.
#include "source/scan_pipelines/meg_basic_process_cxc/CxcPairLf.h"

#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/meg_forward_leadfield/FISrcSnsLf.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace cxc {

// Products are formed in double, so large counts cannot overflow an integer. The second term is
// the work for one voxel: S x S records plus the index per record that topBy sorts.
double pairListBytes(int64_t V, int64_t K, int64_t S) {
  return static_cast<double>(V) * static_cast<double>(K) * sizeof(CCxcPair) +
         static_cast<double>(S) * static_cast<double>(S) * (sizeof(CCxcPairRec) + sizeof(int64_t));
}

// Whether the answer is -1 depends on code and family alone, so operateAll can probe with (0, 0).
// For code 0 in the wave family, (2, 1) gives a difference, (1, 1) a sum and (1, 2) a product. The
// -1 equals kSingle, so test it before passing the kind to combine.
int pairKind(int code, int64_t a, int64_t b, int family) {
  const int below = b < a ? 0 : (b == a ? 1 : 2);  // b < a, b = a, b > a
  switch (code) {
    case 0:
      if (family == kSpectralFamily) return -1;
      return below == 0 ? kDifference : (below == 1 ? kSum : kProduct);
    case 1:
      return below == 0 ? kSum : kDifference;
    case 2:
      return below == 2 ? kDifference : kSum;
    case 3:
      return kDifference;
    case 4:
      return below == 1 ? kSum : kDifference;
    case 5:
      return kSum;
    case 6:
      return family == kSeriesFamily ? kProduct : -1;
    case 7:
      return below == 2 ? kProduct : kSum;
    case 8:
      return family == kWaveFamily ? kProduct : family == kSeriesFamily ? kRunningCovariance : kCovariance;
    case 9:
      return family == kWaveFamily ? kProduct : family == kSeriesFamily ? kRunningCorrelation : kCorrelation;
    default:
      return -1;
  }
}

// Covariance and correlation kinds also take the multiplying branch. That vector serves to rank
// pairs; prepare builds its quadratic rows from the two lead fields instead.
void combine(int kind, const double* A, const double* B, int64_t C, double* out) {
  for (int64_t k = 0; k < C; ++k) {
    if (kind == kSingle)
      out[k] = A[k];
    else if (kind == kDifference)
      out[k] = A[k] - B[k];
    else if (kind == kSum)
      out[k] = A[k] + B[k];
    else
      out[k] = A[k] * B[k];
  }
}

namespace {

// The sensor's lead field, multiplied by its channel's factor where one is given.
const double* scaledLf(const CFISnsLf& sensor, int64_t C, const std::vector<double>* scale, double* buffer) {
  // The result may be the sensor's own array, with buffer left unwritten, so callers must use the
  // returned pointer. When buffer is used it needs room for C values and must outlive the result.
  if (scale == nullptr || scale->empty() || sensor.lf == nullptr) return sensor.lf;
  const int64_t id = sensor.chnlID;
  const double f = id >= 0 && id < static_cast<int64_t>(scale->size()) ? (*scale)[static_cast<size_t>(id)] : 1.0;
  if (f == 1.0) return sensor.lf;
  for (int64_t k = 0; k < C; ++k) buffer[k] = sensor.lf[k] * f;
  return buffer;
}

}  // namespace

std::vector<double> storedUnitScales(const CMDTrialqv* trial) {
  std::vector<double> scale;
  if (trial == nullptr || trial->getTotalChannel() <= 0) return scale;
  scale.assign(static_cast<size_t>(trial->getTotalChannel()), 1.0);
  for (int c = 0; c < trial->getTotalChannel(); ++c) {
    const CMDChannelqv* channel = trial->getChannel(c);
    const double size = channel != nullptr ? std::fabs(channel->getUnitFactor()) : 0.0;
    // The sign of the unit factor is dropped: -2 gives 0.5. A missing channel or a zero, NaN or
    // infinite factor keeps 1.
    if (size > 0.0 && std::isfinite(size)) scale[static_cast<size_t>(c)] = 1.0 / size;
  }
  return scale;
}

int operateAll(int code, int family, const CFISrcSnsLf& sensors, std::vector<CCxcPairRec>& out,
               const std::vector<double>* scale) {
  const int64_t S = sensors.numSns, C = sensors.numLf;
  if (sensors.snsLf == nullptr || S < 1 || C < 1 || C > 3 || pairKind(code, 0, 0, family) < 0) return 0;
  out.resize(static_cast<size_t>(S * S));
  for (int64_t a = 0; a < S; ++a) {
    const CFISnsLf& A = sensors.snsLf[a];
    for (int64_t b = 0; b < S; ++b) {
      const CFISnsLf& B = sensors.snsLf[b];
      // One null or short lead field fails the whole voxel. By then out is resized and may be
      // partly filled, so its contents mean nothing after a 0.
      if (A.lf == nullptr || B.lf == nullptr || A.numLf < C || B.numLf < C) return 0;
      CCxcPairRec& r = out[static_cast<size_t>(a * S + b)];
      r.idA = A.chnlID;
      r.posA = a;
      r.idB = B.chnlID;
      r.posB = b;
      r.kind = pairKind(code, a, b, family);
      // out may still hold the previous voxel's records, and combine writes just C components;
      // clearing keeps the rest at 0 for largestComponent.
      r.lf[0] = r.lf[1] = r.lf[2] = 0.0;
      double a3[3], b3[3];
      combine(r.kind, scaledLf(A, C, scale, a3), scaledLf(B, C, scale, b3), C, r.lf);
      double s = 0.0;
      for (int64_t k = 0; k < C; ++k) s += r.lf[k] * r.lf[k];
      r.strength = std::sqrt(s / static_cast<double>(C));
    }
  }
  return 1;
}

namespace {

// Returns positions, not values: keys 5, 7, 7 with count 2 give 1, 2. The key is evaluated anew at
// each comparison, so it should be cheap and must not change during the sort.
template <class Key>
std::vector<int64_t> topBy(int64_t total, int64_t count, Key key) {
  // A negative count becomes 0 and one above total becomes total, which keeps begin() + count
  // inside the range for partial_sort.
  count = std::clamp<int64_t>(count, 0, total);
  std::vector<int64_t> idx(static_cast<size_t>(total));
  std::iota(idx.begin(), idx.end(), int64_t{0});
  auto before = [&](int64_t x, int64_t y) {
    const double kx = key(x), ky = key(y);
    // partial_sort is not stable, so the position has to break ties for the order to be
    // repeatable.
    return kx > ky || (kx == ky && x < y);
  };
  std::partial_sort(idx.begin(), idx.begin() + count, idx.end(), before);
  idx.resize(static_cast<size_t>(count));
  return idx;
}

}  // namespace

// On a full operateAll result, index i stands for the pair a = i / S, b = i % S.
std::vector<int64_t> strongest(const std::vector<CCxcPairRec>& pairs, int64_t count) {
  return topBy(static_cast<int64_t>(pairs.size()), count, [&](int64_t i) { return pairs[static_cast<size_t>(i)].strength; });
}

std::vector<int64_t> largestComponent(const std::vector<CCxcPairRec>& pairs, int64_t k, int64_t count) {
  if (k < 0 || k > 2) return {};
  return topBy(static_cast<int64_t>(pairs.size()), count,
               [&](int64_t i) { return std::fabs(pairs[static_cast<size_t>(i)].lf[k]); });
}

// Ranks by the unscaled lead fields, unlike the strengths operateAll computes with factors.
// Dividing by the sensor's own component count keeps sensors with different counts comparable.
std::vector<int64_t> strongestSensors(const CFISrcSnsLf& sensors, int64_t count) {
  if (sensors.snsLf == nullptr) return {};
  auto rms = [&](int64_t j) {
    const CFISnsLf& r = sensors.snsLf[j];
    double s = 0.0;
    for (int64_t k = 0; k < r.numLf; ++k) s += r.lf[k] * r.lf[k];
    return r.numLf > 0 ? std::sqrt(s / static_cast<double>(r.numLf)) : 0.0;
  };
  return topBy(sensors.numSns, count, rms);
}

}  // namespace cxc

namespace {

using Mat = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;

// The minimum-norm pseudo-inverse with singular values below 1e-10 of the largest cut; false
// for an all-zero matrix.
bool pseudoInverse(const Mat& A, Mat& pinv) {
  Eigen::JacobiSVD<Eigen::MatrixXd> svd(A, Eigen::ComputeThinU | Eigen::ComputeThinV);
  const Eigen::VectorXd& s = svd.singularValues();
  // Singular values come in decreasing order, so s(0) is the largest. The negated comparison also
  // rejects NaN.
  if (s.size() == 0 || !(s(0) > 0.0) || !std::isfinite(s(0))) return false;
  const double cut = 1e-10 * s(0);
  // Directions below the cut keep a zero inverse and add nothing to the solution; inverting them
  // would blow up noise along directions the lead fields barely see.
  Eigen::VectorXd inv = Eigen::VectorXd::Zero(s.size());
  for (Eigen::Index i = 0; i < s.size(); ++i)
    if (s(i) > cut) inv(i) = 1.0 / s(i);
  pinv = svd.matrixV() * inv.asDiagonal() * svd.matrixU().transpose();
  return true;
}

// Positions of the unknowns of Q: the diagonal first, then the upper off-diagonal entries.
// Off-diagonal unknowns carry sqrt(2) Q_ij so that the parameter norm is Q's Frobenius norm
// and the minimum-norm solution is the projection of Q onto the lead fields' range.
constexpr double kRoot2 = 1.4142135623730951;
struct Unknown {
  int i, j;
};
// Gives 6 unknowns for three components, 3 for two and 1 for one; antisymmetric gives 3, 1 and 0.
// u needs room for 6. prepare and solveQuadratic both call this, so its order ties design columns
// to solved values.
int unknowns(int64_t C, Unknown* u, bool antisymmetric) {
  int n = 0;
  if (!antisymmetric)
    for (int k = 0; k < C; ++k) u[n++] = {k, k};
  for (int i = 0; i < C; ++i)
    for (int j = i + 1; j < C; ++j) u[n++] = {i, j};
  return n;
}
// Covariance output slot of entry (i, j): xx, yy, zz, xy, xz, yz.
int covSlot(int i, int j) {
  // Expects i <= j, as unknowns produces them; (0, 2) goes to slot 4 and (1, 2) to slot 5.
  if (i == j) return i;
  if (i == 0 && j == 1) return 3;
  return i == 0 ? 4 : 5;
}

}  // namespace

int CCxcVoxelFit::prepare(const CFISrcSnsLf& sensors, const CCxcPair* pairs, int64_t n, bool antisymmetric,
                          const std::vector<double>* scale) {
  // The counts stay 0 until the very end, so after a failed prepare the solve methods return
  // zeros. The lists of pair places may already be filled then, so judge success by the return
  // value.
  m_n = m_C = m_U = 0;
  m_anti = antisymmetric;
  m_lin.clear();
  m_quad.clear();
  const int64_t S = sensors.numSns, C = sensors.numLf;
  if (sensors.snsLf == nullptr || pairs == nullptr || n < 1 || C < 1 || C > 3) return 0;
  for (int64_t p = 0; p < n; ++p) {
    const CCxcPair& q = pairs[p];
    // Both positions are checked even for kSingle, because the second sensor's lead field is still
    // fetched below.
    if (q.a < 0 || q.a >= S || q.b < 0 || q.b >= S) return 0;
    if (sensors.snsLf[q.a].numLf < C || sensors.snsLf[q.b].numLf < C) return 0;
    (cxc::quadratic(q.kind) ? m_quad : m_lin).push_back(p);
  }
  Unknown u[6];
  const int U = unknowns(C, u, antisymmetric);
  // With one component an antisymmetric Q has no free entry, so quadratic pairs could not be
  // fitted.
  if (U < 1 && !m_quad.empty()) return 0;
  Mat lin(static_cast<Eigen::Index>(m_lin.size()), C), quad(static_cast<Eigen::Index>(m_quad.size()), U);
  for (size_t r = 0; r < m_lin.size(); ++r) {
    const CCxcPair& q = pairs[m_lin[r]];
    double v[3], a3[3], b3[3];
    cxc::combine(q.kind, cxc::scaledLf(sensors.snsLf[q.a], C, scale, a3), cxc::scaledLf(sensors.snsLf[q.b], C, scale, b3),
                 C, v);
    for (int64_t k = 0; k < C; ++k) lin(static_cast<Eigen::Index>(r), k) = v[k];
  }
  for (size_t r = 0; r < m_quad.size(); ++r) {
    const CCxcPair& q = pairs[m_quad[r]];
    double a3[3], b3[3];
    const double* A = cxc::scaledLf(sensors.snsLf[q.a], C, scale, a3);
    const double* B = cxc::scaledLf(sensors.snsLf[q.b], C, scale, b3);
    // Each row expands A^T Q B. With A = (1, 2) and B = (3, 4) the xy factor is (4 + 6) / sqrt(2);
    // times the unknown sqrt(2) Qxy this gives 10 Qxy. The antisymmetric case gives (4 - 6) Qxy.
    for (int k = 0; k < U; ++k) {
      const int i = u[k].i, j = u[k].j;
      if (antisymmetric)
        quad(static_cast<Eigen::Index>(r), k) = (A[i] * B[j] - A[j] * B[i]) / kRoot2;
      else
        quad(static_cast<Eigen::Index>(r), k) = i == j ? A[i] * B[i] : (A[i] * B[j] + A[j] * B[i]) / kRoot2;
    }
  }
  Mat linPinv, quadPinv;
  if (!m_lin.empty() && !pseudoInverse(lin, linPinv)) return 0;
  if (!m_quad.empty() && !pseudoInverse(quad, quadPinv)) return 0;
  // Mat is row-major, so these flat copies have the row order that fitPairs indexes; a
  // column-major type would scramble them.
  m_linDesign.assign(lin.data(), lin.data() + lin.size());
  m_linPinv.assign(linPinv.data(), linPinv.data() + linPinv.size());
  m_quadDesign.assign(quad.data(), quad.data() + quad.size());
  m_quadPinv.assign(quadPinv.data(), quadPinv.data() + quadPinv.size());
  m_n = n;
  m_C = C;
  m_U = U;
  return 1;
}

namespace {

// The unknowns of one set of pairs (pairs: their places in measured and computed) by its
// pseudo-inverse (unknowns x pairs), and the pairs' values those unknowns give by its design
// (pairs x unknowns).
template <class Index>
void fitPairs(const std::vector<Index>& pairs, const std::vector<double>& pinv, const std::vector<double>& design,
              int64_t unknowns, const double* measured, double* solved, double* computed) {
  const int64_t n = static_cast<int64_t>(pairs.size());
  for (int64_t k = 0; k < unknowns; ++k) {
    const double* row = pinv.data() + k * n;
    double s = 0.0;
    // The pair list maps row r to its place in the caller's full array, so linear and quadratic
    // pairs can be interleaved there.
    for (int64_t r = 0; r < n; ++r) s += row[r] * measured[pairs[static_cast<size_t>(r)]];
    solved[k] = s;
  }
  // measured is no longer read from here on, so a set's computed values do not disturb its own
  // solution.
  for (int64_t r = 0; r < n; ++r) {
    const double* d = design.data() + r * unknowns;
    double s = 0.0;
    for (int64_t k = 0; k < unknowns; ++k) s += d[k] * solved[k];
    computed[pairs[static_cast<size_t>(r)]] = s;
  }
}

}  // namespace

void CCxcVoxelFit::solveLinear(const double* measured, double* computed, double* moment) const {
  // With fewer than three components the trailing entries stay 0.
  for (int k = 0; k < 3; ++k) moment[k] = 0.0;
  if (m_n < 1 || m_lin.empty()) return;
  fitPairs(m_lin, m_linPinv, m_linDesign, m_C, measured, moment, computed);
}

void CCxcVoxelFit::solveQuadratic(const double* measured, double* computed, double* cov) const {
  for (int k = 0; k < 6; ++k) cov[k] = 0.0;
  if (m_n < 1 || m_quad.empty()) return;
  double p[6] = {0, 0, 0, 0, 0, 0};
  fitPairs(m_quad, m_quadPinv, m_quadDesign, m_U, measured, p, computed);
  Unknown u[6];
  unknowns(m_C, u, m_anti);
  for (int64_t k = 0; k < m_U; ++k) {
    const int i = u[k].i, j = u[k].j;
    // Undoes the sqrt(2) carried by off-diagonal unknowns: a solved 2.83 is stored as about 2.
    cov[covSlot(i, j)] = i == j ? p[k] : p[k] / kRoot2;
  }
}

void CCxcVoxelFit::solve(const double* measured, double* computed, double* moment, double* cov) const {
  solveLinear(measured, computed, moment);
  solveQuadratic(measured, computed, cov);
  // Any linear pair already determines the moment, which the eigenvector must not overwrite. An
  // antisymmetric Q has no such dipole form, so its moment stays 0.
  if (m_n < 1 || !m_lin.empty() || m_quad.empty() || m_anti) return;
  // A single dipole's products give Q = m m^T: its strongest eigenvector, scaled.
  Eigen::Matrix3d Q;
  Q << cov[0], cov[3], cov[4], cov[3], cov[1], cov[5], cov[4], cov[5], cov[2];
  Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d> eig(Q);
  // Eigen sorts these eigenvalues in increasing order, so index 2 is the largest.
  const double lambda = eig.eigenvalues()(2);
  Eigen::Vector3d v = eig.eigenvectors().col(2);
  Eigen::Index big = 0;
  v.cwiseAbs().maxCoeff(&big);
  // m and -m give the same Q and the solver's sign is arbitrary; making the largest component
  // positive gives a repeatable orientation, not a measured polarity.
  if (v(big) < 0.0) v = -v;
  // Q = diag(4, 0, 0) gives the moment (2, 0, 0). Noise can leave no positive eigenvalue, and the
  // moment is then 0.
  const double scale = lambda > 0.0 ? std::sqrt(lambda) : 0.0;
  for (int k = 0; k < 3; ++k) moment[k] = scale * v(k);
}
