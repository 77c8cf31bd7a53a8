#!/usr/bin/python3
"""Cell colours of the one-channel virtual spectrum map, computed with NumPy from the colour
rules of the four maps (the colour tables are those of make_virtual_spectrum_bar_goldens.py,
rebuilt from the colour map's formulas).

Run with the system Python (/usr/bin/python3 scripts/make_virtual_spectrum_map_goldens.py); it
rewrites display/virtual_spectrum/tests/data/MapGoldens.inc, which the map tests include.

The fixture: a channel table of 12 time points by 9 bands, v[t][b] = ((7 t + 13 b) % 41 - 20) / 8,
and a summary of 8 time points by 6 bands whose mean table is s[t][b] = ((5 t + 3 b) % 17 - 8) / 4
(its minimum and maximum tables s - 1 and s + 1). Every value is a dyadic fraction, so the
arithmetic below is exact in both languages up to the one rounding each operation makes.

Rules, with N the one-sided and P the two-sided table length, indexes |x| truncated and clamped:
window view: e = showMax - showMin (1 when 0); viewMode 1 puts v <= showMin or v >= showMax on
N // 2, other modes on 0 or N - 1; inside N / e * (v - showMin).
peak view: l = |dataMax - showMax|, m = |dataMin - showMin| (1e-7 when 0); centre 0 for viewMode
2, else (dataMax + dataMin) / 2; v < showMin and v < centre: negative P / m * (v - showMin);
v > showMax and v > centre: positive P / l * (v - showMax); else negative entry 0.
absolute: e = selectHigh - selectLow (1e-7 when 0), a = |v|: a <= low 0, a >= high N - 1, else
N / e * (a - low). polarity: the negative table for v < 0, else the positive one; a <= low 0,
a >= high P - 1, else P / e * (a - low).
A summary drawn in the channel's place covers only the cells both tables have (-1 = not drawn).
"""

import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_virtual_spectrum_bar_goldens as bars  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'display', 'virtual_spectrum', 'tests', 'data',
                   'MapGoldens.inc')
T, B = 12, 9
ST, SB = 8, 6


def channel():
    t, b = np.meshgrid(np.arange(T), np.arange(B), indexing='ij')
    return ((7 * t + 13 * b) % 41 - 20) / 8.0


def summary_mean():
    t, b = np.meshgrid(np.arange(ST), np.arange(SB), indexing='ij')
    return ((5 * t + 3 * b) % 17 - 8) / 4.0


def tables():
    """The bar script's tables, with the one difference the bars never reach: where a ramp's
    (i + 1) mod 256 would wrap to 0 at its segment's last entry (511), the colour map clamps to
    255."""
    out = bars.tables()
    out[512][0][511] = (255, 255, 0)
    out[768][0][511] = (255, 255, 0)
    out[None][0][511] = (0, 255, 255)
    return out


def index(x, n):
    a = abs(x)
    return n - 1 if not a < n - 1 else int(a)


def colour(e):
    return int(e[0]) | int(e[1]) << 8 | int(e[2]) << 16


