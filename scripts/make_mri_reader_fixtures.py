#!/usr/bin/python3
"""Writes the small image fixtures of the medical image reader and their goldens.

Run with /usr/bin/python3 (nibabel 5 and pydicom 2.3):
    /usr/bin/python3 scripts/make_mri_reader_fixtures.py

Fixtures go to outside/mri_reader/tests/data. The golden of each fixture holds what nibabel
(NIfTI, Analyze) or pydicom with nibabel's DICOM wrapper (DICOM) reads: the voxel values as
stored times the scaling, x fastest, and the voxel-to-world matrix in DICOM patient axes (LPS,
mm). It also holds the volume the reader must make: the voxels turned by nibabel's orientation
code into the volume frame (x toward the patient's left, y toward superior, z toward
posterior), their grey words (value range spread linearly over 0..4094, truncated) in the
volume's order (z fastest) and the turned matrix.
"""
import gzip
import json
import os
import zlib

import numpy as np
import nibabel as nib
from nibabel import orientations as ornt
from nibabel.nicom import dicomwrappers
import pydicom
from pydicom.dataset import Dataset, FileDataset, FileMetaDataset
from pydicom.uid import ExplicitVRLittleEndian, generate_uid

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "outside", "mri_reader", "tests", "data")
RAS_TO_LPS = np.diag([-1.0, -1.0, 1.0, 1.0])
FRAME = ("L", "S", "P")  # nibabel's axis codes of the volume frame


def rotation(ax, ay, az):
    ax, ay, az = np.radians([ax, ay, az])
    rx = np.array([[1, 0, 0], [0, np.cos(ax), -np.sin(ax)], [0, np.sin(ax), np.cos(ax)]])
    ry = np.array([[np.cos(ay), 0, np.sin(ay)], [0, 1, 0], [-np.sin(ay), 0, np.cos(ay)]])
    rz = np.array([[np.cos(az), -np.sin(az), 0], [np.sin(az), np.cos(az), 0], [0, 0, 1]])
    return rz @ ry @ rx


def grey_words(values):
    # Not-a-number voxels are masked: they are left out of the range and take the lowest grey.
    # (value - min) * 4094 / (max - min), the product first: the largest value gives 4094.
    lo, hi = float(np.nanmin(values)), float(np.nanmax(values))
    g = (values.astype(np.float64) - lo) * 4094.0 / (hi - lo)
    g = np.clip(np.nan_to_num(g, nan=0.0), 0.0, 4094.0)
    return np.trunc(g).astype(np.int64)


def golden(values, affine_lps, extra=None):
    """values: array indexed [x, y, z] after scaling; affine_lps: 4x4 in LPS."""
    values = np.asarray(values, dtype=np.float64)
    affine_ras = RAS_TO_LPS @ affine_lps
    start = nib.io_orientation(affine_ras)
    turn = ornt.ornt_transform(start, ornt.axcodes2ornt(FRAME))
    turned = ornt.apply_orientation(values, turn)
    turned_affine = RAS_TO_LPS @ affine_ras @ ornt.inv_ornt_aff(turn, values.shape)
    words = grey_words(turned)
    g = {
        "shape": list(values.shape),
        "values": [float(v) for v in values.flatten(order="F")],
        "affine_lps": affine_lps[:3, :].tolist(),
        "volume_shape": list(turned.shape),
        "volume_words": [int(v) for v in words.flatten(order="C")],
        "volume_affine_lps": turned_affine[:3, :].tolist(),
    }
    if extra:
        g.update(extra)
    return g


