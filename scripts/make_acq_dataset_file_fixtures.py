#!/usr/bin/python3
"""Writes the byte fixtures of the acquired data-set archive "MEACQDATASETQV" (.mega) in its three
versions: 20200727, 20220418 and 20220918.

acquisition/me_acquisition_data/tests/data/AcqDataSetFileFixture.inc holds each version in four
parts around the nested archives, which have their own tags, versions and fixtures: the test puts
the bytes of default objects, written by their own writers, between the parts, in this order:

  part 0 (tag, version, trial information)
  head location, eight marker stores
  part 1 (filter change count, spare 8-byte value)
  two filter settings, record information
  part 2 (display settings, MEG others, dewar region, channel flags, cut flags)
  marks selected for moving, two fiducial sets
  part 3 (EEG values, closing values)

Every field holds a distinct value. The trial list names three trial files without a slot block,
so that reading opens no trial. The reserved doubles of the display settings hold 1.0 in the
current version (it is written back byte for byte) and other values in the older ones (skipped).
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from make_acq_channel_fixtures import byte_table, cstring, f64, i32, i64  # noqa: E402

OUT = os.path.join(HERE, "..", "acquisition", "me_acquisition_data", "tests", "data")

PATHS = ["/rec/run_0.trla", "/rec/run_1.trla", "/rec/run_2.trla"]


def part0(version):
    b = cstring("MEACQDATASETQV") + i32(version)
    b += i32(3) + i32(1) + i32(3) + i32(0)       # trialCount, currentTrial, realTrialCount, virtualTrialCount
    b += cstring("list") + cstring("session 7")   # trialListText, sessionName
    b += i32(2) + cstring("/work/rec")            # trialListValue, workFolder
    b += i64(len(PATHS))
    for p in PATHS:
        b += cstring(p)
    b += i32(0)                                   # no slot block
    return b


def part1():
    return i64(5) + i64(0x0102030405060708)      # filter change count, spare 8-byte value


def part2(version):
    current = version == 20220918
    b = b""
    for v in (0, 1, 0, 1, 7, 8):                  # showVirtualChannels ... showInfoInt2
        b += i32(v)
    for v in (0.25, 0.5, 0.75, 1.25):             # zooms MEG, MEG ref, EEG, EEG ref
        b += f64(v)
    for v in ((1.0, 1.0, 1.0) if current else (9.5, -3.0, 1e300)):  # reserved
        b += f64(v)
    b += f64(170.0) + f64(0.002)                  # zoomTrig, zoomOthers
    if current:
        b += f64(64.0) + f64(2.5)                 # zoomAccelerometer, zoomKind420
    b += f64(1.5)                                 # timeScaleX
    b += i32(6)                                   # sensorSize2D
    b += f64(4.5)                                 # showInfoValue1
    for v in (-0.1, 0.2, 0.3, -0.4):              # MEG map colours
        b += f64(v)
    b += i32(3)                                   # showInfoInt3
    for v in (1.1, 1.2, 1.3, 99.0):               # showInfoValue2 ... showInfoValue5
        b += f64(v)
    b += i32(256) + i32(0)                        # showInfoInt4, displayChanged
    b += cstring("others")                        # megOthersText
    for v in (1, 0x00112233, 0x00445566, 2):      # dewar region display values
        b += i32(v)
    for v in (-80.0, 80.0, 10.0, 110.0, -90.0, 95.0, 160.0, 100.0, 185.0):  # region, extents
        b += f64(v)
    flags = [[1, 0, 1], [1, 1, 0], [0, 1, 0], [1, 0, 0]]
    arrays = 4 if version >= 20220418 else 3
    b += i32(3)                                   # chnlParamCount
    for values in flags[:arrays]:
        b += i32(1)
        for v in values:
            b += i32(v)
    b += i32(1) + i32(2)                          # segments removed, hold mode
    return b


def part3():
    b = i32(4) + f64(3.5) + i32(5)               # eegInfoInt1, eegInfoValue1, eegInfoInt2
    for v in (-2.0, 2.0, 1.5, -1.5):              # EEG map colours
        b += f64(v)
    b += f64(0.5) + f64(90.0)                     # eegInfoValue2, eegInfoValue3
    b += i64(11) + i64(22)                        # selectBegin, selectEnd
    b += i32(3) + i32(4) + f64(2.75)              # acqInfoInt1, acqInfoInt2, acqInfoValue1
    b += i32(6) + i32(0) + i64(12)                # markLineKind, syncView, syncPointCount
    for v in (1, 5, 6, 7, 8, 9):                  # invertHighlight, acqInfoInt3 ... acqInfoInt7
        b += i32(v)
    return b


def main():
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "AcqDataSetFileFixture.inc"), "w") as f:
        f.write("// Written by scripts/make_acq_dataset_file_fixtures.py; do not edit.\n")
        for version in (20200727, 20220418, 20220918):
            parts = (part0(version), part1(), part2(version), part3())
            for k, b in enumerate(parts):
                f.write(byte_table("kMega%d_%d" % (version, k), b).split("\n", 1)[1])


if __name__ == "__main__":
    main()
