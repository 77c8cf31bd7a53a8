#!/usr/bin/python3
"""Reference outputs of SciPy's Butterworth designs and zero-phase filtering for the digital_filter tests.

Run with the system Python that has SciPy (/usr/bin/python3 scripts/make_filter_goldens.py);
it rewrites dsp/filters/tests/data/ZeroPhaseGoldens.inc, which the tests include, so that the
tests need no Python.

The test record is made from a formula that the tests repeat in C++ (ZeroPhaseGoldens.h): an
offset of 50, a slow drift, sines at 5, 10, 50, 60, 150 and 300 Hz and noise from a seeded
splitmix64 generator (sums of four uniforms, bit-identical in both languages).

Every case is scipy.signal.sosfiltfilt with its default odd padding of the sections of
scipy.signal.butter(n, edges, btype, fs=fs, output='sos'). A slot of the Butterworth table with
order n is butter(n, ...) for every kind: band-pass and band-stop slots of order n have 2n
poles. A section-list record of CMeFilterButterworth of order N is butter(N, ...) for low and
high pass and butter(N / 4 * 2, ...) for band pass and band stop, so its band records of order
4 and 8 are the band slots of order 2 and 4. A cascade case runs its stages one after the other.

Besides: the sections and the b, a polynomials of the designs, and records shorter than the
default padding filtered with padlen = n - 1 (SciPy refuses the default there).
"""

import os
import sys

import numpy as np
from scipy import signal

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'dsp', 'filters', 'tests', 'data',
                   'ZeroPhaseGoldens.inc')
SEED = 20240611
SAMPLES_PER_CASE = 1200


def uniforms(count, seed):
    """splitmix64 outputs as doubles in [0, 1): the top 53 bits times 2^-53."""
    mask = np.uint64(0xFFFFFFFFFFFFFFFF)
    with np.errstate(over='ignore'):
        state = (np.uint64(seed) + (np.arange(1, count + 1, dtype=np.uint64) * np.uint64(0x9E3779B97F4A7C15))) & mask
        z = state
        z = (z ^ (z >> np.uint64(30))) * np.uint64(0xBF58476D1CE4E5B9)
        z = (z ^ (z >> np.uint64(27))) * np.uint64(0x94D049BB133111EB)
        z = z ^ (z >> np.uint64(31))
    return (z >> np.uint64(11)).astype(np.float64) * (2.0 ** -53)


def record(fs, seconds):
    n = int(round(fs * seconds))
    i = np.arange(n, dtype=np.float64)
    t = i / fs
    u = uniforms(4 * n, SEED).reshape(n, 4)
    noise = ((u[:, 0] + u[:, 1]) + u[:, 2]) + u[:, 3] - 2.0
    x = 50.0 + 3.0 * t / seconds
    x = x + 0.8 * np.sin(2 * np.pi * 0.02 * t)
    x = x + 1.0 * np.sin(2 * np.pi * 5.0 * t + 0.3)
    x = x + 0.5 * np.sin(2 * np.pi * 10.0 * t + 1.0)
    x = x + 0.4 * np.sin(2 * np.pi * 50.0 * t + 2.0)
    x = x + 0.3 * np.sin(2 * np.pi * 60.0 * t + 0.5)
    x = x + 0.2 * np.sin(2 * np.pi * 150.0 * t + 1.5)
    x = x + 0.1 * np.sin(2 * np.pi * 300.0 * t + 2.5)
    x = x + 0.3 * noise
    return x


BTYPES = {0: 'lowpass', 1: 'highpass', 2: 'bandpass', 3: 'bandstop'}


def design(kind, order, low, high, fs):
    edges = {0: high, 1: low}.get(kind, [low, high])
    return signal.butter(order, edges, BTYPES[kind], fs=fs, output='sos')


def margin(stages, fs):
    """Samples more than max(1 s, 10 / lowest edge) from either end."""
    lowest = min([s[2] for s in stages if s[0] in (1, 2, 3)] + [s[3] for s in stages if s[0] == 0])
    return int(round(fs * max(1.0, 10.0 / lowest)))


