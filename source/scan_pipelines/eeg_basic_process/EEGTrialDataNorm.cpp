// The global channel normalisation of a trial for the EEG scan.
#include "source/scan_pipelines/eeg_basic_process/EEGTrialDataNorm.h"

#include "source/cai_engines/source_scan_basic_process/ScanTrialDataNormT.h"
#include "source/eeg_forward_leadfield/MeDataForward.h"
#include "source/scan_pipelines/eeg_basic_process/EEGVolumLocalqvTime.h"

template class CScanTrialDataNorm<CEEGVolumLocalqvTime>;
