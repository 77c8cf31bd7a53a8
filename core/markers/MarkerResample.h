// The re-sampling of one trigger class that the recorded and acquired data sets share: its
// ranges and marks are always derived from their source form, so a repeated re-sampling gives
// the same values instead of dividing them again.
#pragma once

#include "afx/Types.h"

class CMarkerDataqv;

// Keeps the source positions of the marks added since the last backup (they lie in the timing
// of factor `current`). False, with "Not enough memory!" shown, when a copy cannot be made.
bool keepMarkSources(CMarkerDataqv& cls, INT64 current);

// Re-samples `cls` from the current factor `current` to `factor`: the four ranges are kept in
// their source form the first time, modified marks are restored from their backup (asked
// about), new marks are kept, and every mark is set from its source position. False when the
// backup cannot be restored or kept.
bool resampleMarkerClass(CMarkerDataqv& cls, INT64 current, INT64 factor);
