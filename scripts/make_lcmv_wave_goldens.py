#!/usr/bin/python3
"""Reference virtual sensor waves of the LCMV wave maker, from MNE-Python 1.3 and NumPy.

    /usr/bin/python3 scripts/make_lcmv_wave_goldens.py

Builds 64 magnetometers on a half sphere over a spherical head model, 5 discrete free-orientation
sources, and 600 samples X = G q + noise. Writes outside/virtual_sensor_maker_wave/tests/data/
lcmv64.txt (one line "name rows cols" per array) and lcmv64.f64 (the arrays, row-major, little
endian doubles, in the order of the text file):

- G: the gain make_lcmv uses, sensors x 3 sources (x, y, z per source), T/Am;
- X: the sensor data, sensors x samples, T;
- C: the data covariance handed to make_lcmv, np.cov(X) (mean removed, n - 1);
- W: the filters of make_lcmv(reg=0.05, noise_cov=None, weight_norm=None, reduce_rank=True,
  pick_ori='vector'), (3 x sources) x sensors;
- Y: apply_lcmv_raw of X through those filters, (3 x sources) x samples, Am.

It also checks the NumPy restatement (C + 0.05 tr(C)/n I inverted, rank-2 pseudo-inverse of
each 3 x 3 denominator) against MNE.
"""

import os

import mne
import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'outside', 'virtual_sensor_maker_wave', 'tests', 'data')


def sensors(n=64, radius=0.12):
    # Fibonacci points on the upper half sphere
    k = np.arange(n) + 0.5
    z = 1.0 - k / n * 0.9
    phi = k * np.pi * (3.0 - np.sqrt(5.0))
    r = np.sqrt(1.0 - z * z)
    pos = np.c_[r * np.cos(phi), r * np.sin(phi), z]
    locs = []
    for p in pos:
        ez = p / np.linalg.norm(p)
        ex = np.cross([0.0, 0.0, 1.0], ez)
        if np.linalg.norm(ex) < 1e-6:
            ex = np.array([1.0, 0.0, 0.0])
        ex /= np.linalg.norm(ex)
        ey = np.cross(ez, ex)
        locs.append(np.r_[p * radius + [0.0, 0.0, 0.04], ex, ey, ez])
    return np.array(locs)


def numpy_lcmv(G, C, reg=0.05):
    n = C.shape[0]
    loaded = C + reg * np.trace(C) / n * np.eye(n)
    w, v = np.linalg.eigh(loaded)
    Ci = (v / w) @ v.T
    rows = []
    for s in range(G.shape[1] // 3):
        Gs = G[:, 3 * s:3 * s + 3]
        A = Gs.T @ Ci @ Gs
        e, u = np.linalg.eigh(A)
        Ai = (u[:, 1:] / e[1:]) @ u[:, 1:].T
        rows.append(Ai @ Gs.T @ Ci)
    return np.vstack(rows)


def main():
    n_sens, n_src, n_times, sfreq = 64, 5, 600, 600.0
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

    rng = np.random.default_rng(34)
    t = np.arange(n_times) / sfreq
    q = np.zeros((3 * n_src, n_times))
    for s in range(n_src):
        ori = rng.standard_normal(3)
        ori /= np.linalg.norm(ori)
        wave = 10e-9 * np.sin(2 * np.pi * (5 + 3 * s) * t + rng.uniform(0, 2 * np.pi))
        q[3 * s:3 * s + 3] = np.outer(ori, wave)
    X = G @ q
    X = X + 0.2 * np.std(X) * rng.standard_normal(X.shape)

    C = np.cov(X)
    cov = mne.Covariance(C, names, [], [], n_times - 1, verbose=False)
    filt = mne.beamformer.make_lcmv(info, fwd, cov, reg=0.05, noise_cov=None, weight_norm=None,
                                    reduce_rank=True, pick_ori='vector', verbose=False)
    raw = mne.io.RawArray(X, info, verbose=False)
    stc = mne.beamformer.apply_lcmv_raw(raw, filt, verbose=False)
    Y = stc.data.reshape(3 * n_src, n_times)
    W = filt['weights']
    assert W.shape == (3 * n_src, n_sens), W.shape

    ours = numpy_lcmv(G, C)
    d_w = np.max(np.abs(ours - W)) / np.max(np.abs(W))
    d_y = np.max(np.abs(ours @ X - Y)) / np.max(np.abs(Y))
    print('numpy vs MNE weights', d_w, 'waves', d_y)
    assert d_y < 1e-12, d_y

    os.makedirs(OUT, exist_ok=True)
    arrays = [('G', G), ('X', X), ('C', C), ('W', W), ('Y', Y)]
    with open(os.path.join(OUT, 'lcmv64.txt'), 'w') as f:
        for name, a in arrays:
            f.write('%s %d %d\n' % (name, a.shape[0], a.shape[1]))
    with open(os.path.join(OUT, 'lcmv64.f64'), 'wb') as f:
        for _, a in arrays:
            f.write(np.ascontiguousarray(a, dtype='<f8').tobytes())


if __name__ == '__main__':
    main()
