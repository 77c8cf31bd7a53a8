#!/usr/bin/python3
"""NumPy goldens of the Direct3D volume renderer's normal rules on a random 8^3 volume.

The volume: grey levels 0..4095 with a mark nibble 0..4 in the high four bits (seed 57140),
voxel (x, y, z) at (x * 8 + y) * 8 + z, voxel sizes 2, 0.5, 1.25, normal scale 0.5. For every
inner voxel (1..6 on each axis, x slowest):
  - the fast gradient: per axis the scale times the five differences (lower minus upper
    neighbour) on the axis line and the four lines beside it; z is not negated;
  - the boundary-aware gradient: the fast gradient plus |boundary| * scale on each axis whose
    lower or upper neighbour lies below the grey window's low limit;
  - the mark-aware gradient for a table of settings (mark rule, clamp, divide by the voxel
    size, normalise, substitute grey), with its result (0 for a zero vector to normalise);
  - the six face and eight corner vectors of the cell tables with the centre grey level.
And the border gradient of every voxel of a random 5 x 4 x 3 block, neighbours outside 0.

Writes render3d/mri_render_3d_volume_d3d/tests/data/VlmRndMNormalGoldens.inc.
"""

import os

import numpy as np

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
out = os.path.join(root, "render3d", "mri_render_3d_volume_d3d", "tests", "data", "VlmRndMNormalGoldens.inc")

N = 8
S = 0.5
SIZES = np.array([2.0, 0.5, 1.25])
LOW4PTS = 1500
BOUNDARY = -7
NB_LOW, NB_HIGH = 1000, 3000
# mark rule, clamp, divide, normalise, substitute grey
NB_CASES = [
    (0, 0, 0, 0, 0),
    (0, 1, 1, 1, 0),
    (1, 0, 0, 1, 500),
    (1, 1, 1, 0, 2500),
    (2, 0, 0, 0, 0),
    (2, 1, 1, 1, 0),
]

rng = np.random.default_rng(57140)
grey = rng.integers(0, 4096, size=(N, N, N))
marks = rng.integers(0, 5, size=(N, N, N))
words = (grey | (marks << 12)).astype(np.uint16)

C = [(0, 0), (-1, 0), (1, 0), (0, -1), (0, 1)]


def gradient(v, x, y, z, s):
    """The fifteen differences summed per axis, each times s."""
    n = np.zeros(3)
    for a, b in C:
        n[0] += (v[x - 1, y + a, z + b] - v[x + 1, y + a, z + b]) * s
        n[1] += (v[x + a, y - 1, z + b] - v[x + a, y + 1, z + b]) * s
        n[2] += (v[x + a, y + b, z - 1] - v[x + a, y + b, z + 1]) * s
    return n


def mark_values(rule, clamp, substitute):
    g = (words & 0x0FFF).astype(np.int64)
    mark1 = (words & 0xF000) == 0x1000
    if rule == 0:
        v = np.where(mark1 & (g >= NB_LOW), g, substitute)
    elif rule == 1:
        v = np.where(mark1 & (g >= NB_LOW) & (g <= NB_HIGH), g, substitute)
    else:
        v = g
    if clamp:
        v = np.where(v > NB_LOW, np.minimum(v, NB_HIGH), v)
    return v.astype(np.float64)


inner = [(x, y, z) for x in range(1, N - 1) for y in range(1, N - 1) for z in range(1, N - 1)]
g = (words & 0x0FFF).astype(np.float64)

fast, four, six, eight = [], [], [], []
for x, y, z in inner:
    n = gradient(g, x, y, z, S)
    fast.append(n)
    m = n.copy()
    for a, (lo, hi) in enumerate([(g[x - 1, y, z], g[x + 1, y, z]), (g[x, y - 1, z], g[x, y + 1, z]),
                                  (g[x, y, z - 1], g[x, y, z + 1])]):
        if lo < LOW4PTS or hi < LOW4PTS:
            m[a] += abs(BOUNDARY) * S
    four.append(m)
    c = g[x, y, z]
    X0, X1 = g[x - 1, y, z], g[x + 1, y, z]
    Y0, Y1 = g[x, y - 1, z], g[x, y + 1, z]
    Z0, Z1 = g[x, y, z - 1], g[x, y, z + 1]
    faces = [
        (X0 - c, Y0 - Y1, Z0 - Z1),
        (c - X1, Y0 - Y1, Z0 - Z1),
        (X0 - X1, c - Y1, Z0 - Z1),
        (X0 - X1, Y1 - c, Z0 - Z1),
        (X0 - X1, Y0 - Y1, Z0 - c),
        (X0 - X1, Y0 - Y1, c - Z1),
    ]
    six.append(np.array(faces) * S)
    A, B, Cc, D = g[x - 1, y, z], g[x, y - 1, z], g[x, y, z - 1], g[x, y + 1, z]
    E, F, G = g[x - 1, y + 1, z], g[x, y + 1, z - 1], g[x, y, z + 1]
    corners = [
        (A - c, B - c, Cc - c),
        (c - A, B - c, Cc - c),
        (A - c, c - D, F - c),
        (c - E, c - D, F - c),
        (A - c, B - c, c - G),
        (c - A, B - c, c - Cc),
        (A - c, c - D, c - F),
        (c - E, c - D, c - F),
    ]
    eight.append(np.array(corners) * S)

