#!/usr/bin/python3
"""Reference values of the gradient and sensor pick matchers of the MEG scan pipeline.

Reads the eeg58 fixture (source/solver_core/fixture/data/eeg58.{json,f64}, written by
scripts/make_inverse_fixture.py) and restates, with NumPy, what the pipeline stores for every
voxel at sample 1 of the noisy fields: the least-squares moment of the voxel, its computed field,
then the six values of measure set 4 of the amplitude matcher (negative values removed) on
  grd_*  the gradient matcher's pair type 0 on the inverse sensors (all, or the key sensors of
         the insertion pick in slot order): the mean of the runs on the values themselves and
         on their Tri Sub, Tri Add and Tri Cov pairs,
  pick_* the picked forward sensors (all, or the insertion pick's slots in order),
  cvc_*  the picked pair matcher's pair type 0 on them: the first three values on their
         All Sub2D pairs, then the last three on their Add_sub2D pairs.
The insertion pick, the measure sets and the pair matches are those of
make_pattern_match_goldens.py. Writes
source/scan_pipelines/meg_basic_process/tests/data/pair_match58.txt: one line per case and
voxel, "case voxel v0 .. v5".  Run with /usr/bin/python3 (NumPy).
"""
import json
import os
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from make_pattern_match_goldens import cvc_match, grd_match, key_slots, measure  # noqa: E402

FIX = os.path.join(HERE, '..', 'source', 'solver_core', 'fixture', 'data', 'eeg58')
OUT = os.path.join(HERE, '..', 'source', 'scan_pipelines', 'meg_basic_process', 'tests', 'data',
                   'pair_match58.txt')
KEYS = 20
SAMPLE = 1
SET = 4


def load():
    meta = json.load(open(FIX + '.json'))
    values = np.fromfile(FIX + '.f64', dtype='<f8')

    def arr(name):
        e = meta['arrays'][name]
        n = int(np.prod(e['shape']))
        return values[e['offset']:e['offset'] + n].reshape(e['shape'])
    return arr


def main():
    arr = load()
    gain = arr('gain')
    b = arr('fields')[SAMPLE]
    n_ch = gain.shape[0]
    lf = gain.reshape(n_ch, -1, 3).transpose(1, 0, 2)
    lines = []
    for v in range(lf.shape[0]):
        L = lf[v]
        m = np.linalg.lstsq(L, b, rcond=None)[0]
        c = L @ m
        cases = {}
        cases['grd_all'] = grd_match(0, b, c, SET, 1, 1)
        ks = key_slots(c, KEYS)
        cases['grd_key'] = grd_match(0, b[ks], c[ks], SET, 1, 1)
        for name, picks in (('all', n_ch), ('key', KEYS)):
            order = key_slots(c, picks)
            pm, pc = b[order], c[order]
            cases['pick_' + name] = measure(SET, pm, pc, 1, 1)
            cases['cvc_' + name] = cvc_match(0, pm, pc, SET, 1, 1)
        for name in sorted(cases):
            lines.append(name + ' %d ' % v + ' '.join(repr(float(z)) for z in cases[name]))
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, 'w') as out:
        out.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()
