// The surface render settings dialog: its template and menu, loading and applying the current
// item, and the handlers of its buttons, lists and edits.
#include "render3d/mri_render_3d_surface_d3d/DlgMSI3DRendSettings.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DataExchange.h"
#include "afxui/Menu.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "render3d/mri_render_3d_surface_d3d/FaceMsiRnd.h"
#include "render3d/mri_render_3d_surface_d3d/SfcRndqv.h"

#include <algorithm>
#include <cmath>
#include <functional>

using afxui::Control;

namespace {

using D = CDlgMSI3DRendSettings;

// The combo boxes in the template share this style. Their template height of 100 covers the
// dropped-down list, not only the closed box.
constexpr DWORD kList = WS_VSCROLL | WS_TABSTOP;

// The Basic material item reuses the id of the push button. A menu command carries notification
// code 0, which is also BN_CLICKED, so one map entry serves both. The four mark items must keep
// consecutive ids, because OnMarkMaterial computes an array index from them.
const afxui::MenuTemplateRegistration registerMsi3DMenu(
    {.id = D::IDR_MENU,
     .items = {{0, "File", {{D::ID_EXIT, "Exit", {}}}},
               {0, "Edit", {{D::ID_SYNCHRONIZE_COLOR, "Synchronize Color", {}}}},
               {0,
                "View",
                {{D::IDC_BASIC_MATERIAL, "Material for Basic...", {}},
                 {32772, "Material for Mark1", {}},
                 {32773, "Material for Mark2", {}},
                 {32774, "Material for Mark3", {}},
                 {32775, "Material for Mark4", {}}}}}});

// The ids tie each control to its DDX line and its message map entry, so a control added here
// needs both where it carries a value and acts at once. Edge Wide has no change handler: a number
// typed there reaches the renderer with the next applySettings.
const afxui::DialogTemplateRegistration registerMsi3DRendSettings({
    .id = D::IDD,
    .caption = "MSI (MRI/CT and MEG/EEG) 3D Rendering Settings",
    .cx = 473,
    .cy = 155,
    .controls =
        {
            {D::IDC_MANAGER, Control::PushButton, " Manager...", 12, 17, 62, 14, WS_TABSTOP},
            {D::IDC_REFRESH_GRID, Control::PushButton, "Refresh Grid", 12, 35, 62, 14, WS_TABSTOP},
            {D::IDC_REFRESH_POLYGON, Control::PushButton, "Refresh Polygon", 12, 53, 62, 14, WS_TABSTOP},
            {D::IDC_REFRESH_VERTEX, Control::PushButton, "Refresh Vertexs", 12, 71, 62, 14, WS_TABSTOP},
            {D::IDC_REFRESH_MERGE, Control::PushButton, "Refresh Merge...", 12, 91, 62, 14, WS_TABSTOP},
            {D::IDC_STEP, Control::DropDownList, "", 13, 112, 62, 100, kList},
            {D::IDC_AVERAGE, Control::DropDownList, "", 13, 129, 62, 100, kList},
            {IDC_STATIC, Control::GroupBox, "Pipeline for MRI/CT", 82, 16, 74, 128},
            {D::IDC_SHOW_MRI, Control::CheckBox, "Show MRI/MSI", 86, 36, 64, 10, WS_TABSTOP},
            {D::IDC_FORMAT_MRI, Control::DropDownList, "", 86, 51, 66, 100, kList},
            {D::IDC_ROLE_MRI, Control::DropDownList, "", 86, 68, 66, 100, kList},
            {IDC_STATIC, Control::Text, "Edge Wide", 87, 87, 40, 8},
            {D::IDC_EDGE_WIDE, Control::Edit, "", 131, 84, 21, 13, WS_TABSTOP},
            {D::IDC_BASIC_COLOR, Control::PushButton, "Basic Color", 86, 102, 66, 14, WS_TABSTOP},
            {D::IDC_BASIC_MATERIAL, Control::PushButton, "Basic Material", 86, 123, 66, 14, WS_TABSTOP},
            {IDC_STATIC, Control::GroupBox, "Pipeline for Cut Edge", 162, 16, 80, 128},
            {D::IDC_SHOW_CUT_EDGE, Control::CheckBox, "Show Cut Edge", 170, 36, 66, 10, WS_TABSTOP},
            {D::IDC_FORMAT_EDGE, Control::DropDownList, "", 170, 51, 66, 100, kList},
            {D::IDC_ROLE_EDGE, Control::DropDownList, "", 170, 68, 66, 100, kList},
            {D::IDC_EDGE_COLOR, Control::DropDownList, "", 169, 86, 67, 100, kList},
            {D::IDC_EDGE_VERTEX_COLOR, Control::PushButton, "Vertex Color...", 170, 102, 66, 14, WS_TABSTOP},
            {D::IDC_EDGE_MATERIAL, Control::PushButton, "Material for Edge", 170, 123, 66, 14, WS_TABSTOP},
            {D::IDC_SMOOTH, Control::CheckBox, "Smooth Data", 256, 18, 66, 10, WS_TABSTOP},
            {IDC_STATIC, Control::Text, "Smooth Degree", 259, 28, 60, 8},
            {D::IDC_SMOOTH_DEGREE, Control::Edit, "", 255, 42, 66, 13, WS_TABSTOP},
            {IDC_STATIC, Control::Text, "Smooth Distance", 256, 58, 60, 8},
            {D::IDC_SMOOTH_DISTANCE, Control::Edit, "", 256, 71, 66, 13, WS_TABSTOP},
            {D::IDC_GRID_SPACE, Control::PushButton, "GrdSpace Refresh", 256, 86, 66, 14, WS_TABSTOP},
            {D::IDC_SMOOTH_NOW, Control::PushButton, "Smooth...", 256, 102, 66, 14, WS_TABSTOP},
            {D::IDC_VIEW_FAT, Control::CheckBox, "View Fat", 256, 120, 66, 10, WS_TABSTOP},
            {D::IDC_MERGE_SRC, Control::CheckBox, "MRI+SRC->MSI", 334, 18, 60, 10, WS_TABSTOP},
            {D::IDC_MERGE_MODE, Control::DropDownList, "", 333, 34, 60, 100, kList},
            {IDC_STATIC, Control::Text, "MRI   (0-100)", 333, 58, 60, 8},
            {D::IDC_MRI_PERCENT, Control::Edit, "", 333, 72, 60, 13, WS_TABSTOP},
            {IDC_STATIC, Control::Text, "SRC (0-100)", 333, 89, 60, 8},
            {D::IDC_SRC_PERCENT, Control::Edit, "", 333, 103, 60, 13, WS_TABSTOP},
            {D::IDC_POLYGON, Control::PushButton, "Polygon...", 399, 18, 66, 14, WS_TABSTOP},
            {D::IDC_NORMAL, Control::PushButton, "Normal...", 399, 36, 66, 14, WS_TABSTOP},
            {D::IDC_GRID_TRI_NORM, Control::PushButton, "Grid Tri Norm", 399, 54, 66, 14, WS_TABSTOP},
            {D::IDC_SWAP_VERTEX, Control::PushButton, "Swap Vertex", 399, 72, 66, 14, WS_TABSTOP},
            {D::IDC_REVERSE_Z, Control::PushButton, "Reverse Z", 399, 90, 66, 14, WS_TABSTOP},
            {D::IDC_TRIANGLE_NORMAL, Control::PushButton, "Triangle Normal", 399, 108, 66, 14, WS_TABSTOP},
            {D::IDC_UPDATE, Control::PushButton, "Update...", 254, 134, 66, 14, WS_TABSTOP},
            {D::IDC_APPLY, Control::PushButton, "Apply...", 335, 134, 60, 14, WS_TABSTOP},
            {IDOK, Control::DefPushButton, "Exit", 402, 134, 63, 14, WS_TABSTOP},
        },
    .menu = D::IDR_MENU,
});

// The position in this list is the vertex type code of the buffers, 0 to 3, so the order must not
// change.
const char* const kFormats[] = {"PosNml", "PosNmlCd1", "PosNmlCs1", "PosNmlCds2"};
// The position is stored unchanged as the renderer's m_nMergeMode.
const char* const kMergeModes[] = {"All MEG ", "MEG_MRI Sum", "MEG Erase MRI", "MEG MRI Ratio"};
// In the order of the engine's vertex-colour roles 0 to 14: the labels name the material
// colours that each role replaces.
const char* const kRoles[] = {"Diffuse ",          "Specular",          "Ambient",           "Emissive",
                              "Diffuse-Ambient ",  "Diffuse-Specular ", "Diffuse-Emissive",  "Specular-Ambient",
                              "Specular-Emissive", "Ambient-Emissive",  "Diffu-Specu-Abien", "Diffu-Specu-Emiss",
                              "Specu-Abien-Emiss", "Abien-Emiss-Diffu", "All Color DSAE"};
// The position is stored unchanged as m_nCutEdgeColor, so a new entry belongs at the end.
const char* const kEdgeColors[] = {"Gray256 ",   "Red256",     "Green256",   "Blue256",    "Source256p",
                                   "Source256n", "Source512p", "Source512n", "Source768p", "Source768n"};
// The only list whose position is not the stored value: position 0 stands for step 1, so loading
// subtracts 1 and OnSelchangeStep adds it.
const char* const kSteps[] = {"Step 1 voxel",  "Step 2 voxels", "Step 3 voxels", "Step 4 voxels",
                              "Step 5 voxels", "Step 6 voxels", "Step 7 voxels", "Step 8 voxels"};
// The position is stored unchanged as m_nLocalAvrg.
const char* const kAverages[] = {"No Step Average", "One Step Average", "Two Step Average"};

// N is deduced from the array, so a table can grow without a count to maintain. `selected` must be
// a position below N.
template <size_t N>
void fill(CComboBox& box, const char* const (&texts)[N], int selected) {
  // Emptied first, so that a second fill does not append the texts again.
  box.ResetContent();
  for (const char* t : texts) box.AddString(t);
  box.SetCurSel(selected);
}

// The list's position, -1 for an empty list or no selection.
int chosen(const CComboBox& box) { return box.GetCount() > 0 ? box.GetCurSel() : -1; }

// A format code as a list position: 0 to 3, else no selection.
int formatPosition(int code) { return code >= 0 && code <= 3 ? code : -1; }

}  // namespace

