#!/usr/bin/python3
"""Reference band passes of SciPy for the frequency scan of the MEG dipole fit.

Run with the system Python that has NumPy and SciPy (/usr/bin/python3 scripts/make_meg_band_pass_goldens.py);
it rewrites outside/meg_dipole_fit/tests/data/MegBandPassGoldens.inc, which the tests include.

The band pass of the fit is a zero-phase one by the discrete Fourier transform: the series less
its mean and its mirror image (x[0] .. x[m-1], x[m-1] .. x[0]), zeros up to the first power of
two n >= 2 m, scipy.fft.fft, every bin whose frequency |fftfreq(n, 1 / rate)| lies below low or
above high set to zero, scipy.fft.ifft, the real part of the first m values, plus the mean when
low is 0. The inputs are seeded offsets, tones and noise; they are written with 17 digits, so
the C++ side filters the same doubles.
"""

import os

import numpy as np
import scipy.fft

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
OUT = os.path.join(ROOT, 'outside', 'meg_dipole_fit', 'tests', 'data', 'MegBandPassGoldens.inc')

CASES = [  # samples, rate (Hz), low, high (Hz), seed
    (45, 250.0, 8.0, 40.0, 1),
    (64, 600.0, 0.0, 30.0, 2),     # the mean stays
    (7, 100.0, 20.0, 50.0, 3),     # the Nyquist bin of the padded length is kept
    (100, 1200.0, 55.0, 65.0, 4),  # a narrow band between two tones
]


def wave(m, rate, seed):
    rng = np.random.default_rng(seed)
    t = np.arange(m) / rate
    return (250.0 * (seed - 2.5) + 40.0 * np.sin(2 * np.pi * 12.0 * t) + 15.0 * np.cos(2 * np.pi * 60.0 * t + 0.3)
            + 5.0 * rng.standard_normal(m))


def band_pass(x, rate, low, high):
    m = len(x)
    n = 1
    while n < 2 * m:
        n *= 2
    mean = x.mean()
    y = np.zeros(n)
    y[:m] = x - mean
    y[m:2 * m] = (x - mean)[::-1]
    spectrum = scipy.fft.fft(y)
    f = np.abs(scipy.fft.fftfreq(n, 1.0 / rate))
    spectrum[(f < low) | (f > high)] = 0.0
    out = scipy.fft.ifft(spectrum).real[:m]
    return out + (mean if low <= 0.0 else 0.0)


def numbers(values):
    return ', '.join(repr(float(v)) for v in values)


def main():
    out = ['// Made by scripts/make_meg_band_pass_goldens.py with SciPy %s; do not edit.' % scipy.__version__,
           '// Per case: samples, rate (Hz), band (Hz), the input and SciPy\'s band-passed series.', '',
           'struct BandPassCase {', '  int samples;', '  double rate, low, high;', '  const double* input;',
           '  const double* want;', '};', '']
    rows = []
    for i, (m, rate, low, high, seed) in enumerate(CASES):
        x = wave(m, rate, seed)
        y = band_pass(x, rate, low, high)
        out.append('constexpr double kBandInput%d[] = {%s};' % (i, numbers(x)))
        out.append('constexpr double kBandWant%d[] = {%s};' % (i, numbers(y)))
        rows.append('    {%d, %r, %r, %r, kBandInput%d, kBandWant%d},' % (m, rate, low, high, i, i))
    out += ['', 'constexpr BandPassCase kBandPassCases[] = {'] + rows + ['};']
    with open(OUT, 'w') as f:
        f.write('\n'.join(out) + '\n')


if __name__ == '__main__':
    main()
