// The radix-2 FFT and the sound spectrum layers: transform, magnitudes, colour rows, bin hertz.
#include "stimulus/sound/sound_process/FFTqv.h"

#include "afx/MessageBox.h"
#include "afx/String.h"
#include "stimulus/sound/sound_process/SndIndexColourScale.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__x86_64__) && defined(__GNUC__)
#define SND_FFT_X86 1
#endif

namespace {

constexpr double kTwoPi = 6.283185307179586;

// cos and sin of 2 pi k / n for k < n/2: the first octant from the library functions, the rest
// by symmetry, so every twiddle is correctly rounded or nearly so whatever n is.
void unitCircle(size_t n, std::vector<double>& c, std::vector<double>& s) {
  const size_t half = n / 2;
  c.resize(half);
  s.resize(half);
  if (n < 8) {
    for (size_t k = 0; k < half; ++k) {
      c[k] = std::cos(kTwoPi * static_cast<double>(k) / static_cast<double>(n));
      s[k] = std::sin(kTwoPi * static_cast<double>(k) / static_cast<double>(n));
    }
    return;
  }
  const size_t q = n / 4, e = n / 8;
  for (size_t k = 0; k <= e; ++k) {
    const double a = kTwoPi * static_cast<double>(k) / static_cast<double>(n);
    c[k] = std::cos(a);
    s[k] = std::sin(a);
  }
  for (size_t k = e + 1; k <= q; ++k) {
    c[k] = s[q - k];
    s[k] = c[q - k];
  }
  for (size_t k = q + 1; k < half; ++k) {
    c[k] = -s[k - q];
    s[k] = c[k - q];
  }
}

// One stage of butterflies of half-size h (a multiple of 4) over all n points, with the
// stage's twiddles wr[j] + i wi[j], j < h. Compiled for AVX2 with FMA (chosen at run time where
// the processor has them) and for the base instruction set.
#define SND_FFT_STAGE_BODY                                                                  \
  for (size_t b = 0; b < n; b += 2 * h) {                                                   \
    double* __restrict ar = re + b;                                                         \
    double* __restrict ai = im + b;                                                         \
    double* __restrict br = re + b + h;                                                     \
    double* __restrict bi = im + b + h;                                                     \
    for (size_t j = 0; j < h; j += 4) {                                                     \
      for (size_t t = 0; t < 4; ++t) {                                                      \
        const double xr = wr[j + t] * br[j + t] - wi[j + t] * bi[j + t];                    \
        const double xi = wr[j + t] * bi[j + t] + wi[j + t] * br[j + t];                    \
        br[j + t] = ar[j + t] - xr;                                                         \
        bi[j + t] = ai[j + t] - xi;                                                         \
        ar[j + t] += xr;                                                                    \
        ai[j + t] += xi;                                                                    \
      }                                                                                     \
    }                                                                                       \
  }

void stageBase(double* __restrict re, double* __restrict im, const double* __restrict wr,
               const double* __restrict wi, size_t n, size_t h) {
  SND_FFT_STAGE_BODY
}

#ifdef SND_FFT_X86
__attribute__((target("avx2,fma"))) void stageAvx2(double* __restrict re, double* __restrict im,
                                                    const double* __restrict wr, const double* __restrict wi,
                                                    size_t n, size_t h) {
  SND_FFT_STAGE_BODY
}
#endif

void stage(double* re, double* im, const double* wr, const double* wi, size_t n, size_t h) {
#ifdef SND_FFT_X86
  static const bool avx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  }();
  if (avx2) return stageAvx2(re, im, wr, wi, n, h);
#endif
  stageBase(re, im, wr, wi, n, h);
}

// The twiddles of one size n, made for each call and freed with it (a table kept per size would
// hold 32 n bytes of every size ever transformed): the unit circle cos/sin of 2 pi k/n (k < n/2)
// and, per stage of half-size h >= 4, the stage's twiddles at [h, 2h).
struct Twiddles {
  std::vector<double> c, s;
  std::vector<double> wr, wiMinus, wiPlus;
};

