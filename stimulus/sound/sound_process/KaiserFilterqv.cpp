// Kaiser-window FIR design and filtering of sounds.
#include "stimulus/sound/sound_process/KaiserFilterqv.h"

#include "afx/MessageBox.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__x86_64__) && defined(__GNUC__)
// Designs Kaiser-window FIR filters and runs them over 8- and 16-bit sounds. After the setters,
// estimateOrder() picks beta and an even order, and design() turns them into coefficients;
// filterFloat() and filterSound() then only read these. estimateOrder() itself calls design() and
// stopBandAttenuation() on trial filters until the stop band is deep enough. The convolution works
// on blocks of 64 outputs, through AVX2 code where the processor offers it.
#define SND_FIR_X86 1
#include <immintrin.h>
#endif

namespace {

constexpr double kPi = 3.14159265358979323846;
// Outputs per block; filterFloat() pads its buffers to whole blocks, and the AVX2 code is written
// out for exactly this number.
constexpr int kBlock = 64;
// Even, so an order capped here still has a centre tap.
constexpr int kMaxOrder = 1 << 20;
constexpr int kCheckedOrder = 2048;

// out[t] = sum_j c[j] xp[t + j] for t < blocks * kBlock; xp holds blocks * kBlock + taps - 1
// values. Each block keeps its 64 outputs in registers while the taps go by. With AVX2 and FMA
// (chosen at run time where the processor has them) eight lanes of eight; else plain code.
void convolveBlocksBase(const float* __restrict xp, const float* __restrict c, int taps, size_t blocks,
                        float* __restrict out) {
  for (size_t b = 0; b < blocks; ++b) {
    float acc[kBlock] = {};
    const float* x = xp + b * kBlock;
    for (int j = 0; j < taps; ++j) {
      const float cj = c[j];
      // The 64 sums don't depend on one another, so the compiler is free to vectorise this loop.
      for (int t = 0; t < kBlock; ++t) acc[t] += cj * x[j + t];
    }
    std::memcpy(out + b * kBlock, acc, sizeof acc);
  }
}

#ifdef SND_FIR_X86
// The attribute enables AVX2 and FMA for this function alone, so the rest of the program still
// runs on older processors; call it only after the check in convolveBlocks(). Fused multiply-add
// rounds once, so results can differ from the plain code in the last bits.
__attribute__((target("avx2,fma"))) void convolveBlocksAvx2(const float* __restrict xp, const float* __restrict c,
                                                             int taps, size_t blocks, float* __restrict out) {
  static_assert(kBlock == 64, "eight lanes of eight");
  for (size_t b = 0; b < blocks; ++b) {
    const float* x = xp + b * kBlock;
    __m256 a0 = _mm256_setzero_ps(), a1 = a0, a2 = a0, a3 = a0, a4 = a0, a5 = a0, a6 = a0, a7 = a0;
    for (int j = 0; j < taps; ++j) {
      const __m256 k = _mm256_broadcast_ss(c + j);
      const float* p = x + j;
      // Unaligned loads are required, since p moves on by a single float per tap.
      a0 = _mm256_fmadd_ps(k, _mm256_loadu_ps(p), a0);
      a1 = _mm256_fmadd_ps(k, _mm256_loadu_ps(p + 8), a1);
      a2 = _mm256_fmadd_ps(k, _mm256_loadu_ps(p + 16), a2);
      a3 = _mm256_fmadd_ps(k, _mm256_loadu_ps(p + 24), a3);
      a4 = _mm256_fmadd_ps(k, _mm256_loadu_ps(p + 32), a4);
      a5 = _mm256_fmadd_ps(k, _mm256_loadu_ps(p + 40), a5);
      a6 = _mm256_fmadd_ps(k, _mm256_loadu_ps(p + 48), a6);
      a7 = _mm256_fmadd_ps(k, _mm256_loadu_ps(p + 56), a7);
    }
    float* o = out + b * kBlock;
    _mm256_storeu_ps(o, a0);
    _mm256_storeu_ps(o + 8, a1);
    _mm256_storeu_ps(o + 16, a2);
    _mm256_storeu_ps(o + 24, a3);
    _mm256_storeu_ps(o + 32, a4);
    _mm256_storeu_ps(o + 40, a5);
    _mm256_storeu_ps(o + 48, a6);
    _mm256_storeu_ps(o + 56, a7);
  }
}
#endif

void convolveBlocks(const float* xp, const float* c, int taps, size_t blocks, float* out) {
#ifdef SND_FIR_X86
  // Tested once, on the first call, and kept for the life of the program.
  static const bool avx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  }();
  if (avx2) return convolveBlocksAvx2(xp, c, taps, blocks, out);
#endif
  convolveBlocksBase(xp, c, taps, blocks, out);
}

}  // namespace

