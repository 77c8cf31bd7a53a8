#!/usr/bin/python3
"""NumPy values for the tests of the spectral processing core (class operators, frequency over
rate scaling, spatial offset removal) on small tables. Writes
analysis/spectral_post/data_process/tests/SpctmProcessGoldens.inc; run with /usr/bin/python3."""
import os
import numpy as np

np.seterr(divide='ignore', invalid='ignore')

T, F = 4, 3
# Column 0 mixed signs, column 1 a control whose time mean is exactly 0, column 2 all positive.
active = np.array([[1.0, -2.0, 0.5],
                   [-3.0, 4.0, 0.0],
                   [2.5, 0.0, -1.5],
                   [0.0, -1.0, 6.0]])
control = np.array([[2.0, 3.0, 1.0],
                    [-4.0, -3.0, 2.0],
                    [6.0, 1.0, 4.0],
                    [0.0, -1.0, 0.5]])
wA, wC, wR = 1.5, 0.5, 2.0
PREVIOUS = 7.0  # what the result holds before a run


def combine(kind, a, m):
    if kind == 0:
        return (a * wA + m) * wR
    if kind == 1:
        return (a * wA - m) * wR
    return a * wA * m * wR


def op_a(t):
    m = (control * wC).mean(axis=0)[None, :].repeat(T, 0)
    if t == 3:
        out = np.full((T, F), PREVIOUS)
        ok = m != 0
        out[ok] = (active * wA / m * wR)[ok]
        return out
    return combine(t, active, m)


def op_b(t):
    a, c = active * wA, control * wC
    if t == 0:
        return c + a
    if t == 1:
        return a - c
    if t == 2:
        return a * c
    out = np.full((T, F), PREVIOUS)
    ok = control != 0
    out[ok] = (a / c)[ok]
    return out


def op_c(t):
    if t == 3:
        return op_a(3)
    pos = np.where(control > 0, control * wC, 0.0).sum(0)
    neg = np.where(control > 0, 0.0, control * wC).sum(0)
    npos = (control > 0).sum(0)
    nneg = T - npos
    p = np.divide(pos, npos, out=np.zeros(F), where=npos > 0)
    n = np.divide(neg, nneg, out=np.zeros(F), where=nneg > 0)
    m = np.where(active > 0, p[None, :], n[None, :])
    return combine(t, active, m)


# Frequency over rate: rows x columns, first frequency, step (linear) or ratio (log), rate, weight.
NT, NF = 2, 5
plane = np.arange(1.0, NT * NF + 1).reshape(NT, NF)
scalings = []
for log, first, step, rate, weight in [(0, 2.0, 2.0, 1000.0, 1.0), (1, 4.0, 1.5, 500.0, 2.0)]:
    freqs = first * step ** np.arange(NF) if log else first + step * np.arange(NF)
    scalings.append((log, first, step, rate, weight, plane * (freqs / rate * weight)[None, :]))

# Spatial offset: three channels and their mean over channels.
channels = np.stack([active, control, active * control])
dewar = channels - channels.mean(axis=0)

# Magnitude and phase from real and imaginary tables (the active and control tables above).
re_, im_ = active, control
magnitude = np.sqrt((re_ ** 2 + im_ ** 2) / 2)
phase = np.arctan2(im_, re_)
signed_rs = np.where(re_ < 0, -magnitude, magnitude)
signed_is = np.where(im_ < 0, -magnitude, magnitude)


def arr(name, values):
    flat = ", ".join(repr(float(v)) for v in np.asarray(values).ravel())
    return f"inline constexpr double {name}[] = {{{flat}}};\n"


out = ["// Made by scripts/make_spectral_process_goldens.py; do not edit.\n",
       f"inline constexpr int kT = {T}, kF = {F};\n",
       f"inline constexpr double kWA = {wA}, kWC = {wC}, kWR = {wR}, kPrevious = {PREVIOUS};\n",
       arr("kActive", active), arr("kControl", control)]
for name, fn in [("A", op_a), ("B", op_b), ("C", op_c)]:
    out.append(arr(f"kOperator{name}", np.stack([fn(t) for t in range(4)])))
out.append(f"inline constexpr int kScaleT = {NT}, kScaleF = {NF};\n")
out.append(arr("kScalePlane", plane))
out.append("struct ScaleCase { int log; double first, step, rate, weight; const double* out; };\n")
for k, s in enumerate(scalings):
    out.append(arr(f"kScaled{k}", s[5]))
out.append("inline constexpr ScaleCase kScaleCases[] = {\n")
for k, s in enumerate(scalings):
    out.append(f"  {{{s[0]}, {s[1]!r}, {s[2]!r}, {s[3]!r}, {s[4]!r}, kScaled{k}}},\n")
out.append("};\n")
out.append(arr("kDewarChannels", channels))
out.append(arr("kDewarMean", channels.mean(axis=0)))
out.append(arr("kDewar", dewar))
out.append(arr("kMagnitude", magnitude))
out.append(arr("kPhase", phase))
out.append(arr("kMagnitudeRs", signed_rs))
out.append(arr("kMagnitudeIs", signed_is))
out.append(arr("kMagnitudeRealOnly", np.abs(re_)))
out.append(arr("kPhaseRealOnly", np.arctan(re_)))

path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "analysis", "spectral_post",
                    "data_process", "tests", "SpctmProcessGoldens.inc")
with open(path, "w") as f:
    f.writelines(out)
