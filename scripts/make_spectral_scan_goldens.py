#!/usr/bin/python3
"""Simulated trial spectra and MNE's DICS peaks for the spectral source scan tests (MNE 1.3).

Run with the system Python that has MNE, NumPy and SciPy:

    /usr/bin/python3 scripts/make_spectral_scan_goldens.py

It rewrites source/scan_pipelines/meg_basic_process_spectrum/tests/data/spectral_scan.json and
.f64 (the manifest and float64 layout of scripts/make_inverse_fixture.py).

Lead fields: every second of the 144 axial gradiometers of the CTF recording in
../shared/testdata (compensation removed), MNE's sphere model (centre (0, 0, 40) mm, radius
90 mm), a 14 mm volume grid inside 80 mm (make_forward_solution, free orientation).

placements: 10 sources at seeded grid points 30 to 65 mm from the centre, tangential
orientation, 6 epochs of one frequency bin: complex amplitude exp(i phi) (1 + 0.3 n) times the
field, plus complex white sensor noise scaled so that the RMS over sensors of the signal is 3
times that of the noise in every epoch (bin SNR 3).

two_sources: source A at bin 0 (10 Hz), source B at bin 1 (20 Hz), 30 epochs, per-epoch bin
SNR 1 (complex noise as above). MNE's make_dics(reg=0.05, inversion='matrix',
reduce_rank=True, pick_ori=None) on the cross-spectral density mean_e x x^H of each bin and
apply_dics_csd give the source power per bin; its peak grid point is stored.
"""

import os
import sys

import mne
import numpy as np
from mne.time_frequency.csd import CrossSpectralDensity, _sym_mat_to_vector

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import make_inverse_fixture as fx  # noqa: E402

fx.OUT = os.path.join(HERE, '..', 'source', 'scan_pipelines', 'meg_basic_process_spectrum', 'tests', 'data')
mne.set_log_level('ERROR')
# Per-epoch bin SNR of the two-source case. At 0.3 MNE's DICS with these settings peaks 70 to
# 120 mm off on this 72-sensor sphere set (its power is biased toward deep points without a
# weight normalisation); at 1.0 it peaks on both sources.
SNR2 = 1.0


def tangential(pos, rng):
    r = pos - np.array([0.0, 0.0, 0.04])
    a = np.cross(r, rng.standard_normal(3))
    return a / np.linalg.norm(a)


def noisy(field, epochs, snr, rng):
    amp = np.exp(1j * rng.uniform(0, 2 * np.pi, epochs)) * (1 + 0.3 * rng.standard_normal(epochs))
    signal = amp[:, None] * field[None, :]
    noise = rng.standard_normal(signal.shape) + 1j * rng.standard_normal(signal.shape)
    for e in range(epochs):
        noise[e] *= np.sqrt(np.mean(np.abs(signal[e]) ** 2)) / snr / np.sqrt(np.mean(np.abs(noise[e]) ** 2))
    return signal + noise


def main():
    ds = os.path.join(fx.TESTDATA, 'ctf', 'somMDYO-18av.ds')
    raw = mne.io.read_raw_ctf(ds, preload=True)
    raw.apply_gradient_compensation(0)
    picks = mne.pick_types(raw.info, meg='mag', ref_meg=False)[::2]
    info = mne.pick_info(raw.info, picks)
    sphere = mne.make_sphere_model(r0=(0.0, 0.0, 0.04), head_radius=0.09)
    src = mne.setup_volume_source_space(pos=14.0, sphere=(0.0, 0.0, 0.04, 0.08))
    fwd = mne.make_forward_solution(info, trans=None, src=src, bem=sphere, meg=True, eeg=False)
    gain = fwd['sol']['data']
    pos = fwd['source_rr']
    lfs = fx.per_voxel(gain)
    n = gain.shape[0]
    rng = np.random.default_rng(21)
    depth = np.linalg.norm(pos - np.array([0.0, 0.0, 0.04]), axis=1)
    candidates = np.flatnonzero((depth > 0.030) & (depth < 0.065))
    sources = rng.choice(candidates, 10, replace=False)
    place = []
    for s in sources:
        x = noisy(lfs[s] @ tangential(pos[s], rng), 6, 3.0, rng)
        place.append(x[:, None, :])  # epochs x 1 bin x sensors
    place = np.array(place)

    far = candidates[np.linalg.norm(pos[candidates] - pos[candidates][0], axis=1) > 0.06]
    a, b = candidates[0], far[len(far) // 2]
    epochs = 30
    two = np.zeros((epochs, 2, n), complex)
    two[:, 0, :] = noisy(lfs[a] @ tangential(pos[a], rng), epochs, SNR2, rng)
    two[:, 1, :] = noisy(lfs[b] @ tangential(pos[b], rng), epochs, SNR2, rng)
    csd_data = np.array([_sym_mat_to_vector(np.einsum('ei,ej->ij', two[:, f], two[:, f].conj()) / epochs)
                         for f in range(2)]).T
    csd = CrossSpectralDensity(csd_data, info['ch_names'], [10.0, 20.0], n_fft=1)
    filters = mne.beamformer.make_dics(info, fwd, csd, reg=0.05, inversion='matrix', reduce_rank=True,
                                       pick_ori=None, real_filter=False)
    stc, _ = mne.beamformer.apply_dics_csd(csd, filters)
    dics_peak = stc.data.argmax(axis=0)

    w = fx.Writer('spectral_scan')
    w.meta['writer'] = 'scripts/make_spectral_scan_goldens.py'
    w.meta.update({'sources': len(pos), 'channels': n, 'grid_step_m': 0.014, 'two_sources': [int(a), int(b)],
                   'dics_peak': dics_peak.tolist(),
                   'dics_error_mm': [float(np.linalg.norm(pos[dics_peak[0]] - pos[a]) * 1e3),
                                     float(np.linalg.norm(pos[dics_peak[1]] - pos[b]) * 1e3)]})
    w.add('leadfields', lfs)
    w.add('source_pos', pos)
    w.add('placement_sources', sources.astype(float))
    w.add('placement_re', place.real)
    w.add('placement_im', place.imag)
    w.add('two_truth', np.array([a, b], float))
    w.add('two_re', two.real)
    w.add('two_im', two.imag)
    w.add('dics_peak', dics_peak.astype(float))
    w.add('dics_power', stc.data.T)
    w.save()
    print('sources', len(pos), 'channels', n, 'two', a, b, 'dics', dics_peak.tolist(), w.meta['dics_error_mm'])


if __name__ == '__main__':
    main()
