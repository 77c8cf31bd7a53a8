// The built-in MEG and OPM sensor sets: fixed arrays of named sensor positions and directions,
// and the step that turns one row into a MEG sensor.
#pragma once

#include "core/sensors/magnetic/MEGSensor.h"

// Head frame of the cap tables (+x left ear, +y vertex, +z back of the head), millimetres.
inline constexpr int g_megSet21Count = 21;
inline constexpr int g_megSet32Count = 32;
inline constexpr int g_megSet33Count = 33;

// 19 sites of the 10-20 system, then the ear-level MGL0 and MGR0 (row type 10): the QuSpin
// OPM device and the virtual 21 MEG layout.
extern const MEG_OPM_NAME_POS_TYPE g_megSet21[g_megSet21Count];
// 30 sites in 10-10 names, then MLA1 and MRA2 at the ear positions (row type 301): the NI 32
// layout, and rows 0 to 15 for the NI 16 layout.
extern const MEG_OPM_NAME_POS_TYPE g_megSet32[g_megSet32Count];
// Nine three-axis sensors M11 to M33 and two more, Mr1 and Mr2, one row per axis: the NI
// animal layouts take rows 0 to 31.
extern const MEG_OPM_NAME_POS_TYPE g_megSet33[g_megSet33Count];

// What a device does with one row: the sensor's channel type becomes 100 whatever the row
// holds, then setAcqSnsParam copies the row's name, position and direction as an OPM sensor
// into element 0 of every bank and into the sensor itself. Its result; 0 for a null row
// (sensor unchanged).
int sensorSetRowToSensor(const MEG_OPM_NAME_POS_TYPE* row, CMEGSensorqv& sensor);
