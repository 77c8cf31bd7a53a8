#!/usr/bin/env python3
"""Goldens of the point set's 3D region growing and directional layer marks, computed with
NumPy and scipy.ndimage (independent of the C++ code):

- growth: the 6-connected components (scipy.ndimage.label, face connectivity) of the voxels a
  growth may take (unmarked, grey not 0, grey in the window) together with the voxels that
  spread the mark; every takeable voxel of a component that holds a spreading voxel gets the
  mark;
- layers: along every scan line of a side, the running count (numpy.cumsum) of qualifying
  voxels decides which voxels the walk reaches.

Volumes: a smooth random field with air, a few Mk1 and Mk2 voxels (non-cubic, so axis mix-ups
show), and a thin serpentine path that winds back on itself along every axis.

Writes anatomy/segmentation/tests/data/p17eng3/Mark3DGoldens.inc."""
import os

import numpy as np
from scipy import ndimage

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'anatomy', 'segmentation', 'tests', 'data',
                   'p17eng3', 'Mark3DGoldens.inc')

MK1, MK2, MK4 = 0x1000, 0x2000, 0x4000
FACES = ndimage.generate_binary_structure(3, 1)


def field_volume():
    rng = np.random.default_rng(20240117)
    nx, ny, nz = 13, 11, 9
    noise = rng.normal(size=(nx, ny, nz))
    smooth = ndimage.gaussian_filter(noise, 1.2, mode='wrap')
    smooth = (smooth - smooth.min()) / (smooth.max() - smooth.min())
    g = np.round(smooth * 180).astype(np.int64) + 10
    g[rng.random(size=g.shape) < 0.08] = 0  # scattered air
    g[:, :2, :] = np.where(rng.random(size=(nx, 2, nz)) < 0.5, 0, g[:, :2, :])
    w = g.astype(np.uint16)
    pick = rng.random(size=g.shape)
    w[(pick < 0.02) & (g > 0)] |= MK1
    w[(pick > 0.985) & (g > 0)] |= MK2
    w[0, 5, 4] = MK1 | w[0, 5, 4] & 0xFFF  # a mark on a face, which must pass on
    w[3, 3, 3] = MK2  # a bare mark without grey
    return w, (40, 150)


