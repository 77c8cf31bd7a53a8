// Electrode names and positions of the built-in EEG cap and net layouts, row by row.
#include "core/tables/EegCapTables.h"

#include <initializer_list>

// Supplies the electrode layouts as rows of name, three coordinates, electrode type and channel
// type, which capRowToElectrode turns into electrodes one row at a time. The cap tables are
// written out by hand, while the two net tables are filled at program start by the NetLayout
// constructor and published through references. Coordinates are comparable only within a family of
// tables: "FP1" is at (30, 70.8, -104.7) here, but "Fp1" is at (95, 30.9, -3.49) in g_eegCap25,
// and the nets use a scale about ten times smaller.
const ELCTD_POS_NAME_PXYZ g_eegCap10[g_eegCap10Count] = {
    {"FP1", 30.0, 70.84885, -104.70795, 2, 302},
    {"FP2", -30.0, 71.47003, -105.19913, 2, 302},
    {"C3", 73.39218, 117.82791, 7.74994, 2, 302},
    {"C4", -69.77783, 120.59814, 11.16196, 2, 302},
    {"P3", 58.04962, 90.87418, 70.72357, 2, 302},
    {"P4", -52.92053, 91.36627, 72.34375, 2, 302},
    {"O1", 26.81717, 36.34674, 96.58279, 2, 302},
    {"O2", -26.47095, 38.18619, 96.38092, 2, 302},
    {"A1", 90.92224, 0.8736, -33.5347, 1, 301},
    {"A2", -90.92224, 0.8736, -33.5347, 1, 301},
};

// Holds the g_eegCap10 rows unchanged, with the F and T electrodes inserted after FP2, so
// positions move: C3 is 2 there and 10 here. The ear rows A1 and A2 have types 1 and 301 instead
// of 2 and 302; capRowToElectrode passes these on only when rowTypes is true, and otherwise sets
// channel type 302 for them too.
const ELCTD_POS_NAME_PXYZ g_eegCap18[g_eegCap18Count] = {
    {"FP1", 30.0, 70.84885, -104.70795, 2, 302},
    {"FP2", -30.0, 71.47003, -105.19913, 2, 302},
    {"F3", 56.33652, 111.80359, -59.12506, 2, 302},
    {"F4", -53.79196, 115.24002, -59.14627, 2, 302},
    {"F7", 72.69882, 56.2587, -55.7489, 2, 302},
    {"F8", -70.76645, 58.79044, -58.23456, 2, 302},
    {"T3", 85.19843, 44.54773, -22.21771, 2, 302},
    {"T4", -83.14825, 44.76944, -22.4704, 2, 302},
    {"T5", 80.19843, 44.54773, 22.21771, 2, 302},
    {"T6", -80.14825, 44.76944, 22.4704, 2, 302},
    {"C3", 73.39218, 117.82791, 7.74994, 2, 302},
    {"C4", -69.77783, 120.59814, 11.16196, 2, 302},
    {"P3", 58.04962, 90.87418, 70.72357, 2, 302},
    {"P4", -52.92053, 91.36627, 72.34375, 2, 302},
    {"O1", 26.81717, 36.34674, 96.58279, 2, 302},
    {"O2", -26.47095, 38.18619, 96.38092, 2, 302},
    {"A1", 90.92224, 0.8736, -33.5347, 1, 301},
    {"A2", -90.92224, 0.8736, -33.5347, 1, 301},
};

// Names and order equal those of g_eegCap18, so an index fits both tables; only the places of T3
// to T6 differ. Here T3 and T5 differ by just 1 in the first coordinate, as do T4 and T6, so
// identify these electrodes by name or position in the list, not by a coarse match of coordinates.
const ELCTD_POS_NAME_PXYZ g_eegCap18Board[g_eegCap18BoardCount] = {
    {"FP1", 30.0, 70.84885, -104.70795, 2, 302},
    {"FP2", -30.0, 71.47003, -105.19913, 2, 302},
    {"F3", 56.33652, 111.80359, -59.12506, 2, 302},
    {"F4", -53.79196, 115.24002, -59.14627, 2, 302},
    {"F7", 72.69882, 56.2587, -55.7489, 2, 302},
    {"F8", -70.76645, 58.79044, -58.23456, 2, 302},
    {"T3", 85.19843, 44.54773, -2.21771, 2, 302},
    {"T4", -83.14825, 44.76944, -2.4704, 2, 302},
    {"T5", 86.19843, 44.54773, -2.21771, 2, 302},
    {"T6", -84.14825, 44.76944, -2.4704, 2, 302},
    {"C3", 73.39218, 117.82791, 7.74994, 2, 302},
    {"C4", -69.77783, 120.59814, 11.16196, 2, 302},
    {"P3", 58.04962, 90.87418, 70.72357, 2, 302},
    {"P4", -52.92053, 91.36627, 72.34375, 2, 302},
    {"O1", 26.81717, 36.34674, 96.58279, 2, 302},
    {"O2", -26.47095, 38.18619, 96.38092, 2, 302},
    {"A1", 90.92224, 0.8736, -33.5347, 1, 301},
    {"A2", -90.92224, 0.8736, -33.5347, 1, 301},
};

