"""Timing peer of DicomHeaderBench: writes 256 single-slice MR files (256^2 int16) with pydicom
into the folder DIR (set by the benchmark before this text), then times
pydicom.dcmread(stop_before_pixels=True) over all of them.

Prints "pydicom <seconds per file>", the best of several passes."""
import os
import time

import numpy as np
import pydicom
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.uid import ExplicitVRLittleEndian, generate_uid

N = 256
FILES = 256
PASSES = 5

series = generate_uid()
rng = np.random.default_rng(1)
paths = []
for k in range(FILES):
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = '1.2.840.10008.5.1.4.1.1.4'
    meta.MediaStorageSOPInstanceUID = generate_uid()
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds = Dataset()
    ds.file_meta = meta
    ds.SOPClassUID = meta.MediaStorageSOPClassUID
    ds.SOPInstanceUID = meta.MediaStorageSOPInstanceUID
    ds.ImageType = ['ORIGINAL', 'PRIMARY', 'M', 'ND']
    ds.StudyDate = '20240131'
    ds.StudyTime = '101530'
    ds.Modality = 'MR'
    ds.Manufacturer = 'SIEMENS'
    ds.ManufacturerModelName = 'Prisma'
    ds.SeriesDescription = 't1_mprage_sag'
    ds.PatientName = 'Doe^Jane'
    ds.PatientID = 'P0001'
    ds.ScanningSequence = 'GR\\IR'
    ds.SequenceName = '*tfl3d1_16ns'
    ds.SliceThickness = '1'
    ds.RepetitionTime = '2300'
    ds.EchoTime = '2.32'
    ds.EchoNumbers = '1'
    ds.MagneticFieldStrength = '3'
    ds.ProtocolName = 't1_mprage_sag'
    ds.FlipAngle = '8'
    ds.PatientPosition = 'HFS'
    ds.StudyInstanceUID = series
    ds.SeriesInstanceUID = series
    ds.SeriesNumber = '3'
    ds.InstanceNumber = str(k + 1)
    ds.ImagePositionPatient = ['-128', '-128', str(k - 128)]
    ds.ImageOrientationPatient = ['1', '0', '0', '0', '1', '0']
    ds.SamplesPerPixel = 1
    ds.PhotometricInterpretation = 'MONOCHROME2'
    ds.Rows = N
    ds.Columns = N
    ds.PixelSpacing = ['1', '1']
    ds.BitsAllocated = 16
    ds.BitsStored = 16
    ds.HighBit = 15
    ds.PixelRepresentation = 1
    ds.RescaleIntercept = '0'
    ds.RescaleSlope = '1'
    ds.PixelData = rng.integers(-1000, 3000, size=(N, N), dtype=np.int16).tobytes()
    path = os.path.join(DIR, '%04d.dcm' % k)
    ds.save_as(path, write_like_original=False)
    paths.append(path)

best = float('inf')
for _ in range(PASSES):
    t = time.perf_counter()
    for path in paths:
        pydicom.dcmread(path, stop_before_pixels=True)
    best = min(best, (time.perf_counter() - t) / FILES)
print('pydicom', best)
