#!/usr/bin/python3
"""Byte fixtures, written with struct from the field tables alone, for the archives of the virtual
sensor record ("VIRTCHNLDATASET" in versions 20120207 and 20180717), the list of sensor records
("VIRTSNSPOLIST"), the virtual channel wave ("VIRTCHNLDATA" in versions 20120209, 20180718 and
20190730) and the 120-byte wave measures record. Files named *_stored.bin hold what a store
writes after loading the file of the same stem, where that differs (older versions are written
in the newest one). Writes virtual_sensors/virtual_sensor_data/tests/data/wave/; run with
/usr/bin/python3."""
import os
import struct

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
out = os.path.join(root, "virtual_sensors", "virtual_sensor_data", "tests", "data", "wave")
os.makedirs(out, exist_ok=True)


def i32(v):
    return struct.pack("<i", v)


def u32(v):
    return struct.pack("<I", v)


def i64(v):
    return struct.pack("<q", v)


def u8(v):
    return struct.pack("<B", v)


def f64(v):
    return struct.pack("<d", v)


def f64bits(bits):
    return struct.pack("<Q", bits)


def f32(v):
    return struct.pack("<f", v)


def cstr(text):
    """MFC's Unicode string: FF FE FF, the length in code units (byte, or FF and a word), UTF-16LE."""
    units = text.encode("utf-16-le")
    n = len(units) // 2
    head = b"\xff\xfe\xff"
    if n < 0xFF:
        head += u8(n)
    elif n < 0xFFFE:
        head += u8(0xFF) + struct.pack("<H", n)
    else:
        head += u8(0xFF) + struct.pack("<H", 0xFFFF) + u32(n)
    return head + units


# --- sensor record ---------------------------------------------------------------------------

def param_first_half(name, label, aux_code, visible, location, direction):
    b = cstr(name) + cstr(label) + i32(aux_code) + i32(visible)
    for i in range(4):  # location and direction interleaved component by component
        b += f64(location[i]) + f64(direction[i])
    return b


def param_second_half(kind, link_a, link_b, surround, link_id, unique_id, aux_value):
    return i32(kind) + i32(link_a) + i32(link_b) + i32(surround) + i64(link_id) + i64(unique_id) + i32(aux_value)


DEFAULT_SECOND_HALF = param_second_half(0, -1, -1, 0, 0, 0, 0)


def param_20180717(first, second):
    return cstr("VIRTCHNLDATASET") + i32(20180717) + first + second


def param_20120207(first):
    return cstr("VIRTCHNLDATASET") + i32(20120207) + first


# Non-ASCII name, a label long enough for the word-length form, a negative zero and values of
# the size of source positions and moments.
FULL_FIRST = param_first_half("VS-\u5de6\u524d 7", "L" * 300, 3, 0,
                              [0.031, -0.0205, 0.0625, -0.0], [0.6, -0.8, 0.0, 1.5e-12])
FULL_SECOND = param_second_half(8, 11, -1, 4, 0x0123456789AB, 0x7FFFFFFF00000001, -77)
OLD_FIRST = param_first_half("Old", "Non", 0, 1, [0.01, 0.02, 0.03, 0.04], [0.0, 0.0, 1.0, 0.0])

files = {
    "param_20180717.bin": param_20180717(FULL_FIRST, FULL_SECOND),
    "param_20120207.bin": param_20120207(OLD_FIRST),
    "param_20120207_stored.bin": param_20180717(OLD_FIRST, DEFAULT_SECOND_HALF),
}

# --- list of sensor records ------------------------------------------------------------------

def simple_first(name, x, z):
    return param_first_half(name, "Non", 0, 1, [x, 0.0, z, 0.0], [0.0, 1.0, 0.0, 0.0])


LIST_A = param_20180717(simple_first("A", 0.02, -0.01), param_second_half(1, -1, -1, 0, 1001, 1001, 0))
LIST_B = param_20180717(simple_first("B", -0.02, -0.01), param_second_half(7, -1, -1, 0, 1001, 1002, 0))
LIST_C = param_20180717(simple_first("C", 0.025, -0.01), param_second_half(9, 2, 3, 1, 1001, 1003, 0))
files["list_20120207.bin"] = (cstr("VIRTSNSPOLIST") + i32(20120207) + i64(1) + i64(3)
                              + i32(1) + LIST_A + i32(1) + LIST_B + i32(1) + LIST_C)
# An empty slot and an older record: the load keeps two records, the store writes two slots.
LIST_OLD_A = param_20120207(simple_first("A", 0.02, -0.01))
files["list_gap_20120207.bin"] = (cstr("VIRTSNSPOLIST") + i32(20120207) + i64(5) + i64(3)
                                  + i32(1) + LIST_OLD_A + i32(0) + i32(1) + LIST_C)
files["list_gap_20120207_stored.bin"] = (cstr("VIRTSNSPOLIST") + i32(20120207) + i64(5) + i64(2)
                                         + i32(1) + param_20180717(simple_first("A", 0.02, -0.01), DEFAULT_SECOND_HALF)
                                         + i32(1) + LIST_C)

# --- wave measures record --------------------------------------------------------------------

def wave_param(count, reserved, kurtosis, skewness, variance, sd, rms, reserved3, value3, abs3):
    b = i32(count) + i32(reserved) + f64(kurtosis) + f64(skewness) + f64(variance) + f64(sd) + f64(rms)
    for i in range(3):  # the three triples interleaved element by element
        b += f64(reserved3[i]) + f64(value3[i]) + f64(abs3[i])
    return b


