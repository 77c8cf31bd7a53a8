#include "source/cai_engines/eeg_cell_assemble_image_amplitude_cxc/EEGVolumScanAmpCxc.h"

#include "source/scan_pipelines/eeg_basic_process_amplitude_cxc/EEGAmpCxcSrcPrcs.h"

int CEEGVolumScanAmpCxcqv::setSettings(CEEGAmpCxcSrcPrcsqv* pipeline) {
  m_pPipeline = pipeline;
  if (pipeline == nullptr) {
    m_leadFields = nullptr;
    m_picks = nullptr;
    return 0;
  }
  m_leadFields = [pipeline] { return pipeline->posGridDewar2VxlSnsLfd(); };
  m_picks = [pipeline] { return pipeline->fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(); };
  return 1;
}
