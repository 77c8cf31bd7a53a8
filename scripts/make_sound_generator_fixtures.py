#!/usr/bin/python3
"""Writes the NumPy references of the sound generators.

stimulus/sound/sound_process/tests/data/SoundGeneratorFixtures.inc holds, for one channel:
- kGenSine / kGenCosine: 50 ms at 44100 Hz of sin(k w) x 32767 and cos(k w) x 32767 at 500 Hz,
  w = f x 6.283185307168 / rate, limited to -32768..32767 and truncated toward zero;
- kGenSquare / kGenTriangle / kGenSawtooth: 50 ms of the single-precision ramps with
  x = k x 2f / rate (square 100 Hz, amplitude 32767 at 44100 Hz; triangle 333 Hz, amplitude 12000
  at 22050 Hz; sawtooth 100 Hz, amplitude 32767 at 44100 Hz, which limits the second half of every
  period), the frame count from bytes per second x (ms / 1000) in single precision;
- kGenDecay: 50 ms at 44100 Hz of exp(-20 t) x 32767 x sin(k w) at 440 Hz, t growing by 1/44100
  after every frame (summed frame by frame, as the generator does);
- kGenShaped: 100 ms at 22050 Hz of sin(k w) x envelope x 30000 at 300 Hz with a 20 ms rise and a
  10 ms plateau (441, 220 and 1544 frames).
The tones and the decay agree with the generator within one step (libm and NumPy may round a
sine differently); the ramps agree exactly.
"""
import os

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "stimulus", "sound", "sound_process", "tests", "data", "SoundGeneratorFixtures.inc")
TWO_PI = 6.283185307168


def array(name, values):
    body = ", ".join(str(int(v)) for v in values)
    return f"static const int16_t {name}[] = {{{body}}};\n"


def limit(v):
    return np.trunc(np.clip(v, -32768.0, 32767.0)).astype(np.int16)


def frames_double(ms, rate):
    avg = rate * 2  # one channel of 16 bits
    b = int(np.trunc(ms * avg / 1000.0))
    return (b - b % 2) // 2


def frames_single(ms, rate):
    avg = np.float32(rate * 2)
    b = int(np.trunc(avg * (np.float32(ms) / np.float32(1000))))
    return b // 2


def tone(trig, f, a, rate, frames):
    k = np.arange(frames, dtype=np.float64)
    return limit(trig(k * (f * TWO_PI / rate)) * a)


def ramp(kind, f, a, rate, frames):
    f32 = np.float32
    kf = np.arange(frames).astype(f32)
    r = f32(rate)
    two_a = f32(2) * f32(a)
    if kind == "saw":
        y = kf * f32(f) / r
        v = (y - np.trunc(y)) * two_a
    else:
        x = kf * (f32(2) * f32(f)) / r
        n = np.trunc(x)
        odd = np.fmod(n, f32(2)) != 0
        if kind == "square":
            v = np.where(odd, -f32(a), f32(a)).astype(f32)
        else:
            v = np.where(odd, -two_a, two_a).astype(f32) * (x - n)
    assert v.dtype == np.float32
    return np.trunc(np.clip(v, f32(-32768), f32(32767))).astype(np.int16)


def decay(f, a, rate, frames, step, lam):
    k = np.arange(frames, dtype=np.float64)
    t = np.concatenate(([0.0], np.cumsum(np.full(frames - 1, step))))
    return limit(np.exp(-lam * t) * a * np.sin(k * (f * TWO_PI / rate)))


def shaped(f, a, rate, frames, rise_ms, plateau_ms):
    ni = int(np.trunc(rise_ms / 1000.0 * rate))
    npl = int(np.trunc(plateau_ms / 1000.0 * rate))
    nd = frames - ni - npl
    ni, npl, nd = max(ni, 1), max(npl, 1), max(nd, 1)
    k = np.arange(frames)
    env = np.where(k < ni, k / ni, np.where(k < ni + npl, 1.0, np.maximum(0.0, 1.0 - (k - ni - npl) / nd)))
    return limit(np.sin(k * (f * TWO_PI / rate)) * env * a)


def main():
    with open(OUT, "w") as out:
        out.write("// Written by scripts/make_sound_generator_fixtures.py; do not edit.\n")
        n = frames_double(50, 44100)
        out.write(array("kGenSine", tone(np.sin, 500, 32767, 44100, n)))
        out.write(array("kGenCosine", tone(np.cos, 500, 32767, 44100, n)))
        out.write(array("kGenSquare", ramp("square", 100, 32767, 44100, frames_single(50, 44100))))
        out.write(array("kGenTriangle", ramp("triangle", 333, 12000, 22050, frames_single(50, 22050))))
        out.write(array("kGenSawtooth", ramp("saw", 100, 32767, 44100, frames_single(50, 44100))))
        out.write(array("kGenDecay", decay(440, 32767, 44100, n, 1 / 44100, 20)))
        out.write(array("kGenShaped", shaped(300, 30000, 22050, frames_double(100, 22050), 20, 10)))


if __name__ == "__main__":
    main()