IMPLEMENT_DYNAMIC(CDlgMSI3DRendSettings, CDialog)

BEGIN_MESSAGE_MAP(CDlgMSI3DRendSettings, CDialog)
  ON_BN_CLICKED(D::IDC_UPDATE, &D::OnUpdate)
  ON_BN_CLICKED(D::IDC_APPLY, &D::OnApply)
  ON_BN_CLICKED(D::IDC_SHOW_MRI, &D::OnShowMri)
  ON_BN_CLICKED(D::IDC_SHOW_CUT_EDGE, &D::OnShowCutEdge)
  ON_BN_CLICKED(D::IDC_REFRESH_GRID, &D::OnRefreshGrid)
  ON_BN_CLICKED(D::IDC_REFRESH_POLYGON, &D::OnRefreshPolygon)
  ON_BN_CLICKED(D::IDC_REFRESH_VERTEX, &D::OnRefreshVertex)
  ON_BN_CLICKED(D::IDC_REFRESH_MERGE, &D::OnRefreshMerge)
  ON_BN_CLICKED(D::IDC_SMOOTH, &D::OnSmooth)
  ON_BN_CLICKED(D::IDC_SMOOTH_NOW, &D::OnSmoothNow)
  ON_EN_CHANGE(D::IDC_SMOOTH_DISTANCE, &D::OnChangeSmoothing)
  ON_EN_CHANGE(D::IDC_SMOOTH_DEGREE, &D::OnChangeSmoothing)
  ON_BN_CLICKED(D::IDC_GRID_SPACE, &D::OnGridSpace)
  ON_BN_CLICKED(D::IDC_VIEW_FAT, &D::OnViewFat)
  ON_BN_CLICKED(D::IDC_MERGE_SRC, &D::OnMergeSrc)
  ON_CBN_SELCHANGE(D::IDC_MERGE_MODE, &D::OnSelchangeMergeMode)
  ON_EN_CHANGE(D::IDC_MRI_PERCENT, &D::OnChangeMriPercent)
  ON_EN_CHANGE(D::IDC_SRC_PERCENT, &D::OnChangeSrcPercent)
  ON_CBN_SELCHANGE(D::IDC_FORMAT_MRI, &D::OnSelchangeFormatMri)
  ON_CBN_SELCHANGE(D::IDC_FORMAT_EDGE, &D::OnSelchangeFormatEdge)
  ON_CBN_SELCHANGE(D::IDC_ROLE_MRI, &D::OnSelchangeRoleMri)
  ON_CBN_SELCHANGE(D::IDC_ROLE_EDGE, &D::OnSelchangeRoleEdge)
  ON_CBN_SELCHANGE(D::IDC_EDGE_COLOR, &D::OnSelchangeEdgeColor)
  ON_CBN_SELCHANGE(D::IDC_STEP, &D::OnSelchangeStep)
  ON_CBN_SELCHANGE(D::IDC_AVERAGE, &D::OnSelchangeAverage)
  ON_BN_CLICKED(D::IDC_SWAP_VERTEX, &D::OnSwapVertex)
  ON_BN_CLICKED(D::IDC_REVERSE_Z, &D::OnSwapVertex)
  ON_BN_CLICKED(D::IDC_TRIANGLE_NORMAL, &D::OnTriangleNormal)
  ON_BN_CLICKED(D::IDC_GRID_TRI_NORM, &D::OnGridTriNorm)
  ON_BN_CLICKED(D::IDC_POLYGON, &D::OnPolygon)
  ON_BN_CLICKED(D::IDC_NORMAL, &D::OnNormal)
  ON_BN_CLICKED(D::IDC_BASIC_COLOR, &D::OnBasicColor)
  ON_BN_CLICKED(D::IDC_BASIC_MATERIAL, &D::OnBasicMaterial)
  ON_COMMAND_RANGE(D::ID_MATERIAL_MARK1, D::ID_MATERIAL_MARK4, &D::OnMarkMaterial)
  ON_BN_CLICKED(D::IDC_EDGE_MATERIAL, &D::OnEdgeMaterial)
  ON_BN_CLICKED(D::IDC_EDGE_VERTEX_COLOR, &D::OnEdgeVertexColor)
  ON_COMMAND(D::ID_SYNCHRONIZE_COLOR, &D::OnSynchronizeColor)
  ON_BN_CLICKED(D::IDC_MANAGER, &D::OnManager)
  ON_COMMAND(D::ID_EXIT, &D::OnMenuExit)
