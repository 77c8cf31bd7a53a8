// The facade of the SEEG/iEEG to volume source image window.
#include "outside/seeg_ieeg_to_volume_source/FaceSeegIeeg2VlmSrcImg.h"

#include "outside/seeg_ieeg_to_volume_source/DlgSeegIeeg2Vsi.h"

#include <new>

// Creates the dialog on the first call, keeps it in m_pDialog, and points it at the given datasets
// on each show.
CFaceSeegIeeg2VlmSrcImgqv::CFaceSeegIeeg2VlmSrcImgqv() = default;

CFaceSeegIeeg2VlmSrcImgqv::~CFaceSeegIeeg2VlmSrcImgqv() {
  if (m_pDialog) m_pDialog->DestroyWindow();
}

int CFaceSeegIeeg2VlmSrcImgqv::showDlgSeegIeeg2Vsi(CArrayMEDataSetqv* list, CMEGDataProcFaceqv*, CWnd*) {
  if (!m_pDialog) {
    std::unique_ptr<CDlgSeegIeeg2Vsi> dialog(new (std::nothrow) CDlgSeegIeeg2Vsi());
    // The member is set only after Create succeeds, so a failed attempt returns 0 and the next
    // call tries again.
    if (!dialog || !dialog->Create(CDlgSeegIeeg2Vsi::IDD, nullptr)) return 0;
    m_pDialog = std::move(dialog);
  }
  m_pDialog->setDatasets(list);
  m_pDialog->ShowWindow(SW_SHOW);
  m_pDialog->SetForegroundWindow();
  return 1;
}