Twiddles twiddlesFor(size_t n) {
  Twiddles t;
  unitCircle(n, t.c, t.s);
  t.wr.assign(n, 0.0);
  t.wiMinus.assign(n, 0.0);
  t.wiPlus.assign(n, 0.0);
  for (size_t h = 4; h < n; h *= 2) {
    const size_t step = n / (2 * h);
    for (size_t j = 0; j < h; ++j) {
      t.wr[h + j] = t.c[j * step];
      t.wiMinus[h + j] = -t.s[j * step];
      t.wiPlus[h + j] = t.s[j * step];
    }
  }
  return t;
}

// In-place transform of bit-reversed data; sign -1 computes sum x e^(-2 pi i km/n).
void transformInPlace(size_t n, double* re, double* im, int sign) {
  if (n < 2) return;
  for (size_t b = 0; b < n; b += 2) {
    const double r = re[b + 1], i = im[b + 1];
    re[b + 1] = re[b] - r;
    im[b + 1] = im[b] - i;
    re[b] += r;
    im[b] += i;
  }
  if (n < 4) return;
  // Half-size 2: the twiddles are 1 and -i (sign -1) or +i.
  for (size_t b = 0; b < n; b += 4) {
    double r = re[b + 2], i = im[b + 2];
    re[b + 2] = re[b] - r;
    im[b + 2] = im[b] - i;
    re[b] += r;
    im[b] += i;
    const double xr = sign < 0 ? im[b + 3] : -im[b + 3];
    const double xi = sign < 0 ? -re[b + 3] : re[b + 3];
    re[b + 3] = re[b + 1] - xr;
    im[b + 3] = im[b + 1] - xi;
    re[b + 1] += xr;
    im[b + 1] += xi;
  }
  if (n < 8) return;
  const Twiddles t = twiddlesFor(n);
  const double* wi = sign < 0 ? t.wiMinus.data() : t.wiPlus.data();
  for (size_t h = 4; h < n; h *= 2) stage(re, im, t.wr.data() + h, wi + h, n, h);
}

// Copies in (imaginary part zero when null) to out in bit-reversed order.
void bitReverseCopy(size_t n, const double* realIn, const double* imagIn, double* realOut, double* imagOut) {
  size_t j = 0;
  for (size_t i = 0; i < n; ++i) {
    realOut[j] = realIn[i];
    imagOut[j] = imagIn ? imagIn[i] : 0.0;
    size_t bit = n >> 1;
    while (bit && (j & bit)) {
      j ^= bit;
      bit >>= 1;
    }
    j |= bit;
  }
}

// Real input of n points through one complex transform of n/2 points: z[m] = x[2m] + i x[2m+1].
void realTransform(size_t n, const double* x, double* re, double* im, int sign) {
  const size_t h = n / 2;
  std::vector<double> zr(h), zi(h);
  {
    size_t j = 0;
    for (size_t i = 0; i < h; ++i) {
      zr[j] = x[2 * i];
      zi[j] = x[2 * i + 1];
      size_t bit = h >> 1;
      while (bit && (j & bit)) {
        j ^= bit;
        bit >>= 1;
      }
      j |= bit;
    }
  }
  transformInPlace(h, zr.data(), zi.data(), sign);
  const Twiddles t = twiddlesFor(n);
  const std::vector<double>& c = t.c;
  const std::vector<double>& s = t.s;
  // E[k] = (Z[k] + conj Z[h-k]) / 2 (even samples), O[k] = (Z[k] - conj Z[h-k]) / 2i (odd);
  // X[k] = E[k] + w^k O[k] with w = e^(sign 2 pi i/n); X[n-k] = conj X[k].
  for (size_t k = 0; k <= h; ++k) {
    const size_t a = k % h, b = (h - k) % h;
    const double er = 0.5 * (zr[a] + zr[b]), ei = 0.5 * (zi[a] - zi[b]);
    const double orr = 0.5 * (zi[a] + zi[b]), oi = -0.5 * (zr[a] - zr[b]);
    double wr, wi;
    if (k < h) {
      wr = c[k];
      wi = sign * s[k];
    } else {
      wr = -1.0;
      wi = 0.0;
    }
    const double xr = er + (wr * orr - wi * oi);
    const double xi = ei + (wr * oi + wi * orr);
    re[k] = xr;
    im[k] = xi;
    if (k > 0 && k < h) {
      re[n - k] = xr;
      im[n - k] = -xi;
    }
  }
}

