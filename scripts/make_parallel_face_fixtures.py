#!/usr/bin/python3
"""Writes the byte fixtures of the parallel trigger facade's archive and of the archives of two of
its drivers: the direct-register driver ("PARAL_PORT_INPOUTDLL", versions 20150329, 20150122,
20141127 and the legacy 20141112) and the USB-to-parallel printer driver ("USB_LPT_PRINT",
versions 20141127 and 20141118), and the facade ("PARAL_PORT_TRIG_FACE", 20141114 and 20061002).

acquisition/ports/parallel_port_trig/tests/fixtures/ParallelFaceFixtures.inc holds one byte table
per archive. The stored form is MFC's: integers little-endian, a text as the bytes FF FE FF, a
one-byte length in UTF-16 units and the UTF-16LE units. The driver settings body: u32 pin table
ready, byte carried (2), i32 driver loaded, byte port open, text status, byte sent, byte reset,
[20150329: i32 pulse mode, u32 pulse time, i32 pulse count | 20150122: u32 pulse time], i32 value
or pin mode, u32 carried (1000), i32 record count and per record i32 present flag and a
"PARAL_PORT_SETTINGS" block (text tag, u32 20141114, i32 type, i32 ECP mode, u16 base, text name,
text path), i32 current index, u16 word address, u16 byte address, text path, byte trigger size,
byte carried (4), i32 pin, 8 x (u32, u16) pin values, i32 test value, u16 last value, i32 range
limit, i32 byte access, i32 64-bit flag, text port list, u32 file flags, u32 file access, u64, u64,
u32, u32 of the overlapped record.
"""
import os
import struct

from mfc_archive import u8, u16, i32, u32, u64, byte_table, cstring as text

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "acquisition", "ports", "parallel_port_trig", "tests", "fixtures")


def port_record(type_, ecp, base, name, path):
    return text("PARAL_PORT_SETTINGS") + u32(20141114) + i32(type_) + i32(ecp) + u16(base) + text(name) + text(path)


DEFAULT_PORTS = [port_record(-1, -1, base, "LPT%d" % n, "\\\\.\\LPT%d" % n)
                 for n, base in zip(range(1, 10), [0x378, 0x278, 0xDC98] + [0x378] * 6)]

DEFAULT = dict(ready=1, carried_byte=2, loaded=0, open=0, status="Trigger Status", sent=0, reset=1,
               tpd_mode=0, tpd_time=2, tpd_count=3, pin_mode=0, carried_word=1000,
               ports=[(1, r) for r in DEFAULT_PORTS], cur=0, word_addr=0x378, byte_addr=0x378,
               path="\\\\.\\LPT1", size=2, carried_byte4=4, pin=1,
               dw_pins=[1 << i for i in range(8)], w_pins=[1 << i for i in range(8)], test=1, last=1,
               range_limit=1, byte_access=0, dll64=0, port_list="", flags=0, access=0xC0000000,
               ov=(0, 0, 0, 0))

# Every field away from its default, a missing record slot, a non-ASCII status.
DISTINCT = dict(DEFAULT, ready=1, carried_byte=7, status="st\u00e9 \u4e2d", sent=1, reset=0,
                tpd_mode=1, tpd_time=9, tpd_count=6, pin_mode=1, carried_word=1234,
                ports=[(1, port_record(0, -1, 0x3BC, "LPT3", "/dev/parport2")), (0, b""),
                       (1, port_record(3, 1, 0xE800, "LPTx", "/dev/parport0"))],
                cur=1, word_addr=0xE800, byte_addr=0x3BC, path="/dev/parport0", size=1, carried_byte4=5,
                pin=6, dw_pins=[3 * i + 1 for i in range(8)], w_pins=[5 * i + 2 for i in range(8)], test=77,
                last=0xBEEF, range_limit=0, byte_access=1, dll64=1, port_list="lp list", flags=0x40000000,
                access=0x40000000, ov=(0x0102030405060708, 9, 10, 11))


