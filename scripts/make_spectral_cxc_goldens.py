#!/usr/bin/python3
"""Reference values of NumPy and MNE-Python for the tests of meg_spectrum_cc_data_process.

Run with the system Python that has them (/usr/bin/python3 scripts/make_spectral_cxc_goldens.py);
it rewrites analysis/spectrum_cc_process/tests/data/SpctmCxcGoldens.inc, which the tests include,
so that the tests need no Python.

Coefficients: mne.time_frequency.tfr_array_morlet(output='complex', n_cycles=7, decim) of
- "synthetic": 8 channels of 60 s at 200 Hz (decim 10, 20 Hz): x = sin(2 pi 10 t) + n, then
  y = sin(2 pi 10 t - phi) + n for phi in 0, pi/8, pi/4, pi/2, 3 pi/4, a zero-lag mix x + n
  and an uncoupled channel sin(2 pi 10 t + random walk phase) + n; n white, sd 0.5, seed 1708;
  frequencies 10 and 30 Hz; 1 s cut at each end;
- "recording": 4 EEG channels (indices 0, 5, 10, 20) of brainvision/ant_CA_208 read by MNE
  (4025 samples at 1 kHz, volts times 1e6), decim 20, frequencies 8, 10, 12 Hz.
- "burst": 3 channels of 240 points at one frequency with magnitudes near 1e-3 but near 1e4 at
  points 60 to 89 (seed 2811): channel 1 lags channel 0 by pi/4 plus noise (wPLI 1 in every
  window), channel 2 has phases of its own. It goes to SpctmCxcBurstGoldens.inc with the
  window measures of the pairs (0, 1) and (0, 2): running window sums must not keep the
  burst's rounding in the small windows after it.
Each spectrum is stored time-major, re and im interleaved: [channel][t][f][2].

Measures (NumPy restatement of the standard definitions), S = z1 conj(z2) over a cell's points:
PLV |mean(S/|S|)|, PLI |mean(sign Im S)|, wPLI |mean(Im S)| / mean(|Im S|), dPLI
mean(H(Im S)) with H(0) = 1/2, PSI sum over neighbouring frequencies of Im(conj(C(f)) C(f+1))
with C the coherency sum(S) / sqrt(sum |z1|^2 sum |z2|^2); the angle is arg(sum S/|S|).
Cells: "zip time" every time point per frequency; "zip time-freq" every point and frequency;
"windows" the points p .. p+W-1 per frequency (slice p); with a delay D the column channel
is read D points later. Operators: means over time of R1 + R2 and R1 R2 per frequency (real
parts), windowed population covariance and Pearson correlation (numpy sliding_window_view)
with and without a delay.
"""

import math
import os

import mne
import numpy as np
from numpy.lib.stride_tricks import sliding_window_view

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'analysis', 'spectrum_cc_process', 'tests', 'data')
TESTDATA = os.environ.get('SORAVEX_TESTDATA', '/work/shared/testdata')

WINDOW = 30
DELAY = 3
PHIS = [0.0, math.pi / 8, math.pi / 4, math.pi / 2, 3 * math.pi / 4]


def synthetic():
    rate, seconds = 200.0, 60.0
    t = np.arange(int(rate * seconds)) / rate
    rng = np.random.default_rng(1708)
    x = np.sin(2 * np.pi * 10 * t) + 0.5 * rng.standard_normal(t.size)
    rows = [x]
    for phi in PHIS:
        rows.append(np.sin(2 * np.pi * 10 * t - phi) + 0.5 * rng.standard_normal(t.size))
    rows.append(x + 0.5 * rng.standard_normal(t.size))
    walk = np.cumsum(rng.standard_normal(t.size)) * 0.5
    rows.append(np.sin(2 * np.pi * 10 * t + walk) + 0.5 * rng.standard_normal(t.size))
    data = np.array(rows)[np.newaxis]
    z = mne.time_frequency.tfr_array_morlet(data, rate, np.array([10.0, 30.0]), n_cycles=7.0,
                                            output="complex", decim=10, verbose=False)[0]
    cut = 20  # one second of the 20 Hz grid at each end
    return np.transpose(z[:, :, cut:-cut], (0, 2, 1))  # channel, time, frequency


def recording():
    raw = mne.io.read_raw_brainvision(os.path.join(TESTDATA, 'brainvision', 'ant_CA_208', 'test_CA_208.vhdr'),
                                      preload=True, verbose=False)
    data = raw.get_data(picks=[0, 5, 10, 20])[np.newaxis] * 1e6
    z = mne.time_frequency.tfr_array_morlet(data, raw.info['sfreq'], np.array([8.0, 10.0, 12.0]),
                                            n_cycles=7.0, output='complex', decim=20, verbose=False)[0]
    return np.transpose(z, (0, 2, 1))


