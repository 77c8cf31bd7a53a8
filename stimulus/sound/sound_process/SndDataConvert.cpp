// Conversions of a sound between 8 and 16 bits, one and two channels and three rates.
#include "stimulus/sound/sound_process/SndDataConvert.h"

#include "afx/MessageBox.h"
#include "stimulus/sound/sound_process/SndGenerateWave.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The format a conversion writes: the old tag, the given layout, derived sizes, no extra bytes.
WAVEFORMATEX newFormat(const WAVEFORMATEX& old, WORD channels, DWORD rate, WORD bits) {
  WAVEFORMATEX w = sndgen::pcmFormat(channels, rate, bits);
  w.wFormatTag = old.wFormatTag;
  return w;
}

// A new C-heap block, left unset (every conversion writes each of its bytes); a zero size still
// gives a block so that the sound takes an empty result.
char* allocate(size_t size) {
  char* p = allocSoundBlock(size ? size : 1, false);
  if (!p) AfxMessageBox("Insufficient memory available\n");
  return p;
}

int16_t get16(const char* p, size_t i) {
  int16_t v;
  std::memcpy(&v, p + 2 * i, 2);
  return v;
}

void put16(char* p, size_t i, int v) {
  const int16_t s = static_cast<int16_t>(std::clamp(v, -32768, 32767));
  std::memcpy(p + 2 * i, &s, 2);
}

// A sample about the zero line: 8-bit bytes are unsigned with 128 as zero.
int centred(const char* p, size_t i, int bits) {
  return bits == 16 ? get16(p, i) : static_cast<unsigned char>(p[i]) - 128;
}

void putCentred(char* p, size_t i, int bits, int v) {
  if (bits == 16)
    put16(p, i, v);
  else
    p[i] = static_cast<char>(std::clamp(v, -128, 127) + 128);
}

// Blackman-windowed sinc low-pass for reduction by factor: cut-off at 0.85 of the new Nyquist
// frequency, so that what lies above it is removed before frames are dropped instead of folding
// back into the band that stays. Unity gain at 0 Hz.
std::vector<double> lowPass(int factor) {
  const int half = 32 * factor;
  const double fc = 0.85 * 0.5 / factor;  // cycles per input sample
  std::vector<double> h(2 * half + 1);
  const double pi = std::acos(-1.0);
  double sum = 0;
  for (int n = -half; n <= half; ++n) {
    const double x = 2 * pi * fc * n;
    const double sinc = n == 0 ? 1.0 : std::sin(x) / (pi * n) / (2 * fc);
    const double t = static_cast<double>(n + half) / (2 * half);
    const double w = 0.42 - 0.5 * std::cos(2 * pi * t) + 0.08 * std::cos(4 * pi * t);
    h[n + half] = sinc * w;
    sum += h[n + half];
  }
  for (double& v : h) v /= sum;
  return h;
}

// Two doubles side by side (GCC/Clang vector extension; SSE2 on x86-64).
using Lanes = double __attribute__((vector_size(16)));

Lanes lanes(const double* p) {
  Lanes v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Thirty-two kept frames k .. k + 31 of one phase-split channel: sums[b] adds h[n] x[start[n] + k + b]
// over the taps in their order. Eight accumulators keep both adders busy through their latency.
// Built a second time for AVX2 (four-lane registers, no fused multiply-add), chosen when the
// program loads: every frame's sum is the same in both.
__attribute__((target_clones("avx2", "default"))) void firBlock32(const double* x, const size_t* start,
                                                                   const double* h, size_t taps, size_t k,
                                                                   double* sums) {
  using Quad = double __attribute__((vector_size(32)));
  constexpr int kQuads = 8;
  Quad a[kQuads] = {};
  for (size_t n = 0; n < taps; ++n) {
    const double* p = x + start[n] + k;
    const Quad hn = {h[n], h[n], h[n], h[n]};
    for (int q = 0; q < kQuads; ++q) {
      Quad v;
      std::memcpy(&v, p + 4 * q, sizeof v);
      a[q] += hn * v;
    }
  }
  std::memcpy(sums, a, sizeof a);
}

// The same thirty-two frames in eight-lane registers where the processor has them; each lane
// still adds its frame's taps in their order, without fused multiply-add.
__attribute__((target("avx512f"), optimize("fp-contract=off"))) void firBlock32Wide(const double* x, const size_t* start, const double* h,
                                                       size_t taps, size_t k, double* sums) {
  using Oct = double __attribute__((vector_size(64)));
  constexpr int kOcts = 4;
  Oct a[kOcts] = {};
  for (size_t n = 0; n < taps; ++n) {
    const double* p = x + start[n] + k;
    const Oct hn = {h[n], h[n], h[n], h[n], h[n], h[n], h[n], h[n]};
    for (int q = 0; q < kOcts; ++q) {
      Oct v;
      std::memcpy(&v, p + 8 * q, sizeof v);
      a[q] += hn * v;
    }
  }
  std::memcpy(sums, a, sizeof a);
}

using FirBlock = void (*)(const double*, const size_t*, const double*, size_t, size_t, double*);

FirBlock firBlock32Best() {
  static const FirBlock chosen = __builtin_cpu_supports("avx512f") ? &firBlock32Wide : &firBlock32;
  return chosen;
}

}  // namespace