// x[m] = sum_k X[k] e^(+2 pi i km/n) of a Hermitian spectrum (real x) through one complex
// transform of n/2 points: z = x_even + i x_odd from E[k] = X[k] + X[k+h] and
// O[k] = (X[k] - X[k+h]) e^(2 pi i k/n).
void realInverseTransform(size_t n, const double* re, const double* im, double* x) {
  const size_t h = n / 2;
  const Twiddles t = twiddlesFor(n);
  std::vector<double> pr(h), pi(h), zr(h), zi(h);
  for (size_t k = 0; k < h; ++k) {
    const double er = re[k] + re[k + h], ei = im[k] + im[k + h];
    const double dr = re[k] - re[k + h], di = im[k] - im[k + h];
    const double orr = dr * t.c[k] - di * t.s[k], oi = dr * t.s[k] + di * t.c[k];
    pr[k] = er - oi;
    pi[k] = ei + orr;
  }
  bitReverseCopy(h, pr.data(), pi.data(), zr.data(), zi.data());
  transformInPlace(h, zr.data(), zi.data(), +1);
  for (size_t m = 0; m < h; ++m) {
    x[2 * m] = zr[m];
    x[2 * m + 1] = zi[m];
  }
}

bool soundFormatUsable(const WAVEFORMATEX& f) {
  return (f.wBitsPerSample == 8 || f.wBitsPerSample == 16) && (f.nChannels == 1 || f.nChannels == 2) &&
         f.nBlockAlign == f.nChannels * f.wBitsPerSample / 8 && f.nSamplesPerSec > 0;
}

// Sample s (0-based, counted over all channels) as a value about zero; 8-bit bytes are
// unsigned with 128 as zero.
inline double sampleAt(const char* data, size_t s, int bits) {
  if (bits == 16) {
    int16_t v;
    std::memcpy(&v, data + 2 * s, 2);
    return v;
  }
  return static_cast<double>(static_cast<unsigned char>(data[s])) - 128.0;
}

double* newDoubles(size_t n) { return static_cast<double*>(std::calloc(n ? n : 1, sizeof(double))); }

// A colour index from a magnitude, kept inside int before truncation.
int colourIndex(double mag, double min, double span, int range) {
  double v = (mag - min) * range / span;
  if (!(v == v)) return 0;
  v = std::clamp(v, -1e9, 1e9);
  return static_cast<int>(v);
}

}  // namespace

// ---- CFFTqv1Double

int CFFTqv1Double::fft_double(uint32_t n, bool inverse, const double* realIn, const double* imagIn, double* realOut,
                              double* imagOut) {
  if (!isPowerOfTwo(n)) {
    CString t;
    t.Format("Error in fft():  NumSamples=%u is not power of two\n", n);
    AfxMessageBox(t);
    return 0;
  }
  const char* missing = !realIn ? "realIn" : !realOut ? "realOut" : !imagOut ? "ImageOut" : nullptr;
  if (missing) {
    CString t;
    t.Format("Error in fft_double():  %s == NULL\n", missing);
    AfxMessageBox(t);
    return 0;
  }
  const int sign = inverse ? -1 : 1;
  if (!imagIn && n >= 16) {
    realTransform(n, realIn, realOut, imagOut, sign);
  } else {
    bitReverseCopy(n, realIn, imagIn, realOut, imagOut);
    transformInPlace(n, realOut, imagOut, sign);
  }
  if (inverse) {
    const double scale = 1.0 / n;  // n is a power of two: exact
    for (uint32_t i = 0; i < n; ++i) {
      realOut[i] *= scale;
      imagOut[i] *= scale;
    }
  }
  sampleCount = n;
  return 1;
}

