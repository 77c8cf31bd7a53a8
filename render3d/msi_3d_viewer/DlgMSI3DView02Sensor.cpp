// The MSI 3D viewer window's electrode, sensor and structural-image commands.
#include "render3d/msi_3d_viewer/DlgMSI3DViewqv.h"

#include "afxui/DataExchange.h"
#include "afxui/MessageMap.h"
#include "dataset/megdata/MEGDataqv.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"

BEGIN_MESSAGE_MAP(CDlgMSI3DView02EEG, CDlgMSI3DView01Basic)
END_MESSAGE_MAP()
BEGIN_MESSAGE_MAP(CDlgMSI3DView02MEG, CDlgMSI3DView02EEG)
END_MESSAGE_MAP()
BEGIN_MESSAGE_MAP(CDlgMSI3DView03MRI, CDlgMSI3DView02MEG)
END_MESSAGE_MAP()

void CDlgMSI3DView02EEG::DoDataExchange(CDataExchange* pDX) {
  CDlgMSI3DView01Basic::DoDataExchange(pDX);
  // The electrode box is the current dataset's switch, exchanged only while there is one.
  if (CMEGDataqv* data = m_view.m_pMEGData) {
    CDatasetDisplay display = data->getDisplaySettings();
    DDX_Check(pDX, IDC_SHOW_ELCT, display.electrodes.showElectrodes);
    if (pDX->m_bSaveAndValidate) data->setDisplaySettings(display);
  }
}

bool CDlgMSI3DView02EEG::refreshTrial() { return m_view.updateMEGData() != 0; }

CFaceVolumSourceImageqv* CDlgMSI3DView02EEG::applySlice() {
  readControls();
  CFaceVolumSourceImageqv* face = refreshSourceFace();
  if (!face) return nullptr;
  if (CVolumSourcImagqv* image = face->getCurrentSam3Dqv()) image->setTimeSliceData(m_nTimeSlice);
  registerSourceSettings(face);
  return face;
}

void CDlgMSI3DView02EEG::redrawView(BOOL erase) {
  if (m_view.GetSafeHwnd()) m_view.Invalidate(erase);
}
