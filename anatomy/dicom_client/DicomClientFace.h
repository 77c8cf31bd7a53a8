// The DICOM client's boundary for host programs: the quick-connect bar for a host's own frame
// and the patient search dialog.
#pragma once

#include "afx/Types.h"

class CDialogBar;
class CDlgDicomSearch;
class CMainFramDicomClient;
class CFrameWnd;
class CWnd;

class CDicomClientFace {
 public:
  CDicomClientFace() = default;
  // Deletes the quick-connect bar made by getDicomClientDlgBar.
  virtual ~CDicomClientFace();
  CDicomClientFace(const CDicomClientFace&) = delete;
  CDicomClientFace& operator=(const CDicomClientFace&) = delete;

  // The quick-connect bar as a child of host with the control id: made on the first call
  // (titled "Quick Connect"), the same bar afterwards whatever the host; null for a null host
  // or when the bar cannot be made. The bar has no frame or connection attached.
  CDialogBar* getDicomClientDlgBar(CFrameWnd* host, UINT id);
  // A new client frame, shown: 1; "Initialize failed:%d " and 0 when it cannot be made. Each
  // call makes another frame and remembers the newest.
  int initDicomClientMainWnd();

  CWnd* m_pMainWnd = nullptr;      // the client frame; not owned
  CDialogBar* m_pDlgBar = nullptr;  // owned

 protected:
  // The frame object, made through its run-time class; null when it cannot be made.
  virtual CMainFramDicomClient* newFrame();
};

class CDicomClientFaceqv : public CDicomClientFace {
 public:
  CDicomClientFaceqv() = default;
  ~CDicomClientFaceqv() override;

  // Without a client frame: "Please setup the connection to DICOM server first!"; else the
  // patient search dialog, modal, without parent or connection. Always 0.
  int searchMRI();

 protected:
  virtual INT_PTR runSearch(CDlgDicomSearch& dialog);
};
