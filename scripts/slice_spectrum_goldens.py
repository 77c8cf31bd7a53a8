#!/usr/bin/python3
"""Writes the expected grey-value spectra of the slice renderer's current slice.

The volume is made here from a seeded generator; the slice is taken by NumPy indexing and its
spectrum by numpy.histogram over bins of whole-number width w = max(1, (grayMax - grayMin) // n)
for a rectangle n pixels wide, the last bin open to the right (values beyond it count there).
Output: display/slice_renderer/tests/data/SpectrumGoldens.inc: the volume words (x slowest, z
fastest, mark nibble set on some voxels) and one case per plane, data range and width with the
bin width, the bin counts and the largest count.
"""
import os
import numpy as np

X, Y, Z = 23, 19, 17
SLICES = {10: 8, 11: 5, 12: 11}  # coronal planeZ, sagittal planeX, axial planeY
CASES = [  # plane, grayMin, grayMax, rect width
    (10, 0, 4095, 256),
    (11, 0, 4095, 256),
    (12, 0, 4095, 256),
    (10, 100, 3500, 64),
    (12, 37, 2911, 1000),
    (11, 5, 200, 300),    # range below the width: bin width 1
]


def volume():
    rng = np.random.default_rng(20261229)
    g = rng.integers(0, 4096, size=(X, Y, Z))
    g[0, 0, :] = 4095  # the top grey value in every plane's slice
    m = (rng.integers(0, 16, size=(X, Y, Z)) * (rng.random((X, Y, Z)) < 0.3))
    return ((m << 12) | g).astype(np.uint16)


def slice_of(v, plane):
    g = v & 0x0FFF
    if plane == 10:
        return g[:, :, SLICES[10]]
    if plane == 11:
        return g[SLICES[11], :, :]
    return g[:, SLICES[12], :]


def main():
    v = volume()
    lines = ["// Made by scripts/slice_spectrum_goldens.py; do not edit.",
             "namespace spectrum_golden {",
             f"constexpr int kX = {X}, kY = {Y}, kZ = {Z};",
             f"constexpr int kPlaneX = {SLICES[11]}, kPlaneY = {SLICES[12]}, kPlaneZ = {SLICES[10]};",
             "constexpr unsigned short kWords[] = {"]
    flat = v.reshape(-1)
    for i in range(0, flat.size, 16):
        lines.append("  " + ", ".join(str(int(w)) for w in flat[i:i + 16]) + ",")
    lines.append("};")
    lines.append("struct Case { int plane, grayMin, grayMax, width; double binWidth; int maxCount; const int* bins; };")
    names = []
    for k, (plane, lo, hi, n) in enumerate(CASES):
        w = max(1, (hi - lo) // n)
        edges = np.append(np.arange(n) * w, np.inf).astype(float)
        counts, _ = np.histogram(slice_of(v, plane).astype(float), bins=edges)
        assert counts.sum() == slice_of(v, plane).size
        lines.append(f"constexpr int kBins{k}[] = {{" + ", ".join(str(int(c)) for c in counts) + "};")
        names.append(f"  {{{plane}, {lo}, {hi}, {n}, {float(w)}, {int(counts.max())}, kBins{k}}},")
    lines.append("constexpr Case kCases[] = {")
    lines += names
    lines.append("};")
    lines.append("}  // namespace spectrum_golden")
    out = os.path.join(os.path.dirname(__file__), "..", "display", "slice_renderer", "tests", "data",
                       "SpectrumGoldens.inc")
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
