// Layers 5 and 6 of the MEG scan pipeline: result images (creation on the scan grid,
// active-minus-control, sums, naming and attachment to trials, the work trial's results) and
// small scale conversions, shared with the EEG pipeline (ScanResultImg.h).
#pragma once

#include "source/cai_engines/source_scan_basic_process/ScanResultImg.h"
#include "source/scan_pipelines/meg_basic_process/MEGVolumLocal01Fwd.h"

class CMEGVolumLocal09ResultImg : public CScanResultImg<CMEGVolumLocal03SrcSnsLfd> {};

class CMEGVolumLocalqv : public CScanScales<CMEGVolumLocal09ResultImg> {
 public:
  // Copies the current anatomical volume of anaDataFace into the forward data, for the
  // anatomical source stencil. Asks before going on with poorly set fiducials and before
  // replacing a volume the forward data already holds; 0 (with a message) on any failure.
  int setAnaData4SrcLfd();
};

extern template class CScanResultImg<CMEGVolumLocal03SrcSnsLfd>;
extern template class CScanScales<CMEGVolumLocal09ResultImg>;
