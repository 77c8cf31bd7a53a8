#!/usr/bin/python3
"""What the slice views must show of real images, read by nibabel and pydicom.

The slice views draw the volume frame (x toward the patient's left, y toward superior, z toward
posterior) with these screen directions:

    coronal   left to right: patient right to left;      top to bottom: head to feet
    sagittal  left to right: anterior to posterior;      top to bottom: head to feet
    axial     left to right: patient right to left;      top to bottom: posterior to anterior

and each view opens on the middle slice (index n / 2 of its axis in the volume frame: from the
patient's right, from inferior, from anterior). For nibabel's NIfTI images this script writes,
per plane, the image values of that slice as the view lays them out (row 0 at the top), taken
from nibabel's own reading of the file and its affine. For pydicom's axial frames it writes the
frame laid out the same way from its Image Orientation (Patient), as 8 x 8 cell means, since the
import resamples those frames to cubic voxels.

Run from the source root: /usr/bin/python3 scripts/make_slice_orientation_goldens.py
"""
import os

import nibabel as nib
import numpy as np
import pydicom

NIBABEL = os.path.join(os.path.dirname(nib.__file__), "tests", "data")
PYDICOM = os.path.join(os.path.dirname(pydicom.__file__), "data", "test_files")
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app", "tests", "data",
                   "slice_orientation_goldens.inc")
CELLS = 8


def nifti_views(name):
    image = nib.as_closest_canonical(nib.load(os.path.join(NIBABEL, name)))
    assert nib.aff2axcodes(image.affine) == ("R", "A", "S")
    ras = np.asarray(image.dataobj, dtype=np.float64)
    ni, nj, nk = ras.shape
    views = []
    # Axial: the slice n / 2 from inferior; rows from posterior (j = 0) to anterior, columns
    # from the patient's right (the last i) to the left.
    k = nk // 2
    views.append((12, k, ras[::-1, :, k].T))
    # Coronal: the slice n / 2 from anterior; rows from the head down, columns right to left.
    j = nj - 1 - nj // 2
    views.append((10, nj // 2, ras[::-1, j, ::-1].T))
    # Sagittal: the slice n / 2 from the right; rows from the head down, columns from anterior
    # (the last j) to posterior.
    i = ni - 1 - ni // 2
    views.append((11, ni // 2, ras[i, ::-1, ::-1].T))
    return views


def dicom_axial(name):
    ds = pydicom.dcmread(os.path.join(PYDICOM, name))
    values = ds.pixel_array.astype(np.float64)
    row_dir = np.array([float(v) for v in ds.ImageOrientationPatient[:3]])  # along a row: columns grow
    col_dir = np.array([float(v) for v in ds.ImageOrientationPatient[3:]])  # down a column: rows grow
    left = np.array([1.0, 0.0, 0.0])  # DICOM patient axes: +x left, +y posterior, +z head
    anterior = np.array([0.0, -1.0, 0.0])
    assert abs(row_dir @ left) > 0.9 and abs(col_dir @ anterior) > 0.9, "not an axial frame"
    # Screen right is the patient's left; screen down is anterior.
    if row_dir @ left < 0:
        values = values[:, ::-1]
    if col_dir @ anterior < 0:
        values = values[::-1, :]
    rows, cols = values.shape
    means = np.empty((CELLS, CELLS))
    for a in range(CELLS):
        for b in range(CELLS):
            r0, r1 = a * rows // CELLS, (a + 1) * rows // CELLS
            c0, c1 = b * cols // CELLS, (b + 1) * cols // CELLS
            means[a, b] = values[r0:r1, c0:c1].mean()
    return means


def numbers(a, fmt):
    return ", ".join(fmt % v for v in np.asarray(a).ravel())


def main():
    lines = ["// Written by scripts/make_slice_orientation_goldens.py; do not edit."]
    lines.append("// NIfTI slices as the views lay them out: file, plane, slice index, rows, columns, values.")
    for name in ("anatomical.nii", "reoriented_anat_moved.nii"):
        for plane, index, view in nifti_views(name):
            rows, cols = view.shape
            lines.append(f"const double k{plane}_{name.split('.')[0]}[] = {{{numbers(view, '%.9g')}}};")
            lines.append(f'const NiftiView kView{plane}_{name.split(".")[0]}{{"{name}", {plane}, {index}, {rows}, '
                         f"{cols}, k{plane}_{name.split('.')[0]}}};")
    lines.append(f"// pydicom's axial frames laid out as the axial view shows them, {CELLS} x {CELLS} cell means.")
    for name in ("MR_small.dcm", "CT_small.dcm"):
        lines.append(f'const DicomAxialView kAxial_{name.split(".")[0]}{{"{name}", {{{numbers(dicom_axial(name), "%.6f")}}}}};')
    with open(OUT, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
