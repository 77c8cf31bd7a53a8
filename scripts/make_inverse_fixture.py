#!/usr/bin/python3
"""The lead fields, data and reference results of the inverse solver tests, from MNE-Python 1.3.

Run with the system Python that has MNE, NumPy and SciPy:

    /usr/bin/python3 scripts/make_inverse_fixture.py

It rewrites source/solver_core/fixture/data/{eeg58,mne58,ctf75}.json and .f64: a JSON manifest naming
each array (offset in doubles, shape) and one file of little-endian float64 values. The tests
load them without Python (source/solver_core/fixture/InverseFixture.h).

eeg58: every sixth electrode of the 343 of standard_1005 (58), MNE's sphere model fitted to the
whole montage ('auto', 'auto'), a 20 mm volume source space in it, the EEG gain of
make_forward_solution after the average-reference projector (channels x 3 sources, x, y, z per
source). Data: one dipole on a grid point (10 Hz, 1000 samples at 1 kHz) with white noise
(SNR about 3), a noise-only segment, their covariances. References: per voxel least squares
(numpy.linalg.lstsq) of three measured fields; the same with a relative cut of the singular
values for a built lead field of singular values 10, 0.5, 0.05; orientations by
scipy.linalg.eigh: the top generalised eigenvector of (L^T C1 L, L^T C2 L) with the data and
noise covariances, and of (L^T Ci L, L^T Ci^2 L) and the bottom eigenvector of L^T Ci L, Ci the
inverse of the data covariance loaded with 0.05 tr(C)/n I; the dipole scan's goodness of fit
1 - |b - L L+ b|^2 / |b|^2 per voxel for the clean and the noisy field of the middle sample.

mne58: the eeg58 electrodes and grid with MNE's minimum-norm estimates (MNE, dSPM, sLORETA for
an ad-hoc and an empirical noise covariance) and rap_music's sources (see mne58()).

ctf75: every second of the 144 axial gradiometers of the CTF recording in ../shared/testdata
(read by MNE, compensation removed), a sphere (centre (0, 0, 40) mm in head axes, radius 90
mm), 40 sources of a 20 mm volume grid: the gain has rank 2 at every source (a radial dipole is
silent in a sphere). References: minimum-norm least squares (numpy.linalg.lstsq with rcond
1e-9) and the top generalised eigenvector on the range of each lead field.
"""

import json
import os
import sys

import mne
import numpy as np
import scipy.linalg

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'source', 'solver_core', 'fixture', 'data')
TESTDATA = os.environ.get('SORAVEX_TESTDATA', os.path.join(HERE, '..', '..', 'shared', 'testdata'))
mne.set_log_level('ERROR')


class Writer:
    def __init__(self, name):
        self.name = name
        self.arrays = {}
        self.values = []
        self.count = 0
        self.meta = {'writer': 'scripts/make_inverse_fixture.py', 'mne': mne.__version__, 'numpy': np.__version__}

    def add(self, key, array):
        a = np.ascontiguousarray(np.asarray(array, dtype='<f8'))
        self.arrays[key] = {'offset': self.count, 'shape': list(a.shape)}
        self.values.append(a.ravel())
        self.count += a.size

    def save(self):
        os.makedirs(OUT, exist_ok=True)
        self.meta['arrays'] = self.arrays
        with open(os.path.join(OUT, self.name + '.json'), 'w') as out:
            json.dump(self.meta, out, indent=1, sort_keys=True)
            out.write('\n')
        np.concatenate(self.values).astype('<f8').tofile(os.path.join(OUT, self.name + '.f64'))


def per_voxel(gain):
    """Voxel lead fields: sources x channels x 3."""
    n_ch = gain.shape[0]
    return gain.reshape(n_ch, -1, 3).transpose(1, 0, 2)


def top_generalised(A, B):
    w, v = scipy.linalg.eigh(A, B)
    return v[:, -1] / np.linalg.norm(v[:, -1])


def simulate(gain, source, orientation, rng, n_times=1000, sfreq=1000.0, snr=3.0):
    t = np.arange(n_times) / sfreq
    field = gain[:, 3 * source:3 * source + 3] @ orientation
    clean = np.outer(field, np.sin(2 * np.pi * 10.0 * t))
    sigma = np.sqrt(np.mean(clean ** 2)) / snr
    noise = sigma * rng.standard_normal(clean.shape)
    baseline = sigma * rng.standard_normal(clean.shape)
    return clean, clean + noise, baseline


