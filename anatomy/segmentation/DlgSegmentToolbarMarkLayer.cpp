// The "3D Surface Mark (Layers)" toolbar: its template and the side marks of the point set.
#include "anatomy/segmentation/DlgSegmentToolbarMarkLayer.h"

#include "afxui/DataExchange.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/segmentation/3DPtB.h"

#include <algorithm>

namespace {

using C = afxui::Control;
using D = CDlgSegmentToolbarMarkLayer;

// Min, Max and Layer share this style. It has no ES_NUMBER, so a minus sign or other text can be
// typed; storeToPtSet and OnChangeLayer bring the numbers back into range.
constexpr DWORD kEdit = ES_AUTOHSCROLL | ES_CENTER | WS_BORDER | WS_TABSTOP;

// Positions are in dialog units inside 260 x 46. The widest row ends at 258 (Expand at 226 + 32,
// Layer at 240 + 18), so a wider control needs a wider dialog too. The order of the entries is
// also the tab order.
afxui::DialogTemplate toolbarTemplate() {
  afxui::DialogTemplate t = segtoolbar::toolbarTemplate(D::IDD, "3D Surface Mark (Layers)", 260, 46);
  t.controls = {
      {D::IDC_LEFT, C::PushButton, "Left", 2, 2, 30, 14, WS_TABSTOP},
      {D::IDC_RIGHT, C::PushButton, "Right", 34, 2, 30, 14, WS_TABSTOP},
      {D::IDC_FRONT, C::PushButton, "Front", 66, 2, 30, 14, WS_TABSTOP},
      {D::IDC_BACK, C::PushButton, "Back", 98, 2, 30, 14, WS_TABSTOP},
      {D::IDC_TOP, C::PushButton, "Top", 130, 2, 30, 14, WS_TABSTOP},
      {D::IDC_BOTTOM, C::PushButton, "Bottom", 162, 2, 30, 14, WS_TABSTOP},
      {D::IDC_ALL, C::PushButton, "All", 194, 2, 30, 14, WS_TABSTOP},
      {D::IDC_EXPAND, C::PushButton, "Expand", 226, 2, 32, 14, WS_TABSTOP},
      {D::IDC_FULL_LAYER, C::CheckBox, "Full layer", 2, 20, 44, 10, WS_TABSTOP},
      {D::IDC_MARK_VISIBLE, C::CheckBox, "Mark visible", 2, 32, 52, 10, WS_TABSTOP},
      {D::IDC_CONTINUOUS, C::CheckBox, "Mark Continuous", 58, 20, 68, 10, WS_TABSTOP},
      {IDC_STATIC, C::Text, "Min", 130, 22, 14, 8},
      {D::IDC_MIN, C::Edit, "", 146, 20, 26, 12, kEdit},
      {IDC_STATIC, C::Text, "Max", 176, 22, 14, 8},
      {D::IDC_MAX, C::Edit, "", 192, 20, 26, 12, kEdit},
      {IDC_STATIC, C::Text, "Layer", 222, 22, 18, 8},
      {D::IDC_LAYER, C::Edit, "", 240, 20, 18, 12, kEdit},
  };
  return t;
}

const afxui::DialogTemplateRegistration registerTemplate(toolbarTemplate());
// Runs during static initialization, so the maker is known for this dialog id before any toolbar
// is asked for. No pointer to the new dialog is kept here.
const SegmentToolbarMaker registerMaker(D::IDD, [] { return static_cast<CDialog*>(new D); });

}  // namespace

