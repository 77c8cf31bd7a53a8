// The front end of the MEG wave-amplitude cross-channel source scan.
#include "outside/meg_volumetric_localize_amplitude_cxc/MEGVolumetricLocalizeAmpCxcFace.h"

#include "outside/meg_volumetric_localize_amplitude_cxc/DlgVolumLocalizeWaveAmpCxc.h"
#include "source/meg_volumetric_localize_spectrum_mag_cxc/DlgVolumLocalizeAmpCxcTwinT.h"

CMEGVolumetricLocalizeAmpCxcFace::CMEGVolumetricLocalizeAmpCxcFace() = default;

CMEGVolumetricLocalizeAmpCxcFace::~CMEGVolumetricLocalizeAmpCxcFace() { ampcxcfront::closeScanDialog(m_pDialog); }

void CMEGVolumetricLocalizeAmpCxcFace::cancelScans() {
  if (m_pDialog) m_pDialog->cancelJobs();
}

INT64 CMEGVolumetricLocalizeAmpCxcFaceqv::showVolumLocalizeWavAmpCxcDlg(CArrayMEDataSetqv* datasets, CWnd* parent,
                                                                        CMEGDataProcFaceqv* dataProcessing) {
  return ampcxcfront::showScanDialog<CDlgVolumLocalizeWaveAmpCxc>(m_pDialog, datasets, parent, dataProcessing);
}
