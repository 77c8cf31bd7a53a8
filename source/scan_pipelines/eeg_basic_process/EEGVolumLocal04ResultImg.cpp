// Result images of the EEG scan pipeline.
#include "source/scan_pipelines/eeg_basic_process/EEGVolumLocal04ResultImg.h"

#include "source/cai_engines/source_scan_basic_process/ScanResultImgT.h"
#include "source/eeg_forward_leadfield/MeDataForward.h"
#include "source/solver_core/eeg/EDataTimeInverse.h"

// Builds the result-image and scale templates for the EEG pipeline, matching the extern
// declarations in the header that other sources include.
template class CScanResultImg<CEEGVolumLocal03SrcEldLfd>;
template class CScanScales<CEEGVolumLocal04ResultImg>;
