// The magnetic modelling window: three model maps on one engine, its menu, mouse and keys.
#include "source/meg_basic_modeling/DlgMagneticModeling.h"

#include "afxui/CommonDialogs.h"
#include "afxui/DataExchange.h"
#include "afxui/Menu.h"
#include "afxui/MessageMap.h"
#include "afxui/MouseInput.h"
#include "dataset/megdata/MEGDataqv.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "source/meg_basic_modeling/DlgModelMapSettings.h"
#include "source/scan_pipelines/meg_basic_process/MEGVolumLocalqvTimeqv.h"

using afxui::Control;
using D = CDlgMagneticModeling;

namespace {

// Lays out three empty static controls that only hold places: DoDataExchange attaches the map
// views to them, and layoutViews later spreads them over the window's width, keeping just their
// top edge.
afxui::DialogTemplate modelingTemplate() {
  std::vector<afxui::DialogControl> rows = {
      {D::IDC_MEASURED, Control::Text, "", 7, 7, 137, 148, SS_NOTIFY},
      {D::IDC_COMPUTED, Control::Text, "", 146, 7, 137, 148, SS_NOTIFY},
      {D::IDC_DIFFERENCE, Control::Text, "", 285, 7, 137, 148, SS_NOTIFY},
  };
  return {.id = IDD_DLG_MAGNETIC_MODELING,
          .caption = "Modeling--Magnetic Leading Field",
          .cx = 430,
          .cy = 162,
          .fontName = "MS Sans Serif",
          .fontSize = 8,
          .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX,
          .controls = rows,
          .menu = IDM_MAGNETIC_MODELING};
}

// This and the menu are registered during static initialisation, so both can be found by id before
// any dialog is constructed.
const afxui::DialogTemplateRegistration registerModeling(modelingTemplate());
// The ids are the ones runCommand switches on, so a new entry needs a case there. "Exit" uses IDOK
// and therefore hides the window like OnOK does.
const afxui::MenuTemplateRegistration registerMenu(
    {.id = IDM_MAGNETIC_MODELING,
     .items = {{0, "File", {{D::ID_FILE_OPEN_SENSOR, "Open Sensor File", {}}, {0, "", {}}, {IDOK, "Exit", {}}}},
               {0,
                "Edit",
                {{D::ID_EDIT_GRID_LEADFIELDS, "Compute Grid Leadfields", {}},
                 {D::ID_EDIT_TOGGLE_COMPUTED, "Toggle Computed Data", {}},
                 {0, "", {}},
                 {D::ID_EDIT_GRID_POSITION, "Set Grid Position", {}},
                 {D::ID_EDIT_DEWAR_POSITION, "Set Dewar Position", {}},
                 {D::ID_EDIT_PREPARE, "Prepare Data...", {}},
                 {D::ID_EDIT_LEADFIELD, "Compute Leadfield", {}}}},
               {0,
                "View",
                {{D::ID_VIEW_REFRESH, "Refresh", {}},
                 {D::ID_VIEW_AUTOFIT, "Autofit", {}},
                 {0, "", {}},
                 {D::ID_VIEW_SENSOR_SIZE, "Sensor Size", {}},
                 {D::ID_VIEW_SENSOR_COILS, "Setup 3D Sensor Coils", {}},
                 {D::ID_VIEW_SENSOR_MATERIAL, "Setup  Sensor Material", {}},
                 {D::ID_VIEW_ACTIVE_MAP, "Setup Active Map", {}},
                 {D::ID_VIEW_SENSOR_SHAPE, "Toggle Sensor Shape", {}},
                 {0, "", {}},
                 {D::ID_VIEW_BACK_PRO, "Background Color Pro", {}},
                 {D::ID_VIEW_BACK_STD, "Background Color Std", {}}}},
               {0,
                "Setup 3D",
                {{D::ID_3D_ROTATE, "Rotate", {}},
                 {D::ID_3D_MOVE, "Move", {}},
                 {D::ID_3D_ZOOM, "Zoom", {}},
                 {0, "", {}},
                 {D::ID_3D_WORLD_ROTATION, "Setup World Rotation", {}},
                 {D::ID_3D_WORLD_TRANSLATION, "Setup World Translation", {}},
                 {D::ID_3D_CAMERA, "Setup Camera", {}},
                 {0, "", {}},
                 {D::ID_3D_LIGHTS, "Setup Lights", {}},
                 {D::ID_3D_MATERIALS, "Setup Materials", {}},
                 {D::ID_3D_AMBIENT, "Setup RS Ambient", {}},
                 {D::ID_3D_CULL, "Toggle Cull...", {}}}},
               {0,
                "Setting",
                {{D::ID_SET_FORWARD, "Forward Parameters", {}},
                 {D::ID_SET_INVERSE, "Inverse Parameters", {}},
                 {0, "", {}},
                 {D::ID_SET_CONTOUR_MAP, "Setup Contour Map", {}},
                 {D::ID_SET_AUTOFIT_MEASURED, "Autofit Color for Measured Data...", {}},
                 {D::ID_SET_AUTOFIT_COMPUTED, "Autofit Color for Computed Data", {}},
                 {D::ID_SET_AUTOFIT_DIFFERENCE, "Autofit Color for measure-compute different data", {}}}},
               {0, "Tools", {{D::ID_TOOLS_TEST, "Test", {}}}}}});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgMagneticModeling, CDialogEx)