END_MESSAGE_MAP()

CDlgMSI3DRendSettings::CDlgMSI3DRendSettings(CWnd* parent) : CDialog(IDD, parent) {}

CDlgMSI3DRendSettings::~CDlgMSI3DRendSettings() = default;

// UpdateData runs this in both directions: TRUE reads the controls into the members, FALSE shows
// the members. The order of the lines matters when reading, because a refused field ends the
// exchange there and the members of later lines keep their old values.
void CDlgMSI3DRendSettings::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Check(pDX, IDC_SHOW_MRI, m_bShowMriMsi);
  DDX_Check(pDX, IDC_SHOW_CUT_EDGE, m_bShowCutEdge);
  DDX_Control(pDX, IDC_FORMAT_MRI, m_cbFormatMri);
  DDX_Control(pDX, IDC_FORMAT_EDGE, m_cbFormatEdge);
  DDX_Control(pDX, IDC_MERGE_MODE, m_cbMergeMode);
  DDX_Control(pDX, IDC_ROLE_MRI, m_cbRoleMri);
  DDX_Control(pDX, IDC_ROLE_EDGE, m_cbRoleEdge);
  DDX_Control(pDX, IDC_EDGE_COLOR, m_cbEdgeColor);
  DDX_Control(pDX, IDC_STEP, m_cbStep);
  DDX_Control(pDX, IDC_AVERAGE, m_cbAverage);
  DDX_Check(pDX, IDC_SMOOTH, m_bSmooth);
  DDX_Text(pDX, IDC_SMOOTH_DEGREE, m_nSmoothDegree);
  // The check follows the transfer, so a refused number is already in the member: typing 12 leaves
  // 12 in m_nSmoothDegree. That is why applySettings tests the range again before it hands the
  // degree on.
  DDV_MinMaxInt(pDX, m_nSmoothDegree, 1, 9);
  DDX_Text(pDX, IDC_SMOOTH_DISTANCE, m_dSmoothDistance);
  DDX_Check(pDX, IDC_MERGE_SRC, m_bMergeSrc);
  DDX_Text(pDX, IDC_MRI_PERCENT, m_dMriPercent);
  DDV_MinMaxDouble(pDX, m_dMriPercent, 0, 100);
  DDX_Text(pDX, IDC_SRC_PERCENT, m_dSrcPercent);
  DDX_Check(pDX, IDC_VIEW_FAT, m_bViewFat);
  DDX_Text(pDX, IDC_EDGE_WIDE, m_nEdgeWide);
  // Checked last, so a refused width costs no other field its new value.
  DDV_MinMaxInt(pDX, m_nEdgeWide, 0, 3);
}

