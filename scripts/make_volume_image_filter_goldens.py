#!/usr/bin/env python3
"""Goldens of the volume source image filters, restated with NumPy and SciPy.

Writes source/volume_source_image_process/tests/data/filter_goldens.txt: one random image
(slices x X x Y x Z x values, with its origin and per-axis steps) and, for every case, the
operation's name, its settings and the expected values of the whole image afterwards.

    image ns nx ny nz np ox oy oz sx sy sz
    <the input values>
    case <name> key=value ...
    <the expected values>
"""
import os
import sys

import numpy as np
from scipy.ndimage import uniform_filter

NS, NX, NY, NZ, NP = 3, 5, 3, 5, 2
# An origin far from the frame's zero, farther than any voxel from the sphere centre, and
# three different steps: the spherical extremes must come from the grid alone.
ORIGIN = (60.0, 80.0, -70.0)
STEPS = (3.0, 4.0, 5.0)


def highpass(v, a):
    a = max(a, 0)
    out = np.empty_like(v)
    ones = np.ones(v.shape[1:4])
    size = 2 * a + 1
    count = uniform_filter(ones, size=size, mode="constant")
    for s in range(v.shape[0]):
        for p in range(v.shape[4]):
            mean = uniform_filter(v[s, :, :, :, p], size=size, mode="constant") / count
            out[s, :, :, :, p] = 2 * v[s, :, :, :, p] - mean
    return out


def rang100(v):
    out = v.copy()
    for p in range(v.shape[4]):
        vals = v[..., p]
        pos, neg = vals[vals >= 0], vals[vals < 0]
        # Each group's extremes come from its own values.
        pmin, pmax = (pos.min(), pos.max()) if pos.size else (0.0, 0.0)
        nmin, nmax = (neg.min(), neg.max()) if neg.size else (0.0, 0.0)
        o = np.where(vals >= 0,
                     (vals - pmin) * 100.0 / (pmax - pmin) if pmax != pmin else 0.0,
                     (vals - nmin) * 100.0 / (nmax - nmin) if nmax != nmin else 0.0)
        out[..., p] = o
    return out


def positions():
    ix, iy, iz = np.meshgrid(np.arange(NX), np.arange(NY), np.arange(NZ), indexing="ij")
    return (ORIGIN[0] + ix * STEPS[0], ORIGIN[1] + iy * STEPS[1], ORIGIN[2] + iz * STEPS[2], iy)


def centre(mode):
    cx = ORIGIN[0] + (NX - 1) * STEPS[0] / 2
    cz = ORIGIN[2] + (NZ - 1) * STEPS[2] / 2
    cy = {1: ORIGIN[1], 2: 0.0}.get(mode, ORIGIN[1] + (NY - 1) * STEPS[1] / 2)
    return cx, cy, cz


def sphere(v, kind, mode, weight=0.0, test=0, dec=0, inner=0.08, outer=0.61, deep=0.3):
    x, y, z, iy = positions()
    cx, cy, cz = centre(mode)
    d = np.sqrt((x - cx) ** 2 + (y - cy) ** 2 + (z - cz) ** 2)
    dmax, dmin = d.max(), d.min()
    h = (iy * STEPS[1]) / (NY * STEPS[1])
    out = v.copy()
    if kind == "regulate":
        flat = h < deep
        dr = np.where(flat, np.sqrt((x - cx) ** 2 + (z - cz) ** 2), d)
        r = dr / dmax
        zero = ((inner > 0) & (r < inner)) | ((outer > 0) & (r > outer))
        w = r * weight
        with np.errstate(divide="ignore"):
            if dec:
                factor = w
                res = np.where(test, w[None, ..., None] + 0 * v, v * w[None, ..., None])
            else:
                zero = zero | (w <= 0)
                inv = np.where(w > 0, 1.0 / np.where(w > 0, w, 1.0), 0.0)
                res = np.where(test, inv[None, ..., None] + 0 * v, v * inv[None, ..., None])
        out = np.where(zero[None, ..., None], 0.0, res)
    else:
        r = d / dmax
        zero = (inner > r) | (r > outer)
        if kind == "deepcut":
            zero = zero & (h > deep)
        out = np.where(zero[None, ..., None], 0.0, v)
    return out, dmin, dmax


