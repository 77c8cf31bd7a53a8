// The MSI 3D viewer facade and its record.
#include "render3d/msi_3d_viewer/MSI3DViewFace.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "render3d/msi_3d_viewer/DlgMSI3DViewqv.h"

#include <new>

// Keeps the facade's single viewer window object, reads and writes its record and binds the
// document's data to its view. Showing the viewer and setting its data both start from
// ensureWindowObject, so either may come first; a load builds the object itself when the record
// carries a window block. The window proper is created only by showDlgMSI3DView. Destruction runs
// through releaseViewer.
CMSI3DViewFace::CMSI3DViewFace() = default;

CMSI3DViewFace::~CMSI3DViewFace() { releaseViewer(); }

void CMSI3DViewFace::releaseViewer() {
  // The window is destroyed while its C++ object is still whole; the reset then deletes the
  // object, and a second call finds nothing to do.
  if (m_pDlg && m_pDlg->GetSafeHwnd()) m_pDlg->DestroyWindow();
  m_pDlg.reset();
}

CDlgMSI3DViewqv* CMSI3DViewFace::ensureWindowObject() {
  if (!m_pDlg) {
    m_pDlg.reset(new (std::nothrow) CDlgMSI3DViewqv);
    // With 0 here the next showDlgMSI3DView creates the window.
    if (m_pDlg) m_pDlg->m_iCreated = 0;
  }
  return m_pDlg.get();
}

int CMSI3DViewFace09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("MSI3DVIEWFACE") << static_cast<INT32>(kVersion) << static_cast<INT32>(m_pDlg ? 1 : 0);
    const int ok = m_pDlg ? m_pDlg->serializeDlg(ar) : 1;
    ar.Flush();
    return ok;
  }
  CString tag;
  ar >> tag;
  if (tag != CString("MSI3DVIEWFACE")) {
    AfxMessageBox("MSI3DView File format error");
    return 0;
  }
  INT32 version = 0;
  ar >> version;
  if (version != kVersion) return 0;
  INT32 present = 0;
  ar >> present;
  // A flag of 0 means that no window block was written, so nothing more is read.
  if (present == 0) return 1;
  // The window object is built when there is none and reads its block.
  if (!m_pDlg) {
    m_pDlg.reset(new (std::nothrow) CDlgMSI3DViewqv);
    if (!m_pDlg) return 0;
  }
  return m_pDlg->serializeDlg(ar) ? 1 : 0;
}

CDialog* CMSI3DViewFaceqv::showDlgMSI3DView(CArrayMEDataSetqv* list, CFaceAnaDataqv* anatomy,
                                            CAnaDatProcessqv* processing, CMultiModalUtilityqv* utility) {
  CDlgMSI3DViewqv* dlg = ensureWindowObject();
  if (!dlg) return nullptr;
  CStaticMSI3DViewqv& view = dlg->m_view;
  view.setCbfGetMEGData(list);
  view.setFaceAna(anatomy);
  view.setMultiModalUtilit(utility);
  if (!dlg->m_iCreated || !dlg->GetSafeHwnd()) {
    // On failure the object and its new bindings stay and m_iCreated is not raised, so a later
    // call tries again.
    if (!dlg->Create(IDD_DLG_MSI3DVIEW, nullptr)) return nullptr;
    dlg->m_iCreated = 1;
  }
  view.m_pAnaDatProcess = processing;
  dlg->ShowWindow(SW_SHOWNORMAL);
  dlg->updateSourceAndMri();
  dlg->SetForegroundWindow();
  return dlg;
}

int CMSI3DViewFaceqv::setFaceAnaDataqv(CFaceAnaDataqv* anatomy) {
  CDlgMSI3DViewqv* dlg = ensureWindowObject();
  if (!dlg) return 0;
  dlg->m_view.setFaceAna(anatomy);
  return 1;
}

int CMSI3DViewFaceqv::setSegmentTools(C3DSurfaceMakerqv* tools) {
  CDlgMSI3DViewqv* dlg = ensureWindowObject();
  if (!dlg) return 0;
  return dlg->m_view.set3DSurfaceMakerqv(tools);
}
