#!/usr/bin/python3
"""Reference results of NumPy for the cross-channel tests.

Run with the system Python that has NumPy (/usr/bin/python3 scripts/make_cxc_goldens.py); it
rewrites two files that the tests include, so that the tests need no Python:

- analysis/spectrum_cc/tests/data/CxcSpectraGoldens.inc: summaries of a trial's cross-channel
  spectra over all records and over one row (per cell minimum, mean, maximum, mean of the
  values above 0, mean of the values at or below 0, root mean square, and the same over all
  values), the reductions over time, frequency and both, the RMS normalisation and the four
  active-control operators, all by NumPy reductions on the same records;
- analysis/coherence_process/tests/data/WaveCxcGoldens.inc: windowed covariance (population,
  with and without mean removal) and Pearson correlation of every ordered channel pair over
  numpy.lib.stride_tricks.sliding_window_view windows, with and without a delay of the column
  channel.

The inputs are not stored: both sides build them from a seeded splitmix64 generator whose
doubles are bit-identical in both languages.
"""

import os

import numpy as np
from numpy.lib.stride_tricks import sliding_window_view

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
SPECTRA = os.path.join(ROOT, 'analysis', 'spectrum_cc', 'tests', 'data', 'CxcSpectraGoldens.inc')
WAVES = os.path.join(ROOT, 'analysis', 'coherence_process', 'tests', 'data', 'WaveCxcGoldens.inc')


def splitmix(count, seed):
    mask = np.uint64(0xFFFFFFFFFFFFFFFF)
    with np.errstate(over='ignore'):
        z = (np.uint64(seed) + (np.arange(1, count + 1, dtype=np.uint64) * np.uint64(0x9E3779B97F4A7C15))) & mask
        z = (z ^ (z >> np.uint64(30))) * np.uint64(0xBF58476D1CE4E5B9)
        z = (z ^ (z >> np.uint64(27))) * np.uint64(0x94D049BB133111EB)
        z = z ^ (z >> np.uint64(31))
    return z >> np.uint64(11)


def uniform(shape, seed):
    """Doubles in [-1, 1): 2 x (top 53 bits x 2^-53) - 1, exact in both languages."""
    n = int(np.prod(shape))
    return (splitmix(n, seed).astype(np.float64) * (2.0 ** -53) * 2.0 - 1.0).reshape(shape)


def fmt(values):
    return ', '.join(repr(float(v)) for v in np.ravel(values))


def array(name, values):
    return 'const double %s[] = {%s};' % (name, fmt(values))


# --------------------------------------------------------------------------------------------
# Cross-channel spectra: R rows x C columns of records, T time points x F frequency points.

R, C, T, F = 3, 4, 7, 5
SEEDS = (101, 102, 103)  # real, imaginary, power/phase
ROW = 1                  # the current row of the row summary


def summary(values):
    """values: records x T x F. The six grids and the six overall values."""
    n = values.shape[0]
    above = values > 0
    count_above = above.sum(axis=0)
    count_other = n - count_above
    pos = np.where(above, values, 0.0).sum(axis=0)
    neg = np.where(above, 0.0, values).sum(axis=0)
    grids = [values.min(axis=0), values.mean(axis=0), values.max(axis=0),
             np.divide(pos, count_above, out=np.zeros_like(pos), where=count_above > 0),
             np.divide(neg, count_other, out=np.zeros_like(neg), where=count_other > 0),
             np.sqrt((values ** 2).mean(axis=0))]
    overall = [values.min(), values.mean(axis=(1, 2)).mean(), values.max(),
               values[values > 0].mean() if (values > 0).any() else 0.0,
               values[values <= 0].mean() if (values <= 0).any() else 0.0,
               np.sqrt((values ** 2).mean(axis=(1, 2)).mean())]
    return grids, overall