int CSndDataConvertqv::sndDataBitSample8To16(int report) {
  const WAVEFORMATEX wfx = m_pSoundBank->getAudioWaveDataWfx();
  if (wfx.wBitsPerSample == 16) {
    if (report) AfxMessageBox("Current  file is 16 bits sound data!");
    return 0;
  }
  if (wfx.wBitsPerSample != 8) {
    AfxMessageBox("This program can only convert 8 bits to 16 bits!");
    return 0;
  }
  const uint32_t size = m_pSoundBank->getDataSize();
  const char* src = m_pSoundBank->getDataPointer();
  char* out = allocate(size_t{size} * 2);
  if (!out) return 0;
  // x256 so that the 16-to-8 shift by 8 gives back the same byte.
  // (b - 128) x 256 lies in -32768..32512: no limit is needed.
  for (uint32_t i = 0; i < size; ++i) {
    const auto v = static_cast<int16_t>((static_cast<unsigned char>(src[i]) - 128) * 256);
    std::memcpy(out + 2 * i, &v, 2);
  }
  m_pSoundBank->setNewSndData(out, size * 2, newFormat(wfx, wfx.nChannels, wfx.nSamplesPerSec, 16));
  return 1;
}

int CSndDataConvertqv::sndDataBitSample16To8() {
  const WAVEFORMATEX wfx = m_pSoundBank->getAudioWaveDataWfx();
  if (wfx.wBitsPerSample != 16) {
    AfxMessageBox("Current  file is not 16 bits per sample data!");
    return 0;
  }
  const uint32_t count = m_pSoundBank->getDataSize() / 2;
  const char* src = m_pSoundBank->getDataPointer();
  char* out = allocate(count);
  if (!out) return 0;
  // The high byte of the sample (arithmetic shift) about 128: every 16-bit value fits, the
  // extremes map to 0 and 255 instead of wrapping.
  for (uint32_t i = 0; i < count; ++i) out[i] = static_cast<char>((get16(src, i) >> 8) + 128);
  m_pSoundBank->setNewSndData(out, count, newFormat(wfx, wfx.nChannels, wfx.nSamplesPerSec, 8));
  return 1;
}

int CSndDataConvertqv::sndDataChannel1to2(int report) {
  const WAVEFORMATEX wfx = m_pSoundBank->getAudioWaveDataWfx();
  if (wfx.nChannels == 2) {
    if (report) AfxMessageBox("Current  file is two channels audio wave!");
    return 0;
  }
  if (wfx.wBitsPerSample == 16) return monoToStereo16();
  if (wfx.wBitsPerSample == 8) return monoToStereo8();
  AfxMessageBox("Unknown sound file format");
  return 0;
}

int CSndDataConvertqv::monoToStereo16() {
  const WAVEFORMATEX wfx = m_pSoundBank->getAudioWaveDataWfx();
  const uint32_t count = m_pSoundBank->getDataSize() / 2;
  const char* src = m_pSoundBank->getDataPointer();
  char* out = allocate(size_t{count} * 4);
  if (!out) return 0;
  for (uint32_t i = 0; i < count; ++i) {
    std::memcpy(out + 4 * i, src + 2 * i, 2);
    std::memcpy(out + 4 * i + 2, src + 2 * i, 2);
  }
  m_pSoundBank->setNewSndData(out, count * 4, newFormat(wfx, 2, wfx.nSamplesPerSec, 16));
  return 1;
}

