#!/usr/bin/python3
"""Writes the reference results of the volume processor's tests.

Random marked uint16 volumes (grey in the low 12 bits, a mark code 1..4 in the high 4 bits on
about a fifth of the voxels) go through NumPy / SciPy equivalents of the slice edits, axis
transforms, neighbour means, border extension and two-volume operation. The output is a C++
include of word arrays, volumes in x-major order (z fastest).

    python3 scripts/make_ana_dat_process_goldens.py > anatomy/analysis_data_process/tests/AnaDatProcessGoldens.inc
"""
import numpy as np
from scipy import ndimage

rng = np.random.default_rng(36)


def marked_volume(shape):
    grey = rng.integers(0, 4096, size=shape, dtype=np.uint16)
    marks = rng.integers(1, 5, size=shape, dtype=np.uint16) << 12
    keep = rng.random(shape) < 0.2
    return np.where(keep, grey | marks, grey).astype(np.uint16)


def emit(name, a):
    a = np.asarray(a)
    words = ", ".join(str(int(w)) for w in a.ravel())
    dims = ", ".join(str(d) for d in a.shape)
    print(f"// {name}: {dims}")
    print(f"const WORD {name}[] = {{{words}}};")
    print(f"const INT64 {name}Dims[3] = {{{dims}}};")


def mean_of(grey, kernel, extra_centre):
    """Sum of the kernel neighbourhood plus the centre extra times, over the same count of the
    neighbours inside the volume, floored."""
    g = grey.astype(np.float64)
    ones = np.ones_like(g)
    s = ndimage.correlate(g, kernel, mode="constant", cval=0.0) + extra_centre * g
    c = ndimage.correlate(ones, kernel, mode="constant", cval=0.0) + extra_centre
    return (np.rint(s).astype(np.int64) // np.rint(c).astype(np.int64)).astype(np.uint16)


def cross(n):
    """The lines x - n ... x + n and y - n ... y + n and the shorter z - n ... z + n - 1."""
    k = np.zeros((2 * n + 1,) * 3)
    k[:, n, n] += 1
    k[n, :, n] += 1
    k[n, n, :2 * n] += 1
    return k


def relocate(v, source, destination, axis):
    return np.insert(np.delete(v, source, axis), destination, np.take(v, source, axis), axis)


def exchange(v, a, b, axis):
    order = list(range(v.shape[axis]))
    order[a], order[b] = order[b], order[a]
    return np.take(v, order, axis)


def nearest(mm, corner, space, size):
    i = np.floor((mm - corner) / space + 0.5)
    return np.clip(i, 0, size - 1).astype(np.int64)


def two_volume(a, b, sa, oa, sb, ob, code, weight_a, cut=None):
    wa, wb = weight_a / 200.0, (200.0 - weight_a) / 200.0
    ga = (a & 0x0FFF).astype(np.float64)
    gbv = (b & 0x0FFF).astype(np.float64)
    if cut:
        (alo, ahi), (blo, bhi) = cut
        ga = np.where((ga < alo) | (ga > ahi), 0.0, ga)
        gbv = np.where((gbv < blo) | (gbv > bhi), 0.0, gbv)
    idx = [nearest(np.arange(a.shape[k], dtype=np.float64) * sa[k] + oa[k], ob[k], sb[k], b.shape[k])
           for k in range(3)]
    gb = gbv[np.ix_(*idx)]
    if code == 0:
        r = ga * wa - gb * wb
    elif code == 2:
        r = np.sqrt(ga * wa * (gb * wb))
    else:
        r = ga * wa + gb * wb
    return np.clip(np.trunc(r), 0, 4094).astype(np.uint16)


def main():
    v = marked_volume((5, 6, 7))
    grey = v & 0x0FFF
    print("// Written by scripts/make_ana_dat_process_goldens.py; do not edit.")
    emit("kVolume", v)
    for name, axes in (("kFlipX2Y", (1, 0, 2)), ("kFlipX2Z", (2, 1, 0)), ("kFlipY2Z", (0, 2, 1))):
        emit(name, np.transpose(v, axes))
    for axis, name in enumerate(("X", "Y", "Z")):
        emit(f"kReverse{name}", np.flip(v, axis))
        emit(f"kCut2{name}", np.delete(v, 2, axis))
        emit(f"kRelocate1To4{name}", relocate(v, 1, 4, axis))
        emit(f"kRelocate4To0{name}", relocate(v, 4, 0, axis))
        emit(f"kExchange0And3{name}", exchange(v, 0, 3, axis))
    emit("kCross1", mean_of(grey, cross(1), 1))
    emit("kCross2", mean_of(grey, cross(2), 1))
    emit("kCube1", mean_of(grey, np.ones((3, 3, 3)), 1))
    emit("kCube2", mean_of(grey, np.ones((5, 5, 5)), 1))
    below = mean_of(grey, np.ones((3, 3, 3)), 0)
    emit("kCubeBelow2000", np.where(grey < 2000, below, v).astype(np.uint16))
    emit("kPad", np.pad(v, 2))

    b = marked_volume((4, 5, 6))
    sa, oa = (1.0, 1.2, 0.9), (-2.5, -3.0, -3.1)
    sb, ob = (1.3, 1.1, 1.0), (-2.6, -2.7, -2.9)
    emit("kVolumeB", b)
    emit("kSubtract70", two_volume(v, b, sa, oa, sb, ob, 0, 70.0))
    emit("kAdd70", two_volume(v, b, sa, oa, sb, ob, 1, 70.0))
    emit("kTime70", two_volume(v, b, sa, oa, sb, ob, 2, 70.0))
    emit("kAdd130Cut", two_volume(v, b, sa, oa, sb, ob, 1, 130.0, cut=((1000, 3000), (500, 3500))))


if __name__ == "__main__":
    main()
