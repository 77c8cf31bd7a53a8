#!/usr/bin/python3
"""MNE's peaks for the program's scans of spectra and channel pairs, on the samples and grid of the
time-domain scan goldens (MNE 1.3, SciPy, NumPy).

Run with the system Python that has MNE (/usr/bin/python3 scripts/make_scan_family_goldens.py);
it rewrites app/tests/data/scan_family_peaks.json, which the scan agreement test of the program
reads. The recording, its channels, bad channels, compensation, the grid, the sphere, MNE's
forward and the first trial less its pre-trigger means all come from MNE's own reading of the
recording, made as scripts/make_scan_display_goldens.py makes them (imported from there); so does
the simulated dipole, whose field replaces the window's samples by pre-trigger samples plus the
dipole's field, as the test does in the program.

Peaks, each the grid point where its measure is largest over the window FIRST..LAST:

- 'wave_amp_cxc' (the amplitude CxC scan in its "Wave Amp" mode): at every sample of the window
  the samples of the grid point's AMP_SENSORS channels of strongest lead field (the norm of the
  channel's lead-field row) are fitted by least squares with the point's lead fields there (its
  two tangential directions), giving the point's moment; the moment's field at every channel
  gives the beam: the AMP_SENSORS channels of largest field, in the order of the scan's insertion
  pick (beam_pick). Their samples and fields are scored by the beam match: the "Add_sub2D" pair
  values of both (x(i) - x(j) for i < j, x(i) + x(j) else) and 100 (2 r - 1) over them, r the
  Pearson correlation, at least 0 (the pattern match's sixth value of the pair pass); the measure
  is its largest value over the window. 'least_squares' beside it is the share of the samples'
  power the lead-field fit explains.

- 'spectral_mag' (the spectral scan of the wavelet spectrograms the program makes, its default real
  and imaginary data): mne.time_frequency.tfr_array_morlet (zero_mean) of samples SPECTRAL_FIRST to
  SPECTRAL_LAST less their mean (zero outside them) at the program transform's default bands; at
  every spectral time point and frequency the real parts, and apart from them the imaginary parts,
  of the grid point's SPECTRAL_SENSORS strongest channels are fitted by least squares with its
  lead fields there and scored 100 (2 r - 1); the measure is the largest score over every time,
  frequency and part, as the scan's best of the match's sixth value.
- 'source_wave' (the source-wave scan on the same wavelet kernels, "Source-spectral Imaging...",
  the largest total computed-field power, its sixth image value): for every grid point its
  SPECTRAL_SENSORS strongest channels, the Morlet coefficients (as for 'spectral_mag', of samples
  SPECTRAL_FIRST to SPECTRAL_LAST without their mean taken off, zero outside them) projected on its
  lead fields and back, a = |L' Re X|^2 and b = |L' Im X|^2 (L its lead fields on those channels,
  one common scale for every point, which moves no peak), the measure the largest a^2 + b^2 over
  the frequencies and samples. The measure has no noise or lead-field-norm normalisation.
- 'wave_cxc' (the wave CxC scan on the pair data "Compute Wave CxC..." makes with its difference
  operator over the window's samples): every ordered pair of channels, the grid point's CXC_PAIRS
  pairs of strongest difference lead field (the norm of L_a - L_b), the pair differences of every
  sample fitted by least squares with those difference lead fields and scored 100 (2 r - 1) over
  the pairs; the measure its largest value over the window. The amplitude CxC scan's "Wave Cxc"
  mode with its "Sub" pairs picks and scores the same pairs, made from the samples themselves.
  'after_dc_offset_filter' beside it: the same on the samples less their mean over samples 0 to PRE
  included, the DC offset a user takes off with "Filter Basic" and its pre-trigger base before
  "Compute Wave CxC..." (whose pair maker reads the samples as they are stored).
- 'spectral_cxc' (the spectral CxC scan, "Spectral CxC Source Imaging...", in its "Add All" type on
  the pair data "Compute Spectral CxC.." makes with its "Add All" operator from the spectrograms of
  'spectral_mag'): every ordered pair of channels, the real part of the sum of their coefficients;
  for every grid point its SPECTRAL_CXC_PAIRS pairs of strongest summed lead field (the norm of
  L_a + L_b), the pair sums fitted by least squares with those summed lead fields and scored
  100 (2 r - 1) over the pairs; the measure its largest value over every time and frequency.
- 'spectral_mag_cxc' (the spectral-magnitude channel-by-channel scan in its spectral-magnitude
  mode on the real part of the spectra): the coefficients of its single-window wavelet analyser
  with its default kernel (make_spectrum_mag_cxc_goldens.micro_tfr: mne.time_frequency.
  tfr_array_morlet at FREQS Hz with N_CYCLES cycles, zero mean, each part scaled) of the scan's
  window, the window FIRST..LAST widened by MAG_CXC_REACH samples each side, so that the rows
  whose whole wavelet lies in it, the rows the scan computes in real time, are the samples FIRST
  to LAST ('samples' gives the scan's window); for every grid point, sample t of FIRST..LAST and
  frequency f the real parts of the coefficients of the point's AMP_SENSORS channels of strongest
  lead field (the norm of the channel's lead-field row; the scan's amplitude pick) are fitted by
  least squares with the point's lead fields there (its two tangential directions: a sphere's
  radial moment makes no field), and the moment's field at every channel is scored by the beam
  match of 'wave_amp_cxc' on the real parts of the beam's coefficients; the scores are summed
  over the frequencies, the measure is the largest sum over the window. 'least_squares' beside
  it is the plain share of the coefficients' power the lead-field fit explains, summed the same
  way.
"""

