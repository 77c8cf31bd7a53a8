// The 2D and 3D surface peel toolbars.
#include "anatomy/segmentation/DlgSegmentToolbarCutLayer.h"

#include "afx/MessageBox.h"
#include "afxui/DataExchange.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/segmentation/3DPtB.h"
#include "anatomy/segmentation/StaticCanvas.h"
#include "display/slice_renderer/AtmDta2DRnd.h"

namespace {

using D3 = CDlgSegmentToolbarCutLayer3D;
using D2 = CDlgSegmentToolbarCutLayer2D;

// Plain push buttons in one row.
struct Place {
  int id;
  const char* caption;
  int x, y;
};

// The seven buttons stand 37 units apart and are 35 wide, which leaves a gap of 2; the last one
// ends at 264 inside the width of 273.
afxui::DialogTemplate template3D() {
  afxui::DialogTemplate t = segtoolbar::toolbarTemplate(D3::IDD, "3D Surface Cut", 273, 30);
  const Place buttons[] = {{D3::IDC_ALL, "All", 7, 7},       {D3::IDC_LEFT, "Left", 44, 7}, {D3::IDC_RIGHT, "Right", 81, 7},
                           {D3::IDC_FRONT, "Front", 118, 7}, {D3::IDC_BACK, "Back", 155, 7}, {D3::IDC_TOP, "Top", 192, 7},
                           {D3::IDC_BOTTOM, "Bottom", 229, 7}};
  segtoolbar::addButtons(t, buttons, 35, 16);
  return t;
}

// Five buttons, as a single slice has four sides; front and back have no button of their own here,
// and OnCut reaches them through the plane shown.
afxui::DialogTemplate template2D() {
  afxui::DialogTemplate t = segtoolbar::toolbarTemplate(D2::IDD, "2D Surface Cut", 165, 25);
  const Place buttons[] = {{D2::IDC_ALL, "All", 1, 0},   {D2::IDC_LEFT, "Left", 34, 0},       {D2::IDC_RIGHT, "Right", 67, 0},
                           {D2::IDC_TOP, "Top", 100, 0}, {D2::IDC_BOTTOM, "Bottom", 133, 0}};
  segtoolbar::addButtons(t, buttons, 28, 23);
  return t;
}

// Templates and makers are registered before main starts, with the same id for both, so a toolbar
// can be made from its id alone.
const afxui::DialogTemplateRegistration register3D(template3D());
const afxui::DialogTemplateRegistration register2D(template2D());
const SegmentToolbarMaker registerMaker3D(D3::IDD, [] { return static_cast<CDialog*>(new D3); });
const SegmentToolbarMaker registerMaker2D(D2::IDD, [] { return static_cast<CDialog*>(new D2); });

}  // namespace

// The range runs from Left to All, so Left must keep the lowest id of the row and All the highest;
// a button outside it would get no response.
BEGIN_MESSAGE_MAP(CDlgSegmentToolbarCutLayer3D, CSegmentCanvasToolbar)
  ON_CONTROL_RANGE(BN_CLICKED, CDlgSegmentToolbarCutLayer3D::IDC_LEFT, CDlgSegmentToolbarCutLayer3D::IDC_ALL,
                   &CDlgSegmentToolbarCutLayer3D::OnCut)
END_MESSAGE_MAP()

int CDlgSegmentToolbarCutLayer3D::refreshCanvas() {
  // The canvas is optional for this toolbar: a 3D cut works on the volume and merely skips the
  // redraw when none is bound.
  if (CStaticCanvas* c = canvas()) c->refreshCanvas();
  return 1;
}

void CDlgSegmentToolbarCutLayer3D::OnCut(UINT id) {
  if (m_pFacade == nullptr) return;
  // The point set is fetched again at each click, so a cut does not work on one that the facade
  // has since replaced.
  m_pPtSet = m_pFacade->get3DPtBqv();
  if (m_pPtSet == nullptr || volume() == nullptr) return;
  // Each peel keeps its own undo copy and is refused without one.
  if (!keepUndo()) return;
  C3DPtB3Edit& p = *m_pPtSet;
  // The six single sides pass 1 and a fixed plane code 10, since the cut does not depend on the
  // slice shown; the 2D toolbar passes 0 and the plane of its canvas.
  switch (id) {
    case IDC_ALL: p.cutSkinAll(); break;
    case IDC_LEFT: p.cutSkinLeft(1, 10, -1, -1); break;
    case IDC_RIGHT: p.cutSkinRight(1, 10, -1, -1); break;
    case IDC_FRONT: p.cutSkinFront(1, 10, -1, -1); break;
    case IDC_BACK: p.cutSkinBack(1, 10, -1, -1); break;
    case IDC_TOP: p.cutSkinTop(1, 10, -1, -1); break;
    case IDC_BOTTOM: p.cutSkinBottom(1, 10, -1, -1); break;
    default: return;
  }
  refreshCanvas();
}

