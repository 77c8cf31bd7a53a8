#!/usr/bin/python3
"""Reads every .dcm file of a folder with pydicom (without force) and prints one JSON summary:
for each file in name order its transfer syntax, SOP class and UIDs, image attributes,
geometry and the stored pixel values (pixel_array, rows in file order), for the DICOM export's
tests to compare with the volume they exported.
"""
import json
import os
import sys

import pydicom


def main(folder):
    out = []
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".dcm"):
            continue
        ds = pydicom.dcmread(os.path.join(folder, name))  # no force: a real DICOM file or an error
        meta = ds.file_meta
        out.append({
            "name": name,
            "transferSyntax": str(meta.TransferSyntaxUID),
            "mediaClass": str(meta.MediaStorageSOPClassUID),
            "mediaInstance": str(meta.MediaStorageSOPInstanceUID),
            "sopClass": str(ds.SOPClassUID),
            "sopInstance": str(ds.SOPInstanceUID),
            "study": str(ds.StudyInstanceUID),
            "series": str(ds.SeriesInstanceUID),
            "modality": str(ds.Modality),
            "instance": int(ds.InstanceNumber),
            "rows": int(ds.Rows),
            "columns": int(ds.Columns),
            "bitsAllocated": int(ds.BitsAllocated),
            "bitsStored": int(ds.BitsStored),
            "highBit": int(ds.HighBit),
            "pixelRepresentation": int(ds.PixelRepresentation),
            "photometric": str(ds.PhotometricInterpretation),
            "spacing": [float(v) for v in ds.PixelSpacing],
            "thickness": float(ds.SliceThickness),
            "position": [float(v) for v in ds.ImagePositionPatient],
            "orientation": [float(v) for v in ds.ImageOrientationPatient],
            "studyDate": str(ds.StudyDate),
            "studyTime": str(ds.StudyTime),
            "seriesDescription": str(ds.get("SeriesDescription", "")),
            "pixels": ds.pixel_array.astype(int).reshape(-1).tolist(),
        })
    sys.stdout.reconfigure(encoding="utf-8")
    json.dump(out, sys.stdout, ensure_ascii=False)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
