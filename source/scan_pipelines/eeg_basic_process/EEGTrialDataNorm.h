// CEEGTrialDataNorm: the global channel normalisation of a trial for an EEG source scan (the
// normalisation of ScanTrialDataNorm.h over the scan's forward electrodes).
#pragma once

#include "source/cai_engines/source_scan_basic_process/ScanTrialDataNorm.h"

class CEEGVolumLocal;

class CEEGTrialDataNorm : public CScanTrialDataNorm<CEEGVolumLocal> {};

class CEEGTrialDataNormqv : public CEEGTrialDataNorm {};

extern template class CScanTrialDataNorm<CEEGVolumLocal>;
