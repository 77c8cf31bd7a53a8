#!/usr/bin/python3
"""Reference values of the gradiometer-pair trial builders of the MEG and EEG scan pipelines.

Reads the eeg58 fixture (source/solver_core/fixture/data/eeg58.{json,f64}, written by
scripts/make_inverse_fixture.py), pairs sensor j with partner 57 - j and restates, with NumPy,
the three samples of the noisy fields as the builders cut them: half the difference and half the
sum of each sensor's sample and its partner's.
Writes source/scan_pipelines/meg_basic_process/tests/data/pair_builders58.txt: one line per value,
"minus|plus sample sensor value" with every value in full precision.  Run with /usr/bin/python3.
"""
import json
import os

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
FIX = os.path.join(HERE, '..', 'source', 'solver_core', 'fixture', 'data', 'eeg58')
OUT = os.path.join(HERE, '..', 'source', 'scan_pipelines', 'meg_basic_process', 'tests', 'data',
                   'pair_builders58.txt')


def main():
    meta = json.load(open(FIX + '.json'))
    values = np.fromfile(FIX + '.f64', dtype='<f8')
    e = meta['arrays']['fields']
    x = values[e['offset']:e['offset'] + int(np.prod(e['shape']))].reshape(e['shape'])
    n = x.shape[1]
    partner = np.arange(n)[::-1]
    cases = {'minus': (x - x[:, partner]) / 2.0, 'plus': (x + x[:, partner]) / 2.0}
    with open(OUT, 'w') as f:
        for name, m in cases.items():
            for t in range(m.shape[0]):
                for j in range(n):
                    f.write('%s %d %d %s\n' % (name, t, j, repr(float(m[t, j]))))


if __name__ == '__main__':
    main()
