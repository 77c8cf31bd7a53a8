#!/usr/bin/python3
"""Reference results of the spectral beamformer tests, from MNE-Python 1.3 and NumPy.

Run with the system Python that has MNE and NumPy, after make_inverse_fixture.py:

    /usr/bin/python3 scripts/make_spectral_beamformer_goldens.py

It writes source/meg_beam_former_spectrum/tests/data/dics58.json and .f64 (the layout of
make_inverse_fixture.py) for the lead fields of the eeg58 fixture, which it rebuilds the same
way and checks against the stored gain:

- Data: 40 epochs of 1000 samples at 1 kHz, average referenced: two dipoles on grid points
  oscillating at 10 Hz with a phase lag of 60 degrees (the second at half the amplitude) and
  white sensor noise; csd_real and csd_imag are the real and imaginary parts of the
  cross-spectral density of mne.time_frequency.csd_array_fourier over 9 to 11 Hz, averaged.
- dics_power: apply_dics_csd of that density through make_dics(reg=0.05, noise_csd=None,
  pick_ori=None, weight_norm=None, reduce_rank=False, depth=None, real_filter=True,
  inversion='matrix', rank={'eeg': n - 1}), one value per source: the rank of the average
  reference (left to itself MNE estimates a lower rank from the density's eigenvalues).
- numpy_power: trace(W^T Re(C) W) with W = Ci L (L^T Ci L)^-1, Ci the real part loaded with
  0.05 tr/n and inverted on its rank subspace (n - 1 after the average reference).
"""

import json
import os
import sys

import mne
import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import make_inverse_fixture as fx  # noqa: E402

fx.OUT = os.path.join(HERE, '..', 'source', 'meg_beam_former_spectrum', 'tests', 'data')


def reg_pinv(C, reg, rank):
    n = C.shape[0]
    loaded = C + reg * np.trace(C) / n * np.eye(n)
    w, v = np.linalg.eigh(loaded)
    w, v = w[::-1][:rank], v[:, ::-1][:, :rank]
    return (v / w) @ v.T


def main():
    montage = mne.channels.make_standard_montage('standard_1005')
    full = mne.create_info(montage.ch_names, 1000.0, 'eeg')
    full.set_montage(montage)
    sphere = mne.make_sphere_model('auto', 'auto', full)
    names = montage.ch_names[::6]
    info = mne.create_info(names, 1000.0, 'eeg')
    info.set_montage(montage)
    src = mne.setup_volume_source_space(pos=20.0, sphere=sphere)
    fwd = mne.make_forward_solution(info, trans=None, src=src, bem=sphere, eeg=True, meg=False)
    n = len(names)
    proj = np.eye(n) - np.ones((n, n)) / n
    gain = proj @ fwd['sol']['data']

    data_dir = os.path.join(HERE, '..', 'source', 'solver_core', 'fixture', 'data')
    with open(os.path.join(data_dir, 'eeg58.json')) as f:
        manifest = json.load(f)
    values = np.fromfile(os.path.join(data_dir, 'eeg58.f64'), dtype='<f8')
    a = manifest['arrays']['gain']
    stored = values[a['offset']:a['offset'] + int(np.prod(a['shape']))].reshape(a['shape'])
    if np.max(np.abs(stored - gain)) > 1e-12 * np.max(np.abs(gain)):
        sys.exit('the rebuilt gain differs from eeg58: run make_inverse_fixture.py first')

    pos = fwd['source_rr']
    first = int(manifest['source'])
    second = int(np.argmin(np.linalg.norm(pos - (pos[first] + [-0.06, 0.0, -0.01]), axis=1)))
    o1 = np.array([0.3, 0.5, 0.8]) / np.linalg.norm([0.3, 0.5, 0.8])
    o2 = np.array([0.7, -0.2, 0.4]) / np.linalg.norm([0.7, -0.2, 0.4])
    f1 = gain[:, 3 * first:3 * first + 3] @ o1
    f2 = gain[:, 3 * second:3 * second + 3] @ o2
    rng = np.random.default_rng(20261219)
    sfreq, n_times, n_epochs = 1000.0, 1000, 40
    t = np.arange(n_times) / sfreq
    sigma = 0.5 * np.sqrt(np.mean(f1 ** 2))
    epochs = []
    for _ in range(n_epochs):
        phase = rng.uniform(0, 2 * np.pi)
        x = (np.outer(f1, np.sin(2 * np.pi * 10.0 * t + phase)) +
             0.5 * np.outer(f2, np.sin(2 * np.pi * 10.0 * t + phase - np.pi / 3)) +
             sigma * rng.standard_normal((n, n_times)))
        epochs.append(proj @ x)
    X = np.array(epochs)
    csd = mne.time_frequency.csd_array_fourier(X, sfreq, fmin=9.0, fmax=11.0, ch_names=names).mean()
    Cm = csd.get_data(index=0)

    raw = mne.io.RawArray(np.zeros((n, 10)), info)
    raw.set_eeg_reference(projection=True)
    filt = mne.beamformer.make_dics(raw.info, fwd, csd, reg=0.05, noise_csd=None, pick_ori=None, weight_norm=None,
                                    reduce_rank=False, depth=None, real_filter=True, inversion='matrix',
                                    rank={'eeg': n - 1})
    stc, _ = mne.beamformer.apply_dics_csd(csd, filt)
    dics = stc.data[:, 0]

    C = Cm.real
    Ci = reg_pinv(C, 0.05, n - 1)
    ours = []
    for L in fx.per_voxel(gain):
        W = Ci @ L @ np.linalg.inv(L.T @ Ci @ L)
        ours.append(np.trace(W.T @ C @ W))
    ours = np.array(ours)

    w = fx.Writer('dics58')
    w.meta['writer'] = 'scripts/make_spectral_beamformer_goldens.py'
    w.meta['sources'] = [first, second]
    w.meta['dics_vs_numpy'] = float(np.linalg.norm(dics - ours) / np.linalg.norm(dics))
    w.meta['dics_peak'] = int(np.argmax(dics))
    w.meta['imag_over_real'] = float(np.linalg.norm(Cm.imag) / np.linalg.norm(Cm.real))
    w.add('csd_real', C)
    w.add('csd_imag', Cm.imag)
    w.add('dics_power', dics)
    w.add('numpy_power', ours)
    w.save()
    print('DICS MNE vs NumPy', w.meta['dics_vs_numpy'], 'peak', w.meta['dics_peak'], 'sources', [first, second],
          'imag/real', w.meta['imag_over_real'])


if __name__ == '__main__':
    main()
