#!/usr/bin/python3
"""Writes the byte fixture of the acquisition log's settings archive "LOGFIELDATA" (version 20060922).

acquisition/common_hardware_measure/tests/data/LogConfigArchiveFixture.inc holds one archive:
tag, version, record flag 1, file path, folder, file name and a log text of 300 characters, so
that the text's length takes the three-byte form (FF, then a 16-bit count) of the string prefix
while the other strings use the one-byte form. Every string is stored as UTF-16 (marker FF FE FF).
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "acquisition", "common_hardware_measure", "tests", "data")

PATH = "/data/logs/run20240305090712042.doc"
FOLDER = "/data/logs/"
NAME = "run"
TEXT = ("\n*** Quillon Start:µ run ***\n" + "x" * 300)[:300]


def cstring(text):
    units = text.encode("utf-16-le")
    n = len(units) // 2
    b = b"\xff\xfe\xff"
    if n < 0xFF:
        b += struct.pack("<B", n)
    else:
        assert n < 0xFFFE
        b += b"\xff" + struct.pack("<H", n)
    return b + units


def archive():
    b = cstring("LOGFIELDATA") + struct.pack("<i", 20060922)
    b += b"\x01"
    for s in (PATH, FOLDER, NAME, TEXT):
        b += cstring(s)
    return b


def byte_table(name, data):
    lines = ["// Written by scripts/make_acq_log_fixtures.py; do not edit.",
             "static const unsigned char %s[] = {" % name]
    for i in range(0, len(data), 16):
        lines.append("    " + ", ".join("0x%02x" % x for x in data[i:i + 16]) + ",")
    lines.append("};")
    return "\n".join(lines) + "\n"


def main():
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "LogConfigArchiveFixture.inc"), "w") as f:
        f.write(byte_table("kLogConfigArchive", archive()))


if __name__ == "__main__":
    main()
