// Tone, ramp, shaped-tone and noise arithmetic shared by the generators and the mixers.
#include "stimulus/sound/sound_process/SndGenerateWave.h"

#include "afx/Random.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>

namespace sndgen {

namespace {

// Writes 16-bit PCM samples into buffers the caller owns, and supplies the format, size and
// random-draw arithmetic around them. A caller builds a format, turns milliseconds into bytes,
// allocates, and passes whole frames to a writer. The writers compute one value per frame, limit
// it to 16 bits and copy it into every channel through putFrame, so the buffer must hold frames x
// channels x 2 bytes. The shaped tone first needs its phase lengths from shapePhases. The noise
// draws share one generator, seeded on a thread's first draw.
void putFrame(char* out, uint32_t k, int channels, int16_t v) {
  for (int c = 0; c < channels; ++c) std::memcpy(out + (size_t{k} * channels + c) * 2, &v, 2);
}

double trigOf(Trig trig, double x) { return trig == Trig::Sine ? std::sin(x) : std::cos(x); }

// Bytes that fit a sound's 32-bit size; anything else (negative, NaN, too long) is 0.
uint32_t boundedBytes(double bytes) {
  // The negated test also catches NaN, which fails every comparison; 2^32 is the first value the
  // cast cannot hold.
  if (!(bytes >= 0) || bytes >= 4294967296.0) return 0;
  return static_cast<uint32_t>(bytes);
}

// A double truncated to an integer, kept inside a range where the conversion is defined.
int64_t truncBounded(double v) {
  if (std::isnan(v)) return 0;
  // The bound lies far enough inside the 64-bit range that shapePhases and writeShapedTone can add
  // or subtract two such values without overflow.
  if (v > 4e18) return static_cast<int64_t>(4e18);
  if (v < -4e18) return static_cast<int64_t>(-4e18);
  return static_cast<int64_t>(v);
}

void seedOnce() {
  thread_local bool seeded = false;
  if (seeded) return;
  seeded = true;
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  afx::srand(static_cast<unsigned>(std::time(nullptr)) ^ static_cast<unsigned>(now));
}

}  // namespace

WAVEFORMATEX pcmFormat(WORD channels, DWORD rate, WORD bits) {
  WAVEFORMATEX w{};
  w.wFormatTag = WAVE_FORMAT_PCM;
  w.nChannels = channels;
  w.nSamplesPerSec = rate;
  w.wBitsPerSample = bits;
  // The block size comes first because the byte rate is built from it: 2 channels of 16 bits at
  // 44100 Hz give 4, then 176400.
  w.nBlockAlign = static_cast<WORD>(channels * bits / 8);
  w.nAvgBytesPerSec = w.nBlockAlign * rate;
  w.cbSize = 0;
  return w;
}

bool sameFormat(const WAVEFORMATEX& a, const WAVEFORMATEX& b) {
  return a.wFormatTag == b.wFormatTag && a.nChannels == b.nChannels && a.nSamplesPerSec == b.nSamplesPerSec &&
         a.nAvgBytesPerSec == b.nAvgBytesPerSec && a.nBlockAlign == b.nBlockAlign &&
         a.wBitsPerSample == b.wBitsPerSample && a.cbSize == b.cbSize;
}

int16_t limit16(double v) {
  // NaN would pass both limits below unchanged, and converting it, or any value out of range, to
  // an integer is undefined.
  if (std::isnan(v)) return 0;
  if (v > 32767.0) v = 32767.0;
  if (v < -32768.0) v = -32768.0;
  return static_cast<int16_t>(v);
}

int16_t limit16f(float v) {
  if (std::isnan(v)) return 0;
  if (v > 32767.0f) v = 32767.0f;
  if (v < -32768.0f) v = -32768.0f;
  return static_cast<int16_t>(v);
}

int16_t add16(int a, int b) {
  // The sum is formed in int, so 30000 + 10000 reaches 40000 and is then limited to 32767 instead
  // of wrapping.
  const int s = a + b;
  return static_cast<int16_t>(s > 32767 ? 32767 : s < -32768 ? -32768 : s);
}

uint32_t byteCount(double ms, const WAVEFORMATEX& wfx) {
  const uint32_t b = boundedBytes(std::trunc(ms * wfx.nAvgBytesPerSec / 1000.0));
  // At 22050 Hz, mono, 16 bits, 10 ms is 441 bytes, cut here to 440. A zero block size gives 0
  // instead of a division by zero.
  return wfx.nBlockAlign ? b - b % wfx.nBlockAlign : 0;
}

uint32_t byteCountSingle(float ms, const WAVEFORMATEX& wfx) {
  const float bytes = static_cast<float>(wfx.nAvgBytesPerSec) * (ms / 1000.0f);
  // The same 10 ms gives 441 here, so a caller has to divide by the block size to get whole
  // frames.
  return boundedBytes(std::trunc(static_cast<double>(bytes)));
}

void writeTone(char* out, uint32_t frames, int channels, Trig trig, double f, double amplitude, DWORD rate) {
  const double w = f * kTwoPi / rate;
  // The phase is computed from k each time, not summed, so rounding errors do not build up over a
  // long tone.
  for (uint32_t k = 0; k < frames; ++k) putFrame(out, k, channels, limit16(trigOf(trig, k * w) * amplitude));
}

void writeRamp(char* out, uint32_t frames, int channels, Ramp ramp, float f, float amplitude, DWORD rate) {
  const auto r = static_cast<float>(rate);
  const float twoF = 2.0f * f;
  const float twoA = 2.0f * amplitude;
  for (uint32_t k = 0; k < frames; ++k) {
    const auto kf = static_cast<float>(k);
    float v = 0;
    if (ramp == Ramp::Sawtooth) {
      const float y = kf * f / r;
      v = (y - std::trunc(y)) * twoA;
    } else {
      // x counts half periods: at 1000 Hz and a rate of 8000 it grows by 0.25, so frames 0 to 3
      // fall in half period 0 and 4 to 7 in half period 1, where the square wave is negative.
      const float x = kf * twoF / r;
      const float n = std::trunc(x);
      const bool odd = std::fmod(n, 2.0f) != 0.0f;
      if (ramp == Ramp::Square)
        v = odd ? -amplitude : amplitude;
      else
        v = (odd ? -twoA : twoA) * (x - n);
    }
    putFrame(out, k, channels, limit16f(v));
  }
}

void writeDecayTone(char* out, uint32_t frames, int channels, Trig trig, double f, double amplitude, DWORD rate,
                    double step, double decay) {
  const double w = f * kTwoPi / rate;
  double t = 0;
  for (uint32_t k = 0; k < frames; ++k) {
    // The first frame has t = 0 and full amplitude. With step 0.001 and decay 5, the envelope is
    // down to exp(-1), about 0.37, after 200 frames.
    putFrame(out, k, channels, limit16(std::exp(-decay * t) * amplitude * trigOf(trig, k * w)));
    t += step;
  }
}

ShapePhases shapePhases(uint32_t frames, DWORD rate, double riseMs, double plateauMs) {
  ShapePhases p;
  p.rise = truncBounded(riseMs / 1000.0 * rate);
  p.plateau = truncBounded(plateauMs / 1000.0 * rate);
  // The fall gets what the other two leave: 8000 frames at 8000 Hz with 250 ms and 500 ms give
  // 2000, 4000 and 2000. It goes negative when they exceed the tone.
  p.fall = static_cast<int64_t>(frames) - p.rise - p.plateau;
  // The floors keep the envelope's divisors above zero; they can make the three lengths add up to
  // more than the frame count.
  if (p.rise < 1) p.rise = 1;
  if (p.plateau < 1) p.plateau = 1;
  if (p.fall < 1) p.fall = 1;
  return p;
}

void writeShapedTone(char* out, uint32_t frames, int channels, Trig trig, double f, double amplitude, DWORD rate,
                     const ShapePhases& phases) {
  const double w = f * kTwoPi / rate;
  for (uint32_t k = 0; k < frames; ++k) {
    const int64_t i = k;
    double env;
    // With phases of 2000, 4000 and 2000 frames, frame 1000 has envelope 0.5, frame 6000 still has
    // 1 and frame 7000 has 0.5.
    if (i < phases.rise)
      env = static_cast<double>(i) / static_cast<double>(phases.rise);
    else if (i < phases.rise + phases.plateau)
      env = 1.0;
    else
      env = std::max(0.0, 1.0 - static_cast<double>(i - phases.rise - phases.plateau) / static_cast<double>(phases.fall));
    putFrame(out, k, channels, limit16(trigOf(trig, k * w) * env * amplitude));
  }
}

int16_t noise16() {
  seedOnce();
  for (;;) {
    // 15 bits from one draw and one more from the next: 0..65535, 0 redrawn for symmetry.
    const int u = (afx::rand() << 1) | (afx::rand() & 1);
    if (u != 0) return static_cast<int16_t>(u - 32768);
  }
}

unsigned char noise8() {
  seedOnce();
  for (;;) {
    const int u = afx::rand() & 255;
    if (u != 0) return static_cast<unsigned char>(u);
  }
}

int noiseOffset(int level, int maxLevel) {
  if (level > maxLevel) level = maxLevel;
  // This also keeps zero and negative levels away from the remainder below.
  if (level < 2) return 0;
  seedOnce();
  // Two draws are joined so that levels above the reach of a single 15-bit draw are still covered.
  const long wide = (static_cast<long>(afx::rand()) << 15) | afx::rand();
  const int n = static_cast<int>(wide % level);
  // Level 5 gives half = 2 and offsets -2..2; level 4 gives half = 1, so -1..2 or, with the other
  // sign, -2..1.
  const int half = (level - 1) / 2;
  // A random sign makes the offsets symmetric about 0 for even levels too.
  return (afx::rand() & 1) ? n - half : half - n;
}

}  // namespace sndgen