nb, nb_ok = [], []
for rule, clamp, divide, normalise, substitute in NB_CASES:
    v = mark_values(rule, clamp, substitute)
    rows, oks = [], []
    for x, y, z in inner:
        n = gradient(v, x, y, z, S)
        if divide:
            n = n / SIZES
        ok = 1
        if normalise:
            length = np.sqrt(np.sum(n * n))
            if length == 0:
                ok = 0
            else:
                n = n / length
        rows.append(n if ok else np.zeros(3))
        oks.append(ok)
    nb.append(rows)
    nb_ok.append(oks)

BX, BY, BZ = 5, 4, 3
block = rng.integers(0, 4096, size=(BX, BY, BZ)) | (rng.integers(0, 5, size=(BX, BY, BZ)) << 12)
block = block.astype(np.uint16)
padded = np.zeros((BX + 2, BY + 2, BZ + 2))
padded[1:-1, 1:-1, 1:-1] = block & 0x0FFF
border = [gradient(padded, i + 1, j + 1, k + 1, S) for i in range(BX) for j in range(BY) for k in range(BZ)]


def arr(values, fmt):
    flat = np.asarray(values).ravel()
    lines = []
    for i in range(0, len(flat), 8):
        lines.append("    " + ", ".join(fmt(v) for v in flat[i:i + 8]) + ",")
    return "\n".join(lines)


d = lambda v: repr(float(v))
i = lambda v: str(int(v))

with open(out, "w") as f:
    f.write("// Written by scripts/make_volume_d3d_normal_goldens.py; do not edit.\n")
    f.write("// Inner voxels 1..6 of the 8^3 volume, x slowest; three doubles (floats) per vector.\n")
    f.write(f"constexpr int kGoldenN = {N};\nconstexpr double kGoldenScale = {S!r};\n")
    f.write(f"constexpr double kGoldenSizes[3] = {{{', '.join(map(repr, SIZES.tolist()))}}};\n")
    f.write(f"constexpr long long kGoldenLow4Pts = {LOW4PTS};\nconstexpr long long kGoldenBoundary = {BOUNDARY};\n")
    f.write(f"constexpr long long kGoldenNbLow = {NB_LOW};\nconstexpr long long kGoldenNbHigh = {NB_HIGH};\n")
    f.write(f"constexpr int kGoldenInner = {len(inner)};\n")
    f.write(f"constexpr unsigned short kGoldenWords[{N ** 3}] = {{\n{arr(words, i)}\n}};\n")
    f.write(f"constexpr double kGoldenFast[{len(inner) * 3}] = {{\n{arr(fast, d)}\n}};\n")
    f.write(f"constexpr double kGolden4Pts[{len(inner) * 3}] = {{\n{arr(four, d)}\n}};\n")
    f.write(f"constexpr float kGoldenFace6[{len(inner) * 18}] = {{\n{arr(six, lambda v: d(v) + 'f')}\n}};\n")
    f.write(f"constexpr float kGoldenCorner8[{len(inner) * 24}] = {{\n{arr(eight, lambda v: d(v) + 'f')}\n}};\n")
    f.write("struct GoldenNbCase {\n  int rule, clamp, divide, normalise, substitute;\n};\n")
    f.write(f"constexpr GoldenNbCase kGoldenNbCases[{len(NB_CASES)}] = {{\n")
    for c in NB_CASES:
        f.write("    {" + ", ".join(map(str, c)) + "},\n")
    f.write("};\n")
    f.write(f"constexpr double kGoldenNbGd[{len(NB_CASES)}][{len(inner) * 3}] = {{\n")
    for rows in nb:
        f.write("  {\n" + arr(rows, d) + "\n  },\n")
    f.write("};\n")
    f.write(f"constexpr int kGoldenNbOk[{len(NB_CASES)}][{len(inner)}] = {{\n")
    for oks in nb_ok:
        f.write("  {\n" + arr(oks, i) + "\n  },\n")
    f.write("};\n")
    f.write(f"constexpr int kGoldenBlock[3] = {{{BX}, {BY}, {BZ}}};\n")
    f.write(f"constexpr unsigned short kGoldenBlockWords[{BX * BY * BZ}] = {{\n{arr(block, i)}\n}};\n")
    f.write(f"constexpr double kGoldenBorder[{BX * BY * BZ * 3}] = {{\n{arr(border, d)}\n}};\n")
print("wrote", out)
