// The polygonising dialog: a box's selection is the mode written into both polygonisers; the
// facade rebinds their routines on its next whole-grid call.
#include "render3d/d3d_grid_polygon/DlgPolygonGridData2Triangles.h"

#include "afxui/CommonDialogs.h"
#include "afxui/DataExchange.h"
#include "render3d/d3d_grid_polygon/FaceGridPolygon.h"

using afxui::Control;
using D = CDlgPolygonGridData2Triangles;

namespace {

// Registers the layout of the polygonising dialog and moves settings between its controls, the
// facade in m_pFace and the static colour ratios. loadSettings and applySettings are the two
// directions for the check boxes and ratios. The four mode boxes are loaded there too, but written
// through chooseMode as soon as a selection changes, so Apply and OK do not write them. The facade
// has to be set before loadSettings can show its values; without one, changes stay in the dialog.
constexpr DWORD kBox = WS_VSCROLL | WS_TABSTOP;

const afxui::DialogTemplateRegistration registerPolygonGridData2Triangles({
    .id = IDD_DLG_POLYGON_GRID_DATA2TRIANGLES,
    .caption = "Polygon Grid-data to Triangles",
    .cx = 184,
    .cy = 132,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .controls = {
        {IDOK, Control::DefPushButton, "OK", 127, 111, 50, 14},
        {D::IDC_POLYGON_MODE, Control::DropDown, "", 17, 15, 64, 111, kBox},
        {D::IDC_APPLY, Control::PushButton, "Apply", 72, 111, 50, 14},
        {D::IDC_UPDATE, Control::PushButton, "Update", 17, 90, 61, 14},
        {D::IDC_EDGE_POINT, Control::DropDown, "", 17, 34, 64, 92, kBox},
        {D::IDC_NML_COLOR, Control::DropDown, "", 17, 52, 64, 74, kBox},
        {D::IDC_SET_TRIANGLE, Control::DropDown, "", 17, 72, 64, 74, kBox},
        {D::IDC_INTERP_NORMAL, Control::CheckBox, "Interpolate Normal", 90, 15, 79, 10, WS_TABSTOP},
        {D::IDC_INTERP_COLOR, Control::CheckBox, "Interpolate Color", 90, 29, 79, 10, WS_TABSTOP},
        {D::IDC_USER_COLOR, Control::CheckBox, "User Color Ratios", 89, 44, 79, 10, WS_TABSTOP},
        {D::IDC_RCOLOR, Control::Edit, "", 131, 59, 40, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Mat Color", 89, 62, 32, 8},
        {D::IDC_RCOLOR1, Control::Edit, "", 130, 77, 40, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Vtx CE1", 88, 80, 26, 8},
        {D::IDC_RCOLOR2, Control::Edit, "", 129, 94, 40, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Vtx CE2", 87, 97, 26, 8},
    }});

void fill(CComboBox& box, std::initializer_list<const char*> items) {
  box.ResetContent();
  // The position of an item is the mode number stored for it, so the lists must keep the order of
  // the modes and the box must not sort them.
  for (const char* text : items) box.AddString(text);
  box.SetCurSel(0);
}

// Both polygonisers of the facade, the one the mode selects and the other.
template <typename F>
void eachPolygoniser(CFaceGridPolygon& face, F&& f) {
  // Both are reached through their CKSR part, so one callback serves the two types, and a setting
  // survives a change between cubes and tetrahedra.
  f(static_cast<CKSR&>(face.m_cubePolygons));
  f(static_cast<CKSR&>(face.m_tetPolygons));
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgPolygonGridData2Triangles, CDialog)

BEGIN_MESSAGE_MAP(CDlgPolygonGridData2Triangles, CDialog)
  ON_CBN_SELCHANGE(D::IDC_POLYGON_MODE, &D::OnSelchangePolygonMode)
  ON_CBN_SELCHANGE(D::IDC_EDGE_POINT, &D::OnSelchangeEdgePoint)
  ON_CBN_SELCHANGE(D::IDC_NML_COLOR, &D::OnSelchangeNmlColor)
  ON_CBN_SELCHANGE(D::IDC_SET_TRIANGLE, &D::OnSelchangeSetTriangle)
  ON_BN_CLICKED(D::IDC_APPLY, &D::OnBnClickedApply)
  ON_BN_CLICKED(D::IDC_UPDATE, &D::OnBnClickedUpdate)
END_MESSAGE_MAP()

CDlgPolygonGridData2Triangles::CDlgPolygonGridData2Triangles(CWnd* parent) : CDialog(IDD, parent) {}

void CDlgPolygonGridData2Triangles::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // The exchange only ties the four boxes to their members; their selections are read and set
  // directly through GetCurSel and SetCurSel.
  DDX_Control(pDX, IDC_POLYGON_MODE, m_cbPolygonMode);
  DDX_Control(pDX, IDC_EDGE_POINT, m_cbEdgePt);
  DDX_Control(pDX, IDC_NML_COLOR, m_cbNmlColor);
  DDX_Control(pDX, IDC_SET_TRIANGLE, m_cbSetTriangle);
  DDX_Check(pDX, IDC_INTERP_NORMAL, m_bInterpNormal);
  DDX_Check(pDX, IDC_INTERP_COLOR, m_bInterpColor);
  DDX_Check(pDX, IDC_USER_COLOR, m_bUserSetColor);
  DDX_Text(pDX, IDC_RCOLOR, m_dRcolor);
  DDX_Text(pDX, IDC_RCOLOR1, m_dRcolor1);
  DDX_Text(pDX, IDC_RCOLOR2, m_dRcolor2);
}

BOOL CDlgPolygonGridData2Triangles::OnInitDialog() {
  // The base call comes first because its exchange attaches the box members that fill works on.
  CDialog::OnInitDialog();
  // Indices 0 to 2 are the modes setPolygonMode gives to the cube polygoniser and 3 to 5 those of
  // the tetrahedron one: "March Tetr 2" is index 4.
  fill(m_cbPolygonMode,
       {"March Cube 1", "March Cube 2", "March Cube 3", "March Tetr 1", "March Tetr 2", "March Tetr 3"});
  fill(m_cbEdgePt, {"Edge Point 1", "Edge Point 2", "Edge Point 3", "Edge Point 4", "Edge Point 5", "Edge Point 6"});
  // fill selects index 0, while a new facade starts with m_nNmlColorMode 1; the loadSettings call
  // made on every show then selects "Norm Color 2".
  fill(m_cbNmlColor, {"Norm Color 1", "Norm Color 2"});
  fill(m_cbSetTriangle, {"Set Triangle 1", "Set Triangle 2", "Set Triangle 3"});
  UpdateData(FALSE);
  return TRUE;
}

int CDlgPolygonGridData2Triangles::loadSettings() {
  // This is more than a read: getActivePolygons writes the facade's mode into the matching
  // polygoniser and updates its function selection. It gives null for a mode outside 0 to 5, and
  // the dialog then keeps its own values.
  CKSR2Interpolate4IntersectPoints* active = m_pFace ? m_pFace->getActivePolygons() : nullptr;
  if (active) {
    // SetCurSel sends no selection-change message, so loading does not run the handlers that write
    // modes back.
    m_cbPolygonMode.SetCurSel(active->m_nPolygonMode);
    m_cbEdgePt.SetCurSel(active->m_nEdgePtMode);
    m_cbNmlColor.SetCurSel(active->m_nNmlColorMode);
    m_cbSetTriangle.SetCurSel(active->m_nTriangleMode);
    m_bInterpColor = active->m_bInterpColor;
    m_bInterpNormal = active->m_bInterpNormal;
    // The colour switch and ratios are statics, so they are the same for every facade, whichever
    // polygoniser is active.
    m_bUserSetColor = CKSR1InterpolateEdgePtNmlColor::m_bUserSetColor;
    m_dRcolor = CKSR1InterpolateEdgePtNmlColor::m_dRcolor;
    m_dRcolor1 = CKSR1InterpolateEdgePtNmlColor::m_dRcolor1;
    m_dRcolor2 = CKSR1InterpolateEdgePtNmlColor::m_dRcolor2;
  }
  UpdateData(FALSE);
  return 1;
}

int CDlgPolygonGridData2Triangles::applySettings() {
  // A refused field applies nothing, so the polygonisers never take half a change.
  if (!UpdateData(TRUE)) return 0;
  if (m_pFace) {
    // polygonise sets both switches of the active polygoniser again, from the gradient switch of
    // the normals object and the vertex type, so the values written here last only until that
    // call.
    eachPolygoniser(*m_pFace, [&](CKSR& p) {
      p.m_bInterpColor = m_bInterpColor;
      p.m_bInterpNormal = m_bInterpNormal;
    });
    CKSR1InterpolateEdgePtNmlColor::m_bUserSetColor = m_bUserSetColor;
    CKSR1InterpolateEdgePtNmlColor::m_dRcolor = m_dRcolor;
    CKSR1InterpolateEdgePtNmlColor::m_dRcolor1 = m_dRcolor1;
    CKSR1InterpolateEdgePtNmlColor::m_dRcolor2 = m_dRcolor2;
  }
  repaint();
  return 1;
}

void CDlgPolygonGridData2Triangles::repaint() {
  if (m_pParent) m_pParent->InvalidateRect(nullptr, TRUE);
}

int CDlgPolygonGridData2Triangles::chooseMode(CComboBox& box, int CKSR::*field) {
  CWaitCursor wait;
  // The result is ignored, so a refused ratio does not hold back the mode. Ratios read here stay
  // in the dialog until applySettings.
  UpdateData(TRUE);
  const int sel = box.GetCurSel();
  // GetCurSel gives a negative index when nothing is selected; storing it would leave a
  // polygoniser without a valid mode.
  if (!m_pFace || sel < 0 || box.GetCount() < 2) return -1;
  // Choosing "Edge Point 3", for example, stores 2 in m_nEdgePtMode of both polygonisers.
  eachPolygoniser(*m_pFace, [&](CKSR& p) { p.*field = sel; });
  repaint();
  return sel;
}

void CDlgPolygonGridData2Triangles::OnSelchangePolygonMode() {
  const int mode = chooseMode(m_cbPolygonMode, &CKSR::m_nPolygonMode);
  // The facade picks its polygoniser by its own copy of the mode, so that has to follow. An index
  // of 0 or more also proves m_pFace is set. The repaint queued by chooseMode runs later and finds
  // the new mode.
  if (mode >= 0) m_pFace->m_nPolygonMode = mode;
}

void CDlgPolygonGridData2Triangles::OnSelchangeEdgePoint() { chooseMode(m_cbEdgePt, &CKSR::m_nEdgePtMode); }

void CDlgPolygonGridData2Triangles::OnSelchangeNmlColor() { chooseMode(m_cbNmlColor, &CKSR::m_nNmlColorMode); }

void CDlgPolygonGridData2Triangles::OnSelchangeSetTriangle() { chooseMode(m_cbSetTriangle, &CKSR::m_nTriangleMode); }

void CDlgPolygonGridData2Triangles::OnBnClickedApply() { applySettings(); }

// Edits not yet applied are overwritten when there is an active polygoniser.
void CDlgPolygonGridData2Triangles::OnBnClickedUpdate() { loadSettings(); }

void CDlgPolygonGridData2Triangles::OnOK() {
  // A refused field keeps the dialog open. After a close the facade still holds the object and
  // shows the same one again.
  if (!applySettings()) return;
  EndDialog(IDOK);
}