def eeg58():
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
    pos = fwd['source_rr']
    chpos = np.array([info['chs'][i]['loc'][:3] for i in range(n)])
    rng = np.random.default_rng(20240611)
    source = int(np.argmin(np.linalg.norm(pos - (pos.mean(0) + [0.02, 0.01, 0.03]), axis=1)))
    orientation = np.array([0.3, 0.5, 0.8]) / np.linalg.norm([0.3, 0.5, 0.8])
    clean, data, baseline = simulate(gain, source, orientation, rng)
    data = proj @ data
    baseline = proj @ baseline
    C1 = np.cov(data, bias=True)
    C2 = np.cov(baseline, bias=True)
    reg = 0.05 * np.trace(C1) / n
    Ci = np.linalg.inv(C1 + reg * np.eye(n))
    Ci2 = Ci @ Ci
    samples = [25, 275, 620]  # near the peaks of the 10 Hz sine
    fields = np.array([data[:, s] for s in samples])
    lfs = per_voxel(gain)
    lstsq = np.array([[np.linalg.lstsq(L, b, rcond=None)[0] for b in fields] for L in lfs])
    ratio = np.array([top_generalised(L.T @ C1 @ L, L.T @ C2 @ L) for L in lfs])
    ung = np.array([top_generalised(L.T @ Ci @ L, L.T @ Ci2 @ L) for L in lfs])
    ug = np.array([scipy.linalg.eigh(L.T @ Ci @ L)[1][:, 0] for L in lfs])
    # A lead field of singular values 10, 0.5, 0.05 (U and V from seeded draws): with the cut
    # 0.01 the smallest goes (0.005 < 0.01), with 0.001 it stays.
    u, _ = np.linalg.qr(rng.standard_normal((n, 3)))
    v, _ = np.linalg.qr(rng.standard_normal((3, 3)))
    cut_lf = u @ np.diag([10.0, 0.5, 0.05]) @ v.T
    cut_b = rng.standard_normal(n)
    w = Writer('eeg58')
    w.meta.update({'channels': names, 'source': source, 'orientation': orientation.tolist(), 'samples': samples,
                   'sphere_r0_m': sphere['r0'].tolist(), 'units': 'gain V/(A m), positions m'})
    w.add('gain', gain)
    w.add('source_pos', pos)
    w.add('channel_pos', chpos)
    w.add('projector', proj)
    w.add('fields', fields)
    w.add('clean_fields', np.array([clean[:, s] for s in samples]) @ proj.T)
    w.add('data_cov', C1)
    w.add('noise_cov', C2)
    w.add('inv_cov', Ci)
    w.add('lstsq', lstsq)
    w.add('orient_ratio', ratio)
    w.add('orient_ung', ung)
    w.add('orient_ug', ug)
    w.add('cut_lf', cut_lf)
    w.add('cut_b', cut_b)
    w.add('cut_x_01', np.linalg.lstsq(cut_lf, cut_b, rcond=0.01)[0])
    w.add('cut_x_001', np.linalg.lstsq(cut_lf, cut_b, rcond=0.001)[0])
    # The dipole scan's goodness of fit per voxel, 1 - |b - L L+ b|^2 / |b|^2, of the clean and
    # of the noisy field of the middle sample.
    clean_b = proj @ clean[:, samples[1]]
    noisy_b = fields[1]
    for key, b in (('gof_clean', clean_b), ('gof_noisy', noisy_b)):
        w.add(key, np.array([1.0 - np.sum((b - L @ np.linalg.pinv(L) @ b) ** 2) / np.sum(b ** 2) for L in lfs]))
    w.save()


