#!/usr/bin/env python3
"""Goldens of the source image operations of the coherence process library, restated with NumPy.

Writes source/volume_source_coherence_process/tests/data/source_process_goldens.txt: three
random images of one grid (slices x X x Y x Z x values) and, for every case, the operation, the
image it runs on, its settings and the expected values of the whole image afterwards:

    image <name> ns nx ny nz np
    <the values>
    case <operation> <image> key=value ...
    <the expected values>

The range scaling takes each group's extremes from its own values; "average" is the sum of the
named images over their number.
"""
import os
import sys

import numpy as np

NS, NX, NY, NZ, NP = 2, 4, 3, 4, 3


def rang100(v):
    out = v.copy()
    for p in range(v.shape[4]):
        vals = v[..., p]
        o = np.zeros_like(vals)
        for mask in (vals >= 0, vals < 0):
            group = vals[mask]
            if group.size and group.max() != group.min():
                o[mask] = (group - group.min()) * (100.0 / (group.max() - group.min()))
        out[..., p] = o
    return out


def dcoffset(v):
    return v - v.reshape(-1, v.shape[4]).mean(axis=0)


def highpass(v, a):
    a = max(a, 0)
    out = np.empty_like(v)
    dims = v.shape[1:4]
    for s in range(v.shape[0]):
        for x in range(dims[0]):
            for y in range(dims[1]):
                for z in range(dims[2]):
                    cube = v[s, max(0, x - a):x + a + 1, max(0, y - a):y + a + 1, max(0, z - a):z + a + 1, :]
                    mean = cube.reshape(-1, v.shape[4]).mean(axis=0)
                    out[s, x, y, z, :] = 2 * v[s, x, y, z, :] - mean
    return out


def inverse(v, k):
    out = v.copy()
    vals = out[..., k]
    nz = vals != 0
    vals[nz] = 1.0 / vals[nz]
    return out


def fmt(values):
    return " ".join(repr(float(x)) for x in values.ravel())


def main():
    rng = np.random.default_rng(20261229)
    images = {}
    for name in ("A", "B", "C"):
        v = rng.normal(size=(NS, NX, NY, NZ, NP)) * rng.uniform(0.5, 4.0, size=NP)
        v[rng.random(v.shape) < 0.08] = 0.0  # zeros that the inversion keeps
        images[name] = v
    # A's first value of item 0 is negative: its positive values must still start at 0.
    images["A"][0, 0, 0, 0, 0] = -3.25
    # B's item 2 has a single positive value, which maps to 0.
    b2 = images["B"][..., 2]
    b2[b2 >= 0] = -1.0
    b2[1, 2, 1, 2] = 7.5

    lines = []
    for name, v in images.items():
        lines.append(f"image {name} {NS} {NX} {NY} {NZ} {NP}")
        lines.append(fmt(v))

    def case(op, name, out, **kw):
        lines.append(" ".join(["case", op, name] + [f"{k}={v}" for k, v in kw.items()]))
        lines.append(fmt(out))

    for name, v in images.items():
        case("rang100", name, rang100(v))
        case("dcoffset", name, dcoffset(v))
        for a in (0, 1, 2, 7):
            case("highpass", name, highpass(v, a), range=a)
        for k in (0, 2):
            case("inverse", name, inverse(v, k), item=k)
    case("average", "A", images["A"], rows="A")
    case("average", "A", (images["A"] + images["C"]) / 2, rows="AC")
    case("average", "A", (images["A"] + images["B"] + images["C"]) / 3, rows="ABC")

    here = os.path.dirname(os.path.abspath(__file__))
    target = os.path.join(here, "..", "source", "volume_source_coherence_process", "tests", "data",
                          "source_process_goldens.txt")
    with open(sys.argv[1] if len(sys.argv) > 1 else target, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
