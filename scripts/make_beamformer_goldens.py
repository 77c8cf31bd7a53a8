#!/usr/bin/python3
"""Reference results of the beamformer tests, from MNE-Python 1.3, NumPy and SciPy.

Run with the system Python that has MNE, NumPy and SciPy, after make_inverse_fixture.py:

    /usr/bin/python3 scripts/make_beamformer_goldens.py

It writes source/solver_core/fixture/data/bf58.json and .f64 (the layout of
make_inverse_fixture.py) for the lead fields and covariances of the eeg58 fixture, which it
rebuilds the same way and checks against the stored gain:

- lcmv_weights: the spatial filters of mne.beamformer.make_lcmv(reg=0.05, noise_cov=None,
  pick_ori=None, weight_norm=None, reduce_rank=False, depth=None, inversion='matrix') with the
  average-reference projector, as applied to sensor data (weights @ whitener @ proj), 3N x S.
- ung_power: apply_lcmv_cov of the data covariance through make_lcmv(pick_ori='max-power',
  weight_norm='unit-noise-gain'), one value per source.
- inv_cov_reg: the loaded covariance C + 0.05 tr(C)/n I inverted on its rank subspace (rank n-1
  after the average reference), as MNE does it.
- bk20_ratio, bk20_matrix: per source and component (l^T Ci l) / (l^T Ci^2 l), and the diagonal
  of (L^T Ci L)(L^T Ci^2 L)^-1; bk10_ratio: (l^T Cc^-1 l) / (l^T Ca^-1 l) with the noise
  covariance as control.
- rt10_ratio, rt20_ratio, rt20_matrix, rt30_ratio: the ratios of the real-time scans for the
  data matrix B of the three fixture fields (sensors x 3): |B^T w|^2 / (l^T Cc l) with the
  unit-gain weights w of the active state, |B^T Ci l|^2 / (l^T Ci^2 l) and the diagonal of its
  matrix form, |B^T w|^2 / (w^T v) with v the weights of the control state.
- bandwidth_*: the noise bandwidth sum |H(f)|^2 0.1 over f = 0, 0.1, ... below fs/2 of
  scipy.signal.butter filters (sos form) evaluated by scipy.signal.freqz.
"""

import os
import sys

import mne
import numpy as np
import scipy.signal

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import make_inverse_fixture as fx  # noqa: E402


def reg_pinv(C, reg, rank):
    n = C.shape[0]
    loaded = C + reg * np.trace(C) / n * np.eye(n)
    w, v = np.linalg.eigh(loaded)
    w, v = w[::-1][:rank], v[:, ::-1][:, :rank]
    return (v / w) @ v.T


def bandwidth(kind, corners, order, fs):
    sos = scipy.signal.butter(order, corners, btype=kind, fs=fs, output='sos')
    f = np.arange(0.0, fs * 0.5, 0.1)
    f = f[f < fs * 0.5]
    _, h = scipy.signal.sosfreqz(sos, worN=f, fs=fs)
    return float(np.sum(np.abs(h) ** 2) * 0.1)


