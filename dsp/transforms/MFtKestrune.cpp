// The FFT and DFT engines. FFT runs the engine's own radix-2 steps; the others compute through
// the transforms of FourierPlan.h, so that every size costs O(n log n). Every twiddle factor is
// exact to rounding.
#include "dsp/transforms/MFtKestrune.h"

#include "afx/MessageBox.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <utility>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr INT64 kLargestFftRequest = 629145600;

// The real and imaginary sums of one frequency (in units of pi per sample) over n samples,
// its cosine and sine stepped by rotation.
void singleFreqSums(const double* data, INT64 n, double freq, double& re, double& im) {
  const double theta = freq * kPi, ct = std::cos(theta), st = std::sin(theta);
  double c = 1, s = 0;
  for (INT64 k = 0; k < n; ++k) {
    re += data[k] * c;
    im += data[k] * s;
    const double c2 = c * ct + s * st;
    s = s * ct - c * st;
    c = c2;
  }
}

bool validType(TTransFormType type) { return type == tfForward || type == tfInverse; }

bool reserve(std::vector<double>& v, INT64 count) {
  try {
    v.resize(static_cast<size_t>(count));
    return true;
  } catch (const std::bad_alloc&) {
    v = std::vector<double>();
    return false;
  } catch (const std::length_error&) {
    v = std::vector<double>();
    return false;
  }
}

// The n bins of real data from its n / 2 + 1 lower bins (re, im pairs): scaled by 1 / n for a
// forward transform; an inverse transform of real data is the conjugate of the forward one.
void spreadRealSpectrum(const double* bins, INT64 n, TTransFormType type, double* outRe, double* outIm) {
  const double s = type == tfForward ? 1.0 / static_cast<double>(n) : 1.0;
  const double sign = type == tfForward ? 1.0 : -1.0;
  for (INT64 k = 0; k <= n / 2; ++k) {
    outRe[k] = bins[2 * k] * s;
    outIm[k] = sign * bins[2 * k + 1] * s;
  }
  for (INT64 k = n / 2 + 1; k < n; ++k) {
    outRe[k] = outRe[n - k];
    outIm[k] = -outIm[n - k];
  }
}

// The n bins of real data from its packed spectrum (packed[0] = X[0], packed[1] = X[n/2], then
// X[k] as pairs; n even), scaled as spreadRealSpectrum. Each step reads the packed values at or
// beyond the bins it writes, so outRe or outIm may be the packed array itself.
void unpackRealSpectrum(const double* packed, INT64 n, TTransFormType type, double* outRe, double* outIm) {
  const double s = type == tfForward ? 1.0 / static_cast<double>(n) : 1.0;
  const double sign = type == tfForward ? 1.0 : -1.0;
  const INT64 h = n / 2;
  const double dc = packed[0], nyquist = packed[1];
  for (INT64 k = 1; k < h; ++k) {
    const double re = packed[2 * k], im = packed[2 * k + 1];
    outRe[k] = re * s;
    outIm[k] = sign * im * s;
  }
  outRe[0] = dc * s;
  outIm[0] = 0;
  outRe[h] = nyquist * s;
  outIm[h] = 0;
  for (INT64 k = h + 1; k < n; ++k) {
    outRe[k] = outRe[n - k];
    outIm[k] = -outIm[n - k];
  }
}

// A complex transform through plan and work (2 n values), scaled by scale.
bool complexTransform(CFourierPlan& plan, std::vector<double>& work, const double* inRe, const double* inIm, INT64 n,
                      bool forward, double scale, double* outRe, double* outIm) {
  if (!plan.init(n) || (static_cast<INT64>(work.size()) != 2 * n && !reserve(work, 2 * n))) {
    plan.clear();
    return false;
  }
  for (INT64 j = 0; j < n; ++j) {
    work[2 * j] = inRe[j];
    work[2 * j + 1] = inIm ? inIm[j] : 0.0;
  }
  if (forward)
    plan.forward(work.data());
  else
    plan.backward(work.data());
  for (INT64 k = 0; k < n; ++k) {
    outRe[k] = work[2 * k] * scale;
    outIm[k] = work[2 * k + 1] * scale;
  }
  return true;
}

