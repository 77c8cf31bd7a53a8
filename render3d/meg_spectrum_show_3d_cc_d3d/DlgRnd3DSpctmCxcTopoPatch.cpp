// The "Spectral CxC 3D Contourmap" window: its template, the exchange of its fields with the
// topography control and the dataset, the display-parameter dialog, the animation of the patch
// window and the reset of the scene.
#include "render3d/meg_spectrum_show_3d_cc_d3d/DlgRnd3DSpctmCxcTopoPatch.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Cursor.h"
#include "afxui/DataExchange.h"
#include "afxui/MessageMap.h"
#include "afxui/MouseInput.h"
#include "dataset/megdata/MEGDataqv.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/CxcTopoWindowInput.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/DlgSpctmCxCRnd3DStdSet.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/MEGSpctmCxC3DRnd.h"
#include "render3d/meg_spectrum_show_3d_d3d/SpctmDlgCombo.h"
#include "render3d/meg_spectrum_show_3d_d3d/StatContourMapSpctm3D.h"

using afxui::Control;
using D = CDlgRnd3DSpctmCxcTopoPatch;
namespace W = cxctopownd;

namespace {

constexpr UINT kIcon = 3982;

afxui::DialogTemplate patchTemplate() {
  W::registerMenu();
  std::vector<afxui::DialogControl> rows;
  rows.push_back({D::IDC_CONTROL, Control::Text, "", 7, 7, 330, 286, SS_NOTIFY});
  const int x = 345;
  rows.push_back({D::IDC_DATA_PART, Control::DropDownList, "", x, 7, 100, 60, WS_VSCROLL | WS_TABSTOP});
  rows.push_back({D::IDC_SENSOR, Control::DropDownList, "", x, 23, 100, 120, WS_VSCROLL | WS_TABSTOP});
  const struct {
    int id;
    const char* label;
  } edits[] = {{D::IDC_WIDTH, "Time (Wide)"}, {D::IDC_HEIGHT, "Freq (Hight)"}, {D::IDC_STEP_X, "Step X"},
               {D::IDC_STEP_Y, "Step Y"},     {D::IDC_SPEED, "Speed"}};
  for (int i = 0; i < 5; ++i) {
    rows.push_back({IDC_STATIC, Control::Text, edits[i].label, x, 42 + 16 * i, 50, 8});
    rows.push_back({edits[i].id, Control::Edit, "", x + 52, 40 + 16 * i, 48, 13, ES_AUTOHSCROLL | WS_TABSTOP});
  }
  const struct {
    int id;
    const char* text;
  } checks[] = {{D::IDC_AUTOFIT_COLOUR, "Autofit Color"}, {D::IDC_AUTOFIT_PLACE, "Autofit  Place"},
                {D::IDC_SENSORS, "Sensors"},            {D::IDC_SENSOR_COLOUR, "Sensor Color"},
                {D::IDC_CONTOURMAP, "Contourmap"},      {D::IDC_CONTOUR_COLOUR, "Contour Color"},
                {D::IDC_MARK_SELECT, "Mark Select"}};
  for (int i = 0; i < 7; ++i)
    rows.push_back({checks[i].id, Control::CheckBox, checks[i].text, x, 124 + 13 * i, 100, 10, WS_TABSTOP});
  const struct {
    int id;
    const char* text;
  } buttons[] = {{D::IDC_APPLY, "Apply"}, {D::IDC_UPDATE, "Update"},      {D::IDC_SETTINGS, "Settings"},
                 {D::IDC_RESET, "Reset"}, {D::IDC_ANIMATE, "Animate..."}, {D::IDC_MOVE, "Move"}};
  for (int i = 0; i < 6; ++i)
    rows.push_back({buttons[i].id, buttons[i].id == D::IDC_APPLY ? Control::DefPushButton : Control::PushButton,
                    buttons[i].text, x + (i % 2) * 52, 219 + (i / 2) * 18, 48, 14});
  return {.id = IDD_DLG_RND3D_SPCTM_CXC_TOPOPATCH,
          .caption = "Spectral CxC 3D Contourmap",
          .cx = 452,
          .cy = 300,
          .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
          .controls = rows,
          .menu = W::kMenuId};
}

const afxui::DialogTemplateRegistration registerPatchDialog(patchTemplate());

}  // namespace