int CFFTqv1Double::getMagnitude(int n, const double* re, const double* im, double* out) {
  if (n < 1 || !re || !im || !out) return 0;
  for (int i = 0; i < n; ++i) out[i] = std::sqrt(re[i] * re[i] + im[i] * im[i]);
  sampleCount = static_cast<uint32_t>(n);
  return 1;
}

int CFFTqv1Double::realInverse(uint32_t n, const double* re, const double* im, double* out) {
  if (!isPowerOfTwo(n) || !re || !im || !out) return 0;
  if (n < 16) {
    std::vector<double> r(n), i(n);
    bitReverseCopy(n, re, im, r.data(), i.data());
    transformInPlace(n, r.data(), i.data(), +1);
    std::copy(r.begin(), r.end(), out);
  } else {
    realInverseTransform(n, re, im, out);
  }
  sampleCount = n;
  return 1;
}

bool CFFTqv1Double::isPowerOfTwo(uint32_t n) { return n >= 2 && (n & (n - 1)) == 0; }

uint32_t CFFTqv1Double::numberOfBitsNeeded(uint32_t n) {
  if (n < 2) {
    AfxMessageBox("Error in numberOfBitsNeeded:too small");
    return 0;
  }
  if (n & 1) return 0;
  uint32_t b = 0;
  while (!(n & (1u << b))) ++b;
  return b;
}

uint32_t CFFTqv1Double::reverseBits(uint32_t index, uint32_t bits) {
  uint32_t r = 0;
  for (uint32_t i = 0; i < bits && i < 32; ++i) {
    r = (r << 1) | (index & 1);
    index >>= 1;
  }
  return r;
}

uint32_t CFFTqv1Double::findBestFftSampleNumber(uint32_t n) {
  if (n < 2) {
    AfxMessageBox("sample size < 2 is invalide");
    return 2;
  }
  uint32_t p = 1;
  while (p <= n / 2) p <<= 1;
  return p;
}

// ---- CFFTqv2SndData

CFFTqv2SndData::~CFFTqv2SndData() { freeSndBuffers(); }

int CFFTqv2SndData::freeSndBuffers() {
  std::free(leftReal);
  std::free(rightReal);
  std::free(leftImag);
  std::free(rightImag);
  leftReal = rightReal = leftImag = rightImag = nullptr;
  fftSize = 0;
  return 1;
}

uint32_t CFFTqv2SndData::transformFrames(uint32_t n, uint32_t framesInData, const char* data) {
  const int ch = format.nChannels, bits = format.wBitsPerSample;
  const uint32_t used = std::min(n, framesInData);
  for (int c = 0; c < ch; ++c) {
    std::vector<double> x(n, 0.0);
    for (uint32_t f = 0; f < used; ++f) x[f] = sampleAt(data, static_cast<size_t>(f) * ch + c, bits);
    double* re = newDoubles(n);
    double* im = newDoubles(n);
    (c == 0 ? leftReal : rightReal) = re;
    (c == 0 ? leftImag : rightImag) = im;
    if (!re || !im || !fft_double(n, true, x.data(), nullptr, re, im)) {
      freeSndBuffers();
      return 0;
    }
  }
  fftSize = n;
  return n;
}

uint32_t CFFTqv2SndData::doSndDataFft(uint32_t byteCount, const char* data, WAVEFORMATEX fmt) {
  freeSndBuffers();
  format = fmt;
  if (!soundFormatUsable(fmt)) {
    AfxMessageBox("Sound data format error");
    return 0;
  }
  if (!data) return 0;
  uint32_t frames = byteCount / fmt.nBlockAlign;
  frames -= frames % fmt.nBlockAlign;
  if (frames < 2) {
    findBestFftSampleNumber(frames);  // shows the size message
    return 0;
  }
  const uint32_t n = findBestFftSampleNumber(frames);
  return transformFrames(n, frames, data);
}

