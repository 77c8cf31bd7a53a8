#!/usr/bin/python3
"""Writes the byte fixtures of the QuSpin driver's settings file (".rcdQs", version 20220426).

acquisition/me_acquisition_control_mxg/tests/data/QuSpinSettingsFixture.inc holds two files:
kQuSpinSettingsNoDevice, a settings file without device record (tag, version, flag 0), and
kQuSpinSettingsDevice, one with a device record of link type 8, system name "OPM MEG System",
current geometry 0 and output scale 2.696969697, whose geometry list holds one miscellaneous
channel "Timer" (link word 4, no byte block) with its sensor archive.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from make_acq_channel_fixtures import byte_table, cstring, f64, i32  # noqa: E402
from make_hardware_info_fixtures import entry  # noqa: E402

OUT = os.path.join(HERE, "..", "acquisition", "me_acquisition_control_mxg", "tests", "data")

SETTINGS_TAG = "HARDWARE_SETTING4ACQ_QUSPIN"
DEVICE_TAG = "HARDWARE_SETTING_QUSPINDEVICE"
VERSION = 20220426


def geometry_list():
    misc = cstring("MISCESNSRQV") + i32(20200210) + i32(4) + cstring("Timer")
    return cstring("RECORD_PROTOCOL_HARDWARE") + i32(20200210) + i32(1) + entry(1, 4, 1, 0, 1, 1.0, 4, b"", misc)


def device():
    b = cstring(DEVICE_TAG) + i32(VERSION)
    b += i32(8) + cstring("OPM MEG System") + i32(0) + f64(2.696969697)
    return b + geometry_list()


def main():
    os.makedirs(OUT, exist_ok=True)
    no_device = cstring(SETTINGS_TAG) + i32(VERSION) + i32(0)
    with_device = cstring(SETTINGS_TAG) + i32(VERSION) + i32(1) + device()
    text = byte_table("kQuSpinSettingsNoDevice", no_device) + byte_table("kQuSpinSettingsDevice", with_device)
    text = text.replace("make_acq_channel_fixtures", "make_quspin_settings_fixtures")
    with open(os.path.join(OUT, "QuSpinSettingsFixture.inc"), "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()
