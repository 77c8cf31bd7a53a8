#!/usr/bin/python3
"""SciPy values for the tests of the spectral filter chain: sosfiltfilt of butter(4) low-pass and
high-pass designs at the rate of the spectra's rows (dataset rate over the time step). Writes
analysis/spectral_post/post_process/tests/SpctmFilterGoldens.inc; run with /usr/bin/python3."""
import os
import numpy as np
from scipy import signal

RATE, STEP, T = 1000.0, 2, 400
fs = RATE / STEP
t = np.arange(T) / fs
x = 1.5 + np.sin(2 * np.pi * 5 * t) + 0.5 * np.sin(2 * np.pi * 90 * t) + 0.2 * np.cos(2 * np.pi * 160 * t + 0.3)
cases = [("kLowPass", "lowpass", 40.0), ("kHighPass", "highpass", 20.0)]


def arr(name, values):
    flat = ", ".join(repr(float(v)) for v in np.asarray(values).ravel())
    return f"inline constexpr double {name}[] = {{{flat}}};\n"


out = ["// Made by scripts/make_spectral_filter_goldens.py; do not edit.\n",
       f"inline constexpr double kRate = {RATE};\ninline constexpr int kStep = {STEP}, kT = {T};\n",
       arr("kInput", x)]
for name, kind, fc in cases:
    sos = signal.butter(4, fc, btype=kind, fs=fs, output="sos")
    out.append(f"inline constexpr double {name}Hz = {fc};\n")
    out.append(arr(name, signal.sosfiltfilt(sos, x)))
path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "analysis", "spectral_post",
                    "post_process", "tests", "SpctmFilterGoldens.inc")
with open(path, "w") as f:
    f.writelines(out)