int CSndDataConvertqv::monoToStereo8() {
  const WAVEFORMATEX wfx = m_pSoundBank->getAudioWaveDataWfx();
  const uint32_t count = m_pSoundBank->getDataSize();
  const char* src = m_pSoundBank->getDataPointer();
  char* out = allocate(size_t{count} * 2);
  if (!out) return 0;
  for (uint32_t i = 0; i < count; ++i) out[2 * i] = out[2 * i + 1] = src[i];
  m_pSoundBank->setNewSndData(out, count * 2, newFormat(wfx, 2, wfx.nSamplesPerSec, 8));
  return 1;
}

int CSndDataConvertqv::sndDataChannel2to1() {
  const WAVEFORMATEX wfx = m_pSoundBank->getAudioWaveDataWfx();
  if (wfx.nChannels == 1) {
    AfxMessageBox("Current  file is one channel audio wave!");
    return 0;
  }
  if (wfx.wBitsPerSample == 16) return stereoToMono16();
  if (wfx.wBitsPerSample == 8) return stereoToMono8();
  AfxMessageBox("Unknown sound file format");
  return 0;
}

int CSndDataConvertqv::stereoToMono16() {
  const WAVEFORMATEX wfx = m_pSoundBank->getAudioWaveDataWfx();
  const uint32_t frames = m_pSoundBank->getDataSize() / 4;
  const char* src = m_pSoundBank->getDataPointer();
  char* out = allocate(size_t{frames} * 2);
  if (!out) return 0;
  for (uint32_t i = 0; i < frames; ++i) put16(out, i, get16(src, 2 * i) / 2 + get16(src, 2 * i + 1) / 2);
  m_pSoundBank->setNewSndData(out, frames * 2, newFormat(wfx, 1, wfx.nSamplesPerSec, 16));
  return 1;
}

int CSndDataConvertqv::stereoToMono8() {
  const WAVEFORMATEX wfx = m_pSoundBank->getAudioWaveDataWfx();
  const uint32_t frames = m_pSoundBank->getDataSize() / 2;
  const auto* src = reinterpret_cast<const unsigned char*>(m_pSoundBank->getDataPointer());
  char* out = allocate(frames);
  if (!out) return 0;
  for (uint32_t i = 0; i < frames; ++i) out[i] = static_cast<char>((src[2 * i] >> 1) + (src[2 * i + 1] >> 1));
  m_pSoundBank->setNewSndData(out, frames, newFormat(wfx, 1, wfx.nSamplesPerSec, 8));
  return 1;
}

int CSndDataConvertqv::sndDataChannelR2L() {
  const WAVEFORMATEX wfx = m_pSoundBank->getAudioWaveDataWfx();
  if (wfx.nChannels != 2) {
    AfxMessageBox("Only two channel sound data can be exchange");
    return 0;
  }
  if (wfx.wBitsPerSample == 16) return sndDataChannelR2L16();
  if (wfx.wBitsPerSample == 8) return sndDataChannelR2L8();
  AfxMessageBox("Unsupport sound data format");
  return 0;
}

int CSndDataConvertqv::sndDataChannelR2L16() {
  char* p = m_pSoundBank->getDataPointer();
  const uint32_t count = p ? m_pSoundBank->getDataSize() / 2 : 0;
  for (uint32_t i = 0; i + 1 < count; i += 2) {
    char t[2];
    std::memcpy(t, p + 2 * i, 2);
    std::memcpy(p + 2 * i, p + 2 * i + 2, 2);
    std::memcpy(p + 2 * i + 2, t, 2);
  }
  return 1;
}

int CSndDataConvertqv::sndDataChannelR2L8() {
  char* p = m_pSoundBank->getDataPointer();
  const uint32_t count = p ? m_pSoundBank->getDataSize() : 0;
  for (uint32_t i = 0; i + 1 < count; i += 2) std::swap(p[i], p[i + 1]);
  return 1;
}

