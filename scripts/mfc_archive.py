"""Byte forms of MFC's binary archive for the fixture scripts: little-endian numbers, CString in
its Unicode form (FF FE FF, the length in code units in the shortest of its forms, UTF-16LE units)
and the C++ byte tables the tests include."""
import struct


def u8(v):
    return struct.pack("<B", v)


def u16(v):
    return struct.pack("<H", v)


def i16(v):
    return struct.pack("<h", v)


def i32(*values):
    return b"".join(struct.pack("<i", v) for v in values)


def u32(v):
    return struct.pack("<I", v)


def i64(v):
    return struct.pack("<q", v)


def u64(v):
    return struct.pack("<Q", v)


def f32(v):
    return struct.pack("<f", v)


def f64(v):
    return struct.pack("<d", v)


def cstring(s):
    units = s.encode("utf-16-le")
    n = len(units) // 2
    head = b"\xff\xfe\xff"
    if n < 0xFF:
        return head + u8(n) + units
    if n < 0xFFFE:
        return head + b"\xff" + u16(n) + units
    if n < 0xFFFFFFFF:
        return head + b"\xff\xff\xff" + u32(n) + units
    return head + b"\xff\xff\xff\xff\xff\xff\xff" + u64(n) + units


def byte_table(name, data):
    lines = ["static const unsigned char %s[] = {" % name]
    for i in range(0, len(data), 16):
        lines.append("    " + ", ".join("0x%02x" % x for x in data[i:i + 16]) + ",")
    lines.append("};")
    return "\n".join(lines) + "\n"