// The array comes from calloc, so it must go back through free and not delete[].
CKaiserFilterqv::~CKaiserFilterqv() { std::free(coefficients); }

int CKaiserFilterqv::setAttenuation(float db) {
  attenuation = std::clamp(db, 21.0f, 120.0f);
  return 1;
}

// Changes beta and order but leaves the current coefficients as they were, so design() must run
// afterwards, before filtering, to bring the array in line with the new order.
int CKaiserFilterqv::estimateOrder() {
  const double a = std::clamp(static_cast<double>(attenuation), 21.0, 120.0);
  if (a >= 50)
    beta = static_cast<float>(0.1102 * (a - 8.7));
  else if (a > 21)
    beta = static_cast<float>(0.5842 * std::exp(0.4 * std::log(a - 21)) + 0.07886 * (a - 21));
  else
    beta = 0;
  // With the defaults (60 dB, transition 500, nyquist 4000) delta is 1.795, half becomes 29 and
  // the order starts at 58.
  const double delta = static_cast<double>(transition) * 14.36 / static_cast<double>(nyquist);
  // Written as a negation so that NaN is caught too; a zero transition or a zero nyquist also ends
  // here with order 0.
  if (!(delta > 0) || !std::isfinite(delta)) {
    order = 0;
    return order;
  }
  const double half = std::trunc((a - 7.95) / delta + 1);
  // The comparison is made in double, before the cast, because converting a value too large for
  // int is undefined.
  order = half > kMaxOrder / 2 ? kMaxOrder : 2 * static_cast<int>(half);
  // The published estimate falls short by up to 2.5 dB near 21 dB and for some band passes:
  // raise the order in steps of about 2 % until the stop band reaches attenuation - 1 dB. The
  // check's 2049 points per band resolve the side lobes up to order 2048; longer filters keep
  // the estimate.
  for (int step = 0; step < 40 && order <= kCheckedOrder && filterType >= 1 && filterType <= 3; ++step) {
    // design() frees whatever coefficients points to, so the caller's array is set aside during
    // the trial and put back after it.
    const float* saved = coefficients;
    coefficients = nullptr;
    design();
    const double reached = stopBandAttenuation();
    std::free(coefficients);
    coefficients = const_cast<float*>(saved);
    if (reached >= a - 1) break;
    // The increment is even and at least 2, which keeps the order even: 58 goes to 60, 1000 to
    // 1020.
    order = std::min(kMaxOrder, order + std::max(2, 2 * static_cast<int>(order * 0.01)));
  }
  return order;
}