def cases():
    out = []
    for order in range(2, 9):
        out.append(('band pass 0.1-40 Hz order %d at 1 kHz' % order, 1000.0, 240.0, [(2, order, 0.1, 40.0)]))
    for order in range(2, 9):
        out.append(('band pass 1-40 Hz order %d at 1 kHz' % order, 1000.0, 60.0, [(2, order, 1.0, 40.0)]))
    for order in (2, 4, 6, 8):
        out.append(('band pass 1-40 Hz order %d at 5 kHz' % order, 5000.0, 60.0, [(2, order, 1.0, 40.0)]))
    out.append(('high pass 0.1 Hz order 4 at 1 kHz', 1000.0, 240.0, [(1, 4, 0.1, 0.0)]))
    out.append(('high pass 1 Hz order 3 at 1 kHz', 1000.0, 60.0, [(1, 3, 1.0, 0.0)]))
    out.append(('low pass 40 Hz order 4 at 1 kHz', 1000.0, 60.0, [(0, 4, 0.0, 40.0)]))
    out.append(('low pass 40 Hz order 5 at 1 kHz', 1000.0, 60.0, [(0, 5, 0.0, 40.0)]))
    out.append(('band stop 47-53 Hz order 4 at 1 kHz', 1000.0, 60.0, [(3, 4, 47.0, 53.0)]))
    out.append(('band stop 47-53 Hz order 2 at 1 kHz', 1000.0, 60.0, [(3, 2, 47.0, 53.0)]))
    # Low pass, high pass and the first eight harmonics of 50 Hz as order-2 band stops, in
    # table order: slots 0, 1 and 4 ... 11 of the dataset layout.
    stages = [(0, 4, 0.0, 100.0), (1, 4, 0.5, 0.0)]
    stages += [(3, 2, 50.0 * h - 3, 50.0 * h + 3) for h in range(1, 9)]
    out.append(('cascade of low pass, high pass and eight 50 Hz harmonics at 1 kHz', 1000.0, 60.0, stages))
    return out


def short_cases():
    """Records no longer than the default padding: sosfiltfilt with padlen = n - 1."""
    out = []
    for kind, order, low, high in ((0, 4, 0.0, 40.0), (2, 4, 1.0, 40.0)):
        for n in (1, 2, 5, 15, 16, 27, 28):
            out.append((kind, order, low, high, n))
    return out


def fmt(v):
    return repr(float(v))


