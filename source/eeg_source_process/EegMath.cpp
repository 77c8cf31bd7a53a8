// The numerical toolkit of the EEG source code: storage, statistics and the hypotenuse.
#include "source/eeg_source_process/EegMath.h"