// The real plan and its bins sized for n points after clean() released what was held: 0 for
// no points; 0, with everything released again and the user told, when the memory is not there.
template <class Clean>
int sizeRealPlan(CRealFourierPlan& plan, std::vector<double>* bins, INT64 n, Clean clean) {
  clean();
  if (n < 1) return 0;
  if (!plan.init(n) || (bins && !reserve(*bins, 2 * (n / 2 + 1)))) {
    clean();
    AfxMessageBox("FFT Memory Allocation Error");
    return 0;
  }
  return 1;
}

void releasePlans(CRealFourierPlan& plan, std::vector<double>& bins, CFourierPlan& complexPlan,
                  std::vector<double>& complexWork) {
  plan.clear();
  bins = std::vector<double>();
  complexPlan.clear();
  complexWork = std::vector<double>();
}

// An array of n doubles that lives for one call; null when memory is short.
std::unique_ptr<double[]> temporary(INT64 n) {
  return std::unique_ptr<double[]>(new (std::nothrow) double[static_cast<size_t>(n)]);
}

}  // namespace

CMFtKestruneFft::CMFtKestruneFft() : m_bits(0), m_size(0) {}

CMFtKestruneFft::~CMFtKestruneFft() { cleanBuff(); }

CMFtKestruneFft::CMFtKestruneFft(const CMFtKestruneFft&) : m_bits(0), m_size(0) {}

CMFtKestruneFft& CMFtKestruneFft::operator=(const CMFtKestruneFft& other) {
  if (this != &other) cleanBuff();
  return *this;
}

INT64 CMFtKestruneFft::RequiredFFTSize(INT64 n) {
  INT64 size = 8;
  while (size < n && size < kLargestFftRequest) size *= 2;
  return size;
}

INT64 CMFtKestruneFft::IsValidFFTSize(INT64 n) {
  if (n < 8 || n > kLargestFftRequest || (n & (n - 1)) != 0) return 0;
  return static_cast<INT64>(std::log(static_cast<double>(n)) / std::log(2.0) + 0.5);
}

void CMFtKestruneFft::FFT(double* inRe, double* inIm, INT64 n, TTransFormType type, double* outRe, double* outIm) {
  if (!IsValidFFTSize(n) || !validType(type)) {
    AfxMessageBox("Invalid FFT type or size.");
    return;
  }
  if (!inRe || !outRe || !outIm) return;
  auto workRe = temporary(n), workIm = temporary(n), twCos = temporary(n / 2), twSin = temporary(n / 2);
  std::unique_ptr<INT64[]> index(new (std::nothrow) INT64[static_cast<size_t>(n)]);
  // Without imaginary input the stages need an array of their own in its place.
  std::unique_ptr<double[]> zeroIm = inIm ? nullptr : temporary(n);
  if (!workRe || !workIm || !twCos || !twSin || !index || (!inIm && !zeroIm)) {
    AfxMessageBox("FFT Memory Allocation Error");
    return;
  }
  double* im = inIm;
  if (!im) {
    im = zeroIm.get();
    std::fill(im, im + n, 0.0);
  }
  ReArrangeInput(inRe, im, workRe.get(), workIm.get(), index.get(), n);
  FillTwiddleArray(twCos.get(), twSin.get(), n, type);
  Transform(inRe, im, workRe.get(), workIm.get(), twCos.get(), twSin.get(), n);
  const bool inWork = IsValidFFTSize(n) % 2 == 0;
  const double* re = inWork ? workRe.get() : inRe;
  const double* resIm = inWork ? workIm.get() : im;
  const double scale = type == tfForward ? 1.0 / static_cast<double>(n) : 1.0;
  for (INT64 k = 0; k < n; ++k) {
    outRe[k] = re[k] * scale;
    outIm[k] = resIm[k] * scale;
  }
}

