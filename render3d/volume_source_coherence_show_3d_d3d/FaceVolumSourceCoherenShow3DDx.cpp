// The network viewer facade: the window made on first use and shown again on the list.
#include "render3d/volume_source_coherence_show_3d_d3d/FaceVolumSourceCoherenShow3DDx.h"

#include "render3d/volume_source_coherence_show_3d_d3d/DlgVolumSourcCoherenShow3DDx.h"

#include <new>

// Keeps at most one viewer window: a window that cannot be created is deleted and never stored, so
// the next call tries again, and later calls reuse the stored one.
CFaceVolumSourceCoherenShow3DDx::~CFaceVolumSourceCoherenShow3DDx() {
  if (!m_pDlg) return;
  m_pDlg->DestroyWindow();
  delete m_pDlg;
  m_pDlg = nullptr;
}

int CFaceVolumSourceCoherenShow3DDx::showDlgVlmSrcCohShow3DDx(CArrayMEDataSetqv* list, CWnd* owner) {
  if (!m_pDlg) {
    auto* made = new (std::nothrow) CDlgVolumSourcCoherenShow3DDx;
    if (!made) return 0;
    if (!made->Create(CDlgVolumSourcCoherenShow3DDx::IDD, nullptr)) {
      delete made;
      return 0;
    }
    m_pDlg = made;
  }
  // Bound again on each call and before the window shows, since its first paint reads the owner.
  m_pDlg->control().setCbfGetMEGData(list);
  m_pDlg->control().m_pWndOwner = owner;
  m_pDlg->ShowWindow(SW_SHOWNORMAL);
  m_pDlg->loadSettings();
  return 1;
}
