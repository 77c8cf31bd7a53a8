// The source coherence viewer facade: the window made on first use and shown again on the list.
#include "render3d/source_coherence_show_3d_d3d/FaceSourceCoherence3DDx.h"

#include "render3d/source_coherence_show_3d_d3d/DlgSourcCoherence.h"

#include <new>

CFaceSourceCoherence3DDx::~CFaceSourceCoherence3DDx() {
  if (!dlgSrcCoh) return;
  dlgSrcCoh->DestroyWindow();
  delete dlgSrcCoh;
  dlgSrcCoh = nullptr;
}

int CFaceSourceCoherence3DDx08Show::showDlgSrcCoh3D(CArrayMEDataSetqv* list) {
  if (!dlgSrcCoh) {
    auto* made = new (std::nothrow) CDlgSourcCoherence;
    if (!made) return 0;
    if (!made->Create(CDlgSourcCoherence::IDD, nullptr)) {
      delete made;
      return 0;
    }
    dlgSrcCoh = made;
  }
  dlgSrcCoh->control().m_pArrayMEData = list;
  dlgSrcCoh->ShowWindow(SW_SHOWNORMAL);
  dlgSrcCoh->loadSettings();
  return 1;
}