int CSndDataConvertqv::sndDataSampleRateDecrease(int factor) {
  const WAVEFORMATEX wfx = m_pSoundBank->getAudioWaveDataWfx();
  if (wfx.nSamplesPerSec <= 11025) {
    AfxMessageBox("Sample per second of current  file is 11025!");
    return 0;
  }
  if (!isSupportedSoundFormat(wfx)) {
    AfxMessageBox("Unsupported sound file format");
    return 0;
  }
  const int channels = wfx.nChannels;
  const int bits = wfx.wBitsPerSample;
  const size_t align = wfx.nBlockAlign;
  const size_t frames = align ? m_pSoundBank->getDataSize() / align : 0;
  const size_t outFrames = (frames + factor - 1) / factor;
  const char* src = m_pSoundBank->getDataPointer();
  char* out = allocate(outFrames * align);
  if (!out) return 0;
  // Each kept frame is the low-passed signal at that frame; past the ends the edge frame holds.
  // One channel at a time, its held-edge samples are split into `factor` phases, so that kept
  // frame k and tap n meet at phase n % factor, index k + n / factor: every tap then reads
  // consecutive kept frames, thirty-two at a time (the rest eight at a time, then one). Each
  // frame sums its taps in the same order, so the blocking does not change the result.
  const std::vector<double> h = lowPass(factor);
  const size_t taps = h.size();
  const size_t half = taps / 2;
  // The kept frames go in chunks whose phases stay in the cache: each chunk splits the input it
  // needs again, so the phase block is small and reused.
  constexpr size_t kChunk = 4096;  // kept frames, a multiple of 32
  const size_t phaseLength = kChunk + taps / factor + 1;
  std::vector<double> phaseBlock(phaseLength * factor);
  double* const phases = phaseBlock.data();
  std::vector<size_t> start(taps);
  for (size_t n = 0; n < taps; ++n) start[n] = (n % factor) * phaseLength + n / factor;
  for (int c = 0; c < channels && frames > 0; ++c) {
    for (size_t k0 = 0; k0 < outFrames; k0 += kChunk) {
      const size_t count = std::min(kChunk, outFrames - k0);
      for (size_t ph = 0; ph < static_cast<size_t>(factor); ++ph) {
        double* to = phases + ph * phaseLength;
        for (size_t i = 0, j = k0 * factor + ph; i < phaseLength; ++i, j += factor) {
          const size_t f = j < half ? 0 : std::min(j - half, frames - 1);
          to[i] = centred(src, f * channels + c, bits);
        }
      }
      const double* x = phases;
      const FirBlock block = firBlock32Best();
      size_t k = 0;
      for (; k + 32 <= count; k += 32) {
        double sums[32];
        block(x, start.data(), h.data(), taps, k, sums);
        for (size_t b = 0; b < 32; ++b)
          putCentred(out, (k0 + k + b) * channels + c, bits, static_cast<int>(std::lround(sums[b])));
      }
      for (; k + 8 <= count; k += 8) {
        Lanes a0{}, a1{}, a2{}, a3{};
        for (size_t n = 0; n < taps; ++n) {
          const double* p = x + start[n] + k;
          const Lanes hn = {h[n], h[n]};
          a0 += hn * lanes(p);
          a1 += hn * lanes(p + 2);
          a2 += hn * lanes(p + 4);
          a3 += hn * lanes(p + 6);
        }
        const double sums[8] = {a0[0], a0[1], a1[0], a1[1], a2[0], a2[1], a3[0], a3[1]};
        for (size_t b = 0; b < 8; ++b)
          putCentred(out, (k0 + k + b) * channels + c, bits, static_cast<int>(std::lround(sums[b])));
      }
      for (; k < count; ++k) {
        double acc = 0;
        for (size_t n = 0; n < taps; ++n) acc += h[n] * x[start[n] + k];
        putCentred(out, (k0 + k) * channels + c, bits, static_cast<int>(std::lround(acc)));
      }
    }
  }
  m_pSoundBank->setNewSndData(out, static_cast<uint32_t>(outFrames * align),
                              newFormat(wfx, wfx.nChannels, wfx.nSamplesPerSec / factor, wfx.wBitsPerSample));
  return 1;
}

int CSndDataConvertqv::sndDataSampleRateIncrease(WAVEFORMATEX wfx, int /*factor*/) {
  if (wfx.nChannels == 1 && wfx.wBitsPerSample == 16) return sndDataSampleRateIncrease1c16b();
  if (wfx.nChannels == 1 && wfx.wBitsPerSample == 8) return sndDataSampleRateIncrease1c8b();
  if (wfx.nChannels == 2 && wfx.wBitsPerSample == 16) return sndDataSampleRateIncrease2c16b();
  if (wfx.nChannels == 2 && wfx.wBitsPerSample == 8) return sndDataSampleRateIncrease2c8b();
  return 0;
}

int CSndDataConvertqv::sndDataSampleRateIncrease1c16b() { return increaseRate(1, 16); }
int CSndDataConvertqv::sndDataSampleRateIncrease1c8b() { return increaseRate(1, 8); }
int CSndDataConvertqv::sndDataSampleRateIncrease2c16b() { return increaseRate(2, 16); }
int CSndDataConvertqv::sndDataSampleRateIncrease2c8b() { return increaseRate(2, 8); }