def cell(v, c):
    single, negative, positive = tables().get(c['colors'], tables()[None])
    n, p = len(single), len(negative)
    if c['map'] == 'window':
        e = c['showMax'] - c['showMin'] or 1.0
        if c['viewMode'] == 1:
            if v <= c['showMin'] or v >= c['showMax']:
                return colour(single[n // 2])
        else:
            if v <= c['showMin']:
                return colour(single[0])
            if v >= c['showMax']:
                return colour(single[n - 1])
        return colour(single[index(n / e * (v - c['showMin']), n)])
    if c['map'] == 'peak':
        big = abs(c['dataMax'] - c['showMax']) or 0.0000001
        small = abs(c['dataMin'] - c['showMin']) or 0.0000001
        centre = 0.0 if c['viewMode'] == 2 else (c['dataMax'] + c['dataMin']) / 2
        if v < c['showMin'] and v < centre:
            return colour(negative[index(p / small * (v - c['showMin']), p)])
        if v > c['showMax'] and v > centre:
            return colour(positive[index(p / big * (v - c['showMax']), p)])
        return colour(negative[0])
    e = c['selectHigh'] - c['selectLow'] or 0.0000001
    a = abs(v)
    if c['map'] == 'absolute':
        if a <= c['selectLow']:
            return colour(single[0])
        if a >= c['selectHigh']:
            return colour(single[n - 1])
        return colour(single[index(n / e * (a - c['selectLow']), n)])
    side = negative if v < 0 else positive
    if a <= c['selectLow']:
        return colour(side[0])
    if a >= c['selectHigh']:
        return colour(side[p - 1])
    return colour(side[index(p / e * (a - c['selectLow']), p)])


BASE = dict(colors=765, viewMode=0, polarity=1, source=0, showMin=-1.0, showMax=1.5, dataMin=-2.0, dataMax=2.5,
            selectLow=0.5, selectHigh=2.0)
# what, map, overrides. The map decides the entry point: window and peak through the window or
# peak choice by viewMode, absolute and polarity through the standard choice by polarityView.
CASES = [
    ('window 765', 'window', {}),
    ('window view mode 1, 256', 'window', dict(colors=256, viewMode=1)),
    ('window 512, equal limits', 'window', dict(colors=512, showMin=0.5, showMax=0.5)),
    ('window summary mean', 'window', dict(source=1)),
    ('window summary minimum 768', 'window', dict(source=2, colors=768)),
    ('peak view mode 2', 'peak', dict(viewMode=2)),
    ('peak mid-range 512', 'peak', dict(viewMode=3, colors=512, dataMin=-3.0, dataMax=1.5)),
    ('peak equal limits 256', 'peak', dict(viewMode=4, colors=256, showMax=2.5, showMin=-2.0)),
    ('absolute 765', 'absolute', dict(polarity=0)),
    ('absolute summary maximum 1024', 'absolute', dict(polarity=0, source=3, colors=1024)),
    ('absolute channel in the summary place', 'absolute', dict(polarity=0, source=0, colors=512)),
    ('polarity 765', 'polarity', {}),
    ('polarity 768 narrow', 'polarity', dict(colors=768, selectLow=1.0, selectHigh=1.0)),
]


def golden(c):
    v = channel()
    mean = summary_mean()
    tables_by_source = {1: mean, 2: mean - 1, 3: mean + 1}
    out = np.full((T, B), -1, dtype=np.int64)
    if c['map'] == 'absolute':
        # Drawn at the summary's size; the channel's own table within the overlap.
        data = v if c['source'] == 0 else tables_by_source[c['source']]
        rows, cols = ST, SB
    elif c['map'] == 'window' and c['source'] in (1, 2, 3):
        data, rows, cols = tables_by_source[c['source']], ST, SB
    else:
        data, rows, cols = v, T, B
    for t in range(rows):
        for b in range(cols):
            out[t, b] = cell(float(data[t, b]), c)
    return out


def main():
    lines = ['// Written by scripts/make_virtual_spectrum_map_goldens.py: cell colours of the one-channel map,',
             '// time point by time point, bands upwards; -1 where no cell is drawn.']
    maps = {'window': 0, 'peak': 1, 'absolute': 2, 'polarity': 3}
    for what, m, over in CASES:
        c = dict(BASE, map=m, **over)
        g = golden(c)
        colours = ', '.join(str(int(x)) for x in g.reshape(-1))
        lines.append('{"%s", %d, %d, %d, %d, %d, %r, %r, %r, %r, %r, %r, {%s}},' % (
            what, maps[m], c['colors'], c['viewMode'], c['polarity'], c['source'], c['showMin'], c['showMax'],
            c['dataMin'], c['dataMax'], c['selectLow'], c['selectHigh'], colours))
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, 'w') as f:
        f.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()
