#!/usr/bin/python3
"""Byte fixtures of the volume source image record "SAM3DDATA", built field by field with
struct from the record's layout (independently of the C++ writer).

One image is written in every readable version (20180804, 20110412, 20130126, 20131003 and
20130117), in the two refused numbers (20140117, 20180807), and as the version 20180804 record
the writer must write back after reading it (of the older versions, those with a legacy backup). The image: 2 slices of 3 x 4 x 5 voxels with 2 values each (sample (t, x, y, z, p) is
1000 t + 100 x + 10 y + z + p / 2, laid out with p fastest, then z, y, x, t), a peak package
with records, a backup, one band and one empty band entry, and two different copies of the
shown data number.

Writes source/volume_source_image/tests/data/VolumSourcImagFixtures.inc.
"""

import os
import struct

import numpy as np

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
out = os.path.join(root, "source", "volume_source_image", "tests", "data", "VolumSourcImagFixtures.inc")


def i32(v):
    return struct.pack("<i", v)


def u32(v):
    return struct.pack("<I", v)


def i64(v):
    return struct.pack("<q", v)


def f64(*values):
    return b"".join(struct.pack("<d", v) for v in values)


def cstr(text):
    """MFC's Unicode string form: FF FE FF, the length, UTF-16LE code units."""
    units = text.encode("utf-16-le")
    n = len(units) // 2
    head = b"\xff\xfe\xff"
    if n < 0xFF:
        head += struct.pack("<B", n)
    elif n < 0xFFFE:
        head += b"\xff" + struct.pack("<H", n)
    else:
        head += b"\xff\xff\xff" + struct.pack("<I", n)
    return head + units


def sphere(x, y, z, r, name="Sphere", flag1=1, flag2=0):
    return cstr("SPHERE") + i32(20100803) + f64(x, y, z, r) + i32(flag1) + i32(flag2) + cstr(name)


POINT_NAMES = ["Nasion", "Left", "Right", "Inion", "Top", "Bottom"]


def fiducials(seed):
    """A fiducial set whose every value follows from seed; points 0 to 2 are set."""
    b = cstr("FIDS3D") + i32(20100626)
    b += i32(1) + f64(10.0) + i32(6) + i32(1) + i64(0) + i32(3)
    for k in range(6):
        b += cstr("FIDPT3D") + i32(20211230)
        for i in range(4):
            pos = seed + 10 * k + i
            b += f64(pos, 1.0 if i == 1 else 0.0, 0.25 * i, -pos, 0.1 * (k + 1))
        b += f64(0.0, 0.0)  # rotDegree, rotRadian
        b += i32(1 if k < 3 else 0) + u32(1) + i32(1) + f64(10.0) + i32(6) + cstr(POINT_NAMES[k])
    return b


def samples():
    t, x, y, z, p = np.meshgrid(np.arange(2), np.arange(3), np.arange(4), np.arange(5), np.arange(2), indexing="ij")
    v = 1000.0 * t + 100.0 * x + 10.0 * y + z + 0.5 * p
    return np.ascontiguousarray(v, dtype="<f8")


def voxel_section():
    v = samples()
    slices, nx, ny, nz, p = v.shape
    assert v.size == 240
    return i64(slices) + i64(1) + i64(nz) + i64(ny) + i64(nx) + i64(p) + i32(1) + v.tobytes()


def peak_record(flag, gx, gy, gz, lx, ly, lz, value, latency, name, list_id):
    return i32(flag) + i64(gx) + i64(gy) + i64(gz) + f64(lx, ly, lz, value, latency) + cstr(name) + i32(list_id)


def peaks():
    b = cstr("SRC_PEAKS") + i32(20140117) + i64(1) + i64(0) + i64(2) + i64(1) + i32(1)
    b += peak_record(0, 0, 0, 0, 0, 0, 0, 0, 0, "VxlID:0 Peak:0", 0)
    b += peak_record(1, 2, 3, 4, -1.5, 2.5, 3.5, 42.0, 125.0, "Peak A", 7)
    return b + i32(1) + f64(3.5) + i32(1) + i32(1) + f64(12.0) + i64(0) + i64(1)


def empty_peaks():
    """The package of a new image, as an image read without one writes it."""
    return (cstr("SRC_PEAKS") + i32(20140117) + i64(0) * 4 + i32(0) + i32(2) + f64(2.0) + i32(0) + i32(0) +
            f64(10.0) + i64(0) + i64(0))


def backup_section():
    b = i64(1) + i64(2) + i64(1) + i64(1) + i64(1) + f64(2.0, 3.0, 4.0)
    b += sphere(1, 2, 3, 4) + fiducials(500.0)
    return b + i32(1) + f64(7.5, -7.5)


# The legacy backup: a descriptor (name, five counts, one more 8-byte value, fiducials), then
# the samples; its counts are slices, X, Y, Z, values.
LEGACY_COUNTS = (1, 1, 1, 3, 1)
LEGACY_SAMPLES = (1.0, 2.0, 3.0)


def legacy_backup(flag):
    if not flag:
        return i32(0)
    b = i32(1) + cstr("C:\\old\\Scan.fvdata") + b"".join(i64(c) for c in LEGACY_COUNTS) + i64(0)
    return b + fiducials(600.0) + f64(*LEGACY_SAMPLES)


def legacy_backup_as_read():
    """The backup section written after reading the legacy backup into the image's backup."""
    b = b"".join(i64(c) for c in LEGACY_COUNTS) + f64(1.0, 1.0, 1.0)
    return b + sphere(0, 0, 0, 0) + fiducials(600.0) + i32(1) + f64(*LEGACY_SAMPLES)