int CSndDataConvertqv::increaseRate(int channels, int bits) {
  const WAVEFORMATEX wfx = m_pSoundBank->getAudioWaveDataWfx();
  if (wfx.nSamplesPerSec >= 44400) {
    AfxMessageBox("Sample per second of current  file is 44400!");
    return 0;
  }
  const size_t align = static_cast<size_t>(channels * bits / 8);
  const size_t frames = m_pSoundBank->getDataSize() / align;
  const char* src = m_pSoundBank->getDataPointer();
  char* out = allocate(frames * 2 * align);
  if (!out) return 0;
  for (size_t k = 0; k < frames; ++k) {
    // The frame itself, then the midpoint to the next; the last frame is held for both.
    std::memcpy(out + 2 * k * align, src + k * align, align);
    if (k + 1 == frames) {
      std::memcpy(out + (2 * k + 1) * align, src + k * align, align);
      break;
    }
    const size_t next = k + 1;
    for (int c = 0; c < channels; ++c) {
      const size_t a = k * channels + c;
      const size_t b = next * channels + c;
      const size_t o = (2 * k + 1) * channels + c;
      if (bits == 16) {
        put16(out, o, get16(src, a) / 2 + get16(src, b) / 2);
      } else {
        const auto ua = static_cast<unsigned char>(src[a]);
        const auto ub = static_cast<unsigned char>(src[b]);
        out[o] = static_cast<char>((ua >> 1) + (ub >> 1));
      }
    }
  }
  m_pSoundBank->setNewSndData(out, static_cast<uint32_t>(frames * 2 * align),
                              newFormat(wfx, static_cast<WORD>(channels), wfx.nSamplesPerSec * 2,
                                        static_cast<WORD>(bits)));
  return 1;
}

int CSndDataConvertqv::sndDataSampleRateTo11025() {
  const DWORD rate = m_pSoundBank->getAudioWaveDataWfx().nSamplesPerSec;
  switch (rate) {
    case 11025:
      AfxMessageBox("Sample per second of current  file is 11025!");
      return 0;
    case 22050:
      sndDataSampleRateDecrease(2);
      return 1;
    case 44100:
      sndDataSampleRateDecrease(4);
      return 1;
    default:
      AfxMessageBox("Unsupported sound file format");
      return 0;
  }
}

int CSndDataConvertqv::sndDataSampleRateTo22050() {
  const WAVEFORMATEX wfx = m_pSoundBank->getAudioWaveDataWfx();
  switch (wfx.nSamplesPerSec) {
    case 11025:
      sndDataSampleRateIncrease(wfx, 2);
      return 1;
    case 22050:
      AfxMessageBox("This sound data sample rate is 22050");
      return 0;
    case 44100:
      sndDataSampleRateDecrease(2);
      return 1;
    default:
      AfxMessageBox("Unsupported sound file format");
      return 0;
  }
}

int CSndDataConvertqv::sndDataSampleRateTo44100(int report) {
  const WAVEFORMATEX wfx = m_pSoundBank->getAudioWaveDataWfx();
  switch (wfx.nSamplesPerSec) {
    case 11025:
      sndDataSampleRateIncrease(wfx, 2);
      sndDataSampleRateIncrease(m_pSoundBank->getAudioWaveDataWfx(), 2);
      return 1;
    case 22050:
      sndDataSampleRateIncrease(wfx, 2);
      return 1;
    case 44100:
      if (report) AfxMessageBox("This sound data sample rate is 44100");
      return 0;
    default:
      AfxMessageBox("Unsupported sound file format");
      return 0;
  }
}

int CSndDataConvertqv::padSndData(DWORD size, WAVEFORMATEX wfx) {
  if (wfx.nBlockAlign == 0 || size % wfx.nBlockAlign != 0) {
    AfxMessageBox("Pad sound data parameters error: fix");
    return 0;
  }
  if (size <= m_pSoundBank->getDataSize() || wfx.wBitsPerSample != 16) {
    AfxMessageBox("Pad sound data parameters error");
    return 0;
  }
  if (m_pSoundBank->getAudioWaveDataWfx().wBitsPerSample != 16 && !sndDataBitSample8To16(1)) return 0;
  const uint32_t have = m_pSoundBank->getDataSize();
  if (size <= have) {
    AfxMessageBox("Pad sound data parameters error");
    return 0;
  }
  char* out = static_cast<char*>(std::calloc(size, 1));
  if (!out) return 0;
  if (have) std::memcpy(out, m_pSoundBank->getDataPointer(), have);
  m_pSoundBank->setNewSndData(out, size, wfx);
  return 1;
}
