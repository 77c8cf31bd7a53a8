#!/usr/bin/python3
"""Writes the NumPy/SciPy references of the sound spectrum, Kaiser filter and band filter.

stimulus/sound/sound_process/tests/data/SoundSpectrumFixtures.inc holds:
- kFftSizes / kFftRe<N> / kFftIm<N>: np.fft.fft(x) / N of the integer test signal x (below) for
  small N, every bin;
- kFftLarge*: for N = 2^16 and 2^20, max |X| and 64 bins k = (i * 40503 + 7) mod N;
- kFftComplex*: a complex input of 1024 points (real part x, imaginary part the next 1024 values
  of the generator), np.fft.fft / N and N * np.fft.ifft (the unscaled transform of the other sign);
- kKaiser*: Kaiser designs (rate, type, edges, attenuation, transition) with the order and beta
  of the estimate (raised in steps of about 2 % until the stop band reaches attenuation - 1 dB
  by scipy.signal.freqz on 2049 points per stop band), np.kaiser(order + 1, beta), the
  coefficients and the stop-band attenuation by freqz on 8193 points per band (checked here);
- kFirIn / kFirOut<k>: 2000 16-bit samples and scipy.signal.lfilter of them with the float
  coefficients of design k, the delay of half the order taken out;
- kBandIn / kBandOut: 3000 frames at 8000 Hz with tones of 100, 700 and 2000 Hz, kept in the band
  300..1200 Hz: FFT of the sound padded to 4096, bins outside the band zeroed, inverse FFT,
  first 3000 frames rounded.

The test signal: a 64-bit LCG s = s * 6364136223846793005 + 1442695040888963407 from s = 1; each
value is (s >> 33) mod 65536 - 32768.
"""
import math
import os

import numpy as np
from scipy import signal

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "stimulus", "sound", "sound_process", "tests", "data", "SoundSpectrumFixtures.inc")
MASK = (1 << 64) - 1


def lcg(count, state=1):
    out = np.empty(count, dtype=np.float64)
    for i in range(count):
        state = (state * 6364136223846793005 + 1442695040888963407) & MASK
        out[i] = ((state >> 33) % 65536) - 32768
    return out, state


def doubles(name, values):
    body = ", ".join(repr(float(v)) for v in values)
    return f"static const double {name}[] = {{{body}}};\n"


def ints(ctype, name, values):
    body = ", ".join(str(int(v)) for v in values)
    return f"static const {ctype} {name}[] = {{{body}}};\n"


def kaiser_estimate(rate, attenuation, transition):
    nyq = rate / 2.0
    delta = transition * 14.36 / nyq
    order = 2 * int(math.trunc((attenuation - 7.95) / delta + 1))
    a = attenuation
    if a >= 50:
        beta = 0.1102 * (a - 8.7)
    elif a > 21:
        beta = 0.5842 * (a - 21) ** 0.4 + 0.07886 * (a - 21)
    else:
        beta = 0.0
    return order, beta


def kaiser_taps(rate, ftype, low, high, order, beta, transition):
    nu = rate / 2.0
    half = order // 2
    w = np.kaiser(order + 1, beta)
    i = np.arange(-half, half + 1, dtype=np.float64)
    if ftype == 1:
        a, b, gain = np.pi * (high + transition / 2) / nu, 0.0, 1.0
    elif ftype == 2:
        a = np.pi / 2 * (high - low + transition) / nu
        b, gain = np.pi / 2 * (high + low) / nu, 2.0
    else:
        a, b, gain = np.pi * (1 - (low - transition / 2) / nu), np.pi, 1.0
    return w, gain * (a / np.pi) * np.sinc(a * i / np.pi) * np.cos(b * i) * w


def stop_band_db(rate, ftype, low, high, transition, h, dense=False):
    """Smallest stop-band attenuation of h by freqz: on 2049 points per stop band, or dense."""
    nu = rate / 2.0
    bands = []
    if ftype in (1, 2):
        bands.append((high + transition, nu))
    if ftype in (2, 3):
        bands.append((0.0, low - transition))
    worst = 0.0
    h32 = h.astype(np.float32).astype(np.float64)
    for lo, hi in bands:
        if hi < lo or lo > nu or hi < 0:
            continue
        grid = np.linspace(lo, hi, 8193 if dense else 2049)
        _, resp = signal.freqz(h32, 1, worN=grid, fs=rate)
        worst = max(worst, np.max(np.abs(resp)))
    return -20 * np.log10(worst) if worst > 0 else 1e9