// The range at the end runs by number from IDC_ALL (2518) to IDC_BOTTOM (2529) and so spans
// IDC_EXPAND (2519) as well. Expand has its own entry ahead of the range; keep that order, or its
// click could end in OnSide.
BEGIN_MESSAGE_MAP(CDlgSegmentToolbarMarkLayer, CSegmentCanvasToolbar)
  ON_BN_CLICKED(CDlgSegmentToolbarMarkLayer::IDC_EXPAND, &CDlgSegmentToolbarMarkLayer::OnExpand)
  ON_BN_CLICKED(CDlgSegmentToolbarMarkLayer::IDC_CONTINUOUS, &CDlgSegmentToolbarMarkLayer::OnContinuous)
  ON_EN_CHANGE(CDlgSegmentToolbarMarkLayer::IDC_LAYER, &CDlgSegmentToolbarMarkLayer::OnChangeLayer)
  ON_CONTROL_RANGE(BN_CLICKED, CDlgSegmentToolbarMarkLayer::IDC_ALL, CDlgSegmentToolbarMarkLayer::IDC_BOTTOM,
                   &CDlgSegmentToolbarMarkLayer::OnSide)
END_MESSAGE_MAP()

void CDlgSegmentToolbarMarkLayer::DoDataExchange(CDataExchange* pDX) {
  // One routine serves both directions: UpdateData(TRUE) reads the controls into the members,
  // UpdateData(FALSE) writes them out.
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_LEFT, m_btnLeft);
  DDX_Control(pDX, IDC_RIGHT, m_btnRight);
  DDX_Control(pDX, IDC_FRONT, m_btnFront);
  DDX_Control(pDX, IDC_BACK, m_btnBack);
  DDX_Control(pDX, IDC_TOP, m_btnTop);
  DDX_Control(pDX, IDC_BOTTOM, m_btnBottom);
  DDX_Control(pDX, IDC_ALL, m_btnAll);
  DDX_Control(pDX, IDC_EXPAND, m_btnExpand);
  DDX_Check(pDX, IDC_FULL_LAYER, m_bFullLayer);
  DDX_Check(pDX, IDC_MARK_VISIBLE, m_bMarkVisible);
  DDX_Check(pDX, IDC_CONTINUOUS, m_bContinuous);
  DDX_Text(pDX, IDC_MIN, m_min);
  DDX_Text(pDX, IDC_MAX, m_max);
  DDX_Text(pDX, IDC_LAYER, m_layers);
}

BOOL CDlgSegmentToolbarMarkLayer::OnInitDialog() {
  CSegmentCanvasToolbar::OnInitDialog();
  addTips("Toolbar to segment core-tissue and around tisses by markingpixels for all slices",
      {{IDC_LEFT, "Mark surface voxels on left in 3D image"},
           {IDC_RIGHT, "Mark surface voxels on right in 3D image"},
           {IDC_FRONT, "Mark surface voxels in frontal direction  in 3D image"},
           {IDC_BACK, "Mark surface voxels in back direction in 3D image"},
           {IDC_TOP, "Mark surface voxels on top in 3D image"},
           {IDC_BOTTOM, "Mark surface voxels on bottom in 3D image"},
           {IDC_ALL, "Mark surface voxels in all directions in 3D image"},
           {IDC_EXPAND, "Expands the surface voxels which meet the requirements of the Min-Max and Layers"}});
  // Without a point set this returns at once and the constructor values, such as 6 layers, stay.
  loadFromPtSet();
  return TRUE;
}

int CDlgSegmentToolbarMarkLayer::loadFromPtSet() {
  if (m_pPtSet == nullptr) return 1;
  m_bFullLayer = m_pPtSet->m_bMarkLayerAll != 0 ? 1 : 0;
  m_bMarkVisible = m_pPtSet->m_bMarkVisiblePtMk1 != 0 ? 1 : 0;
  // The count is unsigned in the point set and signed here. Capping before the cast turns
  // 0xFFFFFFFF into 2147483647 instead of -1.
  m_layers = static_cast<int>(std::min<UINT32>(m_pPtSet->m_nMarkLayerMk1, 0x7FFFFFFF));
  // Without a volume Min and Max keep their values, while the three layer settings are still
  // shown.
  if (CAnaDataqv* v = volume()) {
    m_min = static_cast<int>(std::clamp<INT64>(v->showMin2D, -0x7FFFFFFF, 0x7FFFFFFF));
    m_max = static_cast<int>(std::clamp<INT64>(v->showMax2D, -0x7FFFFFFF, 0x7FFFFFFF));
  }
  showValues();
  return 1;
}