def main():
    stored = fx.Fixture if hasattr(fx, 'Fixture') else None  # noqa: F841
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

    import json
    data_dir = fx.OUT
    with open(os.path.join(data_dir, 'eeg58.json')) as f:
        manifest = json.load(f)
    values = np.fromfile(os.path.join(data_dir, 'eeg58.f64'), dtype='<f8')

    def stored_array(key):
        a = manifest['arrays'][key]
        size = int(np.prod(a['shape']))
        return values[a['offset']:a['offset'] + size].reshape(a['shape'])

    if np.max(np.abs(stored_array('gain') - gain)) > 1e-12 * np.max(np.abs(gain)):
        sys.exit('the rebuilt gain differs from eeg58: run make_inverse_fixture.py first')
    C1 = stored_array('data_cov')
    C2 = stored_array('noise_cov')

    raw = mne.io.RawArray(np.zeros((n, 10)), info)
    raw.set_eeg_reference(projection=True)
    info = raw.info
    cov = mne.Covariance(C1, names, [], info['projs'], 1000)
    filt = mne.beamformer.make_lcmv(info, fwd, cov, reg=0.05, noise_cov=None, pick_ori=None, weight_norm=None,
                                    reduce_rank=False, depth=None, inversion='matrix')
    weights = filt['weights'] @ filt['whitener'] @ filt['proj']
    filt_ung = mne.beamformer.make_lcmv(info, fwd, cov, reg=0.05, noise_cov=None, pick_ori='max-power',
                                        weight_norm='unit-noise-gain', reduce_rank=False, depth=None,
                                        inversion='matrix')
    ung = mne.beamformer.apply_lcmv_cov(cov, filt_ung).data[:, 0]

    Ci = reg_pinv(C1, 0.05, n - 1)
    Cc = reg_pinv(C2, 0.05, n - 1)
    Ci2 = Ci @ Ci
    lfs = fx.per_voxel(gain)
    bk20 = np.array([[(l @ Ci @ l) / (l @ Ci2 @ l) for l in L.T] for L in lfs])
    bk20m = np.array([np.diag((L.T @ Ci @ L) @ np.linalg.inv(L.T @ Ci2 @ L)) for L in lfs])
    bk10 = np.array([[(l @ Cc @ l) / (l @ Ci @ l) for l in L.T] for L in lfs])
    B = stored_array('fields').T
    rt10, rt20, rt20m, rt30 = [], [], [], []
    for L in lfs:
        W0 = Ci @ L @ np.linalg.inv(L.T @ Ci @ L)
        W1 = Cc @ L @ np.linalg.inv(L.T @ Cc @ L)
        P0 = B.T @ W0
        rt10.append(np.sum(P0 ** 2, 0) / np.einsum('si,st,ti->i', L, Cc, L))
        XL = B.T @ Ci @ L
        rt20.append(np.sum(XL ** 2, 0) / np.einsum('si,st,ti->i', L, Ci2, L))
        rt20m.append(np.diag((XL.T @ XL) @ np.linalg.inv(L.T @ Ci2 @ L)))
        rt30.append(np.sum(P0 ** 2, 0) / np.sum(W0 * W1, 0))
    # Our own formula for the same weights, to show MNE and NumPy agree on them.
    ours = np.concatenate([(Ci @ L @ np.linalg.inv(L.T @ Ci @ L)).T for L in lfs])

    w = fx.Writer('bf58')
    w.meta['writer'] = 'scripts/make_beamformer_goldens.py'
    w.meta['lcmv_vs_numpy'] = float(np.linalg.norm(weights - ours) / np.linalg.norm(weights))
    w.meta['ung_peak'] = int(np.argmax(ung))
    w.meta['source'] = manifest['source']
    cases = [('bandpass', [4.0, 30.0], 4, 1000.0), ('highpass', 4.0, 8, 1000.0), ('lowpass', 30.0, 8, 1000.0),
             ('bandpass', [1.0, 70.0], 4, 600.0), ('lowpass', 100.0, 8, 600.0)]
    w.meta['bandwidth_cases'] = [[c[0], c[1] if isinstance(c[1], list) else [c[1]], c[2], c[3]] for c in cases]
    w.add('bandwidth', np.array([bandwidth(*c) for c in cases]))
    w.add('lcmv_weights', weights)
    w.add('ung_power', ung)
    w.add('inv_cov_reg', Ci)
    w.add('bk20_ratio', bk20)
    w.add('bk20_matrix', bk20m)
    w.add('bk10_ratio', bk10)
    w.add('rt10_ratio', np.array(rt10))
    w.add('rt20_ratio', np.array(rt20))
    w.add('rt20_matrix', np.array(rt20m))
    w.add('rt30_ratio', np.array(rt30))
    w.save()
    print('LCMV MNE vs NumPy', w.meta['lcmv_vs_numpy'], 'ung peak', w.meta['ung_peak'],
          'bk20 sum peak', int(np.argmax(bk20.sum(1))), 'source', manifest['source'])


if __name__ == '__main__':
    main()
