#!/usr/bin/python3
"""Reference values of SciPy for the Remez designs, the centred FIR filtering and the matrix
Butterworth designer of the digital_filter tests.

Run with the system Python that has SciPy (/usr/bin/python3 scripts/make_remez_goldens.py); it
rewrites dsp/filters/tests/data/RemezGoldens.inc, which the tests include, so that the tests
need no Python.

- Remez: scipy.signal.remez(numtaps, bands, desired, weight, type, grid_density=16, fs=1), the
  band edges in cycles per sample.
- Centred FIR filtering: the record of make_filter_goldens.py extended at each end by its odd
  reflection about the end sample (as far as the record reaches, then the farthest reflected
  value), convolved with the taps (numpy.convolve, scipy.signal.oaconvolve for the long
  filter) and advanced by numtaps // 2 samples. The long filter is a Hamming-windowed sinc band
  pass whose formula the tests repeat.
- Matrix Butterworth: scipy.signal.butter b, a and lfilter_zi; filtfilt(b, a, padtype='odd',
  padlen=3n) where the transfer function is stable, and for the MEG bands, where it is not,
  sosfiltfilt of the sections with the same padding. n is the number of poles.
"""

import os
import sys

import numpy as np
from scipy import signal

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_filter_goldens import record  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'dsp', 'filters', 'tests', 'data',
                   'RemezGoldens.inc')
EDGE = 40


def fmt(v):
    return repr(float(v))


def rows(values, per=4):
    values = list(values)
    return ['    ' + ', '.join(fmt(v) for v in values[k:k + per]) + ',' for k in range(0, len(values), per)]


# name, numtaps, bands, desired (one per band), weights, type
REMEZ_CASES = [
    ('low pass 31', 31, [0, 0.1, 0.15, 0.5], [1, 0], [1, 1], 'bandpass'),
    ('low pass 32', 32, [0, 0.1, 0.15, 0.5], [1, 0], [1, 1], 'bandpass'),
    ('low pass 61 weighted', 61, [0, 0.2, 0.25, 0.5], [1, 0], [1, 10], 'bandpass'),
    ('high pass 61', 61, [0, 0.2, 0.25, 0.5], [0, 1], [1, 1], 'bandpass'),
    ('band pass 81', 81, [0, 0.1, 0.15, 0.3, 0.35, 0.5], [0, 1, 0], [10, 1, 10], 'bandpass'),
    ('band stop 101', 101, [0, 0.1, 0.13, 0.2, 0.23, 0.5], [1, 0, 1], [1, 1, 1], 'bandpass'),
    ('low pass 40 Hz at 1 kHz, 201', 201, [0, 0.04, 0.05, 0.5], [1, 0], [1, 1], 'bandpass'),
    ('high pass 4 Hz at 1 kHz, 301', 301, [0, 0.002, 0.01, 0.5], [0, 1], [1, 1], 'bandpass'),
    ('converges at once', 5, [0, 0.015625, 0.4, 0.415625], [1, 0], [1, 1], 'bandpass'),
    ('hilbert 31', 31, [0.05, 0.45], [1], [1], 'hilbert'),
    ('differentiator 31', 31, [0.01, 0.45], [1], [1], 'differentiator'),
]
TYPE_CODE = {'bandpass': 1, 'differentiator': 2, 'hilbert': 3}


def remez_taps(case):
    name, n, bands, desired, weights, kind = case
    return signal.remez(n, bands, desired, weight=weights, type=kind, grid_density=16, fs=1.0)


def extend(x, pad_left, pad_right):
    """x with pad samples of odd reflection at each end, held beyond the record's reach."""
    n = len(x)

    def at(m):
        if 0 <= m < n:
            return x[m]
        if n == 1:
            return x[0]
        if m < 0:
            return 2 * x[0] - x[min(-m, n - 1)]
        return 2 * x[n - 1] - x[n - 1 - min(m - (n - 1), n - 1)]

    return np.array([at(m) for m in range(-pad_left, n + pad_right)])