import json
import os
import sys

import mne
import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_scan_display_goldens as base  # noqa: E402
from make_spectrum_mag_cxc_goldens import micro_tfr  # noqa: E402

OUT = os.path.join(base.HERE, '..', 'app', 'tests', 'data', 'scan_family_peaks.json')
FREQS = [30.0, 40.0, 50.0]
N_CYCLES = 3.0
# The reach of the analyser's wavelets with the border of the lowest band ("Border for LF LS"): its
# 30 Hz wavelet of 3 cycles at 1250 Hz has 100 taps each side of its centre.
MAG_CXC_REACH = 100
AMP_SENSORS = 30  # the scan's default count of each grid point's strongest sensors
# The program's wavelet transform by default: 64 bands from 300 to 600 Hz (the octave below the
# sampling rate / 2.08), 4 cycles, kernels less their mean; over samples SPECTRAL_FIRST to
# SPECTRAL_LAST with their mean removed, one spectral time point a sample from SPECTRAL_BORDER samples
# in to as many before the end; the spectral scan fits the SPECTRAL_SENSORS strongest sensors.
SPECTRAL_FREQS = 300.0 + np.arange(64) * (300.0 / 63.0)
SPECTRAL_CYCLES = 4.0
SPECTRAL_FIRST, SPECTRAL_LAST, SPECTRAL_BORDER = 75, 138, 6
SPECTRAL_SENSORS = 90
SPECTRAL_CXC_PAIRS = 30  # the spectral CxC scan's default count of each grid point's strongest pairs
# The wave CxC scan's pair picks: of every ordered pair of channels the CXC_PAIRS whose difference
# lead field is strongest (its beam of 30 sensors squared).
CXC_PAIRS = 900

mne.set_log_level('ERROR')