// ---- CFFTqv3SndDataMagnitude

CFFTqv3SndDataMagnitude::~CFFTqv3SndDataMagnitude() { freeMagnitudeBuffers(); }

int CFFTqv3SndDataMagnitude::freeMagnitudeBuffers() {
  std::free(leftMagnitude);
  std::free(rightMagnitude);
  std::free(leftColours);
  std::free(rightColours);
  std::free(leftLogMagnitude);
  std::free(rightLogMagnitude);
  leftMagnitude = rightMagnitude = leftLogMagnitude = rightLogMagnitude = nullptr;
  leftColours = rightColours = nullptr;
  magnitudeCount = 0;
  return 1;
}

uint32_t CFFTqv3SndDataMagnitude::doSndDataMagnitude(uint32_t byteCount, const char* data, WAVEFORMATEX fmt) {
  freeMagnitudeBuffers();
  const uint32_t n = doSndDataFft(byteCount, data, fmt);
  if (n == 0) return 0;
  magnitudeCount = n;
  if (leftReal) {
    leftMagnitude = newDoubles(n);
    getMagnitude(static_cast<int>(n), leftReal, leftImag, leftMagnitude);
  }
  if (rightReal) {
    rightMagnitude = newDoubles(n);
    getMagnitude(static_cast<int>(n), rightReal, rightImag, rightMagnitude);
  }
  freeSndBuffers();
  return n;
}

namespace {
int magnitudeRange(const double* mag, uint32_t count, double* min, double* max, uint32_t* halfCount) {
  double lo = 0, hi = 0;
  if (!mag || count == 0) {
    if (min) *min = 0;
    if (max) *max = 0;
    return 0;
  }
  for (uint32_t i = 1; i <= count / 2; ++i) {
    lo = std::min(lo, mag[i]);
    hi = std::max(hi, mag[i]);
  }
  if (min) *min = lo;
  if (max) *max = hi;
  if (halfCount) *halfCount = count / 2;
  return 1;
}
}  // namespace

int CFFTqv3SndDataMagnitude::getLeftMagnitudeRange(double* min, double* max, uint32_t* halfCount) const {
  return magnitudeRange(leftMagnitude, magnitudeCount, min, max, halfCount);
}

int CFFTqv3SndDataMagnitude::getRightMagnitudeRange(double* min, double* max, uint32_t* halfCount) const {
  return magnitudeRange(rightMagnitude, magnitudeCount, min, max, halfCount);
}

int CFFTqv3SndDataMagnitude::makeLogMagnitude() {
  if (magnitudeCount == 0 || !leftMagnitude) return 0;
  std::free(leftLogMagnitude);
  std::free(rightLogMagnitude);
  leftLogMagnitude = rightLogMagnitude = nullptr;
  leftLogMagnitude = newDoubles(magnitudeCount);
  for (uint32_t i = 0; i < magnitudeCount; ++i) leftLogMagnitude[i] = std::log(leftMagnitude[i]);
  if (rightMagnitude) {
    rightLogMagnitude = newDoubles(magnitudeCount);
    for (uint32_t i = 0; i < magnitudeCount; ++i) rightLogMagnitude[i] = std::log(rightMagnitude[i]);
  }
  return 1;
}

const double* CFFTqv3SndDataMagnitude::getLeftLogMagnitude() {
  if (!leftLogMagnitude) makeLogMagnitude();
  return leftLogMagnitude;
}

const double* CFFTqv3SndDataMagnitude::getRightLogMagnitude() {
  if (!leftLogMagnitude) makeLogMagnitude();
  return rightLogMagnitude;
}

