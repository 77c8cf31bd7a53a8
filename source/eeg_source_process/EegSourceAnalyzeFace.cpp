// CEegSourceAnalyzeFaceqv has no operation of its own yet; its header is all there is to it.
#include "source/eeg_source_process/EegSourceAnalyzeFace.h"
