#!/usr/bin/python3
"""Writes the byte fixture of the COM port settings file.

acquisition/ports/serial_port/tests/data/MegComFixture.inc: one "HARDWARE_SETTING4ACQ_QUSPIN"
archive (version 20220426) built field by field from the layout: the line settings (74 bytes),
the five time-outs, the port name, the settings word, the reset wait time, the event mask and the
received events. Every field holds a value of its own so that a field read at the wrong place
shows.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "acquisition", "ports", "serial_port", "tests", "data")


def cstring(text):
    units = text.encode("utf-16-le")
    n = len(units) // 2
    assert n < 0xFF
    return b"\xff\xfe\xff" + struct.pack("<B", n) + units


def u32(v):
    return struct.pack("<I", v)


def u16(v):
    return struct.pack("<H", v)


def u8(v):
    return struct.pack("<B", v)


def i8(v):
    return struct.pack("<b", v)


def line_settings():
    b = u32(115200)
    # fBinary, fParity, fOutxCtsFlow, fOutxDsrFlow, fDtrControl, fDsrSensitivity,
    # fTXContinueOnXoff, fOutX, fInX, fErrorChar, fNull, fRtsControl, fAbortOnError, the rest
    for v in (1, 1, 1, 0, 2, 1, 0, 1, 0, 1, 0, 3, 1, 0x15):
        b += u32(v)
    b += u16(0x1234) + u16(2048) + u16(512)  # wReserved1, XonLim, XoffLim
    b += u8(7) + u8(2) + u8(2)  # ByteSize, Parity (even), StopBits (two)
    b += i8(0x11) + i8(0x13) + i8(-2) + i8(0x1A) + i8(0x0A)  # Xon, Xoff, Error, Eof, Evt
    assert len(b) == 74
    return b


def settings_file():
    b = cstring("HARDWARE_SETTING4ACQ_QUSPIN") + struct.pack("<i", 20220426)
    b += line_settings()
    for v in (16, 3, 250, 7, 90):
        b += u32(v)
    b += cstring("COM7")
    b += u32(5) + u32(40) + u32(0x1FF) + u32(0x4)
    return b


def c_array(name, data):
    lines = ["// Written by scripts/make_serial_port_fixtures.py; do not edit.",
             "static const unsigned char %s[] = {" % name]
    for i in range(0, len(data), 16):
        lines.append("    " + " ".join("0x%02x," % x for x in data[i:i + 16]))
    lines.append("};")
    return "\n".join(lines) + "\n"


def main():
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "MegComFixture.inc"), "w") as f:
        f.write(c_array("kMegComFixture", settings_file()))


if __name__ == "__main__":
    main()
