// The time-frequency window check that the virtual spectrum makers from sensor spectra share.
#pragma once

#include "afx/Types.h"

class CSpctmTrialqv;

// 1 when the window [timeStart, timeEnd] x [freqStart, freqEnd] lies inside the trial spectrum:
// the spectrum exists with at least one time and one frequency point, the first indexes are not
// negative, the window holds at least 2 time points and 1 frequency, and its ends lie below the
// spectrum's counts. The counts (end - start + 1) are stored either way; 0 when the window does
// not fit.
int checkVirtSpctmWindow(const CSpctmTrialqv* spectrum, INT64 timeStart, INT64 timeEnd, INT64& timeCount,
                         INT64 freqStart, INT64 freqEnd, INT64& freqCount);