IMPLEMENT_DYNAMIC(CDlgMagneticModelingqv, CDlgMagneticModeling)

BEGIN_MESSAGE_MAP(CDlgMagneticModeling, CDialogEx)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSEWHEEL()
  ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgMagneticModeling::CDlgMagneticModeling() : CDialogEx(IDD_DLG_MAGNETIC_MODELING, nullptr) {}

// The borrowing views go before the measured view (members are destroyed in reverse order), so
// the engine outlives every view drawing with it.
CDlgMagneticModeling::~CDlgMagneticModeling() = default;

// Ties the view objects to their controls. Until this has run the views have no window, which is
// why the methods that draw or lay out test GetSafeHwnd first.
void CDlgMagneticModeling::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_MEASURED, measuredView);
  DDX_Control(pDX, IDC_COMPUTED, computedView);
  DDX_Control(pDX, IDC_DIFFERENCE, differenceView);
}

BOOL CDlgMagneticModeling::OnInitDialog() {
  // The base call comes first because it runs the data exchange; the layout below needs the views'
  // windows.
  CDialogEx::OnInitDialog();
  const INT32 numbers[3] = {kModelViewMeasured, kModelViewComputed, kModelViewDifference};
  CStaticModelDxQv* views[3] = {&measuredView, &computedView, &differenceView};
  for (int k = 0; k < 3; ++k) {
    views[k]->m_iMouseMode = INT32(mouseMode);
    views[k]->scan = scan;
    views[k]->m_pWndOwner = this;
    views[k]->m_iViewNumber = numbers[k];
  }
  // The other two maps draw with the measured view's engine, so a change of camera, light or
  // material made through that view affects all three, and all three must be redrawn.
  computedView.engineView = &measuredView;
  differenceView.engineView = &measuredView;
  CRect client;
  GetClientRect(&client);
  layoutViews(client.Width(), client.Height());
  return TRUE;
}

// Views without a window are skipped, so commands may run before the dialog has been created.
void CDlgMagneticModeling::redrawViews(BOOL erase) {
  for (CStaticModelDxQv* v : {&measuredView, &computedView, &differenceView})
    if (v->GetSafeHwnd()) v->Invalidate(erase);
}

// The mode is kept in the dialog and copied to each view, so the mouse handlers here and the views
// agree on it. The menu uses 301 to rotate, 302 to zoom, 303 to move and 407 for the sensor size.
void CDlgMagneticModeling::setMouseMode(INT64 mode) {
  mouseMode = mode;
  for (CStaticModelDxQv* v : {&measuredView, &computedView, &differenceView}) v->m_iMouseMode = INT32(mode);
}

// Fits the colours of the two maps that depend on the computed field. The measured map does not,
// so callers fit it separately when its data may have changed.
void CDlgMagneticModeling::refitComputedAndDifference() {
  computedView.autofitComputed(scan);
  differenceView.autofitDifference(scan, nullptr);
}

// Brings the maps up to date with the scan's current dataset. Without a scan nothing changes.
void CDlgMagneticModeling::refresh() {
  if (!scan) return;
  // The dataset must be in place before the 3D setup, which is called without it as an argument.
  measuredView.m_pMEGData = scan->megData;
  // If the setup fails, the other views do not take the engine and no colours are fitted.
  if (!measuredView.snsSrc3Dinit(this)) return;
  // Only after the setup has succeeded is there an engine for the other two views to take.
  computedView.takeEngineNow();
  differenceView.takeEngineNow();
  measuredView.autofitColor2MeasureData(scan->megData);
  refitComputedAndDifference();
  redrawViews();
}