def centred(h, x, long=False):
    taps = len(h)
    ahead = taps // 2
    lead = taps - 1 - ahead
    xp = extend(x, lead, ahead)
    full = signal.oaconvolve(xp, h) if long else np.convolve(xp, h)
    return full[taps - 1:taps - 1 + len(x)]


def windowed_sinc(taps, f1, f2, fs):
    """Hamming-windowed sinc band pass f1 ... f2 Hz (the formula of the tests)."""
    m = (taps - 1) / 2.0
    k = np.arange(taps) - m
    a, b = 2 * f1 / fs, 2 * f2 / fs
    ideal = b * np.sinc(b * k) - a * np.sinc(a * k)
    window = 0.54 - 0.46 * np.cos(2 * np.pi * np.arange(taps) / (taps - 1))
    return ideal * window


# name, taps source, fs, seconds, samples (None for the whole record)
FIR_CASES = [
    ('low pass 61 taps over 2 s', ('remez', 2), 1000.0, 2.0, None),
    ('band stop 101 taps over 2 s', ('remez', 5), 1000.0, 2.0, None),
    ('low pass 32 taps (even) over 2 s', ('remez', 1), 1000.0, 2.0, None),
    ('record shorter than the filter', ('remez', 2), 1000.0, 2.0, 20),
    ('band pass 1-40 Hz, 3301 taps over 12 s', ('sinc', 3301, 1.0, 40.0), 1000.0, 12.0, None),
]

# type (1 low, 2 band pass, 3 high, 4 band stop), fs, order, f1, f2, seconds, tf form
MCF_CASES = [
    (1, 1000.0, 2, 100.0, 0.0, 2.0, True),
    (3, 1000.0, 2, 100.0, 0.0, 2.0, True),
    (2, 1000.0, 2, 50.0, 150.0, 2.0, True),
    (4, 1000.0, 2, 50.0, 150.0, 2.0, True),
    (1, 1000.0, 5, 30.0, 0.0, 2.0, True),
    (3, 1000.0, 3, 10.0, 0.0, 2.0, True),
    (2, 1000.0, 4, 0.1, 40.0, 20.0, False),
    (2, 1000.0, 4, 1.0, 40.0, 20.0, False),
    (2, 5000.0, 4, 1.0, 40.0, 10.0, False),
    (4, 1000.0, 4, 57.0, 63.0, 2.0, False),
]
MCF_BTYPE = {1: 'lowpass', 2: 'bandpass', 3: 'highpass', 4: 'bandstop'}


def mcf_edges(kind, f1, f2):
    return f1 if kind in (1, 3) else [f1, f2]


