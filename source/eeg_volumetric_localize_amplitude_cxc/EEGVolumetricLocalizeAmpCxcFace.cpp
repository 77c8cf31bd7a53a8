// The front end of the EEG/ECoG amplitude CxC volumetric source scan.
#include "source/eeg_volumetric_localize_amplitude_cxc/EEGVolumetricLocalizeAmpCxcFace.h"

#include "source/eeg_volumetric_localize_amplitude_cxc/DlgEVolumLocalizeWaveAmpCxc.h"
#include "source/meg_volumetric_localize_spectrum_mag_cxc/DlgVolumLocalizeAmpCxcTwinT.h"

// Passes showing, cancelling and closing on to one dialog held in m_pDialog, which stays empty
// until the first show.
CEEGVolumetricLocalizeAmpCxcFace::CEEGVolumetricLocalizeAmpCxcFace() = default;

CEEGVolumetricLocalizeAmpCxcFace::~CEEGVolumetricLocalizeAmpCxcFace() { ampcxcfront::closeScanDialog(m_pDialog); }

void CEEGVolumetricLocalizeAmpCxcFace::cancelScans() {
  // Before the first show there is no dialog, and so no scan to stop.
  if (m_pDialog) m_pDialog->cancelJobs();
}

INT64 CEEGVolumetricLocalizeAmpCxcFaceqv::showVolumLocalizeWavAmpCxcDlg(CArrayMEDataSetqv* datasets, CWnd* parent,
                                                                        CMEGDataProcFaceqv* dataProcessing) {
  // The helper receives the owning pointer itself, so the dialog it makes stays for later calls
  // and for getDialog().
  return ampcxcfront::showScanDialog<CDlgEVolumLocalizeWaveAmpCxc>(m_pDialog, datasets, parent, dataProcessing);
}
