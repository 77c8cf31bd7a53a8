#!/usr/bin/python3
"""Small DICOM files for the import's tests of encodings and single slices, and what pydicom
reads from them.

Writes into readers/dicom/tests/data/import/:
- nm_single.dcm: one 40 x 24 frame of a nuclear-medicine kind of image, 16 bits allocated, with a
  Pixel Spacing of 2.26 mm and neither Slice Thickness, Spacing Between Slices nor an image
  position (as a gamma camera writes one), written by pydicom uncompressed;
- nm_single_j2k.dcm: the same frame JPEG 2000 lossless, encoded by GDCM;
- mr12_extended.dcm: a 48 x 40 frame of 12-bit samples (16 allocated) compressed by DCMTK's
  dcmcjpeg as extended sequential JPEG (process 4, 12-bit, lossy), beside
  mr12_extended.expected: the stored values pydicom (through GDCM) decodes from it, 16-bit
  little-endian, row by row;
- nm_single_baseline.dcm: an 8-bit gamma-camera frame (Pixel Spacing 2.26, no position, no
  orientation) compressed by dcmcjpeg as baseline JPEG (process 1, lossy);
- nm_single_extended.dcm: a 12-bit gamma-camera frame (16 allocated, the same geometry) compressed
  by dcmcjpeg as extended sequential JPEG (process 4);
- nm_*.expected: for every gamma-camera file, the stored values pydicom (through GDCM for the
  encoded ones) decodes from it, 16-bit little-endian, row by row;
- import_goldens.inc: per file its size, the pixel spacing pydicom reads (row spacing first, the
  same as nibabel's wrapper gives) and how far our decoder may stand from pydicom's values (0 for
  lossless data; 2 for baseline JPEG, whose inverse DCT is not fixed by the standard).

Run: /usr/bin/python3 scripts/make_dicom_import_fixtures.py (numpy, pydicom, nibabel, gdcm, dcmcjpeg)
"""
import os
import subprocess
import tempfile

import numpy as np
import pydicom
from nibabel.nicom import dicomwrappers
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.uid import ExplicitVRLittleEndian, generate_uid

import gdcm

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "readers", "dicom", "tests", "data", "import")
os.makedirs(OUT, exist_ok=True)


def dataset(pixels, bits_stored, modality, spacing=None, bits_allocated=16):
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.7"  # secondary capture
    meta.MediaStorageSOPInstanceUID = generate_uid(entropy_srcs=[modality, str(bits_stored)])
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds = Dataset()
    ds.file_meta = meta
    ds.is_little_endian = True
    ds.is_implicit_VR = False
    ds.SOPClassUID = meta.MediaStorageSOPClassUID
    ds.SOPInstanceUID = meta.MediaStorageSOPInstanceUID
    ds.StudyInstanceUID = generate_uid(entropy_srcs=["study", modality])
    ds.SeriesInstanceUID = generate_uid(entropy_srcs=["series", modality, str(bits_stored)])
    ds.Modality = modality
    ds.PatientName = "Phantom^Import"
    ds.PatientID = "IMP1"
    # Dates given, so that no writer fills in today's.
    ds.StudyDate = ds.SeriesDate = ds.ContentDate = "20210504"
    ds.StudyTime = ds.SeriesTime = ds.ContentTime = "104122"
    ds.SeriesNumber = 1
    ds.InstanceNumber = 1
    ds.SamplesPerPixel = 1
    ds.PhotometricInterpretation = "MONOCHROME2"
    ds.Rows, ds.Columns = pixels.shape
    ds.BitsAllocated = bits_allocated
    ds.BitsStored = bits_stored
    ds.HighBit = bits_stored - 1
    ds.PixelRepresentation = 0
    if spacing is not None:
        ds.PixelSpacing = [str(spacing), str(spacing)]
    ds.PixelData = pixels.astype("<u2" if bits_allocated == 16 else "u1").tobytes()
    return ds


def save(ds, name):
    path = os.path.join(OUT, name)
    ds.save_as(path, write_like_original=False)
    return path


def gdcm_j2k_lossless(source, target):
    reader = gdcm.ImageReader()
    reader.SetFileName(source)
    assert reader.Read(), source
    change = gdcm.ImageChangeTransferSyntax()
    change.SetTransferSyntax(gdcm.TransferSyntax(gdcm.TransferSyntax.JPEG2000Lossless))
    change.SetInput(reader.GetImage())
    assert change.Change(), "GDCM could not encode JPEG 2000"
    writer = gdcm.ImageWriter()
    writer.SetFileName(target)
    writer.SetFile(reader.GetFile())
    writer.SetImage(change.GetOutput())
    assert writer.Write(), target


goldens = []


