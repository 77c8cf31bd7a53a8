// The EEG electrode pick matchers: the electrode chains CSrcSEldEcmPickMatch... and
// CSrcSnsEcmCvCPickMatch... are thin types over the one pick matcher template of the sensor
// pick matchers (SrcSnsPairMatch.h), on the electrode lead-field holder; this deliverable
// compiles that template once for electrodes.
#pragma once

#include "source/eeg_forward_leadfield/FISrcElectrodeLf.h"
#include "source/pattern_match/source_sensor_pattern_match/SrcSnsPairMatch.h"

extern template class CSrcPickMatchT<CFISrcElectrodeLf>;

// The match on the picked electrodes.
class CSrcSEldEcmPickMatch : public CSrcPickMatchT<CFISrcElectrodeLf> {};
class CSrcSEldEcmPickMatch01EcmData : public CSrcSEldEcmPickMatch {};
class CSrcSEldEcmPickMatch02TrlData : public CSrcSEldEcmPickMatch01EcmData {};
class CSrcSEldEcmPickMatchqv : public CSrcSEldEcmPickMatch02TrlData {};

// The pair match on the picked electrodes.
class CSrcSnsEcmCvCPickMatch : public CSrcPickPairMatchT<CFISrcElectrodeLf> {};
class CSrcSnsEcmCvCPickMatch01EcmData : public CSrcSnsEcmCvCPickMatch {};
class CSrcSnsEcmCvCPickMatch02TrlData : public CSrcSnsEcmCvCPickMatch01EcmData {};
class CSrcSnsEcmCvCPickMatchqv : public CSrcSnsEcmCvCPickMatch02TrlData {};
