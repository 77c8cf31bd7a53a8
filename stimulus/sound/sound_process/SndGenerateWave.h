// The sample arithmetic of the sound generators and of the tone and noise mixers: byte counts,
// tones, square/triangle/sawtooth ramps, the shaped sines and the noise draws. Each writer fills
// whole frames of 16-bit little-endian samples, the same value in every channel of a frame.
#pragma once

#include "stimulus/sound/SoundBank/SoundBank.h"

#include <cstdint>

namespace sndgen {

// 2 pi as the generators take it.
inline constexpr double kTwoPi = 6.283185307168;

enum class Trig { Sine, Cosine };
enum class Ramp { Square, Triangle, Sawtooth };

// PCM format: block = channels x bits / 8, bytes per second = block x rate, no extra bytes.
WAVEFORMATEX pcmFormat(WORD channels, DWORD rate, WORD bits);
// Whether every field of the two formats is the same.
bool sameFormat(const WAVEFORMATEX& a, const WAVEFORMATEX& b);

// A value limited to -32768..32767 and truncated toward zero; NaN gives 0.
int16_t limit16(double v);
int16_t limit16f(float v);
// a + b limited to the 16-bit range.
int16_t add16(int a, int b);

// Bytes of a tone of `ms` milliseconds: ms x bytes per second / 1000 in double precision,
// truncated and cut to whole frames; 0 for a negative, NaN or unaddressable length.
uint32_t byteCount(double ms, const WAVEFORMATEX& wfx);
// Bytes of a square/triangle/sawtooth wave: bytes per second x (ms / 1000) in single precision,
// truncated, not cut to whole frames; 0 for a negative, NaN or unaddressable length.
uint32_t byteCountSingle(float ms, const WAVEFORMATEX& wfx);

// trig(k w) x amplitude for frames k = 0..frames-1, w = f x 2 pi / rate.
void writeTone(char* out, uint32_t frames, int channels, Trig trig, double f, double amplitude, DWORD rate);
// The single-precision ramps with x = k x 2f / rate.
void writeRamp(char* out, uint32_t frames, int channels, Ramp ramp, float f, float amplitude, DWORD rate);
// exp(-decay t) x amplitude x trig(k w), t growing by `step` after every frame.
void writeDecayTone(char* out, uint32_t frames, int channels, Trig trig, double f, double amplitude, DWORD rate,
                    double step, double decay);
// The frame counts of the rise, plateau and fall of a shaped tone of `frames` frames.
struct ShapePhases {
  int64_t rise = 1, plateau = 1, fall = 1;
};
ShapePhases shapePhases(uint32_t frames, DWORD rate, double riseMs, double plateauMs);
// trig(k w) x envelope x amplitude, the envelope rising over the rise, 1 over the plateau and
// falling to 0 over the fall; k runs on over the three phases.
void writeShapedTone(char* out, uint32_t frames, int channels, Trig trig, double f, double amplitude, DWORD rate,
                     const ShapePhases& phases);

// Noise draws from the C library generator, which is seeded once per thread on first use (not
// at every draw), so two noises made in the same second differ. Every draw is zero-mean:
// 16-bit samples uniform over -32767..32767, 8-bit ones over 1..255 about 128.
int16_t noise16();
unsigned char noise8();
// A zero-mean integer offset for a noise level: 0 for levels below 2, else uniform in a range
// of `level` values about 0 (symmetric, so the mean is 0); levels are limited to `maxLevel`.
int noiseOffset(int level, int maxLevel);

}  // namespace sndgen
