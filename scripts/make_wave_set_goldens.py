#!/usr/bin/python3
"""NumPy values for the tests of wave sets and multi-frequency sets: the data editor's circular
shift and scale (numpy.roll(x, -shift) * scale), the virtual channel's x - y and x + y, the
complex combination of two channels' frequency data (difference, sum, product with magnitude and
phase) and the frequency of each value against numpy.fft.rfftfreq. Writes
display/multi_wave/tests/WaveSetGoldens.inc and display/multi_freq/tests/CombineGoldens.inc;
run with /usr/bin/python3."""
import os
import numpy as np

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
rng = np.random.default_rng(20261219)


def arr(name, values):
    body = ", ".join("%.17g" % v for v in values)
    return "const double %s[] = {%s};\n" % (name, body)


# Editor: shifts of either sign and beyond the length.
x = rng.normal(size=7)
shifts = [-15, -9, -7, -2, -1, 0, 1, 2, 5, 7, 9, 14]
scale = -1.5
out = ["// Made by scripts/make_wave_set_goldens.py; do not edit.\n", arr("kEditInput", x),
       "const double kEditScale = %.17g;\n" % scale,
       "const long long kEditShifts[] = {%s};\n" % ", ".join(str(s) for s in shifts),
       "const double kEditRolled[][%d] = {\n" % len(x)]
for s in shifts:
    out.append("    {%s},\n" % ", ".join("%.17g" % v for v in np.roll(x, -s) * scale))
out.append("};\n")
a = rng.normal(size=9)
b = rng.normal(size=6)
out += [arr("kPairA", a), arr("kPairB", b), arr("kPairDifference", a[:6] - b), arr("kPairSum", a[:6] + b)]
with open(os.path.join(root, "display/multi_wave/tests/WaveSetGoldens.inc"), "w") as f:
    f.write("".join(out))

# Combination of complex frequency data: A has 12 values, B 9.
za = rng.normal(size=12) + 1j * rng.normal(size=12)
zb = rng.normal(size=9) + 1j * rng.normal(size=9)
n = 9
out = ["// Made by scripts/make_wave_set_goldens.py; do not edit.\n",
       arr("kARe", za.real), arr("kAIm", za.imag), arr("kBRe", zb.real), arr("kBIm", zb.imag)]
for name, z in (("Difference", za[:n] - zb), ("Sum", za[:n] + zb), ("Product", za[:n] * zb)):
    out += [arr("k%sRe" % name, z.real), arr("k%sIm" % name, z.imag), arr("k%sAbs" % name, np.abs(z)),
            arr("k%sArg" % name, np.angle(z))]
fs, length = 1000.0, 1024
out.append("const double kRfftRate = %.17g;\nconst long long kRfftLength = %d;\n" % (fs, length))
out.append(arr("kRfftFreq", np.fft.rfftfreq(length, 1.0 / fs)))
with open(os.path.join(root, "display/multi_freq/tests/CombineGoldens.inc"), "w") as f:
    f.write("".join(out))
