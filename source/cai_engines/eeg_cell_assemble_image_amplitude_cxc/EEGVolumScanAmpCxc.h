// The cell-assembly imaging scan engine for EEG amplitude CxC data: the MEG engine driving the
// electrode pipeline (EEG forward data, average reference, electrode pick limits).
#pragma once

#include "source/cai_engines/meg_cell_assemble_image_amplitude_cxc/MEGVolumScanAmpCxc.h"

class CEEGAmpCxcSrcPrcsqv;

class CEEGVolumScanAmpCxcqv : public CMEGVolumScanAmpCxc {
 public:
  int setSettings(CEEGAmpCxcSrcPrcsqv* pipeline);
};
