#!/usr/bin/python3
"""Reference results of the network image's value colours, link sizes and time-slice collapse,
computed with NumPy.

Run with the system Python that has NumPy (/usr/bin/python3
scripts/make_network_display_goldens.py); it rewrites
source/volume_source_coherence_image/tests/data/NetworkDisplayGoldens.inc, which the display
tests include, so that the tests need no Python.

Written:
- 240 values: uniform in -2.5 .. 2.5 rounded to 1e-3, then the cuts, limits and extremes
  themselves;
- the colour of each value in colour modes 0 to 4 (one value: the ramp index
  trunc(top / (extreme - cut) * (value - cut)) clipped into 0 .. top, the end of the ramp at or
  beyond a display limit in modes 3 and 4), of value pairs (i, i + 7) and triples
  (i, i + 7, i + 13) (intensity abs(value - cut) * 255 / abs(range) times the colour ratio,
  truncated and clipped; the colour only when the intensities sum to more than 1), through the
  colour map's tables rebuilt from their rules (scripts/make_volume_image_colour_goldens.py);
- the link size of each value: (abs(value) - threshold) * (largest - smallest) / (range maximum
  - threshold) + smallest, clipped into smallest .. largest;
- 5 slices of a 2 x 1 x 2 network (values in -3 .. 3 in steps of 0.5, so that magnitudes tie)
  with their mean over the slices and the value of largest magnitude (the earliest of equal
  magnitudes).
"""

import importlib.util
import os

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'source', 'volume_source_coherence_image', 'tests', 'data', 'NetworkDisplayGoldens.inc')

CUT_ACTIVE = [0.5, 0.4, 0.3]
CUT_SUPPRESS = [-0.4, -0.3, -0.2]
SAM_MAX = [2.0, 1.8, 1.6]
SAM_MIN = [-1.8, -1.7, -1.5]
LIMIT_ACTIVE = 1.5
LIMIT_SUPPRESS = -1.2
RATIO = [1.0, 0.8, 1.3]
COLOR_BASIC, COLOR_SUPPRESS, COLOR_ACTIVE = 0x00FF00, 0xFF0000, 0x0000FF
THRESHOLD, RANGE_MAX, LINK_MIN, LINK_MAX = 0.3, 1.7, 2.0, 10.0
SLICES, N = 5, 4


def colour_tables():
    spec = importlib.util.spec_from_file_location('vsi_colours', os.path.join(HERE, 'make_volume_image_colour_goldens.py'))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module.tables(), module.pack


def trunc_clip(v, top):
    v = np.asarray(v, dtype=np.float64)
    return np.clip(np.trunc(np.nan_to_num(v, nan=0.0, posinf=top, neginf=0.0)), 0, top).astype(np.int64)


def one_value(x, mode, t):
    cut, cut_s, mx, mn = CUT_ACTIVE[0], CUT_SUPPRESS[0], SAM_MAX[0], SAM_MIN[0]
    if mode == 0:
        return np.full(x.shape, COLOR_BASIC, dtype=np.uint32)
    if mode == 1:
        return np.where(x > cut, COLOR_ACTIVE, np.where(x < cut_s, COLOR_SUPPRESS, 0)).astype(np.uint32)
    top = 767 if mode == 4 else 255
    act, sup = {2: (t['M2p'], t['M2m']), 3: (t['M3p'], t['M3m']), 4: (t['M4p'], t['M4m'])}[mode]
    ka = trunc_clip(top / (mx - cut) * (x - cut), top)
    ks = trunc_clip(top / (mn - cut_s) * (x - cut_s), top)
    if mode != 2:
        ka = np.where(x >= LIMIT_ACTIVE, top, ka)
        ks = np.where(x <= LIMIT_SUPPRESS, top, ks)
    return np.where(x > cut, act[ka], np.where(x < cut_s, sup[ks], 0)).astype(np.uint32)


