#!/usr/bin/python3
"""NumPy/SciPy values for the moving-average path of the spectral filter chain: centred uniform
moving averages (scipy.ndimage.uniform_filter1d) of a time course sampled at the rate of the
spectra's rows (dataset rate over the time step). A window spans rate / (order * f) samples
(truncated, at most N / 2, at least 1, made odd); a high pass is the course less its moving
average; a notch is the moving average over the low edge's window plus the course less the
moving average over the high edge's window; each stage set runs `repetition` times. Only the
interior (no window reaching past either end) is compared, so `margin` is written per case.
Writes analysis/spectral_post/post_process/tests/SpctmMovAvrgGoldens.inc; run with
/usr/bin/python3."""
import math
import os
import numpy as np
from scipy import ndimage

RATE, STEP, T = 1000.0, 2, 400
fs = RATE / STEP
t = np.arange(T) / fs
rng = np.random.default_rng(16)
x = 1.5 + np.sin(2 * np.pi * 3 * t) + 0.5 * np.sin(2 * np.pi * 90 * t) + 0.1 * rng.standard_normal(T)


def window(f, order):
    w = min(T // 2, max(1, math.trunc(fs / (order * f))))
    return w + 1 if w % 2 == 0 else w


def mean(v, n):
    return ndimage.uniform_filter1d(v, n, mode="nearest")


def run(stages, repetition):
    y = x.copy()
    for _ in range(repetition):
        for kind, a, b in stages:
            if kind == "low":
                y = mean(y, a)
            elif kind == "high":
                y = y - mean(y, a)
            else:
                y = mean(y, a) + (y - mean(y, b))
    return y


# name, low-pass Hz, high-pass Hz, notch (low, high) Hz, order, repetition
cases = [
    ("kLow50", 50.0, 0.0, None, 1, 1),
    ("kLow50High10Twice", 50.0, 10.0, None, 1, 2),
    ("kLow50Order2", 50.0, 0.0, None, 2, 1),
    ("kNotch55to65", 0.0, 0.0, (55.0, 65.0), 1, 1),
]


def arr(name, values):
    flat = ", ".join(repr(float(v)) for v in np.asarray(values).ravel())
    return f"inline constexpr double {name}[] = {{{flat}}};\n"


out = ["// Made by scripts/make_spectral_movavg_goldens.py; do not edit.\n",
       f"inline constexpr double kRate = {RATE};\ninline constexpr int kStep = {STEP}, kT = {T};\n",
       arr("kInput", x)]
for name, low, high, notch, order, repetition in cases:
    stages, reach = [], 0
    if low:
        stages.append(("low", window(low, order), 0))
    if high:
        stages.append(("high", window(high, order), 0))
    if notch:
        stages.append(("notch", window(notch[0], order), window(notch[1], order)))
    for kind, a, b in stages:
        reach += (max(a, b) - 1) // 2
    margin = reach * repetition
    out.append(f"inline constexpr double {name}Low = {low}, {name}High = {high};\n")
    out.append(f"inline constexpr double {name}NotchLow = {notch[0] if notch else 0.0}, "
               f"{name}NotchHigh = {notch[1] if notch else 0.0};\n")
    out.append(f"inline constexpr int {name}Order = {order}, {name}Repetition = {repetition}, "
               f"{name}Margin = {margin};\n")
    out.append(arr(name, run(stages, repetition)))
path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "analysis", "spectral_post",
                    "post_process", "tests", "SpctmMovAvrgGoldens.inc")
with open(path, "w") as f:
    f.writelines(out)