def tangential_bases(fwd, picks_names, kept, strongest=None):
    """Per grid point the channels it is fitted on (all, or its `strongest` channels by the norm
    of their lead-field rows) and there the lead fields' two strongest left singular vectors."""
    fwd_picked = mne.pick_channels_forward(fwd, include=picks_names, ordered=True)
    gain = fwd_picked['sol']['data']
    bases = []
    for v in range(len(kept)):
        lf = gain[:, 3 * v:3 * v + 3]
        rows = np.arange(lf.shape[0])
        if strongest is not None:
            rows = np.argsort(-np.linalg.norm(lf, axis=1), kind='stable')[:strongest]
        u, s, _ = np.linalg.svd(lf[rows], full_matrices=False)
        bases.append((rows, u[:, s > s[0] * 1e-6][:, :2]))
    return bases


def scores(bases, patterns):
    """patterns: channels x frequencies x times. Per grid point the largest over times of the
    summed-over-frequencies pattern-match score 100 (2 r - 1), and of the explained share."""
    c, f, t = patterns.shape
    whole = patterns.reshape(c, f * t)
    match = np.zeros(len(bases))
    explained = np.zeros(len(bases))
    for v, (rows, u) in enumerate(bases):
        b = whole[rows]
        power = np.sum(b ** 2, axis=0)
        bc = b - b.mean(axis=0)
        fit = u @ (u.T @ b)
        fc = fit - fit.mean(axis=0)
        r = np.sum(bc * fc, axis=0) / np.sqrt(np.sum(bc ** 2, axis=0) * np.sum(fc ** 2, axis=0))
        match[v] = np.max(np.sum((100.0 * (2.0 * r - 1.0)).reshape(f, t), axis=0))
        explained[v] = np.max(np.sum((np.sum(fit ** 2, axis=0) / power).reshape(f, t), axis=0))
    return match, explained


def beam_pick(field, k):
    """field: ... x channels. The insertion pick of the k channels of largest |field| along the
    last axis, in slot order: slots 0..k-1 start with channels 0..k-1, every later channel is
    carried down the slots, swapping with each of smaller magnitude."""
    mag = np.abs(field)
    slot = np.broadcast_to(np.arange(k), mag.shape[:-1] + (k,)).copy()
    for j in range(k, mag.shape[-1]):
        cur = np.full(mag.shape[:-1], j)
        for s in range(k):
            held = slot[..., s].copy()
            swap = np.take_along_axis(mag, held[..., None], -1)[..., 0] < np.take_along_axis(mag, cur[..., None], -1)[..., 0]
            slot[..., s] = np.where(swap, cur, held)
            cur = np.where(swap, held, cur)
    return slot


def add_sub_pairs(x):
    """x: ... x k. The "Add_sub2D" pair values, i outer and j inner: x(i) - x(j) for i < j, else
    x(i) + x(j)."""
    k = x.shape[-1]
    upper = np.triu(np.ones((k, k), dtype=bool), 1)
    d = x[..., :, None] - x[..., None, :]
    a = x[..., :, None] + x[..., None, :]
    return np.where(upper, d, a).reshape(x.shape[:-1] + (k * k,))


def beam_scores(fwd, names, kept, patterns, strongest):
    """patterns: channels x times, or channels x frequencies x times. Per grid point the largest
    over times of the beam match's 100 (2 r - 1) (at least 0), summed over the frequencies: the
    moment of the point's `strongest` channels by least squares with its two tangential lead
    fields, its field at every channel, the beam of that many channels of largest field and the
    "Add_sub2D" pairs of their values and fields."""
    if patterns.ndim == 3:
        c, f, t = patterns.shape
        return np.max(np.sum(beam_scores_all(fwd, names, kept, patterns.reshape(c, f * t), strongest)
                             .reshape(len(kept), f, t), axis=1), axis=1)
    return np.max(beam_scores_all(fwd, names, kept, patterns, strongest), axis=1)


