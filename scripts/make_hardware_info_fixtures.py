#!/usr/bin/python3
"""Writes the byte fixture of the channel-geometry list archive "RECORD_PROTOCOL_HARDWARE"
(version 20200210).

acquisition/common_hardware_measure/tests/data/HardWareInfoFixture.inc holds a list of four
entries: an empty entry; a miscellaneous channel "Timer" with its sensor archive; an
accelerometer channel, whose sensor is never stored; an analog channel with a three-byte block.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from make_acq_channel_fixtures import byte_table, cstring, f64, i32  # noqa: E402

OUT = os.path.join(HERE, "..", "acquisition", "common_hardware_measure", "tests", "data")


def entry(state, kind, flag, bad, used, gain, link, block, sensor):
    b = i32(1) + i32(state) + i32(kind) + i32(flag) + i32(bad) + i32(used) + f64(gain) + i32(link)
    b += i32(len(block)) + i32(1 if block else 0) + block
    b += i32(1 if sensor else 0) + sensor
    return b


def archive():
    b = cstring("RECORD_PROTOCOL_HARDWARE") + i32(20200210) + i32(4)
    b += i32(0)  # empty entry
    misc = cstring("MISCESNSRQV") + i32(20200210) + i32(4) + cstring("Timer")
    b += entry(1, 4, 1, 0, 0, 1.0, -1, b"", misc)
    b += entry(2, 5, 3, 1, 1, 2.5, 7, b"", b"")
    b += entry(1, 6, 1, 0, 1, -0.5, 3, bytes([0xA1, 0xB2, 0xC3]), b"")
    return b


def main():
    os.makedirs(OUT, exist_ok=True)
    text = byte_table("kHardWareInfoList", archive()).replace("make_acq_channel_fixtures", "make_hardware_info_fixtures")
    with open(os.path.join(OUT, "HardWareInfoFixture.inc"), "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()
