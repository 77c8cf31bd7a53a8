/*
 * Creates the client's windows on request and remembers them in two pointers. The bar is made once
 * and reused, while each frame request builds another frame and moves m_pMainWnd to it. The search
 * runs only once that pointer is set, so initDicomClientMainWnd has to succeed first.
 */
#include "anatomy/dicom_client/DicomClientFace.h"

#include "anatomy/dicom_client/DlgDicomSearch.h"
#include "anatomy/dicom_client/DlgToolbar.h"
#include "anatomy/dicom_client/MainFramDicomClient.h"

#include "afx/LastError.h"
#include "afx/MessageBox.h"

// Only the bar is deleted; the frame behind m_pMainWnd is left alone.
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

CMainFramDicomClient* CDicomClientFace::newFrame() {
  CObject* object = RUNTIME_CLASS(CMainFramDicomClient)->CreateObject();
  auto* frame = dynamic_cast<CMainFramDicomClient*>(object);
  // An object of another class would leak here; deleting null does nothing.
  if (!frame) delete object;
  return frame;
}

int CDicomClientFace::initDicomClientMainWnd() {
  CMainFramDicomClient* frame = newFrame();
  if (!frame || !frame->LoadFrame(CMainFramDicomClient::kResourceId, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr,
                                  nullptr)) {
    delete frame;
    // The code the frame's creation left, as the system reports it.
    CString text;
    text.Format("Initialize failed:%d ", static_cast<int>(GetLastError()));
    AfxMessageBox(text);
    return 0;
  }
  frame->ShowWindow(SW_SHOW);
  frame->UpdateWindow();
  // Set only after success, so a failed attempt leaves the earlier frame remembered.
  m_pMainWnd = frame;
  return 1;
}

CDicomClientFaceqv::~CDicomClientFaceqv() = default;

// Virtual so that a derived class can replace the modal loop.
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