int CDlgSegmentToolbarMarkLayer::storeToPtSet() {
  if (m_pPtSet != nullptr) {
    takeValues();
    // Must come before the unsigned cast below: -3 would otherwise be stored as 4294967293 layers.
    m_layers = std::max(m_layers, 1);
    m_pPtSet->m_bMarkLayerAll = m_bFullLayer != 0 ? 1 : 0;
    m_pPtSet->m_bMarkVisiblePtMk1 = m_bMarkVisible != 0 ? 1 : 0;
    m_pPtSet->m_nMarkLayerMk1 = static_cast<UINT32>(m_layers);
    // The display window stays a window of grey values: 0 <= Min < Max <= 4095.
    m_min = std::clamp(m_min, 0, 4094);
    // Min is at most 4094 by now, so the lower bound m_min + 1 never passes 4095, which std::clamp
    // requires. Min 300 with Max 200 gives Max 301; Min 5000 gives 4094 and Max 4095.
    m_max = std::clamp(m_max, m_min + 1, 4095);
    if (CAnaDataqv* v = volume()) {
      v->showMin2D = m_min;
      v->showMax2D = m_max;
    }
    // Shows the clamped numbers, so the edits agree with what was stored.
    showValues();
  }
  if (m_pCanvas != nullptr && m_pCanvas->GetSafeHwnd() != nullptr) m_pCanvas->SetFocus();
  return 1;
}

// Handles the six sides and All. The marking calls take no arguments, so the layer settings have
// to be stored in the point set first.
void CDlgSegmentToolbarMarkLayer::OnSide(UINT id) {
  if (m_pPtSet == nullptr) return;
  storeToPtSet();
  // The undo copy comes before the first change to the marks; if it cannot be kept, nothing is
  // marked.
  if (volume() == nullptr || !keepUndo()) return;
  // Has to precede the marking below, or it would act on the new marks too. With Mark Continuous
  // checked the step is skipped.
  if (m_bContinuous == 0) m_pPtSet->markM1AllPt(0);
  switch (id) {
    case IDC_LEFT: m_pPtSet->markLeftLayerMk1(); break;
    case IDC_RIGHT: m_pPtSet->markRightLayerMk1(); break;
    case IDC_FRONT: m_pPtSet->markFrontLayerMk1(); break;
    case IDC_BACK: m_pPtSet->markBackLayerMk1(); break;
    case IDC_TOP: m_pPtSet->markTopLayerMk1(); break;
    case IDC_BOTTOM: m_pPtSet->markBottomLayerMk1(); break;
    case IDC_ALL: m_pPtSet->markAllDirectionLayerMk1(); break;
    default: return;
  }
  refreshCanvas();
}

// Takes Min and Max as typed, without the clamping of storeToPtSet, and leaves the stored layer
// settings and display range alone.
void CDlgSegmentToolbarMarkLayer::OnExpand() {
  if (m_pFacade == nullptr || m_pPtSet == nullptr) return;
  takeValues();
  if (volume() == nullptr || !keepUndo()) return;
  m_pPtSet->markMarkedQaulifyNeighbor3D(0x1000, m_min, m_max);
  refreshCanvas();
}

void CDlgSegmentToolbarMarkLayer::OnChangeLayer() {
  if (!takeValues()) return;
  // Typing 0 puts 1 back into the edit. If that raises another change notice, the value is already
  // 1 and the test ends the chain.
  if (m_layers < 1) {
    m_layers = 1;
    showValues();
  }
}

void CDlgSegmentToolbarMarkLayer::OnContinuous() { takeValues(); }