// Starts with the same sixteen names in the same order as g_eegCap18, then puts the midline FZ, CZ
// and PZ before the ears. A1 and A2 therefore move from 16 and 17 to 19 and 20. T3 to T6 have
// places of their own here, so do not copy them from another table.
const ELCTD_POS_NAME_PXYZ g_eegCap21[g_eegCap21Count] = {
    {"FP1", 30.0, 70.84885, -104.70795, 2, 302},
    {"FP2", -30.0, 71.47003, -105.19913, 2, 302},
    {"F3", 56.33652, 111.80359, -59.12506, 2, 302},
    {"F4", -53.79196, 115.24002, -59.14627, 2, 302},
    {"F7", 72.69882, 56.2587, -55.7489, 2, 302},
    {"F8", -70.76645, 58.79044, -58.23456, 2, 302},
    {"T3", 80.19843, 44.54773, -2.21771, 2, 302},
    {"T4", -83.14825, 44.76944, -2.4704, 2, 302},
    {"T5", 89.19843, 44.54773, 2.21771, 2, 302},
    {"T6", -84.14825, 44.76944, 2.4704, 2, 302},
    {"C3", 73.39218, 117.82791, 7.74994, 2, 302},
    {"C4", -69.77783, 120.59814, 11.16196, 2, 302},
    {"P3", 58.04962, 90.87418, 70.72357, 2, 302},
    {"P4", -52.92053, 91.36627, 72.34375, 2, 302},
    {"O1", 26.81717, 36.34674, 96.58279, 2, 302},
    {"O2", -26.47095, 38.18619, 96.38092, 2, 302},
    {"FZ", 5.10071, 134.61945, -63.15979, 2, 302},
    {"CZ", 7.43439, 151.83792, 14.09561, 2, 302},
    {"PZ", 3.71292, 111.62399, 80.86029, 2, 302},
    {"A1", 90.92224, 0.8736, -33.5347, 1, 301},
    {"A2", -90.92224, 0.8736, -33.5347, 1, 301},
};

// The same 21 names as g_eegCap21, but ordered by rows of the head from front to back: CZ is 8
// here and 17 there. Data channels matched to one table by position would get wrong names from the
// other. The places of T3 to T6 are those of g_eegCap18Board.
const ELCTD_POS_NAME_PXYZ g_eegCap21Rows[g_eegCap21RowsCount] = {
    {"FP1", 30.0, 70.84885, -104.70795, 2, 302},
    {"FP2", -30.0, 71.47003, -105.19913, 2, 302},
    {"F7", 72.69882, 56.2587, -55.7489, 2, 302},
    {"F3", 56.33652, 111.80359, -59.12506, 2, 302},
    {"FZ", 5.10071, 134.61945, -63.15979, 2, 302},
    {"F4", -53.79196, 115.24002, -59.14627, 2, 302},
    {"F8", -70.76645, 58.79044, -58.23456, 2, 302},
    {"C3", 73.39218, 117.82791, 7.74994, 2, 302},
    {"CZ", 7.43439, 151.83792, 14.09561, 2, 302},
    {"C4", -69.77783, 120.59814, 11.16196, 2, 302},
    {"T3", 85.19843, 44.54773, -2.21771, 2, 302},
    {"T4", -83.14825, 44.76944, -2.4704, 2, 302},
    {"T5", 86.19843, 44.54773, -2.21771, 2, 302},
    {"T6", -84.14825, 44.76944, -2.4704, 2, 302},
    {"P3", 58.04962, 90.87418, 70.72357, 2, 302},
    {"PZ", 3.71292, 111.62399, 80.86029, 2, 302},
    {"P4", -52.92053, 91.36627, 72.34375, 2, 302},
    {"O1", 26.81717, 36.34674, 96.58279, 2, 302},
    {"O2", -26.47095, 38.18619, 96.38092, 2, 302},
    {"A1", 90.92224, 0.8736, -33.5347, 1, 301},
    {"A2", -90.92224, 0.8736, -33.5347, 1, 301},
};

