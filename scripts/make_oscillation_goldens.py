#!/usr/bin/python3
"""NumPy values for the tests of oscillation processing (offset and trend removal along time,
background removal by power offset, DC offset and power ratio) on small tables. Writes
analysis/spectral_post/oscillation/tests/OscillationGoldens.inc; run with /usr/bin/python3."""
import os
import numpy as np

T, F = 5, 3
active = np.array([[5.0, -5.0, 2.0],
                   [-3.0, 1.5, 4.0],
                   [0.5, 7.0, -2.0],
                   [2.0, -1.0, 3.0],
                   [-6.0, 2.5, 1.0]])
control = np.array([[9.0, 1.0, 4.0],
                    [-2.0, 3.0, 8.0],
                    [4.0, -1.0, 2.0],
                    [3.0, -5.0, 6.0],
                    [1.0, 2.0, -7.0]])
# Background window: rows 1..3, columns 0..1 (column 2 has no background).
T0, T1, F0, F1 = 1, 3, 0, 1
PREVIOUS = 9.0

bk_abs = np.zeros(F)
bk_abs[F0:F1 + 1] = np.abs(control[T0:T1 + 1, F0:F1 + 1]).mean(axis=0)
bk_raw = np.zeros(F)
bk_raw[F0:F1 + 1] = control[T0:T1 + 1, F0:F1 + 1].mean(axis=0)

po = np.where(bk_abs >= np.abs(active), 0.0, np.where(active > 0, active - bk_abs, active + bk_abs))
dr = active - bk_raw
pr = np.where(bk_abs > 0, active / np.where(bk_abs > 0, bk_abs, 1), PREVIOUS)

# Offset and trend over rows R0..R1, removed from every row of each column.
R0, R1 = 1, 3
rows = np.arange(T)
dc = active - active[R0:R1 + 1].mean(axis=0)
trend = active.copy()
for f in range(F):
    slope, icpt = np.polyfit(rows[R0:R1 + 1], active[R0:R1 + 1, f], 1)
    trend[:, f] -= slope * rows + icpt
trend_all = active.copy()
for f in range(F):
    slope, icpt = np.polyfit(rows, active[:, f], 1)
    trend_all[:, f] -= slope * rows + icpt


def arr(name, values):
    flat = ", ".join(repr(float(v)) for v in np.asarray(values).ravel())
    return f"inline constexpr double {name}[] = {{{flat}}};\n"


out = ["// Made by scripts/make_oscillation_goldens.py; do not edit.\n",
       f"inline constexpr int kT = {T}, kF = {F};\n",
       f"inline constexpr int kBkT0 = {T0}, kBkT1 = {T1}, kBkF0 = {F0}, kBkF1 = {F1}, kR0 = {R0}, kR1 = {R1};\n",
       f"inline constexpr double kPrevious = {PREVIOUS};\n",
       arr("kActive", active), arr("kControl", control),
       arr("kPowerRatio", pr), arr("kPowerOffset", po), arr("kDcOffset", dr),
       arr("kDcRange", dc), arr("kTrendRange", trend), arr("kTrendAll", trend_all)]
path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "analysis", "spectral_post",
                    "oscillation", "tests", "OscillationGoldens.inc")
with open(path, "w") as f:
    f.writelines(out)