def keep_expected(path, tolerance):
    """The values pydicom decodes from a gamma-camera file, and its golden row."""
    ds = pydicom.dcmread(path)
    assert "ImagePositionPatient" not in ds and "ImageOrientationPatient" not in ds, path
    wrapper = dicomwrappers.wrapper_from_data(ds)
    assert tuple(wrapper.voxel_sizes[:2]) == tuple(float(v) for v in ds.PixelSpacing), path
    decoded = ds.pixel_array.astype("<u2")
    with open(os.path.splitext(path)[0] + ".expected", "wb") as f:
        f.write(decoded.tobytes())
    goldens.append((os.path.basename(path), int(ds.Columns), int(ds.Rows), float(ds.PixelSpacing[0]),
                    float(ds.PixelSpacing[1]), tolerance))
    return decoded

# One gamma-camera frame: counts in a disc with a hot spot, no slice distance, no position.
y, x = np.mgrid[0:24, 0:40]
nm = (200 * np.exp(-((x - 20) ** 2 + (y - 12) ** 2) / 60.0) + 5 * ((x + y) % 3)).astype(np.uint16)
nm[5, 30] = 900
plain = save(dataset(nm, 16, "NM", spacing="2.26"), "nm_single.dcm")
j2k = os.path.join(OUT, "nm_single_j2k.dcm")
gdcm_j2k_lossless(plain, j2k)
for path in (plain, j2k):
    ds = pydicom.dcmread(path)
    assert "SliceThickness" not in ds and "ImagePositionPatient" not in ds
    assert np.array_equal(ds.pixel_array, nm), path
    keep_expected(path, 0)

# The same frame as 8-bit counts in baseline JPEG and as 12-bit counts in extended JPEG, the two
# JPEG processes gamma cameras write.
with tempfile.TemporaryDirectory() as tmp:
    source = os.path.join(tmp, "nm8.dcm")
    nm8 = np.clip(nm.astype(np.int64) * 255 // int(nm.max()), 0, 255).astype(np.uint8)
    dataset(nm8, 8, "NM", spacing="2.26", bits_allocated=8).save_as(source, write_like_original=False)
    baseline = os.path.join(OUT, "nm_single_baseline.dcm")
    subprocess.run(["dcmcjpeg", "+eb", "+un", source, baseline], check=True)
    source = os.path.join(tmp, "nm12.dcm")
    nm12 = np.clip(nm.astype(np.int64) * 4, 0, 4095).astype(np.uint16)
    dataset(nm12, 12, "NM", spacing="2.26").save_as(source, write_like_original=False)
    extended = os.path.join(OUT, "nm_single_extended.dcm")
    subprocess.run(["dcmcjpeg", "+ee", "+un", source, extended], check=True)
assert pydicom.dcmread(baseline).file_meta.TransferSyntaxUID == "1.2.840.10008.1.2.4.50"
assert pydicom.dcmread(extended).file_meta.TransferSyntaxUID == "1.2.840.10008.1.2.4.51"
assert np.abs(keep_expected(baseline, 2).astype(int) - nm8).max() < 40, "a lossy copy, not another image"
assert np.abs(keep_expected(extended, 0).astype(int) - nm12).max() < 200, "a lossy copy, not another image"

# A 12-bit frame: a ramp, a bright square and a dark line, values 0 .. 4095.
y, x = np.mgrid[0:40, 0:48]
mr = (40 * x + 20 * y).astype(np.int64)
mr[10:20, 12:30] = 4000
mr[30, :] = 0
mr = np.clip(mr, 0, 4095).astype(np.uint16)
with tempfile.TemporaryDirectory() as tmp:
    source = os.path.join(tmp, "mr12.dcm")
    dataset(mr, 12, "MR", spacing="0.9").save_as(source, write_like_original=False)
    extended = os.path.join(OUT, "mr12_extended.dcm")
    subprocess.run(["dcmcjpeg", "+ee", "+un", source, extended], check=True)
ds = pydicom.dcmread(extended)
assert ds.file_meta.TransferSyntaxUID == "1.2.840.10008.1.2.4.51", ds.file_meta.TransferSyntaxUID
decoded = ds.pixel_array.astype("<u2")
assert np.abs(decoded.astype(int) - mr.astype(int)).max() < 200, "a lossy copy, not another image"
with open(os.path.join(OUT, "mr12_extended.expected"), "wb") as f:
    f.write(decoded.tobytes())
goldens.append(("mr12_extended.dcm", int(ds.Columns), int(ds.Rows), float(ds.PixelSpacing[0]),
                float(ds.PixelSpacing[1]), 0))

with open(os.path.join(OUT, "import_goldens.inc"), "w") as f:
    f.write("// Made by scripts/make_dicom_import_fixtures.py: file, columns, rows, pixel spacing as pydicom reads it,\n"
            "// the largest difference from pydicom's decoded values a decoder may show.\n")
    for name, columns, rows, row_spacing, column_spacing, tolerance in goldens:
        f.write('{"%s", %d, %d, %.9g, %.9g, %d},\n' % (name, columns, rows, row_spacing, column_spacing, tolerance))
