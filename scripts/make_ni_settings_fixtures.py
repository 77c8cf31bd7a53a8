#!/usr/bin/python3
"""Writes the byte fixtures of the NI settings file (.rcdNi, "HARDWARE_SETTING4ACQ_NI").

acquisition/me_acquisition_control_ni_dacx/tests/data/NiSettingsFixture.inc holds two files:
one without a device record (tag, version, flag 0) and one with the device archive
"HARDWARE_SETTING_NIDEVICE" of an EEG 32 layout whose first stored list (link type 11) holds one
geometry without a sensor object and whose other three lists are empty. The offsets of the
fields that the tests mutate are written beside them.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from make_acq_channel_fixtures import byte_table, cstring, f64, i32  # noqa: E402

OUT = os.path.join(HERE, "..", "acquisition", "me_acquisition_control_ni_dacx", "tests", "data")


def geometry_list(entries):
    """A "RECORD_PROTOCOL_HARDWARE" list of geometries without sensor objects."""
    b = cstring("RECORD_PROTOCOL_HARDWARE") + i32(20200210) + i32(len(entries))
    for state, kind, flag, bad, used, gain, link in entries:
        b += i32(1)  # present
        b += i32(state) + i32(kind) + i32(flag) + i32(bad) + i32(used) + f64(gain) + i32(link)
        b += i32(0)  # block size
        b += i32(0)  # no block
        b += i32(0)  # no sensor archive
    return b


def setting_head(present):
    return cstring("HARDWARE_SETTING4ACQ_NI") + i32(20220426) + i32(present)


def device_archive():
    b = cstring("HARDWARE_SETTING_NIDEVICE") + i32(20220426)
    b += i32(9)                                # link type
    b += cstring("NI Unipolor 32 EEG System")  # system name
    b += i32(37)                               # current geometry
    b += i32(1)                                # EEG flag
    b += f64(1000000.0)                        # scale factor
    first_list = len(b)
    b += geometry_list([(1, 0, 1, 0, 0, 2.5, 5)])  # link type 11
    b += geometry_list([])                         # 12
    b += geometry_list([])                         # 9
    b += geometry_list([])                         # 10
    return b, first_list


def main():
    os.makedirs(OUT, exist_ok=True)
    no_device = setting_head(0)
    device, first_list = device_archive()
    with_device = setting_head(1) + device
    head = len(setting_head(1))
    # The entry count of the first list: after its tag and version.
    first_count = head + first_list + len(cstring("RECORD_PROTOCOL_HARDWARE")) + 4
    text = "// Written by scripts/make_ni_settings_fixtures.py; do not edit.\n"
    for name, data in (("kNiSettingNoDevice", no_device), ("kNiSettingWithDevice", with_device)):
        table = byte_table(name, data)
        text += table.split("\n", 1)[1]
    text += "static const unsigned kNiDeviceArchiveOffset = %d;\n" % head
    text += "static const unsigned kNiFirstListCountOffset = %d;\n" % first_count
    with open(os.path.join(OUT, "NiSettingsFixture.inc"), "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()
