#!/usr/bin/python3
"""Byte fixtures of the volume source image file (.vsi), the facade record "MESRCDATAFACE",
built field by field with struct from the record's layout (independently of the C++ writer),
and NumPy goldens of the facade's group images.

Facade fixtures: three slots with presence flags 1, 0, 1 (image "first" in slot 0, image
"second" in slot 2, current index 2) and one set of facade settings, in every readable version
(20070213, 20100926, 20100928, 20130328); for each version also the version 20130328 record the
facade writes back after reading it into a new facade (fields the version lacks keep a new
facade's values); the tag in other letter cases ("mesrcdataface" accepted, "CTFSAMDATA"
accepted, "ctfsamdata" refused); and an image count of 100 (refused).

Group images: three random images on different grids and their accumulation (mean), minimum,
absolute mean and maximum on the largest grid, each image contributing within its own extent.

Writes the facade records as files source/volume_source_image/tests/data/facade/<name>.vsi and
the group images as source/volume_source_image/tests/data/FaceVolumSourceImageGroupGoldens.inc.
"""

import os
import struct

import numpy as np

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
data = os.path.join(root, "source", "volume_source_image", "tests", "data")
out = os.path.join(data, "FaceVolumSourceImageGroupGoldens.inc")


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


# ---- Nested records: sphere, fiducial set, selection box ----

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
        b += f64(0.0, 0.0)
        b += i32(1 if k < 3 else 0) + u32(1) + i32(1) + f64(10.0) + i32(6) + cstr(POINT_NAMES[k])
    return b


def select_box(size=(66, 66, 66), loc=(0, 0, 0), shown=0, res=(1.0, 1.0, 1.0), select=0xFF, non_select=0xFF0000,
               cut_mode=0, outline=255, a=4000, b=0):
    """The "3DSelectqv" record: sizes Z, Y, X, locations X, Y, Z, shown, resolutions, colours,
    two parameters. The defaults are a new facade's own box."""
    r = cstr("3DSelectqv") + i32(20050516)
    r += i64(size[2]) + i64(size[1]) + i64(size[0]) + i64(loc[0]) + i64(loc[1]) + i64(loc[2]) + i32(shown)
    r += f64(*res) + i32(select) + i32(non_select) + i32(cut_mode) + i32(outline) + i32(a) + i32(b)
    return r


# ---- The image record "SAM3DDATA", version 20180804 ----

def image_record(name, values, seed):
    """One slice of 2 x 1 x 1 voxels with one value each, an empty peak package, no backup,
    one band; every other field follows from seed."""
    b = cstr("SAM3DDATA") + i32(20180804)
    # voxel section: slices, current, Z, Y, X, values per voxel, has samples, samples
    b += i64(1) + i64(0) + i64(1) + i64(1) + i64(2) + i64(1) + i32(1) + f64(*values)
    # the peak package of a new image
    b += (cstr("SRC_PEAKS") + i32(20140117) + i64(0) * 4 + i32(0) + i32(2) + f64(2.0) + i32(0) + i32(0) + f64(10.0) +
          i64(0) + i64(0))
    # backup section without samples
    b += i64(0) * 5 + f64(1.0, 1.0, 1.0) + sphere(0, 0, 0, 0) + fiducials(seed + 50) + i32(0)
    # others
    b += i32(2) + f64(seed / 4) + cstr(name) + f64(1.0) + f64(1.0) + i32(0)
    # scan windows and bands
    b += i32(0) + i64(1) + i32(3)
    for i in range(3):
        b += i64(seed + i) + i64(seed + 10 + i) + f64(-100.0 + i, 100.0 + i, 8.0 + i, 1.0 + i)
    b += i64(1) + i32(1) + f64(8.0, 12.0, 4.0)
    # show parameters
    b += i32(0)
    for i in range(3):
        b += i32(0) + f64(10.0 + i, -10.0 - i, 1.0 + i, -1.0 - i, -5.0 - i, 5.0 + i, 1.0, 0.1)
    b += i32(1) + i32(3) + i32(0x00FF00) + i32(0xFF0000) + i32(0x0000FF) + i32(0)
    b += i64(0) * 3 + i32(0) + i32(1) + i32(0) + i32(0) + i32(0)
    # coordinates
    b += f64(-60, -40, -50) + f64(60, 40, 50) + f64(1, 1, 1) + f64(6, 6, 6)
    b += fiducials(seed + 100) + fiducials(seed + 200) + fiducials(seed + 300)
    b += sphere(-60, -40, -50, 0, "Origin") + sphere(0, 0, 0, 0, "Rotation")
    # notes
    b += b"".join(cstr(s) for s in ("notes of " + name, "", "subject01", "Clinical Notes", "Data Analysis Notes",
                                    "Data Acquisition Notes"))
    return b


FIRST = image_record("first", (1.5, -2.5), 1000)
SECOND = image_record("second", (40.0, 0.125), 2000)

# ---- The facade record ----

# The settings the fixtures hold (the test sets the same in its expectations).
SETTINGS = dict(average=0, show3d=0, peaks_all=1, peak_type=1, colour_source=2, normalised=1, separation=4.5,
                cut=[[1, -1, 10, -10, 0.75], [2, -2, 20, -20, 0.5], [3, -3, 30, -30, 0.25]], name="Scan faces",
                a=5, b=6, box=select_box(size=(10, 20, 30), loc=(1, 2, 3), shown=1, res=(2.0, 2.5, 3.0)))