CDlgRnd3DSpctmCxcTopoPatch::CDlgRnd3DSpctmCxcTopoPatch() = default;

CDlgRnd3DSpctmCxcTopoPatch::~CDlgRnd3DSpctmCxcTopoPatch() {
  if (GetSafeHwnd() && timerId) KillTimer(kAnimationTimer);
  stdSetDlg = nullptr;
}

BOOL CDlgRnd3DSpctmCxcTopoPatch::Create(UINT id, CWnd* parent) { return CDialog::Create(id, parent); }

CString CDlgRnd3DSpctmCxcTopoPatch::titleOfWindow(int window) {
  switch (window) {
    case 0: return "Spectral CxC 3D TopoPatch: Active  time window";
    case 1: return "Spectral CxC 3D TopoPatch: Control time window";
    case 2: return "Spectral CxC 3D TopoPatch: Mix of Active/Control time windows";
    default: return "Spectral CxC 3D TopoPatch:Unknown spectral class";
  }
}

void CDlgRnd3DSpctmCxcTopoPatch::redraw() { W::redraw(m_ctrl3D); }

void CDlgRnd3DSpctmCxcTopoPatch::showFields() {
  if (!GetSafeHwnd()) return;
  m_bInitialising = true;
  UpdateData(FALSE);
  m_bInitialising = false;
}

bool CDlgRnd3DSpctmCxcTopoPatch::takeFields() { return !GetSafeHwnd() || UpdateData(TRUE); }

void CDlgRnd3DSpctmCxcTopoPatch::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_CONTROL, m_ctrl3D);
  DDX_Control(pDX, IDC_DATA_PART, m_comboPart);
  DDX_Control(pDX, IDC_SENSOR, m_comboSensor);
  DDX_Control(pDX, IDC_ANIMATE, m_btnAnimate);
  DDX_Check(pDX, IDC_AUTOFIT_COLOUR, autofitColor);
  DDX_Check(pDX, IDC_AUTOFIT_PLACE, autofitPlace);
  DDX_Check(pDX, IDC_SENSORS, sensors);
  DDX_Check(pDX, IDC_SENSOR_COLOUR, sensorColor);
  DDX_Check(pDX, IDC_CONTOURMAP, contourmap);
  DDX_Check(pDX, IDC_CONTOUR_COLOUR, contourColor);
  DDX_Check(pDX, IDC_MARK_SELECT, markSelect);
  DDX_Text(pDX, IDC_SPEED, speedMs);
  if (m_ctrl3D.GetSafeHwnd()) {
    long long w = m_ctrl3D.patchTimeWidth, h = m_ctrl3D.patchFreqHeight;
    long long sx = m_ctrl3D.stepX, sy = m_ctrl3D.stepY;
    DDX_Text(pDX, IDC_WIDTH, w);
    DDX_Text(pDX, IDC_HEIGHT, h);
    DDX_Text(pDX, IDC_STEP_X, sx);
    DDX_Text(pDX, IDC_STEP_Y, sy);
    m_ctrl3D.patchTimeWidth = w, m_ctrl3D.patchFreqHeight = h;
    m_ctrl3D.stepX = sx, m_ctrl3D.stepY = sy;
  }
}

BOOL CDlgRnd3DSpctmCxcTopoPatch::OnInitDialog() {
  m_bInitialising = true;
  CDialogEx::OnInitDialog();
  SetIcon(afxui::loadIcon(kIcon), TRUE);
  m_ctrl3D.m_pWndOwner = this;
  W::fillPartBox(m_comboPart, dataPart);
  m_bInitialising = false;
  return TRUE;
}

bool CDlgRnd3DSpctmCxcTopoPatch::hasWindowData() {
  return m_ctrl3D.updateMEGData() && W::windowData(m_ctrl3D, timeWindow);
}

