// The Infomax training and the run around it: means, sphering (2 V D^-1/2 V^T), training, sign
// normalisation, sorting by back-projected variance, unmixing and mixing matrices.
#include "analysis/ica_process_bin/IcaInfomax.h"

#include <cblas.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <numeric>

namespace {

constexpr int kMaxSteps = 512;
constexpr double kAnnealStep = 0.9;
constexpr double kAnnealDegrees = 60.0;
constexpr double kStopChange = 1e-6;
constexpr double kMaxWeight = 1e8;
constexpr double kBlowUp = 1e9;
constexpr double kRestartFactor = 0.9;
constexpr double kBlowUpFactor = 0.8;
constexpr double kDegrees = 57.29577951308232;
// The extended rule's settings, MNE's defaults.
constexpr int kKurtSize = 6000;
constexpr double kExtMomentum = 0.5;
constexpr double kSignsBias = 0.02;
constexpr int kSignCountThreshold = 25;
constexpr double kSignCountStep = 2.0;
constexpr int kSubGaussians = 1;

// e^x for x <= 0 to a few ulps, in operations the compiler can vectorise (no calls, no
// conversions to integers): x = k ln 2 + r with |r| <= ln 2 / 2, e^r by its Taylor series to
// r^13, and 2^k built in the exponent bits from the rounded k held in a double's low bits.
inline double expNonPositive(double x) {
  x = std::max(x, -700.0);
  const double shift = 6755399441055744.0;  // 1.5 * 2^52: x / ln 2 + shift holds round(x / ln 2)
  const double shifted = x * 1.4426950408889634 + shift;
  const double kd = shifted - shift;
  const double r = (x - kd * 6.93147180369123816490e-01) - kd * 1.90821492927058770002e-10;
  double p = 1.0 / 6227020800.0;
  p = p * r + 1.0 / 479001600.0;
  p = p * r + 1.0 / 39916800.0;
  p = p * r + 1.0 / 3628800.0;
  p = p * r + 1.0 / 362880.0;
  p = p * r + 1.0 / 40320.0;
  p = p * r + 1.0 / 5040.0;
  p = p * r + 1.0 / 720.0;
  p = p * r + 1.0 / 120.0;
  p = p * r + 1.0 / 24.0;
  p = p * r + 1.0 / 6.0;
  p = p * r + 0.5;
  p = p * r + 1.0;
  p = p * r + 1.0;
  uint64_t bits, shiftBits;
  std::memcpy(&bits, &shifted, sizeof bits);
  std::memcpy(&shiftBits, &shift, sizeof shiftBits);
  const uint64_t scaleBits = (bits - shiftBits + 1023) << 52;
  double scale;
  std::memcpy(&scale, &scaleBits, sizeof scale);
  return p * scale;
}

// Built for the machine's vector width at load time (AVX-512, AVX2 with FMA, else SSE2), so the
// element-wise passes run as wide as the processor allows; a machine always takes the same one.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define ICA_VECTOR_CLONES \
  __attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default"), optimize("O3")))
#else
#define ICA_VECTOR_CLONES
#endif

// One pass over a block of rows x n activations: u += bias (row-wise) and the nonlinearity of
// u. Logistic rule: y = 1 - 2 logistic(u) = -tanh(u / 2). Extended rule: y = signs t + u, the
// factor of the rule's single gradient product -(y^T u), with t = tanh(u) summed per column
// into sums (accumulated row after row).
ICA_VECTOR_CLONES void nonlinearityPass(int rows, int n, double* __restrict u, double* __restrict y,
                                        const double* __restrict bias, const double* __restrict signs,
                                        double* __restrict sums, bool extended) {
  for (int i = 0; i < n; ++i) sums[i] = 0.0;
  for (int k = 0; k < rows; ++k) {
    double* __restrict ur = u + static_cast<size_t>(k) * n;
    double* __restrict yr = y + static_cast<size_t>(k) * n;
    if (extended) {
      for (int i = 0; i < n; ++i) {
        const double v = ur[i] + bias[i];
        ur[i] = v;
        const double x = expNonPositive(-2.0 * std::fabs(v));
        const double t = std::copysign((1.0 - x) / (1.0 + x), v);
        sums[i] += t;
        yr[i] = signs[i] * t + v;
      }
    } else {
      for (int i = 0; i < n; ++i) {
        const double v = ur[i] + bias[i];
        ur[i] = v;
        const double x = expNonPositive(-std::fabs(v));
        yr[i] = -std::copysign((1.0 - x) / (1.0 + x), v);
      }
    }
  }
}

}  // namespace

void infomax::removeChannelMeans(int n, int64_t samples, double* data) {
  icalinalg::removeMeansSampleMajor(n, samples, data);
}

icalinalg::Status infomax::computeSphere(int n, int64_t samples, const double* data, icalinalg::Matrix& s) {
  return icalinalg::symmetricSphere(n, icalinalg::covarianceSampleMajor(n, samples, data), 2.0, s);
}

void infomax::sphereData(int n, int64_t samples, const double* data, const icalinalg::Matrix& s, double* out) {
  cblas_dgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, static_cast<int>(samples), n, n, 1.0, data, n, s.data(), n,
              0.0, out, n);
}

