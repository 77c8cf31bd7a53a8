#!/usr/bin/python3
"""Byte fixtures, written with struct from the layout of the trace display's settings block alone
("MEGSHOWDRAW", version 20170619): the block of a display with its default settings (534 bytes),
one with a distinct value in every stored field (a face name with units after its terminator,
pens with a second width word), and the same without a font record (present = 0). Writes the
.bin files and their hex include file into acquisition/me_acquisition_data_show/tests/data/;
run with /usr/bin/python3."""
import os
import struct

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
out = os.path.join(root, "acquisition", "me_acquisition_data_show", "tests", "data")
os.makedirs(out, exist_ok=True)


def le(kind, v):
    """One little-endian value of a struct kind: i int32, I uint32, q int64, d double."""
    return struct.pack("<" + kind, v)


def i32(v):
    return le("i", v)


def rgb(r, g, b):
    return r | (g << 8) | (b << 16)


def cstr(text):
    """MFC's Unicode string: FF FE FF, a one-byte length in code units, UTF-16LE."""
    units = text.encode("utf-16-le")
    return b"\xff\xfe\xff" + struct.pack("<B", len(units) // 2) + units


def pen(colour, style, width, width_y=0):
    """Colour, style, width x, width y."""
    return le("I", colour) + le("I", style) + i32(width) + i32(width_y)


def font(height, width, escapement, orientation, weight, bytes8, face_units):
    assert len(face_units) == 32
    return (i32(1) + i32(height) + i32(width) + i32(escapement) + i32(orientation) + i32(weight) +
            bytes(bytes8) + b"".join(struct.pack("<H", u) for u in face_units))


def face(name, tail=()):
    """The name, its terminator, then the given units, then zeros to 32 units."""
    units = [ord(c) for c in name] + [0] + list(tail)
    return units + [0] * (32 - len(units))


def rect(l, t, r, b):
    return i32(l) + i32(t) + i32(r) + i32(b)


def block(v):
    b = i32(v["spareInt1"]) + i32(v["displayMode"]) + i32(v["spareInt2"])
    b += b"".join(v["pens"])
    b += le("I", v["backgroundColor"]) + le("I", v["textBkColor"]) + le("I", v["textColor"])
    b += v["font"]
    b += i32(v["monitChannelCount"]) + i32(v["selectedChannelOrder"])
    b += rect(*v["viewRect"]) + rect(*v["mainRect"])
    b += i32(v["firstFitPending"]) + i32(v["gridLinesX"]) + i32(v["gridLinesY"])
    b += le("q", v["gridStep"]) + le("q", v["gridMajorStep"])
    b += b"".join(i32(x) for x in v["flags"])  # base line, names, values, trial info, mark lines
    b += b"".join(le("q", x) for x in v["int64s"])  # begin, end, selection, gap, margins, name bar, base line
    b += le("d", v["pixelsPerSample"])
    b += i32(v["nameTextSize"][0]) + i32(v["nameTextSize"][1])
    b += rect(*v["timeAxisRect"])
    b += b"".join(i32(x) for x in v["int32s"])  # columns, spare 3, per column, width, row, value width, type, spare 4
    b += v["penScaleBar"]
    b += b"".join(i32(x) for x in v["tail"])  # scale note, bar width, bar height, peak
    return cstr("MEGSHOWDRAW") + i32(20170619) + b


defaults = {
    "spareInt1": 1, "displayMode": 1, "spareInt2": 4,
    "pens": [pen(rgb(255, 65, 0), 0, 1), pen(rgb(0, 0, 0), 0, 1), pen(rgb(199, 21, 133), 0, 1),
             pen(rgb(255, 125, 44), 0, 1), pen(rgb(80, 116, 248), 2, 1), pen(rgb(40, 116, 248), 0, 1),
             pen(rgb(255, 0, 0), 0, 1), pen(rgb(255, 20, 20), 0, 1)],
    "backgroundColor": rgb(255, 255, 255), "textBkColor": rgb(255, 255, 255), "textColor": 0,
    # "Arial" at 10 points on a 96 dpi screen: height -13, normal weight, the default character set.
    "font": font(-13, 0, 0, 0, 400, [0, 0, 0, 1, 0, 0, 0, 0], face("Arial")),
    "monitChannelCount": 0, "selectedChannelOrder": 0,
    "viewRect": (0, 0, 0, 0), "mainRect": (0, 0, 0, 0),
    "firstFitPending": 1, "gridLinesX": 0, "gridLinesY": 0, "gridStep": 20, "gridMajorStep": 100,
    "flags": [1, 1, 1, 1, 1],
    "int64s": [0, 0, 41, 41, 6, 20, 40, 20, 300],
    "pixelsPerSample": 1.0,
    "nameTextSize": (0, 0), "timeAxisRect": (0, 0, 0, 0),
    "int32s": [3, 30, 0, 0, 0, 50, 0, 0],
    "penScaleBar": pen(rgb(0, 0, 0), 0, 2),
    "tail": [1, 20, 20, 1],
}

distinct = {
    "spareInt1": 11, "displayMode": 2, "spareInt2": 12,
    "pens": [pen(rgb(i, 10 + i, 20 + i), i % 3, i + 1, 100 + i) for i in range(8)],
    "backgroundColor": rgb(1, 2, 3), "textBkColor": rgb(4, 5, 6), "textColor": rgb(7, 8, 9),
    "font": font(-17, 3, 900, 450, 700, [1, 1, 0, 134, 3, 2, 4, 49],
                 face("Courier New", [ord(c) for c in "rest"] + [0] * 15 + [ord("Z")])),
    "monitChannelCount": 130, "selectedChannelOrder": 7,
    "viewRect": (1, 2, 801, 602), "mainRect": (5, 6, 700, 500),
    "firstFitPending": 0, "gridLinesX": 1, "gridLinesY": 1, "gridStep": 25, "gridMajorStep": 125,
    "flags": [0, 0, 0, 0, 0],
    "int64s": [1234567890123, 1234567890999, -34, 35, 36, 37, 38, 39, -40],
    "pixelsPerSample": 0.1,
    "nameTextSize": (41, 42), "timeAxisRect": (43, 44, 45, 46),
    "int32s": [5, 51, 52, 254, 14, 55, 1, 57],
    "penScaleBar": pen(rgb(60, 61, 62), 1, 3, 7),
    "tail": [0, 33, 34, 0],
}

no_font = dict(distinct, font=i32(0))

fixtures = [("default", block(defaults)), ("distinct", block(distinct)), ("no_font", block(no_font))]
assert len(fixtures[0][1]) == 534 and len(fixtures[1][1]) == 534 and len(fixtures[2][1]) == 534 - 92

with open(os.path.join(out, "TraceSettingsFixtures.inc"), "w") as inc:
    inc.write("// The settings blocks of scripts/make_trace_display_settings_fixtures.py as hex text.\n")
    inc.write("// Written by that script; not edited by hand.\n")
    for name, data in fixtures:
        with open(os.path.join(out, "trace_settings_%s.bin" % name), "wb") as f:
            f.write(data)
        ident = "k" + "".join(part.capitalize() for part in name.split("_")) + "Block"
        inc.write("const char %s[] =" % ident)
        hexed = data.hex()
        for i in range(0, len(hexed), 96):
            inc.write("\n    \"%s\"" % hexed[i:i + 96])
        inc.write(";\n")