// The base call comes first because its exchange attaches the combo box members to their windows;
// filling a list before that would have no window to work on. The positions chosen here are only
// starting values, which loadSettings replaces with those of the renderer.
BOOL CDlgMSI3DRendSettings::OnInitDialog() {
  CDialog::OnInitDialog();
  SetIcon(afxui::loadIcon(IDI_ICON), TRUE);
  m_toolTip.Create(this);
  // The whole dialog is the tool, so one text serves everywhere. A failure is only reported, and
  // the dialog opens without the tip.
  if (!m_toolTip.AddTool(this, "Setup 3D rendering parameters for one structural dataset and one functional dataset"))
    AfxMessageBox("Unable to add Dialog to the tooltip\n");
  m_toolTip.Activate(TRUE);
  fill(m_cbFormatMri, kFormats, 1);
  fill(m_cbFormatEdge, kFormats, 1);
  fill(m_cbMergeMode, kMergeModes, 0);
  fill(m_cbRoleMri, kRoles, 10);
  fill(m_cbRoleEdge, kRoles, 13);
  fill(m_cbEdgeColor, kEdgeColors, 0);
  fill(m_cbStep, kSteps, 1);
  fill(m_cbAverage, kAverages, 0);
  // Set last: edits send change messages while they get their first text, and until now the
  // handlers must not write the dialog's defaults into a renderer.
  m_bInitialised = true;
  return TRUE;
}

// The tooltip sees mouse messages only when they are relayed to it. The handle test covers
// messages that arrive before OnInitDialog has created it. Each message still goes on to the base
// class.
BOOL CDlgMSI3DRendSettings::PreTranslateMessage(MSG* pMsg) {
  if (m_bToolTipOn && m_toolTip.GetSafeHwnd()) m_toolTip.RelayEvent(pMsg);
  return CDialog::PreTranslateMessage(pMsg);
}

// Looked up anew by each handler instead of being kept: the dialog is modeless, so the facade's
// current item can change between two clicks. Callers must test for null.
CSfcRndqv* CDlgMSI3DRendSettings::current() const { return m_pFace ? m_pFace->getMsiRnd(-1) : nullptr; }

// Ignores the show flags, unlike redraw, so the grid can be refreshed for a surface that is
// switched off.
CAnaDataqv* CDlgMSI3DRendSettings::structuralVolume() const {
  CSfcRndqv* r = current();
  if (!r) return nullptr;
  return r->m_dataMriMsi.m_pAnaData ? r->m_dataMriMsi.m_pAnaData : r->m_dataCutEdge.m_pAnaData;
}

// When both surfaces are shown, the volume of the MRI/MSI surface is the one invalidated. The
// flags are those of the renderer, not of the dialog, so a handler has to store its change before
// it calls this.
void CDlgMSI3DRendSettings::redraw() {
  CSfcRndqv* r = current();
  if (!r) return;
  CAnaDataqv* volume = r->m_bShowMriMsi    ? r->m_dataMriMsi.m_pAnaData
                       : r->m_bShowCutEdge ? r->m_dataCutEdge.m_pAnaData
                                           : nullptr;
  if (volume) volume->viewer3DInvalidate(1, nullptr, true);
}

// Without a window there is nothing to show yet; the members keep their values, and the base
// OnInitDialog transfers them once the dialog exists. Setting an edit's text sends its change
// message at once, inside UpdateData, so the flag has to enclose just that call.
void CDlgMSI3DRendSettings::showValues() {
  if (!GetSafeHwnd()) return;
  m_bShowing = true;
  UpdateData(FALSE);
  m_bShowing = false;
}

