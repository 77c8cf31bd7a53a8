// The shared bindings of the canvas toolbars.
#include "anatomy/segmentation/DlgSegmentToolbarShared.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/segmentation/3DPtB.h"
#include "anatomy/segmentation/StaticCanvas.h"
#include "display/slice_renderer/AtmDta2DRnd.h"

#include "afxui/ToolTip.h"

namespace segtoolbar {

const ToolButton* buttonOf(const ToolButton* table, size_t count, int id) {
  for (size_t i = 0; i < count; ++i)
    if (table[i].id == id) return &table[i];
  return nullptr;
}

void setGestures(const ToolButton* table, size_t count, int firstUpTool,
                 const std::function<int(CStaticCanvas& canvas, int tool)>& run) {
  for (size_t i = 0; i < count; ++i) {
    const int tool = table[i].tool;
    const auto phase = tool < firstUpTool ? CSegmentToolbarLink::kDown : CSegmentToolbarLink::kUp;
    CSegmentToolbarLink::Gesture gesture;
    if (run) gesture = [run](CStaticCanvas& canvas, int t, CSegmentToolbarLink::Phase) { return run(canvas, t); };
    CSegmentToolbarLink::setGesture(tool, phase, std::move(gesture));
  }
}

int addTips(CWnd& dialog, CToolTipCtrl& tips, const char* dialogTip, const ToolButton* table, size_t count,
            std::initializer_list<std::pair<int, const char*>> extra) {
  if (dialog.GetSafeHwnd() == nullptr || !tips.Create(&dialog)) return 0;
  tips.AddTool(&dialog, dialogTip);
  for (size_t i = 0; i < count; ++i)
    if (CWnd* control = dialog.GetDlgItem(table[i].id)) tips.AddTool(control, table[i].tip);
  for (const auto& [id, text] : extra)
    if (CWnd* control = dialog.GetDlgItem(id)) tips.AddTool(control, text);
  tips.Activate(TRUE);
  return 1;
}

void focusCanvas(const CSegmentToolbarLinks& links) {
  if (links.m_pCanvas != nullptr && links.m_pCanvas->GetSafeHwnd() != nullptr) links.m_pCanvas->SetFocus();
}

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