// Returns true for an id it knows, even when a missing scan, dataset or engine leaves nothing to
// do, so that OnCommand stops there. False passes the command on to the base class.
bool CDlgMagneticModeling::runCommand(UINT id) {
  // Engine and dataset are looked up anew for each command, since either can be null and both can
  // change between commands.
  CM3Dqv* engine = measuredView.m_pM3D;
  CMEGDataqv* data = scan ? scan->megData : nullptr;
  switch (id) {
    case ID_FILE_OPEN_SENSOR:
    case ID_VIEW_BACK_PRO:
    case ID_TOOLS_TEST: return true;
    case IDOK:
    case IDCANCEL: ShowWindow(SW_HIDE); return true;
    case ID_EDIT_GRID_LEADFIELDS:
      if (scan) {
        // Shows the hourglass until the end of this block, where its destructor restores the
        // cursor.
        CWaitCursor wait;
        scan->gridDewar2VoxSnsLfx();
        refitComputedAndDifference();
        redrawViews();
      }
      return true;
    case ID_EDIT_TOGGLE_COMPUTED: {
      // The new value comes from the computed view alone and goes to both views, so the difference
      // map always uses the same source as the computed one: 0 becomes 1, anything else becomes 0.
      const INT32 forward = computedView.useForwardData ? 0 : 1;
      computedView.useForwardData = forward;
      differenceView.useForwardData = forward;
      redrawViews();
      return true;
    }
    case ID_EDIT_GRID_POSITION:
    case ID_EDIT_DEWAR_POSITION:
    case ID_EDIT_PREPARE:
    case ID_EDIT_LEADFIELD:
      // One test covers the four commands. The first three run a single step and redraw; the last
      // also changes the leadfields shown, so it alone refits the colours.
      if (!scan) return true;
      if (id == ID_EDIT_GRID_POSITION) scan->_11setVxlPos();
      if (id == ID_EDIT_DEWAR_POSITION) scan->_12setSnsPos();
      if (id == ID_EDIT_PREPARE) scan->_13prepareData4GridSnsLf();
      if (id == ID_EDIT_LEADFIELD) {
        scan->_14computeVoxSnsLfx();
        // Runs after the computation so that the maps are fitted to the new leadfields and not to
        // the former ones.
        scan->gridDewar2VoxSnsLfx();
        refitComputedAndDifference();
      }
      redrawViews();
      return true;
    case ID_VIEW_REFRESH: refresh(); return true;
    case ID_VIEW_AUTOFIT:
      if (scan) {
        refitComputedAndDifference();
        measuredView.autofitColor2MeasureData(data);
        // TRUE has the background erased before the repaint.
        redrawViews(TRUE);
      }
      return true;
    case ID_VIEW_SENSOR_SIZE: setMouseMode(407); return true;
    case ID_3D_ROTATE: setMouseMode(301); return true;
    case ID_3D_MOVE: setMouseMode(303); return true;
    case ID_3D_ZOOM: setMouseMode(302); return true;
    case ID_VIEW_SENSOR_COILS:
      if (data) {
        measuredView.setupMegSnsCoils3D(data);
        redrawViews();
      }
      return true;
    case ID_VIEW_SENSOR_MATERIAL:
      if (engine) {
        // The material belongs to the measured view, which owns the engine, so one change serves
        // the three maps.
        measuredView.m_matMeg.setUpMaterial(&measuredView);
        redrawViews();
      }
      return true;
    case ID_VIEW_ACTIVE_MAP:
      if (engine) {
        measuredView.m_matMeg.setupMColor2Material(&measuredView);
        redrawViews();
      }
      return true;
    case ID_VIEW_SENSOR_SHAPE:
      measuredView.toggleMegSnsShape();
      redrawViews();
      return true;
    case ID_VIEW_BACK_STD:
      if (engine) {
        engine->setupColorBkStd();
        redrawViews();
      }
      return true;
    case ID_3D_WORLD_ROTATION:
    case ID_3D_WORLD_TRANSLATION:
    case ID_3D_CAMERA:
    case ID_3D_LIGHTS:
    case ID_3D_MATERIALS:
    case ID_3D_AMBIENT:
    case ID_3D_CULL:
      // One test guards all the engine commands of this group, so the calls below need none of
      // their own.
      if (!engine) return true;
      if (id == ID_3D_WORLD_ROTATION) engine->setupWorldRotate(&measuredView);
      if (id == ID_3D_WORLD_TRANSLATION) engine->setupWorldTranslate(&measuredView);
      if (id == ID_3D_CAMERA) engine->setupCamera(&measuredView);
      if (id == ID_3D_LIGHTS) engine->setupLightParam(&measuredView);
      if (id == ID_3D_MATERIALS) {
        engine->m_material.setUpMaterial(&measuredView);
        // The dialog edits the engine's stored material; handing it back applies the edited values
        // before the redraw.
        engine->setMaterial(&engine->m_material);
      }
      if (id == ID_3D_AMBIENT) engine->setupRS_GAmbientLightW(&measuredView);
      if (id == ID_3D_CULL) engine->toggleCullMode();
      redrawViews();
      return true;
    case ID_SET_FORWARD:
      if (scan) scan->showDlgForwardSettings();
      return true;
    case ID_SET_INVERSE:
      if (scan) scan->showDlgInverseSettings();
      return true;
    case ID_SET_CONTOUR_MAP: showMapSettings(); return true;
    case ID_SET_AUTOFIT_MEASURED:
      if (data) {
        measuredView.autofitColor2MeasureData(data);
        // Only the measured map's colours have changed, so the other two are not repainted.
        measuredView.Invalidate(FALSE);
      }
      return true;
    case ID_SET_AUTOFIT_COMPUTED:
      computedView.autofitComputed(scan);
      if (computedView.GetSafeHwnd()) computedView.Invalidate(FALSE);
      return true;
    case ID_SET_AUTOFIT_DIFFERENCE:
      differenceView.autofitDifference(scan, data);
      if (differenceView.GetSafeHwnd()) differenceView.Invalidate(FALSE);
      return true;
    default: return false;
  }
}