double infomax::sumStrided(int n, const double* x, int stride) {
  double sum = 0.0;
  if (n <= 0) return sum;
  if (stride != 1) {
    for (int i = 0; i < n; ++i) sum += x[static_cast<size_t>(i) * stride];
    return sum;
  }
  const int head = n % 6;
  int i = 0;
  for (; i < head; ++i) sum += x[i];
  for (; i < n; i += 6) sum += x[i] + x[i + 1] + x[i + 2] + x[i + 3] + x[i + 4] + x[i + 5];
  return sum;
}

void infomax::setIdentity(int n, icalinalg::Matrix& w) {
  w.assign(static_cast<size_t>(n) * n, 0.0);
  for (int i = 0; i < n; ++i) w[static_cast<size_t>(i) * n + i] = 1.0;
}

CIcaInfomax::~CIcaInfomax() = default;

void CIcaInfomax::releaseResults() {
  unmix.clear();
  mix.clear();
  acts.clear();
  components = channels = 0;
  samples = 0;
}

bool CIcaInfomax::trainWeights(int n, int64_t N, const double* z, std::vector<double>& w, std::vector<double>& bias) {
  using icalinalg::Matrix;
  const size_t nn = static_cast<size_t>(n) * n;
  const int block = static_cast<int>(std::sqrt(N / 3.0));
  double lrate = 0.015 / std::log(static_cast<double>(n));
  seedR250(static_cast<uint32_t>(calendarSeconds()));
  if (w.size() != nn) w.assign(nn, 0.0);
  if (std::all_of(w.begin(), w.end(), [](double v) { return v == 0.0; })) infomax::setIdentity(n, w);
  const Matrix start = w;
  Matrix old = w, delta(nn, 0.0), oldDelta(nn, 0.0), g(nn), wNext(nn);
  bias.assign(n, 0.0);
  std::vector<double> xb(static_cast<size_t>(block) * n), u(xb.size()), y(xb.size()), sums(n);
  std::vector<int64_t> perm(static_cast<size_t>(N)), picked(static_cast<size_t>(block));
  const size_t rowBytes = static_cast<size_t>(n) * sizeof(double);
  constexpr int kAhead = 8;
  double change = 0, oldChange = 0;
  bool blowUp = false;
  int step = 0;

  std::vector<double> signs(n, 1.0), oldSigns(n, 0.0), oldKurt(n, 0.0);
  int extBlocks = 1, signCount = 0;
  int64_t blockNo = 1;
  auto resetSigns = [&] {
    std::fill(signs.begin(), signs.end(), 1.0);
    for (int k = 0; k < std::min(kSubGaussians, n); ++k) signs[k] = -1.0;
    std::fill(oldSigns.begin(), oldSigns.end(), 0.0);
  };
  resetSigns();
  const int64_t kurtRows = std::min<int64_t>(kKurtSize, N);
  std::vector<double> kx, ku;
  if (extended) {
    kx.resize(static_cast<size_t>(kurtRows) * n);
    ku.resize(kx.size());
  }

  while (step < kMaxSteps) {
    if (stop && stop->load()) return false;
    std::iota(perm.begin(), perm.end(), int64_t{0});
    for (int64_t t = 0; t < N - block; t += block) {
      // The block's samples, drawn without replacement, then gathered into one contiguous
      // block; the rows lie anywhere in z, so each is fetched a few rows ahead of its copy.
      int64_t pool = N - t;
      for (int k = 0; k < block; ++k) {
        const uint32_t r = nextR250();
        const int64_t j = static_cast<int64_t>(r % static_cast<uint64_t>(pool));
        picked[k] = perm[j];
        perm[j] = perm[pool - 1];
        --pool;
      }
      for (int k = 0; k < block; ++k) {
        if (k + kAhead < block) {
          const char* next = reinterpret_cast<const char*>(z + picked[k + kAhead] * n);
          for (size_t b = 0; b < rowBytes; b += 64) __builtin_prefetch(next + b);
        }
        std::memcpy(xb.data() + static_cast<size_t>(k) * n, z + picked[k] * n, rowBytes);
      }
      // u = x W^T + b: one product for the whole block, the bias added in the pass after it.
      cblas_dgemm(CblasRowMajor, CblasNoTrans, CblasTrans, block, n, n, 1.0, xb.data(), n, w.data(), n, 0.0, u.data(), n);
      nonlinearityPass(block, n, u.data(), y.data(), bias.data(), signs.data(), sums.data(), extended);
      if (!extended)
        for (int i = 0; i < n; ++i) sums[i] = infomax::sumStrided(block, y.data() + i, n);
      // Logistic: G = B I + y^T u. Extended: G = B I - diag(signs) tanh(u)^T u - u^T u, one
      // product of (signs tanh(u) + u)^T u.
      cblas_dgemm(CblasRowMajor, CblasTrans, CblasNoTrans, n, n, block, extended ? -1.0 : 1.0, y.data(), n, u.data(), n,
                  0.0, g.data(), n);
      for (int i = 0; i < n; ++i) g[static_cast<size_t>(i) * n + i] += block;
      wNext = w;
      cblas_dgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, n, n, n, lrate, g.data(), n, w.data(), n, 1.0, wNext.data(), n);
      w.swap(wNext);
      for (int i = 0; i < n; ++i) bias[i] += lrate * (extended ? -2.0 * sums[i] : sums[i]);
      if (extended && extBlocks > 0 && blockNo % extBlocks == 0) {
        // Kurtosis of the activations on drawn samples gives each component's rule.
        for (int64_t k = 0; k < kurtRows; ++k) {
          const int64_t row = kurtRows < N ? static_cast<int64_t>(nextR250() % static_cast<uint64_t>(N - 1)) : k;
          std::copy_n(z + row * n, n, kx.data() + k * n);
        }
        cblas_dgemm(CblasRowMajor, CblasNoTrans, CblasTrans, static_cast<int>(kurtRows), n, n, 1.0, kx.data(), n,
                    w.data(), n, 0.0, ku.data(), n);
        int differ = 0;
        for (int i = 0; i < n; ++i) {
          double mean = 0;
          for (int64_t k = 0; k < kurtRows; ++k) mean += ku[k * n + i];
          mean /= kurtRows;
          double m2 = 0, m4 = 0;
          for (int64_t k = 0; k < kurtRows; ++k) {
            const double d = ku[k * n + i] - mean, d2 = d * d;
            m2 += d2;
            m4 += d2 * d2;
          }
          m2 /= kurtRows;
          m4 /= kurtRows;
          double kurt = m2 > 0 ? m4 / (m2 * m2) - 3.0 : 0.0;
          kurt = kExtMomentum * oldKurt[i] + (1.0 - kExtMomentum) * kurt;
          oldKurt[i] = kurt;
          const double v = kurt + kSignsBias;
          signs[i] = v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0);
          if (signs[i] != oldSigns[i]) ++differ;
        }
        signCount = differ == 0 ? signCount + 1 : 0;
        oldSigns = signs;
        if (signCount >= kSignCountThreshold) {
          extBlocks = static_cast<int>(extBlocks * kSignCountStep);
          signCount = 0;
        }
      }
      ++blockNo;
      const size_t big = cblas_idamax(static_cast<int>(nn), w.data(), 1);
      if (!(std::fabs(w[big]) <= kMaxWeight)) {
        blowUp = true;
        break;
      }
    }
    double angle = 0;
    if (blowUp) {
      step = 0;
      lrate *= kRestartFactor;
      w = start;
      std::fill(bias.begin(), bias.end(), 0.0);
      std::fill(delta.begin(), delta.end(), 0.0);
      std::fill(oldDelta.begin(), oldDelta.end(), 0.0);
      blowUp = false;
      change = kStopChange;
      blockNo = 1;
      extBlocks = 1;
      resetSigns();
    } else {
      ++step;
      change = 0;
      for (size_t e = 0; e < nn; ++e) {
        delta[e] = w[e] - old[e];
        change += delta[e] * delta[e];
      }
      if (step > 2) {
        double dot = 0;
        for (size_t e = 0; e < nn; ++e) dot += delta[e] * oldDelta[e];
        angle = std::acos(std::clamp(dot / std::sqrt(change * oldChange), -1.0, 1.0));
      }
    }
    old = w;
    if (angle * kDegrees > kAnnealDegrees) {
      lrate *= kAnnealStep;
      oldDelta = delta;
      oldChange = change;
    } else if (step == 1) {
      oldDelta = delta;
      oldChange = change;
    }
    steps = step;
    if (step > 2 && change < kStopChange)
      step = kMaxSteps;
    else if (change > kBlowUp)
      lrate *= kBlowUpFactor;
  }
  return true;
}

