#!/usr/bin/python3
"""Byte fixture of one nested paradigm entry, built field by field from the record layouts:

  "AVSSTIMQV" 20080402, mode 7000 (response select)
    "STIMFACE_RESPONSE_SELECT" 20060312 -> "STIMPARA_RESPONSE_SELECT" 20140912
      current stimulus 5000: "STIMFACEPATTERN02" 20050907 -> "STIMPARAPATTERN02" 20080426
        child 1000: "VISUALSTIMQV" 20060507, kind 1 -> "STIMPARMIMAGE" 20140908
                    ("STIMPARAQVVISUAL" 20060507, no fixation point;
                     "BIOANADATA2STIMIMAGEFACE" 20140829 with the picture data, no renderer)
        child 3000: "STIMFACESENSORY" 20070307 -> "STIMPARASENSORY" 20070307
      a no-action package with a sensory result stimulus and no result trigger
      one keyboard package (key 50) with a sensory result stimulus and a result trigger

Every item block "STIMPARA" 20140908 carries the class-wide routing, sound-monitoring, wait,
time-point and stop values of the process that stored it. A reader drops them (they are not the
loading process's run state) and a writer writes its own, so the fixture holds those of a process
at rest (all 0): the test stores the loaded tree from that state.

The picture's own data record ("BIOANADATAQV", checked byte by byte by its own fixture) is not
written here: the fixture is split around it into kNestedHead and kNestedTail, and the test puts
the data record of its 4 x 3 picture between them. The offsets name fields that the test mutates
and where the nested facade records begin and end (kTail...: counted from the tail's start).

Writes stimulus/sequencer/tests/fixtures/NestedParadigmFixture.inc.
Run from the source root: /usr/bin/python3 scripts/make_nested_paradigm_fixture.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from mfc_archive import u8, i32, u32, f32, byte_table, cstring as text  # noqa: E402
from make_response_package_fixtures import DEFAULT, body20140912  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "stimulus", "sequencer", "tests", "fixtures", "NestedParadigmFixture.inc")

# Class-wide values stored in every item block: routing, sound monitoring, wait length, time
# point, stop (a process at rest).
STATICS = (0, 0, 0, 0, 0)


def trigger(send, flags, values):
    """"TRIGGERPACKAGE" 20220722: send switch, 13 route flags (NT1-3, PP1-3, SP1-3, USB1-3,
    Other), 13 values."""
    assert len(flags) == 13 and len(values) == 13
    return text("TRIGGERPACKAGE") + i32(20220722) + i32(send, *flags) + i32(*values)


def pp1(value):
    """A package sending `value` on parallel port 1 only."""
    flags = [0] * 13
    values = [0] * 13
    flags[3] = 1
    values[3] = value
    return trigger(1, flags, values)


def stimpara(module, name, trig, stim, intvl, trials, show_intvl=1, flag2=0, flag3=0, reserved1=0,
             list_id=0, shown=0, note="", cr_intvl=0, cr_stim=0, reserved2=0):
    """"STIMPARA" 20140908: trigger package, basic section, self-random flag 0."""
    routing, monitor, wait, point, stop = STATICS
    return (text("STIMPARA") + i32(20140908) + trig +
            u8(show_intvl) + u8(flag2) + u8(flag3) +
            i32(reserved1, list_id, trials, shown) +
            f32(intvl) + f32(stim) +
            text(name) + text(note) +
            u32(cr_intvl) + u32(cr_stim) +
            i32(module) + i32(routing, monitor) + i32(reserved2) + u32(wait) + u32(point) + i32(stop) +
            i32(0))


def sensory_face(name, trig_value, stim, intvl, trials, list_id):
    para = stimpara(3000, name, pp1(trig_value), stim, intvl, trials, list_id=list_id)
    return (text("STIMFACESENSORY") + i32(20070307) + i32(1) +
            text("STIMPARASENSORY") + i32(20070307) + para)


def image_face_head():
    """The visual child up to the picture's data record."""
    base = stimpara(1000, "pict4x3", pp1(21), 400.0, 150.0, 6, show_intvl=1, flag3=1, list_id=0,
                    note="/data/pict4x3.bmp", cr_intvl=0x00102030, cr_stim=0x00405060, reserved2=2)
    visual = text("STIMPARAQVVISUAL") + i32(20060507) + base + i32(0)  # no fixation point
    return (text("VISUALSTIMQV") + i32(20060507) + i32(1) + i32(1) +
            text("STIMPARMIMAGE") + i32(20140908) + visual +
            i32(1) + text("BIOANADATA2STIMIMAGEFACE") + i32(20140829) + i32(1))


