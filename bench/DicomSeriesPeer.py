"""Timing peer of DicomSeriesBench: a 256-slice series of 256^2 signed 16-bit images, written
once by pydicom into FOLDER (the benchmark puts the folder's path in place of the name), then
read back by pydicom (dcmread + pixel_array) and stacked by NumPy.

Prints "write 0" after writing and "pydicom <seconds>", the best of a few runs."""
import os
import sys
import time

import numpy as np
import pydicom
from pydicom.dataset import FileDataset, FileMetaDataset
from pydicom.uid import ExplicitVRLittleEndian

FOLDER = "@FOLDER@"
N = 256
MODE = "@MODE@"

if MODE == "write":
    os.makedirs(FOLDER, exist_ok=True)
    rng = np.random.default_rng(7)
    for k in range(N):
        meta = FileMetaDataset()
        meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.4"
        meta.MediaStorageSOPInstanceUID = "1.2.3.4.5.%d" % (k + 1)
        meta.TransferSyntaxUID = ExplicitVRLittleEndian
        ds = FileDataset(None, {}, file_meta=meta, preamble=b"\0" * 128)
        ds.SOPClassUID = meta.MediaStorageSOPClassUID
        ds.SOPInstanceUID = meta.MediaStorageSOPInstanceUID
        ds.Modality = "MR"
        ds.SeriesInstanceUID = "1.2.3.4.6"
        ds.SeriesNumber = 1
        ds.InstanceNumber = k + 1
        ds.ImageOrientationPatient = [1, 0, 0, 0, 1, 0]
        ds.ImagePositionPatient = [0, 0, float(k)]
        ds.PixelSpacing = [1, 1]
        ds.SliceThickness = 1
        ds.Rows = ds.Columns = N
        ds.SamplesPerPixel = 1
        ds.PhotometricInterpretation = "MONOCHROME2"
        ds.BitsAllocated = ds.BitsStored = 16
        ds.HighBit = 15
        ds.PixelRepresentation = 1
        ds.PixelData = rng.integers(-1000, 3000, size=(N, N), dtype=np.int16).tobytes()
        ds.is_little_endian = True
        ds.is_implicit_VR = False
        ds.save_as(os.path.join(FOLDER, "IM%04d" % k), write_like_original=False)
    print("write", 0)
    sys.exit(0)

files = sorted(os.path.join(FOLDER, f) for f in os.listdir(FOLDER))
best = float("inf")
for _ in range(3):
    t = time.perf_counter()
    stack = np.stack([pydicom.dcmread(f).pixel_array for f in files])
    best = min(best, time.perf_counter() - t)
print("pydicom", best)
