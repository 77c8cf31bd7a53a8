#!/usr/bin/python3
"""Reference results of the wave beamformer's coherence match, restated with NumPy.

Run with the system Python (NumPy, SciPy) after make_inverse_fixture.py:

    /usr/bin/python3 scripts/make_wave_beamform_match_goldens.py

The match compares the measured coherence matrix A of a time point with the computed one B
entry by entry, the R x C entries of each walked row by row as two vectors of M values, with
one of the channel-by-channel matcher's two three-number measures (cxc_measures of
make_pattern_match_goldens.py):
  correlation: t, sum A^2 / sum (A - B)^2, the signed square root of (X - sum (A - B)^2) / M;
  fit:         t, (1 - sum (A - B)^2 / sum A^2) 100, X / M^3;
with t the t-value of the Pearson r of the two vectors and X the sum of (A - mean A)(B - mean B)
with the remove-mean flag, of A B without it.

It writes source/solver_core/fixture/data/wb58.json and .f64 (the layout of
make_inverse_fixture.py), from the eeg58 fixture:
- fixed_<fit>_m<rm>: the measures of the data covariance (A) against the noise covariance (B).
- source_<fit>_m<rm>: the measures of the data covariance against the computed coherence at the
  true source: b = L o with L the source's lead field and o its orientation orient_ung, B = b b^T
  divided by the root of (the sum of its squared entries) / n / n.
"""

import json
import os
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from make_pattern_match_goldens import cxc_measures  # noqa: E402

DATA = os.path.join(HERE, '..', 'source', 'solver_core', 'fixture', 'data')


def save(name, meta, arrays):
    """The fixture layout of make_inverse_fixture.py: a manifest and one file of float64."""
    offset, chunks, meta['arrays'] = 0, [], {}
    for key, array in arrays:
        a = np.ascontiguousarray(np.asarray(array, dtype='<f8'))
        meta['arrays'][key] = {'offset': offset, 'shape': list(a.shape)}
        chunks.append(a.ravel())
        offset += a.size
    with open(os.path.join(DATA, name + '.json'), 'w') as out:
        json.dump(meta, out, indent=1, sort_keys=True)
        out.write('\n')
    np.concatenate(chunks).astype('<f8').tofile(os.path.join(DATA, name + '.f64'))


def main():
    with open(os.path.join(DATA, 'eeg58.json')) as f:
        manifest = json.load(f)
    values = np.fromfile(os.path.join(DATA, 'eeg58.f64'), dtype='<f8')

    def stored(key):
        a = manifest['arrays'][key]
        size = int(np.prod(a['shape']))
        return values[a['offset']:a['offset'] + size].reshape(a['shape'])

    data, noise = stored('data_cov'), stored('noise_cov')
    source = int(manifest['source'])
    gain = stored('gain')
    lf = gain[:, 3 * source:3 * source + 3]
    b = lf @ stored('orient_ung')[source]
    n = len(b)
    computed = np.outer(b, b)
    computed /= np.sqrt(np.sum(computed ** 2) / n / n)

    arrays = []
    for fit in (0, 1):
        for rm in (0, 1):
            arrays.append(('fixed_%d_m%d' % (fit, rm), cxc_measures(fit, data, noise, rm)))
            arrays.append(('source_%d_m%d' % (fit, rm), cxc_measures(fit, data, computed, rm)))
    save('wb58', {'writer': 'scripts/make_wave_beamform_match_goldens.py', 'numpy': np.__version__,
                  'source': source}, arrays)
    print('at the source', [list(cxc_measures(fit, data, computed, 0)) for fit in (0, 1)])


if __name__ == '__main__':
    main()
