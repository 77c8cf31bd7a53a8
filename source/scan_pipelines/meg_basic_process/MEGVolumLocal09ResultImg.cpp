// Result images of the MEG scan pipeline.
#include "source/scan_pipelines/meg_basic_process/MEGVolumLocal09ResultImg.h"

#include "source/cai_engines/source_scan_basic_process/ScanResultImgT.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/solver_core/meg/MDataTimeInverse.h"

template class CScanResultImg<CMEGVolumLocal03SrcSnsLfd>;
template class CScanScales<CMEGVolumLocal09ResultImg>;
