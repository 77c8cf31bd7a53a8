// The scan dialog of the EEG/ECoG amplitude CxC volumetric localisation.
#include "source/eeg_volumetric_localize_amplitude_cxc/DlgEVolumLocalizeWaveAmpCxc.h"

#include "dataset/megdata/MEGDataqv.h"
#include "source/cai_engines/eeg_cell_assemble_image_amplitude_cxc/EEGVolumScanAmpCxc.h"
#include "source/meg_volumetric_localize_spectrum_mag_cxc/DlgVolumLocalizeAmpCxcTwinT.h"
#include "source/scan_pipelines/eeg_basic_process_amplitude_cxc/EEGAmpCxcSrcPrcs.h"
#include "source/solver_core/eeg/EDataTimeInverse.h"
#include "source/volume_source_image/VolumSourcImag.h"

// The Setup commands the shared menu runs reach their objects of the EEG pipeline.
static_assert(vlscan::opens<CEEGAmpCxcSrcPrcsqv>({vlscan::kCmdForwardSettings, vlscan::kCmdInverseSettings,
                                                  vlscan::kCmdMomentMode, vlscan::kCmdVoxelAcumMode,
                                                  vlscan::kCmdMatrixOperation, vlscan::kCmdSvdOperation,
                                                  vlscan::kCmdSourceModeling}));

template class CDlgVolumLocalizeMagCxcTwin<CEEGAmpCxcSrcPrcsqv, CEEGVolumScanAmpCxcqv>;
template class CDlgVolumLocalizeAmpCxcTwin<CEEGAmpCxcSrcPrcsqv, CEEGVolumScanAmpCxcqv>;

CDlgEVolumLocalizeWaveAmpCxc::CDlgEVolumLocalizeWaveAmpCxc(CWnd* parent)
    : CDlgVolumLocalizeAmpCxcTwin(IDD, "EEG/ECoG Volumetric Localization -- Waveform AmpCxc Data", parent) {}

void CDlgEVolumLocalizeWaveAmpCxc::storeImage(CVolumSourcImagqv* image) {
  if (image == nullptr) return;
  const CFiducialqv kept = image->fidMegSns;
  storeScanImage(image);
  image->fidMegSns = kept;
  if (m_pData != nullptr)
    if (CFiducialqv* fid = m_pData->getFidWorkEeg()) image->setMegSnsFiducialqv(fid);
  // The working fiducials follow the electrode ones; the origin stays the region's corner.
  image->setMegSnsCoordinate();
}
