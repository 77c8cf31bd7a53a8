// Wavelet coefficients by direct sums over the symmetric half kernels or by overlap-save FFT
// blocks with the kernels' spectra kept between records.
#include "dsp/transforms/CwtCorrelator.h"

#include "dsp/transforms/FourierPlan.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Bytes that the FFT method may hold (kernel spectra, block coefficients, work); beyond it the
// direct sums, which need almost nothing, take over.
constexpr double kFftBudget = 512.0 * 1024 * 1024;
// Coefficients handed out per block by the direct sums.
constexpr INT64 kDirectBlockValues = 1 << 16;

// sum a[i] b[i] over n values with four partial sums.
double dot(const double* a, const double* b, INT64 n) {
  double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
  INT64 i = 0;
  for (; i + 4 <= n; i += 4) {
    s0 += a[i] * b[i];
    s1 += a[i + 1] * b[i + 1];
    s2 += a[i + 2] * b[i + 2];
    s3 += a[i + 3] * b[i + 3];
  }
  for (; i < n; ++i) s0 += a[i] * b[i];
  return (s0 + s1) + (s2 + s3);
}

double log2Of(INT64 n) { return std::log2(static_cast<double>(std::max<INT64>(n, 2))); }

}  // namespace

struct CCwtCorrelator::Impl {
  int method = 0;
  // The walk.
  const double* x = nullptr;
  INT64 n = 0;
  const double* const* R = nullptr;
  const double* const* I = nullptr;
  const INT64* taps = nullptr;
  INT64 F = 0, K = 0, first = 0, count = 0, stride = 1;
  INT64 nextJ = 0;
  bool fft = false;
  INT64 blockPositions = 0;  // positions per block
  std::vector<double> re, im;
  // Direct sums: x[p + k] + x[p - k] and x[p - k] - x[p + k] for k = 1 .. K-1.
  std::vector<double> sums, diffs;
  // FFT blocks of length L and the spectra (scaled by 1 / L) of the kernels they were made from:
  // L real values per frequency and the imaginary part that all its bins share.
  INT64 L = 0;
  CRealFourierPlan realPlan;
  CFourierPlan plan;
  std::vector<double> y, Y, Z;
  std::vector<double> spectra, spectraIm;
  INT64 spectraL = 0;
  std::vector<double> keptR, keptI;

  bool kernelsKept() const;
  bool makeSpectra();
  void directBlock(INT64 j0, INT64 m);
  void fftBlock(INT64 j0, INT64 m);
};

CCwtCorrelator::CCwtCorrelator() : m_impl(std::make_unique<Impl>()) {}
CCwtCorrelator::~CCwtCorrelator() = default;

void CCwtCorrelator::setMethod(int method) { m_impl->method = method; }
bool CCwtCorrelator::usesFft() const { return m_impl->fft; }

bool CCwtCorrelator::Impl::kernelsKept() const {
  if (spectraL != L || keptR.size() != static_cast<size_t>(F * K)) return false;
  for (INT64 f = 0; f < F; ++f) {
    if (std::memcmp(&keptR[f * K], R[f], static_cast<size_t>(K) * sizeof(double)) != 0 ||
        std::memcmp(&keptI[f * K], I[f], static_cast<size_t>(K) * sizeof(double)) != 0)
      return false;
  }
  return true;
}

// The spectrum of h_f(m) = conj(g_f(-m)), the kernel that turns the correlation into a circular
// convolution: h(0) = R[0] - i I[0], h(k) = R[k] + i I[k], h(L - k) = R[k] - i I[k]. Its even
// real part and its odd imaginary part beyond 0 both have real spectra; -i I[0] adds the same
// imaginary value to every bin. So a real spectrum and one constant hold it exactly.
bool CCwtCorrelator::Impl::makeSpectra() {
  if (kernelsKept()) return true;
  spectraL = 0;
  spectra.assign(static_cast<size_t>(F * L), 0.0);
  spectraIm.assign(static_cast<size_t>(F), 0.0);
  keptR.resize(static_cast<size_t>(F * K));
  keptI.resize(static_cast<size_t>(F * K));
  const double scale = 1.0 / static_cast<double>(L);
  for (INT64 f = 0; f < F; ++f) {
    double* h = Z.data();
    std::fill(Z.begin(), Z.end(), 0.0);
    h[0] = R[f][0];
    for (INT64 k = 1; k < K; ++k) {
      h[2 * k] = R[f][k];
      h[2 * k + 1] = I[f][k];
      h[2 * (L - k)] = R[f][k];
      h[2 * (L - k) + 1] = -I[f][k];
    }
    plan.forward(h);
    double* H = &spectra[static_cast<size_t>(f * L)];
    for (INT64 m = 0; m < L; ++m) H[m] = h[2 * m] * scale;
    spectraIm[f] = -I[f][0] * scale;
    std::memcpy(&keptR[f * K], R[f], static_cast<size_t>(K) * sizeof(double));
    std::memcpy(&keptI[f * K], I[f], static_cast<size_t>(K) * sizeof(double));
  }
  spectraL = L;
  return true;
}

