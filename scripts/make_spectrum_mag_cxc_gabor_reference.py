#!/usr/bin/python3
"""Reference Gabor spectra for the spectral-magnitude CxC pipeline's Gabor mode, restated in
NumPy from the kernel definition of dsp/transforms (GaborTransform02Function, ...06Cmp):

  half window w[k], k = 0 .. h-1 (kind 0 square: 1; kind 6 Hann: (1 - cos(2 pi (k + h) / 2h)) / 2)
  R[k] = cos(k omega) w[k], I[k] = sin(k omega) w[k], omega = 2 pi f / fs, bands f_j linear
  centring subtracts (R[0] + 2 sum R[1:]) / (2h - 1) from R; normalisation divides R and I
  by the energies R[0]^2 + 2 sum R[1:]^2 and I[0]^2 + 2 sum I[1:]^2 of the full kernels
  coefficient at c: re = sum_k x[c+k] R[|k|], im = sum_k x[c+k] sgn(k) I[|k|], |k| < h

over a few sensors of the fixture recording (tests/data/smagcxc.f64), window samples 10..189,
samples outside [10 - pad, 189 + pad] counting as zero. Output kept in
tests/data/gabor_reference.txt: per case a line "case kind centre h pad low high bands
sensors...", then per sensor, row and band "re im"."""
import json
import os

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, '..', 'source', 'scan_pipelines', 'meg_basic_process_spectrum_mag_cxc', 'tests', 'data')
RATE, BEGIN, END = 600.0, 10, 189
SENSORS = [0, 23, 47, 71]
CASES = [  # kind, centre, h, pad, low, high, bands
    (0, 0, 30, 5, 20.0, 80.0, 4),
    (6, 1, 40, 0, 15.0, 60.0, 3),
]


def fixture_data():
    with open(os.path.join(DATA, 'smagcxc.json')) as f:
        manifest = json.load(f)
    raw = np.fromfile(os.path.join(DATA, 'smagcxc.f64'), dtype='<f8')
    entry = manifest['arrays']['data']
    n = int(np.prod(entry['shape']))
    return raw[entry['offset']:entry['offset'] + n].reshape(entry['shape'])


def kernels(kind, centre, h, low, high, bands):
    k = np.arange(h, dtype=float)
    w = np.ones(h) if kind == 0 else (1 - np.cos(2 * np.pi * (k + h) / (2 * h))) / 2
    freqs = low + (high - low) / (bands - 1) * np.arange(bands)
    full = []
    for f in freqs:
        om = 2 * np.pi * f / RATE
        R, I = np.cos(k * om) * w, np.sin(k * om) * w
        if centre:
            R = R - (R[0] + 2 * R[1:].sum()) / (2 * h - 1)
        R = R / (R[0] ** 2 + 2 * (R[1:] ** 2).sum())
        I = I / (I[0] ** 2 + 2 * (I[1:] ** 2).sum())
        full.append((np.concatenate([R[:0:-1], R]), np.concatenate([-I[:0:-1], I])))
    return full


def main():
    x = fixture_data()
    lines = []
    for kind, centre, h, pad, low, high, bands in CASES:
        lines.append('case %d %d %d %d %r %r %d %s' % (kind, centre, h, pad, low, high, bands,
                                                      ' '.join(str(s) for s in SENSORS)))
        full = kernels(kind, centre, h, low, high, bands)
        n = x.shape[1]
        for s in SENSORS:
            seg = np.zeros(n + 2 * h)
            lo, hi = max(BEGIN - pad, 0), min(END + pad, n - 1)
            seg[h + lo:h + hi + 1] = x[s, lo:hi + 1]
            for t in range(BEGIN, END + 1):
                window = seg[t + 1:t + 2 * h]  # samples t-(h-1) .. t+(h-1)
                vals = []
                for Kr, Ki in full:
                    vals += [repr(float(window @ Kr)), repr(float(window @ Ki))]
                lines.append(' '.join(vals))
    with open(os.path.join(DATA, 'gabor_reference.txt'), 'w') as f:
        f.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()
