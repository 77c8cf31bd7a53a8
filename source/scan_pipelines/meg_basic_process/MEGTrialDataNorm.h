// CMEGTrialDataNorm: the global channel normalisation of a trial for a source scan (the
// normalisation of ScanTrialDataNorm.h over the scan's forward sensors, its windows shifted by
// the trial's trigger shift).
#pragma once

#include "source/cai_engines/source_scan_basic_process/ScanTrialDataNorm.h"

class CMEGVolumLocalqvTime;

class CMEGTrialDataNorm : public CScanTrialDataNorm<CMEGVolumLocalqvTime> {};

class CMEGTrialDataNormqv : public CMEGTrialDataNorm {};

extern template class CScanTrialDataNorm<CMEGVolumLocalqvTime>;