int CDlgRnd3DSpctmCxcTopoPatch::initTimeWindow() {
  timeWindow = m_ctrl3D.timeWindow;
  dataPart = m_ctrl3D.dataPart;
  if (m_comboPart.GetSafeHwnd()) m_comboPart.SetCurSel(dataPart);
  autofitColor = m_ctrl3D.m_iAutofitColor;
  autofitPlace = m_ctrl3D.m_iAutofitPlace;
  sensors = m_ctrl3D.showSensors;
  sensorColor = m_ctrl3D.sensorColor;
  contourmap = m_ctrl3D.m_iShowSurface;
  contourColor = m_ctrl3D.m_iColorSurface;
  markSelect = m_ctrl3D.m_iShowMegSelMark;
  title = titleOfWindow(timeWindow);
  if (GetSafeHwnd()) SetWindowText(title);
  W::fillSensorBox(m_comboSensor, m_ctrl3D);
  if (firstRefresh) {
    firstRefresh = 0;
    m_ctrl3D.autofitColour();
  }
  const int result = hasWindowData() ? 1 : 0;
  showFields();
  return result;
}

int CDlgRnd3DSpctmCxcTopoPatch::applySettings() {
  if (!takeFields()) return 0;
  m_ctrl3D.timeWindow = timeWindow;
  m_ctrl3D.dataPart = dataPart;
  if (m_ctrl3D.updateMEGData() && m_ctrl3D.m_pMEGData) {
    CDatasetDisplay d = m_ctrl3D.m_pMEGData->getDisplaySettings();
    d.sensors.showSensors = sensors;
    m_ctrl3D.m_pMEGData->setDisplaySettings(d);
  }
  m_ctrl3D.m_iAutofitColor = autofitColor;
  m_ctrl3D.m_iAutofitPlace = autofitPlace;
  m_ctrl3D.showSensors = sensors;
  m_ctrl3D.sensorColor = sensorColor;
  m_ctrl3D.m_iShowSurface = contourmap;
  m_ctrl3D.m_iColorSurface = contourColor;
  m_ctrl3D.m_iShowMegSelMark = markSelect;
  if (m_comboPart.GetSafeHwnd()) m_comboPart.SetCurSel(dataPart);
  return hasWindowData() ? 1 : 0;
}

void CDlgRnd3DSpctmCxcTopoPatch::setDataPart(int part) {
  dataPart = m_ctrl3D.dataPart = part;
  if (m_comboPart.GetSafeHwnd()) m_comboPart.SetCurSel(part);
}

void CDlgRnd3DSpctmCxcTopoPatch::animationStep() {
  CMEGSpctmCxC3DRndqv* rnd = m_ctrl3D.renderer;
  const bool stepped =
      IsWindowVisible() && rnd && rnd->animateSpctm(m_ctrl3D.stepX, m_ctrl3D.stepY, m_ctrl3D.timeWindow);
  if (stepped) {
    if (m_ctrl3D.m_iAutofitColor) m_ctrl3D.autofitColour();
    redraw();
  }
  W::animationTicked(*this, m_btnAnimate, animating, timerId, stepped);
}

void CDlgRnd3DSpctmCxcTopoPatch::toggleAnimation() {
  if (!takeFields()) return;
  W::toggleAnimation(*this, m_btnAnimate, animating, timerId, speedMs);
  showFields();
}

// The display-parameter dialog, when known, takes the control's list, renderer, time window and
// data part with its boxes on them.
void CDlgRnd3DSpctmCxcTopoPatch::bindParameterDialog() {
  CDlgSpctmCxCRnd3DStdSet* dlg = stdSetDlg;
  dlg->setDataList(m_ctrl3D.m_pArrayMEData);
  dlg->setRenderer(m_ctrl3D.renderer);
  dlg->m_nTimeWindow = timeWindow;
  dlg->m_nDataPart = dataPart;
  if (!dlg->GetSafeHwnd()) return;
  if (CComboBox* box = spctmdlg::comboOf(*dlg, CDlgSpctmCxCRnd3DStdSet::IDC_WINDOW)) box->SetCurSel(timeWindow);
  if (CComboBox* box = spctmdlg::comboOf(*dlg, CDlgSpctmCxCRnd3DStdSet::IDC_PART)) box->SetCurSel(dataPart);
}

