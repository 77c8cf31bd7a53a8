#!/usr/bin/python3
"""Reference values for the NIfTI import into anatomical volumes.

For nibabel's test images: per volume, the grey words (stored value - min) * 4094 / (max - min),
kept in 0..4094 and truncated, with NumPy; once in the image's own axes (no processing object)
and, for images with cubic voxels, after nibabel's reorientation of the array into the volume
frame (x toward the patient's left, y toward superior, z toward posterior). Each word block is
summarised by its sizes, the sum of its words, a position-weighted sum and a few samples.

Also writes small phantoms with markers at known world positions (as LAS, RAS and a permuted
orientation) and where each marker lands in the volume frame.

Run from the source root: /usr/bin/python3 scripts/make_nifti_import_goldens.py
"""
import os

import nibabel as nib
import numpy as np
from nibabel import orientations

DATA = os.path.join(os.path.dirname(nib.__file__), "tests", "data")
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "readers", "nifti", "tests", "data")
FILES = ["anatomical.nii", "example4d.nii.gz", "functional.nii", "reoriented_anat_moved.nii", "standard.nii.gz"]
SAMPLES = 7


def words_of(values):
    v = values.astype(np.float64)
    finite = np.isfinite(v)
    lo, hi = v[finite].min(), v[finite].max()
    g = (v - lo) * 4094.0 / (hi - lo)
    g = np.where(finite, g, 0.0)
    g = np.clip(g, 0.0, 4094.0)
    return np.trunc(g).astype(np.int64)


def to_frame(data, affine):
    """The array in the volume frame: axis 0 toward L, axis 1 toward S, axis 2 toward P."""
    source = orientations.io_orientation(affine)
    target = orientations.axcodes2ornt(("L", "S", "P"))
    return orientations.apply_orientation(data, orientations.ornt_transform(source, target))


def summary(words):
    flat = words.reshape(-1)  # C order: index x*ny*nz + y*nz + z, the volume's word order
    weights = (np.arange(flat.size, dtype=np.int64) % 1000003) + 1
    total = int(flat.sum())
    weighted = int((flat * weights).sum())
    picks = np.linspace(0, flat.size - 1, SAMPLES).astype(np.int64)
    samples = ", ".join("{%d, %d}" % (int(i), int(flat[i])) for i in picks)
    return words.shape, total, weighted, samples


def golden_rows():
    rows = []
    for name in FILES:
        img = nib.load(os.path.join(DATA, name))
        raw = np.asanyarray(img.dataobj.get_unscaled())
        raw = raw.reshape(raw.shape[:3] + (-1,))
        zooms = img.header.get_zooms()[:3]
        cubic = max(zooms) - min(zooms) <= 0.02
        for v in range(raw.shape[3]):
            vol = raw[..., v]
            words = words_of(vol)
            for turned in ([False, True] if cubic else [False]):
                block = to_frame(words, img.affine) if turned else words
                shape, total, weighted, samples = summary(block)
                rows.append('  {"%s", %d, %s, {%d, %d, %d}, %dLL, %dLL, {%s}},' %
                            (name, v, "true" if turned else "false", shape[0], shape[1], shape[2],
                             total, weighted, samples))
    return rows


PHANTOM_SHAPE = (12, 14, 16)
# Markers at world (RAS) millimetres, and their stored values; the background is 10.
MARKERS = [("centre", (0.0, 0.0, 0.0), 50), ("left", (-8.0, 0.0, 0.0), 200), ("anterior", (0.0, 8.0, 0.0), 150),
           ("head", (0.0, 0.0, 8.0), 100)]
# Voxel axes to world (RAS) directions, 2 mm voxels.
PHANTOMS = {
    "phantom_las.nii": np.array([[-2, 0, 0], [0, 2, 0], [0, 0, 2]], dtype=float),
    "phantom_ras.nii": np.array([[2, 0, 0], [0, 2, 0], [0, 0, 2]], dtype=float),
    # i toward inferior, j toward left, k toward anterior
    "phantom_ila.nii": np.array([[0, -2, 0], [0, 0, 2], [-2, 0, 0]], dtype=float),
}


def phantom_rows():
    rows = []
    for name, rot in PHANTOMS.items():
        centre_voxel = (np.array(PHANTOM_SHAPE) - 1) // 2
        affine = np.eye(4)
        affine[:3, :3] = rot
        affine[:3, 3] = -rot @ centre_voxel
        data = np.full(PHANTOM_SHAPE, 10, dtype=np.uint8)
        inverse = np.linalg.inv(affine)
        for _, world, value in MARKERS:
            ijk = np.rint(inverse @ np.array(list(world) + [1.0]))[:3].astype(int)
            data[tuple(ijk)] = value
        img = nib.Nifti1Image(data, affine)
        img.set_sform(affine, code=2)
        img.set_qform(affine, code=2)
        nib.save(img, os.path.join(OUT, name))
        frame = to_frame(data, affine)
        found = []
        for _, _, value in MARKERS:
            where = np.argwhere(frame == value)
            assert len(where) == 1
            found.append("{%d, %d, %d}" % tuple(int(c) for c in where[0]))
        rows.append('  {"%s", {%d, %d, %d}, {%s}},' % ((name,) + frame.shape + (", ".join(found),)))
    return rows


def main():
    os.makedirs(OUT, exist_ok=True)
    lines = ["// Made by scripts/make_nifti_import_goldens.py from nibabel's test images; do not edit.",
             "// {file, volume, turned, {sizes}, sum, weighted sum, {{word index, word}...}}",
             "static const NiftiGolden kNiftiGoldens[] = {"]
    lines += golden_rows()
    lines += ["};", "",
              "// {phantom, {frame sizes}, {frame voxel of the centre, left, anterior and head markers}}",
              "static const PhantomGolden kPhantomGoldens[] = {"]
    lines += phantom_rows()
    lines += ["};", ""]
    with open(os.path.join(OUT, "nifti_import_goldens.inc"), "w") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
