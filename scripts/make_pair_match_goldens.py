#!/usr/bin/python3
"""Reference values of the gradient and sensor pick matchers of the MEG scan pipeline.

Reads the eeg58 fixture (source/solver_core/fixture/data/eeg58.{json,f64}, written by
scripts/make_inverse_fixture.py) and restates, with NumPy, what the pipeline stores for every
voxel at sample 1 of the noisy fields: the least-squares moment of the voxel, its computed field,
then the six values of measure set 4 of the amplitude matcher on
  grd_*  the sensor-pair gradients (x_i - x_j for i < j) of the inverse sensors (all, or the
         key sensors picked by the matcher's insertion order),
  pick_* the picked forward sensors (largest |computed field|, stable order, each once),
  cvc_*  the picked sensors' pairwise differences followed by their pairwise sums.
Writes source/scan_pipelines/meg_basic_process/tests/data/pair_match58.txt: one line per case
and voxel, "case voxel v0 .. v5".  Run with /usr/bin/python3 (NumPy).
"""
import json
import os

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
FIX = os.path.join(HERE, '..', 'source', 'solver_core', 'fixture', 'data', 'eeg58')
OUT = os.path.join(HERE, '..', 'source', 'scan_pipelines', 'meg_basic_process', 'tests', 'data',
                   'pair_match58.txt')
KEYS = 20
SAMPLE = 1


def load():
    meta = json.load(open(FIX + '.json'))
    values = np.fromfile(FIX + '.f64', dtype='<f8')

    def arr(name):
        e = meta['arrays'][name]
        n = int(np.prod(e['shape']))
        return values[e['offset']:e['offset'] + n].reshape(e['shape'])
    return arr


def gof(a, b):
    return (1.0 - b / a) * 100.0 if a > 0.0 else 100.0


def unit(v):
    c = v - v.mean()
    n = np.sqrt(np.sum(c * c))
    return c / n if n > 0.0 else c


def measure_set4(x, y):
    n2 = float(len(x)) ** 2
    sxy, sxx, syy = np.sum(x * y), np.sum(x * x), np.sum(y * y)
    dr = np.sum((x - y) ** 2)
    ux, uy = unit(x), unit(y)
    lu, dn = np.sum(ux * uy), np.sum((ux - uy) ** 2)
    hx, hy = np.sum(ux * ux), np.sum(uy * uy)
    v = [(sxy - dr) / n2, (lu - dn) / n2, gof(sxx, dr), gof(hx, dn), gof(syy, dr), gof(hy, dn)]
    return [max(z, 0.0) for z in v]


def pair_diff(v):
    n = len(v)
    return np.array([v[i] - v[j] for i in range(n) for j in range(i + 1, n)])


def pair_sum(v):
    n = len(v)
    return np.array([v[i] + v[j] for i in range(n) for j in range(i + 1, n)])


def key_slots(c, k):
    slot = list(range(k))
    for j in range(k, len(c)):
        cur = j
        for s in range(k):
            if abs(c[slot[s]]) < abs(c[cur]):
                slot[s], cur = cur, slot[s]
    return slot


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
        cases['grd_all'] = measure_set4(pair_diff(b), pair_diff(c))
        ks = key_slots(c, KEYS)
        cases['grd_key'] = measure_set4(pair_diff(b[ks]), pair_diff(c[ks]))
        for name, picks in (('all', n_ch), ('key', KEYS)):
            order = np.argsort(-np.abs(c), kind='stable')[:picks]
            pm, pc = b[order], c[order]
            cases['pick_' + name] = measure_set4(pm, pc)
            cases['cvc_' + name] = measure_set4(np.concatenate([pair_diff(pm), pair_sum(pm)]),
                                                np.concatenate([pair_diff(pc), pair_sum(pc)]))
        for name in sorted(cases):
            lines.append(name + ' %d ' % v + ' '.join(repr(float(z)) for z in cases[name]))
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, 'w') as out:
        out.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()
