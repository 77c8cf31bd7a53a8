"""Timing peer of JpegDecodeBench, and the maker of its streams.

With OUT set (by the benchmark) to a folder, writes there the streams the benchmark decodes, each
512 x 512: j2k.stream (J2K_pixelrep_mismatch's lossless 13-bit codestream), grey.jpg (image_dfl
through DCMTK's baseline encoder), colour.jpg (a 4:2:0 colour picture from Pillow), lossless.dcm
and lossless.stream (the 13-bit image through DCMTK's lossless encoder). Then prints
"<case> <seconds>" lines, the best of many runs: j2k (Pillow, on OpenJPEG), grey and colour
(Pillow, on libjpeg-turbo), lossless (GDCM through pydicom, the file read included)."""
import io
import os
import subprocess
import tempfile
import time

import numpy as np
import pydicom
from PIL import Image
from pydicom.data import get_testdata_file
from pydicom.encaps import generate_pixel_data_frame

OUT = globals().get("OUT", "jpeg_bench")
RUNS = 30
os.makedirs(OUT, exist_ok=True)


def frame(ds):
    return next(generate_pixel_data_frame(ds.PixelData, 1))


def make():
    j2k = pydicom.dcmread(get_testdata_file("J2K_pixelrep_mismatch.dcm"))
    open(os.path.join(OUT, "j2k.stream"), "wb").write(frame(j2k))
    tmp = tempfile.mkdtemp()
    plain = os.path.join(tmp, "plain.dcm")
    jpeg = os.path.join(tmp, "jpeg.dcm")
    subprocess.run(["dcmconv", "+te", get_testdata_file("image_dfl.dcm"), plain], check=True)
    subprocess.run(["dcmcjpeg", "+eb", plain, jpeg], check=True)
    open(os.path.join(OUT, "grey.jpg"), "wb").write(frame(pydicom.dcmread(jpeg)))
    yy, xx = np.mgrid[0:512, 0:512]
    rgb = np.stack([(xx * 7 + yy) % 256, (yy * 3 + (xx * yy) // 97) % 256, (xx ^ yy) % 256], axis=2).astype(np.uint8)
    buf = io.BytesIO()
    Image.fromarray(rgb).save(buf, "JPEG", quality=90, subsampling=2)
    open(os.path.join(OUT, "colour.jpg"), "wb").write(buf.getvalue())
    values = j2k.pixel_array.astype(np.int32) & 0x1FFF
    j2k.PixelData = values.astype("<u2").tobytes()
    j2k.PixelRepresentation = 0
    j2k.file_meta.TransferSyntaxUID = pydicom.uid.ExplicitVRLittleEndian
    j2k.is_implicit_VR, j2k.is_little_endian = False, True
    j2k.save_as(plain)
    subprocess.run(["dcmcjpeg", "+e1", plain, os.path.join(OUT, "lossless.dcm")], check=True)
    open(os.path.join(OUT, "lossless.stream"), "wb").write(frame(pydicom.dcmread(os.path.join(OUT, "lossless.dcm"))))


def best(f):
    b = float("inf")
    for _ in range(RUNS):
        t = time.perf_counter()
        f()
        b = min(b, time.perf_counter() - t)
    return b


if not os.path.exists(os.path.join(OUT, "lossless.stream")):
    make()
for name, path in [("j2k", "j2k.stream"), ("grey", "grey.jpg"), ("colour", "colour.jpg")]:
    data = open(os.path.join(OUT, path), "rb").read()
    print(name, best(lambda: np.asarray(Image.open(io.BytesIO(data)))))
try:
    lossless = os.path.join(OUT, "lossless.dcm")
    pydicom.config.pixel_data_handlers = [h for h in pydicom.config.pixel_data_handlers if "gdcm" in h.__name__]
    print("lossless", best(lambda: pydicom.dcmread(lossless).pixel_array))
except Exception:
    pass
