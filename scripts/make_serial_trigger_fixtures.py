#!/usr/bin/env python3
"""Writes acquisition/ports/serial_port/tests/data/SerialPortParamFixtures.inc: the golden
archives of the serial trigger's settings record (version 20140821) and of the digitiser port
settings file (version 20050808), byte by byte with struct, so the tests check the layout itself
and not only a round trip."""
import os
import struct


def cstring(text):
    # MFC's Unicode form: FF FE FF, the length in one byte (below 0xFF), UTF-16LE units.
    units = text.encode("utf-16-le")
    assert len(text) < 0xFF
    return b"\xff\xfe\xff" + struct.pack("<B", len(text)) + units


def u32(v):
    return struct.pack("<I", v)


def i32(v):
    return struct.pack("<i", v)


def u16(v):
    return struct.pack("<H", v)


def u8(v):
    return struct.pack("<B", v)


# The line settings both fixtures carry: BaudRate, the fourteen bit fields (fBinary ... fDummy2),
# wReserved1, XonLim, XoffLim, ByteSize, Parity, StopBits, Xon, Xoff, Error, Eof, Evt characters.
DCB_FLAGS = [1, 0, 1, 0, 2, 1, 0, 1, 0, 1, 0, 3, 1, 0]


def dcb_body():
    b = u32(19200)
    for f in DCB_FLAGS:
        b += u32(f)
    b += u16(7) + u16(2048) + u16(512)
    b += u8(7) + u8(2) + u8(2)
    b += u8(0x11) + u8(0x13) + u8(0x3F) + u8(0x1A) + u8(0x0A)
    return b


def timeouts_body():
    return u32(16) + u32(160) + u32(100) + u32(10) + u32(500)


def trigger_record():
    b = cstring("SERIALPORTPARAM") + u32(20140821)
    b += cstring("COM3") + u32(0x105)
    b += dcb_body() + timeouts_body()
    b += u32(1024) + u32(128) + u32(25)
    return b


def digitrack_record():
    b = cstring("SERIALPORTPARAM") + u32(20050808)
    b += dcb_body() + timeouts_body()
    b += cstring("COM5") + i32(3) + u32(256) + u32(0x1FF) + u32(0x4)
    return b


def byte_table(name, data):
    lines = ["static const unsigned char %s[] = {" % name]
    for i in range(0, len(data), 16):
        lines.append("    " + " ".join("0x%02x," % b for b in data[i:i + 16]))
    lines.append("};")
    return "\n".join(lines) + "\n"


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "acquisition", "ports", "serial_port",
                       "tests", "data")
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "SerialPortParamFixtures.inc"), "w") as f:
        f.write("// Written by scripts/make_serial_trigger_fixtures.py; do not edit.\n")
        f.write(byte_table("kSerialTriggerRecord20140821", trigger_record()))
        f.write(byte_table("kDigiTrackPortRecord20050808", digitrack_record()))


if __name__ == "__main__":
    main()
