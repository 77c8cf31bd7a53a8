#!/usr/bin/python3
"""Writes the P&O frame fixtures of the digitiser parser tests.

Each case is a block of Liberty-form station frames (8-byte header: "LY", station, 'P', error,
reserved, payload size as uint16 LE; then the items of the data list, little-endian) built
with NumPy structured arrays, and what parsing it must give: each station's record (position,
Euler angles, direction-cosine matrix stored transposed, quaternion, as float32 widened to
double), the log text of the whole block (also as hex, free of escapes), and the point (stylus - reference position, stylus
angles). Output: acquisition/digitiser/ph_digital_acquisition/tests/data/pdi_frames.json.
"""
import json
import os

import numpy as np

ITEM_DTYPE = {
    1: [("crlf", "S2")],
    2: [("pos", "<f4", 3)],
    4: [("ori", "<f4", 3)],
    6: [("dircos", "<f4", (3, 3))],
    7: [("qtrn", "<f4", 4)],
    8: [("ts", "<u4")],
    9: [("fc", "<u4")],
    14: [("fts", "<u4")],
}


def frame_dtype(items):
    fields = [("hdr", "S2"), ("station", "u1"), ("cmd", "u1"), ("err", "u1"), ("res", "u1"), ("size", "<u2")]
    for i in items:
        fields += ITEM_DTYPE.get(i, [])
    return np.dtype(fields)


def text_of(rec, items):
    t = "Sensor %d|  " % rec["station"]
    line_end = False
    for i in items:
        if i == 1:
            c = rec["crlf"]
            t += "%c%c" % (chr(c[0]), chr(c[1]))
            line_end = True
        elif i in (2, 4):
            v = [float(x) for x in rec["pos" if i == 2 else "ori"]]
            t += "% 8.3f % 8.3f % 8.3f|  " % tuple(v)
        elif i == 6:
            for r in range(3):
                t += "|% 7.3f % 7.3f % 7.3f |" % tuple(float(x) for x in rec["dircos"][r])
        elif i == 7:
            t += "% 8.4f % 8.4f % 8.4f % 8.4f|  " % tuple(float(x) for x in rec["qtrn"])
        elif i == 8:
            t += "% 10d mSec|  " % int(rec["ts"])
        elif i == 9:
            t += "%05d|  " % int(rec["fc"])
        elif i == 14:
            t += "0x%08x|  " % int(rec["fts"])
    return t, line_end


def make_case(name, items, rng, stations=(1, 2)):
    dt = frame_dtype(items)
    a = np.zeros(len(stations), dtype=dt)
    a["hdr"] = b"LY"
    a["station"] = stations
    a["cmd"] = ord("P")
    a["size"] = dt.itemsize - 8
    for k, _ in enumerate(stations):
        if "pos" in dt.names:
            a["pos"][k] = rng.uniform(-60, 60, 3).astype(np.float32)
        if "ori" in dt.names:
            a["ori"][k] = rng.uniform(-180, 180, 3).astype(np.float32)
        if "dircos" in dt.names:
            a["dircos"][k] = rng.uniform(-1, 1, (3, 3)).astype(np.float32)
        if "qtrn" in dt.names:
            a["qtrn"][k] = rng.uniform(-1, 1, 4).astype(np.float32)
        if "ts" in dt.names:
            a["ts"][k] = 123456 + 4 * k
        if "fc" in dt.names:
            a["fc"][k] = 77 + k
        if "fts" in dt.names:
            a["fts"][k] = 0xDEADBEEF - k
        if "crlf" in dt.names:
            a["crlf"][k] = b"\r\n"
    raw = a.tobytes()
    # The same bytes read back through a structured frombuffer: the reference values.
    b = np.frombuffer(raw, dtype=dt)
    text = ""
    records = []
    for k in range(len(b)):
        body, line_end = text_of(b[k], items)
        text += "Dataset %d :\n" % (k % 2 + 1) + body + ("" if line_end else "\r\n")
        rec = {"station": int(b[k]["station"])}
        if "pos" in dt.names:
            rec["position"] = [float(x) for x in b[k]["pos"]]
        if "ori" in dt.names:
            rec["euler"] = [float(x) for x in b[k]["ori"]]
        if "dircos" in dt.names:
            # Row r, column c goes to element c*3 + r.
            rec["matrix"] = [float(x) for x in b[k]["dircos"].astype(np.float64).T.reshape(9)]
        if "qtrn" in dt.names:
            rec["quaternion"] = [float(x) for x in b[k]["qtrn"]]
        records.append(rec)
    case = {"name": name, "items": items, "frame_size": dt.itemsize, "hex": raw.hex(), "text": text,
            "text_hex": text.encode("ascii").hex(), "records": records}
    if "pos" in dt.names and len(b) >= 2:
        p = b[0]["pos"].astype(np.float64) - b[1]["pos"].astype(np.float64)
        case["point"] = [float(x) for x in p]
        if "ori" in dt.names:
            case["rotation"] = [float(x) for x in b[0]["ori"]]
    return case


def main():
    rng = np.random.default_rng(25105)
    cases = [
        make_case("default_list", [9, 8, 2, 4, 1], rng),
        make_case("items_1_to_14", [9, 8, 14, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 1], rng),
        make_case("quaternion_skips_no_line_end", [2, 3, 5, 7], rng),
        make_case("dircos_first", [6, 2, 4, 1], rng),
        make_case("four_frames", [9, 8, 2, 4, 1], rng, stations=(1, 2, 1, 2)),
    ]
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "..", "acquisition", "digitiser", "ph_digital_acquisition", "tests", "data",
                       "pdi_frames.json")
    with open(out, "w") as f:
        json.dump({"cases": cases}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