def snake_volume():
    # A one-voxel path through a 9^3 cube: rows along z joined at alternate ends, rows along y
    # joined likewise, layers along x joined likewise. Grey 100 on the path, 30 off it, air
    # off the path.
    n = 9
    g = np.full((n, n, n), 30, dtype=np.int64)
    path = []
    for x in range(0, n, 2):
        ys = list(range(0, n, 2))
        if (x // 2) % 2:
            ys.reverse()
        for yi, y in enumerate(ys):
            zs = list(range(n)) if (yi + x // 2) % 2 == 0 else list(range(n - 1, -1, -1))
            for z in zs:
                path.append((x, y, z))
            if yi + 1 < len(ys):
                step = 1 if ys[yi + 1] > y else -1
                path.append((x, y + step, zs[-1]))
        if x + 2 < n:
            path.append((x + 1, ys[-1], path[-1][2]))
    for p in path:
        g[p] = 100
    for a, b in zip(path, path[1:]):
        assert sum(abs(p - q) for p, q in zip(a, b)) == 1, (a, b)
    assert len(set(path)) == len(path)
    g[1, 1, 1] = g[7, 3, 5] = 0
    w = g.astype(np.uint16)
    w[path[-1]] |= MK1  # the growth starts at the path's far end
    return w, (20, 200), path


def grey(w):
    return (w & 0xFFF).astype(np.int64)


def mark(w):
    return (w & 0xF000).astype(np.int64)


def grow(w, code, low, high, spreads, box=None):
    w = w.copy()
    g, m = grey(w), mark(w)
    takeable = (m == 0) & (g != 0) & (g >= low) & (g <= high)
    carrier = (m == code) & spreads
    inside = np.zeros(w.shape, bool)
    if box is None:
        inside[:] = True
    else:
        inside[box] = True
    lab, _ = ndimage.label((takeable | carrier) & inside, structure=FACES)
    ids = np.unique(lab[carrier & inside])
    ids = ids[ids != 0]
    grown = np.isin(lab, ids) & takeable
    w[grown] |= code
    return w, int(grown.sum())


SIDES = {'left': (0, True), 'right': (0, False), 'back': (2, True), 'front': (2, False), 'bottom': (1, True),
         'top': (1, False)}
ALL_MK1 = ['left', 'right', 'front', 'back', 'top', 'bottom']
ALL_SIX = ['back', 'bottom', 'front', 'left', 'right', 'top']


def oriented(a, side):
    axis, up = SIDES[side]
    a = np.moveaxis(a, axis, 0)
    return a if up else a[::-1]


def mark_layer(w, side, code, limit, visible, window):
    w = w.copy()
    v = oriented(w, side)  # a view: writes go to w
    g = grey(v)
    q = v != 0
    if visible:
        q &= (g >= window[0]) & (g <= window[1])
    reached = q if limit is None else q & (np.cumsum(q, axis=0) <= limit)
    v[reached & (mark(v) == 0)] |= code
    return w


def clean_layer(w, side, clean, limit, window):
    w = w.copy()
    v = oriented(w, side)
    g = grey(v)
    counted = g >= window[0]
    if clean:
        counted &= mark(v) == clean
    before = np.cumsum(counted, axis=0) - counted
    walked = before < limit
    unmark = walked & ((g < window[0]) | counted if clean else (g < window[0]))
    v[unmark] &= 0x0FFF
    return w


def changes(before, after):
    b, a = before.ravel(), after.ravel()
    idx = np.nonzero(b != a)[0]
    return [(int(i), int(a[i])) for i in idx]


def main():
    field, field_window = field_volume()
    snake, snake_window, path = snake_volume()
    volumes = [(field, field_window), (snake, snake_window)]
    cases = []  # (op, volume, args, settings, result, words after)

    def add(op, vol, args, after, result=1, settings=(1, 0, 1)):
        cases.append((op, vol, list(args), list(settings), result, after))

    gf, mf = grey(field), mark(field)
    # Two-pass growth of Mk1 from the Mk1 voxels of tissue in the window.
    for lo, hi in [(60, 140), (0, 4095), (100, 101)]:
        after, _ = grow(field, MK1, lo, hi, (gf != 0) & (gf >= lo) & (gf <= hi))
        add('aggregatePtsMk1', 0, [lo, hi], after)
    gs = grey(snake)
    after, n = grow(snake, MK1, 50, 150, (gs != 0) & (gs >= 50) & (gs <= 150))
    assert n == len(path) - 1, n
    add('aggregatePtsMk1', 1, [50, 150], after)
    # Growth from every voxel that carries the mark, of any grey.
    for code, lo, hi in [(MK1, 60, 140), (MK2, 0, 120), (MK1, 0, 4095)]:
        after, n = grow(field, code, lo, hi, np.ones(field.shape, bool))
        add('markMarkedQaulifyNeighbor3D', 0, [code, lo, hi], after, n)
    after, n = grow(snake, MK1, 50, 150, np.ones(snake.shape, bool))
    add('markMarkedQaulifyNeighbor3D', 1, [MK1, 50, 150], after, n)
    # Growth from the voxels that carry the mark with grey in the window.
    for code, lo, hi in [(MK1, 60, 140), (MK2, 0, 120)]:
        after, _ = grow(field, code, lo, hi, (gf >= lo) & (gf <= hi))
        add('marksMatchNeighbors3D', 0, [lo, hi, code], after)
    # Growth from a seed inside a cube given with exclusive ends, partly outside the volume.
    for cube, seed, lo, hi in [((-3, 9, 2, 40, 1, 7), (4, 5, 3), 50, 160), ((0, 13, 0, 11, 0, 9), (6, 6, 6), 20, 190),
                               ((5, 6, 0, 11, 0, 9), (5, 7, 4), 10, 200)]:
        w = field.copy()
        s = tuple(seed)
        assert lo <= grey(w[s]) <= hi and grey(w[s]) != 0 and mark(w[s]) == 0, (seed, w[s])
        w[s] |= MK1
        box = tuple(slice(max(a, 0), min(b, n)) for a, b, n in zip(cube[0::2], cube[1::2], w.shape))
        after, _ = grow(w, MK1, lo, hi, np.ones(w.shape, bool), box)
        add('cubeFindConnectMk1', 0, list(cube) + list(seed) + [lo, hi], after)
    # Mk1 layers of single sides and of all six, settings (layers, all, visible).
    sides = {'left': 'markLeftLayerMk1', 'right': 'markRightLayerMk1', 'front': 'markFrontLayerMk1',
             'back': 'markBackLayerMk1', 'top': 'markTopLayerMk1', 'bottom': 'markBottomLayerMk1'}
    for side, op in sides.items():
        add(op, 0, [], mark_layer(field, side, MK1, 2, True, field_window), settings=(2, 0, 1))
    for layers, every, visible in [(1, 0, 1), (3, 0, 0), (0, 0, 1), (2, 1, 1)]:
        w = field.copy()
        limit = None if every else max(layers, 1)
        for side in ALL_MK1:
            w = mark_layer(w, side, MK1, limit, bool(visible), field_window)
        add('markAllDirectionLayerMk1', 0, [], w, settings=(layers, every, visible))
    for count, visible in [(2, True), (0, False), (-1, True)]:
        w = field.copy()
        limit = None if count < 0 else max(count, 1)
        for side in ALL_SIX:
            w = mark_layer(w, side, MK2, limit, visible, field_window)
        add('markAllDirectionLayerMk2', 0, [count, int(visible)], w)
    # Cleaning from the six faces, on the field after its Mk1 layers were marked three deep.
    layered = field.copy()
    for side in ALL_MK1:
        layered = mark_layer(layered, side, MK1, 3, True, field_window)
    # A narrower display window, so that many marked voxels are darker than its minimum.
    clean_window = (90, 150)
    volumes.append((layered, clean_window))
    for count in [1, 2, 0]:
        w = layered.copy()
        for side in ALL_SIX:
            w = clean_layer(w, side, MK1, max(count, 1), clean_window)
        add('cleanAllDirectionLayerMk1', 2, [count, 0], w)
    for count in [2, 1]:
        w = layered.copy()
        for side in ALL_SIX:
            w = clean_layer(w, side, 0, max(count, 1), clean_window)
        add('cleanAllDirectionLayerMk2', 2, [count, 0], w)

    with open(OUT, 'w') as f:
        f.write('// Written by scripts/make_segmentation_mark3d_goldens.py; do not edit.\n')
        f.write('namespace mark3dgoldens {\n')
        f.write('inline const std::vector<Volume> kVolumes = {\n')
        for w, (lo, hi) in volumes:
            nx, ny, nz = w.shape
            f.write('    {%d, %d, %d, %d, %d, {%s}},\n' % (nx, ny, nz, lo, hi, ', '.join(str(int(v)) for v in w.ravel())))
        f.write('};\n')
        f.write('inline const std::vector<Case> kCases = {\n')
        for op, vol, args, settings, result, after in cases:
            ch = changes(volumes[vol][0], after)
            f.write('    {"%s", %d, {%s}, {%s}, %d, {%s}},\n' % (
                op, vol, ', '.join(map(str, args)), ', '.join(map(str, settings)), result,
                ', '.join('{%d, %d}' % c for c in ch)))
        f.write('};\n')
        f.write('}  // namespace mark3dgoldens\n')


if __name__ == '__main__':
    main()