def image_face_tail():
    """The visual child after the picture's data record."""
    return (i32(0) +                    # no renderer of its own
            i32(2) +                    # size mode: set size
            i32(1920, 1080) +           # screen size
            i32(640, 480) +             # preview window size
            i32(8, 6) +                 # set size
            i32(1) +                    # locus mode: set locus
            i32(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12))  # loci and sizes of the last preparation


def main():
    head = bytearray()
    offsets = {}
    # Entry.
    head += text("AVSSTIMQV") + i32(20080402) + i32(7000, 1, 42) + i32(1)
    # Response-select facade and parameters.
    offsets["kOffsetDecisionFace"] = len(head)
    head += text("STIMFACE_RESPONSE_SELECT") + i32(20060312) + i32(1)
    head += text("STIMPARA_RESPONSE_SELECT") + i32(20140912)
    head += stimpara(7000, "Decide", pp1(7), 900.0, 600.0, 12, list_id=3)
    head += i32(1, 2500, 5)             # wait for a response, longest wait, sleep
    # Current stimulus: the parallel pattern.
    head += i32(1)
    offsets["kOffsetCurrentCode"] = len(head)
    head += i32(5000)
    offsets["kOffsetParallelFace"] = len(head)
    head += text("STIMFACEPATTERN02") + i32(20050907) + i32(1)
    head += text("STIMPARAPATTERN02") + i32(20080426)
    head += stimpara(5000, "Both", pp1(9), 500.0, 300.0, 8, show_intvl=0, list_id=0)
    head += i32(1, 1, 2)                # current child 1, mode 1 ("One by One:1234..."), two children
    head += i32(1)
    offsets["kOffsetImageCode"] = len(head)
    head += i32(1000)
    offsets["kOffsetImageFace"] = len(head)
    head += image_face_head()

    tail = bytearray(image_face_tail())
    offsets["kTailImageEnd"] = len(tail)
    tail += i32(1)
    offsets["kTailOffsetSensoryCode"] = len(tail)
    tail += i32(3000)
    tail += sensory_face("Touch", 33, 120.0, 80.0, 4, 1)
    offsets["kTailParallelEnd"] = len(tail)
    # The no-action package: device 0, a sensory result stimulus, no result trigger.
    tail += i32(1)
    none = dict(DEFAULT, show=1)
    tail += text("RESPONSEPACKAGEQV") + i32(20140912) + body20140912(none)
    tail += i32(1)
    offsets["kTailOffsetNoActionCode"] = len(tail)
    tail += i32(3000)
    tail += sensory_face("Timeout", 55, 60.0, 40.0, 2, 0)
    tail += i32(0)
    # Package list: current index 0, auxiliary value 3, one package.
    tail += i32(0, 3, 1)
    tail += i32(1)
    pkg = dict(DEFAULT, device=1, key=50, keys="2", kcount=1, item=0, show=1, chtime=1, newtime=-50.0,
               chintvl=0, newintvl=0.0, send=1)
    offsets["kTailOffsetPackage"] = len(tail)
    tail += text("RESPONSEPACKAGEQV") + i32(20140912) + body20140912(pkg)
    tail += i32(1)
    offsets["kTailOffsetResultCode"] = len(tail)
    tail += i32(3000)
    tail += sensory_face("Reward", 44, 250.0, 100.0, 1, 0)
    tail += i32(1) + pp1(77)

    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w") as f:
        f.write("// Written by scripts/make_nested_paradigm_fixture.py; do not edit.\n")
        f.write("// kNestedHead + the picture's data record + kNestedTail is one stored entry.\n")
        f.write(byte_table("kNestedHead", bytes(head)))
        f.write(byte_table("kNestedTail", bytes(tail)))
        for name, value in offsets.items():
            f.write("static const size_t %s = %d;\n" % (name, value))


if __name__ == "__main__":
    main()