int CFFTqv3SndDataMagnitude::makeColourRows(const double* min, const double* max, int colourRange) {
  if (magnitudeCount == 0 || colourRange < 1) return 0;
  auto colour = [colourRange](int index) -> uint32_t {
    if (colourRange == 255) return CSndIndexColourScale::indexRange255Gray(index);
    if (colourRange == 765) return CSndIndexColourScale::indexRange765(index);
    return CSndIndexColourScale::indexRange1020(index);
  };
  auto rows = [&](const double* mag, uint32_t*& out) {
    if (!mag) return;
    double lo = 0, hi = 0;
    magnitudeRange(mag, magnitudeCount, &lo, &hi, nullptr);
    if (min) lo = *min;
    if (max) hi = *max;
    std::free(out);
    out = static_cast<uint32_t*>(std::calloc(magnitudeCount, sizeof(uint32_t)));
    const double span = hi - lo;
    if (!out || span == 0) return;  // calloc: black
    for (uint32_t i = 0; i < magnitudeCount; ++i) out[i] = colour(colourIndex(mag[i], lo, span, colourRange));
  };
  rows(leftMagnitude, leftColours);
  rows(rightMagnitude, rightColours);
  std::free(leftMagnitude);
  std::free(rightMagnitude);
  leftMagnitude = rightMagnitude = nullptr;
  return 1;
}

// ---- CFFTqv4SndDataFrequency

CFFTqv4SndDataFrequency::~CFFTqv4SndDataFrequency() { freeFrequencyBuffer(); }

int CFFTqv4SndDataFrequency::freeFrequencyBuffer() {
  std::free(frequencyTable);
  frequencyTable = nullptr;
  frequencyCount = 0;
  return 1;
}

uint32_t CFFTqv4SndDataFrequency::binCount() {
  if (frequencyCount == 0) frequencyCount = magnitudeCount;
  return frequencyCount;
}

double CFFTqv4SndDataFrequency::getBinFrequency(uint32_t bin) {
  const uint64_t n = binCount();
  if (bin >= n) {
    AfxMessageBox("Index number too big");
    return 0.0;
  }
  if (bin == 0) {
    AfxMessageBox("Index number too small");
    return 0.0;
  }
  // In 64 bits: k x rate passes 2^32 from bin 97,392 on at 44.1 kHz.
  const uint64_t rate = format.nSamplesPerSec;
  if (bin <= n / 2) return static_cast<double>(bin * rate / n);
  return -static_cast<double>((n - bin) * rate / n);
}

int CFFTqv4SndDataFrequency::getFrequencyRange(double* min, double* max, uint32_t* halfCount) {
  const uint32_t n = binCount();
  const uint32_t rate = format.nSamplesPerSec;
  if (min) *min = n ? static_cast<double>(rate / n) : 0.0;
  if (max) *max = static_cast<double>(rate / 2);
  if (halfCount) *halfCount = n / 2;
  return 1;
}

// ---- CFFTqvx

CFFTqvx::CFFTqvx() = default;
CFFTqvx::~CFFTqvx() = default;

int CFFTqvx::getAuditableSampleRange(double sampleRate, double* lowCount, double* highCount) {
  if (lowCount) *lowCount = sampleRate / 30;
  if (highCount) *highCount = sampleRate / 20000;
  return 1;
}

int CFFTqvx::doSndDataFftAudible(unsigned long byteCount, char* data, WAVEFORMATEX fmt) {
  double low = 0, high = 0;
  getAuditableSampleRange(fmt.nSamplesPerSec, &low, &high);
  uint32_t size = static_cast<uint32_t>(low);
  if (!isPowerOfTwo(size)) {
    uint32_t p = 2;
    while (p < size && p < (1u << 31)) p <<= 1;
    size = p;
  }
  // Never past the end of the sound's data.
  const uint32_t bytes = static_cast<uint32_t>(std::min<unsigned long>(size, byteCount));
  doSndDataFft(bytes, data, fmt);
  return 1;
}
