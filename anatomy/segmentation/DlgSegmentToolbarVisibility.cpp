// The "Visibility Segmentation" toolbar: cuts by the display window of the whole volume.
#include "anatomy/segmentation/DlgSegmentToolbarVisibility.h"

#include "afxui/DataExchange.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/segmentation/3DPtB.h"
#include "display/slice_renderer/AtmDta2DRnd.h"

namespace {

using C = afxui::Control;
using D = CDlgSegmentToolbarVisibility;

// Removes voxels of the whole volume from three buttons and opens the renderer's display settings
// from a fourth. A cut goes from OnCut to the point set: the undo copy is kept first, one of three
// deletions runs, and the canvas is refreshed. The template and the maker register under IDD at
// static initialization. The dialog has no parameters of its own, so its data exchange binds the
// buttons and no values.
afxui::DialogTemplate toolbarTemplate() {
  afxui::DialogTemplate t = segtoolbar::toolbarTemplate(D::IDD, "Visibility Segmentation", 229, 22, "MS Shell Dlg");
  t.controls = {
      {D::IDC_CUT_NON_VISIBLE, C::PushButton, "Cut Non-visible", 7, 1, 56, 14, WS_TABSTOP},
      {D::IDC_CUT_VISIBLE, C::PushButton, "Cut Visible", 67, 1, 48, 14, WS_TABSTOP},
      {D::IDC_CUT_HIDING, C::PushButton, "Cut Hiding", 119, 1, 56, 14, WS_TABSTOP},
      {D::IDC_VISIBILITY, C::PushButton, "Visibility", 179, 1, 40, 14, WS_TABSTOP},
  };
  return t;
}

const afxui::DialogTemplateRegistration registerTemplate(toolbarTemplate());
const SegmentToolbarMaker registerMaker(D::IDD, [] { return static_cast<CDialog*>(new D); });

}  // namespace

IMPLEMENT_DYNAMIC(CDlgSegmentToolbarVisibility, CDialog)

BEGIN_MESSAGE_MAP(CDlgSegmentToolbarVisibility, CSegmentCanvasToolbar)
  ON_BN_CLICKED(CDlgSegmentToolbarVisibility::IDC_VISIBILITY, &CDlgSegmentToolbarVisibility::OnVisibility)
  ON_CONTROL_RANGE(BN_CLICKED, CDlgSegmentToolbarVisibility::IDC_CUT_NON_VISIBLE,
                   CDlgSegmentToolbarVisibility::IDC_CUT_VISIBLE, &CDlgSegmentToolbarVisibility::OnCut)
END_MESSAGE_MAP()

void CDlgSegmentToolbarVisibility::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_CUT_NON_VISIBLE, m_btnCutNonVisible);
  DDX_Control(pDX, IDC_CUT_VISIBLE, m_btnCutVisible);
  DDX_Control(pDX, IDC_CUT_HIDING, m_btnCutHiding);
  DDX_Control(pDX, IDC_VISIBILITY, m_btnVisibility);
}

BOOL CDlgSegmentToolbarVisibility::OnInitDialog() {
  CSegmentCanvasToolbar::OnInitDialog();
  addToolTips();
  return TRUE;
}

int CDlgSegmentToolbarVisibility::addToolTips() {
  return addTips("Toolbar to segment core-tissue and around tisses by markingpixels for all slices",
                 {{IDC_CUT_NON_VISIBLE, "Cut non-visible voxels in all slices"},
                  {IDC_CUT_VISIBLE, "Cut visible voxels in all slices"},
                  {IDC_CUT_HIDING, "Cut hidden or covered voxels in all slices"},
                  {IDC_VISIBILITY, "Adjust parameters for showing image"}});
}

void CDlgSegmentToolbarVisibility::OnCut(UINT id) {
  if (m_pPtSet == nullptr) return;
  // Without a bound canvas nothing is cut, so no undo copy is spent either.
  if (volume() != nullptr && m_pCanvas != nullptr && keepUndo()) {
    // The ids are 2643, 2645 and 2644 for non-visible, visible and hiding, so the message range
    // from 2643 to 2645 takes in all three and the last branch is IDC_CUT_HIDING.
    if (id == IDC_CUT_NON_VISIBLE)
      m_pPtSet->deleteNonVisible3DPts();
    else if (id == IDC_CUT_VISIBLE)
      m_pPtSet->deleteVisible3DPts();
    else
      m_pPtSet->deleteNonSurfacePts();
    refreshCanvas();
  }
  // Runs after a refused or skipped cut too; only a missing point set returns before it.
  applyAndFocusCanvas();
}

void CDlgSegmentToolbarVisibility::OnVisibility() {
  if (m_pPtSet == nullptr) return;
  // Without a renderer the click does nothing. The canvas is passed on as it is, null included
  // when none is bound.
  if (CAtmDta2DRndqv* r = m_pPtSet->getAnaDataRnd(false)) r->showAnaData2DRndSetDlg(m_pCanvas);
}