// Works in three stages: the title, then the members and list positions from the renderer, then
// showValues for the checks and edits. With a facade but an empty slot the members stay as they
// were and the result is still 1.
int CDlgMSI3DRendSettings::loadSettings() {
  m_strTitle = "No data for 3D render settings";
  if (!m_pFace) {
    if (GetSafeHwnd()) SetWindowText(m_strTitle);
    return 0;
  }
  // A facade with a list takes the volume from the list, and its own volume counts only when there
  // is no list. If the chosen source yields no volume, the "No data" title set above remains.
  if (CFaceAnaDataqv* list = m_pFace->m_pFaceAnaData) {
    if (CAnaDataqv* volume = list->getAnaData(-1))
      m_strTitle.Format("Setup 3D Render for %s (%s)", list->name.GetString(), volume->name.GetString());
  } else if (CAnaDataqv* volume = m_pFace->m_pAnaData) {
    m_strTitle.Format("Setup 3D Render for (%s)", volume->name.GetString());
  }
  if (GetSafeHwnd()) SetWindowText(m_strTitle);
  if (CSfcRndqv* r = current()) {
    m_bShowMriMsi = r->m_bShowMriMsi;
    m_bShowCutEdge = r->m_bShowCutEdge;
    m_bSmooth = r->m_bSmooth;
    m_nSmoothDegree = r->m_nSmoothDegree;
    // The smoothing distance is the merge tolerance of the normal maker, counted in voxels of the
    // render grid.
    m_dSmoothDistance = r->m_nmlMaker.m_dMergeTol;
    m_bViewFat = r->m_bViewFat;
    m_bMergeSrc = r->m_bMergeSrc;
    // The merge shows the renderer's own settings, which Apply writes back.
    m_dMriPercent = r->m_dMriRatio * 100.0;
    // The renderer holds weights as fractions and the dialog shows percent: 0.25 appears as 25.
    m_dSrcPercent = r->m_dSrcRatio * 100.0;
    // A static member, so the width is common to all renderers: applying it for one item changes
    // it for the others too.
    m_nEdgeWide = CSfcRnd::m_nCutEdgeSz;
    // DoDataExchange only attaches the lists and carries no position for them, so they are set
    // directly, which needs their windows. Selecting by code sends no selection message, so no
    // handler runs.
    if (GetSafeHwnd()) {
      // A type code outside 0 to 3 gives position -1, which clears the selection instead of
      // showing a wrong format.
      m_cbFormatMri.SetCurSel(formatPosition(r->m_dataMriMsi.m_mvb.m_nVtxType));
      m_cbFormatEdge.SetCurSel(formatPosition(r->m_dataCutEdge.m_mvbMri.m_nVtxType));
      m_cbMergeMode.SetCurSel(r->m_nMergeMode);
      m_cbEdgeColor.SetCurSel(r->m_nCutEdgeColor);
      m_cbRoleMri.SetCurSel(r->m_dataMriMsi.m_nVtxColorRole);
      m_cbRoleEdge.SetCurSel(r->m_dataCutEdge.m_nVtxColorRole);
      // A step of 2 selects position 1, "Step 2 voxels".
      m_cbStep.SetCurSel(r->m_nGridStep - 1);
      m_cbAverage.SetCurSel(r->m_nLocalAvrg);
    }
  }
  showValues();
  return 1;
}

// Carries the checks and edits only. The lists are not written here, because their handlers store
// a choice as soon as it is made. The result is 1 also when the facade has no current renderer.
int CDlgMSI3DRendSettings::applySettings() {
  // A refused value is reported while the controls are read, and Apply goes on with the values
  // read before it; the refused field keeps the renderer's value (a smoothing degree of 2^31
  // would run that many passes over every vertex at each draw).
  if (GetSafeHwnd()) UpdateData(TRUE);
  if (!m_pFace) return 0;
  CSfcRndqv* r = current();
  if (!r) return 1;
  r->m_bShowMriMsi = m_bShowMriMsi;
  r->m_bShowCutEdge = m_bShowCutEdge;
  r->m_bSmooth = m_bSmooth;
  // With 12 typed, the member holds 12 but the renderer keeps its former degree.
  if (m_nSmoothDegree >= 1 && m_nSmoothDegree <= 9) r->m_nSmoothDegree = m_nSmoothDegree;
  r->m_nmlMaker.m_dMergeTol = m_dSmoothDistance;
  r->m_bViewFat = m_bViewFat;
  r->m_bMergeSrc = m_bMergeSrc;
  // The weights go to the settings the merge uses.
  if (m_dMriPercent >= 0 && m_dMriPercent <= 100) r->m_dMriRatio = m_dMriPercent / 100.0;
  r->m_dSrcRatio = m_dSrcPercent / 100.0;
  if (m_nEdgeWide >= 0 && m_nEdgeWide <= 3) CSfcRnd::m_nCutEdgeSz = m_nEdgeWide;
  // Called after the last field is stored, so that the renderer sees the complete set of new
  // values.
  r->changeSetting();
  redraw();
  return 1;
}

// The opposite direction of Apply: the fields are overwritten with the renderer's values, and text
// not yet applied is lost.
void CDlgMSI3DRendSettings::OnUpdate() { loadSettings(); }

void CDlgMSI3DRendSettings::OnApply() { applySettings(); }