# What a driver loaded from DISTINCT stores again: the missing slot is gone.
DISTINCT_STORED = dict(DISTINCT, ports=[p for p in DISTINCT["ports"] if p[0]])


def body(f, version):
    b = u32(f["ready"]) + u8(f["carried_byte"]) + i32(f["loaded"]) + u8(f["open"]) + text(f["status"])
    b += u8(f["sent"]) + u8(f["reset"])
    if version == 20150329:
        b += i32(f["tpd_mode"]) + u32(f["tpd_time"]) + i32(f["tpd_count"])
    elif version == 20150122:
        b += u32(f["tpd_time"])
    b += i32(f["pin_mode"]) + u32(f["carried_word"])
    b += i32(len(f["ports"]))
    for present, rec in f["ports"]:
        b += i32(present) + (rec if present else b"")
    b += i32(f["cur"]) + u16(f["word_addr"]) + u16(f["byte_addr"]) + text(f["path"])
    b += u8(f["size"]) + u8(f["carried_byte4"]) + i32(f["pin"])
    for dw, w in zip(f["dw_pins"], f["w_pins"]):
        b += u32(dw) + u16(w)
    b += i32(f["test"]) + u16(f["last"]) + i32(f["range_limit"]) + i32(f["byte_access"]) + i32(f["dll64"])
    b += text(f["port_list"]) + u32(f["flags"]) + u32(f["access"])
    b += u64(f["ov"][0]) + u64(f["ov"][1]) + u32(f["ov"][2]) + u32(f["ov"][3])
    return b


def legacy_head(status, reset, sent, pin_mode, carried4, size):
    # Form L1/L2 up to and including the trigger size; the dropped fields carry filler values.
    b = u32(1) + u8(2) + text(status) + u8(reset) + u8(sent) + i32(pin_mode)
    for k in range(4):
        b += text("drop%d" % k) + u16(0x100 + k)
    b += text("dropped") + u32(0xDEAD) + u8(carried4) + u8(size)
    return b


def legacy_l1(status, reset, sent, pin_mode, carried4, size, test, pin, open_):
    b = legacy_head(status, reset, sent, pin_mode, carried4, size)
    b += b"".join(u32(1000 + k) for k in range(9)) + i32(test) + i32(pin) + u8(open_)
    return b


def legacy_l2(status, reset, sent, pin_mode, carried4, size, open_, test, pin, last, byte_addr):
    b = legacy_head(status, reset, sent, pin_mode, carried4, size) + u8(open_)
    b += b"".join(u32(2000 + k) for k in range(9)) + i32(test) + i32(pin)
    b += b"".join(u16(3000 + k) for k in range(9)) + u16(last) + u16(byte_addr)
    return b


def inpout(version, f):
    return text("PARAL_PORT_INPOUTDLL") + u32(version) + body(f, version)


def printer_tail(name, names, index):
    return text(name) + i32(len(names)) + b"".join(text(n) for n in names) + i32(index)