def legacy_header():
    """1176 bytes that no field takes anything from."""
    b = b"".join(i32(v) for v in (4, 3, 2, 1))
    b += b"".join(i32(100 + v) for v in range(9))
    b += b"".join(struct.pack("<hh", v, -v) for v in range(256))
    b += f64(*[0.5 * v for v in range(11)])
    b += b"".join(i32(v) for v in (7, 8, 9))
    assert len(b) == 1176
    return b


def legacy_peaks():
    """380 bytes of an old peak block, dropped on reading."""
    b = b"".join(i32(9) + i64(v) + i64(v + 1) + i64(v + 2) for v in range(12))
    b += f64(1.0, 2.0, 3.0) + i32(4) + i32(5) + i32(6) + f64(7.0)
    assert len(b) == 380
    return b


def others_section():
    return i32(2) + f64(33.25) + cstr("Scan \u00e4 1") + f64(0.5) + f64(0.25) + i32(1)


def scan_window_section(as_read=False):
    """The band list holds one band and one empty entry; read back, the empty entry is gone."""
    b = i32(1) + i64(6) + i32(2)
    for i in range(3):
        b += i64(10 + i) + i64(20 + i) + f64(-100.0 + i, 100.0 + i, 8.0 + i, 1.0 + i)
    band = i32(1) + f64(8.0, 12.0, 4.0)
    return b + (i64(1) + band if as_read else i64(2) + band + i32(0))


def show_section(first_show_id=1234, show_id=9):
    b = i32(1)
    for i in range(3):
        b += i32(i % 2) + f64(10.0 + i, -10.0 - i, 1.0 + i, -1.0 - i, -5.0 - i, 5.0 + i, 0.5 + i, 0.2 + i)
    b += i32(0) + i32(4) + i32(0x112233) + i32(0x445566) + i32(0x778899) + i32(first_show_id)
    b += i64(1) + i64(2) + i64(3)
    return b + i32(3) + i32(0) + i32(1) + i32(4) + i32(show_id)


def coordinate_section():
    b = f64(-60, -40, -50) + f64(60, 40, 50) + f64(1, 2, 3) + f64(5, 6, 7)
    b += fiducials(100.0) + fiducials(200.0) + fiducials(300.0)
    return b + sphere(-60, -40, -50, 0, "Origin") + sphere(0.1, 0.2, 0.3, 0, "Rotation")


def notes_section():
    return b"".join(cstr(s) for s in ("None", "extra", "subject01", "clinic", "analysis", "acquired"))


def default_notes():
    """The notes of a new image, written back for a version without a notes section."""
    return b"".join(cstr(s) for s in ("None", "", "", "Clinical Notes", "Data Analysis Notes", "Data Acquisition Notes"))


def head(version):
    return cstr("SAM3DDATA") + i32(version)


def current(version=20180804):
    return (head(version) + voxel_section() + peaks() + backup_section() + others_section() + scan_window_section() +
            show_section() + coordinate_section() + notes_section())


def current_as_written():
    """What the writer writes after reading current(): one shown data number, no empty band."""
    return (head(20180804) + voxel_section() + peaks() + backup_section() + others_section() +
            scan_window_section(True) + show_section(9, 9) + coordinate_section() + notes_section())


def older(version, backup=True):
    b = head(version)
    if version == 20110412:
        b += legacy_header()
    b += voxel_section()
    b += peaks() if version == 20130117 else legacy_peaks()
    b += legacy_backup(backup)
    b += others_section() + scan_window_section() + show_section() + coordinate_section()
    if version in (20131003, 20130117):
        b += notes_section()
    return b


def older_as_written(version):
    """What the reader writes back after reading older(version) with its legacy backup."""
    b = head(20180804) + voxel_section()
    b += peaks() if version == 20130117 else empty_peaks()
    b += legacy_backup_as_read()
    b += others_section() + scan_window_section(True) + show_section(9, 9) + coordinate_section()
    b += notes_section() if version in (20131003, 20130117) else default_notes()
    return b


def emit(name, data):
    lines = [f"constexpr unsigned char {name}[] = {{"]
    for k in range(0, len(data), 24):
        lines.append("    " + ", ".join(f"0x{c:02X}" for c in data[k:k + 24]) + ",")
    lines.append("};")
    return "\n".join(lines)


fixtures = [
    ("kSam3D20180804", current()),
    ("kSam3D20110412", older(20110412)),
    ("kSam3D20130126", older(20130126, backup=False)),
    ("kSam3D20131003", older(20131003)),
    ("kSam3D20130117", older(20130117)),
    ("kSam3D20140117", current(20140117)),
    ("kSam3D20180807", current(20180807)),
    ("kSam3D20180804Written", current_as_written()),
    ("kSam3D20110412Written", older_as_written(20110412)),
    ("kSam3D20131003Written", older_as_written(20131003)),
    ("kSam3D20130117Written", older_as_written(20130117)),
]

os.makedirs(os.path.dirname(out), exist_ok=True)
with open(out, "w") as f:
    f.write("// Made by scripts/make_volume_image_fixtures.py; do not edit.\n")
    f.write("// Image records \"SAM3DDATA\" in every readable and two refused versions, and the\n")
    f.write("// version 20180804 records the older ones are written back as.\n\n")
    for name, data in fixtures:
        f.write(emit(name, data) + "\n\n")
print(out, sum(len(d) for _, d in fixtures), "bytes")
