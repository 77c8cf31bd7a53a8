#!/usr/bin/python3
"""Goldens for the DICOM pixel loader, made with pydicom and nibabel.

For each file: the values a parsed record would hold (sizes, bits, byte order, encoding, the
pixel data position, orientation, position, spacings, mosaic tiles and slice normal), the
FNV-1a hash and size of the expected image in the loader's layout (x fastest, then rows, then
frames; colour as three planes per frame; 16- and 32-bit values little-endian) and, for the
geometry files, the voxel-to-patient matrix that nibabel's wrapper gives (DICOM patient
coordinates; nibabel's first two voxel axes are rows then columns, so its columns 0 and 1 are
exchanged here). Writes readers/dicom/tests/data/pixels/DicomPixelGoldens.inc.
"""
import gzip
import io
import os
import sys
import warnings

import numpy as np
import pydicom
from pydicom.uid import (ExplicitVRBigEndian, RLELossless, JPEGLSLossless, JPEGLSNearLossless,
                         JPEG2000Lossless, JPEG2000, JPEGLosslessSV1, JPEGLossless, JPEGBaseline8Bit,
                         JPEGExtended12Bit, DeflatedExplicitVRLittleEndian)

warnings.simplefilter("ignore")
import nibabel.nicom.dicomwrappers as wrappers  # noqa: E402
from nibabel.nicom import csareader  # noqa: E402

PYDICOM = os.path.join(os.path.dirname(pydicom.__file__), "data", "test_files")
NIBABEL = os.path.join(os.path.dirname(wrappers.__file__), "tests", "data")
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "readers", "dicom", "tests", "data", "pixels",
                   "DicomPixelGoldens.inc")

# source 0: pydicom's test files; 1: nibabel's nicom test data.
FILES = [
    (0, "MR_small.dcm"), (0, "MR_small_implicit.dcm"), (0, "MR_small_bigendian.dcm"), (0, "MR_small_expb.dcm"),
    (0, "MR_small_padded.dcm"), (0, "CT_small.dcm"), (0, "rtdose.dcm"), (0, "rtdose_expb.dcm"),
    (0, "ExplVR_BigEnd.dcm"), (0, "SC_rgb_small_odd.dcm"), (0, "SC_rgb_rle.dcm"), (0, "SC_rgb_rle_2frame.dcm"),
    (0, "MR_small_RLE.dcm"), (0, "rtdose_rle.dcm"), (0, "MR_small_jpeg_ls_lossless.dcm"),
    (0, "MR_small_jp2klossless.dcm"), (0, "JPEG2000.dcm"), (0, "J2K_pixelrep_mismatch.dcm"), (0, "JPGExtended.dcm"),
    (1, "siemens_dwi_0.dcm.gz"), (1, "siemens_dwi_1000.dcm.gz"), (1, "philips_mprage.dcm.gz"),
]

COMPRESSION = {RLELossless: 4, JPEGLSLossless: 5, JPEGLSNearLossless: 5, JPEG2000Lossless: 1, JPEG2000: 1,
               JPEGLosslessSV1: 2, JPEGLossless: 2, JPEGBaseline8Bit: 3, JPEGExtended12Bit: 3,
               DeflatedExplicitVRLittleEndian: 6}


def fnv1a(data):
    h = 0xcbf29ce484222325
    for b in data:
        h = ((h ^ b) * 0x100000001b3) & 0xFFFFFFFFFFFFFFFF
    return h


def fnv1a_fast(arr):
    # Same hash, computed in blocks with numpy-free Python on bytes (kept simple: files are small).
    return fnv1a(arr.tobytes())


def read_bytes(source, name):
    path = os.path.join(PYDICOM if source == 0 else NIBABEL, name)
    with open(path, "rb") as f:
        data = f.read()
    return path, (gzip.decompress(data) if name.endswith(".gz") else data)


def our_dtype(ds, signed):
    bits = ds.BitsAllocated
    stored = int(getattr(ds, "BitsStored", bits))
    if bits == 8:
        return np.dtype("u1")
    if bits == 16:
        return np.dtype("<i2") if signed or 1 <= stored <= 15 else np.dtype("<u2")
    if bits == 32:
        return np.dtype("<i4") if signed else np.dtype("<u4")
    raise ValueError(bits)


def f(v):
    return "%.9g" % float(v)