// The places lie on a sphere of radius about 100 around the origin: for Fp1, 95^2 + 30.9^2 +
// 3.49^2 is about 9992, whose root is 99.96. The first coordinate grows towards the front, the
// second towards the left and the third upwards. Values such as 5.55e-15 are zero in effect, so
// compare with a tolerance. Names are in mixed case ("Cz", not "CZ"), which matters to a
// case-sensitive lookup, and there are no ear rows.
const ELCTD_POS_NAME_PXYZ g_eegCap25[g_eegCap25Count] = {
    {"Fp1", 95.0, 30.9, -3.49, 2, 302},
    {"Fp2", 95.0, -30.9, -3.49, 2, 302},
    {"F9", 52.0, 74.2, -42.3, 2, 302},
    {"F7", 58.7, 80.9, -3.49, 2, 302},
    {"F3", 67.3, 54.5, 50.0, 2, 302},
    {"Fz", 71.9, 0.0, 69.5, 2, 302},
    {"F4", 67.3, -54.5, 50.0, 2, 302},
    {"F8", 58.7, -80.9, -3.49, 2, 302},
    {"F10", 52.0, -74.2, -42.3, 2, 302},
    {"T9", 5.55e-15, 90.6, -42.3, 2, 302},
    {"T7", 6.12e-15, 99.9, -3.49, 2, 302},
    {"C3", 4.4e-15, 71.9, 69.5, 2, 302},
    {"Cz", 3.75e-31, -6.12e-15, 100.0, 2, 302},
    {"C4", 4.4e-15, -71.9, 69.5, 2, 302},
    {"T8", 6.12e-15, -99.9, -3.49, 2, 302},
    {"T10", 5.55e-15, -90.6, -42.3, 2, 302},
    {"P9", -53.3, 73.3, -42.3, 2, 302},
    {"P7", -58.7, 80.9, -3.49, 2, 302},
    {"P3", -67.3, 54.5, 50.0, 2, 302},
    {"Pz", -71.9, -8.81e-15, 69.5, 2, 302},
    {"P4", -67.3, -54.5, 50.0, 2, 302},
    {"P8", -58.7, -80.9, -3.49, 2, 302},
    {"P10", -53.3, -73.3, -42.3, 2, 302},
    {"O1", -95.0, 30.9, -3.49, 2, 302},
    {"O2", -95.0, -30.9, -3.49, 2, 302},
};

