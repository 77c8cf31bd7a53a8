#!/usr/bin/python3
"""References of the source-wave scan tests, from NumPy and MNE-Python 1.3.

Run with the system Python that has MNE and NumPy:

    /usr/bin/python3 scripts/make_source_wave_goldens.py

It rewrites source/scan_pipelines/meg_basic_process_source_wave/tests/data/SrcWaveGoldens.inc.

Data: 8 axial gradiometers of the CTF recording in ../shared/testdata (read by MNE, compensation
removed), 240 samples from sample 200 at 1250 Hz; the window is samples 20..219 of that trial
(200 samples). Lead fields: the MNE sphere lead fields of the first 8 sensors of the ctf75
inverse fixture at voxels 5 and 27. Kernels: mne.time_frequency.morlet(1250, [30, 45, 70],
n_cycles=3) as halves from the centre outwards (tap 0 the centre), padded with zeros to the
longest.

References per voxel, with the window divided by the common RMS of the 8 sensors over it:
- the literal per-voxel kernel convolution: kernels lead field[s][c] x kernel, convolved with
  each sensor's window (the real part as an even kernel, the imaginary part as an odd one,
  samples outside the window adding nothing), summed over the sensors, row j at window sample j;
  the sensor projections of row j; the computed field of row j by convolving the window once
  more with kernels weighted by those projections; the nine power values of that row.
- MNE: tfr_array_morlet(output='complex') of each lead-field component's projection of the
  window (sum over s of lead field[s][c] x wave_s); with the kernel convention above the source
  spectrum is its real part and minus its imaginary part.
"""
import json
import os

import mne
import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'source', 'scan_pipelines', 'meg_basic_process_source_wave', 'tests', 'data',
                   'SrcWaveGoldens.inc')
FIXTURE = os.path.join(HERE, '..', 'source', 'solver_core', 'fixture', 'data', 'ctf75')
TESTDATA = os.environ.get('SORAVEX_TESTDATA', os.path.join(HERE, '..', '..', 'shared', 'testdata'))
mne.set_log_level('ERROR')

SENSORS = 8
FIRST, SAMPLES = 200, 240
WIN0, WIN1 = 20, 219
FREQS = [30.0, 45.0, 70.0]
CYCLES = 3.0
VOXELS = [5, 27]


def fixture_leadfields():
    manifest = json.load(open(FIXTURE + '.json'))
    values = np.fromfile(FIXTURE + '.f64', '<f8')
    entry = manifest['arrays']['leadfields']
    shape = entry['shape']
    return values[entry['offset']:entry['offset'] + int(np.prod(shape))].reshape(shape)


def symconv(x, a, b):
    """The even (a) and odd (b) half kernels around every sample; zeros outside x."""
    T, K = len(x), len(a)
    re = x * a[0]
    im = x * b[0]
    for m in range(1, min(K, T)):
        re[:-m] += x[m:] * a[m]   # x[i + m]
        im[:-m] += x[m:] * b[m]
        re[m:] += x[:-m] * a[m]   # x[i - m]
        im[m:] -= x[:-m] * b[m]
    return re, im


def main():
    ds = os.path.join(TESTDATA, 'ctf', 'somMDYO-18av.ds')
    raw = mne.io.read_raw_ctf(ds, preload=True)
    raw.apply_gradient_compensation(0)
    picks = mne.pick_types(raw.info, meg='mag', ref_meg=False)[::2][:SENSORS]
    sfreq = raw.info['sfreq']
    trial = raw.get_data(picks=picks)[:, FIRST:FIRST + SAMPLES]
    lfs = fixture_leadfields()[VOXELS][:, :SENSORS, :]
    waves = mne.time_frequency.morlet(sfreq, FREQS, n_cycles=CYCLES)
    K = max((len(w) + 1) // 2 for w in waves)
    F = len(FREQS)
    a = np.zeros((F, K))
    b = np.zeros((F, K))
    for r, w in enumerate(waves):
        half = w[(len(w) - 1) // 2:]
        a[r, :len(half)] = half.real
        b[r, :len(half)] = half.imag

    x = trial[:, WIN0:WIN1 + 1]
    norm = np.sqrt(np.mean(np.mean(x ** 2, axis=1)))
    x = x / norm
    S, T = x.shape
    C = 3
    out = {}
    for n, L in enumerate(lfs):
        src_re = np.zeros((T, F, C))
        src_im = np.zeros((T, F, C))
        for s in range(S):
            for c in range(C):
                for r in range(F):
                    re, im = symconv(x[s], L[s, c] * a[r], L[s, c] * b[r])
                    src_re[:, r, c] += re
                    src_im[:, r, c] += im
        field_re = np.zeros((T, F))
        field_im = np.zeros((T, F))
        for j in range(T):
            proj_re = np.einsum('sc,rc->rs', L, src_re[j])
            proj_im = np.einsum('sc,rc->rs', L, src_im[j])
            for s in range(S):
                for r in range(F):
                    re, _ = symconv(x[s], a[r] * proj_re[r, s], b[r] * proj_re[r, s])
                    _, im = symconv(x[s], a[r] * proj_im[r, s], b[r] * proj_im[r, s])
                    field_re[j, r] += re[j]
                    field_im[j, r] += im[j]
        values = np.zeros((T, 9))
        for j in range(T):
            tn = np.sum(x[:, j] ** 2) / np.sqrt(S)
            A, B = field_re[j], field_im[j]
            values[j] = [np.mean(np.abs(A)), np.max(A ** 2), np.mean(np.abs(B)), np.max(B ** 2),
                         np.mean(np.sqrt((A ** 2 + B ** 2) / 2)), np.max(A ** 2 + B ** 2),
                         np.mean(A ** 2 / tn), np.mean(B ** 2 / tn), np.mean((A ** 2 + B ** 2) / tn)]
        proj = np.einsum('sc,st->ct', L, x)
        tfr = mne.time_frequency.tfr_array_morlet(proj[None], sfreq, FREQS, n_cycles=CYCLES, output='complex')[0]
        mne_re = np.transpose(tfr.real, (2, 1, 0))   # [time][frequency][component]
        mne_im = np.transpose(-tfr.imag, (2, 1, 0))
        for key, v in (('src_re', src_re), ('src_im', src_im), ('field_re', field_re), ('field_im', field_im),
                       ('values', values), ('mne_re', mne_re), ('mne_im', mne_im)):
            out['%s%d' % (key, n)] = v

    def arr(name, v):
        v = np.ravel(v)
        return 'const double %s[] = {%s};\n' % (name, ', '.join(repr(float(t)) for t in v))

    with open(OUT, 'w') as f:
        f.write('// Generated by scripts/make_source_wave_goldens.py from MNE %s and NumPy %s; do not edit.\n'
                % (mne.__version__, np.__version__))
        f.write('namespace srcwavegoldens {\n')
        f.write('constexpr int kSensors = %d, kSamples = %d, kWin0 = %d, kWin1 = %d, kFreqs = %d, kTaps = %d;\n'
                % (S, SAMPLES, WIN0, WIN1, F, K))
        f.write('constexpr int kVoxels[2] = {%d, %d};\n' % tuple(VOXELS))
        f.write(arr('kTrial', trial))
        f.write(arr('kLeadFields', lfs))
        f.write(arr('kKernelRe', a))
        f.write(arr('kKernelIm', b))
        for key in sorted(out):
            f.write(arr('k_' + key, out[key]))
        f.write('}  // namespace srcwavegoldens\n')
    print('wrote', OUT)


if __name__ == '__main__':
    main()
