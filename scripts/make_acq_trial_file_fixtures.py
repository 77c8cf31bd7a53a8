#!/usr/bin/python3
"""Writes the byte fixture of the acquired trial archive "MEACQTRIALQV" (version 20200727).

acquisition/me_acquisition_data/tests/data/AcqTrialFileFixture.inc holds the archive in two
parts around the nested head-location archive, which has its own tag, version and fixtures: the
test puts the bytes of a default head location, written by its own writer, between them.

The trial: basic section with distinct values in every field, three channel slots of which the
second is empty (each present slot is the channel archive of make_acq_channel_fixtures.py), the
trigger-mark block, no common reference, no individual references, no SEEG probes, re-sampling
on with factor 4.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from make_acq_channel_fixtures import byte_table, channel_archive, cstring, f64, i32, i64  # noqa: E402

OUT = os.path.join(HERE, "..", "acquisition", "me_acquisition_data", "tests", "data")


def channel():
    """The channel fixture with the first copy of its two range values equal to the range block's,
    which a reader keeps: writing the trial back then gives the same bytes."""
    b = channel_archive()
    first = f64(111.0) + f64(222.0)
    assert b.count(first) == 1
    return b.replace(first, f64(1.25) + f64(2.25))


def before_head_location():
    b = cstring("MEACQTRIALQV") + i32(20200727)
    # Basic section.
    b += i64(0x1122334455667788)      # storedValue1 (8-byte value)
    b += i32(0) + i32(1)              # goodTrial, megLayoutDone
    b += i64(0) + i64(0)              # two reserved 8-byte values
    b += i32(-7) + i32(9)             # storedInt1, storedInt2
    b += cstring("trial 3") + cstring("/data/rec/rec3.trla")  # trialLabel, trialFilePath
    b += i32(1) + i32(77)             # virtualTrial, storedInt3
    b += i64(-123456789012)           # storedValue2
    for v in (-0.1, 0.1, -0.2, 0.2, -0.3, 0.3, 1.0, 2.0, 3.0, 4.0, 0.5):  # megLayout2D
        b += f64(v)
    # Channel section: current 2, three slots, array present, slots 1 0 1.
    b += i32(2) + i32(3) + i32(1)
    b += i32(1) + channel()
    b += i32(0)
    b += i32(1) + channel()
    # Trigger-mark section, in its stored order.
    b += i64(4096) + f64(0.125) + i32(12) + cstring("Stim") + i64(-1) + i64(55)
    return b


def after_head_location():
    b = i32(1) + i32(0)               # commonRefApplied, individualRefApplied
    b += i32(0)                       # no common-reference unit
    b += i64(0)                       # no individual-reference units
    b += i32(-1) + i32(0)             # currentSeegProbe, no probes
    b += i32(1) + i64(4)              # resampleOn, resampleFactor
    return b


def main():
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "AcqTrialFileFixture.inc"), "w") as f:
        f.write(byte_table("kAcqTrialBeforeHeadLocation", before_head_location()).replace(
            "make_acq_channel_fixtures.py", "make_acq_trial_file_fixtures.py"))
        f.write(byte_table("kAcqTrialAfterHeadLocation", after_head_location()).split("\n", 1)[1])


if __name__ == "__main__":
    main()
