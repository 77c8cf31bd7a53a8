// The sweep display of the trace display.
#include "acquisition/me_acquisition_data_show/AcqDraw04Movie.h"

int CAcqDraw04Movie::initWaveFormMovie(CDC*, CRect) { return 0; }
UINT32 CAcqDraw04Movie::drawWaveFormMovie(CDC*, CRect) { return 0; }
