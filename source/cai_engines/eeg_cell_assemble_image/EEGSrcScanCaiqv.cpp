// The time modes of the EEG waveform scan engine, and its result images, per-trial images,
// trial loop and scan entry (the waveform engines' shared layers, CaiScanLayersT.h).
#include "source/cai_engines/eeg_cell_assemble_image/EEGSrcScanCai.h"

#include "source/cai_engines/source_scan_basic_process/CaiScanLayersT.h"
#include "source/scan_pipelines/eeg_basic_process/EEGVolumLocalqvTime.h"
#include "source/solver_core/eeg/EDataTimeInverse.h"

template class CCaiScanImages<CEEGSrcScanCai02aGridScanTimDat>;
template class CCaiScanFilters<CEEGSrcScanCai04GridScan>;
template class CCaiScanTrials<CEEGSrcScanCai07Filter>;
template class CCaiScanEntry<CEEGSrcScanCai08Trial>;

int CEEGSrcScanCai04GridScan::caiGridScan03SelectMethods(CMDTrialqv* trial, int window, CVolumSourcImagqv* image) {
  if (m_pPipeline->scanMode == CEEGVolumLocal::kScanRealTime) return grdScanWav01TrlSrc_RealTime(trial, window, image);
  return grdScanWav01TrlSrc_Accumult(trial, window, image);
}

const char* CEEGSrcScanCai04GridScan::scanModeRefusal(int64_t mode) {
  // The EEG pipeline sizes its windows for real time and accumulation only.
  if (mode != CEEGVolumLocal::kScanRealTime && mode != CEEGVolumLocal::kScanAccumulation)
    return "Only the real-time and accumulation time modes are available for EEG source scans.";
  return nullptr;
}