BOOL CDlgMagneticModeling::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The high word is 0 for menu commands and for button clicks, while accelerators carry 1 and
  // most control notifications another code. Those, and ids runCommand does not know, go to the
  // base class.
  if (HIWORD(wParam) == 0 && runCommand(LOWORD(wParam))) return TRUE;
  return CDialogEx::OnCommand(wParam, lParam);
}

// Hiding in place of the base call keeps the window, its views and the engine, so the next
// ShowWindow brings back the same maps. OnCancel does the same.
void CDlgMagneticModeling::OnOK() { ShowWindow(SW_HIDE); }
void CDlgMagneticModeling::OnCancel() { ShowWindow(SW_HIDE); }

// Keys are offered to the measured view before the base class, whose dialog key handling would
// turn Escape into a cancel and hide the window.
BOOL CDlgMagneticModeling::PreTranslateMessage(MSG* pMsg) {
  if (pMsg && pMsg->message == WM_KEYDOWN) {
    // The measured view resets its arc ball on Escape (consumed: the window stays open) and turns
    // the world on other keys in mode 301.
    const int consumed = measuredView.preTranslateMessage(pMsg);
    // In mode 301 a key may turn the world without being consumed, so any key in that mode causes
    // a redraw.
    if (consumed || mouseMode == 301) redrawViews();
    if (consumed) return TRUE;
  }
  return CDialogEx::PreTranslateMessage(pMsg);
}

// Takes a point in client coordinates, so each view's screen rectangle is converted before the
// test. PtInRect leaves out the right and bottom edges, so a point on the border of two touching
// views counts for one of them only.
bool CDlgMagneticModeling::onView(CPoint point) const {
  for (const CStaticModelDxQv* v : {&measuredView, &computedView, &differenceView}) {
    if (!v->GetSafeHwnd()) continue;
    CRect rect;
    v->GetWindowRect(&rect);
    ScreenToClient(&rect);
    if (rect.PtInRect(point)) return true;
  }
  return false;
}

void CDlgMagneticModeling::OnLButtonDown(UINT, CPoint point) {
  mousePoint = point;
  // The capture marks a drag that began on a map, and it keeps the mouse messages coming when the
  // pointer leaves the window.
  if (onView(point)) SetCapture();
}

void CDlgMagneticModeling::OnLButtonUp(UINT, CPoint) {
  // Releases the capture only if this window has it, so that of another window is left alone.
  if (GetCapture() == this) ReleaseCapture();
}