int CIcaInfomax::runIca(double* data, int n, int N) {
  using icalinalg::Matrix;
  using icalinalg::Status;
  releaseResults();
  result = failed;
  if (!data) return 0;
  struct Free {
    double* p;
    ~Free() { std::free(p); }
  } owned{data};
  if (n < 2 || N < 4) return 0;
  try {
    infomax::removeChannelMeans(n, N, data);
    Matrix s;
    const Status st = infomax::computeSphere(n, N, data, s);
    // Dependent channels are refused: their sphere, unchecked, stores non-finite results as a success.
    if (st == Status::rankDeficient) {
      result = rankDeficient;
      return 0;
    }
    if (st != Status::ok) return 0;
    // z = x S (S symmetric): every sample's sphered values.
    std::vector<double> z(static_cast<size_t>(N) * n);
    infomax::sphereData(n, N, data, s, z.data());
    std::free(owned.p);
    owned.p = nullptr;
    std::vector<double> w, bias;
    if (!trainWeights(n, N, z.data(), w, bias)) {
      result = stopped;
      return 0;
    }
    if (icalinalg::finishDecomposition(n, N, w, s, z.data(), unmix, mix, acts, progressOut) != Status::ok) {
      releaseResults();
      return 0;
    }
    components = channels = n;
    samples = N;
    result = done;
    return 1;
  } catch (const std::bad_alloc&) {
    releaseResults();
    return 0;
  }
}
