#!/usr/bin/python3
"""Reference values of MNE-Python 1.3 and NumPy for the spectral-magnitude channel-by-channel scan.

Run with the system Python that has MNE, NumPy and SciPy:

    /usr/bin/python3 scripts/make_spectrum_mag_cxc_goldens.py

It rewrites source/scan_pipelines/meg_basic_process_spectrum_mag_cxc/tests/data/smagcxc.json and
.f64 (the manifest and little-endian float64 form of source/solver_core/fixture), so the tests
need no Python.

Lead fields: every second of the 144 axial gradiometers of the CTF recording in ../shared/testdata
(compensation removed), MNE's sphere (centre (0, 0, 40) mm, radius 90 mm), 40 sources of a 20 mm
grid, as the ctf75 fixture. Two coupled sources (the same 20 Hz oscillation under one Hann
envelope, the second 0.7 rad behind and 0.6 times as strong) with tangential moments at sources
12 and 21 (left and right, 63 mm from the centre) give noise-free data of 200 samples at 600 Hz. References:
- tfr: mne.time_frequency.tfr_array_morlet(output='complex', n_cycles=3, zero_mean=True) of
  samples 10..189 of every sensor at 18, 20 and 22 Hz, each part of each frequency scaled to the
  default kernel of the single-window wavelet analyser (micro_scale), kept for every fourth sensor
  (0, 4, ...), as (re, im): sensors x freqs x times x 2 (the window's rows; the analyser gives
  those whose whole kernel lies in the window);
- courses: the same transform of the two source time courses (2 x freqs x times x 2), from which
  the planted source covariance Re(M M^H) of the cross-spectral density follows at each row;
- q_lstsq: numpy.linalg.lstsq (rcond 1e-9) of Re(A conj(B)) = l_a' Q l_b over every sensor pair at
  row 90 and 20 Hz for the joint lead field [L_12 L_21] (6 columns), as the 6 x 6 covariance.
"""

import json
import os

import mne
import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'source', 'scan_pipelines', 'meg_basic_process_spectrum_mag_cxc', 'tests', 'data')
TESTDATA = os.environ.get('SORAVEX_TESTDATA', os.path.join(HERE, '..', '..', 'shared', 'testdata'))
mne.set_log_level('ERROR')

SFREQ = 600.0
SAMPLES = 200
BEGIN, END = 10, 189
FREQS = np.array([18.0, 20.0, 22.0])
N_CYCLES = 3.0
SOURCES = (12, 21)
ROW, BAND = 90, 1


def micro_scale(sfreq, freqs, n_cycles):
    """Per frequency, the factors that take MNE's zero-mean Morlet coefficients (real and
    imaginary part) to those of the single-window wavelet analyser with its default kernel: the
    zero-mean Morlet of n_cycles / (2 pi f) seconds on the taps of MNE's wavelet, divided by
    sqrt(pi) times that width, each part then divided by the sum of squares of its whole kernel
    ("Kernel FIR Centralize" and "Kernel FIR Normalize"); MNE scales the whole wavelet to a norm of
    sqrt(2) instead."""
    re, im = [], []
    for f in freqs:
        w = n_cycles / (2.0 * np.pi * f)
        t = np.arange(0.0, 5.0 * w, 1.0 / sfreq)
        t = np.r_[-t[::-1], t[1:]]
        g = (np.exp(2j * np.pi * f * t) - np.exp(-2.0 * (np.pi * f * w) ** 2)) * np.exp(-t ** 2 / (2.0 * w ** 2))
        k = g / (np.sqrt(np.pi) * w)
        mne_scale = np.sqrt(0.5) * np.linalg.norm(g) / (np.sqrt(np.pi) * w)
        re.append(mne_scale / np.sum(k.real ** 2))
        im.append(mne_scale / np.sum(k.imag ** 2))
    return np.array(re), np.array(im)


def micro_tfr(data, sfreq, freqs, n_cycles):
    """The analyser's coefficients of every sample of data (channels x samples), MNE's 'same'
    convolution: channels x freqs x samples, complex."""
    z = mne.time_frequency.tfr_array_morlet(data[np.newaxis], sfreq, freqs, n_cycles=n_cycles, zero_mean=True,
                                            output='complex')[0]
    re, im = micro_scale(sfreq, freqs, n_cycles)
    return z.real * re[:, np.newaxis] + 1j * z.imag * im[:, np.newaxis]