# What a new facade holds of the same fields.
FRESH = dict(cut=[[0, 0, 0, 0, 0.5], [0, 0, 0, 0, 0], [0, 0, 0, 0, 0]], name="Volumetric Source Image", a=1, b=1,
             box=select_box())


def facade(tag, version, count=3, flags=(1, 0, 1), current=2, s=SETTINGS, fresh=None):
    """The record of a facade; with fresh, the fields version lacks are taken from fresh (the
    values a facade keeps when it reads an older version)."""
    b = cstr(tag) + i32(version) + i32(count) + i32(current)
    images = iter([FIRST, SECOND])
    for flag in flags:
        b += i32(flag)
        if flag:
            b += next(images)
    cut = s["cut"]
    b += i32(s["average"]) + i32(s["show3d"]) + i32(s["peaks_all"]) + i32(count) + i32(current)
    b += f64(cut[0][4], s["separation"]) + i32(s["peak_type"]) + f64(*cut[0][:4]) + i32(s["colour_source"])
    b += i32(s["normalised"])
    if version >= 20100926:
        for c in cut:
            b += f64(*c)
    elif fresh:
        b += f64(*cut[0][:4], cut[0][4])
        for c in fresh["cut"][1:]:
            b += f64(*c)
    if version == 20130328:
        b += cstr(s["name"]) + i32(s["a"]) + i32(s["b"])
    elif fresh:
        b += cstr(fresh["name"]) + i32(fresh["a"]) + i32(fresh["b"])
    if version >= 20100928:
        b += s["box"]
    elif fresh:
        b += fresh["box"]
    return b


def as_written(version):
    """The record written back after reading version into a new facade."""
    b = facade("MESRCDATAFACE", version, fresh=FRESH)
    # the version number of what is written
    head = cstr("MESRCDATAFACE")
    return head + i32(20130328) + b[len(head) + 4:]


VERSIONS = [20070213, 20100926, 20100928, 20130328]

facades = [("face_%d" % v, facade("MESRCDATAFACE", v)) for v in VERSIONS]
facades += [("face_%d_written" % v, as_written(v)) for v in VERSIONS]
facades += [
    ("face_lower_case_tag", facade("mesrcdataface", 20130328)),
    ("face_older_tag", facade("CTFSAMDATA", 20100926)),
    ("face_older_tag_lower_case", facade("ctfsamdata", 20100926)),
    ("face_count_100", cstr("MESRCDATAFACE") + i32(20130328) + i32(100) + i32(0) + i32(0) * 100),
]

# ---- Group images ----

rng = np.random.default_rng(20130328)
SHAPES = [(2, 3, 2, 3, 1), (3, 2, 3, 2, 2), (1, 3, 2, 2, 3)]  # slices, X, Y, Z, values per voxel
group_inputs = [rng.standard_normal(shape) * 10 for shape in SHAPES]
full = tuple(max(s[k] for s in SHAPES) for k in range(5))
n = len(group_inputs)
acc = np.zeros(full)
absmean = np.zeros(full)
first = group_inputs[0]
region = tuple(slice(0, d) for d in first.shape)
acc[region] = first / n
absmean[region] = np.abs(first / n)
lo = np.zeros(full)
hi = np.zeros(full)
lo[region] = first
hi[region] = first
for image in group_inputs[1:]:
    region = tuple(slice(0, d) for d in image.shape)
    acc[region] += image / n
    absmean[region] += np.abs(image / n)
    lo[region] = np.minimum(lo[region], image)
    hi[region] = np.maximum(hi[region], image)


def emit_doubles(name, values):
    flat = np.ascontiguousarray(values, dtype=np.float64).ravel()
    lines = ["inline const std::vector<double> %s = {" % name]
    for k in range(0, len(flat), 4):
        lines.append("    " + ", ".join(repr(float(v)) for v in flat[k:k + 4]) + ",")
    lines.append("};")
    return "\n".join(lines)


parts = ["// Generated by scripts/make_volume_facade_fixtures.py; do not edit.", "#pragma once", "",
         "#include <cstdint>", "#include <vector>", "", "namespace facefixtures {", ""]
parts.append("// Group images: inputs laid out slice, X, Y, Z, value; shapes as {slices, X, Y, Z, values}.")
parts.append("inline const std::vector<std::vector<int64_t>> kGroupShapes = {%s};" %
             ", ".join("{%s}" % ", ".join(str(d) for d in s) for s in SHAPES))
parts.append("inline const std::vector<int64_t> kGroupFullShape = {%s};" % ", ".join(str(d) for d in full))
for k, image in enumerate(group_inputs):
    parts.append(emit_doubles("kGroupInput%d" % k, image))
parts.append(emit_doubles("kGroupAccumulation", acc))
parts.append(emit_doubles("kGroupMinimum", lo))
parts.append(emit_doubles("kGroupAbsoluteMean", absmean))
parts.append(emit_doubles("kGroupMaximum", hi))
parts += ["", "}  // namespace facefixtures", ""]

os.makedirs(os.path.join(data, "facade"), exist_ok=True)
for name, record in facades:
    with open(os.path.join(data, "facade", name + ".vsi"), "wb") as f:
        f.write(record)
with open(out, "w") as f:
    f.write("\n".join(parts))
print("wrote", out, "and", len(facades), "facade records")
