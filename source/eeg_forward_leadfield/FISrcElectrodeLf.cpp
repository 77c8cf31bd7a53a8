// The EEG lead-field holder.
#include "source/eeg_forward_leadfield/FISrcElectrodeLf.h"

#include "source/common_forward_leadfield/LeadfieldT.h"

template class CFISrcLfT<ELECT_POTENT, CFiElectrodeLf>;
