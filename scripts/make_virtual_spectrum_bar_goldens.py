#!/usr/bin/python3
"""Block colours of the virtual spectrum colour bars, computed with NumPy from the colour map's
formulas (the colour tables are rebuilt here, not read from the C++ colour map).

Run with the system Python (/usr/bin/python3 scripts/make_virtual_spectrum_bar_goldens.py); it
rewrites display/virtual_spectrum/tests/data/BarGoldens.inc, which the bar tests include.

Rules: the block count n is the count rounded up to even, at least 6 (6 for a negative count).
One-sided: block i takes entry (N // n) * i of the one-sided table. Two-sided: half = n // 2,
step P // half; block i <= half takes negative entry step * (half - i), above positive entry
step * (i - half). Indexes are clamped into the table. The tables a colour count selects:
256 grey with black-to-blue / black-to-red; 512 blue-red-yellow with blue-to-green / blue-to-red;
768 three-segment with dark-blue-to-azure / dark-red-to-orange; others four-segment with the
cold / heat ramps of 768 entries.
"""

import os

import numpy as np

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'display', 'virtual_spectrum', 'tests', 'data',
                   'BarGoldens.inc')


def rgb(r, g, b):
    return np.stack([np.asarray(r), np.asarray(g), np.asarray(b)], axis=1).astype(np.int64)


def ramp(n, pieces):
    i = np.arange(n)
    out = np.zeros((n, 3), dtype=np.int64)
    for mask, colour in pieces:
        m = mask(i)
        out[m] = rgb(*[np.broadcast_to(c(i[m]) if callable(c) else c, m.sum()) for c in colour])
    return out


def tables():
    z = 0
    grey = ramp(256, [(lambda i: i >= 0, (lambda i: i, lambda i: i, lambda i: i))])
    red = ramp(256, [(lambda i: i >= 0, (lambda i: i, z, z))])
    blue = ramp(256, [(lambda i: i >= 0, (z, z, lambda i: i))])
    blue_green = ramp(256, [(lambda i: i >= 0, (z, lambda i: i, lambda i: 255 - i))])
    blue_red = ramp(256, [(lambda i: i >= 0, (lambda i: i, z, lambda i: 255 - i))])
    orange = ramp(256, [(lambda i: i <= 190, (lambda i: i + 65, z, z)), (lambda i: i > 190, (255, lambda i: i - 60, z))])
    azure = ramp(256, [(lambda i: i <= 190, (z, z, lambda i: i + 65)), (lambda i: i > 190, (z, lambda i: i - 60, 255))])
    k = lambda i: i + 65
    heat = ramp(768, [(lambda i: k(i) <= 256, (lambda i: np.minimum(k(i), 255), z, z)),
                      (lambda i: (k(i) > 256) & (k(i) <= 512), (255, lambda i: np.minimum(k(i) - 255, 255), z)),
                      (lambda i: k(i) > 512, (255, 255, lambda i: np.minimum(k(i) - 512, 255)))])
    cold = ramp(768, [(lambda i: k(i) <= 256, (z, z, lambda i: np.minimum(k(i), 255))),
                      (lambda i: (k(i) > 256) & (k(i) <= 512), (z, lambda i: np.minimum(k(i) - 255, 255), 255)),
                      (lambda i: k(i) > 512, (255, lambda i: np.minimum(k(i) - 512, 255), 255))])
    t512 = ramp(512, [(lambda i: i <= 254, (lambda i: i, z, lambda i: 255 - i)),
                      (lambda i: i >= 255, (255, lambda i: (i + 1) % 256, z))])
    t768 = ramp(768, [(lambda i: i <= 254, (z, lambda i: i, 255)),
                      (lambda i: (i >= 255) & (i <= 511), (lambda i: (i + 1) % 256, 255, z)),
                      (lambda i: i >= 512, (255, z, lambda i: i % 256))])
    t1024 = ramp(1024, [(lambda i: i <= 254, (z, z, lambda i: i)),
                        (lambda i: (i >= 255) & (i <= 511), (z, lambda i: (i + 1) % 256, 255)),
                        (lambda i: (i >= 512) & (i <= 767), (lambda i: i % 256, 255, z)),
                        (lambda i: i >= 768, (255, z, lambda i: i % 256))])
    return {256: (grey, blue, red), 512: (t512, blue_green, blue_red), 768: (t768, azure, orange),
            None: (t1024, cold, heat)}


def blocks(colour_count, two_sided, count):
    single, negative, positive = tables().get(colour_count, tables()[None])
    n = 6 if count < 0 else max(count + count % 2, 6)
    half = n // 2
    out = []
    for i in range(n):
        if not two_sided:
            e = single[min((len(single) // n) * i, len(single) - 1)]
        elif i <= half:
            e = negative[min((len(negative) // half) * (half - i), len(negative) - 1)]
        else:
            e = positive[min((len(positive) // half) * (i - half), len(positive) - 1)]
        out.append(int(e[0]) | int(e[1]) << 8 | int(e[2]) << 16)
    return out


# what, colour count, polarity view, block count, "pro" bar, view mode.
CASES = [
    ('one-sided 20', 765, 0, 20, False, 0), ('one-sided 7 -> 8', 765, 0, 7, False, 0),
    ('one-sided 3 -> 6', 256, 0, 3, False, 0), ('one-sided -5 -> 6', 512, 0, -5, False, 0),
    ('one-sided 768', 768, 0, 20, False, 0), ('two-sided 20', 765, 1, 20, False, 0),
    ('two-sided 16 gray', 256, 1, 16, False, 0), ('two-sided 512', 512, 1, 12, False, 0),
    ('two-sided 768', 768, 1, 10, False, 0), ('pro window', 765, 1, 20, True, 1),
    ('pro peak', 512, 0, 20, True, 2), ('pro mid-range peak', 1024, 0, 20, True, 5),
]


def main():
    lines = ['// Written by scripts/make_virtual_spectrum_bar_goldens.py: block colours of the colour bars.']
    for what, count, polarity, n, pro, view in CASES:
        two_sided = view > 1 if pro else polarity == 1
        colours = ', '.join('0x%06X' % c for c in blocks(count, two_sided, n))
        lines.append('{"%s", %d, %d, %d, %s, %d, {%s}},' % (what, count, polarity, n, 'true' if pro else 'false', view,
                                                        colours))
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, 'w') as f:
        f.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()
