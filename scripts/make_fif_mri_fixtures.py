#!/usr/bin/python3
"""Small FIF anatomical volumes for the FIF reader's volume import, written with MNE-Python's
low-level FIF writing functions, and what the reader must make of them (mri_fixtures.json).

Each file holds one MRI block with one MRI set of slices. A slice gives its width and height in
pixels and in metres, its pixel encoding, a pixel scale, its pixels and its slice transform from
MRI slice coordinates (metres; origin at the centre of the slice's first pixel, x along a row,
y down a column) to MRI coordinates (metres; x right, y front, z up). Pixel (c, r) of slice s
lies at T_s (c * dx, r * dy, 0).

- mri_sagittal_words.fif: 3 sagittal slices of 5 x 4 16-bit words, pixels 2 x 2 mm, slices 2 mm
  apart from left to right; rows run from front to back, columns from top to bottom; a pixel
  scale of 0.5; every voxel its own value. The set also holds an MRI-to-head transform.
- mri_oblique_bytes.fif: 4 axial slices of 6 x 5 bytes (no encoding tag: the pixel tag's type
  says bytes), pixels 1.5 x 1.5 mm, 1.5 mm apart from bottom to top, turned 10 degrees about the
  vertical axis; columns run to the right, rows to the back.

The JSON gives, for each file, the sizes, the voxel-to-MRI matrix in millimetres, the scaled
values in file order (column fastest, then row, then slice) and, for the volume frame every
image import reaches (x to the patient's left, y up, z to the back), the sizes, voxel sizes and
the directions of the three voxel axes (the row and column directions among them) that the
import must give. MNE's own FIF reader reads each file back
and finds its slices.

Run with /usr/bin/python3 (MNE-Python, NumPy):
    /usr/bin/python3 scripts/make_fif_mri_fixtures.py
"""
import json
import os

import numpy as np
from mne.io.constants import FIFF
from mne.io.open import fiff_open
from mne.io.tag import read_tag
from mne.io.tree import dir_tree_find
from mne.io.write import (_write, end_block, end_file, start_block, start_file, write_coord_trans, write_float,
                          write_int)

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
out = os.path.join(root, "outside", "meg_reader_neuro_mag", "tests", "data")
os.makedirs(out, exist_ok=True)


def slice_transform(col, row, origin):
    """The 4 x 4 transform from slice coordinates to MRI coordinates."""
    col, row = np.asarray(col, float), np.asarray(row, float)
    normal = np.cross(col, row)
    t = np.eye(4)
    t[:3, 0], t[:3, 1], t[:3, 2], t[:3, 3] = col, row, normal, origin
    return t


def write_volume(name, columns, rows, dx, dy, transforms, pixels, dtype, fifft, encoding, scale, head_trans=None):
    path = os.path.join(out, name)
    fid = start_file(path)
    start_block(fid, FIFF.FIFFB_MRI)
    start_block(fid, FIFF.FIFFB_MRI_SET)
    if head_trans is not None:
        write_coord_trans(fid, {"from": FIFF.FIFFV_COORD_MRI, "to": FIFF.FIFFV_COORD_HEAD, "trans": head_trans})
    for t, p in zip(transforms, pixels):
        start_block(fid, FIFF.FIFFB_MRI_SLICE)
        write_coord_trans(fid, {"from": FIFF.FIFFV_COORD_MRI_SLICE, "to": FIFF.FIFFV_COORD_MRI, "trans": t})
        write_int(fid, FIFF.FIFF_MRI_WIDTH, columns)
        write_float(fid, FIFF.FIFF_MRI_WIDTH_M, columns * dx)
        write_int(fid, FIFF.FIFF_MRI_HEIGHT, rows)
        write_float(fid, FIFF.FIFF_MRI_HEIGHT_M, rows * dy)
        if encoding is not None:
            write_int(fid, FIFF.FIFF_MRI_PIXEL_ENCODING, encoding)
        if scale is not None:
            write_float(fid, FIFF.FIFF_MRI_PIXEL_SCALE, scale)
        data = np.asarray(p, dtype=dtype).reshape(-1)
        _write(fid, data, FIFF.FIFF_MRI_PIXEL_DATA, np.dtype(dtype).itemsize, fifft, dtype)
        end_block(fid, FIFF.FIFFB_MRI_SLICE)
    end_block(fid, FIFF.FIFFB_MRI_SET)
    end_block(fid, FIFF.FIFFB_MRI)
    end_file(fid)
    # MNE's reader finds every slice and its pixels again.
    f, tree, _ = fiff_open(path)
    with f:
        found = dir_tree_find(tree, FIFF.FIFFB_MRI_SLICE)
        assert len(found) == len(pixels), name
        for node, p in zip(found, pixels):
            entry = [d for d in node["directory"] if d.kind == FIFF.FIFF_MRI_PIXEL_DATA][0]
            assert read_tag(f, entry.pos).data.size == np.asarray(p).size, name
    return path