WAVE_PARAM = wave_param(250, -3, 2.4375, -1.25, 4.0e-18, 2.0e-9, 2.5e-9,
                        [7.0, -8.0, 9.5], [-5.0e-9, 1.0e-10, 6.0e-9], [0.0, 1.5e-9, 6.0e-9])
ZERO_WAVE_PARAM = wave_param(0, 0, 0, 0, 0, 0, 0, [0] * 3, [0] * 3, [0] * 3)
assert len(WAVE_PARAM) == 120
files["waveparamx.bin"] = WAVE_PARAM

# --- virtual channel wave --------------------------------------------------------------------

def section1(list_row, aux_a, shown, aux_flag, good, aux_word, aux_b, filter1, filter2, offset, offset2, show, raw):
    return (i32(list_row) + f64(aux_a) + i32(shown) + i32(aux_flag) + i32(good) + i64(aux_word) + f64(aux_b)
            + f64(filter1) + f64(filter2) + i64(offset) + i64(offset2) + cstr(show) + cstr(raw))


def section2(record):
    return i32(0) if record is None else i32(1) + record


def section3(raw, work, current):
    """raw and work are lists of 8-byte blocks, or None for an absent array."""
    b = i64(0 if raw is None else len(raw)) + i32(0 if raw is None else 1) + b"".join(raw or [])
    b += i64(0 if work is None else len(work)) + i64(current) + i32(0 if work is None else 1) + b"".join(work or [])
    return b


def section4(colour, style, width_x, width_y):
    return u32(colour) + u32(style) + i32(width_x) + i32(width_y)


def section5(montage):
    if montage is None:
        return i32(0)
    flag, code, indices = montage
    return i32(1) + u8(flag) + i32(code) + i32(len(indices)) + b"".join(u32(k) for k in indices)


EMPTY_RESULT = cstr("CHANNELWAVEANALYSISRESULTS") + i32(20190609) + i32(0) * 4


def section6(present):
    return b"".join(i32(1) + EMPTY_RESULT if p else i32(0) for p in present)


def section7(record):
    if record is None:
        return i32(0)
    source_count, ratio, dirty, ratio_used, bin_size, bin_count, bin_max, bin_min = record
    b = i32(1) + i64(source_count) + f64(ratio) + i32(dirty) + f64(ratio_used) + i64(bin_size) + i64(bin_count)
    for bins in (bin_max, bin_min):
        b += i32(0) if bins is None else i32(1) + b"".join(f32(v) for v in bins)
    return b


DEFAULT_PEN = section4(0, 0, 1, 0)  # solid, width 1, black
DEFAULT_TAIL = i32(0) + section6([0, 0, 0]) + section7(None) + ZERO_WAVE_PARAM  # sections 5 to 8


def wave(version, body):
    return cstr("VIRTCHNLDATA") + i32(version) + body


# Every section populated. The working samples hold a NaN with a payload, a negative zero, a
# subnormal number and moments of the size of source amplitudes, to show that samples are kept
# bit for bit.
FULL_S1 = section1(3, 1.25, 0, 5, 0, 0x700000007, 2.5, 0.5, 40.0, -100, 17, "VS-\u53f3 1", "raw 1")
FULL_S3 = section3([f64(1.0), f64(2.0), f64(3.0), f64(4.0)],
                   [f64bits(0x7FF8000000000123), f64(-0.0), f64bits(0x0000000000000001), f64(3.25e-12)], 2)
FULL_S4 = section4(0x00336699, 2, 3, 0)
FULL_S5 = section5((1, 5, [0, 7, 0xFFFFFFFF]))
FULL_S7 = section7((1000, 0.1, 0, 0.1, 10, 3, [1.5, 2.5, -0.0], None))
files["wave_20190730.bin"] = wave(20190730, FULL_S1 + section2(param_20180717(FULL_FIRST, FULL_SECOND)) + FULL_S3
                                  + FULL_S4 + FULL_S5 + section6([1, 0, 1]) + FULL_S7 + WAVE_PARAM)

# Sections 1 to 5: no sensor record, no raw copy, a montage record without indices.
MID_S1 = section1(0, 0.0, 1, 0, 1, 0, 0.0, 1.0, 30.0, 250, 0, "Mid", "mid raw")
MID_S3 = section3(None, [f64(-1.0e-9), f64(2.0e-9), f64(0.5e-9)], 7)
MID_S45 = section4(0x000000FF, 0, 2, 0) + section5((0, -4, []))
files["wave_20180718.bin"] = wave(20180718, MID_S1 + section2(None) + MID_S3 + MID_S45)
files["wave_20180718_stored.bin"] = wave(20190730, MID_S1 + section2(None) + MID_S3 + MID_S45
                                         + section6([0, 0, 0]) + section7(None) + ZERO_WAVE_PARAM)

# Sections 1 to 3, with a sensor record of the older version inside.
OLD_S1 = section1(1, 0.0, 1, 0, 1, 0, 0.0, 0.0, 0.0, 0, 0, "Old", "Old")
OLD_S3 = section3([f64(5.0), f64(-6.0)], [f64(5.0), f64(-6.5)], 0)
files["wave_20120209.bin"] = wave(20120209, OLD_S1 + section2(param_20120207(OLD_FIRST)) + OLD_S3)
files["wave_20120209_stored.bin"] = wave(20190730, OLD_S1 + section2(param_20180717(OLD_FIRST, DEFAULT_SECOND_HALF))
                                         + OLD_S3 + DEFAULT_PEN + DEFAULT_TAIL)

for name, data in sorted(files.items()):
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)
    print("%-32s %5d bytes" % (name, len(data)))