def main():
    tables = []
    tables.append(("kInpoutDefault20150329", inpout(20150329, DEFAULT)))
    tables.append(("kInpoutDistinct20150329", inpout(20150329, DISTINCT)))
    tables.append(("kInpoutDistinctStored20150329", inpout(20150329, DISTINCT_STORED)))
    tables.append(("kInpoutDistinct20150122", inpout(20150122, DISTINCT)))
    tables.append(("kInpoutDistinct20141127", inpout(20141127, DISTINCT)))
    # A body whose flags say the port was open: loading must not claim a port.
    tables.append(("kInpoutOpenFlags20150329", inpout(20150329, dict(DEFAULT, loaded=1, open=1))))
    tables.append(("kInpoutLegacy20141112", text("PARAL_PORT_INPOUTDLL") + u32(20141112) +
                   legacy_l2("legacy", 0, 1, 1, 6, 1, 1, 42, 5, 0x1234, 0x3BC)))
    tables.append(("kInpoutBadVersion", text("PARAL_PORT_INPOUTDLL") + u32(20141120) + body(DEFAULT, 20141127)))
    # A record count far beyond the bytes that follow.
    huge = bytearray(inpout(20150329, DEFAULT))
    at = len(text("PARAL_PORT_INPOUTDLL")) + 4 + 4 + 1 + 4 + 1 + len(text("Trigger Status")) + 2 + 12 + 8
    huge[at:at + 4] = i32(0x7FFFFFF0)
    tables.append(("kInpoutHugeCount", bytes(huge)))

    prn_distinct = dict(DISTINCT, pin_mode=1)
    tables.append(("kPrinterDefault20141127", text("USB_LPT_PRINT") + u32(20141127) + body(DEFAULT, 20141127) +
                   printer_tail("", [], 0)))
    tables.append(("kPrinterDistinct20141127", text("USB_LPT_PRINT") + u32(20141127) +
                   body(prn_distinct, 20141127) + printer_tail("lp1", ["lp0", "lp1", "\u4e2d"], 1)))
    tables.append(("kPrinterDistinctStored20141127", text("USB_LPT_PRINT") + u32(20141127) +
                   body(dict(prn_distinct, ports=DISTINCT_STORED["ports"]), 20141127) +
                   printer_tail("lp1", ["lp0", "lp1", "\u4e2d"], 1)))
    tables.append(("kPrinterLegacy20141118", text("USB_LPT_PRINT") + u32(20141118) + text("lp3") +
                   legacy_l1("old", 0, 1, 1, 6, 1, 42, 5, 1)))
    tables.append(("kPrinterBadVersion", text("USB_LPT_PRINT") + u32(20141120) + body(DEFAULT, 20141127) +
                   printer_tail("", [], 0)))
    names_huge = bytearray(tables[-3][1])
    # The printer-name count of the distinct archive (after its printer name) far beyond the bytes left.
    tail = printer_tail("lp1", ["lp0", "lp1", "\u4e2d"], 1)
    names_at = len(names_huge) - len(tail) + len(text("lp1"))
    names_huge[names_at:names_at + 4] = i32(0x7FFFFFF0)
    tables.append(("kPrinterHugeNames", bytes(names_huge)))

    face = text("PARAL_PORT_TRIG_FACE") + u32(20141114) + i32(1) + i32(1) + inpout(20150329, DEFAULT)
    face += i32(0) + i32(0) + i32(0)
    tables.append(("kFaceInpoutOnly", face))
    face_prn = text("PARAL_PORT_TRIG_FACE") + u32(20141114) + i32(3) + i32(0) + i32(0) + i32(0) + i32(1)
    face_prn += text("USB_LPT_PRINT") + u32(20141127) + body(prn_distinct, 20141127)
    face_prn += printer_tail("lp1", ["lp0", "lp1", "\u4e2d"], 1)
    tables.append(("kFacePrinterOnly", face_prn))
    face_prn_stored = text("PARAL_PORT_TRIG_FACE") + u32(20141114) + i32(3) + i32(0) + i32(0) + i32(0) + i32(1)
    face_prn_stored += text("USB_LPT_PRINT") + u32(20141127)
    face_prn_stored += body(dict(prn_distinct, ports=DISTINCT_STORED["ports"]), 20141127)
    face_prn_stored += printer_tail("lp1", ["lp0", "lp1", "\u4e2d"], 1)
    tables.append(("kFacePrinterOnlyStored", face_prn_stored))
    face_old = text("PARAL_PORT_TRIG_FACE") + u32(20061002) + text("PARAL_PORT_WINIO") + u32(20061002)
    face_old += legacy_l1("winio", 0, 1, 1, 6, 1, 42, 5, 0)
    tables.append(("kFaceLegacy20061002", face_old))
    tables.append(("kFaceBadVersion", text("PARAL_PORT_TRIG_FACE") + u32(20141115) + i32(1)))

    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "ParallelFaceFixtures.inc"), "w") as f:
        f.write("// Written by scripts/make_parallel_face_fixtures.py; do not edit.\n")
        for name, data in tables:
            f.write(byte_table(name, data))


if __name__ == "__main__":
    main()
