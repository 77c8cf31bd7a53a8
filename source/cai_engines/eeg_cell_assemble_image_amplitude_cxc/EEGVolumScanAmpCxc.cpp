/*
 * Passes the EEG pipeline to the inherited engine through bindPipeline and returns that call's
 * result.
 */
#include "source/cai_engines/eeg_cell_assemble_image_amplitude_cxc/EEGVolumScanAmpCxc.h"

#include "source/scan_pipelines/eeg_basic_process_amplitude_cxc/EEGAmpCxcSrcPrcs.h"

int CEEGVolumScanAmpCxcqv::setSettings(CEEGAmpCxcSrcPrcsqv* pipeline) {
  return bindPipeline(pipeline);
}