bool CCwtCorrelator::begin(const double* x, INT64 n, const double* const* R, const double* const* I, INT64 freqs,
                           INT64 K, INT64 first, INT64 count, INT64 stride, const INT64* taps) {
  Impl& s = *m_impl;
  s.x = x;
  s.n = n;
  s.R = R;
  s.I = I;
  s.taps = taps;
  s.F = freqs;
  s.K = K;
  s.first = first;
  s.count = std::max<INT64>(count, 0);
  s.stride = std::max<INT64>(stride, 1);
  s.nextJ = 0;
  s.fft = false;
  if (s.count == 0 || freqs < 1 || K < 1) return true;
  try {
    // FFT blocks: a block of positions spanning `span` samples reads span + 2K - 2 samples and
    // needs K - 1 zeros behind them, so that the wrap-around of the circular convolution only
    // ever meets zeros.
    const INT64 last = first + (s.count - 1) * s.stride;
    const INT64 read = std::min(last + K - 1, n - 1) - std::max<INT64>(first - K + 1, 0) + 1;
    const INT64 whole = fourier::smoothSizeAtLeast(std::max(read + K - 1, 2 * K - 1));
    const INT64 target = fourier::smoothSizeAtLeast(std::max<INT64>(8 * (3 * K - 2), 8192));
    INT64 L = whole <= target ? whole : target;
    INT64 span = whole <= target ? last - first + 1 : L - 3 * K + 3;
    const INT64 perBlock = std::max<INT64>(1, (span - 1) / s.stride + 1);
    const INT64 blocks = (s.count + perBlock - 1) / perBlock;
    const double fftBytes = 8.0 * (static_cast<double>(freqs) * static_cast<double>(L) +
                                   2.0 * static_cast<double>(perBlock) * static_cast<double>(freqs) + 6.0 * L);
    // Multiply-adds of the direct sums against the transforms (about 2.5 L log2 L for a complex
    // one of length L): a real one and one complex one per frequency for every block, and the
    // kernels' spectra when they are not kept.
    double tapSum = static_cast<double>(freqs) * static_cast<double>(K);
    if (taps) {
      tapSum = 0;
      for (INT64 f = 0; f < freqs; ++f) tapSum += static_cast<double>(std::clamp<INT64>(taps[f], 1, K));
    }
    const double direct = static_cast<double>(s.count) * (2.0 * tapSum + 2.0 * static_cast<double>(K));
    const double fftLen = 2.5 * static_cast<double>(L) * log2Of(L);
    double viaFft = static_cast<double>(blocks) * (0.6 * fftLen + freqs * (fftLen + 4.0 * L));
    if (s.spectraL != L) viaFft += freqs * fftLen;
    bool useFft = s.method == 2 || (s.method == 0 && viaFft < direct);
    if (useFft && (fftBytes > kFftBudget || span < 1)) useFft = s.method == 2 && span >= 1;
    if (useFft) {
      if (!s.plan.init(L) || !s.realPlan.init(L)) {
        useFft = false;
      } else {
        s.L = L;
        s.y.assign(static_cast<size_t>(L), 0.0);
        s.Y.assign(static_cast<size_t>(2 * (L / 2 + 1)), 0.0);
        s.Z.assign(static_cast<size_t>(2 * L), 0.0);
        s.makeSpectra();
        s.blockPositions = perBlock;
      }
    }
    if (!useFft) {
      s.blockPositions = std::max<INT64>(1, std::min(s.count, kDirectBlockValues / freqs));
      s.sums.assign(static_cast<size_t>(K), 0.0);
      s.diffs.assign(static_cast<size_t>(K), 0.0);
    }
    s.fft = useFft;
    s.re.assign(static_cast<size_t>(s.blockPositions * freqs), 0.0);
    s.im.assign(static_cast<size_t>(s.blockPositions * freqs), 0.0);
  } catch (const std::bad_alloc&) {
    s.count = 0;
    s.spectra.clear();
    s.spectraIm.clear();
    s.spectraL = 0;
    return false;
  }
  return true;
}

