#!/usr/bin/python3
"""Writes the byte fixtures of the trigger/response facade's archive and of the network trigger
server's archive it nests.

outside/wifi_net_for_computer_connect/tests/fixtures/StimServerFixture.inc: the server record:
tag "STIM_WINSOCK_SERVER", int32 version 20220606, the bind address as an MFC string, int32 port.

acquisition/ports/trigger_response/tests/fixtures/TriggerFaceFixture.inc: facade archives with
tag "TRIG_RESP_FACE" and an int32 version. Body 20140821: int32 reference count, then 6 parallel,
6 serial and 6 USB slots, each an int32 present flag (1/0) followed, when present, by the device's
own archive. Body 20061002: the reference count and the 6 parallel slots. Body 20220606: the
reference count, 6 network-pipe slots (flag, then the server record), then the 20140821 slots.
The fixtures here hold empty device slots and server records only; nested device archives are
their own libraries' formats and are checked there.

All values little-endian; MFC strings as FF FE FF, the length in code units (one byte below 0xFF)
and UTF-16LE units (0xFF and a word for longer ones).
"""
import os
import struct

from mfc_archive import i32, byte_table, cstring as mfc_string

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..")
SERVER_OUT = os.path.join(ROOT, "outside", "wifi_net_for_computer_connect", "tests", "fixtures")
FACE_OUT = os.path.join(ROOT, "acquisition", "ports", "trigger_response", "tests", "fixtures")


def server_record(address, port, version=20220606, tag="STIM_WINSOCK_SERVER"):
    return mfc_string(tag) + i32(version) + mfc_string(address) + i32(port)


def face(version, body):
    return mfc_string("TRIG_RESP_FACE") + i32(version) + body


def empty_slots(n):
    return i32(0) * n


def write(folder, name, tables):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "w") as f:
        f.write("// Written by scripts/make_trigger_face_fixtures.py; do not edit.\n")
        for table_name, data in tables:
            f.write(byte_table(table_name, data))


def main():
    default_server = server_record("127.0.0.1", 5110)
    lan_server = server_record("192.168.1.20", 6001)
    write(SERVER_OUT, "StimServerFixture.inc", [
        ("kServerDefault", default_server),
        ("kServerLan", lan_server),
        ("kServerWrongTag", server_record("127.0.0.1", 5110, tag="STIM_WINSOCK_SERVEX")),
        ("kServerWrongVersion", server_record("127.0.0.1", 5110, version=20220607)),
        ("kServerBadPort", server_record("127.0.0.1", 65536)),
        # an address of 256 characters, one more than a server accepts
        ("kServerLongAddress", server_record("a" * 256, 5110)),
    ])
    write(FACE_OUT, "TriggerFaceFixture.inc", [
        # reference count 3, every device slot empty
        ("kFace20140821Empty", face(20140821, i32(3) + empty_slots(18))),
        # reference count 7, six empty parallel slots
        ("kFace20061002Empty", face(20061002, i32(7) + empty_slots(6))),
        # reference count 2, network pipes 1 and 3 present, every device slot empty
        ("kFace20220606Pipes", face(20220606, i32(2) + i32(1) + default_server + i32(0) + i32(1) + lan_server +
                                    empty_slots(3) + empty_slots(18))),
        ("kFaceWrongTag", mfc_string("TRIG_RESP_FACX") + i32(20140821) + i32(0) + empty_slots(18)),
        ("kFaceWrongVersion", face(20140822, i32(0) + empty_slots(18))),
    ])


if __name__ == "__main__":
    main()
