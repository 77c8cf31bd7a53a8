#!/usr/bin/python3
"""Writes the byte fixtures of the USB trigger archives.

acquisition/ports/common_port/tests/data/CommonUsbPortFixtures.inc: the common USB port record
(tag "COMMON_USB_PORT", version 20141116): tag, version, name, path, the 16 GUID bytes as Windows
keeps them in memory, uint16 vendor and product identifiers.

acquisition/ports/usb_port_trig/tests/data/UsbTrigFixtures.inc:
- a port record ("ME_USB_PORT", 20140821): controller name and path, GUID, hub name and path,
  GUID, port name and path, GUID, int32 override present, then int64 byte count and the UTF-16
  units of the override;
- a port list ("STIM_USB_PORT", 20140821): int32 selected index, int64 entry count, per entry an
  int32 present flag and the record, then the template's flag and record;
- the trigger device ("WIN_USB_STIM", 20140821): int32 state, 260 UTF-16 units of device path,
  int32 pin mode, 9 int32 reserved values;
- the facade ("USB_PORT_TRIG_FACE", 20140821): int32 list present and the list, int32 device
  present and the device.
Texts are in MFC's Unicode archive form: FF FE FF, the length in code units (one byte below
0xFF), then UTF-16LE. All numbers little-endian.
"""
import os
import struct

from mfc_archive import u16, i32, i64, byte_table, cstring as text
import uuid

HERE = os.path.dirname(os.path.abspath(__file__))
COMMON_OUT = os.path.join(HERE, "..", "acquisition", "ports", "common_port", "tests", "data")
TRIG_OUT = os.path.join(HERE, "..", "acquisition", "ports", "usb_port_trig", "tests", "data")


def guid(s):
    # uuid's bytes_le is the in-memory layout of a Windows GUID.
    return uuid.UUID(s).bytes_le


ZERO_GUID = b"\x00" * 16
HID_GUID = "4d1e55b2-f16f-11cf-88cb-001111000030"
CLASS_GUID = "36fc9e60-c465-11cf-8056-444553540000"
PORT_GUID = "a5dcbf10-6530-11d2-901f-00c04fb951ed"


def common_record(name, path, g, vid, pid, version=20141116, tag="COMMON_USB_PORT"):
    return text(tag) + i32(version) + text(name) + text(path) + g + u16(vid) + u16(pid)


def port_record(cname, cpath, cguid, hname, hpath, hguid, pname, ppath, pguid, override=None,
                version=20140821, tag="ME_USB_PORT"):
    out = (text(tag) + i32(version) + text(cname) + text(cpath) + cguid + text(hname) + text(hpath) + hguid +
           text(pname) + text(ppath) + pguid)
    if override is None:
        return out + i32(0)
    units = override.encode("utf-16-le")
    return out + i32(1) + i64(len(units)) + units


def port_list(selected, entries, template, version=20140821, tag="STIM_USB_PORT"):
    out = text(tag) + i32(version) + i32(selected) + i64(len(entries))
    for e in entries:
        out += i32(0) if e is None else i32(1) + e
    out += i32(0) if template is None else i32(1) + template
    return out


def device(state, path, pin_mode, reserved, version=20140821, tag="WIN_USB_STIM"):
    units = path.encode("utf-16-le")
    units += b"\x00" * (520 - len(units))
    return text(tag) + i32(version) + i32(state) + units + i32(pin_mode) + b"".join(i32(v) for v in reserved)


def facade(plist, dev, version=20140821, tag="USB_PORT_TRIG_FACE"):
    out = text(tag) + i32(version)
    out += i32(0) if plist is None else i32(1) + plist
    out += i32(0) if dev is None else i32(1) + dev
    return out


def main():
    common = common_record("Trigger box", "1-2.3", guid(HID_GUID), 0x04D8, 0xF2BF)
    common_v = common_record("Trigger box", "1-2.3", guid(HID_GUID), 0x04D8, 0xF2BF, version=20140821)
    common_tag = common_record("Trigger box", "1-2.3", guid(HID_GUID), 0x04D8, 0xF2BF, tag="COMMON_USB_PORX")
    os.makedirs(COMMON_OUT, exist_ok=True)
    with open(os.path.join(COMMON_OUT, "CommonUsbPortFixtures.inc"), "w") as f:
        f.write("// Written by scripts/make_usb_trig_fixtures.py; do not edit.\n")
        f.write(byte_table("kCommonUsbPort20141116", common))
        f.write(byte_table("kCommonUsbPortOtherVersion", common_v))
        f.write(byte_table("kCommonUsbPortOtherTag", common_tag))

    rec_a = port_record("xHCI Controller", "0000:00:14.0", guid(CLASS_GUID), "Root Hub", "usb1", guid(CLASS_GUID),
                        "Port1", "1-1", guid(PORT_GUID), override="1-1.4")
    rec_b = port_record("xHCI Controller", "0000:00:14.0", guid(CLASS_GUID), "Root Hub", "usb1", guid(CLASS_GUID),
                        "Port2 \u00e9", "1-2", ZERO_GUID)
    rec_empty_override = port_record("", "", ZERO_GUID, "", "", ZERO_GUID, "", "1-3", ZERO_GUID, override="")
    rec_v = port_record("", "", ZERO_GUID, "", "", ZERO_GUID, "", "1-3", ZERO_GUID, version=20141116)
    templ = port_record("xHCI Controller", "0000:00:14.0", guid(CLASS_GUID), "", "", ZERO_GUID, "", "", ZERO_GUID)
    # Entries 1 and 3 absent: the list closes up on loading.
    plist = port_list(1, [rec_a, None, rec_b, None], templ)
    plist_v = port_list(0, [], None, version=20141116)
    dev = device(2, "", 1, [0, 0, 0, 0, 0, 0, 0, 0, 7])
    dev_v = device(2, "", 1, [0] * 9, version=20141116)
    face_full = facade(plist, dev)
    face_empty = facade(None, None)
    face_v = facade(None, None, version=20141116)
    face_bad_dev = facade(None, dev_v)
    os.makedirs(TRIG_OUT, exist_ok=True)
    with open(os.path.join(TRIG_OUT, "UsbTrigFixtures.inc"), "w") as f:
        f.write("// Written by scripts/make_usb_trig_fixtures.py; do not edit.\n")
        f.write(byte_table("kMeUsbPortWithOverride", rec_a))
        f.write(byte_table("kMeUsbPortPlain", rec_b))
        f.write(byte_table("kMeUsbPortEmptyOverride", rec_empty_override))
        f.write(byte_table("kMeUsbPortOtherVersion", rec_v))
        f.write(byte_table("kStimUsbPortList", plist))
        f.write(byte_table("kStimUsbPortOtherVersion", plist_v))
        f.write(byte_table("kWinUsbStim", dev))
        f.write(byte_table("kUsbPortTrigFaceFull", face_full))
        f.write(byte_table("kUsbPortTrigFaceEmpty", face_empty))
        f.write(byte_table("kUsbPortTrigFaceOtherVersion", face_v))
        f.write(byte_table("kUsbPortTrigFaceBadDevice", face_bad_dev))


if __name__ == "__main__":
    main()