int CMFtKestruneFft::doFFT(double* data, INT64 n, TTransFormType type, double* outRe, double* outIm) {
  if (!IsValidFFTSize(n) || !validType(type)) {
    AfxMessageBox("Invalid FFT type or size.");
    return 0;
  }
  if (!checkInitBuff(n)) return 0;
  if (!data || !outRe || !outIm) return 0;
  // The real transform of n points runs in place on the samples as n / 2 complex points.
  m_plan.forwardPacked(data);
  unpackRealSpectrum(data, n, type, outRe, outIm);
  return 1;
}

void CMFtKestruneFft::ReArrangeInput(double* inRe, double* inIm, double* workRe, double* workIm, INT64* index,
                                     INT64 n) {
  if (n < 1) return;
  index[0] = 0;
  for (INT64 half = n / 2, len = 1; half > 0; half /= 2, len *= 2)
    for (INT64 j = 0; j < len && len + j < n; ++j) index[len + j] = index[j] + half;
  for (INT64 i = 0; i < n; ++i) {
    workRe[i] = inRe[index[i]];
    workIm[i] = inIm[index[i]];
  }
}

void CMFtKestruneFft::FillTwiddleArray(double* twiddleCos, double* twiddleSin, INT64 n, TTransFormType type) {
  const double sign = type == tfInverse ? 1.0 : -1.0;
  if (n < 8 || n % 8 != 0) {
    for (INT64 k = 0; k < n / 2; ++k) {
      double c, s;
      fourier::unitRoot(k, n, c, s);
      twiddleCos[k] = c;
      twiddleSin[k] = sign * s;
    }
    return;
  }
  const double r = 0.7071067811865476;
  const INT64 e = n / 8, q = n / 4;
  twiddleCos[0] = 1;
  twiddleSin[0] = 0;
  twiddleCos[e] = r;
  twiddleSin[e] = sign * r;
  twiddleCos[q] = 0;
  twiddleSin[q] = sign;
  twiddleCos[3 * e] = -r;
  twiddleSin[3 * e] = sign * r;
  for (INT64 k = 1; k < e; ++k) {
    const double a = 2 * kPi * static_cast<double>(k) / static_cast<double>(n);
    const double c = std::cos(a), s = std::sin(a);
    twiddleCos[k] = c;
    twiddleSin[k] = sign * s;
    twiddleCos[q - k] = s;
    twiddleSin[q - k] = sign * c;
    twiddleCos[q + k] = -s;
    twiddleSin[q + k] = sign * c;
    twiddleCos[2 * q - k] = -c;
    twiddleSin[2 * q - k] = sign * s;
  }
}

void CMFtKestruneFft::Transform(double* inRe, double* inIm, double* workRe, double* workIm, double* twiddleCos,
                                double* twiddleSin, INT64 n) {
  double* srcRe = workRe;
  double* srcIm = workIm;
  double* dstRe = inRe;
  double* dstIm = inIm;
  for (INT64 L = 1; L < n; L *= 2) {
    const INT64 T = n / (2 * L);
    for (INT64 s = 0; s < n; s += 2 * L) {
      for (INT64 j = 0; j < L; ++j) {
        const double wr = twiddleCos[j * T], wi = twiddleSin[j * T];
        const double ar = srcRe[s + j], ai = srcIm[s + j];
        const double br = srcRe[s + L + j], bi = srcIm[s + L + j];
        const double tr = wr * br - wi * bi, ti = wr * bi + wi * br;
        dstRe[s + j] = ar + tr;
        dstIm[s + j] = ai + ti;
        dstRe[s + L + j] = ar - tr;
        dstIm[s + L + j] = ai - ti;
      }
    }
    std::swap(srcRe, dstRe);
    std::swap(srcIm, dstIm);
  }
}

