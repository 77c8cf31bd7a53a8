#!/usr/bin/python3
"""Reference values of the entropy-based Rho index, made with NumPy and SciPy.

Two channels of complex coefficients on a 100 x 3 grid (time x frequency),
z_c(t, f) = (1 + c / 10) exp(i c (0.7 t (f + 1) + 0.013 t^2)), for c = 1 and 2.
The phase differences are arg(z_1 conj(z_2)). For each set of phases the index
is (ln N - H) / ln N (Tass et al. 1998), H the Shannon entropy of the
histogram (numpy.histogram over [-pi, pi]) with N = round(exp(0.626 + 0.4
ln(M - 1))) bins for M phases, taken by scipy.stats.entropy.

Written to analysis/spectrum_cc_process/tests/data/SpctmCxcRhoGoldens.inc:
  kRhoPooled[f]      all 100 time points of frequency f
  kRhoWindowed[g][f] the 10 time points g .. g + 9 of frequency f, g = 0 .. 90

Run: /usr/bin/python3 scripts/make_spectral_rho_goldens.py
"""
import os

import numpy as np
from scipy.stats import entropy

T, F, WINDOW = 100, 3, 10


def z(c):
    t = np.arange(T)[:, None]
    f = np.arange(F)[None, :]
    return (1 + c / 10.0) * np.exp(1j * c * (0.7 * t * (f + 1) + 0.013 * t * t))


def rho(phases):
    m = len(phases)
    n = max(2, int(np.floor(np.exp(0.626 + 0.4 * np.log(max(m - 1, 1))) + 0.5)))
    counts, _ = np.histogram(phases, bins=n, range=(-np.pi, np.pi))
    return (np.log(n) - entropy(counts)) / np.log(n)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    phase = np.angle(z(1) * np.conj(z(2)))
    pooled = [rho(phase[:, f]) for f in range(F)]
    windowed = [[rho(phase[g:g + WINDOW, f]) for f in range(F)] for g in range(T - WINDOW + 1)]
    out = os.path.join(root, "analysis", "spectrum_cc_process", "tests", "data", "SpctmCxcRhoGoldens.inc")
    with open(out, "w") as f:
        f.write("// Made by scripts/make_spectral_rho_goldens.py (NumPy %s).\n" % np.__version__)
        f.write("constexpr double kRhoPooled[3] = {%s};\n" % ", ".join(repr(float(v)) for v in pooled))
        f.write("constexpr double kRhoWindowed[91][3] = {\n")
        for row in windowed:
            f.write("    {%s},\n" % ", ".join(repr(float(v)) for v in row))
        f.write("};\n")
    print(out)


if __name__ == "__main__":
    main()
