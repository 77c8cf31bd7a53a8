#!/usr/bin/python3
"""Writes the byte fixtures of the parallel trigger drivers' archives.

acquisition/ports/parallel_port_trig/tests/data/ParallelTrigFixtures.inc holds:
- SETTINGS_BLOCK: one "PARAL_PORT_SETTINGS" block (version 20141114) with distinct values and a
  non-ASCII name;
- WINIO_20141127, ME_20141127: "PARAL_PORT_WINIO" / "PARAL_PORT_ME" with the driver settings body
  of version 20141127, distinct values in every field and a port table of three slots whose
  middle slot is missing (present flag 0); the *_LOADED variants store driver-loaded and
  port-open as 1; WINIO_20141127_COMPACT is WINIO_20141127 without the missing slot (what a
  driver that loaded it writes); ME_20141127 has no missing slot;
- ME_DEFAULT_20141127: the body a fresh port-file driver writes;
- WINIO_20061002, ME_20141112: the legacy form L1 under each driver's tag;
- BODY_20150122, BODY_20150329, BODY_L2: the later bodies (port table without missing slot) (pulse settings inserted after the
  trigger-reset byte) and the legacy form L2, under the tag "TEST_BODY" (versions 20150122,
  20150329, 20141112) for the tests' own archive frame.

The stored form, all little-endian: CString as byte 0xFF, word 0xFFFE, a length byte (< 255)
and UTF-16LE units; BYTE one byte; i32/u32 four, u16 two, u64 eight bytes.
"""
import os
import struct

from mfc_archive import u8, u16, i32, u32, u64, cstring as cstr

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "acquisition", "ports", "parallel_port_trig", "tests", "data")


def settings(type_, ecp, base, name, path):
    return cstr("PARAL_PORT_SETTINGS") + u32(20141114) + i32(type_) + i32(ecp) + u16(base) + cstr(name) + cstr(path)


LPT = "\\\\.\\LPT%d"


def body(version, f):
    out = u32(f["ready"]) + u8(f["carried1"]) + i32(f["loaded"]) + u8(f["open"]) + cstr(f["status"])
    out += u8(f["sent"]) + u8(f["reset"])
    if version == 20150122:
        out += u32(f["tpdTime"])
    if version == 20150329:
        out += i32(f["tpdMode"]) + u32(f["tpdTime"]) + i32(f["tpdCount"])
    out += i32(f["pinMode"]) + u32(f["carriedWord"])
    out += i32(len(f["ports"]))
    for p in f["ports"]:
        if p is None:
            out += i32(0)
        else:
            out += i32(1) + settings(*p)
    out += i32(f["cur"]) + u16(f["addr"]) + u16(f["byteAddr"]) + cstr(f["path"]) + u8(f["size"]) + u8(f["carried2"])
    out += i32(f["pin"])
    for i in range(8):
        out += u32(f["dwPin"][i]) + u16(f["wPin"][i])
    out += i32(f["testTrig"]) + u16(f["lastTrig"]) + i32(f["limit"]) + i32(f["byteAccess"]) + i32(f["dll64"])
    out += cstr(f["portList"]) + u32(f["flags"]) + u32(f["access"])
    out += u64(f["ov"][0]) + u64(f["ov"][1]) + u32(f["ov"][2]) + u32(f["ov"][3])
    return out


DISTINCT = dict(
    ready=1, carried1=7, loaded=0, open=0, status="Sent 5 \u00fc", sent=1, reset=0,
    tpdMode=1, tpdTime=9, tpdCount=6, pinMode=1, carriedWord=1234,
    ports=[(0, -1, 0x378, "LPT1", LPT % 1), None, (3, 4, 0xBC00, "LPT2 \u4e2d", LPT % 2)],
    cur=1, addr=0xBC00, byteAddr=0x278, path=LPT % 2, size=1, carried2=5, pin=3,
    dwPin=[3 << i for i in range(8)], wPin=[5 + i for i in range(8)],
    testTrig=77, lastTrig=0x1234, limit=0, byteAccess=1, dll64=1,
    portList="\nAvialable Ports on this computer:\nLPT1: \n", flags=0x40000000, access=0x40000000,
    ov=(1, 2, 3, 4))