// Uses the coordinate frame of g_eegCap21. Several added rows reuse a neighbour's place with the
// third coordinate moved: FT7 is F7 with -55.7489 raised by 20 to -35.7489, and FCZ is FZ raised
// by 30. CP3, CPZ and CP4 have the places that P3, PZ and P4 have in g_eegCap21, while P3, PZ and
// P4 here lie further back by 10, 2 and 10. The same name can thus mean a different place in the
// two tables.
const ELCTD_POS_NAME_PXYZ g_eegCap32[g_eegCap32Count] = {
    {"FP1", 30.0, 70.84885, -104.70795, 2, 302},
    {"FP2", -30.0, 71.47003, -105.19913, 2, 302},
    {"F7", 72.69882, 56.2587, -55.7489, 2, 302},
    {"F3", 56.33652, 111.80359, -59.12506, 2, 302},
    {"FZ", 5.10071, 134.61945, -63.15979, 2, 302},
    {"F4", -53.79196, 115.24002, -59.14627, 2, 302},
    {"F8", -70.76645, 58.79044, -58.23456, 2, 302},
    {"FT7", 72.69882, 56.2587, -35.7489, 2, 302},
    {"FC3", 56.33652, 111.80359, -39.12506, 2, 302},
    {"FCZ", 5.10071, 134.61945, -33.15979, 2, 302},
    {"FC4", -53.79196, 115.24002, -39.14627, 2, 302},
    {"FT8", -70.76645, 58.79044, -38.23456, 2, 302},
    {"T7", 84.14825, 44.76944, -2.4704, 2, 302},
    {"C3", 73.39218, 117.82791, 7.74994, 2, 302},
    {"CZ", 7.43439, 151.83792, 14.09561, 2, 302},
    {"C4", -69.77783, 120.59814, 11.16196, 2, 302},
    {"T8", -84.14825, 44.76944, -2.4704, 2, 302},
    {"TP7", 86.19843, 44.54773, -2.21771, 2, 302},
    {"CP3", 58.04962, 90.87418, 70.72357, 2, 302},
    {"CPZ", 3.71292, 111.62399, 80.86029, 2, 302},
    {"CP4", -52.92053, 91.36627, 72.34375, 2, 302},
    {"TP8", -83.14825, 44.76944, -2.4704, 2, 302},
    {"P7", 86.19843, 44.54773, 60.21771, 2, 302},
    {"P3", 58.04962, 90.87418, 80.72357, 2, 302},
    {"PZ", 3.71292, 111.62399, 82.86029, 2, 302},
    {"P4", -52.92053, 91.36627, 82.34375, 2, 302},
    {"P8", -83.14825, 44.76944, 80.4704, 2, 302},
    {"O1", 26.81717, 36.34674, 96.58279, 2, 302},
    {"OZ", 0.81717, 36.34674, 96.58279, 2, 302},
    {"O2", -26.47095, 38.18619, 96.38092, 2, 302},
    {"A1", 90.92224, 0.8736, -33.5347, 1, 301},
    {"A2", -90.92224, 0.8736, -33.5347, 1, 301},
};

// g_eegCap25 with eight rows inserted: FC5, FC1, FC2 and FC6 after F10, and CP5, CP1, CP2 and CP6
// after T10. The shared rows keep their values but not their positions: T9 is 9 there and 13 here.
const ELCTD_POS_NAME_PXYZ g_eegCap33[g_eegCap33Count] = {
    {"Fp1", 95.0, 30.9, -3.49, 2, 302},
    {"Fp2", 95.0, -30.9, -3.49, 2, 302},
    {"F9", 52.0, 74.2, -42.3, 2, 302},
    {"F7", 58.7, 80.9, -3.49, 2, 302},
    {"F3", 67.3, 54.5, 50.0, 2, 302},
    {"Fz", 71.9, 0.0, 69.5, 2, 302},
    {"F4", 67.3, -54.5, 50.0, 2, 302},
    {"F8", 58.7, -80.9, -3.49, 2, 302},
    {"F10", 52.0, -74.2, -42.3, 2, 302},
    {"FC5", 33.9, 88.3, 32.6, 2, 302},
    {"FC1", 37.5, 37.5, 84.8, 2, 302},
    {"FC2", 37.5, -37.5, 84.8, 2, 302},
    {"FC6", 33.9, -88.3, 32.6, 2, 302},
    {"T9", 5.55e-15, 90.6, -42.3, 2, 302},
    {"T7", 6.12e-15, 99.9, -3.49, 2, 302},
    {"C3", 4.4e-15, 71.9, 69.5, 2, 302},
    {"Cz", 3.75e-31, -6.12e-15, 100.0, 2, 302},
    {"C4", 4.4e-15, -71.9, 69.5, 2, 302},
    {"T8", 6.12e-15, -99.9, -3.49, 2, 302},
    {"T10", 5.55e-15, -90.6, -42.3, 2, 302},
    {"CP5", -33.9, 88.3, 32.6, 2, 302},
    {"CP1", -37.5, 37.5, 84.8, 2, 302},
    {"CP2", -37.5, -37.5, 84.8, 2, 302},
    {"CP6", -33.9, -88.3, 32.6, 2, 302},
    {"P9", -53.3, 73.3, -42.3, 2, 302},
    {"P7", -58.7, 80.9, -3.49, 2, 302},
    {"P3", -67.3, 54.5, 50.0, 2, 302},
    {"Pz", -71.9, -8.81e-15, 69.5, 2, 302},
    {"P4", -67.3, -54.5, 50.0, 2, 302},
    {"P8", -58.7, -80.9, -3.49, 2, 302},
    {"P10", -53.3, -73.3, -42.3, 2, 302},
    {"O1", -95.0, 30.9, -3.49, 2, 302},
    {"O2", -95.0, -30.9, -3.49, 2, 302},
};

