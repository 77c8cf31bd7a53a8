// The result-image layer of the EEG scan pipeline: result images (creation on the scan grid,
// active-minus-control, sums, naming and attachment to trials, the work trial's results) and
// small scale conversions, the MEG pipeline's own on the electrode lead-field layer.
#pragma once

#include "source/cai_engines/source_scan_basic_process/ScanResultImg.h"
#include "source/scan_pipelines/eeg_basic_process/EEGVolumLocal.h"

class CEEGVolumLocal04ResultImg : public CScanResultImg<CEEGVolumLocal03SrcEldLfd> {};

class CEEGVolumLocalqv : public CScanScales<CEEGVolumLocal04ResultImg> {};

extern template class CScanResultImg<CEEGVolumLocal03SrcEldLfd>;
extern template class CScanScales<CEEGVolumLocal04ResultImg>;