// Samples the response over each stop band and converts the largest magnitude to dB. The result
// 1e9 means that there was nothing to measure: no coefficients, an order below 2 or no stop band
// within range.
double CKaiserFilterqv::stopBandAttenuation() const {
  if (!coefficients || order < 2) return 1e9;
  const int half = order / 2;
  const double nu = nyquist, df = transition;
  // Stop band edges in hertz as [from, to] pairs.
  std::vector<std::pair<double, double>> bands;
  if (filterType == 1 || filterType == 2) bands.push_back({passHigh + df, nu});
  if (filterType == 3 || filterType == 2) bands.push_back({0.0, passLow - df});
  double worst = 0;
  for (auto [from, to] : bands) {
    // A band edge can fall outside 0 to nyquist, as when passLow is smaller than the transition;
    // such an empty band is skipped.
    if (!(to >= from) || from > nu || to < 0) continue;
    const int points = 2048;
    for (int p = 0; p <= points; ++p) {
      // Maps hertz to radians per sample, with nyquist at pi.
      const double w = kPi * (from + (to - from) * p / points) / nu;
      // |H| of the symmetric filter: h0 + 2 sum h_i cos(i w), the cosines by rotation.
      const double cw = std::cos(w), sw = std::sin(w);
      double c = 1, s = 0, sum = coefficients[half];
      for (int i = 1; i <= half; ++i) {
        // The new cosine is held in nc because the sine update on the next line still needs the
        // old one.
        const double nc = c * cw - s * sw;
        s = s * cw + c * sw;
        c = nc;
        sum += 2.0 * coefficients[half + i] * c;
      }
      worst = std::max(worst, std::fabs(sum));
    }
  }
  // The pass band has unit gain, so no reference level is needed: a worst value of 0.001 gives 60
  // dB.
  return worst > 0 ? -20 * std::log10(worst) : 1e9;
}

double CKaiserFilterqv::besselI0d(double x) {
  // sum over k of ((x/2)^k / k!)^2; every term is positive, so stop once one is below the
  // last bit of the sum.
  const double h = x / 2;
  double term = 1, sum = 1;
  for (int k = 1; k < 1000; ++k) {
    // Each term follows from the one before, so no factorial can overflow. For x = 2 the terms are
    // 1, 1, 0.25, 0.0278 and so on.
    term *= (h / k) * (h / k);
    sum += term;
    if (term < sum * 1e-17) break;
  }
  return sum;
}

float CKaiserFilterqv::besselI0(float x) { return static_cast<float>(besselI0d(x)); }

// Drops the old coefficients first, so a return of 0 leaves none. Only half the taps are computed;
// the other half mirrors them.
int CKaiserFilterqv::design() {
  std::free(coefficients);
  coefficients = nullptr;
  // An even order gives a centre tap and a delay of a whole number of samples, which filterFloat()
  // relies on.
  if (order < 0 || order % 2) return 0;
  const int half = order / 2;
  coefficients = static_cast<float*>(std::calloc(static_cast<size_t>(order) + 1, sizeof(float)));
  if (!coefficients) return 0;
  const double b = beta, i0 = besselI0d(b);
  const double nu = nyquist, df = transition;
  // The cutoff a, in radians, lies in the middle of the transition: a low pass with passHigh 1000,
  // transition 500 and nyquist 4000 cuts at 1250 Hz.
  double a = 0, shift = 0, gain = 1;
  switch (filterType) {
    case 1:
      a = kPi * (passHigh + df / 2) / nu;
      break;
    case 2:  // the low-pass prototype moved to the band centre by 2 cos(i b)
      a = kPi / 2 * (static_cast<double>(passHigh) - passLow + df) / nu;
      shift = kPi / 2 * (static_cast<double>(passHigh) + passLow) / nu;
      gain = 2;
      break;
    case 3:  // the low-pass prototype modulated by (-1)^i
      a = kPi * (1 - (passLow - df / 2) / nu);
      shift = kPi;
      break;
    default:
      return 1;
  }
  // The limit of sin(i a) / (i pi) at i = 0, set apart because the loop's formula would divide by
  // zero.
  coefficients[half] = static_cast<float>(gain * a / kPi);
  for (int i = 1; i <= half; ++i) {
    const double r = static_cast<double>(i) / half;
    const double w = besselI0d(b * std::sqrt(std::max(0.0, 1 - r * r))) / i0;
    const double h = gain * std::sin(i * a) * std::cos(i * shift) * w / (i * kPi);
    // Equal taps on both sides of the centre are what make the phase linear.
    coefficients[half - i] = coefficients[half + i] = static_cast<float>(h);
  }
  return 1;
}