def main():
    rows_out = []
    for source, name in FILES:
        path, data = read_bytes(source, name)
        ds = pydicom.dcmread(io.BytesIO(data))
        tsuid = ds.file_meta.TransferSyntaxUID
        compression = COMPRESSION.get(tsuid, 0)
        little = tsuid != ExplicitVRBigEndian
        element = ds.get_item(0x7FE00010)
        start = element.value_tell
        if compression not in (0, 6):
            # As the header parser gives it: the first fragment's value, after the offset table.
            table = int.from_bytes(data[start + 4:start + 8], "little")
            start += 8 + table + 8
        frames = int(getattr(ds, "NumberOfFrames", 1) or 1)
        samples = int(ds.SamplesPerPixel)
        planar = int(getattr(ds, "PlanarConfiguration", 0)) == 1
        mosaic = 0
        normal = [0.0, 1.0, 0.0]
        affine = None
        if source == 1:
            w = wrappers.wrapper_from_data(ds)
            arr = np.asarray(w.get_data())
            if getattr(w, "is_mosaic", False):
                mosaic = int(w.n_mosaic)
                normal = list(w.slice_normal)
                arr = arr.transpose(2, 0, 1)  # (tile rows, tile columns, slices) -> slices first
            elif arr.ndim == 3:
                arr = arr.transpose(2, 0, 1)
            try:
                nib = np.asarray(w.affine, dtype=float)
                affine = nib[:3, [1, 0, 2, 3]]
            except Exception:
                affine = None
            pix = np.asarray(ds.pixel_array)
            # Our loader gives stored values; nibabel scales. Keep the stored values, checked
            # against nibabel's array through the scaling.
            slope = float(getattr(ds, "RescaleSlope", 1) or 1)
            inter = float(getattr(ds, "RescaleIntercept", 0) or 0)
            if mosaic:
                g = int(np.ceil(np.sqrt(mosaic)))
                th, tw = pix.shape[0] // g, pix.shape[1] // g
                tiles = [pix[(k // g) * th:(k // g + 1) * th, (k % g) * tw:(k % g + 1) * tw] for k in range(mosaic)]
                pix = np.stack(tiles)
            assert pix.shape == arr.shape, (name, pix.shape, arr.shape)
            assert np.allclose(pix * slope + inter, arr, atol=1e-3), name
        else:
            pix = np.asarray(ds.pixel_array)
            if "ImageOrientationPatient" in ds and "ImagePositionPatient" in ds:
                try:
                    affine = np.asarray(wrappers.wrapper_from_data(ds).affine, dtype=float)[:3, [1, 0, 2, 3]]
                except Exception:
                    affine = None
        # Signed as pydicom reads the values: a JPEG 2000 codestream that is signed where the
        # data set says unsigned counts as signed, as the header parser also takes it.
        signed = int(getattr(ds, "PixelRepresentation", 0)) == 1 or pix.dtype.kind == "i"
        expected = pix.astype(our_dtype(ds, signed))
        if samples == 3:
            # (frames,) rows, columns, 3 -> (frames,) 3 planes
            expected = np.moveaxis(expected, -1, -3)
        blob = np.ascontiguousarray(expected).tobytes()
        iop = [float(v) for v in getattr(ds, "ImageOrientationPatient", [0] * 6)]
        ipp = [float(v) for v in getattr(ds, "ImagePositionPatient", [0] * 3)]
        ps = [float(v) for v in getattr(ds, "PixelSpacing", [1, 1])]
        thick = getattr(ds, "SpacingBetweenSlices", None) or getattr(ds, "SliceThickness", None) or 1
        if source == 1:
            # The wrapper's values, which for a multi-frame file come from its functional groups.
            orient = np.asarray(w.image_orient_patient, dtype=float)
            iop = list(orient[:, 0]) + list(orient[:, 1])
            # A mosaic's wrapper moves the position to the first tile; the record holds the file's.
            ipp = [float(v) for v in (ds.ImagePositionPatient if mosaic else w.image_position)]
            sizes = w.voxel_sizes
            ps = [float(sizes[0]), float(sizes[1])]
            thick = float(sizes[2])
        rows_out.append(
            '{"%s", %d, %d, %d, %d, %d, %d, %d, %s, %s, %s, %d, %d, %d,\n'
            ' {%s}, {%s}, {%s, %s, %s}, {%s},\n 0x%016xull, %d, %s, {%s}},'
            % (name, source, int(ds.Columns), int(ds.Rows), frames, int(ds.BitsAllocated),
               int(getattr(ds, "BitsStored", ds.BitsAllocated)), samples,
               "true" if signed else "false",
               "true" if planar else "false", "true" if little else "false", compression, start, mosaic,
               ", ".join(f(v) for v in iop), ", ".join(f(v) for v in ipp), f(ps[0]), f(ps[1]), f(float(thick)),
               ", ".join(f(v) for v in normal), fnv1a(blob), len(blob), "true" if affine is not None else "false",
               ", ".join(f(v) for v in (affine.ravel() if affine is not None else [0] * 12))))
        print(name, compression, start, expected.shape, expected.dtype, file=sys.stderr)
    with open(OUT, "w") as out:
        out.write("// Made by scripts/make_dicom_pixel_goldens.py from pydicom's and nibabel's test files.\n")
        out.write("\n".join(rows_out) + "\n")


if __name__ == "__main__":
    main()