def ctf75():
    ds = os.path.join(TESTDATA, 'ctf', 'somMDYO-18av.ds')
    raw = mne.io.read_raw_ctf(ds, preload=True)
    raw.apply_gradient_compensation(0)
    picks = mne.pick_types(raw.info, meg='mag', ref_meg=False)[::2]
    info = mne.pick_info(raw.info, picks)
    sphere = mne.make_sphere_model(r0=(0.0, 0.0, 0.04), head_radius=0.09)
    src = mne.setup_volume_source_space(pos=20.0, sphere=(0.0, 0.0, 0.04, 0.08))
    fwd = mne.make_forward_solution(info, trans=None, src=src, bem=sphere, meg=True, eeg=False)
    gain = fwd['sol']['data']
    pos = fwd['source_rr']
    keep = np.linspace(0, len(pos) - 1, 40).round().astype(int)
    lfs = per_voxel(gain)[keep]
    n = gain.shape[0]
    rng = np.random.default_rng(7)
    fields = rng.standard_normal((3, n)) * np.abs(gain).max()
    mix = rng.standard_normal((n, n))
    C1 = mix @ mix.T / n + np.eye(n)
    C2 = np.eye(n) + 0.1 * np.diag(rng.uniform(size=n))
    singular = np.array([np.linalg.svd(L, compute_uv=False) for L in lfs])
    lstsq = np.array([[np.linalg.lstsq(L, b, rcond=1e-9)[0] for b in fields] for L in lfs])
    ratio = []
    for L in lfs:
        _, s, vt = np.linalg.svd(L, full_matrices=False)
        basis = vt[s > 1e-9 * s[0]].T
        Lr = L @ basis
        o = basis @ top_generalised(Lr.T @ C1 @ Lr, Lr.T @ C2 @ Lr)
        ratio.append(o / np.linalg.norm(o))
    w = Writer('ctf75')
    w.meta.update({'channels': [info['ch_names'][i] for i in range(n)], 'sources': keep.tolist(),
                   'sphere_r0_m': [0.0, 0.0, 0.04], 'units': 'gain T/(A m), positions m'})
    w.add('leadfields', lfs)
    w.add('source_pos', pos[keep])
    w.add('singular_values', singular)
    w.add('fields', fields)
    w.add('cov1', C1)
    w.add('cov2', C2)
    w.add('lstsq', lstsq)
    w.add('orient_ratio', np.array(ratio))
    w.save()


def mne58():
    """The minimum-norm and MUSIC references on the eeg58 electrodes and grid (file mne58).

    Data: one dipole (10 Hz) plus white noise, 40 samples, average referenced; two noise
    covariances: MNE's ad-hoc one and the empirical one of a noise-only segment (both with the
    average-reference projector). References per covariance: apply_inverse(loose=1,
    depth=None, lambda2=1/9, pick_ori='vector') for MNE, dSPM and sLORETA (sources x 3 x
    samples), and rap_music with 1 and 2 dipoles (the chosen source indices) on a second data
    set of two dipoles.
    """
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
    pos = fwd['source_rr']
    rng = np.random.default_rng(31120)
    source = int(np.argmin(np.linalg.norm(pos - (pos.mean(0) + [0.02, 0.01, 0.03]), axis=1)))
    orientation = np.array([0.3, 0.5, 0.8]) / np.linalg.norm([0.3, 0.5, 0.8])
    n_times = 40
    t = np.arange(n_times) / 1000.0
    clean = np.outer(gain[:, 3 * source:3 * source + 3] @ orientation, np.sin(2 * np.pi * 10.0 * t))
    sigma = np.sqrt(np.mean(clean ** 2)) / 3.0
    data = proj @ (clean + sigma * rng.standard_normal(clean.shape))
    baseline = proj @ (sigma * rng.standard_normal((n, 2000)))
    info_p = info.copy()
    with info_p._unlock():
        info_p['projs'] = [mne.proj.make_eeg_average_ref_proj(info_p, activate=True)]
    fwd_p = fwd.copy()
    fwd_p['info'] = info_p.copy()
    evoked = mne.EvokedArray(data, info_p, tmin=0.0, nave=1)
    adhoc = mne.make_ad_hoc_cov(info_p)
    empirical = mne.Covariance(np.cov(baseline, bias=True), names, [], [], nfree=baseline.shape[1] - 1)
    w = Writer('mne58')
    w.meta.update({'channels': names, 'source': source, 'lambda2': 1.0 / 9.0})
    w.add('gain', gain)
    w.add('source_pos', pos)
    w.add('data', data)
    for key, cov in (('adhoc', adhoc), ('empirical', empirical)):
        full_cov = np.diag(cov['data']) if cov['diag'] else cov['data']
        w.add('cov_' + key, proj @ full_cov @ proj)
        inv = mne.minimum_norm.make_inverse_operator(info_p, fwd_p, cov, loose=1.0, depth=None, fixed=False)
        for method in ('MNE', 'dSPM', 'sLORETA'):
            stc = mne.minimum_norm.apply_inverse(evoked, inv, lambda2=1.0 / 9.0, method=method, pick_ori='vector')
            w.add(method + '_' + key, stc.data)
    # Two dipoles for MUSIC: the one above and one 60 mm away, orthogonal time courses.
    other = int(np.argmin(np.linalg.norm(pos - (pos[source] + [-0.06, 0.0, -0.01]), axis=1)))
    o2 = np.array([0.9, -0.2, 0.4]) / np.linalg.norm([0.9, -0.2, 0.4])
    two = (np.outer(gain[:, 3 * source:3 * source + 3] @ orientation, np.sin(2 * np.pi * 10.0 * t)) +
           np.outer(gain[:, 3 * other:3 * other + 3] @ o2, np.cos(2 * np.pi * 17.0 * t)))
    two = proj @ (two + 0.1 * sigma * rng.standard_normal(two.shape))
    w.meta.update({'music_sources': [source, other]})
    w.add('music_data', two)
    ev2 = mne.EvokedArray(two, info_p, tmin=0.0, nave=1)
    for k in (1, 2):
        dips = mne.beamformer.rap_music(ev2, fwd_p, adhoc, n_dipoles=k)
        found = [int(np.argmin(np.linalg.norm(pos - d.pos[0], axis=1))) for d in dips]
        w.add('music_found_%d' % k, np.array(found, dtype=float))
        w.add('music_gof_%d' % k, np.array([d.gof[0] for d in dips]))
    w.save()