double CMFtKestruneFft::Goertzel(double* data, INT64 n, double freq) {
  const double c = 2 * std::cos(freq * kPi);
  double s1 = 0, s2 = 0;
  for (INT64 i = 0; i < n; ++i) {
    const double s0 = data[i] + c * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  const double p = s2 * s2 + s1 * s1 - c * s1 * s2;
  return p > 0 ? std::sqrt(p) : 1e-12;
}

int CMFtKestruneFft::checkInitBuff(INT64 n) {
  const INT64 bits = IsValidFFTSize(n);
  if (m_size == n && m_bits == bits && m_plan.size() == n) return 1;
  if (!sizeRealPlan(m_plan, nullptr, n, [this] { cleanBuff(); })) return 0;
  m_size = n;
  m_bits = bits;
  return 1;
}

int CMFtKestruneFft::cleanBuff() {
  m_plan.clear();
  m_size = 0;
  m_bits = 0;
  return 1;
}

CMFtKestruneDft::CMFtKestruneDft() : m_size(0) {}

CMFtKestruneDft::~CMFtKestruneDft() { cleanBuff(); }

CMFtKestruneDft::CMFtKestruneDft(const CMFtKestruneDft&) : m_size(0) {}

CMFtKestruneDft& CMFtKestruneDft::operator=(const CMFtKestruneDft& other) {
  if (this != &other) cleanBuff();
  return *this;
}

void CMFtKestruneDft::DFT(double* inRe, double* inIm, INT64 n, TTransFormType type, double* outRe, double* outIm) {
  if (!validType(type)) {
    AfxMessageBox("Incorrect DFT Type or unable to allocate memory");
    return;
  }
  if (n < 1 || !inRe || !outRe || !outIm) return;
  const double scale = type == tfForward ? 1.0 / static_cast<double>(n) : 1.0;
  if (!complexTransform(m_complexPlan, m_complexWork, inRe, inIm, n, type == tfForward, scale, outRe, outIm))
    AfxMessageBox("Incorrect DFT Type or unable to allocate memory");
}

int CMFtKestruneDft::doDFT(double* data, INT64 n, TTransFormType type, double* outRe, double* outIm) {
  if (!checkInitBuff(n)) return 0;
  if (!validType(type)) {
    AfxMessageBox("Incorrect DFT Type or unable to allocate memory");
    return 0;
  }
  if (!data || !outRe || !outIm) return 0;
  m_plan.forward(data, m_bins.data());
  spreadRealSpectrum(m_bins.data(), n, type, outRe, outIm);
  return 1;
}

void CMFtKestruneDft::RealSigDFT(double* data, double* re, double* im, INT64 n) {
  if (n < 1 || !data || !re || !im) return;
  CRealFourierPlan plan;
  std::vector<double> bins;
  if (!plan.init(n) || !reserve(bins, 2 * (n / 2 + 1))) {
    AfxMessageBox("Failed to allocate memory in RealSigDFT");
    return;
  }
  plan.forward(data, bins.data());
  spreadRealSpectrum(bins.data(), n, tfForward, re, im);
}

double CMFtKestruneDft::SingleFreqDftPower(double* data, INT64 n, double freq) {
  double re = 0, im = 0;
  singleFreqSums(data, n, freq, re, im);
  return std::sqrt(re * re + im * im);
}

double CMFtKestruneDft::SingleFreqDftPhase(double* data, INT64 n, double freq) {
  double re = 0, im = 0;
  singleFreqSums(data, n, freq, re, im);
  return std::atan2(im, re) * 180 / kPi;
}

int CMFtKestruneDft::checkInitBuff(INT64 n) {
  if (m_size == n && m_plan.size() == n) return 1;
  if (!sizeRealPlan(m_plan, &m_bins, n, [this] { cleanBuff(); })) return 0;
  m_size = n;
  return 1;
}

int CMFtKestruneDft::cleanBuff() {
  releasePlans(m_plan, m_bins, m_complexPlan, m_complexWork);
  m_size = 0;
  return 1;
}
