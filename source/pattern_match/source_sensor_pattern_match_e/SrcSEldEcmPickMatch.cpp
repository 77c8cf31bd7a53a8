// The pick matcher compiled for EEG electrodes.
#include "source/pattern_match/source_sensor_pattern_match_e/SrcSEldEcmPickMatch.h"

template class CSrcPickMatchT<CFISrcElectrodeLf>;