def lead_fields():
    ds = os.path.join(TESTDATA, 'ctf', 'somMDYO-18av.ds')
    raw = mne.io.read_raw_ctf(ds, preload=False)
    raw.apply_gradient_compensation(0)
    picks = mne.pick_types(raw.info, meg='mag', ref_meg=False)[::2]
    info = mne.pick_info(raw.info, picks)
    sphere = mne.make_sphere_model(r0=(0.0, 0.0, 0.04), head_radius=0.09)
    src = mne.setup_volume_source_space(pos=20.0, sphere=(0.0, 0.0, 0.04, 0.08))
    fwd = mne.make_forward_solution(info, trans=None, src=src, bem=sphere, meg=True, eeg=False)
    gain = fwd['sol']['data']
    pos = fwd['source_rr']
    keep = np.linspace(0, len(pos) - 1, 40).round().astype(int)
    n = gain.shape[0]
    lfs = gain.reshape(n, -1, 3).transpose(1, 0, 2)[keep]
    return lfs, pos[keep]


def tangential(r, a, size):
    o = np.cross(r - np.array([0.0, 0.0, 0.04]), a)
    return size * o / np.linalg.norm(o)


def scaled_design(L, pairs):
    """Columns Q_pp and sqrt(2) Q_pq (p < q), so that the parameter norm is the Frobenius norm."""
    C = L.shape[1]
    cols = []
    for p in range(C):
        for q in range(p, C):
            if p == q:
                cols.append(L[pairs[:, 0], p] * L[pairs[:, 1], p])
            else:
                cols.append((L[pairs[:, 0], p] * L[pairs[:, 1], q] + L[pairs[:, 0], q] * L[pairs[:, 1], p]) / np.sqrt(2))
    return np.array(cols).T


def unpack(x, C):
    Q = np.zeros((C, C))
    i = 0
    for p in range(C):
        for q in range(p, C):
            Q[p, q] = Q[q, p] = x[i] if p == q else x[i] / np.sqrt(2)
            i += 1
    return Q


def main():
    lfs, pos = lead_fields()
    t = np.arange(SAMPLES) / SFREQ
    env = np.hanning(SAMPLES)
    courses = np.array([1e-8 * env * np.sin(2 * np.pi * 20.0 * t),
                        0.6e-8 * env * np.sin(2 * np.pi * 20.0 * t - 0.7)])
    orient = np.array([tangential(pos[SOURCES[0]], np.array([1.0, 2.0, 3.0]), 1.0),
                       tangential(pos[SOURCES[1]], np.array([-2.0, 1.0, 0.5]), 1.0)])
    data = sum(np.outer(lfs[s] @ orient[i], courses[i]) for i, s in enumerate(SOURCES))
    window = data[:, BEGIN:END + 1]
    tfr = micro_tfr(window, SFREQ, FREQS, N_CYCLES)
    ctfr = micro_tfr(courses[:, BEGIN:END + 1], SFREQ, FREQS, N_CYCLES)
    L = np.concatenate([lfs[SOURCES[0]], lfs[SOURCES[1]]], axis=1)
    n = L.shape[0]
    pairs = np.array([(a, b) for a in range(n) for b in range(n)])
    z = tfr[:, BAND, ROW]
    y = (z[pairs[:, 0]] * np.conj(z[pairs[:, 1]])).real
    x = np.linalg.lstsq(scaled_design(L, pairs), y, rcond=1e-9)[0]
    q_lstsq = unpack(x, 6)
    m = np.concatenate([orient[0] * ctfr[0, BAND, ROW], orient[1] * ctfr[1, BAND, ROW]])
    planted = np.real(np.outer(m, np.conj(m)))
    print('lstsq vs planted, relative:', np.abs(q_lstsq - planted).max() / np.abs(planted).max())

    arrays, values, count = {}, [], 0

    def add(key, a):
        nonlocal count
        a = np.ascontiguousarray(np.asarray(a, dtype='<f8'))
        arrays[key] = {'offset': count, 'shape': list(a.shape)}
        values.append(a.ravel())
        count += a.size

    add('leadfields', lfs)
    add('source_pos', pos)
    add('data', data)
    add('orient', orient)
    add('tfr', np.stack([tfr.real, tfr.imag], axis=-1)[::4])
    add('courses', np.stack([ctfr.real, ctfr.imag], axis=-1))
    add('q_lstsq', q_lstsq)
    add('freqs', FREQS)
    meta = {'writer': 'scripts/make_spectrum_mag_cxc_goldens.py', 'mne': mne.__version__, 'numpy': np.__version__,
            'arrays': arrays}
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, 'smagcxc.json'), 'w') as out:
        json.dump(meta, out, indent=1, sort_keys=True)
        out.write('\n')
    np.concatenate(values).astype('<f8').tofile(os.path.join(OUT, 'smagcxc.f64'))


if __name__ == '__main__':
    main()