float* CKaiserFilterqvx::filterFloat(const float* in, int count) const {
  if (!coefficients || !in || count < 1) return nullptr;
  const int taps = order + 1, half = order / 2;
  // Rounded up to whole blocks: 100 samples take 2 blocks, and 28 of the 128 outputs are dropped
  // at the end.
  const size_t blocks = (static_cast<size_t>(count) + kBlock - 1) / kBlock;
  std::vector<float> xp(blocks * kBlock + static_cast<size_t>(taps) - 1, 0.0f);
  // Starting the input half an order into the zeros removes the filter's delay and supplies
  // silence before and after the sound.
  std::memcpy(xp.data() + half, in, sizeof(float) * static_cast<size_t>(count));
  std::vector<float> y(blocks * kBlock);
  convolveBlocks(xp.data(), coefficients, taps, blocks, y.data());
  auto* out = static_cast<float*>(std::malloc(sizeof(float) * static_cast<size_t>(count)));
  if (out) std::memcpy(out, y.data(), sizeof(float) * static_cast<size_t>(count));
  return out;
}

int CKaiserFilterqvx::filterSound(CSoundBankx* sound) {
  const char* data = sound ? sound->getDataPointer() : nullptr;
  const uint32_t size = sound ? sound->getDataSize() : 0;
  if (!data || size == 0) {
    AfxMessageBox("No data for filtering");
    return 0;
  }
  const WAVEFORMATEX fmt = sound->getAudioWaveDataWfx();
  const int bits = fmt.wBitsPerSample, ch = fmt.nChannels;
  // Returns 1 with the sound unchanged, so a result of 1 doesn't prove that filtering took place.
  if ((bits != 8 && bits != 16) || (ch != 1 && ch != 2) || fmt.nBlockAlign != ch * bits / 8 || !coefficients)
    return 1;
  const uint32_t frames = size / fmt.nBlockAlign;
  // filterFloat() takes its count as an int.
  if (frames > 0x7FFFFFFFu) return 0;
  // The work is done in a copy, so a failure on a later channel leaves the sound untouched.
  char* block = static_cast<char*>(std::malloc(size));
  if (!block) return 0;
  std::memcpy(block, data, size);  // a trailing partial frame stays as it was
  std::vector<float> x(frames);
  for (int c = 0; c < ch && frames > 0; ++c) {
    for (uint32_t f = 0; f < frames; ++f) {
      // Channels are interleaved: in stereo, frame 5 of channel 1 is sample 11.
      const size_t s = static_cast<size_t>(f) * ch + c;
      if (bits == 16) {
        int16_t v;
        std::memcpy(&v, data + 2 * s, 2);
        x[f] = v;
      } else {
        x[f] = static_cast<float>(static_cast<unsigned char>(data[s])) - 128.0f;  // 128 is silence
      }
    }
    float* y = filterFloat(x.data(), static_cast<int>(frames));
    if (!y) {
      std::free(block);
      return 0;
    }
    for (uint32_t f = 0; f < frames; ++f) {
      const size_t s = static_cast<size_t>(f) * ch + c;
      if (bits == 16) {
        // Clamped before the cast, because a float outside the int16_t range has no defined
        // conversion; the fraction is cut off toward zero.
        const auto v = static_cast<int16_t>(std::clamp(y[f], -32768.0f, 32767.0f));
        std::memcpy(block + 2 * s, &v, 2);
      } else {
        block[s] = static_cast<char>(static_cast<int>(std::clamp(y[f], -128.0f, 127.0f)) + 128);
      }
    }
    std::free(y);
  }
  sound->setNewSndData(block, size, fmt);
  return 1;
}
