#!/usr/bin/python3
"""Reference values of MNE-Python and NumPy for the accumulated spectral-magnitude CxC images.

Run with the system Python that has MNE and NumPy:

    /usr/bin/python3 scripts/make_spectrum_mag_cxc_accumulation_goldens.py

It reads the two-source recording and lead fields of
source/scan_pipelines/meg_basic_process_spectrum_mag_cxc/tests/data/smagcxc.{json,f64} (written by
make_spectrum_mag_cxc_goldens.py) and writes
source/cai_engines/meg_cell_assemble_image_spectrum_mag_cxc/tests/data/accumulation_goldens.txt.

The scan: amplitude mode on the real part of the spectra, the 30 sensors of largest lead-field
root mean square per voxel, the voxel's lead field divided by its root mean square, window samples
10..189 in segments of 50 (the last of 30), each segment transformed with the samples around it,
so that its rows are those of mne.time_frequency.tfr_array_morlet (n_cycles 3, zero_mean True) of
the whole recording at the fixture's frequencies, each part scaled to the single-window wavelet
analyser's default kernel (make_spectrum_mag_cxc_goldens.micro_tfr). Per row and frequency: the moment numpy.linalg.pinv(L, rcond=1e-10) @ y of the
real parts y, the computed values h = L m, and the row's values summed over the frequencies:
0 the Pearson correlation of y and h, 1 the goodness of fit 100 (1 - |y - h|^2 / |y|^2), 2 |y|^2,
3 |h|^2, 4 |m|^2, 5 the number of fits. Row k of every segment goes to slice k of a zeroed record:
the best value (raw: the largest, at least the record's 0; absolute: the one of largest magnitude)
and the sum (of the values, or of their magnitudes) divided by the segments reaching slice k.

Lines: "slices S", "hits h...", and for voxel v and accumulation type a (0 raw, 1 absolute)
"best v a <S x 6 values>" and "mean v a <S x 6 values>", slice-major.
"""

import json
import os
import sys

import mne
import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_spectrum_mag_cxc_goldens import micro_tfr  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURE = os.path.join(HERE, '..', 'source', 'scan_pipelines', 'meg_basic_process_spectrum_mag_cxc', 'tests', 'data',
                       'smagcxc')
OUT = os.path.join(HERE, '..', 'source', 'cai_engines', 'meg_cell_assemble_image_spectrum_mag_cxc', 'tests', 'data')
mne.set_log_level('ERROR')

SFREQ = 600.0
N_CYCLES = 3.0
BEGIN, END = 10, 189
SEGMENT = 50
PICKS = 30
VOXELS = (5, 12, 30)


def fixture():
    meta = json.load(open(FIXTURE + '.json'))
    flat = np.fromfile(FIXTURE + '.f64', dtype='<f8')

    def get(name):
        a = meta['arrays'][name]
        n = int(np.prod(a['shape']))
        return flat[a['offset']:a['offset'] + n].reshape(a['shape'])

    return get('leadfields'), get('data'), get('freqs')


def row_values(L, y):
    """The six values of one row and frequency."""
    m = np.linalg.pinv(L, rcond=1e-10) @ y
    h = L @ m
    crl = np.corrcoef(y, h)[0, 1] if np.std(y) > 0 and np.std(h) > 0 else 0.0
    power = y @ y
    gof = 100.0 * (1.0 - (y - h) @ (y - h) / power) if power > 0 else 0.0
    return np.array([crl, gof, power, h @ h, m @ m, 1.0])


def main():
    lfs, data, freqs = fixture()
    tfr = micro_tfr(data, SFREQ, freqs, N_CYCLES).real  # sensors x freqs x samples
    length = END - BEGIN + 1
    starts = list(range(0, length, SEGMENT))
    slices = SEGMENT
    hits = np.zeros(slices)
    for o in starts:
        hits[:min(SEGMENT, length - o)] += 1
    lines = ['slices %d' % slices, 'hits ' + ' '.join('%d' % h for h in hits)]
    for v in VOXELS:
        lf = lfs[v]
        lf = lf / np.sqrt(np.mean(lf ** 2))
        rms = np.sqrt(np.mean(lfs[v] ** 2, axis=1))
        picks = np.argsort(-rms, kind='stable')[:PICKS]
        L = lf[picks]
        rows = np.array([sum(row_values(L, tfr[picks, f, BEGIN + j]) for f in range(len(freqs)))
                         for j in range(length)])
        for kind in (0, 1):
            best = np.zeros((slices, 6))
            total = np.zeros((slices, 6))
            for o in starts:
                for k in range(min(SEGMENT, length - o)):
                    x = rows[o + k]
                    if kind == 0:
                        best[k] = np.where(x > best[k], x, best[k])
                        total[k] += x
                    else:
                        best[k] = np.where(np.abs(x) > np.abs(best[k]), x, best[k])
                        total[k] += np.abs(x)
            mean = total / hits[:, np.newaxis]
            lines.append('best %d %d ' % (v, kind) + ' '.join(repr(float(x)) for x in best.ravel()))
            lines.append('mean %d %d ' % (v, kind) + ' '.join(repr(float(x)) for x in mean.ravel()))
    os.makedirs(OUT, exist_ok=True)
    path = os.path.join(OUT, 'accumulation_goldens.txt')
    with open(path, 'w') as out:
        out.write('\n'.join(lines) + '\n')
    print(path)


if __name__ == '__main__':
    main()