void CDlgRnd3DSpctmCxcTopoPatch::autofitColourButton() {
  if (!takeFields() || !autofitColor) return;
  if (stdSetDlg) {
    bindParameterDialog();
    if (stdSetDlg->GetSafeHwnd())
      stdSetDlg->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgSpctmCxCRnd3DStdSet::IDC_FIT_TRIAL, BN_CLICKED), 0);
    return;
  }
  W::autofitRowRange(m_ctrl3D, timeWindow, dataPart);
}

void CDlgRnd3DSpctmCxcTopoPatch::showSettings() {
  if (!stdSetDlg) return;
  bindParameterDialog();
  if (!stdSetDlg->GetSafeHwnd()) return;
  stdSetDlg->ShowWindow(SW_SHOWNORMAL);
  stdSetDlg->loadSettings();
  stdSetDlg->SetForegroundWindow();
}

void CDlgRnd3DSpctmCxcTopoPatch::resetView() {
  CWaitCursor wait;
  if (m_ctrl3D.renderer) m_ctrl3D.renderer->m_nSelectTime = m_ctrl3D.renderer->m_nSelectFreq = 0;
  W::resetScene(*this, m_ctrl3D);
}

BOOL CDlgRnd3DSpctmCxcTopoPatch::PreTranslateMessage(MSG* message) {
  if (!message) return FALSE;
  // The control sees keys first, unless they are typed into an edit or it has them already.
  bool inEdit = false;
  for (int id : {int(IDC_WIDTH), int(IDC_HEIGHT), int(IDC_STEP_X), int(IDC_STEP_Y), int(IDC_SPEED)}) {
    CWnd* edit = GetDlgItem(id);
    inEdit = inEdit || (edit && edit->GetSafeHwnd() == message->hwnd);
  }
  if (!inEdit && message->hwnd != m_ctrl3D.GetSafeHwnd() && m_ctrl3D.PreTranslateMessage(message)) return TRUE;
  return CDialogEx::PreTranslateMessage(message);
}

void CDlgRnd3DSpctmCxcTopoPatch::OnOK() {
  applySettings();
  ShowWindow(SW_HIDE);
}

void CDlgRnd3DSpctmCxcTopoPatch::OnCancel() { ShowWindow(SW_HIDE); }

void CDlgRnd3DSpctmCxcTopoPatch::OnTimer(UINT_PTR id) {
  if (id == kAnimationTimer) animationStep();
}

void CDlgRnd3DSpctmCxcTopoPatch::OnSize(UINT type, int cx, int cy) {
  CDialogEx::OnSize(type, cx, cy);
  W::fitControl(*this, m_ctrl3D, cx, cy);
}

void CDlgRnd3DSpctmCxcTopoPatch::OnMouseMove(UINT, CPoint point) { W::mouseMove(*this, m_ctrl3D, point, lastPoint); }
void CDlgRnd3DSpctmCxcTopoPatch::OnLButtonDown(UINT, CPoint point) {
  W::leftButtonDown(*this, m_ctrl3D, point, lastPoint);
}
void CDlgRnd3DSpctmCxcTopoPatch::OnLButtonUp(UINT, CPoint point) { W::leftButtonUp(*this, m_ctrl3D, point, lastPoint); }
BOOL CDlgRnd3DSpctmCxcTopoPatch::OnMouseWheel(UINT flags, short delta, CPoint point) {
  return W::mouseWheel(*this, m_ctrl3D, flags, delta, point, lastPoint);
}
BOOL CDlgRnd3DSpctmCxcTopoPatch::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  return W::setCursor(m_ctrl3D, wnd, hitTest, message) || CDialogEx::OnSetCursor(wnd, hitTest, message);
}

void CDlgRnd3DSpctmCxcTopoPatch::OnSelchangePart() {
  const int part = m_comboPart.GetCurSel();
  if (part < 0) return;
  dataPart = m_ctrl3D.dataPart = part;
  redraw();
}

void CDlgRnd3DSpctmCxcTopoPatch::OnEditChange() {
  if (m_bInitialising) return;
  applySettings();
}

void CDlgRnd3DSpctmCxcTopoPatch::OnApply() {
  applySettings();
  redraw();
}

void CDlgRnd3DSpctmCxcTopoPatch::OnSensors() {
  if (!takeFields()) return;
  m_ctrl3D.showSensors = sensors;
  redraw();
}