def ctfmne():
    """The MEG twin of mne58 (file ctfmne): the ctf75 gradiometers and sphere, every source of
    the 20 mm grid (radial dipoles silent), MNE's estimates for its ad-hoc noise covariance."""
    ds = os.path.join(TESTDATA, 'ctf', 'somMDYO-18av.ds')
    raw = mne.io.read_raw_ctf(ds, preload=True)
    raw.apply_gradient_compensation(0)
    picks = mne.pick_types(raw.info, meg='mag', ref_meg=False)[::2]
    info = mne.pick_info(raw.info, picks)
    with info._unlock():
        info['projs'] = []
        info['comps'] = []
    sphere = mne.make_sphere_model(r0=(0.0, 0.0, 0.04), head_radius=0.09)
    src = mne.setup_volume_source_space(pos=20.0, sphere=(0.0, 0.0, 0.04, 0.08))
    fwd = mne.make_forward_solution(info, trans=None, src=src, bem=sphere, meg=True, eeg=False)
    gain = fwd['sol']['data']
    pos = fwd['source_rr']
    rng = np.random.default_rng(31125)
    source = len(pos) // 3
    clean = np.outer(gain[:, 3 * source:3 * source + 3] @ np.array([0.6, -0.8, 0.0]), np.sin(np.arange(30) / 4.0))
    data = clean + np.sqrt(np.mean(clean ** 2)) / 3.0 * rng.standard_normal(clean.shape)
    evoked = mne.EvokedArray(data, info, tmin=0.0, nave=1)
    cov = mne.make_ad_hoc_cov(info)
    inv = mne.minimum_norm.make_inverse_operator(info, fwd, cov, loose=1.0, depth=None, fixed=False)
    w = Writer('ctfmne')
    w.meta.update({'sources': len(pos), 'lambda2': 1.0 / 9.0})
    w.add('gain', gain)
    w.add('source_pos', pos)
    w.add('data', data)
    w.add('cov', np.diag(cov['data']))
    for method in ('MNE', 'dSPM', 'sLORETA'):
        stc = mne.minimum_norm.apply_inverse(evoked, inv, lambda2=1.0 / 9.0, method=method, pick_ori='vector')
        w.add(method, stc.data)
    w.save()


if __name__ == '__main__':
    eeg58()
    mne58()
    if os.path.isdir(os.path.join(TESTDATA, 'ctf')):
        ctf75()
        ctfmne()
    else:
        sys.exit('no CTF recording under ' + TESTDATA + ': ctf75 not written')