DEFAULT = dict(
    ready=1, carried1=2, loaded=0, open=0, status="Trigger Status", sent=0, reset=1,
    tpdMode=0, tpdTime=2, tpdCount=3, pinMode=0, carriedWord=1000,
    ports=[(-1, -1, 0x278 if n == 2 else 0xDC98 if n == 3 else 0x378, "LPT%d" % n, LPT % n) for n in range(1, 10)],
    cur=0, addr=0x378, byteAddr=0x378, path=LPT % 1, size=2, carried2=4, pin=1,
    dwPin=[1 << i for i in range(8)], wPin=[1 << i for i in range(8)],
    testTrig=1, lastTrig=1, limit=1, byteAccess=0, dll64=0,
    portList="", flags=0, access=0xC0000000, ov=(0, 0, 0, 0))


def legacy_head():
    out = u32(1) + u8(9) + cstr("old") + u8(0) + u8(1) + i32(1)
    for n, a in ((1, 0x378), (2, 0x278), (3, 0x3BC), (4, 0x378)):
        out += cstr("LPT%d" % n) + u16(a)
    out += cstr("dropped") + u32(0xDEADBEEF) + u8(6) + u8(1)
    return out


def legacy_l1():
    return legacy_head() + b"".join(u32(100 + i) for i in range(9)) + i32(42) + i32(5) + u8(1)


def legacy_l2():
    return (legacy_head() + u8(1) + b"".join(u32(100 + i) for i in range(9)) + i32(42) + i32(5) +
            b"".join(u16(200 + i) for i in range(9)) + u16(0x0102) + u16(0x3BC))


def framed(tag, version, payload):
    return cstr(tag) + u32(version) + payload


def hex_table(name, data):
    lines = ["const char %s[] =" % name]
    for i in range(0, len(data), 48):
        lines.append('    "' + data[i:i + 48].hex() + '"')
    return "\n".join(lines) + ";\n"


def main():
    loaded = dict(DISTINCT, loaded=1, open=1)
    compact = dict(DISTINCT, ports=[p for p in DISTINCT["ports"] if p is not None])
    arrays = [
        ("SETTINGS_BLOCK", settings(3, 4, 0xBC00, "LPT2 \u4e2d", LPT % 2)),
        ("WINIO_20141127", framed("PARAL_PORT_WINIO", 20141127, body(20141127, DISTINCT))),
        ("WINIO_20141127_COMPACT", framed("PARAL_PORT_WINIO", 20141127, body(20141127, compact))),
        ("WINIO_20141127_LOADED", framed("PARAL_PORT_WINIO", 20141127, body(20141127, loaded))),
        ("WINIO_20061002", framed("PARAL_PORT_WINIO", 20061002, legacy_l1())),
        ("ME_20141127", framed("PARAL_PORT_ME", 20141127, body(20141127, compact))),
        ("ME_20141127_LOADED", framed("PARAL_PORT_ME", 20141127, body(20141127, loaded))),
        ("ME_20141112", framed("PARAL_PORT_ME", 20141112, legacy_l1())),
        ("ME_DEFAULT_20141127", framed("PARAL_PORT_ME", 20141127, body(20141127, DEFAULT))),
        ("BODY_20150122", framed("TEST_BODY", 20150122, body(20150122, compact))),
        ("BODY_20150329", framed("TEST_BODY", 20150329, body(20150329, compact))),
        ("BODY_L2", framed("TEST_BODY", 20141112, legacy_l2())),
    ]
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "ParallelTrigFixtures.inc"), "w") as f:
        f.write("// Parallel trigger driver archives as hex text (one byte = two digits).\n")
        f.write("// Written by scripts/make_parallel_trig_fixtures.py; not edited by hand.\n")
        for name, data in arrays:
            f.write(hex_table(name, data))


if __name__ == "__main__":
    main()