void CDlgRnd3DSpctmCxcTopoPatch::OnContourmap() {
  applySettings();
  m_ctrl3D.triMegSnsFan11initx(nullptr);
  redraw();
}

void CDlgRnd3DSpctmCxcTopoPatch::OnUpdateButton() { initTimeWindow(); }
void CDlgRnd3DSpctmCxcTopoPatch::OnMove() { m_ctrl3D.m_iMouseMode = kSpctmMoveMouseMode; }
void CDlgRnd3DSpctmCxcTopoPatch::OnViewCommand(UINT id) { W::viewCommand(m_ctrl3D, id); }

BEGIN_MESSAGE_MAP(CDlgRnd3DSpctmCxcTopoPatch, CDialogEx)
  ON_WM_TIMER()
  ON_WM_SIZE()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEWHEEL()
  ON_WM_SETCURSOR()
  ON_CBN_SELCHANGE(IDC_DATA_PART, &CDlgRnd3DSpctmCxcTopoPatch::OnSelchangePart)
  ON_EN_CHANGE(IDC_WIDTH, &CDlgRnd3DSpctmCxcTopoPatch::OnEditChange)
  ON_EN_CHANGE(IDC_HEIGHT, &CDlgRnd3DSpctmCxcTopoPatch::OnEditChange)
  ON_EN_CHANGE(IDC_STEP_X, &CDlgRnd3DSpctmCxcTopoPatch::OnEditChange)
  ON_EN_CHANGE(IDC_STEP_Y, &CDlgRnd3DSpctmCxcTopoPatch::OnEditChange)
  ON_EN_CHANGE(IDC_SPEED, &CDlgRnd3DSpctmCxcTopoPatch::OnEditChange)
  ON_BN_CLICKED(IDC_APPLY, &CDlgRnd3DSpctmCxcTopoPatch::OnApply)
  ON_BN_CLICKED(IDC_AUTOFIT_COLOUR, &CDlgRnd3DSpctmCxcTopoPatch::autofitColourButton)
  ON_BN_CLICKED(IDC_AUTOFIT_PLACE, &CDlgRnd3DSpctmCxcTopoPatch::OnApply)
  ON_BN_CLICKED(IDC_SENSOR_COLOUR, &CDlgRnd3DSpctmCxcTopoPatch::OnApply)
  ON_BN_CLICKED(IDC_MARK_SELECT, &CDlgRnd3DSpctmCxcTopoPatch::OnApply)
  ON_BN_CLICKED(IDC_SENSORS, &CDlgRnd3DSpctmCxcTopoPatch::OnSensors)
  ON_BN_CLICKED(IDC_CONTOURMAP, &CDlgRnd3DSpctmCxcTopoPatch::OnContourmap)
  ON_BN_CLICKED(IDC_CONTOUR_COLOUR, &CDlgRnd3DSpctmCxcTopoPatch::OnContourmap)
  ON_BN_CLICKED(IDC_UPDATE, &CDlgRnd3DSpctmCxcTopoPatch::OnUpdateButton)
  ON_BN_CLICKED(IDC_SETTINGS, &CDlgRnd3DSpctmCxcTopoPatch::showSettings)
  ON_BN_CLICKED(IDC_RESET, &CDlgRnd3DSpctmCxcTopoPatch::resetView)
  ON_BN_CLICKED(IDC_ANIMATE, &CDlgRnd3DSpctmCxcTopoPatch::toggleAnimation)
  ON_BN_CLICKED(IDC_MOVE, &CDlgRnd3DSpctmCxcTopoPatch::OnMove)
  ON_COMMAND_RANGE(W::ID_VIEW_ZOOM, W::ID_VIEW_NORMAL, &CDlgRnd3DSpctmCxcTopoPatch::OnViewCommand)
  ON_COMMAND_RANGE(W::ID_VIEW_PICK, W::ID_VIEW_PICK, &CDlgRnd3DSpctmCxcTopoPatch::OnViewCommand)
  ON_COMMAND_RANGE(W::ID_LINE_WIDTH, W::ID_SHOW_INFORMATION, &CDlgRnd3DSpctmCxcTopoPatch::OnViewCommand)
END_MESSAGE_MAP()
