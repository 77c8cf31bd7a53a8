// The normals object's dialog openers.
#include "render3d/d3d_grid_polygon/KSRNmlqv.h"

#include "render3d/d3d_grid_polygon/DlgNmlGradientThreshold.h"
#include "render3d/d3d_grid_polygon/DlgTriNmlSet.h"

// Opens the two modeless settings dialogs, each created on its first request and then reused. The
// object owns both, and they point back to it through m_pOwner, so they are deleted here with it.
CKSRNmlqv::~CKSRNmlqv() {
  delete m_pDlgTriNmlSet;
  delete m_pDlgNmlGradientThreshold;
}

int CKSRNmlqv::showDlgTriNmlSet(CWnd* parent) {
  if (!m_pDlgTriNmlSet) {
    m_pDlgTriNmlSet = new CDlgTriNmlSet();
    m_pDlgTriNmlSet->Create(CDlgTriNmlSet::IDD, nullptr);
  }
  CDlgTriNmlSet& dlg = *m_pDlgTriNmlSet;
  // Set on every call, since the dialog is reused and a later call may name another parent.
  dlg.m_pOwner = this;
  dlg.m_pParent = parent;
  dlg.ShowWindow(SW_SHOWNORMAL);
  dlg.loadSettings();
  dlg.SetForegroundWindow();
  return 1;
}

int CKSRNmlqv::setVolumeNmlGradientThreshold(CWnd* parent) {
  if (!m_pDlgNmlGradientThreshold) {
    m_pDlgNmlGradientThreshold = new CDlgNmlGradientThreshold();
    m_pDlgNmlGradientThreshold->Create(CDlgNmlGradientThreshold::IDD, nullptr);
  }
  CDlgNmlGradientThreshold& dlg = *m_pDlgNmlGradientThreshold;
  dlg.m_pOwner = this;
  dlg.m_pParent = parent;
  dlg.ShowWindow(SW_SHOWNORMAL);
  // Copies the dialog's members into its controls, which needs the window made by Create.
  dlg.UpdateData(FALSE);
  return 1;
}