void CDlgMSI3DRendSettings::OnShowMri() {
  applySettings();
  redraw();
}

// applySettings runs first, so the flags tested below already hold the new state. The message is
// only a hint; the cut edge stays switched on.
void CDlgMSI3DRendSettings::OnShowCutEdge() {
  applySettings();
  CSfcRndqv* r = current();
  if (r && m_bShowCutEdge && r->m_bShowMriMsi) {
    CAnaDataqv* volume = r->m_dataMriMsi.m_pAnaData;
    if (volume && volume->selectorViewMode == 0)
      AfxMessageBox("Cut edge may be invisible due to all voxel are selected for showing!");
  }
  redraw();
}

// Uses the renderer's settings as they stand and does not read the dialog's fields first. The same
// holds for the polygon and vertex refresh below.
void CDlgMSI3DRendSettings::OnRefreshGrid() {
  CSfcRndqv* r = current();
  if (!r) return;
  CAnaDataqv* volume = structuralVolume();
  if (!volume) {
    AfxMessageBox("No Structural data for refreshing!");
    return;
  }
  r->_a01checkInitRndGrid4AnaData(volume);
  redraw();
}

void CDlgMSI3DRendSettings::OnRefreshPolygon() {
  CSfcRndqv* r = current();
  if (!r) return;
  CWaitCursor wait;
  // A result of 0 ends the handler without a redraw.
  if (!r->anaData2GrdPlg4VtxMriMsiCutEdge()) return;
  redraw();
}

void CDlgMSI3DRendSettings::OnRefreshVertex() {
  CSfcRndqv* r = current();
  if (!r) return;
  CWaitCursor wait;
  if (!r->triangleMriMsiGridData()) return;
  redraw();
}

// The fields are applied first, so the merge uses the percentages now typed. Each surface is
// merged only when its buffer holds vertices. The MRI/MSI call works with one vertex buffer, while
// the cut-edge call names a source and a separate merged buffer.
void CDlgMSI3DRendSettings::OnRefreshMerge() {
  CWaitCursor wait;
  applySettings();
  CSfcRndqv* r = current();
  if (!r) return;
  CData4SfRdMriMsiqv& mri = r->m_dataMriMsi;
  if (mri.m_mvb.m_nVtxUsed > 0) r->mvbMriMsi8Src(&mri.m_mvb, mri.m_pFaceSrcImg, mri.getDefaultColor4MRI_MSI(), &mri);
  CData4SfRdCutEdgeqv& edge = r->m_dataCutEdge;
  if (edge.m_mvbMri.m_nVtxUsed > 0) r->mvbMriSrc2Msi(&edge.m_mvbMri, edge.m_pFaceSrcImg, &edge.m_mvbMsi, &edge);
  redraw();
}

void CDlgMSI3DRendSettings::OnSmooth() {
  UpdateData(TRUE);
  CSfcRndqv* r = current();
  if (!r) return;
  // Only the change from off to on rebuilds the surfaces. The renderer's flag is set before the
  // rebuild, so that the rebuild runs with smoothing on.
  if (!r->m_bSmooth && m_bSmooth) {
    r->m_bSmooth = 1;
    r->anaData2GrdPlg4VtxMriMsiCutEdge();
    redraw();
  }
  r->m_bSmooth = m_bSmooth;
}

void CDlgMSI3DRendSettings::OnSmoothNow() {
  CWaitCursor wait;
  UpdateData(TRUE);
  CSfcRndqv* r = current();
  if (!r) return;
  CData4SfRdMriMsiqv& mri = r->m_dataMriMsi;
  // The smoothing data is checked against the vertex buffer only when smoothing is on. If it is
  // off, or the data does not fit, the triangles are built again with the flag set, and only then
  // are the normals averaged.
  if (!r->m_bSmooth || !mri.m_smooth.checkSmoothDataSanity(&mri.m_mvb)) {
    r->m_bSmooth = 1;
    if (!r->triangleMriMsiGridData()) {
      AfxMessageBox("check smooth data error!");
      return;
    }
  }
  if (!r->averageNormal4SmoothMriMsi()) {
    AfxMessageBox("Smooth data error!");
    return;
  }
  // Smoothing may have been switched on above, so the check box is brought in line with the
  // renderer.
  m_bSmooth = r->m_bSmooth;
  showValues();
  redraw();
}

// Runs at each edit of the two smoothing fields, but not for the text the dialog sets itself.
void CDlgMSI3DRendSettings::OnChangeSmoothing() {
  if (!m_bInitialised || m_bShowing) return;
  applySettings();
}

// The fields are read first, because showValues at the end rewrites them all from the members and
// would otherwise undo other edits. A step of 2 on voxels of 1 x 1 x 1.5 mm gives grid voxels of 2
// x 2 x 3 mm, so 3 mm is passed on as the tolerance.
void CDlgMSI3DRendSettings::OnGridSpace() {
  UpdateData(TRUE);
  CSfcRndqv* r = current();
  if (!r) return;
  const RNDATA4AD& g = r->m_rndData;
  // The grid's voxel sizes already hold step x spacing; the normal maker's distance (and this
  // edit, which it fills) counts those voxels, so a spacing in mm would merge over many steps.
  const double largest = std::max({g.dVoxel[0], g.dVoxel[1], g.dVoxel[2]});
  r->m_nmlMaker.setMergeTolMm(largest, g.dVoxel);
  m_dSmoothDistance = r->m_nmlMaker.m_dMergeTol;
  r->changeSetting();
  showValues();
  redraw();
}

