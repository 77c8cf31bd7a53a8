// The shared bindings of the canvas toolbars.
#include "anatomy/segmentation/DlgSegmentToolbarShared.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/segmentation/3DPtB.h"
#include "anatomy/segmentation/StaticCanvas.h"
#include "display/slice_renderer/AtmDta2DRnd.h"

namespace segtoolbar {

CStaticCanvas* canvasOf(const CSegmentToolbarLinks& links) { return dynamic_cast<CStaticCanvas*>(links.m_pCanvas); }

CAnaDataqv* volumeOf(const CSegmentToolbarLinks& links) {
  return links.m_pPtSet != nullptr ? links.m_pPtSet->m_pAnaData : nullptr;
}

bool keepUndo(CAnaDataqv* volume) {
  if (volume == nullptr) return false;
  // A volume without voxels has nothing to copy; the operation itself reports it.
  if (!volume->hasAnaData()) return true;
  // When the copy cannot be made the volume has said so ("Not enough memory for cloning").
  return volume->_11keepUdAnaData() != 0;
}

int refresh(const CSegmentToolbarLinks& links) {
  if (CStaticCanvas* canvas = canvasOf(links)) {
    if (canvas->refreshCanvas() != 0) return 1;
    if (canvas->GetSafeHwnd() != nullptr) canvas->Invalidate(FALSE);
    return 1;
  }
  if (links.m_pPtSet == nullptr || links.m_pFacade == nullptr) return 0;
  if (CAtmDta2DRndqv* r = links.m_pPtSet->getAnaDataRnd(false)) r->_clean3PlaneColor();
  links.m_pFacade->viewerSgmnt2DInvalidate(0, nullptr, true);
  return 1;
}

bool anyEditUnfinished(CWnd& dialog, std::initializer_list<int> ids) {
  if (dialog.GetSafeHwnd() == nullptr) return false;
  for (int id : ids) {
    CString text;
    dialog.GetDlgItemText(id, text);
    text.Trim();
    if (text.IsEmpty() || text == "-" || text == "+") return true;
  }
  return false;
}

void hideWithoutCanvas(CWnd& toolbar, const CSegmentToolbarLinks& links) {
  CStatic* canvas = links.m_pCanvas;
  if (canvas == nullptr || canvas->GetSafeHwnd() == nullptr || !canvas->IsWindowVisible()) toolbar.ShowWindow(SW_HIDE);
}

int& toolCode(const CSegmentToolbarLinks& links) {
  if (links.m_pTool != nullptr) return *links.m_pTool;
  if (CStaticCanvas* canvas = canvasOf(links); canvas != nullptr && canvas->m_pTool != nullptr) return *canvas->m_pTool;
  return g_nSegmentTool;
}

}  // namespace segtoolbar
