#!/usr/bin/python3
"""Reference values of MNE-Python, SciPy and NumPy for the tests of meg_time_frequency_analysis.

Run with the system Python that has them (/usr/bin/python3 scripts/make_tfa_goldens.py); it
rewrites analysis/time_frequency/tests/data/TfaGoldens.inc, which the tests include, so that the
tests need no Python.

The recording: 2 trials of 3 channels of 2000 samples at 1 kHz, the same formula as the tests
(TfaFixture.cpp): bursts at 25 and 45 Hz in the second second, a 30 Hz burst in the first, and
noise of sums of four splitmix64 uniforms minus 2 (the generator of make_fourier_goldens.py,
seed 97 + 10 trial + channel), each channel made zero-mean.

- Morlet: mne.time_frequency.tfr_array_morlet(output='complex', n_cycles=sigma, zero_mean) of the
  whole record of every trial and channel at the frequencies of the transform's bands, at every
  `stride`-th sample inside each analysis window where neither MNE's wavelet of the lowest band
  (and so the transform's kernels, which have its lengths) nor the transform's border reaches
  past the window; (re, im) [trial][channel][pick][band]. Two records: the formula above, and
  channels Fp1 and PO3 of brainvision/ant_CA_208 as MNE reads them (microvolts, rounded to 10
  significant digits; the rounded values are stored and are what MNE transforms), samples 0 to
  1999 as trial 0 and 2000 to 3999 as trial 1, with the recorder's offsets of thousands of
  microvolts and drifts of tens.
- Gabor: scipy.signal.stft of the window [100, 1099] of trial 0 with the Gabor kernel's window
  (square: ones(L); Hann: scipy.signal.windows.hann(L + 2)[1:-1]), L = 2 border - 1 points,
  noverlap L - 1, boundary None, padded False, detrend False, scaling 'spectrum', at the bins
  k fs / L of the Gabor bands; the transform's coefficient of frame j + 1 is
  conj(Zxx e^(2 pi i f (L // 2) / fs) sum(window)), stored for every 23rd frame.
- Fourier: numpy.fft.fft of a 100-sample window of trial t channel 1 padded with zeros to 128
  points, divided by 128; also with the window's own mean removed first.
- Hilbert: scipy.signal.hilbert of a 100-sample window of trial 0 channel 2 padded to 128.
"""

import math
import os
import sys

import mne
import numpy as np
import scipy
from scipy import signal
from scipy.signal import windows

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from make_cwt_goldens import grid, half_size, wavelet_taps  # noqa: E402
from make_fourier_goldens import sums, uniforms  # noqa: E402

OUT = os.path.join(HERE, '..', 'analysis', 'time_frequency', 'tests', 'data')

RATE = 1000.0
TRIALS, CHANNELS, SAMPLES = 2, 3, 2000
TESTDATA = os.environ.get('SORAVEX_TESTDATA', '/work/shared/testdata')
# name, record (None: the formula; else recording, channels), low, high, bands, sigma, zero mean,
# normalised, windows, stride
MORLET_CASES = [
    ('formula', None, 20.0, 60.0, 5, 7.0, 1, 1, [(0, 999), (1000, 1999)], 23),
    ('ant_CA_208', ('brainvision/ant_CA_208/test_CA_208.vhdr', ['Fp1', 'PO3']), 8.0, 40.0, 5, 5.0, 0, 0,
     [(0, 1999)], 23),
]
GABOR_BORDER = 32
GABOR_BINS = (5, 20)  # first and last bin k of k fs / L
GABOR_START, GABOR_SIZE, GABOR_STRIDE = 100, 1000, 23
FOURIER_WINDOWS = [(200, 299), (500, 599)]
HILBERT_WINDOW = (300, 399)


def record(trial, channel):
    t = np.arange(SAMPLES) / RATE
    x = (1 + 0.3 * channel) * np.exp(-((t - 1.45) / 0.12) ** 2) * np.sin(2 * np.pi * 25 * t + 0.7 * channel + 1.3 * trial)
    x += (0.8 + 0.2 * trial) * np.exp(-((t - 1.65) / 0.08) ** 2) * np.sin(2 * np.pi * 45 * t + 0.4 * channel)
    x += 0.5 * np.exp(-((t - 0.5) / 0.1) ** 2) * np.sin(2 * np.pi * 30 * t + channel)
    x += 0.4 * sums(uniforms(4 * SAMPLES, 97 + 10 * trial + channel).reshape(SAMPLES, 4))
    return x - x.mean()


def fmt(values, digits=17):
    return ', '.join('%.*g' % (digits, float(v)) for v in values)


def pairs(z):
    out = []
    for v in np.ravel(z):
        out += [v.real, v.imag]
    return out


def recording(path, channels):
    raw = mne.io.read_raw(os.path.join(TESTDATA, path), preload=True, verbose=False)
    assert raw.info['sfreq'] == RATE
    x = raw.get_data(picks=channels)[:, :TRIALS * SAMPLES] * 1e6
    x = np.vectorize(lambda v: float('%.10g' % v))(x)
    return np.transpose(x.reshape(len(channels), TRIALS, SAMPLES), (1, 0, 2))  # trial, channel, sample


