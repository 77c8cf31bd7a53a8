#!/usr/bin/python3
"""Writes the byte fixtures of the response package and keypad input-route archives.

acquisition/ports/trigger_response/tests/data/ResponsePackageFixture.inc holds:
- kRespDefault20140912: a new package as stored (tag "RESPONSEPACKAGEQV", version 20140912).
- kResp20140912, kResp20070403, kResp20060316: one package with distinct values in every field,
  in each readable version (the hold time of 20140912 stored twice, with two values).
- kRoute20061102: a keypad input-route package (tag "INPUTROUTETRIG", version 20061102) with
  distinct flags, a typed string, the routing switch on, the expected response (20140912), the
  no-response, match and mismatch triggers and no response trigger.
- kRouteOldTag: the same form under the older tag "response2action" in lower case, with no objects.

All little-endian; a string is MFC's Unicode form: FF FE FF, the length in UTF-16 units (one
byte below 0xFF, else FF and a 16-bit length), then the units.
"""
import os
import struct

from mfc_archive import u16, i16, i32, u32, f32, f64, byte_table, cstring as text

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "acquisition", "ports", "trigger_response", "tests", "data")


def byte(v):
    return struct.pack("<B", v)


# The fields of one package by name; the versions below pick and order them.
DEFAULT = dict(time=0, device=0, count=0, item=0, extra=0, kcount=0, keys="KeyStrokes", key=49, mode=0,
               action=0, button=20, ltime=0, lcount=0, lx=0, ly=0, rcount=0, rx=0, ry=0, rtime=0,
               hold=1000, hold2=1000, gain=1.0, threshold=16, buflen=11205,
               wfx=dict(cbSize=0, avg=11025, align=1, channels=1, rate=11025, bits=8, tag=1),
               started=0, write=0, read=0, last=0,
               show=0, chtime=0, newtime=0.0, chintvl=0, newintvl=0.0, send=0)

DISTINCT = dict(time=123456, device=1, count=3, item=7, extra=5, kcount=2, keys="ab\u00e9\u4e2d", key=98, mode=2,
                action=1, button=10, ltime=1000, lcount=4, lx=11, ly=-12, rcount=5, rx=13, ry=14, rtime=2000,
                hold=750, hold2=800, gain=1.5, threshold=20, buflen=11025,
                wfx=dict(cbSize=2, avg=22050, align=2, channels=2, rate=44100, bits=16, tag=3),
                started=1, write=100, read=50, last=999,
                show=1, chtime=1, newtime=2.5, chintvl=1, newintvl=0.75, send=1)


def wave(p):
    w = p["wfx"]
    return u16(w["cbSize"]) + u32(w["avg"]) + u16(w["align"]) + u16(w["channels"]) + u32(w["rate"]) + \
        u16(w["bits"]) + u16(w["tag"])


def results(p):
    return i32(p["show"], p["chtime"]) + f64(p["newtime"]) + i32(p["chintvl"]) + f64(p["newintvl"]) + i32(p["send"])


def body20140912(p):
    basic = i32(p["time"], p["device"], p["count"], p["item"])
    keyboard = i32(p["extra"], p["kcount"]) + text(p["keys"]) + i32(p["key"], p["mode"])
    mouse = i32(p["action"], p["button"], p["ltime"], p["lcount"], p["lx"], p["ly"], p["rcount"], p["rx"], p["ry"],
                p["rtime"])
    sound = i32(p["hold"]) + f32(p["gain"]) + i16(p["threshold"]) + i32(p["buflen"]) + wave(p) + \
        i32(p["started"], p["write"], p["read"], p["last"], p["hold2"])
    return basic + keyboard + mouse + sound + results(p)


def body20070403(p):
    return i32(p["time"], p["device"], p["count"], p["item"], p["extra"], p["kcount"]) + text(p["keys"]) + \
        i32(p["key"], p["mode"], p["button"], p["ltime"], p["lcount"], p["lx"], p["ly"], p["rcount"], p["rx"],
            p["ry"], p["rtime"], p["action"], p["hold2"]) + \
        f32(p["gain"]) + i16(p["threshold"]) + i32(p["buflen"]) + wave(p) + results(p)


def body20060316(p):
    return i32(p["time"], p["device"], p["count"], p["extra"], p["kcount"]) + text(p["keys"]) + \
        i32(p["key"], p["button"], p["ltime"], p["lcount"], p["lx"], p["ly"], p["rcount"], p["rx"], p["ry"],
            p["rtime"], p["hold2"]) + \
        f32(p["gain"]) + i32(p["buflen"]) + i16(p["threshold"]) + wave(p) + results(p)


def response(version, body):
    return text("RESPONSEPACKAGEQV") + i32(version) + body


def trigger(send, flags, values):
    return text("TRIGGERPACKAGE") + i32(20220722) + i32(send, *flags) + i32(*values)


def route(tag, no_resp, match, mismatch, resp, typed, switch, objects):
    out = text(tag) + i32(20061102) + byte(no_resp) + byte(match) + byte(mismatch) + byte(resp) + text(typed) + \
        byte(switch)
    for obj in objects:
        out += i32(0) if obj is None else i32(1) + obj
    return out


def main():
    tables = [
        ("kRespDefault20140912", response(20140912, body20140912(DEFAULT))),
        ("kResp20140912", response(20140912, body20140912(DISTINCT))),
        ("kResp20070403", response(20070403, body20070403(DISTINCT))),
        ("kResp20060316", response(20060316, body20060316(DISTINCT))),
    ]
    # Trigger packages told apart by their NT1 value: 11 no response, 33 match, 44 mismatch.
    def routed(value):
        flags = [1] + [0] * 12
        values = [value] + [0] * 12
        return trigger(1, flags, values)
    expected = response(20140912, body20140912(DISTINCT))
    tables.append(("kRoute20061102", route("INPUTROUTETRIG", 1, 0, 1, 1, "xy", 1,
                                           [expected, routed(11), None, routed(33), routed(44)])))
    tables.append(("kRouteOldTag", route("response2action", 0, 1, 0, 0, "", 0, [None] * 5)))
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "ResponsePackageFixture.inc"), "w") as f:
        f.write("// Written by scripts/make_response_package_fixtures.py; do not edit.\n")
        for name, data in tables:
            f.write(byte_table(name, data))


if __name__ == "__main__":
    main()