// Only 11 of the 47 rows have a place: the first eight, T7, T8 and Nz. The other 36 have
// kUnknownPosition in all three coordinates, so test for it before computing a distance or
// drawing. Nz comes last and has the same types as the electrodes, so only its name sets it apart.
const ELCTD_POS_NAME_PXYZ g_eegCap47[g_eegCap47Count] = {
    {"Fpz", 99.3, 0.0, -11.4, 2, 302},
    {"Fz", 76.1, 0.0, 64.9, 2, 302},
    {"Cz", 0.157, 0.0, 100.0, 2, 302},
    {"Pz", -75.9, -9.29e-15, 65.2, 2, 302},
    {"Oz", -99.4, -1.22e-14, -11.1, 2, 302},
    {"Iz", -87.6, -1.07e-14, -48.3, 2, 302},
    {"Fp1", 94.5, 30.7, -11.4, 2, 302},
    {"Fp2", 94.5, -30.7, -11.4, 2, 302},
    {"AF9", kUnknownPosition, kUnknownPosition, kUnknownPosition, 2, 302},
    {"AF5", kUnknownPosition, kUnknownPosition, kUnknownPosition, 2, 302},
    {"AF1", kUnknownPosition, kUnknownPosition, kUnknownPosition, 2, 302},
    {"AF2", kUnknownPosition, kUnknownPosition, kUnknownPosition, 2, 302},
    {"AF6", kUnknownPosition, kUnknownPosition, kUnknownPosition, 2, 302},
    {"AF10", kUnknownPosition, kUnknownPosition, kUnknownPosition, 2, 302},
    {"F7", kUnknownPosition, kUnknownPosition, kUnknownPosition, 2, 302},
    {"F3", kUnknownPosition, kUnknownPosition, kUnknownPosition, 2, 302},
    {"F4", kUnknownPosition, kUnknownPosition, kUnknownPosition, 2, 302},
    {"F8", kUnknownPosition, kUnknownPosition, kUnknownPosition, 2, 302},
    {"FT9", kUnknownPosition, kUnknownPosition, kUnknownPosition, 2, 302},
    {"FC5", kUnknownPosition, kUnknownPosition, kUnknownPosition, 2, 302},
    {"FC1", kUnknownPosition, kUnknownPosition, kUnknownPosition, 2, 302},
    {"FC2", kUnknownPosition, kUnknownPosition, kUnknownPosition, 2, 302},
    {"FC6", kUnknownPosition, kUnknownPosition, kUnknownPosition, 2, 302},
    {"FT10", kUnknownPosition, kUnknownPosition, kUnknownPosition, 2, 302},
    {"T7", -0.0173, 99.4, -11.3, 2, 302},
    {"C3", kUnknownPosition, kUnknownPosition, kUnknownPosition, 2, 302},
    {"C4", kUnknownPosition, kUnknownPosition, kUnknownPosition, 2, 302},
    {"T8", -0.0173, -99.4, -11.3, 2, 302},
    {"TP9", kUnknownPosition, kUnknownPosition, kUnknownPosition, 2, 302},
    {"CP5", kUnknownPosition, kUnknownPosition, kUnknownPosition, 2, 302},
    {"CP1", kUnknownPosition, kUnknownPosition, kUnknownPosition, 2, 302},
    {"CP2", kUnknownPosition, kUnknownPosition, kUnknownPosition, 2, 302},
    {"CP6", kUnknownPosition, kUnknownPosition, kUnknownPosition, 2, 302},
    {"TP10", kUnknownPosition, kUnknownPosition, kUnknownPosition, 2, 302},
    {"P7", kUnknownPosition, kUnknownPosition, kUnknownPosition, 2, 302},
    {"P3", kUnknownPosition, kUnknownPosition, kUnknownPosition, 2, 302},
    {"P4", kUnknownPosition, kUnknownPosition, kUnknownPosition, 2, 302},
    {"P8", kUnknownPosition, kUnknownPosition, kUnknownPosition, 2, 302},
    {"PO9", kUnknownPosition, kUnknownPosition, kUnknownPosition, 2, 302},
    {"PO5", kUnknownPosition, kUnknownPosition, kUnknownPosition, 2, 302},
    {"PO1", kUnknownPosition, kUnknownPosition, kUnknownPosition, 2, 302},
    {"PO2", kUnknownPosition, kUnknownPosition, kUnknownPosition, 2, 302},
    {"PO6", kUnknownPosition, kUnknownPosition, kUnknownPosition, 2, 302},
    {"PO10", kUnknownPosition, kUnknownPosition, kUnknownPosition, 2, 302},
    {"O1", kUnknownPosition, kUnknownPosition, kUnknownPosition, 2, 302},
    {"O2", kUnknownPosition, kUnknownPosition, kUnknownPosition, 2, 302},
    {"Nz", 87.4, 0.0, -48.5, 2, 302},
};