// Here All has the lowest id and Bottom the highest, the reverse of the 3D toolbar, so the two
// ranges can't be exchanged.
BEGIN_MESSAGE_MAP(CDlgSegmentToolbarCutLayer2D, CSegmentCanvasToolbar)
  ON_CONTROL_RANGE(BN_CLICKED, CDlgSegmentToolbarCutLayer2D::IDC_ALL, CDlgSegmentToolbarCutLayer2D::IDC_BOTTOM,
                   &CDlgSegmentToolbarCutLayer2D::OnCut)
END_MESSAGE_MAP()

void CDlgSegmentToolbarCutLayer2D::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_ALL, m_btnAll);
  DDX_Control(pDX, IDC_LEFT, m_btnLeft);
  DDX_Control(pDX, IDC_RIGHT, m_btnRight);
  DDX_Control(pDX, IDC_TOP, m_btnTop);
  DDX_Control(pDX, IDC_BOTTOM, m_btnBottom);
}

BOOL CDlgSegmentToolbarCutLayer2D::OnInitDialog() {
  CSegmentCanvasToolbar::OnInitDialog();
  // Comes after the base call, when the window and the bound buttons exist.
  addToolTips();
  return TRUE;
}

int CDlgSegmentToolbarCutLayer2D::addToolTips() {
  return addTips("Toolbar to segment core-tissue and around tisses by markingpixels for all slices",
                 {{IDC_ALL, "Cut surface voxels in all directions in 2D image"},
                  {IDC_LEFT, "Cut surface voxels on left in 2D image"},
                  {IDC_RIGHT, "Cut surface voxels on right in 2D image"},
                  {IDC_TOP, "Cut surface voxels on top in 2D image"},
                  {IDC_BOTTOM, "Cut surface voxels on bottom in 2D image"}});
}

void CDlgSegmentToolbarCutLayer2D::OnCut(UINT id) {
  CStaticCanvas* c = canvas();
  // Without a canvas there is no plane, and without a plane the sides of the picture have no
  // meaning, so the click does nothing.
  if (m_pPtSet == nullptr || c == nullptr) return;
  const int plane = c->m_plane;
  // Checked before the undo copy is made, so a click on a view that is not one of the three planes
  // leaves the last copy in place.
  if (plane < 10 || plane > 12) {
    AfxMessageBox("Plane error in 3D points zoom view");
    return;
  }
  // Every peel keeps its own undo copy and is refused without one.
  if (volume() == nullptr || !keepUndo()) return;
  C3DPtB3Edit& p = *m_pPtSet;
  // The picture's sides by plane: coronal and axial show x across, sagittal shows y across;
  // axial shows y upward.
  bool updateRenderer = false;
  switch (id) {
    case IDC_ALL:
      if (plane == 10) p.cutSkinPlaneCoronal(-1);
      else if (plane == 11) p.cutSkinPlaneSagittal(-1);
      else p.cutSkinPlaneAxial(-1);
      updateRenderer = true;
      break;
    case IDC_LEFT:
      // In the sagittal picture the left edge is the back of the volume, so Left with plane 11
      // cuts the back; with 10 or 12 it cuts the left side.
      if (plane == 11) p.cutSkinBack(0, plane, -1, -1);
      else p.cutSkinLeft(0, plane, -1, -1);
      updateRenderer = true;
      break;
    case IDC_RIGHT:
      // The counterpart of Left: the right edge of the sagittal picture is the front.
      if (plane == 11) p.cutSkinFront(0, plane, -1, -1);
      else p.cutSkinRight(0, plane, -1, -1);
      break;
    case IDC_TOP:
      // In the axial picture y runs upward, so its top edge is the front of the volume; in the
      // other two planes Top is the real top.
      if (plane == 12) p.cutSkinFront(0, plane, -1, -1);
      else p.cutSkinTop(0, plane, -1, -1);
      break;
    case IDC_BOTTOM:
      // Likewise the bottom edge of the axial picture is the back.
      if (plane == 12) p.cutSkinBack(0, plane, -1, -1);
      else p.cutSkinBottom(0, plane, -1, -1);
      break;
    default: return;
  }
  if (updateRenderer)
    if (CAtmDta2DRndqv* r = m_pPtSet->getAnaDataRnd(false)) r->update3PlaneDisplay(true, true);
  refreshCanvas();
}