bool CCwtCorrelator::next(INT64& j, INT64& count, const double*& re, const double*& im) {
  Impl& s = *m_impl;
  if (s.nextJ >= s.count) return false;
  j = s.nextJ;
  count = std::min(s.blockPositions, s.count - j);
  if (s.fft)
    s.fftBlock(j, count);
  else
    s.directBlock(j, count);
  s.nextJ += count;
  re = s.re.data();
  im = s.im.data();
  return true;
}

void CCwtCorrelator::Impl::directBlock(INT64 j0, INT64 m) {
  const INT64 taps = K - 1;
  for (INT64 i = 0; i < m; ++i) {
    const INT64 p = first + (j0 + i) * stride;
    if (p >= taps && p + taps < n) {
      for (INT64 k = 1; k <= taps; ++k) {
        sums[k - 1] = x[p + k] + x[p - k];
        diffs[k - 1] = x[p - k] - x[p + k];
      }
    } else {
      for (INT64 k = 1; k <= taps; ++k) {
        const double ahead = p + k < n ? x[p + k] : 0.0;
        const double behind = p - k >= 0 ? x[p - k] : 0.0;
        sums[k - 1] = ahead + behind;
        diffs[k - 1] = behind - ahead;
      }
    }
    const double centre = x[p];
    for (INT64 f = 0; f < F; ++f) {
      const INT64 own = this->taps ? std::clamp<INT64>(this->taps[f], 1, K) - 1 : taps;
      re[f * m + i] = centre * R[f][0] + dot(sums.data(), R[f] + 1, own);
      im[f * m + i] = dot(diffs.data(), I[f] + 1, own) - centre * I[f][0];
    }
  }
}

void CCwtCorrelator::Impl::fftBlock(INT64 j0, INT64 m) {
  const INT64 pa = first + j0 * stride;
  const INT64 pb = first + (j0 + m - 1) * stride;
  const INT64 s0 = std::max<INT64>(pa - K + 1, 0);
  const INT64 s1 = std::min(pb + K - 1, n - 1);
  const INT64 S = s1 - s0 + 1;
  std::copy(x + s0, x + s1 + 1, y.begin());
  std::fill(y.begin() + S, y.end(), 0.0);
  realPlan.forward(y.data(), Y.data());
  const INT64 half = L / 2;
  for (INT64 f = 0; f < F; ++f) {
    const double* h = &spectra[static_cast<size_t>(f * L)];
    const double d = spectraIm[f];
    for (INT64 k = 0; k <= half; ++k) {
      const double a = Y[2 * k], b = Y[2 * k + 1], c = h[k];
      Z[2 * k] = a * c - b * d;
      Z[2 * k + 1] = a * d + b * c;
    }
    // The upper bins of a real record are the conjugates of the lower ones.
    for (INT64 k = half + 1; k < L; ++k) {
      const double a = Y[2 * (L - k)], b = -Y[2 * (L - k) + 1], c = h[k];
      Z[2 * k] = a * c - b * d;
      Z[2 * k + 1] = a * d + b * c;
    }
    plan.backward(Z.data());
    double* outRe = &re[f * m];
    double* outIm = &im[f * m];
    const double* z = &Z[2 * (pa - s0)];
    for (INT64 i = 0; i < m; ++i) {
      outRe[i] = z[2 * i * stride];
      outIm[i] = z[2 * i * stride + 1];
    }
  }
}

void shiftNormalizeHalfKernels(double* const* R, double* const* I, INT64 freqs, INT64 K, const double* meanReal,
                               double* energyReal, double* energyImag, bool shiftMean, bool normalize) {
  for (INT64 f = 0; f < freqs; ++f) {
    double* re = R[f];
    double* im = I[f];
    if (shiftMean)
      for (INT64 k = 0; k < K; ++k) re[k] -= meanReal[f];
    double er = re[0] * re[0], ei = im[0] * im[0];
    for (INT64 k = 1; k < K; ++k) {
      er += 2 * re[k] * re[k];
      ei += 2 * im[k] * im[k];
    }
    energyReal[f] = er;
    energyImag[f] = ei;
    if (normalize) {
      for (INT64 k = 0; k < K; ++k) {
        re[k] = er != 0 ? re[k] / er : 0.0;
        im[k] = ei != 0 ? im[k] / ei : 0.0;
      }
    }
  }
}