namespace {

// A net layout: the rows before the electrodes, the electrodes E1 to En of which only the first
// and the last have a measured place (the others kUnknownPosition), then the rows after them.
// Every row is of electrode type 2 and channel type 302.
template <int N>
struct NetLayout {
  // Place and Named have no constructors, which lets the layouts below be written as nested
  // braces.
  struct Place {
    double x, y, z;
  };
  struct Named {
    const char* name;
    Place at;
  };

  // N counts all rows, so the number of electrodes is what remains after the named rows: with
  // three before and one after, it is N - 4. N must not be smaller than the number of named rows,
  // because the rows are written without a bounds check.
  NetLayout(std::initializer_list<Named> before, Place first, Place last, std::initializer_list<Named> after) {
    // The cast makes the sum an int, which keeps the subtraction and the loop comparison below
    // signed.
    const int electrodes = N - static_cast<int>(before.size() + after.size());
    const Place unknown{kUnknownPosition, kUnknownPosition, kUnknownPosition};
    int k = 0;
    // Appends one row and moves k on. The counter is captured by reference and shared by the three
    // loops, so their order is the order of the rows.
    const auto put = [&](const CString& name, const Place& at) { rows[k++] = {name, at.x, at.y, at.z, 2, 302}; };
    for (const Named& r : before) put(r.name, r.at);
    for (int e = 1; e <= electrodes; ++e) {
      CString name;
      // Numbers are not padded, so sorting by text would put "E10" before "E2"; rely on the row
      // order instead.
      name.Format("E%d", e);
      // The first place is tested before the last, so a layout with a single electrode would take
      // the first one.
      put(name, e == 1 ? first : (e == electrodes ? last : unknown));
    }
    for (const Named& r : after) put(r.name, r.at);
  }

  ELCTD_POS_NAME_PXYZ rows[N];
};

// Three fiducial rows come first, so electrode En is at index n + 2 and E1 at index 3. Nothing
// follows the electrodes, which makes the final row the last electrode.
const NetLayout<g_eegNet64Count> net64({{"FidNz", {0.0, 10.3855, -1.81526}},
                                        {"FidT9", {-7.00399, 0.368267, -3.69381}},
                                        {"FidT10", {7.00399, 0.368267, -3.69381}}},
                                       {4.82147, 8.46376, -0.0639843}, {-3.82315, 7.90175, -7.06073}, {});

// Also starts with three fiducials, but Cz follows the electrodes, so the last electrode is the
// row before the final one. Code that takes the final row as an electrode En would get Cz here.
const NetLayout<g_eegNet256Count> net256({{"FidNz", {0.0, 10.7078, -2.23364}},
                                          {"FidT9", {-6.93522, 0.1976, -3.70686}},
                                          {"FidT10", {6.93522, 0.197599, -3.70686}}},
                                         {5.7579, 6.62432, -1.53854}, {-5.08583, 0.121009, -11.0429},
                                         {{"Cz", {0.0, 0.0, 8.95379}}});

}  // namespace

// Binds to the array inside the layout object without copying it. The length is part of the
// reference type, so a count that differs from the layout's N does not compile. The rows are
// filled only when the object's constructor runs at program start, so initializers of globals in
// other source files must not rely on them.
const ELCTD_POS_NAME_PXYZ (&g_eegNet64)[g_eegNet64Count] = net64.rows;
const ELCTD_POS_NAME_PXYZ (&g_eegNet256)[g_eegNet256Count] = net256.rows;