def beam_scores_all(fwd, names, kept, samples, strongest):
    """The beam match of beam_scores at every column of samples (channels x columns)."""
    gain = mne.pick_channels_forward(fwd, include=names, ordered=True)['sol']['data']
    fields = np.zeros((len(kept), samples.shape[1], samples.shape[0]))
    for v in range(len(kept)):
        lf = gain[:, 3 * v:3 * v + 3]
        rows = np.argsort(-np.linalg.norm(lf, axis=1), kind='stable')[:strongest]
        u, sv, vt = np.linalg.svd(lf[rows], full_matrices=False)
        keep = np.flatnonzero(sv > sv[0] * 1e-6)[:2]
        moment = vt[keep].T @ ((u[:, keep].T @ samples[rows]) / sv[keep][:, None])
        fields[v] = (lf @ moment).T
    beam = beam_pick(fields, strongest)
    x = np.take_along_axis(np.broadcast_to(samples.T, fields.shape), beam, -1)
    y = np.take_along_axis(fields, beam, -1)
    px, py = add_sub_pairs(x), add_sub_pairs(y)
    px = px - px.mean(axis=-1, keepdims=True)
    py = py - py.mean(axis=-1, keepdims=True)
    r = np.sum(px * py, axis=-1) / np.sqrt(np.sum(px ** 2, axis=-1) * np.sum(py ** 2, axis=-1))
    return np.maximum(100.0 * (2.0 * r - 1.0), 0.0)


def best_match(bases, patterns):
    """patterns: channels x frequencies x times. Per grid point the largest pattern-match score
    100 (2 r - 1) over every frequency and time."""
    c, f, t = patterns.shape
    whole = patterns.reshape(c, f * t)
    best = np.zeros(len(bases))
    for v, (rows, u) in enumerate(bases):
        b = whole[rows]
        fit = u @ (u.T @ b)
        bc, fc = b - b.mean(axis=0), fit - fit.mean(axis=0)
        r = np.sum(bc * fc, axis=0) / np.sqrt(np.sum(bc ** 2, axis=0) * np.sum(fc ** 2, axis=0))
        best[v] = np.max(100.0 * (2.0 * r - 1.0))
    return best


def peak(measure, s):
    best = int(s['kept'][int(np.argmax(measure))])
    return {'voxel': [int(v) for v in s['index'][best]], 'mm': [float(v) for v in s['program'][best]],
            'value': float(np.max(measure))}


