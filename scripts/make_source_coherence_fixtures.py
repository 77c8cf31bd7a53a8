#!/usr/bin/env python3
"""Byte fixtures of the source coherence item and set archives, written with struct from the
field tables, so the readers are checked against bytes not made by the writers."""
import os
import struct
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "source", "source_coherence", "tests", "data")


def cstr(s):
    u = s.encode("utf-16-le")
    n = len(s)
    assert n < 0xFF
    return b"\xff\xfe\xff" + bytes([n]) + u


def i32(v):
    return struct.pack("<i", v)


def i64(v):
    return struct.pack("<q", v)


def f64(v):
    return struct.pack("<d", v)


def vector(values):
    # Vector record: tag, version, current, row and column channel, combination code (int16),
    # count, presence, values, backup count, backup presence.
    b = cstr("MMATRIX1DX") + i32(20120222) + i64(0) + i64(0) + i64(0) + struct.pack("<h", 1)
    b += i64(len(values)) + i32(1 if values else 0)
    b += b"".join(f64(v) for v in values)
    b += i64(0) + i32(0)
    return b


def item(seed, values, name):
    recs = [[seed * 100 + r * 10 + k + 0.25 for k in range(4)] for r in range(6)]
    b = cstr("SRCCOHDATA") + i32(20120221)
    b += i32(seed + 3) + i32(seed * 64)  # methodCode, windowLength
    for k in range(4):
        for r in range(6):
            b += f64(recs[r][k])
    b += i32(seed + 7) + i32(1) + i32(len(values) - 1) + i32(seed + 20) + bytes([0])
    b += cstr(name) + vector(values)
    return b


def new_params():
    b = cstr("Net A")
    b += i64(3) + i64(5) + i64(2) + i64(4) + f64(-0.8) + f64(0.6)
    b += i32(0) + i32(0) + i32(9) + i32(1)
    b += f64(1.5) + f64(2.5) + i32(2) + i32(6) + i32(0)
    b += f64(3.5) + f64(4.5) + i32(2) + i32(5) + i32(77)
    b += f64(0.2) + i32(11) + i32(1) + i32(12) + i32(0x112233) + i32(0x445566) + i32(0x778899) + i32(13)
    return b


def old_params():
    return cstr("Net B") + i64(3) + i64(5) + i64(1) + i64(2) + f64(-0.4) + f64(0.9) + f64(5.5) + f64(0.75)


def face(version, params):
    b = cstr("SRCCOHFACE") + i32(version) + i64(3) + i32(2)
    b += i32(1) + item(1, [0.1, -0.2, 0.3], "A")
    b += i32(0)
    b += i32(1) + item(2, [0.5, 0.6, 0.7, 0.8, -0.9], "B")
    return b + params


def main():
    os.makedirs(OUT, exist_ok=True)
    files = {
        "item.bin": item(1, [0.1, -0.2, 0.3], "A"),
        "set_20160429.swnt": face(20160429, new_params()),
        "set_20120222.swnt": face(20120222, old_params()),
    }
    assert len(new_params()) - len(cstr("Net A")) == 156
    assert len(old_params()) - len(cstr("Net B")) == 64
    for name, data in files.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