def frame_expectations(matrix_mm, sizes):
    """Sizes, voxel sizes and row and column directions in the volume frame (left, up, back): each
    frame axis takes the voxel axis nearest to it, pointing its way."""
    to_frame = np.array([[-1, 0, 0], [0, 0, 1], [0, -1, 0]], float)  # MRI (right, front, up) to frame
    axes = to_frame @ matrix_mm[:3, :3]
    lengths = np.linalg.norm(axes, axis=0)
    cosines = axes / lengths
    best, best_score = None, -1
    for perm in [(0, 1, 2), (0, 2, 1), (1, 0, 2), (1, 2, 0), (2, 0, 1), (2, 1, 0)]:
        score = sum(abs(cosines[t, perm[t]]) for t in range(3))
        if score > best_score + 1e-12:
            best, best_score = perm, score
    directions = [cosines[:, best[t]] * np.sign(cosines[t, best[t]]) for t in range(3)]
    return {
        "sizes": [int(sizes[best[t]]) for t in range(3)],
        "spacing_mm": [float(lengths[best[t]]) for t in range(3)],
        "row": [float(v) for v in directions[0]],
        "column": [float(v) for v in directions[1]],
        "third": [float(v) for v in directions[2]],
    }


def matrix_of(transforms, dx, dy):
    t0 = transforms[0]
    m = np.eye(4)
    m[:3, 0] = t0[:3, 0] * dx
    m[:3, 1] = t0[:3, 1] * dy
    m[:3, 2] = (transforms[-1][:3, 3] - t0[:3, 3]) / (len(transforms) - 1)
    m[:3, 3] = t0[:3, 3]
    m[:3, :] *= 1000.0
    return m


summary = {}

# Sagittal words: columns from top to bottom, rows from front to back, slices from left to right.
cols, rows, slices, dx, dy, step = 5, 4, 3, 0.002, 0.002, 0.002
col_dir, row_dir = (0.0, 0.0, -1.0), (0.0, -1.0, 0.0)
transforms = [slice_transform(col_dir, row_dir, (-0.004 + s * step, 0.03, 0.05)) for s in range(slices)]
stored = [[[100 + c + 7 * r + 41 * s for c in range(cols)] for r in range(rows)] for s in range(slices)]
head = np.eye(4)
head[:3, 3] = (0.001, -0.02, 0.04)
write_volume("mri_sagittal_words.fif", cols, rows, dx, dy, transforms, stored, ">u2", FIFF.FIFFT_USHORT,
             FIFF.FIFFV_MRI_PIXEL_WORD, 0.5, head)
m = matrix_of(transforms, dx, dy)
summary["mri_sagittal_words.fif"] = {
    "columns": cols, "rows": rows, "slices": slices,
    "matrix_mm": m[:3, :].tolist(),
    "values": [0.5 * v for s in stored for r in s for v in r],
    "frame": frame_expectations(m, (cols, rows, slices)),
}

# Oblique bytes: turned 10 degrees about the vertical axis.
cols, rows, slices, dx, dy, step = 6, 5, 4, 0.0015, 0.0015, 0.0015
a = np.deg2rad(10.0)
col_dir, row_dir = (np.cos(a), np.sin(a), 0.0), (np.sin(a), -np.cos(a), 0.0)
transforms = [slice_transform(col_dir, row_dir, (0.01, -0.02, -0.01 + s * step)) for s in range(slices)]
stored = [[[(3 * c + 11 * r + 29 * s) % 251 for c in range(cols)] for r in range(rows)] for s in range(slices)]
write_volume("mri_oblique_bytes.fif", cols, rows, dx, dy, transforms, stored, ">u1", FIFF.FIFFT_BYTE, None, None)
m = matrix_of(transforms, dx, dy)
summary["mri_oblique_bytes.fif"] = {
    "columns": cols, "rows": rows, "slices": slices,
    "matrix_mm": m[:3, :].tolist(),
    "values": [float(v) for s in stored for r in s for v in r],
    "frame": frame_expectations(m, (cols, rows, slices)),
}

with open(os.path.join(out, "mri_fixtures.json"), "w") as f:
    json.dump(summary, f, indent=1)
print("wrote", ", ".join(summary))