def burst():
    rng = np.random.default_rng(2811)
    T = 240
    magnitude = 1e-3 * (1 + 0.5 * rng.random((3, T)))
    magnitude[:, 60:90] = 1e4 * (1 + 0.5 * rng.random((3, 30)))
    phase0 = rng.uniform(-np.pi, np.pi, T)
    phases = np.array([phase0, phase0 - np.pi / 4 + 0.3 * rng.standard_normal(T), rng.uniform(-np.pi, np.pi, T)])
    return (magnitude * np.exp(1j * phases))[:, :, np.newaxis]  # channel, time, frequency


def cell_sums(s):
    """s: complex values of one cell (any shape); the sums of the phase measures."""
    s = s.ravel()
    mag = np.abs(s)
    unit = s[mag > 0] / mag[mag > 0]
    im = s.imag
    return unit.sum(), unit.size, s.size, np.sign(im).sum(), np.heaviside(im, 0.5).sum(), im.sum(), np.abs(im).sum()


def measures(s):
    usum, ucount, n, sign, heav, im, absim = cell_sums(s)
    return {
        'plv': abs(usum) / ucount,
        'pli': abs(sign) / n,
        'wpli': abs(im) / absim if absim > 0 else 0.0,
        'dpli': heav / n,
        'angle': math.atan2(usum.imag, usum.real),
    }


def coherency(z1, z2):
    """Per frequency over the time axis (axis 0)."""
    s = (z1 * np.conj(z2)).sum(axis=0)
    return s / np.sqrt((np.abs(z1) ** 2).sum(axis=0) * (np.abs(z2) ** 2).sum(axis=0))


def psi_columns(z1, z2):
    c = coherency(z1, z2)
    slope = np.imag(np.conj(c[:-1]) * c[1:])
    return np.append(slope, 0.0)


NAMES = ['psi', 'plv', 'pli', 'wpli', 'dpli']  # operator indices 11 .. 15


def zip_time(z, i, j, delay=0):
    """[measure][f] over all time points, and the angle per f."""
    T = z.shape[1]
    z1, z2 = z[i, :T - delay], z[j, delay:]
    s = z1 * np.conj(z2)
    F = z.shape[2]
    out = {k: np.zeros(F) for k in NAMES + ['angle']}
    for f in range(F):
        m = measures(s[:, f])
        for k in m:
            out[k][f] = m[k]
    out['psi'] = psi_columns(z1, z2)
    return out


def zip_time_freq(z, i, j):
    z1, z2 = z[i], z[j]
    m = measures(z1 * np.conj(z2))
    m['psi'] = psi_columns(z1, z2)[:-1].sum()
    return m


def windows(z, i, j, w, delay=0):
    T = z.shape[1]
    z1, z2 = z[i, :T - delay], z[j, delay:]
    P = z1.shape[0] - w + 1
    F = z.shape[2]
    out = {k: np.zeros((P, F)) for k in NAMES + ['angle']}
    for p in range(P):
        a, b = z1[p:p + w], z2[p:p + w]
        s = a * np.conj(b)
        for f in range(F):
            m = measures(s[:, f])
            for k in m:
                out[k][p, f] = m[k]
        out['psi'][p] = psi_columns(a, b)
    return out


def windowed_stats(x, y, w):
    a = sliding_window_view(x, w)
    b = sliding_window_view(y, w)
    da = a - a.mean(axis=1, keepdims=True)
    db = b - b.mean(axis=1, keepdims=True)
    cov = (da * db).mean(axis=1)
    crl = (da * db).sum(axis=1) / np.sqrt((da * da).sum(axis=1) * (db * db).sum(axis=1))
    return cov, crl


def fmt(v):
    return repr(float(v))


def array(name, values, out):
    flat = np.asarray(values, dtype=float).ravel()
    out.append('const double %s[%d] = {' % (name, flat.size))
    for k in range(0, flat.size, 4):
        out.append('  ' + ', '.join(fmt(v) for v in flat[k:k + 4]) + ',')
    out.append('};')


def coefficients(name, z, out):
    inter = np.stack([z.real, z.imag], axis=-1)
    out.append('const int %sChannels = %d, %sTimes = %d, %sFreqs = %d;' % (name, z.shape[0], name, z.shape[1], name,
                                                                          z.shape[2]))
    array(name + 'Coefficients', inter, out)


