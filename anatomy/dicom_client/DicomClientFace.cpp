#include "anatomy/dicom_client/DicomClientFace.h"

#include "anatomy/dicom_client/DlgDicomSearch.h"
#include "anatomy/dicom_client/DlgToolbar.h"

#include "afx/MessageBox.h"

CDicomClientFace::~CDicomClientFace() {
  delete m_pDlgBar;
  m_pDlgBar = nullptr;
}

CDialogBar* CDicomClientFace::getDicomClientDlgBar(CFrameWnd* host, UINT id) {
  if (!host) return nullptr;
  if (m_pDlgBar) return m_pDlgBar;
  m_pDlgBar = new CDlgToolbar;
  if (!m_pDlgBar->Create(host, CDlgToolbar::IDD, CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_HIDE_INPLACE, id))
    return nullptr;
  m_pDlgBar->SetWindowText(CString("Quick Connect"));
  return m_pDlgBar;
}

CDicomClientFaceqv::~CDicomClientFaceqv() = default;

INT_PTR CDicomClientFaceqv::runSearch(CDlgDicomSearch& dialog) { return dialog.DoModal(); }

int CDicomClientFaceqv::searchMRI() {
  if (!m_pMainWnd) {
    AfxMessageBox(CString("Please setup the connection to DICOM server first!"));
    return 0;
  }
  CDlgDicomSearch dialog(nullptr);
  runSearch(dialog);
  return 0;
}
