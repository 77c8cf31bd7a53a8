// Cross-spectra, unit-gain beamformers and the parallel loop of the virtual spectrum maker.
#include "virtual_sensors/virtual_sensor_maker_spectrum/VirtSpctmBeamFilter.h"

#include "virtual_sensors/virtual_sensor_maker_spectrum/MEGMakerVirtChnlSpctm.h"

#include <Eigen/Dense>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <mutex>
#include <thread>

namespace virtspctm {

// Threads draw indexes from one shared counter, and the calling thread works beside n - 1 helpers.
// The call returns after the joins, so body may refer to the caller's locals, but it must tolerate
// running for several indexes at once and in no fixed order.
void parallelFor(int64_t count, int threads, const std::function<void(int64_t)>& body) {
  if (count <= 0) return;
  // hardware_concurrency may answer 0 when the count is unknown; the clamp turns that into 1. It
  // also avoids idle threads: 8 threads for 3 items become 3.
  int n = threads > 0 ? threads : static_cast<int>(std::thread::hardware_concurrency());
  n = static_cast<int>(std::clamp<int64_t>(n, 1, count));
  if (n == 1) {
    for (int64_t i = 0; i < count; ++i) body(i);
    return;
  }
  std::atomic<int64_t> next{0};
  std::mutex failedLock;
  std::exception_ptr failed;
  auto work = [&] {
    try {
      for (int64_t i; (i = next.fetch_add(1)) < count;) body(i);
    } catch (...) {
      // The other threads run out of indexes at once; the first failure goes to the caller.
      next.store(count);
      std::lock_guard<std::mutex> hold(failedLock);
      if (!failed) failed = std::current_exception();
    }
  };
  std::vector<std::thread> pool;
  pool.reserve(static_cast<size_t>(n - 1));
  for (int k = 1; k < n; ++k) pool.emplace_back(work);
  work();
  // Joining comes before reading `failed`: once the helpers have ended, it can be read without the
  // lock.
  for (auto& t : pool) t.join();
  if (failed) std::rethrow_exception(failed);
}

// Frequencies are worked on in parallel blocks, and each block writes its own n x n slices of
// `out`, so no lock is needed. The tables carry no row count, so the caller must make sure that
// rows t0 to t0 + nt - 1 exist.
bool windowCrossSpectra(const double* const* re, const double* const* im, int n, const int64_t* rowLength, int64_t t0,
                        int64_t nt, int64_t f0, int64_t nf, std::vector<double>& out, int threads) {
  if (!re || !im || !rowLength || n < 1 || nt < 1 || nf < 1 || t0 < 0 || f0 < 0) return false;
  for (int i = 0; i < n; ++i)
    if (!re[i] || !im[i] || f0 + nf > rowLength[i]) return false;
  out.assign(static_cast<size_t>(nf) * n * n, 0.0);
  const double scale = 1.0 / static_cast<double>(nt);
  // Frequencies in blocks of 8: a block's values of a time point share a cache line, so the
  // tables are read about once per block rather than once per frequency.
  constexpr int64_t kBlock = 8;
  // Rounded up so that a remainder gets its own block: 10 frequencies make 2 blocks, the second
  // with fCount 2.
  const int64_t blocks = (nf + kBlock - 1) / kBlock;
  parallelFor(blocks, threads, [&](int64_t blk) {
    const int64_t fFirst = blk * kBlock;
    const int64_t fCount = std::min(kBlock, nf - fFirst);
    // One matrix of time points by channels per frequency of the block, so that a cross-spectrum
    // becomes a plain matrix product.
    std::vector<Eigen::MatrixXd> zr(static_cast<size_t>(fCount), Eigen::MatrixXd(nt, n));
    std::vector<Eigen::MatrixXd> zi(static_cast<size_t>(fCount), Eigen::MatrixXd(nt, n));
    for (int i = 0; i < n; ++i)
      for (int64_t t = 0; t < nt; ++t) {
        // Offset of the block's first frequency in the row of time t0 + t. With rowLength 100, t0
        // = 2, t = 1, f0 = 5 and the second block it is 3 * 100 + 5 + 8 = 313.
        const int64_t at = (t0 + t) * rowLength[i] + f0 + fFirst;
        for (int64_t k = 0; k < fCount; ++k) {
          zr[static_cast<size_t>(k)](t, i) = re[i][at + k];
          zi[static_cast<size_t>(k)](t, i) = im[i][at + k];
        }
      }
    for (int64_t k = 0; k < fCount; ++k) {
      Eigen::Map<Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>> c(
          out.data() + static_cast<size_t>(fFirst + k) * n * n, n, n);
      // The symmetric product once, its lower half copied up.
      Eigen::MatrixXd sum = Eigen::MatrixXd::Zero(n, n);
      // With the transpose as its argument, rankUpdate adds scale * zr^T zr, the sum over time for
      // each channel pair; the next line adds the imaginary part to the same sum.
      sum.selfadjointView<Eigen::Lower>().rankUpdate(zr[static_cast<size_t>(k)].transpose(), scale);
      sum.selfadjointView<Eigen::Lower>().rankUpdate(zi[static_cast<size_t>(k)].transpose(), scale);
      c = sum.selfadjointView<Eigen::Lower>();
    }
  });
  return true;
}

// Adds to the output rows, so the caller must set them to zero before the first call. Calls with
// separate row ranges touch separate rows. The __restrict pointers require that the outputs don't
// overlap the inputs.
void accumulateEstimate(const double* w, int64_t beam, const double* const* re, const double* const* im,
                        const int64_t* rowLength, int64_t tOffset, int64_t f0, int64_t nf, int64_t rowFirst,
                        int64_t rowEnd, double** outR, double** outI) {
  // Four channels per pass over an output row, so that each row is loaded and stored once for
  // four products rather than for one.
  constexpr int64_t kWay = 4;
  // The weights come frequency by frequency; here they are laid out channel by channel, so that
  // the inner loop reads them in sequence. With nf = 3, the third channel of a pass starts at
  // wb[6].
  std::vector<double> wb(static_cast<size_t>(nf * kWay));
  for (int64_t b0 = 0; b0 < beam; b0 += kWay) {
    // A beam of 6 takes two passes, the second with ways = 2 and zero weights in its last two
    // places.
    const int64_t ways = std::min(kWay, beam - b0);
    for (int64_t f = 0; f < nf; ++f)
      for (int64_t q = 0; q < kWay; ++q) wb[static_cast<size_t>(q * nf + f)] = q < ways ? w[f * beam + b0 + q] : 0.0;
    const double* __restrict w0 = wb.data();
    const double* __restrict w1 = w0 + nf;
    const double* __restrict w2 = w1 + nf;
    const double* __restrict w3 = w2 + nf;
    for (int64_t k = rowFirst; k < rowEnd; ++k) {
      // Channels past the beam's end stand in with the first one and a weight of 0.
      const double* zr[kWay];
      const double* zi[kWay];
      for (int64_t q = 0; q < kWay; ++q) {
        const int64_t b = q < ways ? b0 + q : b0;
        const int64_t at = (tOffset + k) * rowLength[b] + f0;
        zr[q] = re[b] + at;
        zi[q] = im[b] + at;
      }
      const double* __restrict r0 = zr[0];
      const double* __restrict r1 = zr[1];
      const double* __restrict r2 = zr[2];
      const double* __restrict r3 = zr[3];
      const double* __restrict i0 = zi[0];
      const double* __restrict i1 = zi[1];
      const double* __restrict i2 = zi[2];
      const double* __restrict i3 = zi[3];
      double* __restrict yr = outR[k];
      double* __restrict yi = outI[k];
      for (int64_t f = 0; f < nf; ++f) {
        yr[f] += w0[f] * r0[f] + w1[f] * r1[f] + w2[f] * r2[f] + w3[f] * r3[f];
        yi[f] += w0[f] * i0[f] + w1[f] * i1[f] + w2[f] * i2[f] + w3[f] * i3[f];
      }
    }
  }
}

namespace {

bool finite(const Eigen::MatrixXd& m) { return m.allFinite(); }

}  // namespace

// Builds the regularised matrix of the beam's channels, solves it against the lead fields and
// inverts the small comps x comps denominator through its eigenvectors. `filter` and `power` are
// written only on success; `power`, which may be null, receives that inverse.
int beamFilter(const double* g, int beam, int comps, const double* csd, int n, const int64_t* rows, double reg,
               std::vector<double>& filter, std::vector<double>* power) {
  if (!g || !csd || !rows || beam < 2 || comps < 1 || comps > 3) return kVoxelNoBeam;
  Eigen::MatrixXd c(beam, beam), lf(beam, comps);
  for (int i = 0; i < beam; ++i)
    if (rows[i] < 0 || rows[i] >= n) return kVoxelNoBeam;
  // Column j of the beam's part is row rows[j] of the symmetric matrix, read along the row.
  for (int j = 0; j < beam; ++j) {
    const double* from = csd + static_cast<size_t>(rows[j]) * n;
    double* to = c.data() + static_cast<size_t>(j) * beam;
    for (int i = 0; i < beam; ++i) to[i] = from[rows[i]];
    for (int k = 0; k < comps; ++k) lf(j, k) = g[static_cast<size_t>(j) * comps + k];
  }
  // Bad input is caught here, before the factorisation and the eigenvalue solver see it.
  if (!finite(c) || !finite(lf)) return kVoxelNoFilter;
  // The load is reg times the mean of the diagonal: a trace of 6 over 3 channels with reg 0.1
  // gives 0.2. The negated test also refuses NaN, along with a zero matrix or a reg of 0.
  const double load = reg * c.trace() / beam;
  if (!(load > 0.0)) return kVoxelNoFilter;
  c.diagonal().array() += load;
  Eigen::LLT<Eigen::MatrixXd> llt(c);
  if (llt.info() != Eigen::Success) return kVoxelNoFilter;
  const Eigen::MatrixXd cig = llt.solve(lf);  // Ci G
  Eigen::MatrixXd a = lf.transpose() * cig;   // G^T Ci G
  // Rounding can leave the product slightly asymmetric, and the eigenvalue solver reads just one
  // triangle of it.
  a = 0.5 * (a + a.transpose());
  Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> eig(a);
  if (eig.info() != Eigen::Success) return kVoxelNoFilter;
  const int rank = comps == 3 ? 2 : comps;
  const Eigen::VectorXd e = eig.eigenvalues();  // ascending
  const double largest = e(comps - 1);
  if (!(largest > 0.0)) return kVoxelNoFilter;
  Eigen::MatrixXd inv = Eigen::MatrixXd::Zero(comps, comps);
  // Eigenvalues ascend, so for 3 components the loop takes k = 1 and 2 and leaves out the
  // smallest. A kept value that is tiny beside the largest would blow up in the division, so it
  // ends the attempt.
  for (int k = comps - rank; k < comps; ++k) {
    if (!(e(k) > largest * 1e-12)) return kVoxelNoFilter;
    inv += eig.eigenvectors().col(k) * eig.eigenvectors().col(k).transpose() / e(k);
  }
  // Ci is symmetric, so the transpose of Ci G is G^T Ci and no second solve is needed.
  const Eigen::MatrixXd w = inv * cig.transpose();  // comps x beam
  if (!finite(w)) return kVoxelNoFilter;
  filter.resize(static_cast<size_t>(comps) * beam);
  Eigen::Map<Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>>(filter.data(), comps, beam) = w;
  if (power) {
    power->resize(static_cast<size_t>(comps) * comps);
    Eigen::Map<Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>>(power->data(), comps, comps) =
        inv;
  }
  return kVoxelDone;
}

// Reduces the vector filter to one weight per channel along a single orientation. On any failure
// `weights` and `orientation` keep their old contents.
int beamWeights(const double* g, int beam, int comps, const double* csd, int n, const int64_t* rows, double reg,
                const double* dir, double* weights, double* orientation) {
  std::vector<double> filter, power;
  const int status = beamFilter(g, beam, comps, csd, n, rows, reg, filter, &power);
  if (status != kVoxelDone) return status;
  const Eigen::MatrixXd p =
      Eigen::Map<const Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>>(power.data(), comps, comps);
  // The direction dropped by beamFilter has power 0 and therefore comes first in ascending order;
  // the sensed plane is the last two columns, and the strongest direction is the last one.
  Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> eig(p);
  if (eig.info() != Eigen::Success) return kVoxelNoFilter;
  Eigen::VectorXd d = Eigen::VectorXd::Zero(comps);
  // A direction counts only with 3 components, and a zero vector means none was given.
  const bool given = dir && comps == 3 && (dir[0] != 0.0 || dir[1] != 0.0 || dir[2] != 0.0);
  if (given) {
    for (int k = 0; k < 3; ++k) d(k) = dir[k];
    const double norm = d.norm();
    if (!std::isfinite(norm) || norm <= 0.0) return kVoxelBadDirection;
    d /= norm;
    // A unit moment along d must reach the sensed plane (the power's non-zero eigenvectors).
    const Eigen::VectorXd along = eig.eigenvectors().rightCols(comps == 3 ? 2 : comps).transpose() * d;
    if (along.norm() < 1e-6) return kVoxelBadDirection;
  } else {
    d = eig.eigenvectors().col(comps - 1);
    Eigen::Index big = 0;
    d.cwiseAbs().maxCoeff(&big);
    // The sign of an eigenvector is arbitrary; fixing it makes the result repeatable. (0.1, -0.9,
    // 0.4) becomes (-0.1, 0.9, -0.4).
    if (d(big) < 0) d = -d;
  }
  for (int k = 0; k < comps; ++k) orientation[k] = d(k);
  for (int b = 0; b < beam; ++b) {
    double s = 0.0;
    for (int k = 0; k < comps; ++k) s += filter[static_cast<size_t>(k) * beam + b] * d(k);
    weights[b] = s;
  }
  return kVoxelDone;
}

}  // namespace virtspctm
