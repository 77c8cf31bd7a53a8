// The shared header of the built-in constant tables: bands, devices and board settings, EEG cap
// layouts and MEG/OPM sensor sets. The data live once, in the common_builtin_tables library.
#pragma once

#include "core/tables/AcquisitionLists.h"
#include "core/tables/BoardSettingLists.h"
#include "core/tables/EegCapTables.h"
#include "core/tables/MegSensorSets.h"