def write_json(name, data):
    with open(os.path.join(OUT, name), "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def nifti_fixtures(rng):
    # Oblique sform with scaling, compressed; the qform says something else and must lose.
    shape = (6, 5, 4)
    raw = rng.integers(-300, 900, size=shape).astype(np.int16)
    aff = np.eye(4)
    aff[:3, :3] = rotation(12.0, -8.0, 20.0) @ np.diag([1.2, 0.9, 2.0])
    aff[:3, 3] = [-31.5, 12.25, 40.0]
    img = nib.Nifti1Image(raw, aff)
    img.header.set_data_dtype(np.int16)
    img.header.set_sform(aff, code=2)
    img.header.set_qform(np.diag([3.0, 3.0, 3.0, 1.0]), code=1)
    img.header.set_slope_inter(0.5, -10.0)
    path = os.path.join(OUT, "oblique_scaled.nii.gz")
    nib.save(img, path)
    back = nib.load(path)
    write_json("oblique_scaled.nii.gz.json",
               golden(back.get_fdata(), RAS_TO_LPS @ back.header.get_best_affine()))

    # Float64, qform only, axes swapped so the volume must be turned.
    shape = (3, 4, 5)
    raw = rng.normal(100.0, 25.0, size=shape)
    q = np.array([[0.0, 0.0, 1.5, -10.0], [-2.0, 0.0, 0.0, 30.0], [0.0, 1.0, 0.0, -5.0], [0, 0, 0, 1]])
    img = nib.Nifti1Image(raw, None)
    img.header.set_data_dtype(np.float64)
    img.header.set_qform(q, code=1)
    img.header.set_sform(None, code=0)
    path = os.path.join(OUT, "qform_only.nii")
    nib.save(img, path)
    back = nib.load(path)
    write_json("qform_only.nii.json",
               golden(back.get_fdata(), RAS_TO_LPS @ back.header.get_qform()))

    # Four volumes of float32: the first one is read.
    shape = (4, 3, 2, 4)
    raw = rng.normal(0.0, 1.0, size=shape).astype(np.float32)
    aff = np.diag([2.0, 2.0, 3.0, 1.0])
    img = nib.Nifti1Image(raw, aff)
    img.header.set_sform(aff, code=1)
    path = os.path.join(OUT, "four_volumes.nii")
    nib.save(img, path)
    back = nib.load(path)
    write_json("four_volumes.nii.json",
               golden(back.get_fdata()[..., 0], RAS_TO_LPS @ back.header.get_best_affine(),
                      {"volumes": 4}))

    # NIfTI-2, unsigned 16-bit, sform.
    shape = (5, 4, 3)
    raw = rng.integers(0, 60000, size=shape).astype(np.uint16)
    aff = np.eye(4)
    aff[:3, :3] = rotation(0.0, 0.0, -30.0) @ np.diag([0.8, 0.8, 1.6])
    aff[:3, 3] = [5.0, -7.5, 2.0]
    img = nib.Nifti2Image(raw, aff)
    img.header.set_data_dtype(np.uint16)
    img.header.set_sform(aff, code=1)
    img.header.set_qform(aff, code=1)
    path = os.path.join(OUT, "nifti2_uint16.nii")
    nib.save(img, path)
    back = nib.load(path)
    write_json("nifti2_uint16.nii.json",
               golden(back.get_fdata(), RAS_TO_LPS @ back.header.get_best_affine()))

    # A NIfTI-1 pair, big-endian signed 32-bit with scaling and an sform.
    shape = (4, 3, 3)
    raw = rng.integers(-100000, 100000, size=shape).astype(">i4")
    aff = np.eye(4)
    aff[:3, :3] = rotation(-5.0, 4.0, 0.0) @ np.diag([1.1, 1.3, 0.7])
    aff[:3, 3] = [1.0, 2.0, 3.0]
    hdr = nib.nifti1.Nifti1PairHeader()
    hdr.set_data_shape(shape)
    hdr.set_data_dtype(np.int32)
    hdr.set_sform(aff, code=1)
    hdr.set_slope_inter(0.25, 3.0)
    hdr = hdr.as_byteswapped(">")
    path = os.path.join(OUT, "pair_int32_be.hdr")
    with open(path, "wb") as f:
        hdr.write_to(f)
    with open(os.path.join(OUT, "pair_int32_be.img"), "wb") as f:
        f.write(raw.tobytes(order="F"))
    back = nib.load(path)
    assert back.header.endianness == ">" and isinstance(back, nib.Nifti1Pair)
    assert np.array_equal(back.get_fdata(), raw.astype(np.float64) * 0.25 + 3.0)
    write_json("pair_int32_be.hdr.json",
               golden(back.get_fdata(), RAS_TO_LPS @ back.header.get_best_affine()))

    # NIfTI-2, big-endian float64, compressed, qform only.
    shape = (3, 3, 2)
    raw = rng.normal(10.0, 3.0, size=shape).astype(">f8")
    q = np.array([[0.0, 1.2, 0.0, 4.0], [0.0, 0.0, 0.9, -2.0], [2.0, 0.0, 0.0, 7.0], [0, 0, 0, 1]])
    hdr = nib.Nifti2Header()
    hdr.set_data_shape(shape)
    hdr.set_data_dtype(np.float64)
    hdr.set_qform(q, code=1)
    hdr.set_sform(None, code=0)
    hdr["vox_offset"] = 544
    hdr = hdr.as_byteswapped(">")
    path = os.path.join(OUT, "nifti2_be.nii.gz")
    with gzip.open(path, "wb") as f:
        hdr.write_to(f)  # the header and its empty extension flag, 544 bytes
        f.write(raw.tobytes(order="F"))
    back = nib.load(path)
    assert back.header.endianness == ">"
    assert np.array_equal(back.get_fdata(), raw.astype(np.float64))
    write_json("nifti2_be.nii.gz.json", golden(back.get_fdata(), RAS_TO_LPS @ back.header.get_qform()))

    # Analyze 7.5 pair, unsigned 8-bit. Analyze holds no orientation; the world matrix is the
    # NIfTI-1 standard's first method (voxel index times pixdim, no flip, origin at voxel 0),
    # which is not nibabel's Analyze convention (x flipped, centred), so it is built here from
    # nibabel's spacings.
    shape = (5, 4, 3)
    raw = rng.integers(0, 256, size=shape).astype(np.uint8)
    img = nib.AnalyzeImage(raw, np.diag([2.0, 3.0, 4.0, 1.0]))
    path = os.path.join(OUT, "analyze_uint8.hdr")
    nib.save(img, path)
    back = nib.load(path)
    zooms = back.header.get_zooms()
    ras = np.diag([zooms[0], zooms[1], zooms[2], 1.0])
    write_json("analyze_uint8.hdr.json", golden(back.get_fdata(), RAS_TO_LPS @ ras))


def nan_fixture(rng):
    # Float32 NIfTI-1 whose voxels outside a mask are not-a-number, as statistics maps and
    # masked images are written; the values inside lie far from 0.
    shape = (7, 6, 5)
    raw = rng.normal(600.0, 90.0, size=shape).astype(np.float32)
    x, y, z = np.meshgrid(*(np.linspace(-1.0, 1.0, n) for n in shape), indexing="ij")
    raw[x * x + y * y + z * z > 1.1] = np.nan
    raw[3, 2, 1] = np.nan
    aff = np.diag([1.5, 1.5, 2.0, 1.0])
    aff[:3, 3] = [-4.5, -3.75, -4.0]
    img = nib.Nifti1Image(raw, aff)
    img.header.set_data_dtype(np.float32)
    img.header.set_sform(aff, code=1)
    path = os.path.join(OUT, "masked_nan.nii")
    nib.save(img, path)
    back = nib.load(path)
    values = back.get_fdata()
    assert np.isnan(values).sum() == np.isnan(raw).sum() > 0
    write_json("masked_nan.nii.json", golden(values, RAS_TO_LPS @ back.header.get_best_affine(),
                                             {"nan_voxels": int(np.isnan(values).sum()),
                                              "lowest": float(np.nanmin(values))}))


def dicom_slice(path, pixels, series_uid, study_uid, frame_uid, position, orientation, spacing,
                instance, slope, intercept, description, syntax=ExplicitVRLittleEndian):
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.4"  # MR image storage
    meta.MediaStorageSOPInstanceUID = generate_uid()
    meta.TransferSyntaxUID = syntax
    ds = FileDataset(path, {}, file_meta=meta, preamble=b"\0" * 128)
    ds.is_little_endian = True
    ds.is_implicit_VR = False
    ds.SOPClassUID = meta.MediaStorageSOPClassUID
    ds.SOPInstanceUID = meta.MediaStorageSOPInstanceUID
    ds.StudyInstanceUID = study_uid
    ds.SeriesInstanceUID = series_uid
    ds.FrameOfReferenceUID = frame_uid
    ds.Modality = "MR"
    ds.PatientName = "Fixture^Phantom"
    ds.PatientID = "0001"
    ds.SeriesDescription = description
    ds.InstanceNumber = instance
    ds.ImagePositionPatient = [float(v) for v in position]
    ds.ImageOrientationPatient = [float(v) for v in orientation]
    ds.PixelSpacing = [float(spacing[0]), float(spacing[1])]
    ds.SliceThickness = 2.5
    ds.SamplesPerPixel = 1
    ds.PhotometricInterpretation = "MONOCHROME2"
    ds.Rows, ds.Columns = pixels.shape
    ds.BitsAllocated = 16
    ds.BitsStored = 16
    ds.HighBit = 15
    ds.PixelRepresentation = 1
    ds.RescaleSlope = slope
    ds.RescaleIntercept = intercept
    ds.PixelData = pixels.astype("<i2").tobytes()
    ds.save_as(path, write_like_original=False)


def dicom_fixtures(rng):
    folder = os.path.join(OUT, "dicom_series")
    os.makedirs(folder, exist_ok=True)
    for name in os.listdir(folder):
        os.remove(os.path.join(folder, name))
    rows, cols, slices = 6, 8, 5
    r = rotation(15.0, 0.0, 10.0)
    row_dir, col_dir = r[:, 0], r[:, 1]
    normal = np.cross(row_dir, col_dir)
    spacing = (0.75, 1.25)  # between rows, between columns
    step = 2.5
    origin = np.array([-40.0, 22.0, 13.5])
    study, series, frame = generate_uid(), generate_uid(), generate_uid()
    slope, intercept = 2, -100
    order = [3, 0, 4, 1, 2]  # file k holds slice order[k]; names sort in file order
    stacks = {}
    for k, s in enumerate(order):
        pixels = rng.integers(-200, 1500, size=(rows, cols)).astype(np.int16)
        stacks[s] = pixels
        # Instance numbers run against the positions, so only the positions sort right.
        dicom_slice(os.path.join(folder, "img%02d.dcm" % k), pixels, series, study, frame,
                    origin + s * step * normal, list(row_dir) + list(col_dir), spacing,
                    slices - s, str(slope), str(intercept), "fixture series")
    # A second series in the same folder that must be left out.
    other = generate_uid()
    dicom_slice(os.path.join(folder, "other.dcm"), rng.integers(0, 10, size=(4, 4)).astype(np.int16),
                other, study, frame, [0, 0, 0], [1, 0, 0, 0, 1, 0], (1, 1), 1, "1", "0", "other")

    # The independent view of the series: nibabel's wrapper per file. Its pixel arrays are
    # indexed [row, column] and its slice indicator runs against the normal row x column, so
    # the slices are ordered by the negated indicator and each array is transposed to
    # [column, row]; the matrix columns follow.
    wrappers = []
    for name in sorted(os.listdir(folder)):
        w = dicomwrappers.wrapper_from_file(os.path.join(folder, name))
        if w.get("SeriesInstanceUID") == series:
            wrappers.append(w)
    wrappers.sort(key=lambda w: -w.slice_indicator)
    values = np.stack([w.get_data().T for w in wrappers], axis=2)
    first = wrappers[0].affine
    aff = np.eye(4)
    aff[:3, 0] = first[:3, 1]
    aff[:3, 1] = first[:3, 0]
    aff[:3, 2] = (wrappers[-1].affine[:3, 3] - first[:3, 3]) / (len(wrappers) - 1)
    aff[:3, 3] = first[:3, 3]
    g = golden(values, aff, {"files": [n for n in sorted(os.listdir(folder))], "slices": slices,
                             "slice_thickness": 2.5})
    # Also from pydicom's own pixel arrays, as a check on the wrapper's order and scaling.
    direct = np.stack([stacks[s].T.astype(np.float64) * slope + intercept for s in range(slices)], axis=2)
    assert np.array_equal(direct, values)
    assert np.allclose(aff[:3, 3], origin) and np.allclose(aff[:3, 2], step * normal)
    write_json("dicom_series.json", g)


def compressed_fixtures(rng):
    # One RLE-compressed slice (DCMTK decodes it) and one claiming JPEG 2000 (no decoder).
    from pydicom.uid import RLELossless
    from pydicom.encaps import encapsulate
    for sub in ("dicom_rle", "dicom_j2k"):
        folder = os.path.join(OUT, sub)
        os.makedirs(folder, exist_ok=True)
        for name in os.listdir(folder):
            os.remove(os.path.join(folder, name))
    pixels = rng.integers(0, 3000, size=(5, 7)).astype(np.int16)
    path = os.path.join(OUT, "dicom_rle", "rle.dcm")
    dicom_slice(path, pixels, generate_uid(), generate_uid(), generate_uid(), [0, 0, 0],
                [1, 0, 0, 0, 1, 0], (0.5, 0.5), 1, "1", "0", "rle")
    ds = pydicom.dcmread(path)
    ds.compress(RLELossless)
    ds.save_as(path)
    back = pydicom.dcmread(path)
    assert back.file_meta.TransferSyntaxUID == RLELossless
    values = back.pixel_array.T.astype(np.float64)[:, :, None]
    aff = np.diag([0.5, 0.5, 1.0, 1.0])  # one slice: its thickness along the normal
    aff[2, 2] = 2.5
    write_json("dicom_rle.json", golden(values, aff))

    path = os.path.join(OUT, "dicom_j2k", "j2k.dcm")
    dicom_slice(path, pixels, generate_uid(), generate_uid(), generate_uid(), [0, 0, 0],
                [1, 0, 0, 0, 1, 0], (0.5, 0.5), 1, "1", "0", "j2k")
    ds = pydicom.dcmread(path)
    ds.file_meta.TransferSyntaxUID = "1.2.840.10008.1.2.4.90"  # JPEG 2000 lossless
    ds.PixelData = encapsulate([b"\xff\x4f\xff\x51" + bytes(60)])
    ds["PixelData"].VR = "OB"
    ds.is_implicit_VR = False
    ds.save_as(path, write_like_original=False)


def bit_depth_fixtures(rng):
    # An 8-bit slice (pydicom's reading is the golden) and a 12-bit signed slice whose words
    # carry bits above the stored ones: only the 12 stored bits count, sign-extended from bit 11
    # as the DICOM standard says (pydicom returns the raw words, so the values are given here).
    for sub in ("dicom_8bit", "dicom_12bit"):
        folder = os.path.join(OUT, sub)
        os.makedirs(folder, exist_ok=True)
        for name in os.listdir(folder):
            os.remove(os.path.join(folder, name))
    path = os.path.join(OUT, "dicom_8bit", "u8.dcm")
    pixels = rng.integers(0, 256, size=(3, 4)).astype(np.uint8)
    dicom_slice(path, pixels.astype(np.int16), generate_uid(), generate_uid(), generate_uid(), [0, 0, 0],
                [0, 1, 0, 0, 0, -1], (1.5, 0.5), 1, "1", "0", "u8")
    ds = pydicom.dcmread(path)
    ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 8, 8, 7, 0
    ds.PixelData = pixels.tobytes()
    ds.save_as(path, write_like_original=False)
    back = pydicom.dcmread(path)
    aff = np.eye(4)
    aff[:3, 0] = [0.0, 0.5, 0.0]    # along a row: posterior, 0.5 mm
    aff[:3, 1] = [0.0, 0.0, -1.5]   # down a column: toward the feet, 1.5 mm
    aff[:3, 2] = [-2.5, 0.0, 0.0]   # the normal row x column (toward the right), one thickness
    write_json("dicom_8bit.json", golden(back.pixel_array.T.astype(np.float64)[:, :, None], aff))

    path = os.path.join(OUT, "dicom_12bit", "s12.dcm")
    words = np.array([[0x0FFF, 0xF800], [0x07FF | 0x3000, 5]], dtype="<u2")
    dicom_slice(path, words.view("<i2"), generate_uid(), generate_uid(), generate_uid(), [0, 0, 0],
                [1, 0, 0, 0, 1, 0], (1, 1), 1, "1", "0", "s12")
    ds = pydicom.dcmread(path)
    ds.BitsStored, ds.HighBit = 12, 11
    ds.save_as(path, write_like_original=False)
    write_json("dicom_12bit.json", {"values": [-1, -2048, 2047, 5]})


def deflated_fixtures(rng):
    # A slice of the Deflated Explicit VR Little Endian syntax, whose pixels inflate to more
    # bytes than the file holds, and damaged copies, each with pydicom's verdict. The copies are
    # made on the inflated data set and deflated again, or on the deflated bytes.
    from pydicom.uid import DeflatedExplicitVRLittleEndian
    for sub in ("dicom_deflated", "dicom_deflated_damaged"):
        folder = os.path.join(OUT, sub)
        os.makedirs(folder, exist_ok=True)
        for name in os.listdir(folder):
            os.remove(os.path.join(folder, name))
    y, x = np.mgrid[0:48, 0:64]
    pixels = ((x // 8) * 40 + (y // 6) * 25 + rng.integers(0, 2, size=(1, 64)) - 200).astype(np.int16)
    path = os.path.join(OUT, "dicom_deflated", "deflated.dcm")
    dicom_slice(path, pixels, generate_uid(), generate_uid(), generate_uid(), [10.0, -20.0, 5.0],
                [1, 0, 0, 0, 1, 0], (0.8, 0.6), 1, "2", "-50", "deflated", DeflatedExplicitVRLittleEndian)
    back = pydicom.dcmread(path)
    assert back.file_meta.TransferSyntaxUID == DeflatedExplicitVRLittleEndian
    size = os.path.getsize(path)
    assert size < pixels.nbytes, "the pixel data must inflate to more than the file"
    values = back.pixel_array.T.astype(np.float64)[:, :, None] * 2 - 50
    aff = np.diag([0.6, 0.8, 2.5, 1.0])  # columns 0.6 mm apart, rows 0.8 mm; one thickness
    aff[:3, 3] = [10.0, -20.0, 5.0]
    write_json("dicom_deflated.json", golden(values, aff, {"file_bytes": size, "pixel_bytes": int(pixels.nbytes)}))

    raw = open(path, "rb").read()
    meta_end = 144 + int.from_bytes(raw[140:144], "little")
    body = zlib.decompress(raw[meta_end:], -zlib.MAX_WBITS)
    at = body.find(b"\xe0\x7f\x10\x00OW")
    assert at > 0

    def deflate(data):
        c = zlib.compressobj(9, zlib.DEFLATED, -zlib.MAX_WBITS)
        out = c.compress(data) + c.flush()
        return out + b"\0" * (len(out) % 2)

    def with_length(n, keep=None):
        value = body[at + 12:] if keep is None else body[at + 12:at + 12 + keep]
        return raw[:meta_end] + deflate(body[:at + 8] + n.to_bytes(4, "little") + value)

    cases = [
        # The pixel data's length says 1.3 GB in a file of about 1 KB.
        ("huge_pixel_length.dcm", with_length(0x50000000),
         "its pixel data element says 1342177280 bytes where %d follow; a length the file "
         "contradicts is not repaired" % (len(body) - at - 12)),
        ("short_pixel_data.dcm", with_length(pixels.nbytes - 64, pixels.nbytes - 64), None),
        ("stream_cut.dcm", raw[:meta_end + (len(raw) - meta_end) // 2], None),
        ("stream_damaged.dcm", raw[:meta_end + 40] + b"\xff" * 12 + raw[meta_end + 52:], None),
        ("bytes_after_stream.dcm", raw + b"padding!", None),
        # The meta information's group length says more, or less, than the group holds.
        ("meta_length_more.dcm", raw[:140] + (meta_end - 144 + 40).to_bytes(4, "little") + raw[144:], None),
        ("meta_length_less.dcm", raw[:140] + (meta_end - 144 - 20).to_bytes(4, "little") + raw[144:], None),
    ]
    table = []
    for name, data, differs in cases:
        p = os.path.join(OUT, "dicom_deflated_damaged", name)
        with open(p, "wb") as f:
            f.write(data)
        # The reader says what it set right: here the meta information's stated length.
        entry = {"file": name, "bytes": len(data), "repaired": name.startswith("meta_length")}
        try:
            a = pydicom.dcmread(p).pixel_array
            entry["pydicom"] = "read"
            entry["values_equal"] = bool(np.array_equal(a, pixels))
        except Exception as e:  # pydicom's refusal, whatever its kind
            entry["pydicom"] = "refused"
            entry["pydicom_error"] = "%s: %s" % (type(e).__name__, e)
        entry["expected"] = ("refused" if entry["pydicom"] == "read" else "read") if differs else entry["pydicom"]
        if differs:
            entry["why_not_as_pydicom"] = differs
        table.append(entry)
    write_json("dicom_deflated_damaged.json", {"reader": "pydicom " + pydicom.__version__, "cases": table})


def bitmap_fixture():
    # A 4 x 3 24-bit BMP written by hand: grey pixels and two coloured ones.
    w, h = 4, 3
    pixels = [[(0, 0, 0), (40, 40, 40), (80, 80, 80), (120, 120, 120)],
              [(255, 0, 0), (0, 255, 0), (0, 0, 255), (200, 200, 200)],
              [(10, 10, 10), (20, 20, 20), (30, 30, 30), (250, 250, 250)]]  # top row first
    row_bytes = (w * 3 + 3) // 4 * 4
    body = b""
    for y in range(h - 1, -1, -1):  # BMP rows go bottom-up
        row = b"".join(bytes((b, g, r)) for (r, g, b) in pixels[y])
        body += row + b"\0" * (row_bytes - len(row))
    header = b"BM" + (54 + len(body)).to_bytes(4, "little") + b"\0\0\0\0" + (54).to_bytes(4, "little")
    info = ((40).to_bytes(4, "little") + w.to_bytes(4, "little") + h.to_bytes(4, "little")
            + (1).to_bytes(2, "little") + (24).to_bytes(2, "little") + b"\0" * 4
            + len(body).to_bytes(4, "little") + b"\0" * 16)
    with open(os.path.join(OUT, "small.bmp"), "wb") as f:
        f.write(header + info + body)
    # Grey of a pixel: Qt's qGray, (11 r + 16 g + 5 b) / 32 in whole numbers. The image's top
    # row lies at the highest y of the slice.
    grey = np.zeros((w, h, 1))
    for row in range(h):
        for x in range(w):
            r, g, b = pixels[row][x]
            grey[x, h - 1 - row, 0] = (r * 11 + g * 16 + b * 5) // 32
    write_json("small.bmp.json", {"volume_shape": [w, h, 1],
                                  "volume_words": [int(v) for v in grey_words(grey).flatten(order="C")]})


def targa_fixture():
    # A 3 x 2 uncompressed true-colour TGA (type 2, 24 bits, grey pixels; Qt reads no grey
    # type), stored bottom row first (the format's default).
    w, h = 3, 2
    rows = [[10, 200, 30], [90, 0, 255]]  # top row first, as shown
    header = bytes([0, 0, 2]) + bytes(9) + w.to_bytes(2, "little") + h.to_bytes(2, "little") + bytes([24, 0])
    body = b"".join(bytes((v, v, v)) for v in rows[1] + rows[0])
    footer = bytes(8) + b"TRUEVISION-XFILE.\0"  # TGA 2.0, which Qt's reader asks for
    with open(os.path.join(OUT, "small.tga"), "wb") as f:
        f.write(header + body + footer)
    grey = np.zeros((w, h, 1))
    for row in range(h):
        for x in range(w):
            grey[x, h - 1 - row, 0] = rows[row][x]
    write_json("small.tga.json", {"volume_shape": [w, h, 1],
                                  "volume_words": [int(v) for v in grey_words(grey).flatten(order="C")]})


def main():
    os.makedirs(OUT, exist_ok=True)
    rng = np.random.default_rng(20261219)
    nifti_fixtures(rng)
    dicom_fixtures(rng)
    compressed_fixtures(rng)
    bit_depth_fixtures(rng)
    bitmap_fixture()
    targa_fixture()
    # Later fixtures draw from their own generators, so that the ones above stay as they are.
    nan_fixture(np.random.default_rng(20261220))
    deflated_fixtures(np.random.default_rng(20261221))


if __name__ == "__main__":
    main()