def intensity(x, k):
    a = np.abs(x - CUT_ACTIVE[k]) * 255 / abs(SAM_MAX[k] - CUT_ACTIVE[k])
    s = np.abs(CUT_SUPPRESS[k] - x) * 255 / abs(SAM_MIN[k] - CUT_SUPPRESS[k])
    i = np.where(x > CUT_ACTIVE[k], a, np.where(x < CUT_SUPPRESS[k], s, 0.0))
    return trunc_clip(i * RATIO[k], 255)


def several(values, shifts):
    ch = [intensity(np.roll(values, -s), k) for k, s in enumerate(shifts)]
    colour = sum(c << (8 * k) for k, c in enumerate(ch))
    return np.where(sum(ch) > 1, colour, 0).astype(np.uint32)


def c_array(kind, name, values, fmt):
    rows = [', '.join(fmt % v for v in values[i:i + 6]) for i in range(0, len(values), 6)]
    return 'inline constexpr %s %s[%d] = {\n    %s};\n' % (kind, name, len(values), ',\n    '.join(rows))


def main():
    t, _ = colour_tables()
    rng = np.random.default_rng(20261229)
    values = np.round(rng.uniform(-2.5, 2.5, 228), 3)
    values = np.concatenate([values, CUT_ACTIVE[:1], CUT_SUPPRESS[:1], [LIMIT_ACTIVE, LIMIT_SUPPRESS], SAM_MAX[:1],
                             SAM_MIN[:1], [0.0, THRESHOLD, -THRESHOLD, RANGE_MAX, 3.0, -3.0]])
    out = ['// Written by scripts/make_network_display_goldens.py; do not edit.\n#pragma once\n\n',
           'namespace netdisplaygold {\n\n']
    out.append(c_array('double', 'kCutActive', CUT_ACTIVE, '%r'))
    out.append(c_array('double', 'kCutSuppress', CUT_SUPPRESS, '%r'))
    out.append(c_array('double', 'kSamMax', SAM_MAX, '%r'))
    out.append(c_array('double', 'kSamMin', SAM_MIN, '%r'))
    out.append(c_array('double', 'kRatio', RATIO, '%r'))
    out.append('inline constexpr double kLimitActive = %r, kLimitSuppress = %r;\n' % (LIMIT_ACTIVE, LIMIT_SUPPRESS))
    out.append('inline constexpr double kThreshold = %r, kRangeMax = %r, kLinkMin = %r, kLinkMax = %r;\n'
               % (THRESHOLD, RANGE_MAX, LINK_MIN, LINK_MAX))
    out.append('inline constexpr int kShift2 = 7, kShift3 = 13;\n')
    out.append(c_array('double', 'kValues', list(values), '%r'))
    for mode in range(5):
        out.append(c_array('unsigned int', 'kOne%d' % mode, list(one_value(values, mode, t)), '0x%06X'))
    out.append(c_array('unsigned int', 'kTwo', list(several(values, [0, 7])), '0x%06X'))
    out.append(c_array('unsigned int', 'kThree', list(several(values, [0, 7, 13])), '0x%06X'))
    link = np.clip((np.abs(values) - THRESHOLD) * (LINK_MAX - LINK_MIN) / (RANGE_MAX - THRESHOLD) + LINK_MIN,
                   LINK_MIN, LINK_MAX)
    out.append(c_array('double', 'kLink', list(link), '%r'))
    slices = rng.integers(-6, 7, (SLICES, N * N)) * 0.5
    mean = slices.sum(axis=0) / SLICES
    best = np.zeros(N * N)
    for s in slices:  # a later value replaces the kept one only when its magnitude is greater
        best = np.where(np.abs(s) > np.abs(best), s, best)
    out.append('inline constexpr int kSlices = %d, kN = %d;\n' % (SLICES, N))
    out.append(c_array('double', 'kSliceValues', list(slices.ravel()), '%r'))
    out.append(c_array('double', 'kMean', list(mean), '%r'))
    out.append(c_array('double', 'kBest', list(best), '%r'))
    out.append('\n}  // namespace netdisplaygold\n')
    with open(OUT, 'w') as f:
        f.write(''.join(out))
    print(OUT)


if __name__ == '__main__':
    main()
