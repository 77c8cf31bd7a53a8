// The built-in EEG cap and net layouts: fixed arrays of named electrode positions, and the
// step that turns one row into an EEG electrode.
#pragma once

#include "core/sensors/electric/EEGelectrode.h"

// Head frame (+x left ear, +y vertex, +z back of the head), millimetres.
inline constexpr int g_eegCap10Count = 10;
inline constexpr int g_eegCap18Count = 18;
inline constexpr int g_eegCap18BoardCount = 18;
inline constexpr int g_eegCap21Count = 21;
inline constexpr int g_eegCap21RowsCount = 21;
inline constexpr int g_eegCap32Count = 32;
// Sphere frame (radius 100; +x nasion, +y left ear, +z vertex).
inline constexpr int g_eegCap25Count = 25;
inline constexpr int g_eegCap33Count = 33;
inline constexpr int g_eegCap47Count = 47;
// Net frame (+x right ear, +y nasion, +z vertex), centimetres.
inline constexpr int g_eegNet64Count = 67;
inline constexpr int g_eegNet256Count = 260;

// FP1, FP2, C3, C4, P3, P4, O1, O2, A1, A2: the 8-channel boards take rows 0 to 7.
extern const ELCTD_POS_NAME_PXYZ g_eegCap10[g_eegCap10Count];
// The 16 lateral 10-20 sites, then A1, A2: the NI bipolar 16 layout takes rows 0 to 15.
extern const ELCTD_POS_NAME_PXYZ g_eegCap18[g_eegCap18Count];
// As g_eegCap18 with other positions for T3 to T6: the 16-channel boards take rows 0 to 15.
extern const ELCTD_POS_NAME_PXYZ g_eegCap18Board[g_eegCap18BoardCount];
// The 19 sites of the 10-20 system (lateral pairs, then FZ, CZ, PZ), then A1, A2.
extern const ELCTD_POS_NAME_PXYZ g_eegCap21[g_eegCap21Count];
// The same 21 electrodes row by row from front to back: the virtual 21 EEG layout.
extern const ELCTD_POS_NAME_PXYZ g_eegCap21Rows[g_eegCap21RowsCount];
// 10-20 sites with the inferior row F9, F10, T9, T10, P9, P10.
extern const ELCTD_POS_NAME_PXYZ g_eegCap25[g_eegCap25Count];
// 30 sites in 10-10 names, then A1, A2: the NI unipolar 32 layout.
extern const ELCTD_POS_NAME_PXYZ g_eegCap32[g_eegCap32Count];
// g_eegCap25 with FC5, FC1, FC2, FC6, CP5, CP1, CP2, CP6.
extern const ELCTD_POS_NAME_PXYZ g_eegCap33[g_eegCap33Count];
// A selection of the extended 10-10 system, midline first.
extern const ELCTD_POS_NAME_PXYZ g_eegCap47[g_eegCap47Count];
// Three fiducials, then the net electrodes E1 to E64.
extern const ELCTD_POS_NAME_PXYZ g_eegNet64[g_eegNet64Count];
// Three fiducials, the net electrodes E1 to E256, then Cz.
extern const ELCTD_POS_NAME_PXYZ g_eegNet256[g_eegNet256Count];

// What a device's channel-geometry builder does with row k of its layout: the electrode takes
// the row's electrode type and channel type (or, with rowTypes false as on the virtual device,
// keeps its electrode type and takes channel type 302), then its name, label and position
// through setAcqElcParam. Result of setAcqElcParam; 0 for a null row (electrode unchanged).
int capRowToElectrode(const ELCTD_POS_NAME_PXYZ* row, CEEGelectrodeqv& electrode, bool rowTypes = true);