void CDlgMSI3DRendSettings::OnViewFat() {
  CWaitCursor wait;
  UpdateData(TRUE);
  CSfcRndqv* r = current();
  if (!r) return;
  r->m_bViewFat = m_bViewFat;
  r->changeSetting();
  redraw();
}

void CDlgMSI3DRendSettings::OnMergeSrc() {
  CWaitCursor wait;
  UpdateData(TRUE);
  CSfcRndqv* r = current();
  if (!r) return;
  r->m_bMergeSrc = m_bMergeSrc;
  showValues();
  redraw();
}

// Both weights are stored together with the mode, from the percentages takeChoice has just read:
// 30 becomes 0.3.
void CDlgMSI3DRendSettings::OnSelchangeMergeMode() {
  takeChoice(m_cbMergeMode, [this](CSfcRndqv& r, int mode) {
    r.m_nMergeMode = mode;
    r.m_dSrcRatio = m_dSrcPercent / 100.0;
    r.m_dMriRatio = m_dMriPercent / 100.0;
  });
}

// Keeps the sum of the two percentages at 100. With 30 typed as SRC, MRI becomes 70 and SRC 30;
// with 130 typed as MRI, the value is limited to 100 and SRC becomes 0.
void CDlgMSI3DRendSettings::complementPercent(bool mriChanged) {
  if (!m_bInitialised || m_bShowing) return;
  UpdateData(TRUE);  // the framework's messages for whatever the fields hold
  // The edited field's own text, so that a field refused earlier in the read does not leave a
  // stale value here; only the two percentages are shown again.
  double typed = 0;
  // Text that is no number, such as a field just emptied for retyping, leaves both percentages
  // alone.
  if (!afx::parseDouble(GetDlgItemText(mriChanged ? IDC_MRI_PERCENT : IDC_SRC_PERCENT), typed)) return;
  const double changed = std::clamp(typed, 0.0, 100.0);
  m_dMriPercent = mriChanged ? changed : 100.0 - changed;
  m_dSrcPercent = 100.0 - m_dMriPercent;
  // Each DDX_Text below sets an edit and so sends its change message; without the flag this method
  // would call itself.
  m_bShowing = true;
  // An exchange for two fields only. UpdateData(FALSE) would also rewrite the other edits and
  // could replace text the user is still typing.
  CDataExchange show(this, FALSE);
  DDX_Text(&show, IDC_MRI_PERCENT, m_dMriPercent);
  DDX_Text(&show, IDC_SRC_PERCENT, m_dSrcPercent);
  m_bShowing = false;
  applySettings();
}

void CDlgMSI3DRendSettings::OnChangeMriPercent() { complementPercent(true); }

void CDlgMSI3DRendSettings::OnChangeSrcPercent() { complementPercent(false); }

// Nothing is stored in the renderer. The list keeps the refused position until loadSettings sets
// it from the buffer's type again.
void CDlgMSI3DRendSettings::refuseFormat(const CComboBox& box) {
  CWaitCursor wait;
  if (!current()) return;
  if (chosen(box) >= 0) AfxMessageBox("One vertex color is supported!");
  redraw();
}

void CDlgMSI3DRendSettings::OnSelchangeFormatMri() { refuseFormat(m_cbFormatMri); }

void CDlgMSI3DRendSettings::OnSelchangeFormatEdge() { refuseFormat(m_cbFormatEdge); }

// The controls are read before `take` runs, so a callback may use the dialog's members. It is
// called at once and never with a negative position. A callback that changes more than the next
// draw needs to know calls changeSetting itself.
void CDlgMSI3DRendSettings::takeChoice(const CComboBox& box, const std::function<void(CSfcRndqv&, int)>& take) {
  CWaitCursor wait;
  UpdateData(TRUE);
  CSfcRndqv* r = current();
  const int position = chosen(box);
  if (!r || position < 0) return;
  take(*r, position);
  redraw();
}

// The position is the role number itself, 0 to 14.
void CDlgMSI3DRendSettings::OnSelchangeRoleMri() {
  takeChoice(m_cbRoleMri, [](CSfcRndqv& r, int role) { r.m_dataMriMsi.m_nVtxColorRole = role; });
}

void CDlgMSI3DRendSettings::OnSelchangeRoleEdge() {
  takeChoice(m_cbRoleEdge, [](CSfcRndqv& r, int role) { r.m_dataCutEdge.m_nVtxColorRole = role; });
}

void CDlgMSI3DRendSettings::OnSelchangeEdgeColor() {
  takeChoice(m_cbEdgeColor, [](CSfcRndqv& r, int table) { r.m_nCutEdgeColor = table; });
}

// Position 1 gives step 2. The clamp holds the range 1 to 8; CData4SfcRnd refuses a step below 1,
// since it divides by it.
void CDlgMSI3DRendSettings::OnSelchangeStep() {
  takeChoice(m_cbStep, [](CSfcRndqv& r, int position) { r.m_nGridStep = std::clamp(position + 1, 1, 8); });
}