def main():
    lines = ['// Generated by scripts/make_filter_goldens.py from SciPy %s; do not edit.' % sys.modules['scipy'].__version__,
             '// Reference outputs of scipy.signal.sosfiltfilt for the zero-phase filter tests.',
             '']
    records = {}
    body = []
    for name, fs, seconds, stages in cases():
        key = (fs, seconds)
        if key not in records:
            records[key] = record(fs, seconds)
        x = records[key]
        y = x.copy()
        sos_rows = []
        for kind, order, low, high in stages:
            sos = design(kind, order, low, high, fs)
            sos_rows.append(sos)
            y = signal.sosfiltfilt(sos, y)
        n = len(x)
        m = margin(stages, fs)
        centre = y[m:n - m]
        rms = float(np.sqrt(np.mean(centre * centre)))
        mean = float(np.mean(centre))
        # An odd step that is no multiple of 5, so that the samples do not keep the phase of
        # the record's sines.
        step = max(1, n // SAMPLES_PER_CASE) | 1
        if step % 5 == 0:
            step += 2
        samples = y[::step]
        ident = 'case%d' % len(body)
        body.append((ident, name, fs, seconds, stages, sos_rows, m, rms, mean, step, samples))

    for ident, name, fs, seconds, stages, sos_rows, m, rms, mean, step, samples in body:
        lines.append('// %s' % name)
        lines.append('const GoldenStage %s_stages[] = {' % ident)
        for (kind, order, low, high), sos in zip(stages, sos_rows):
            coefs = ', '.join('{%s}' % ', '.join(fmt(v) for v in (r[0], r[1], r[2], r[4], r[5])) for r in sos)
            lines.append('    {%d, %d, %s, %s, %d, {%s}},' % (kind, order, fmt(low), fmt(high), len(sos), coefs))
        lines.append('};')
        lines.append('const double %s_samples[] = {' % ident)
        for k in range(0, len(samples), 4):
            lines.append('    ' + ', '.join(fmt(v) for v in samples[k:k + 4]) + ',')
        lines.append('};')
    lines.append('')
    lines.append('const GoldenCase kGoldenCases[] = {')
    for ident, name, fs, seconds, stages, sos_rows, m, rms, mean, step, samples in body:
        lines.append('    {"%s", %s, %s, %s_stages, %d, %d, %s, %s, %d, %s_samples, %d},' %
                     (name, fmt(fs), fmt(seconds), ident, len(stages), m, fmt(rms), fmt(mean), step, ident,
                      len(samples)))
    lines.append('};')
    # Short records from the start of the 1 kHz record.
    x = records[(1000.0, 60.0)]
    lines.append('')
    lines.append('const GoldenShortCase kGoldenShortCases[] = {')
    for kind, order, low, high, n in short_cases():
        sos = design(kind, order, low, high, 1000.0)
        default = 3 * (2 * len(sos) + 1)
        pad = min(default, n - 1)
        y = signal.sosfiltfilt(sos, x[:n], padlen=pad)
        lines.append('    {%d, %d, %s, %s, %d, %d, {%s}},' % (kind, order, fmt(low), fmt(high), n, pad,
                                                           ', '.join(fmt(v) for v in y)))
    lines.append('};')
    # Sections of every kind and order a slot holds, on a few edge pairs.
    lines.append('')
    lines.append('const GoldenDesign kGoldenDesigns[] = {')
    for kind in range(4):
        for order in range(1, 10):
            for low, high in ((0.1, 40.0), (1.0, 40.0), (10.0, 490.0), (200.0, 260.0), (47.0, 53.0), (5.0, 450.0),
                              (100.0, 101.0)):
                sos = design(kind, order, low, high, 1000.0)
                coefs = ', '.join('{%s}' % ', '.join(fmt(v) for v in (r[0], r[1], r[2], r[4], r[5])) for r in sos)
                lines.append('    {%d, %d, %s, %s, %d, {%s}},' % (kind, order, fmt(low), fmt(high), len(sos), coefs))
    lines.append('};')
    # Direct-form polynomials, which the frequency responses read.
    lines.append('')
    lines.append('const GoldenPolynomial kGoldenPolynomials[] = {')
    for kind, order, low, high, fs in ((0, 4, 0.0, 40.0, 1000.0), (1, 4, 2.0, 0.0, 1000.0), (2, 4, 40.0, 80.0, 1000.0),
                                       (3, 4, 57.0, 63.0, 1000.0), (3, 2, 57.0, 63.0, 1000.0), (0, 5, 0.0, 100.0, 1000.0),
                                       (2, 2, 1.0, 40.0, 5000.0)):
        edges = {0: high, 1: low}.get(kind, [low, high])
        b, a = signal.butter(order, edges, BTYPES[kind], fs=fs)
        lines.append('    {%d, %d, %s, %s, %s, %d, {%s}, {%s}},' % (kind, order, fmt(low), fmt(high), fmt(fs), len(b),
                                                                 ', '.join(fmt(v) for v in b), ', '.join(fmt(v) for v in a)))
    lines.append('};')
    # A few samples of each record, to show that the C++ record is the same.
    lines.append('')
    lines.append('const GoldenRecordCheck kGoldenRecordChecks[] = {')
    for (fs, seconds), x in sorted(records.items()):
        for idx in (0, 1, 777, len(x) // 2, len(x) - 1):
            lines.append('    {%s, %s, %d, %s},' % (fmt(fs), fmt(seconds), idx, fmt(x[idx])))
    lines.append('};')
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, 'w') as f:
        f.write('\n'.join(lines) + '\n')
    print('wrote %s (%d cases, %d bytes)' % (os.path.normpath(OUT), len(body), os.path.getsize(OUT)))


if __name__ == '__main__':
    main()
