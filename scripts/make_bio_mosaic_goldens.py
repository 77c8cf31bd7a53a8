#!/usr/bin/python3
"""Goldens of the bio-image renderer's full-screen mosaic, made with NumPy.

A small random bio-image (5 x 4 x 6 words, 24-bit values with mark bytes) is shown as a mosaic
of consecutive slices of one plane. Each tile is the plane's slice of the word grid (z fastest),
coloured by the mosaic's own level-and-gain mapping, laid out bottom row first, turned top row
first for the screen and enlarged with np.repeat; tiles sit columns across and rows down from
the mosaic origin, a gap apart. For every screen pixel of the window this gives the colour
source (grey table, mark table, direct grey, or the background) and the table index.

Writes display/bio_render/tests/BioRenderMosaic.inc.
"""
import numpy as np
from pathlib import Path

X, Y, Z = 5, 4, 6
rng = np.random.default_rng(53104)
values = rng.integers(0, 2000, size=(X, Y, Z), dtype=np.int64)
tops = rng.choice([0x00, 0x10, 0x20, 0x30, 0x40, 0xFF, 0x50], size=(X, Y, Z))
words = (tops.astype(np.uint64) << 24) | values.astype(np.uint64)

DISPLAY_MIN, DISPLAY_MAX, DATA_MIN, DATA_MAX = 300, 1500, 5, 1990
LEVEL, GAIN = -30, 150.0
GAP = 2

BACKGROUND, GREY, MARK1, MARK2, MARK3, MARK4, FF, DIRECT = -1, 1, 2, 3, 4, 5, 6, 7


def tile_words(plane, s):
    """Words of a tile, indexed [j, i] (j the row from the bottom)."""
    if plane == 10:
        return words[:, :, s].T          # (x, y) -> [y, x]
    if plane == 11:
        return words[s, :, :]            # (z, y) -> [y, z]
    return words[:, s, :].T              # (x, z) -> [z, x]


def colour(tile, kind, low_cut):
    v = (tile & 0xFFFFFF).astype(np.int64)
    top = (tile >> 24).astype(np.int64)
    if kind in (0, 1, 2, 3):
        levels = 256 * (kind + 1)
        s = np.float32(GAIN / 50) / np.float32((DISPLAY_MAX - DISPLAY_MIN) / levels)
        o = np.float32(LEVEL) - np.float32(DISPLAY_MIN) * s
        g = v.astype(np.float32) * s + o
        n = np.clip(np.trunc(g), 0, levels - 1).astype(np.int64)
        src = np.full(v.shape, GREY)
        if kind == 0:
            for m in range(1, 5):
                src[top == (m << 4)] = GREY + m
            src[top == 0xFF] = FF
        return src, n
    lo, hi = max(DISPLAY_MIN, DATA_MIN), min(DATA_MAX, DISPLAY_MAX)
    # The value is held inside the window [lo, hi] before it is measured from lo.
    d = np.clip(v, lo, hi) - lo
    m = np.trunc(d.astype(np.float64) * GAIN / 50)
    m = np.where((m < lo) & bool(low_cut), m, m + LEVEL)
    return np.full(v.shape, DIRECT), np.clip(m, 0, 255).astype(np.int64)


def mosaic(plane, kind, low_cut, first, columns, rows, zoom, left, top, width, height):
    n = {10: Z, 11: X, 12: Y}[plane]
    src = np.full((height, width), BACKGROUND, dtype=np.int64)
    val = np.zeros((height, width), dtype=np.int64)
    for r in range(rows):
        for c in range(columns):
            k = c + r * columns
            if first + k >= n:
                break
            s_, v_ = colour(tile_words(plane, first + k), kind, low_cut)
            # bottom row first -> top row first, then enlarged
            s_ = np.repeat(np.repeat(np.flipud(s_), zoom, axis=0), zoom, axis=1)
            v_ = np.repeat(np.repeat(np.flipud(v_), zoom, axis=0), zoom, axis=1)
            th, tw = s_.shape
            x, y = left + c * (tw + GAP), top + r * (th + GAP)
            src[y:y + th, x:x + tw] = s_
            val[y:y + th, x:x + tw] = v_
    return src, val


CASES = [
    # plane, kind, low cut, first, columns, rows, zoom, left, top
    (10, 0, 0, 1, 3, 2, 2, 3, 4),
    (11, 1, 0, 0, 2, 2, 3, 1, 2),
    (12, 4, 0, 1, 2, 2, 2, 0, 0),
    (12, 4, 1, 1, 2, 2, 2, 0, 0),
    (10, 0, 0, 4, 2, 2, 1, 5, 5),   # runs out of slices in the second row
]
W, H = 48, 40


def arr(name, a):
    return f'const int {name}[] = {{{", ".join(str(int(x)) for x in a.ravel())}}};'


def main():
    out = ['// Made by scripts/make_bio_mosaic_goldens.py; do not edit.',
           f'constexpr int kMosX = {X}, kMosY = {Y}, kMosZ = {Z};',
           f'constexpr long long kMosDisplayMin = {DISPLAY_MIN}, kMosDisplayMax = {DISPLAY_MAX};',
           f'constexpr long long kMosDataMin = {DATA_MIN}, kMosDataMax = {DATA_MAX}, kMosLevel = {LEVEL};',
           f'constexpr double kMosGain = {GAIN!r};',
           f'constexpr int kMosWidth = {W}, kMosHeight = {H};',
           f'const unsigned kMosWords[] = {{{", ".join(str(int(w)) for w in words.ravel())}}};']
    rows = []
    for i, (plane, kind, low_cut, first, columns, nrows, zoom, left, top) in enumerate(CASES):
        s, v = mosaic(plane, kind, low_cut, first, columns, nrows, zoom, left, top, W, H)
        out.append(arr(f'kMosSource{i}', s))
        out.append(arr(f'kMosValue{i}', v))
        rows.append(f'{{{plane}, {kind}, {low_cut}, {first}, {columns}, {nrows}, {zoom}, {left}, {top}, '
                    f'kMosSource{i}, kMosValue{i}}}')
    out.append('const GoldMosaic kMosCases[] = {' + ', '.join(rows) + '};')
    Path(__file__).resolve().parent.parent.joinpath('display/bio_render/tests/BioRenderMosaic.inc').write_text(
        '\n'.join(out) + '\n')


if __name__ == '__main__':
    main()
