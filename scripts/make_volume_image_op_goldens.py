#!/usr/bin/env python3
"""Expected results of the volume source image operations on random images, computed with
NumPy/SciPy independently of the C++ code: axis exchanges and mirrorings (swapaxes / flip), the
nine doublings (their formulas, vectorised), resampling to equal steps (nearest-lower mapping),
the normalisations, the region statistics and a greedy peak search (maximum over slices, stable
sort reversed so that the voxel visited last wins a tie, separation strictly greater than d).

Output: source/volume_source_image/tests/data/volume_image_ops.bin, a list of named blocks:
name (32 bytes, NUL padded ASCII), count (int64 little-endian), count doubles (little-endian).
Image arrays are in the image's own layout (slice, x, y, z, value).

Run: python3 scripts/make_volume_image_op_goldens.py
"""
import os
import struct

import numpy as np
from scipy import ndimage  # noqa: F401  (SciPy installed alongside; uniform_filter used elsewhere)

OUT = os.path.join(os.path.dirname(__file__), "..", "source", "volume_source_image", "tests", "data",
                   "volume_image_ops.bin")
blocks = []


def put(name, values):
    arr = np.asarray(values, dtype="<f8").ravel()
    assert len(name) < 32
    blocks.append(name.encode("ascii").ljust(32, b"\0") + struct.pack("<q", arr.size) + arr.tobytes())


def put_image(prefix, a, steps=None, origin=None):
    t, nx, ny, nz, p = a.shape
    put(prefix + ".size", [t, nx, ny, nz, p])
    put(prefix + ".data", a)
    if steps is not None:
        put(prefix + ".steps", steps)
    if origin is not None:
        put(prefix + ".origin", origin)


rng = np.random.default_rng(20261229)

# ---- grid operations ----
A = rng.normal(size=(3, 5, 4, 6, 2))
stepsA = [2.0, 3.0, 4.0]
originA = [-10.0, -20.0, -30.0]
put_image("A", A, stepsA, originA)
put_image("flipX2Y", np.swapaxes(A, 1, 2))
put_image("flipX2Z", np.swapaxes(A, 1, 3))
put_image("flipY2Z", np.swapaxes(A, 2, 3))
put_image("reverseX", np.flip(A, 1))
put_image("reverseY", np.flip(A, 2))
put_image("reverseZ", np.flip(A, 3))


def double(a, axis, rule):
    v = np.moveaxis(a, axis, -1)
    z = np.zeros(v.shape[:-1] + (1,))
    nxt = np.concatenate([v[..., 1:], z], axis=-1)            # v[i+1], 0 beyond the end
    nxt2 = np.concatenate([v[..., 2:], z, z], axis=-1)[..., :v.shape[-1]]
    back = np.concatenate([z, v[..., 1:] - v[..., :-1]], axis=-1)   # v[i]-v[i-1], 0 at i=0
    fwd = nxt - nxt2
    fwd[..., v.shape[-1] - 2:] = 0                             # 0 when i+2 >= n
    if rule == 0:
        mid = 0.5 * v + 0.5 * nxt
    else:
        if rule == 2:
            back = np.maximum(back, 0)
            fwd = np.maximum(fwd, 0)
        mid = 0.5 * (v + nxt) + 0.5 * back + 0.5 * fwd
    out = np.stack([v, mid], axis=-1).reshape(v.shape[:-1] + (2 * v.shape[-1],))
    return np.moveaxis(out, -1, axis)


names = {0: "double01", 1: "double02", 2: "double02positive"}
for rule, base in names.items():
    for axis, letter in ((1, "X"), (2, "Y"), (3, "Z")):
        put_image(f"{base}{letter}", double(A, axis, rule))

# Resampling to equal steps: steps 2, 3, 5.
B = rng.normal(size=(2, 4, 3, 2, 2))
stepsB = [2.0, 3.0, 5.0]
originB = [-4.0, 5.0, 6.0]
put_image("B", B, stepsB, originB)
s = min(stepsB)
dims = B.shape[1:4]
new = [int(np.trunc(n * st / s + 2)) for n, st in zip(dims, stepsB)]
offset = [(m * s - n * st) / 2 for m, n, st in zip(new, dims, stepsB)]
maps = []
for m, n, st, o in zip(new, dims, stepsB, offset):
    pos = np.arange(m) * s
    old = np.trunc((pos - o) / st)
    ok = (pos >= o) & (pos <= o + n * st) & (old >= 0) & (old < n)
    maps.append(np.where(ok, old, -1).astype(int))
R = np.zeros((B.shape[0], *new, B.shape[4]))
for i, oi in enumerate(maps[0]):
    for j, oj in enumerate(maps[1]):
        for k, ok_ in enumerate(maps[2]):
            if oi >= 0 and oj >= 0 and ok_ >= 0:
                R[:, i, j, k, :] = B[:, oi, oj, ok_, :]
put_image("spatial3D", R, [s, s, s], [o0 - d for o0, d in zip(originB, offset)])