def spectra_lines():
    kinds = [uniform((R, C, T, F), s) for s in SEEDS]
    lines = ['// Written by scripts/make_cxc_goldens.py; do not edit.',
             'constexpr int kGoldenRows = %d, kGoldenColumns = %d, kGoldenTimes = %d, kGoldenFreqs = %d;' % (R, C, T, F),
             'constexpr unsigned long long kGoldenSeeds[3] = {%d, %d, %d};' % SEEDS,
             'constexpr int kGoldenRow = %d;' % ROW]
    for k, v in enumerate(kinds):
        grids, overall = summary(v.reshape(R * C, T, F))
        lines.append(array('kSumAllGrids%d' % k, np.stack(grids)))
        lines.append(array('kSumAllOverall%d' % k, overall))
        grids, overall = summary(v[ROW])
        lines.append(array('kSumRowGrids%d' % k, np.stack(grids)))
        lines.append(array('kSumRowOverall%d' % k, overall))
        lines.append(array('kMeanOverTime%d' % k, v.mean(axis=2)))
        lines.append(array('kMeanOverFreq%d' % k, v.mean(axis=3)))
        lines.append(array('kMeanOverBoth%d' % k, v.mean(axis=(2, 3))))
    # RMS normalisation: nested means of squares per frequency, time, column and row.
    rms_r = np.sqrt((kinds[0] ** 2).mean(axis=3).mean(axis=2).mean(axis=1).mean(axis=0))
    rms_i = np.sqrt((kinds[1] ** 2).mean(axis=3).mean(axis=2).mean(axis=1).mean(axis=0))
    lines.append(array('kNormalisedReal', kinds[0] / rms_r))
    lines.append(array('kNormalisedImag', kinds[1] / rms_i))
    # Active-control: the control (other seeds, shifted away from 0) reduced over time.
    control = [uniform((R, C, T, F), s + 10) + 2.0 for s in SEEDS]
    lines.append('constexpr double kControlShift = 2.0;')
    for k in range(3):
        c = control[k].mean(axis=2)[:, :, None, :]
        a = kinds[k]
        for op, value in enumerate([a - c, a + c, a * c, a / c]):
            lines.append(array('kActCtl%d_%d' % (op, k), value))
    return lines


# --------------------------------------------------------------------------------------------
# Windowed covariance and correlation of channel waves.

CHANNELS, SAMPLES = 4, 260
FIRST, LAST = 20, 219
WINDOW, STEP, DELAY = 25, 7, 3
LONG_WINDOW, LONG_STEP = 130, 3  # a window of many steps, whose sums run from window to window
FS, F0 = 250.0, 10.0


def waves():
    """Sines with phase lags, a DC offset on channel 2, and seeded noise."""
    t = np.arange(SAMPLES) / FS
    lags = [0.0, np.pi / 8, np.pi / 4, np.pi / 2]
    noise = uniform((CHANNELS, SAMPLES), 201)
    x = np.stack([np.sin(2 * np.pi * F0 * t - lag) for lag in lags]) + 0.5 * noise
    x[2] += 3.0
    return x


def windows(v, delay, window=WINDOW, step=STEP, lost=0):
    """The windows of the range moved on by `delay` samples; a causality delay of d takes d
    slices off the end, as the processor counts them."""
    w = sliding_window_view(v[FIRST + delay:LAST + 1 + delay], window)[::step]
    k = (LAST - FIRST + 1 - window) // step + 1 - lost
    return w[:k]


def wave_lines():
    x = waves()
    lines = ['// Written by scripts/make_cxc_goldens.py; do not edit.',
             'constexpr int kWaveChannels = %d, kWaveSamples = %d;' % (CHANNELS, SAMPLES),
             'constexpr long long kWaveFirst = %d, kWaveLast = %d, kWaveWindow = %d, kWaveStep = %d, kWaveDelay = %d;'
             % (FIRST, LAST, WINDOW, STEP, DELAY),
             'constexpr double kWaveRate = %r, kWaveFrequency = %r;' % (FS, F0),
             array('kWaves', x)]
    lines.append('constexpr long long kWaveLongWindow = %d, kWaveLongStep = %d;' % (LONG_WINDOW, LONG_STEP))
    for delay, window, step, suffix in ((0, WINDOW, STEP, '0'), (DELAY, WINDOW, STEP, str(DELAY)),
                                        (0, LONG_WINDOW, LONG_STEP, 'Long')):
        raw, cov, corr = [], [], []
        for i in range(CHANNELS):
            for j in range(CHANNELS):
                a, b = windows(x[i], 0, window, step, delay), windows(x[j], delay, window, step, delay)
                raw.append((a * b).mean(axis=1))
                da = a - a.mean(axis=1, keepdims=True)
                db = b - b.mean(axis=1, keepdims=True)
                cov.append((da * db).mean(axis=1))
                corr.append((da * db).sum(axis=1) / np.sqrt((da ** 2).sum(axis=1) * (db ** 2).sum(axis=1)))
        lines.append('constexpr int kWaveSlices%s = %d;' % (suffix, len(raw[0])))
        lines.append(array('kWaveRawMoment%s' % suffix, raw))
        lines.append(array('kWaveCovariance%s' % suffix, cov))
        lines.append(array('kWaveCorrelation%s' % suffix, corr))
    return lines


def write(path, lines):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as f:
        f.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    write(SPECTRA, spectra_lines())
    write(WAVES, wave_lines())
