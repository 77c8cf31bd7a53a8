// The global channel normalisation of a trial.
#include "source/scan_pipelines/meg_basic_process/MEGTrialDataNorm.h"

#include "source/cai_engines/source_scan_basic_process/ScanTrialDataNormT.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/scan_pipelines/meg_basic_process/MEGVolumLocalqvTime.h"

template class CScanTrialDataNorm<CMEGVolumLocalqvTime>;