void CDlgMagneticModeling::dragTo(CPoint point) {
  if (mouseMode == 301 || mouseMode == 302 || mouseMode == 407) {
    // The measured view owns the engine and holds the scan's dataset for the size step.
    measuredView.m_iMouseMode = INT32(mouseMode);
    // Without a scan the view keeps the dataset it already had.
    measuredView.m_pMEGData = scan ? scan->megData : measuredView.m_pMEGData;
    // The view works out its step from the last point to the new one, so the last point must be
    // set before the call.
    measuredView.m_ptMouseLast = mousePoint;
    if (measuredView.mouseMoveSns(point)) redrawViews();
  }
  // Moves the start of the next step forward. A drag from x = 10 over 14 to 20 gives steps of 4
  // and 6; without this line the second would be 10 and the motion would add up wrongly.
  mousePoint = point;
}

void CDlgMagneticModeling::OnMouseMove(UINT, CPoint point) {
  // Having the capture is the sign of a drag, so no separate flag is kept and plain mouse movement
  // is ignored.
  if (GetCapture() != this) return;
  dragTo(point);
}

BOOL CDlgMagneticModeling::OnMouseWheel(UINT flags, short delta, CPoint point) {
  if (mouseMode != 301 && mouseMode != 302) return FALSE;
  if (!measuredView.GetSafeHwnd()) return FALSE;
  CRect rect;
  measuredView.GetWindowRect(&rect);
  // Wheel messages give the point in screen coordinates, unlike the button and move messages, so
  // it is compared with the window rectangle without conversion.
  if (!rect.PtInRect(point)) return FALSE;
  measuredView.m_iMouseMode = INT32(mouseMode);
  if (measuredView.mouseWheelSns(flags, delta, point)) {
    if (measuredView.m_pM3D) measuredView.m_pM3D->setVPCamera(nullptr);
    redrawViews();
  }
  // Over the measured view the wheel counts as handled even if the step changed nothing.
  return TRUE;
}

void CDlgMagneticModeling::layoutViews(int cx, int cy) {
  CStaticModelDxQv* views[3] = {&measuredView, &computedView, &differenceView};
  // WM_SIZE can arrive while the dialog is being created, before the views are attached. The
  // layout then waits for the call in OnInitDialog.
  for (CStaticModelDxQv* v : views)
    if (!v->GetSafeHwnd()) return;
  // Whole-number division: a width of 430 gives 143 for each view, placed at 0, 143 and 286, with
  // one pixel left over on the right.
  const int w = cx / 3;
  for (int k = 0; k < 3; ++k) {
    CRect rect;
    views[k]->GetWindowRect(&rect);
    ScreenToClient(&rect);
    // The top edge stays where it was and 10 pixels remain free below: with a height of 162 and a
    // top of 7 the view becomes 145 high.
    views[k]->MoveWindow(k * w, rect.top, w, cy - 10 - rect.top);
  }
}

void CDlgMagneticModeling::OnSize(UINT type, int cx, int cy) {
  CDialogEx::OnSize(type, cx, cy);
  layoutViews(cx, cy);
}


// Runs before the base class destroys its views, so the settings dialog, which points to them, is
// gone first. Its window is destroyed before the object that belongs to it.
CDlgMagneticModelingqv::~CDlgMagneticModelingqv() {
  if (mapSettingsDlg && mapSettingsDlg->GetSafeHwnd()) mapSettingsDlg->DestroyWindow();
  delete mapSettingsDlg;
  mapSettingsDlg = nullptr;
}

// The settings dialog is made on the first call and reused afterwards; this object owns it and
// deletes it in the destructor.
void CDlgMagneticModelingqv::showMapSettings() {
  if (!mapSettingsDlg) {
    mapSettingsDlg = new CDlgModelMapSettings;
    mapSettingsDlg->Create(IDD_DLG_MODEL_MAP_SETTINGS, nullptr);
  }
  // The pointers are set again on each call, because the scan may have been replaced since the
  // last one. They come after Create, so the dialog cannot count on them while its window is being
  // made.
  mapSettingsDlg->owner = this;
  mapSettingsDlg->scan = scan;
  mapSettingsDlg->measuredView = &measuredView;
  mapSettingsDlg->computedView = &computedView;
  mapSettingsDlg->differenceView = &differenceView;
  mapSettingsDlg->ShowWindow(SW_SHOW);
  // Comes last, when the scan and the views it may read from have been set.
  mapSettingsDlg->loadSettings();
}
