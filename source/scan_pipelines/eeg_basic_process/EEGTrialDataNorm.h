// CEEGTrialDataNorm: the global channel normalisation of a trial for an EEG source scan (the
// normalisation of ScanTrialDataNorm.h over the scan's forward electrodes, its windows shifted
// by the trial's trigger shift as the pipeline cuts them).
#pragma once

#include "source/cai_engines/source_scan_basic_process/ScanTrialDataNorm.h"

class CEEGVolumLocalqvTime;

class CEEGTrialDataNorm : public CScanTrialDataNorm<CEEGVolumLocalqvTime> {};

class CEEGTrialDataNormqv : public CEEGTrialDataNorm {};

extern template class CScanTrialDataNorm<CEEGVolumLocalqvTime>;