def step_for(n):
    """An odd step, no multiple of 5, giving a few hundred samples."""
    step = max(7, n // 400) | 1
    if step % 5 == 0:
        step += 2
    return step


def strided(y):
    return y[:EDGE], y[-EDGE:], y[::step_for(len(y))]


def main():
    lines = ['// Generated by scripts/make_remez_goldens.py from SciPy %s; do not edit.' % sys.modules['scipy'].__version__,
             '']
    remez = [remez_taps(c) for c in REMEZ_CASES]
    for i, (case, h) in enumerate(zip(REMEZ_CASES, remez)):
        lines.append('// %s' % case[0])
        lines.append('const double remez%d_taps[] = {' % i)
        lines += rows(h)
        lines.append('};')
    lines.append('const RemezCase kRemezCases[] = {')
    for i, (name, n, bands, desired, weights, kind) in enumerate(REMEZ_CASES):
        pad = lambda v, k: list(v) + [0] * (k - len(v))  # noqa: E731
        lines.append('    {"%s", %d, %d, {%s}, {%s}, {%s}, %d, remez%d_taps},' % (
            name, n, len(bands) // 2, ', '.join(fmt(v) for v in pad(bands, 6)),
            ', '.join(fmt(v) for v in pad(desired, 3)), ', '.join(fmt(v) for v in pad(weights, 3)), TYPE_CODE[kind], i))
    lines.append('};')
    lines.append('')

    for i, (name, source, fs, seconds, count) in enumerate(FIR_CASES):
        x = record(fs, seconds)
        if count is not None:
            x = x[:count]
        if source[0] == 'remez':
            h = remez[source[1]]
        else:
            h = windowed_sinc(source[1], source[2], source[3], fs)
        y = centred(h, x, long=len(h) > 1000)
        head, tail, every = strided(y)
        lines.append('// %s' % name)
        for part, values in (('head', head), ('tail', tail), ('every', every)):
            lines.append('const double fir%d_%s[] = {' % (i, part))
            lines += rows(values)
            lines.append('};')
    lines.append('const FirCase kFirCases[] = {')
    for i, (name, source, fs, seconds, count) in enumerate(FIR_CASES):
        n = count if count is not None else int(round(fs * seconds))
        if source[0] == 'remez':
            spec = '%d, 0, 0, 0' % source[1]
        else:
            spec = '-1, %d, %s, %s' % (source[1], fmt(source[2]), fmt(source[3]))
        lines.append('    {"%s", %s, %s, %d, %s, %d, fir%d_head, fir%d_tail, fir%d_every},' % (
            name, fmt(fs), fmt(seconds), n, spec, step_for(n), i, i, i))
    lines.append('};')
    lines.append('')

    for i, (kind, fs, order, f1, f2, seconds, tf) in enumerate(MCF_CASES):
        edges = mcf_edges(kind, f1, f2)
        b, a = signal.butter(order, edges, MCF_BTYPE[kind], fs=fs)
        sos = signal.butter(order, edges, MCF_BTYPE[kind], fs=fs, output='sos')
        n = len(a) - 1
        zi = signal.lfilter_zi(b, a)
        x = record(fs, seconds)
        if tf:
            y = signal.filtfilt(b, a, x, padtype='odd', padlen=3 * n)
        else:
            y = signal.sosfiltfilt(sos, x, padtype='odd', padlen=3 * n)
        head, tail, every = strided(y)
        worst = float(np.max(np.abs(np.roots(a))))
        lines.append('// %s %s-%s Hz at %s Hz, order %d: largest |pole| of the polynomial %.6f' % (
            MCF_BTYPE[kind], f1, f2, fs, order, worst))
        lines.append('const double mcf%d_b[] = {' % i)
        lines += rows(b)
        lines.append('};')
        lines.append('const double mcf%d_a[] = {' % i)
        lines += rows(a)
        lines.append('};')
        lines.append('const double mcf%d_zi[] = {' % i)
        lines += rows(zi)
        lines.append('};')
        for part, values in (('head', head), ('tail', tail), ('every', every)):
            lines.append('const double mcf%d_%s[] = {' % (i, part))
            lines += rows(values)
            lines.append('};')
    lines.append('const McfCase kMcfCases[] = {')
    for i, (kind, fs, order, f1, f2, seconds, tf) in enumerate(MCF_CASES):
        n = int(round(fs * seconds))
        lines.append('    {%d, %s, %d, %s, %s, %s, %s, %d, mcf%d_b, mcf%d_a, mcf%d_zi, mcf%d_head, mcf%d_tail, mcf%d_every},' % (
            kind, fmt(fs), order, fmt(f1), fmt(f2), fmt(seconds), 'true' if tf else 'false', step_for(n), i, i, i, i, i,
            i))
    lines.append('};')

    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, 'w') as f:
        f.write('\n'.join(lines) + '\n')
    print('wrote %s (%d bytes)' % (os.path.normpath(OUT), os.path.getsize(OUT)))


if __name__ == '__main__':
    main()