void CDlgMSI3DRendSettings::OnSelchangeAverage() {
  takeChoice(m_cbAverage, [](CSfcRndqv& r, int mode) {
    r.m_nLocalAvrg = mode;
    r.changeSetting();
  });
}

// The tool is a member function of the normal maker, so a new button needs only a method with this
// signature. The tool's result is not used.
void CDlgMSI3DRendSettings::onMriBuffer(int (CKSRNmlqv::*tool)(CMVBqv*)) {
  CSfcRndqv* r = current();
  if (!r) return;
  CWaitCursor wait;
  if (r->m_dataMriMsi.m_mvb.m_nVtxUsed > 0) (r->m_nmlMaker.*tool)(&r->m_dataMriMsi.m_mvb);
  redraw();
}

// The message map sends both the Swap Vertex and the Reverse Z button here.
void CDlgMSI3DRendSettings::OnSwapVertex() { onMriBuffer(&CKSRNmlqv::swapTriangleVtx); }

void CDlgMSI3DRendSettings::OnTriangleNormal() { onMriBuffer(&CKSRNmlqv::computeNmlTriVtx); }

void CDlgMSI3DRendSettings::OnGridTriNorm() { onMriBuffer(&CKSRNmlqv::checkGridTriNml); }

void CDlgMSI3DRendSettings::OnPolygon() {
  CSfcRndqv* r = current();
  if (!r) return;
  r->m_facePolygon.showDlgPolygonGrid2Triangles(m_pOwnerWnd);
  redraw();
}

void CDlgMSI3DRendSettings::OnNormal() {
  CSfcRndqv* r = current();
  if (!r) return;
  r->m_nmlMaker.showDlgTriNmlSet(m_pOwnerWnd);
  redraw();
}

// Channels are floats from 0 to 1 and the colour dialog wants bytes: 0.5 becomes 127.5 and is cut
// to 127. Values outside the range are limited before the cast. `c` is a reference, so the
// assignment after OK changes the renderer's colour directly, with alpha set to 1; Cancel leaves
// it untouched.
void CDlgMSI3DRendSettings::OnBasicColor() {
  CSfcRndqv* r = current();
  if (!r) return;
  DirectX::XMVECTORF32& c = r->m_dataMriMsi.m_colors[0];
  const auto byte = [](float v) { return static_cast<int>(std::clamp(v * 255.0f, 0.0f, 255.0f)); };
  CColorDialog dialog(RGB(byte(c.f[0]), byte(c.f[1]), byte(c.f[2])), 0, this);
  if (dialog.DoModal() != IDOK) return;
  const COLORREF chosenColour = dialog.GetColor();
  c = {{{GetRValue(chosenColour) / 255.0f, GetGValue(chosenColour) / 255.0f, GetBValue(chosenColour) / 255.0f, 1.0f}}};
  redraw();
}

// Slot 0 is the basic material; the marks use the slots after it.
void CDlgMSI3DRendSettings::OnBasicMaterial() {
  CSfcRndqv* r = current();
  if (!r) return;
  r->m_dataMriMsi.m_materials[0].setUpMaterial(m_pOwnerWnd);
  redraw();
}

// The first mark has slot 1, so id 32774 gives 1 + 2 = 3. The index is not tested here: the
// command range in the message map is what keeps it within 1 to 4.
void CDlgMSI3DRendSettings::OnMarkMaterial(UINT id) {
  CSfcRndqv* r = current();
  if (!r) return;
  r->m_dataMriMsi.m_materials[1 + (id - ID_MATERIAL_MARK1)].setUpMaterial(m_pOwnerWnd);
}

void CDlgMSI3DRendSettings::OnEdgeMaterial() {
  CSfcRndqv* r = current();
  if (!r) return;
  r->m_dataCutEdge.m_material.setUpMaterial(m_pOwnerWnd);
  redraw();
}

// The type handed over is that of the cut edge's MRI buffer, not of the merged one.
void CDlgMSI3DRendSettings::OnEdgeVertexColor() {
  CSfcRndqv* r = current();
  if (!r) return;
  CData4SfRdCutEdgeqv& edge = r->m_dataCutEdge;
  edge.m_outMerg.setupMColor4Vtx(m_pOwnerWnd, static_cast<unsigned long>(edge.m_mvbMri.m_nVtxType));
  redraw();
}

void CDlgMSI3DRendSettings::OnSynchronizeColor() {
  CSfcRndqv* r = current();
  if (!r) return;
  r->m_dataMriMsi.setAnaDataColor2RndMriMsi(nullptr);
  // The cut edge takes part only when it has a volume of its own.
  if (r->m_dataCutEdge.m_pAnaData) r->m_dataCutEdge.setAnaDataColor2RndCutEdg(nullptr);
  redraw();
}

// Pending fields are applied before the manager opens. A facade for a single volume has no list,
// so there the button only applies the settings.
void CDlgMSI3DRendSettings::OnManager() {
  CWaitCursor wait;
  applySettings();
  if (m_pFace && m_pFace->m_pFaceAnaData) m_pFace->m_pFaceAnaData->showVolumeManagerDlg(nullptr, nullptr);
}

// Reads the fields but does not apply them, so a value without its own handler, such as Edge Wide,
// stays in the dialog's member.
void CDlgMSI3DRendSettings::OnMenuExit() {
  UpdateData(TRUE);
  OnOK();
}
