#!/usr/bin/python3
"""Reference virtual spectra of the beamformer-weights spectrum maker, from MNE-Python 1.3 DICS.

    /usr/bin/python3 scripts/make_virt_spctm_dics_goldens.py

Builds the 64 magnetometers of scripts/make_lcmv_wave_goldens.py on a half sphere over a
spherical head model, 5 discrete free-orientation sources, and complex channel
spectra Z = G q + noise on a grid of 130 time points by 6 frequencies. The window is time 10 to
129 and frequency 1 to 4. MNE gets the window as a one-epoch EpochsTFR; csd_tfr gives the
cross-spectral density, make_dics(reg=0.05, noise_csd=None, pick_ori='vector',
reduce_rank=True, real_filter=True, weight_norm=None, depth=None) the filters and
apply_dics_tfr_epochs the source spectra.

Writes virtual_sensors/virtual_sensor_maker_spectrum/tests/data/dics64.txt (one line
"name rows cols" per array) and dics64.f64 (the arrays, row-major little-endian doubles, in the
order of the text file):

- G: the gain, sensors x 3 sources (x, y, z per source);
- ZR, ZI: real and imaginary channel spectra, sensors x (130 x 6), each row a channel table
  stored row by row (time t, frequency f at t x 6 + f);
- CSD: the real part of csd_tfr's matrices of the window's frequencies, (4 x sensors) x sensors;
- YR, YI: apply_dics_tfr_epochs, (3 x sources) x (120 x 4), row (3 s + k) the component k of
  source s, time t and frequency f of the window at t x 4 + f;
- PR, PI: the 'max-power' orientation (make_dics pick_ori='max-power', otherwise the same),
  sources x (120 x 4); its sign is MNE's own, compare up to sign per source and frequency.

It checks the NumPy restatement of the filter against MNE before writing.
"""

import os

import sys

import mne
import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_lcmv_wave_goldens import sensors  # noqa: E402  the same 64 magnetometers

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'virtual_sensors', 'virtual_sensor_maker_spectrum', 'tests', 'data')

T_ALL, F_ALL = 130, 6
T0, T1, F0, F1 = 10, 129, 1, 4


def numpy_dics(G, C, reg=0.05):
    """Vector filters (3 x sources) x sensors of one frequency from the real CSD C."""
    n = C.shape[0]
    loaded = C + reg * np.trace(C) / n * np.eye(n)
    Ci = np.linalg.inv(loaded)
    rows = []
    for s in range(G.shape[1] // 3):
        Gs = G[:, 3 * s:3 * s + 3]
        A = Gs.T @ Ci @ Gs
        e, u = np.linalg.eigh(A)
        Ai = (u[:, 1:] / e[1:]) @ u[:, 1:].T
        rows.append(Ai @ Gs.T @ Ci)
    return np.vstack(rows)


def main():
    n_sens, n_src, sfreq = 64, 5, 600.0
    locs = sensors(n_sens)
    names = ['MAG%03d' % i for i in range(n_sens)]
    info = mne.create_info(names, sfreq, 'mag')
    for ch, loc in zip(info['chs'], locs):
        ch['loc'][:] = loc
    info['dev_head_t'] = mne.transforms.Transform('meg', 'head', np.eye(4))

    rr = np.array([[0.03, 0.0, 0.07], [-0.03, 0.02, 0.06], [0.0, -0.04, 0.05],
                   [0.02, 0.04, 0.03], [-0.02, -0.02, 0.09]])
    nn = np.tile([0.0, 0.0, 1.0], (n_src, 1))
    src = mne.setup_volume_source_space(pos=dict(rr=rr, nn=nn), verbose=False)
    sphere = mne.make_sphere_model(r0=(0.0, 0.0, 0.04), head_radius=0.09, verbose=False)
    trans = mne.transforms.Transform('head', 'mri', np.eye(4))
    fwd = mne.make_forward_solution(info, trans, src, sphere, meg=True, eeg=False, verbose=False)
    G = np.array(fwd['sol']['data'], dtype=np.float64)

    rng = np.random.default_rng(44)
    # complex source spectra per source component, time point and frequency
    q = np.zeros((3 * n_src, T_ALL, F_ALL), dtype=np.complex128)
    t = np.arange(T_ALL)
    for s in range(n_src):
        ori = rng.standard_normal(3)
        ori /= np.linalg.norm(ori)
        for f in range(F_ALL):
            amp = 10e-9 * (1 + 0.5 * np.sin(0.05 * (s + 1) * t + f))
            phase = 0.1 * (s + 1) * t + rng.uniform(0, 2 * np.pi)
            q[3 * s:3 * s + 3, :, f] = np.outer(ori, amp * np.exp(1j * phase))
    Z = np.einsum('cj,jtf->ctf', G, q)
    scale = np.std(np.abs(Z))
    Z = Z + 0.3 * scale * (rng.standard_normal(Z.shape) + 1j * rng.standard_normal(Z.shape))

    win = Z[:, T0:T1 + 1, F0:F1 + 1]  # sensors x nt x nf
    nt, nf = win.shape[1], win.shape[2]
    freqs = 5.0 + np.arange(nf) * 2.0
    times = np.arange(nt) / sfreq
    tfr = mne.time_frequency.EpochsTFR(info, win.transpose(0, 2, 1)[np.newaxis], times, freqs,
                                       verbose=False)
    csd = mne.time_frequency.csd_tfr(tfr, verbose=False)

    outs = {}
    for ori in ('vector', 'max-power'):
        filters = mne.beamformer.make_dics(info, fwd, csd, reg=0.05, noise_csd=None, pick_ori=ori,
                                           reduce_rank=True, real_filter=True, weight_norm=None,
                                           depth=None, verbose=False)
        stcs = list(mne.beamformer.apply_dics_tfr_epochs(tfr, filters, verbose=False))
        per_freq = stcs[0]
        assert len(per_freq) == nf, len(per_freq)
        if ori == 'vector':
            y = np.stack([st.data.reshape(3 * n_src, nt) for st in per_freq], axis=2)
            W = filters['weights']
        else:
            y = np.stack([st.data.reshape(n_src, nt) for st in per_freq], axis=2)
        outs[ori] = y

    C = np.stack([csd.get_data(frequency=fr).real for fr in freqs])
    for f in range(nf):
        ours = numpy_dics(G, C[f])
        d = np.max(np.abs(ours - W[f])) / np.max(np.abs(W[f]))
        print('numpy vs MNE filter at frequency', f, d)
        assert d < 1e-10, d
    Y = outs['vector']
    P = outs['max-power']

    os.makedirs(OUT, exist_ok=True)
    arrays = [('G', G),
              ('ZR', Z.real.reshape(n_sens, T_ALL * F_ALL)), ('ZI', Z.imag.reshape(n_sens, T_ALL * F_ALL)),
              ('CSD', C.reshape(nf * n_sens, n_sens)),
              ('YR', Y.real.reshape(3 * n_src, nt * nf)), ('YI', Y.imag.reshape(3 * n_src, nt * nf)),
              ('PR', P.real.reshape(n_src, nt * nf)), ('PI', P.imag.reshape(n_src, nt * nf))]
    with open(os.path.join(OUT, 'dics64.txt'), 'w') as f:
        for name, a in arrays:
            f.write('%s %d %d\n' % (name, a.shape[0], a.shape[1]))
    with open(os.path.join(OUT, 'dics64.f64'), 'wb') as f:
        for _, a in arrays:
            f.write(np.ascontiguousarray(a, dtype='<f8').tobytes())


if __name__ == '__main__':
    main()