def main():
    syn = synthetic()
    rec = recording()
    out = ['// Made by scripts/make_spectral_cxc_goldens.py; do not edit.', '#pragma once', '',
           'namespace spctmcxcgold {', '']
    out.append('const int kWindow = %d, kDelay = %d;' % (WINDOW, DELAY))
    coefficients('kSyn', syn, out)
    coefficients('kRec', rec, out)

    # Zip Time on every pair of both sets: [i][j][measure 11..15, angle][f].
    for name, z in (('kSyn', syn), ('kRec', rec)):
        n, F = z.shape[0], z.shape[2]
        table = np.zeros((n, n, 6, F))
        for i in range(n):
            for j in range(n):
                m = zip_time(z, i, j)
                for k, key in enumerate(NAMES + ['angle']):
                    table[i, j, k] = m[key]
        array(name + 'ZipTime', table, out)
    # Zip Time-Freq on the recording: [i][j][measure, angle].
    n = rec.shape[0]
    table = np.zeros((n, n, 6))
    for i in range(n):
        for j in range(n):
            m = zip_time_freq(rec, i, j)
            table[i, j] = [m[k] for k in NAMES + ['angle']]
    array('kRecZipTimeFreq', table, out)
    # Windows on pairs of the recording, without and with the delay: [pair][measure][p][f].
    pairs = [(0, 1), (2, 3), (3, 2), (1, 1)]
    out.append('const int kWindowPairs[%d][2] = {%s};' % (len(pairs), ', '.join('{%d, %d}' % p for p in pairs)))
    for suffix, delay in (('', 0), ('Delay', DELAY)):
        blocks = []
        for i, j in pairs:
            m = windows(rec, i, j, WINDOW, delay)
            blocks.append(np.stack([m[k] for k in NAMES + ['angle']]))
        out.append('const int kRecWindowSlices%s = %d;' % (suffix, blocks[0].shape[1]))
        array('kRecWindows' + suffix, np.stack(blocks), out)
    # Operators on the real parts: Zip Time means of R1 + R2 and R1 R2, [i][j][f].
    re = rec.real
    T = re.shape[1]
    add = np.array([[(re[i] + re[j]).mean(axis=0) for j in range(n)] for i in range(n)])
    tim = np.array([[(re[i] * re[j]).mean(axis=0) for j in range(n)] for i in range(n)])
    array('kRecZipAddAll', add, out)
    array('kRecZipTimeAll', tim, out)
    # Windowed covariance and correlation of pairs (0, 1) and (1, 0), real and imaginary parts,
    # without and with the delay: [pair][kind][p][f].
    for suffix, delay in (('', 0), ('Delay', DELAY)):
        covs, crls = [], []
        for i, j in ((0, 1), (1, 0)):
            cv, cr = [], []
            for part in (rec.real, rec.imag):
                x, y = part[i, :T - delay], part[j, delay:]
                c1 = np.stack([windowed_stats(x[:, f], y[:, f], WINDOW)[0] for f in range(part.shape[2])], axis=1)
                c2 = np.stack([windowed_stats(x[:, f], y[:, f], WINDOW)[1] for f in range(part.shape[2])], axis=1)
                cv.append(c1)
                cr.append(c2)
            covs.append(np.stack(cv))
            crls.append(np.stack(cr))
        out.append('const int kRecCovSlices%s = %d;' % (suffix, covs[0].shape[1]))
        array('kRecCov' + suffix, np.stack(covs), out)
        array('kRecCrl' + suffix, np.stack(crls), out)
    out += ['', '}  // namespace spctmcxcgold', '']
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, 'SpctmCxcGoldens.inc'), 'w') as fh:
        fh.write('\n'.join(out))
    # The burst: window measures of two pairs, [pair][measure][p][f].
    bur = burst()
    out = ['// Made by scripts/make_spectral_cxc_goldens.py; do not edit.', '#pragma once', '',
           'namespace spctmcxcgold {', '']
    coefficients('kBurst', bur, out)
    pairs = [(0, 1), (0, 2)]
    out.append('const int kBurstPairs[%d][2] = {%s};' % (len(pairs), ', '.join('{%d, %d}' % p for p in pairs)))
    blocks = [np.stack([windows(bur, i, j, WINDOW)[k] for k in NAMES + ['angle']]) for i, j in pairs]
    out.append('const int kBurstWindowSlices = %d;' % blocks[0].shape[1])
    array('kBurstWindows', np.stack(blocks), out)
    out += ['', '}  // namespace spctmcxcgold', '']
    with open(os.path.join(OUT, 'SpctmCxcBurstGoldens.inc'), 'w') as fh:
        fh.write('\n'.join(out))
    # The statistical picture at 10 Hz, for the record.
    zt = [zip_time(syn, 0, k) for k in range(1, 8)]
    for k, m in enumerate(zt):
        print('pair 0-%d: plv %.4f pli %.4f wpli %.4f dpli %.4f angle %.4f psi %.4f' %
              (k + 1, m['plv'][0], m['pli'][0], m['wpli'][0], m['dpli'][0], m['angle'][0], m['psi'][0]))


if __name__ == '__main__':
    main()