def main():
    s = base.setup()
    info, trial = s['info'], s['trial']
    picks = mne.pick_types(info, meg=True, ref_meg=False, exclude='bads')
    names = [info['ch_names'][p] for p in picks]
    # The size of each channel's stored unit (a stored sample times it is the channel's value), as
    # MNE reads it from the recording: the pair makers combine stored samples, and the CxC scans
    # fit them with each channel's lead field divided by it.
    unit = np.abs(np.array([info['chs'][p]['cal'] * info['chs'][p]['range'] for p in picks]))
    gain = mne.pick_channels_forward(s['fwd'], include=names, ordered=True)['sol']['data']
    # Every ordered pair of channels (a, b), pair a x n + b, as the pair makers number them.
    n = len(picks)
    pa, pb = np.repeat(np.arange(n), n), np.tile(np.arange(n), n)
    bases = tangential_bases(s['fwd'], names, s['kept'], AMP_SENSORS)

    field, _, _ = base.simulated_field(s)
    simulated = trial.copy()
    simulated[:, base.FIRST:base.LAST + 1] = (
        trial[:, base.NOISE_FIRST:base.NOISE_FIRST + base.LAST - base.FIRST + 1] + field)

    out = {'source': 'MNE ' + mne.__version__ + ' on ' + os.path.basename(base.DATASET),
           'first_sample': base.FIRST, 'last_sample': base.LAST, 'channels': len(picks),
           'spectral_mag_cxc': {'freqs_hz': FREQS, 'cycles': N_CYCLES,
                                'samples': [base.FIRST - MAG_CXC_REACH, base.LAST + MAG_CXC_REACH]}}
    out['wave_amp_cxc'] = {}
    for case, samples in (('recorded', trial), ('simulated', simulated)):
        window = samples[picks][:, None, base.FIRST:base.LAST + 1]
        _, explained = scores(bases, window)
        match = beam_scores(s['fwd'], names, s['kept'], samples[picks][:, base.FIRST:base.LAST + 1], AMP_SENSORS)
        out['wave_amp_cxc'][case] = {'pattern_match': peak(match, s), 'least_squares': peak(explained, s)}
    for case, samples in (('recorded', trial), ('simulated', simulated)):
        # The scan transforms its window's samples alone, in real time the rows whose whole wavelet
        # lies in the window.
        first, last = base.FIRST - MAG_CXC_REACH, base.LAST + MAG_CXC_REACH
        alone = np.zeros_like(samples)
        alone[:, first:last + 1] = samples[:, first:last + 1]
        tfr = micro_tfr(alone[picks], info['sfreq'], np.array(FREQS), N_CYCLES)
        window = tfr[:, :, base.FIRST:base.LAST + 1]
        _, explained = scores(bases, window.real)
        match = beam_scores(s['fwd'], names, s['kept'], window.real, AMP_SENSORS)
        out['spectral_mag_cxc'][case] = {'pattern_match': peak(match, s), 'least_squares': peak(explained, s)}

    # The spectral scan of the program's wavelet spectrograms: the window's samples less their mean
    # (zero outside it), Morlet coefficients at the transform's default bands, at its time points.
    out['spectral_mag'] = {'freqs_hz': [float(v) for v in SPECTRAL_FREQS], 'cycles': SPECTRAL_CYCLES,
                           'samples': [SPECTRAL_FIRST, SPECTRAL_LAST], 'sensors': SPECTRAL_SENSORS}
    strongest = tangential_bases(s['fwd'], names, s['kept'], SPECTRAL_SENSORS)
    spectral_windows = {}
    for case, samples in (('recorded', trial), ('simulated', simulated)):
        alone = np.zeros_like(samples)
        segment = samples[:, SPECTRAL_FIRST:SPECTRAL_LAST + 1]
        alone[:, SPECTRAL_FIRST:SPECTRAL_LAST + 1] = segment - segment.mean(axis=1, keepdims=True)
        tfr = mne.time_frequency.tfr_array_morlet(alone[None, picks], info['sfreq'], SPECTRAL_FREQS,
                                                  n_cycles=SPECTRAL_CYCLES, zero_mean=True, output='complex')[0]
        first = SPECTRAL_FIRST + SPECTRAL_BORDER
        window = tfr[:, :, first:SPECTRAL_LAST + 1 - SPECTRAL_BORDER]
        spectral_windows[case] = window
        best = np.maximum(best_match(strongest, window.real), best_match(strongest, window.imag))
        out['spectral_mag'][case] = {'pattern_match': peak(best, s)}

    # The spectral CxC scan in its "Add All" type on the pair data "Compute Spectral CxC.." makes
    # with its "Add All" operator from the same spectrograms: every ordered pair's sum of the two
    # channels' coefficients, fitted with the pairs' summed lead fields.
    out['spectral_cxc'] = {'operator': 'Add All', 'pairs': SPECTRAL_CXC_PAIRS}
    tops, sums_bases = [], []
    for v in range(len(s['kept'])):
        lf = gain[:, 3 * v:3 * v + 3] / unit[:, None]
        summed = lf[pa] + lf[pb]
        top = np.argsort(-np.linalg.norm(summed, axis=1), kind='stable')[:SPECTRAL_CXC_PAIRS]
        u, sv, _ = np.linalg.svd(summed[top], full_matrices=False)
        tops.append(top)
        sums_bases.append(u[:, sv > sv[0] * 1e-6][:, :2])
    used, where = np.unique(np.concatenate(tops), return_inverse=True)
    offsets = np.cumsum([0] + [len(t) for t in tops])
    local = [(where[offsets[v]:offsets[v + 1]], sums_bases[v]) for v in range(len(tops))]
    for case in ('recorded', 'simulated'):
        window = spectral_windows[case].real / unit[:, None, None]
        pair_sums = window[pa[used]] + window[pb[used]]
        measure = best_match(local, pair_sums)
        # The measure is flat (every point fits its 30 pairs almost wholly): the whole image too.
        image = [[int(v) for v in s['index'][int(k)]] + [round(float(m), 6)] for k, m in zip(s['kept'], measure)]
        out['spectral_cxc'][case] = {'pattern_match': peak(measure, s), 'image': image}

    # The source-wave scan with the same wavelet kernels: the window's samples (zero outside it),
    # the grid point's field power through its lead fields at every sample of the window.
    out['source_wave'] = {'samples': [SPECTRAL_FIRST, SPECTRAL_LAST], 'sensors': SPECTRAL_SENSORS}
    for case, samples in (('recorded', trial), ('simulated', simulated)):
        alone = np.zeros_like(samples)
        alone[:, SPECTRAL_FIRST:SPECTRAL_LAST + 1] = samples[:, SPECTRAL_FIRST:SPECTRAL_LAST + 1]
        tfr = mne.time_frequency.tfr_array_morlet(alone[None, picks], info['sfreq'], SPECTRAL_FREQS,
                                                  n_cycles=SPECTRAL_CYCLES, zero_mean=True, output='complex')[0]
        tfr = tfr[:, :, SPECTRAL_FIRST:SPECTRAL_LAST + 1]
        power = np.zeros(len(s['kept']))
        for v in range(len(s['kept'])):
            lf = gain[:, 3 * v:3 * v + 3]
            rows = np.argsort(-np.linalg.norm(lf, axis=1), kind='stable')[:SPECTRAL_SENSORS]
            re = np.sum(np.einsum('sc,sft->cft', lf[rows], tfr[rows].real) ** 2, axis=0)
            im = np.sum(np.einsum('sc,sft->cft', lf[rows], tfr[rows].imag) ** 2, axis=0)
            power[v] = np.max(re ** 2 + im ** 2)
        out['source_wave'][case] = {'field_power': peak(power, s)}

    # The wave CxC scan on the pair data of the window's samples: every ordered pair's difference.
    out['wave_cxc'] = {'pairs': CXC_PAIRS}
    pair_bases, stored_bases = [], []
    for v in range(len(s['kept'])):
        for bases_of, lf in ((pair_bases, gain[:, 3 * v:3 * v + 3]), (stored_bases, gain[:, 3 * v:3 * v + 3] / unit[:, None])):
            d = lf[pa] - lf[pb]
            top = np.argsort(-np.linalg.norm(d, axis=1), kind='stable')[:CXC_PAIRS]
            u, sv, _ = np.linalg.svd(d[top], full_matrices=False)
            bases_of.append((top, u[:, sv > sv[0] * 1e-6][:, :2]))
    for case, samples in (('recorded', trial), ('simulated', simulated)):
        x = samples[picks][:, base.FIRST:base.LAST + 1]
        out['wave_cxc'][case] = {'pattern_match': peak(best_match(pair_bases, (x[pa] - x[pb])[:, None, :]), s)}
        # The pair maker reads the samples as they are stored: the user takes the offsets off first
        # with the filter's DC offset over its pre-trigger base, samples 0 to PRE included.
        user = samples - samples[:, :s['pre'] + 1].mean(axis=1, keepdims=True)
        x = user[picks][:, base.FIRST:base.LAST + 1] / unit[:, None]
        out['wave_cxc'][case]['after_dc_offset_filter'] = peak(best_match(stored_bases, (x[pa] - x[pb])[:, None, :]), s)

    with open(OUT, 'w') as f:
        json.dump(out, f, indent=1)
        f.write('\n')
    print(json.dumps(out, indent=1))


if __name__ == '__main__':
    main()