def kaiser_design(rate, ftype, low, high, attenuation, transition):
    """Kaiser's estimate, raised in steps of about 2 % until the stop band reaches A - 1 dB."""
    order, beta = kaiser_estimate(rate, attenuation, transition)
    for _ in range(40):
        w, h = kaiser_taps(rate, ftype, low, high, order, beta, transition)
        if stop_band_db(rate, ftype, low, high, transition, h) >= attenuation - 1:
            break
        order += max(2, 2 * int(order * 0.01))
    w, h = kaiser_taps(rate, ftype, low, high, order, beta, transition)
    stop_db = stop_band_db(rate, ftype, low, high, transition, h, dense=True)
    f, resp = signal.freqz(h, 1, worN=8192, fs=rate)
    mag = np.abs(resp)
    nu = rate / 2.0
    pass_band = (f >= (low if ftype != 1 else 0)) & (f <= (high if ftype != 3 else nu))
    pass_err = np.max(np.abs(mag[pass_band] - 1))
    assert stop_db >= attenuation - 1.02, (rate, ftype, attenuation, stop_db)
    assert pass_err < 10 ** (-(attenuation - 1) / 20) * 2, (rate, ftype, attenuation, pass_err)
    return order, beta, w, h, stop_db


KAISER = [
    # rate, type, low, high, attenuation, transition
    (8000, 1, 0, 1000, 60, 500),
    (8000, 2, 1000, 2000, 40, 300),
    (22050, 3, 3000, 11025, 30, 600),
    (44100, 1, 0, 5000, 120, 2000),
    (44100, 2, 500, 4000, 80, 400),
    (16000, 3, 2000, 8000, 21, 800),
    (44100, 2, 1000, 3000, 60, 500),
]


def main():
    parts = ["// Written by scripts/make_sound_spectrum_fixtures.py; do not edit.\n"]
    sizes = [2, 4, 8, 16, 32, 64, 256, 1024]
    parts.append(ints("uint32_t", "kFftSizes", sizes))
    for n in sizes:
        x, _ = lcg(n)
        X = np.fft.fft(x) / n
        parts.append(doubles(f"kFftRe{n}", X.real))
        parts.append(doubles(f"kFftIm{n}", X.imag))
    large = [1 << 16, 1 << 20]
    parts.append(ints("uint32_t", "kFftLargeSizes", large))
    maxes = []
    for n in large:
        x, _ = lcg(n)
        X = np.fft.fft(x) / n
        maxes.append(np.max(np.abs(X)))
        k = (np.arange(64, dtype=np.int64) * 40503 + 7) % n
        parts.append(doubles(f"kFftLargeRe{n}", X.real[k]))
        parts.append(doubles(f"kFftLargeIm{n}", X.imag[k]))
    parts.append(doubles("kFftLargeMax", maxes))
    x, state = lcg(1024)
    y, _ = lcg(1024, state)
    z = x + 1j * y
    F = np.fft.fft(z) / 1024
    B = np.fft.ifft(z) * 1024
    parts += [doubles("kFftComplexFwdRe", F.real), doubles("kFftComplexFwdIm", F.imag),
              doubles("kFftComplexBackRe", B.real), doubles("kFftComplexBackIm", B.imag)]

    fir_in = (lcg(2000, 99)[0] / 4 + 12000 * np.sin(2 * np.pi * 440 * np.arange(2000) / 8000.0)).astype(np.int16)
    parts.append(ints("int16_t", "kFirIn", fir_in))
    rows = []
    for k, (rate, ftype, low, high, att, tw) in enumerate(KAISER):
        order, beta, w, h, stop_db = kaiser_design(rate, ftype, low, high, att, tw)
        rows.append(f"    {{{rate}, {ftype}, {low}, {high}, {att}, {tw}, {order}, {beta!r}, {stop_db!r}, kKaiserWindow{k}, kKaiserCoef{k}, kFirOut{k}}},\n")
        parts.append(doubles(f"kKaiserWindow{k}", w))
        parts.append(doubles(f"kKaiserCoef{k}", h))
        h32 = h.astype(np.float32).astype(np.float64)
        half = order // 2
        out = signal.lfilter(h32, [1.0], np.r_[fir_in.astype(np.float64), np.zeros(half)])[half:]
        parts.append(doubles(f"kFirOut{k}", out))
    parts.append("struct KaiserCase {\n  float rate; int type; float low, high, attenuation, transition;\n"
                 "  int order; double beta, stopDb; const double* window; const double* coef; const double* firOut;\n};\n")
    parts.append("static const KaiserCase kKaiserCases[] = {\n" + "".join(rows) + "};\n")

    t = np.arange(3000) / 8000.0
    band_in = np.round(6000 * np.sin(2 * np.pi * 100 * t) + 5000 * np.sin(2 * np.pi * 700 * t + 0.3)
                       + 4000 * np.sin(2 * np.pi * 2000 * t + 1.1)).astype(np.int16)
    n = 4096
    X = np.fft.fft(np.r_[band_in.astype(np.float64), np.zeros(n - 3000)]) / n
    df = 8000.0 / n
    lo, hi = math.floor(300 / df), math.floor(1200 / df)
    k = np.arange(n)
    kk = np.minimum(k, n - k)
    X[(kk < lo) | (kk > hi)] = 0
    band_out = np.clip(np.rint(np.real(np.fft.ifft(X) * n))[:3000], -32768, 32767).astype(np.int16)
    parts.append(ints("int16_t", "kBandIn", band_in))
    parts.append(ints("int16_t", "kBandOut", band_out))
    with open(OUT, "w") as f:
        f.write("".join(parts))


if __name__ == "__main__":
    main()