def morlet(lines):
    entries = []
    for i, (name, source, low, high, bands, sigma, zero, normalised, windows, stride) in enumerate(MORLET_CASES):
        if source is None:
            x = np.array([[record(t, c) for c in range(CHANNELS)] for t in range(TRIALS)])
            data = 'nullptr'
        else:
            x = recording(*source)
            lines.append('// %s: channels %s, trial t = samples 2000 t to 2000 t + 1999, microvolts'
                         % (name, ', '.join(source[1])))
            lines.append('const double kMorletInput%d[] = {%s};' % (i, fmt(x.ravel(), 10)))
            data = 'kMorletInput%d' % i
        freqs = np.array(grid(low, high, bands, 0))
        tfr = mne.time_frequency.tfr_array_morlet(x, RATE, freqs, n_cycles=sigma, zero_mean=bool(zero),
                                                  output='complex')
        reach = max(wavelet_taps(RATE, low, sigma), half_size(RATE, high, sigma)) - 1
        picks = np.concatenate([np.arange(a + reach, b - reach + 1, stride) for a, b in windows])
        sel = np.transpose(tfr[:, :, :, picks], (0, 1, 3, 2))  # trial, channel, pick, band
        flat = [v for w in windows for v in w]
        lines.append('const int kMorletWindows%d[] = {%s};' % (i, ', '.join(str(v) for v in flat)))
        lines.append('const int kMorletPicks%d[] = {%s};' % (i, ', '.join(str(int(p)) for p in picks)))
        lines.append('const double kMorletTfr%d[] = {%s};' % (i, fmt(pairs(sel), 13)))
        entries.append('    {"%s", %r, %r, %r, %r, %d, %d, %d, %d, %d, %d, %d, kMorletWindows%d, %s, %d, kMorletPicks%d, '
                       'kMorletTfr%d},' % (name, RATE, low, high, sigma, bands, zero, normalised, TRIALS, x.shape[1],
                                           SAMPLES, len(windows), i, data, len(picks), i, i))
    lines += ['const MorletCase kMorletCases[] = {'] + entries + ['};',
              'const int kMorletCaseCount = %d;' % len(entries), '']


def gabor(lines):
    h = GABOR_BORDER
    L = 2 * h - 1
    k0, k1 = GABOR_BINS
    x = record(0, 0)[GABOR_START:GABOR_START + GABOR_SIZE]
    for name, win in (('Square', np.ones(L)), ('Hann', windows.hann(L + 2)[1:-1])):
        f, _, z = signal.stft(x, fs=RATE, window=win, nperseg=L, noverlap=L - 1, boundary=None, padded=False,
                              detrend=False, scaling='spectrum', return_onesided=True)
        frames = np.arange(1, z.shape[1] - 1, GABOR_STRIDE)  # the transform's row j is frame j + 1
        bins = np.arange(k0, k1 + 1)
        ref = z[np.ix_(bins, frames)] * np.exp(2j * np.pi * f[bins][:, None] * (L // 2) / RATE) * win.sum()
        lines.append('const double kGabor%s[] = {%s};' % (name, fmt(pairs(np.conj(ref).T), 13)))
    lines.append('const GaborCase kGaborCase = {%r, %d, %d, %d, %d, %d, %d, %d, kGaborSquare, kGaborHann};'
                 % (RATE, h, k0, k1, GABOR_START, GABOR_SIZE, GABOR_STRIDE, len(frames)))
    lines.append('')


def fourier(lines):
    for i, (a, b) in enumerate(FOURIER_WINDOWS):
        for t in range(TRIALS):
            w = record(t, 1)[a:b + 1]
            n = 1 << (len(w) - 1).bit_length()
            plain = np.fft.fft(np.r_[w, np.zeros(n - len(w))]) / n
            centred = np.fft.fft(np.r_[w - w.mean(), np.zeros(n - len(w))]) / n
            lines.append('const double kFourier%d_%d[] = {%s};' % (i, t, fmt(pairs(plain), 16)))
            lines.append('const double kFourierMean%d_%d[] = {%s};' % (i, t, fmt(pairs(centred), 16)))
    lines.append('const FourierCase kFourierCase = {%d, %d, %d, %d, 128, '
                 '{{kFourier0_0, kFourier0_1}, {kFourier1_0, kFourier1_1}}, '
                 '{{kFourierMean0_0, kFourierMean0_1}, {kFourierMean1_0, kFourierMean1_1}}};'
                 % (FOURIER_WINDOWS[0] + FOURIER_WINDOWS[1]))
    a, b = HILBERT_WINDOW
    w = record(0, 2)[a:b + 1]
    analytic = signal.hilbert(np.r_[w, np.zeros(128 - len(w))])
    lines.append('const double kHilbert[] = {%s};' % fmt(pairs(analytic), 16))
    lines.append('const HilbertCase kHilbertCase = {%d, %d, 128, kHilbert};' % HILBERT_WINDOW)


def main():
    mne.set_log_level('ERROR')
    os.makedirs(OUT, exist_ok=True)
    lines = ['// Generated by scripts/make_tfa_goldens.py from MNE %s, SciPy %s and NumPy %s; do not edit.'
             % (mne.__version__, scipy.__version__, np.__version__), '']
    morlet(lines)
    gabor(lines)
    fourier(lines)
    with open(os.path.join(OUT, 'TfaGoldens.inc'), 'w') as out:
        out.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()
