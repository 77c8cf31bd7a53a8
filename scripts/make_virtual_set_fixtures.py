#!/usr/bin/python3
"""Byte fixtures of the virtual wave set archive "VIRTCHNLWAVEQV" (each of the seven versions
read) and of the package archive "PACKAGEVIRTCHNLWAVEQV", written field by field with struct
from the published layout, into virtual_sensors/virtual_sensor_data/tests/data/set/: each as a
.bin file and all of them as hex arrays in SetFixtures.inc, which the tests include.

Encodings: int32/int64 little-endian, doubles IEEE-754 little-endian, strings in the framework's
Unicode archive form (FF FE FF, a length prefix in code units, then UTF-16LE).

Every set fixture holds current 1 and three slots: channel "A" (1.5, -2.5, 3.5), an empty slot,
channel "B" (7.25, 8.25), each channel written as a "VIRTCHNLDATA" 20190730 record without a
sensor record, montage, results or bins. The other items carry values derived as in the tests
(setValueA 81.5 ... grpNote "note"), present only in the versions that hold them.

package.bin: current 2, slots (the 20190827 set, empty, a new set named "S2").

Run: /usr/bin/python3 scripts/make_virtual_set_fixtures.py
"""
import os
import struct

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
out = os.path.join(root, "virtual_sensors", "virtual_sensor_data", "tests", "data", "set")


def i32(v):
    return struct.pack("<i", v)


def u32(v):
    return struct.pack("<I", v)


def i64(v):
    return struct.pack("<q", v)


def f64(v):
    return struct.pack("<d", v)


def cstr(text):
    units = text.encode("utf-16-le")
    n = len(units) // 2
    if n < 0xFF:
        head = bytes([n])
    elif n < 0xFFFE:
        head = b"\xff" + struct.pack("<H", n)
    else:
        head = b"\xff\xff\xff" + struct.pack("<I", n)
    return b"\xff\xfe\xff" + head + units


def channel(name, values):
    n = len(values)
    samples = b"".join(f64(v) for v in values)
    b = cstr("VIRTCHNLDATA") + i32(20190730)
    # listRow, auxRealA, shown, auxFlag, good, auxWord, auxRealB, filter 1 and 2, offsets, names
    b += i32(0) + f64(0) + i32(1) + i32(0) + i32(1) + i64(0) + f64(0) + f64(0) + f64(0) + i64(0) + i64(0)
    b += cstr(name) + cstr("")
    b += i32(0)  # no sensor record
    b += i64(n) + i32(1) + samples + i64(n) + i64(0) + i32(1) + samples  # raw and working samples
    b += u32(0) + u32(0) + i32(1) + i32(0)  # pen: solid, width 0, black, present
    b += i32(0)  # no montage
    b += i32(0) * 3  # no results
    b += i32(0)  # no bins
    b += i32(0) + i32(0) + f64(0) * 14  # measure record
    return b


def markers(description, scan_method):
    return (cstr("MEGLISTMKS") + i32(20170702) + cstr(description) + i32(scan_method) + i32(1) + f64(1.0) +
            cstr("ScnTrig") + i32(-1) + i32(0) + f64(0.5) + i32(1))


def wave_param(seed):
    b = i32(seed) + i32(seed + 1)
    b += b"".join(f64(seed + 0.125 * (i + 1)) for i in range(5))
    for k in range(3):
        b += f64(seed + 1.0 + k) + f64(seed + 2.0 + k * 0.5) + f64(-seed - 3.0 - k)
    return b


ALL, MIN, MAX, MEAN, POOLED = 50, 100, 200, 300, 400
MONTAGE = [11, 0, 2, 1, 5, 1, 9, 2]

# version: (values and rate, weight, montage ints, measures/aux/time, markers, group arrays)
VERSIONS = {
    20120207: (False, False, 0, False, False, 0),
    20180601: (False, False, 3, False, False, 0),
    20180724: (False, True, 8, False, False, 0),
    20190609: (True, True, 8, False, True, 0),
    20190730: (True, True, 8, True, True, 0),
    20190803: (True, True, 8, True, True, 3),
    20190827: (True, True, 8, True, True, 4),
}


def wave_set(version):
    values_rate, weight, montage_ints, params, marker_lists, groups = VERSIONS[version]
    b = cstr("VIRTCHNLWAVEQV") + i32(version)
    b += i64(1) + i64(3)
    b += i32(1) + channel("A", [1.5, -2.5, 3.5])
    b += i32(0)
    b += i32(1) + channel("B", [7.25, 8.25])
    if values_rate:
        b += f64(81.5) + f64(4.5) + f64(512.0)
    b += i64(12) + i64(34) + f64(0.25) + cstr("Set \u03b1")
    if weight:
        b += f64(0.75)
    b += b"".join(i32(v) for v in MONTAGE[:montage_ints])
    if params:
        b += wave_param(ALL)
        for k in range(4):
            for a in range(6):
                b += f64(a * 10 + k + 0.5)
        b += i32(3) + f64(-0.2) + i32(0)
    if marker_lists:
        b += b"".join(markers("mk%d" % k, k + 2) for k in range(4))
    if groups == 4:
        b += b"".join(wave_param(MIN + g) for g in range(9))
    if groups >= 3:
        for seed in (MAX, MEAN, POOLED):
            b += b"".join(wave_param(seed + g) for g in range(9))
        b += i32(0) + cstr("group table\n") + cstr("note")
    return b


def zero_param():
    return i32(0) + i32(0) + f64(0) * 14


def new_set(name):
    """A newly made set with only its name changed, as version 20190827 writes it."""
    b = cstr("VIRTCHNLWAVEQV") + i32(20190827) + i64(-1) + i64(0)
    b += f64(80.0) + f64(3.0) + f64(1.0) + i64(0) + i64(0) + f64(0.001) + cstr(name) + f64(1.0)
    b += b"".join(i32(v) for v in [0, 1, 1, 0, 3, 0, 0, 0])
    b += zero_param() + f64(0) * 24 + i32(0) + f64(0) + i32(0)
    b += markers("", 1) * 4
    b += zero_param() * 36 + i32(1) + cstr("") + cstr("")
    return b


def package():
    b = cstr("PACKAGEVIRTCHNLWAVEQV") + i32(20190730) + i64(2) + i64(3)
    b += i32(1) + wave_set(20190827)
    b += i32(0)
    b += i32(1) + new_set("S2")
    return b


def hex_array(identifier, data):
    lines = ["const char %s[] =" % identifier]
    for i in range(0, len(data), 48):
        lines.append('    "%s"' % data[i:i + 48].hex())
    return "\n".join(lines) + ";\n"


def main():
    os.makedirs(out, exist_ok=True)
    files = {"wave_set_%d.bin" % v: wave_set(v) for v in VERSIONS}
    files["package.bin"] = package()
    inc = ["// Byte fixtures of the wave set and package archives, one hex array per file of this folder.\n"
           "// Written by scripts/make_virtual_set_fixtures.py; not edited by hand.\n"]
    for name, data in files.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
        inc.append(hex_array("k_" + name.replace(".bin", ""), data))
        print("%s: %d bytes" % (name, len(data)))
    with open(os.path.join(out, "SetFixtures.inc"), "w") as f:
        f.write("".join(inc))


if __name__ == "__main__":
    main()