# ---- normalisations ----
C = rng.normal(size=(3, 3, 2, 4, 3)) * np.array([5.0, 2000.0, 0.01])
C[..., 1] += 1000.0  # second component far from zero: its mid-range is about 1000
put_image("C", C)
mx = np.abs(C).max(axis=(0, 1, 2, 3))
put_image("rng100abs", C * (100 / mx))
put("rng100abs.max", mx)
lo = C.min(axis=(0, 1, 2, 3))
hi = C.max(axis=(0, 1, 2, 3))
mid = (lo + hi) / 2
put_image("midminus", C - mid)
# The display range of the first shown component, which the test sets to 1.
put("midminus.show1", [hi[1] - mid[1], lo[1] - mid[1]])
divisors = np.array([2.0, 0.0, 4.0])
an = C.copy()
an[0] /= 2.0
an[1] = 0.0  # slice 2 is the skipped one
put("acum.divisors", divisors)
put_image("acumNml.skip2", an)
divX = np.array([0.5, -1.0, 3.0])
ax = C.copy()
ax[0] /= 0.5
ax[1] = 0.0
ax[2] /= 3.0
put("acumX.divisors", divX)
put_image("acumNmlX", ax)

# ---- region statistics ----
flat = C.reshape(-1, C.shape[4])
stats = []
for p in range(flat.shape[1]):
    v = flat[:, p]
    pos = v[v >= 0]
    neg = v[v < 0]
    first = v[0]
    pmin = min(first, pos.min()) if pos.size else first
    pmax = max(first, pos.max()) if pos.size else first
    nmin = min(first, neg.min()) if neg.size else first
    nmax = max(first, neg.max()) if neg.size else first
    stats.append([pmin, pmax, pmax - pmin, pos.size, nmin, nmax, nmax - nmin, neg.size])
put("param", stats)  # per component: posMin posMax posRange posCount negMin negMax negRange negCount
# getSamAnalyze on slice 1, shown component 0, cuts 1 and -1, steps 2, 3, 4.
sl = C[1, ..., 0].ravel()
pv = sl[sl > 1.0]
nv = sl[(sl <= 1.0) & (sl < -1.0)]
vol = (2 * 0.5) * (3 * 0.5) * (4 * 0.5)
put("analyze", [pv.size, pv.sum(), pv.sum() / pv.size, pv.size * vol,
                nv.size, nv.sum(), nv.sum() / nv.size, nv.size * vol])

# ---- peak search ----
# Values on a coarse lattice, so that ties occur and the last-visited rule is exercised.
P = np.round(rng.normal(size=(4, 6, 5, 7, 3)) * 2) / 2
stepsP = [2.0, 2.5, 3.0]
originP = [-6.0, -5.0, -9.0]
latency = [-50.0, 150.0]
put_image("P", P, stepsP, originP)
put("P.latency", latency)
N = 5
SEP = 5.0
EPS = np.finfo(float).eps


def greedy(img, kind, thresholds, first, end):
    t_total, nx, ny, nz, nc = img.shape
    out = np.zeros((nc, N, 6))
    for c in range(nc):
        v = img[first:end, ..., c].reshape(end - first, -1)  # slices x voxels
        if kind == 0:
            ok = v >= 0
            if thresholds is not None:
                ok &= v >= thresholds[c]
            s = np.where(ok, v, -np.inf)
        elif kind == 1:
            ok = v <= 0
            if thresholds is not None:
                ok &= v <= thresholds[c]
            s = np.where(ok, -v, -np.inf)
        else:
            ok = np.ones_like(v, dtype=bool)
            if thresholds is not None:
                ok &= np.abs(v) >= abs(thresholds[c])
            s = np.where(ok, np.abs(v), -np.inf)
        # Maximum over slices, the latest slice winning a tie.
        rev = s[::-1]
        last = (end - first - 1) - np.argmax(rev, axis=0)
        proj = s.max(axis=0)
        valid = np.isfinite(proj)
        value = v[last, np.arange(v.shape[1])]
        # Strongest first; among equals the voxel visited last first (stable sort of the reversed order).
        idx = np.arange(v.shape[1])[::-1]
        order = idx[np.argsort(-proj[::-1], kind="stable")]
        found = []
        for vox in order:
            if not valid[vox] or len(found) == N:
                break
            g = np.array(np.unravel_index(vox, (nx, ny, nz)))
            if any(np.sqrt((((g - np.array(f[1:4])) * stepsP) ** 2).sum()) <= SEP for f in found):
                continue
            if kind == 2 and not abs(value[vox]) > EPS:
                break
            lat = latency[0] + (latency[1] - latency[0]) / t_total * (first + last[vox])
            found.append([1, *g, value[vox], lat])
        for m, f in enumerate(found):
            out[c, m] = f
    return out


thr = [0.6, -0.4, 1.2]
for kind, name in ((0, "active"), (1, "suppression"), (2, "both")):
    put(f"peaks.{name}.all", greedy(P, kind, None, 0, P.shape[0]))
    put(f"peaks.{name}.thr", greedy(P, kind, thr, 0, P.shape[0]))
    put(f"peaks.{name}.slice2", greedy(P, kind, None, 2, 3))
put("peaks.thresholds", thr)

os.makedirs(os.path.dirname(OUT), exist_ok=True)
with open(OUT, "wb") as f:
    f.write(b"".join(blocks))
print(OUT, len(blocks), "blocks")
