#!/usr/bin/env python3
"""Writes core/geometry/BrainAreaLabels.cpp: the atlas area texts of the brain point labels, the
1106 labels of the Talairach Daemon atlas list (Lancaster et al., Human Brain Mapping 10:120-131,
2000) in that list's own numbering, area code = index.

Input: the label list as "index TAB label" lines, indices 0..1105 (default
../shared/data/talairach-daemon-labels.txt beside the checkout, or the path given).

Each text is the list's label, of five dot-separated levels with "*" for an undefined level,
followed by a tab when its last level (cell type or Brodmann area) is defined; labels whose last
level is "*" have no tab. Four entries keep their own forms: 0 "* .*.*.*.*", 1 with
"Semi - Lunar", 8 and 1105 (both with their tab).

Run with the system python3: python3 scripts/make_brain_area_labels.py [labels.txt]
"""
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
DEFAULT_INPUT = os.path.join(ROOT, "..", "shared", "data", "talairach-daemon-labels.txt")
OUT = os.path.join(ROOT, "core", "geometry", "BrainAreaLabels.cpp")
COUNT = 1106

FIXED = {
    0: "* .*.*.*.*",
    1: "Left Cerebellum.Posterior Lobe.Inferior Semi - Lunar Lobule.Gray Matter.*",
    8: "Left Cerebrum.Temporal Lobe.Inferior Temporal Gyrus.Gray Matter.Brodmann area 20\t",
    1105: "Right Cerebrum.Parietal Lobe.Paracentral Lobule.Gray Matter.Brodmann area 4\t",
}


def read_labels(path):
    labels = {}
    with open(path, encoding="ascii") as f:
        for line in f.read().split("\n"):
            if not line:
                continue
            index, label = line.split("\t", 1)
            index = int(index)
            if index in labels:
                sys.exit(f"index {index} twice")
            if len(label.split(".")) != 5:
                sys.exit(f"label {index} has not five levels: {label!r}")
            labels[index] = label
    if sorted(labels) != list(range(COUNT)):
        sys.exit(f"expected indices 0..{COUNT - 1}")
    return labels


def text_of(index, label):
    if index in FIXED:
        return FIXED[index]
    return label + ("" if label.split(".")[-1] == "*" else "\t")


def c_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("\t", "\\t") + '"'


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_INPUT
    labels = read_labels(path)
    lines = [
        "// The atlas area texts of the brain point labels: the Talairach Daemon atlas list in its own",
        "// numbering (area code = index). Written by scripts/make_brain_area_labels.py; do not edit.",
        '#include "core/geometry/BrainAreaLabels.h"',
        "",
        "const char* const kBrainAreaLabels[kBrainAreaLabelCount] = {",
    ]
    for i in range(COUNT):
        lines.append(f"    /* {i} */ {c_string(text_of(i, labels[i]))},")
    lines.append("};")
    with open(OUT, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