def focal(v, weight, window, squared):
    ns = v.shape[0]
    n = min(max(window, 1), ns)
    mag = np.abs(v).max(axis=(1, 2, 3))  # slices x values
    out = v.copy()
    for s in range(ns):
        m = mag[s:min(s + n, ns)].max(axis=0)
        sl = v[s]
        new = weight * sl * np.abs(sl) / np.where(m > 0, m, 1) if squared else weight * sl / np.where(m > 0, m, 1)
        out[s] = np.where(m > 0, new, sl)
    return out, n


def temporal(v, weight, squared):
    m = np.abs(v).max(axis=0)
    safe = np.where(m > 0, m, 1)
    new = weight * v * np.abs(v) / safe if squared else weight * v / safe
    return np.where(m > 0, new, v)


def values(a):
    return " ".join(repr(float(x)) for x in a.ravel())


def main():
    rng = np.random.default_rng(20250101)
    v = rng.uniform(-1.0, 1.0, size=(NS, NX, NY, NZ, NP))
    v[1, 2, 1, 3, 1] = 0.0  # a zero the inversion keeps
    lines = ["image %d %d %d %d %d %r %r %r %r %r %r" % (NS, NX, NY, NZ, NP, *ORIGIN, *STEPS), values(v)]

    def case(name, out, **keys):
        lines.append("case " + name + "".join(" %s=%r" % kv for kv in keys.items()))
        lines.append(values(out))

    for a in (1, 2, 0, -1, 40):
        case("highpass", highpass(v, a), range=a)
    case("rang100", rang100(v))
    case("dcoffset", v - v.mean(axis=(0, 1, 2, 3)))
    inv = v.copy()
    k = inv[..., 1]
    inv[..., 1] = np.where(k != 0, 1.0 / np.where(k != 0, k, 1.0), 0.0)
    case("inverse", inv, k=1)
    off = v.copy()
    off[..., 0] = v[..., 0] - v[..., 1]
    case("noiseoffset", off, k=1)
    for mode in (0, 1, 2):
        for dec in (0, 1):
            for test in (0, 1):
                out, dmin, dmax = sphere(v, "regulate", mode, weight=2.0, test=test, dec=dec)
                case("regulate", out, mode=mode, dec=dec, test=test, weight=2.0, inner=0.08, outer=0.61,
                     deep=0.3, dmin=dmin, dmax=dmax)
    out, dmin, dmax = sphere(v, "regulate", 0, weight=1.0, inner=0.0, outer=0.0, deep=0.0)
    case("regulate", out, mode=0, dec=0, test=0, weight=1.0, inner=0.0, outer=0.0, deep=0.0, dmin=dmin, dmax=dmax)
    # From the frame's zero every voxel lies beyond the outer cut: without cuts the weights show.
    out, dmin, dmax = sphere(v, "regulate", 2, weight=1.0, test=1, dec=1, inner=0.0, outer=0.0, deep=0.0)
    case("regulate", out, mode=2, dec=1, test=1, weight=1.0, inner=0.0, outer=0.0, deep=0.0, dmin=dmin, dmax=dmax)
    for mode in (0, 1, 2):
        out, dmin, dmax = sphere(v, "cut", mode)
        case("cut", out, mode=mode, inner=0.08, outer=0.61, deep=0.3, dmin=dmin, dmax=dmax)
    out, dmin, dmax = sphere(v, "cut", 0, inner=0.0, outer=0.0)
    case("cut", out, mode=0, inner=0.0, outer=0.0, deep=0.3, dmin=dmin, dmax=dmax)
    for deep in (0.3, 1.0):
        out, dmin, dmax = sphere(v, "deepcut", 0, deep=deep)
        case("deepcut", out, mode=0, inner=0.08, outer=0.61, deep=deep, dmin=dmin, dmax=dmax)
    for squared in (1, 0):
        for window in (2, 0, 10):
            out, n = focal(v, 1.5, window, squared)
            case("focal", out, squared=squared, weight=1.5, window=window, used=n)
        for weight in (1.0, 2.5):
            case("temporal", temporal(v, weight, squared), squared=squared, weight=weight)

    here = os.path.dirname(os.path.abspath(__file__))
    target = os.path.join(here, "..", "source", "volume_source_image_process", "tests", "data", "filter_goldens.txt")
    with open(sys.argv[1] if len(sys.argv) > 1 else target, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
