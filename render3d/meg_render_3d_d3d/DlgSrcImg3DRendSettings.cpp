// The source-image render settings dialog: its template, loading and storing, and the handlers
// of its buttons and lists.
#include "render3d/meg_render_3d_d3d/DlgSrcImg3DRendSettings.h"

#include "afxui/CommonDialogs.h"
#include "afxui/DataExchange.h"
#include "render3d/meg_render_3d_d3d/FaceSrcImg3D.h"
#include "render3d/meg_render_3d_d3d/SrcImg3D.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <algorithm>

using afxui::Control;

namespace {

using D = CDlgSrcImg3DRendSettingsqv;

// The template is registered by a static object's constructor, so it is in place before any dialog
// is created from IDD. Positions and sizes are dialog units. The labels and the group box share
// IDC_STATIC because no handler or data exchange addresses them.
const afxui::DialogTemplateRegistration registerSrcImg3DRendSettings({
    .id = D::IDD,
    .caption = "Sourc Image 3D Render  Settings",
    .cx = 292,
    .cy = 157,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .controls = {
        {D::IDC_IMAGES, Control::DropDownList, "", 7, 7, 278, 100, WS_VSCROLL | WS_TABSTOP},
        {IDC_STATIC, Control::GroupBox, "Rendering Mode", 7, 24, 140, 70},
        {D::IDC_SHOW_SHAPE, Control::CheckBox, "Show Source Shape", 13, 36, 80, 10, WS_TABSTOP},
        {D::IDC_SHAPE_KIND, Control::DropDownList, "", 95, 34, 46, 60, WS_VSCROLL | WS_TABSTOP},
        {IDC_STATIC, Control::Text, "Shape Size", 13, 54, 40, 8},
        {D::IDC_SHAPE_SIZE, Control::Edit, "", 60, 51, 40, 14, WS_TABSTOP},
        {D::IDC_REGION, Control::DropDownList, "", 105, 51, 36, 60, WS_VSCROLL | WS_TABSTOP},
        {D::IDC_AUTO_COLOR, Control::CheckBox, "Auto Set Color", 13, 72, 70, 10, WS_TABSTOP},
        {D::IDC_MATERIAL, Control::PushButton, "Source Material", 85, 70, 56, 14, WS_TABSTOP},
        {D::IDC_SMOOTH, Control::CheckBox, "Smooth...", 155, 28, 50, 10, WS_TABSTOP},
        {D::IDC_SMOOTH_NOW, Control::PushButton, "Smooth...", 210, 26, 75, 14, WS_TABSTOP},
        {IDC_STATIC, Control::Text, "Smooth Distance", 155, 48, 55, 8},
        {D::IDC_DISTANCE, Control::Edit, "", 210, 45, 40, 14, WS_TABSTOP},
        {D::IDC_GRID_SPACE, Control::PushButton, "Grid Space...", 155, 64, 60, 14, WS_TABSTOP},
        {D::IDC_VERTEX_BUFFER, Control::PushButton, "Vertex Buffer", 220, 64, 65, 14, WS_TABSTOP},
        {D::IDC_POLYGON, Control::PushButton, "Setup Polygon...", 155, 82, 65, 14, WS_TABSTOP},
        {D::IDC_NORMAL, Control::PushButton, "Setup Normal...", 222, 82, 63, 14, WS_TABSTOP},
        {D::IDC_CHECK_DATA, Control::PushButton, "Check Data", 7, 136, 50, 14, WS_TABSTOP},
        {D::IDC_UPDATE, Control::PushButton, "Update", 63, 136, 50, 14, WS_TABSTOP},
        {D::IDC_REFRESH, Control::PushButton, "Refresh", 119, 136, 50, 14, WS_TABSTOP},
        {D::IDC_APPLY, Control::PushButton, "Apply", 175, 136, 50, 14, WS_TABSTOP},
        {IDOK, Control::DefPushButton, "Exit", 235, 136, 50, 14, WS_TABSTOP},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgSrcImg3DRendSettingsqv, CDialog)

BEGIN_MESSAGE_MAP(CDlgSrcImg3DRendSettingsqv, CDialog)
  ON_CBN_SELCHANGE(D::IDC_IMAGES, &D::OnSelchangeImages)
  ON_CBN_SELCHANGE(D::IDC_REGION, &D::OnSelchangeRegion)
  ON_EN_CHANGE(D::IDC_SHAPE_SIZE, &D::OnChangeShapeSize)
  ON_BN_CLICKED(D::IDC_MATERIAL, &D::OnMaterial)
  ON_BN_CLICKED(D::IDC_UPDATE, &D::OnUpdate)
  ON_BN_CLICKED(D::IDC_APPLY, &D::OnApply)
  ON_BN_CLICKED(D::IDC_REFRESH, &D::OnRefresh)
  ON_BN_CLICKED(D::IDC_CHECK_DATA, &D::OnCheckData)
  ON_BN_CLICKED(D::IDC_SHOW_SHAPE, &D::OnApply)
  ON_CBN_SELCHANGE(D::IDC_SHAPE_KIND, &D::OnSelchangeShapeKind)
  ON_BN_CLICKED(D::IDC_VERTEX_BUFFER, &D::OnVertexBuffer)
  ON_BN_CLICKED(D::IDC_POLYGON, &D::OnPolygon)
  ON_BN_CLICKED(D::IDC_NORMAL, &D::OnNormal)
  ON_BN_CLICKED(D::IDC_SMOOTH_NOW, &D::OnSmoothNow)
  ON_BN_CLICKED(D::IDC_SMOOTH, &D::OnSmooth)
  ON_BN_CLICKED(D::IDC_GRID_SPACE, &D::OnGridSpace)
END_MESSAGE_MAP()

CDlgSrcImg3DRendSettingsqv::CDlgSrcImg3DRendSettingsqv(CWnd* parent) : CDialog(IDD, parent) {}

CDlgSrcImg3DRendSettingsqv::~CDlgSrcImg3DRendSettingsqv() = default;

// UpdateData runs this in both directions: FALSE copies members to controls, TRUE copies controls
// to members and fails when a number does not parse. The combo boxes are only attached here; their
// selections are read and set by hand in the handlers.
void CDlgSrcImg3DRendSettingsqv::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_IMAGES, m_cbImages);
  DDX_Control(pDX, IDC_REGION, m_cbRegion);
  DDX_Control(pDX, IDC_SHAPE_KIND, m_cbShapeKind);
  DDX_Text(pDX, IDC_SHAPE_SIZE, m_fShapeSize);
  DDX_Check(pDX, IDC_SHOW_SHAPE, m_bShowShape);
  DDX_Check(pDX, IDC_SMOOTH, m_bSmooth);
  DDX_Text(pDX, IDC_DISTANCE, m_dDistance);
  DDX_Check(pDX, IDC_AUTO_COLOR, m_bAutoColor);
}

// The base call comes first because it runs the first data exchange, which attaches the combo
// boxes filled below. When the facade creates the dialog, m_pFace is still null here, so this
// loadSettings returns 0 and the facade calls it again once the pointer is set.
BOOL CDlgSrcImg3DRendSettingsqv::OnInitDialog() {
  CDialog::OnInitDialog();
  // The order of the strings is the stored value: list index 0 is cube and 1 is sphere, as in
  // m_nShapeKind, and OnSelchangeShapeKind writes the index unchanged.
  for (const char* text : {"Cube", "Sphere"}) m_cbShapeKind.AddString(text);
  m_cbShapeKind.SetCurSel(1);
  // Index 0, 1 or 2 goes straight into the image's hideSelectRegion, so this order must match the
  // cases in selectSrcXYZ and regionKeeps.
  for (const char* text : {"All", "In", "Out"}) m_cbRegion.AddString(text);
  m_cbRegion.SetCurSel(0);
  loadSettings();
  return TRUE;
}

// Null without a facade, with a current slot outside the range, or when that slot has no renderer
// yet, so callers test the result before using it.
CSrcImg3Dqv* CDlgSrcImg3DRendSettingsqv::current() const { return m_pFace ? m_pFace->getSI3DRender(-1) : nullptr; }

void CDlgSrcImg3DRendSettingsqv::redraw() {
  if (!m_pView) return;
  CWaitCursor wait;
  m_pView->InvalidateRect(nullptr, TRUE);
}

// Also usable before the window exists: the members are then filled and the parts that touch
// controls are skipped.
int CDlgSrcImg3DRendSettingsqv::loadSettings() {
  if (!m_pFace) return 0;
  if (GetSafeHwnd()) {
    m_cbImages.ResetContent();
    if (CFaceVolumSourceImageqv* faces = m_pFace->m_pFaceSam) {
      for (int i = 0; i < faces->getTotalSamFiles(); ++i)
        if (CVolumSourcImagqv* image = faces->getSam3Dqv(i)) m_cbImages.InsertString(i, image->getSamName());
      // The list position doubles as the slot number, which OnSelchangeImages relies on. A current
      // id of -1, left by an overlay pass that drew nothing, clears the selection.
      m_cbImages.SetCurSel(m_pFace->getCurrentRendID());
    } else {
      m_cbImages.InsertString(0, m_pFace->m_pSam ? m_pFace->m_pSam->getSamName() : CString("No Source"));
      m_cbImages.SetCurSel(0);
    }
  }
  if (CSrcImg3Dqv* r = current()) {
    m_fShapeSize = r->m_fShapeSize;
    m_bShowShape = r->m_bShowShape;
    if (GetSafeHwnd()) m_cbShapeKind.SetCurSel(r->m_nShapeKind);
    // The region mode lives in the image, not in the renderer, so it can only be read once the
    // renderer has an image.
    if (r->m_pSam) {
      m_bAutoColor = r->m_bAutoColor;
      if (GetSafeHwnd()) m_cbRegion.SetCurSel(r->m_pSam->hideSelectRegion);
    }
  }
  if (GetSafeHwnd()) {
    // Must follow the member assignments above, since it is what puts them on the screen.
    UpdateData(FALSE);
  }
  return 1;
}

int CDlgSrcImg3DRendSettingsqv::storeSettings() {
  // A failed read stops before the renderer is touched. Without a window the members are stored as
  // they stand.
  if (GetSafeHwnd() && !UpdateData(TRUE)) return 0;
  if (CSrcImg3Dqv* r = current()) {
    r->m_bShowShape = m_bShowShape;
    r->m_fShapeSize = m_fShapeSize;
    r->m_bAutoColor = m_bAutoColor;
  }
  return 1;
}

// The base OnOK is not called, because it would end the dialog as a modal one. Hiding keeps the
// window alive for the next showDlgSrcImg3Dsetup.
void CDlgSrcImg3DRendSettingsqv::OnOK() {
  storeSettings();
  redraw();
  ShowWindow(SW_HIDE);
}

void CDlgSrcImg3DRendSettingsqv::OnSelchangeImages() {
  if (!m_pFace || m_cbImages.GetCount() < 2) return;
  const int i = m_cbImages.GetCurSel();
  // A slot without a renderer belongs to an image that has not been shown yet; selecting it would
  // leave current() null.
  if (i < 0 || i >= CFaceSrcImg3D::kSlots || !m_pFace->m_pRendItems[i]) return;
  m_pFace->m_nCurrentRendID = i;
  // The facade's image moves together with the slot id so that both name the same picture.
  m_pFace->m_pSam = m_pFace->m_pRendItems[i]->m_pSam;
  redraw();
}

void CDlgSrcImg3DRendSettingsqv::OnSelchangeRegion() {
  CSrcImg3Dqv* r = current();
  if (!r || !r->m_pSam || m_cbRegion.GetCount() < 2) return;
  const int mode = m_cbRegion.GetCurSel();
  if (mode < 0 || mode > 2) return;
  // Written to the image, so it takes effect when the renderer next takes over the region.
  // set3DSelect4Rend puts it back to 0 if the image has no usable selection box.
  r->m_pSam->hideSelectRegion = mode;
  redraw();
}

// Updates the dialog's members only; the renderer gets the size at the next storeSettings.
void CDlgSrcImg3DRendSettingsqv::OnChangeShapeSize() {
  UpdateData(TRUE);
}

void CDlgSrcImg3DRendSettingsqv::OnMaterial() {
  if (CSrcImg3Dqv* r = current()) r->m_material.setUpMaterial(m_pView);
}

// Reloading replaces edits that were not yet stored with the current renderer's values.
void CDlgSrcImg3DRendSettingsqv::OnUpdate() { loadSettings(); }

// Also the handler of the Show Source Shape box, so that box acts at once, while Auto Set Color
// waits for the next store.
void CDlgSrcImg3DRendSettingsqv::OnApply() {
  storeSettings();
  redraw();
}

void CDlgSrcImg3DRendSettingsqv::OnRefresh() {
  storeSettings();
  // Releases the buffers of every slot, not just the current one, so that the repaint has to build
  // them anew.
  if (m_pFace) m_pFace->refresh(true);
  redraw();
}

void CDlgSrcImg3DRendSettingsqv::OnCheckData() {
  UpdateData(TRUE);
  if (CSrcImg3Dqv* r = current())
    if (r->m_pSam) r->m_pSam->checkDataParam();
}

void CDlgSrcImg3DRendSettingsqv::OnSelchangeShapeKind() {
  CSrcImg3Dqv* r = current();
  if (!r || m_cbShapeKind.GetCount() < 2) return;
  const int kind = m_cbShapeKind.GetCurSel();
  if (kind < 0) return;
  r->m_nShapeKind = kind;
  redraw();
}

void CDlgSrcImg3DRendSettingsqv::OnVertexBuffer() {
  if (CSrcImg3Dqv* r = current()) r->m_mvb.showDlgVtxBufSetup(this);
}

void CDlgSrcImg3DRendSettingsqv::OnPolygon() {
  CSrcImg3Dqv* r = current();
  if (!r) return;
  r->m_polygon.showDlgPolygonGrid2Triangles(m_pView);
  redraw();
}

void CDlgSrcImg3DRendSettingsqv::OnNormal() {
  CSrcImg3Dqv* r = current();
  if (!r) return;
  r->m_nml.showDlgTriNmlSet(m_pView);
  redraw();
}

void CDlgSrcImg3DRendSettingsqv::OnSmoothNow() {
  CSrcImg3Dqv* r = current();
  if (!r) return;
  {
    // The inner block ends this wait cursor before redraw sets up its own.
    CWaitCursor wait;
    // Works on the vertices already in the buffer, without a new parse, and turns the renderer's
    // smooth flag on even when there are no vertices.
    r->averageNormal();
  }
  redraw();
}

void CDlgSrcImg3DRendSettingsqv::OnSmooth() {
  CSrcImg3Dqv* r = current();
  if (!r || !UpdateData(TRUE)) return;
  // Only the change from off to on parses the grid again. Switching off just records the flag
  // below and asks for no repaint.
  if (!r->m_bSmooth && m_bSmooth) {
    // Set ahead of the parse so that code run by it already finds smoothing on.
    r->m_bSmooth = 1;
    // The next show polygonises the new grid with the smoothing data.
    if (r->parseSam2RndGrid()) r->m_mvb.releaseMVB();
    redraw();
  }
  r->m_bSmooth = m_bSmooth;
}

void CDlgSrcImg3DRendSettingsqv::OnGridSpace() {
  CSrcImg3Dqv* r = current();
  // Reading the controls first keeps the user's other edits, which the UpdateData(FALSE) at the
  // end would otherwise overwrite with old member values.
  if (!r || !UpdateData(TRUE)) return;
  const double* d = r->m_rndGrid.dVoxel;
  // The largest voxel edge is taken: steps of 1, 1 and 3 give a distance of 3.
  m_dDistance = std::max({d[0], d[1], d[2]});
  // The normals' distance counts voxels of the grid: the step in mm would merge over ten steps.
  r->m_nml.setMergeTolMm(m_dDistance, d);
  UpdateData(FALSE);
}
