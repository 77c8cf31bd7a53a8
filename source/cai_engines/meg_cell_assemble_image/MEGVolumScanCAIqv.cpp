// The time modes of the waveform scan engine, and its result images, per-trial images, trial
// loop and scan entry (the waveform engines' shared layers, CaiScanLayersT.h).
#include "source/cai_engines/meg_cell_assemble_image/MEGVolumScanCAI.h"

#include "source/cai_engines/source_scan_basic_process/CaiScanLayersT.h"
#include "source/scan_pipelines/meg_basic_process/MEGVolumLocalqvTimeqv.h"
#include "source/solver_core/meg/MDataTimeInverse.h"

template class CCaiScanImages<CMEGVolumScanCAI02fGridScanMtx>;
template class CCaiScanFilters<CMEGVolumScanCAI04gridScan>;
template class CCaiScanTrials<CMEGVolumScanCAI07Filters>;
template class CCaiScanEntry<CMEGVolumScanCAI08Trials>;

int CMEGVolumScanCAI04gridScan::caiGridScan03SelectMethods(CMDTrialqv* trial, int window, CVolumSourcImagqv* image) {
  switch (m_pPipeline->scanMode) {
    case CMEGVolumLocal::kScanRealTime:
      return grdScanWav01TrlSrc_RealTime(trial, window, image);
    case CMEGVolumLocal::kScanAccumulation:
      return grdScanWav01TrlSrc_Accumult(trial, window, image);
    case CMEGVolumLocal::kScanSequence:
      return grdScanWav01TrlSrc_Sequence(trial, window, image);
    default:
      return 0;
  }
}

const char* CMEGVolumScanCAI04gridScan::scanModeRefusal(int64_t mode) {
  if (mode < CMEGVolumLocal::kScanRealTime || mode > CMEGVolumLocal::kScanSequence)
    return "Unknown time mode for the source scan.";
  return nullptr;
}
