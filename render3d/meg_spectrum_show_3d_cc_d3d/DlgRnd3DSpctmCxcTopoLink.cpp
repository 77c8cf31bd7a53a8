// The "Spectral CxC 3D TopoLink" window: its template, the exchange of its fields with the
// topography control and the cross-channel data's selection, the threshold fitted to a share of
// the largest magnitude, the selection steps and their animation, and the reset of the scene.
#include "render3d/meg_spectrum_show_3d_cc_d3d/DlgRnd3DSpctmCxcTopoLink.h"

#include "afxui/CommonDialogs.h"
#include "afxui/Cursor.h"
#include "afxui/DataExchange.h"
#include "afxui/MessageMap.h"
#include "afxui/MouseInput.h"
#include "analysis/spectrum_cc/SpctmTrlCCData.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/CxcTopoWindowInput.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/MEGSpctmCxC3DRnd.h"

#include <algorithm>
#include <cmath>

using afxui::Control;
using D = CDlgRnd3DSpctmCxcTopoLink;
namespace W = cxctopownd;

namespace {

constexpr UINT kIcon = 2000;

struct Row {
  int id;
  const char* text;
};

afxui::DialogTemplate linkTemplate() {
  W::registerMenu();
  std::vector<afxui::DialogControl> rows;
  rows.push_back({D::IDC_CONTROL, Control::Text, "", 7, 7, 330, 286, SS_NOTIFY});
  const int x = 345;
  rows.push_back({D::IDC_DATA_PART, Control::DropDownList, "", x, 7, 100, 60, WS_VSCROLL | WS_TABSTOP});
  rows.push_back({D::IDC_SENSOR, Control::DropDownList, "", x, 23, 100, 120, WS_VSCROLL | WS_TABSTOP});
  const Row edits[] = {{D::IDC_SPEED, "Speed"}, {D::IDC_MAX_LINKS, "Max Link"}, {D::IDC_THRESHOLD, "Threshold"},
                       {D::IDC_TOP_PERCENT, "Top (%)"}};
  for (int i = 0; i < 4; ++i) {
    rows.push_back({IDC_STATIC, Control::Text, edits[i].text, x, 42 + 16 * i, 50, 8});
    rows.push_back({edits[i].id, Control::Edit, "", x + 52, 40 + 16 * i, 48, 13, ES_AUTOHSCROLL | WS_TABSTOP});
  }
  const Row pairs[] = {{D::IDC_TIME0, "Time"}, {D::IDC_FREQ0, "Freq"}};
  for (int i = 0; i < 2; ++i) {
    rows.push_back({IDC_STATIC, Control::Text, pairs[i].text, x, 106 + 16 * i, 24, 8});
    rows.push_back({pairs[i].id, Control::Edit, "", x + 26, 104 + 16 * i, 36, 13, ES_AUTOHSCROLL | WS_TABSTOP});
    rows.push_back({pairs[i].id + 1, Control::Edit, "", x + 64, 104 + 16 * i, 36, 13, ES_AUTOHSCROLL | WS_TABSTOP});
  }
  const Row checks[] = {{D::IDC_AUTOFIT_COLOUR, "Autofit Color"}, {D::IDC_AUTOFIT_PLACE, "Autofit  Place"},
                        {D::IDC_SENSORS, "Sensors"},            {D::IDC_SENSOR_COLOUR, "Sensor Color"},
                        {D::IDC_MARK_SELECT, "Mark Select"},    {D::IDC_SHOW_LINKS, "Show Link..."},
                        {D::IDC_LINK_COLOUR, "Link Color..."},  {D::IDC_SHOW_INFO, "Show Info..."}};
  for (int i = 0; i < 8; ++i)
    rows.push_back({checks[i].id, Control::CheckBox, checks[i].text, x, 138 + 11 * i, 100, 10, WS_TABSTOP});
  const Row buttons[] = {{D::IDC_APPLY, "Apply"},        {D::IDC_UPDATE, "Update"},      {D::IDC_FIT_TOP, "Fit Top"},
                         {D::IDC_RESET, "Reset"},        {D::IDC_STEP_TIME, ">>Time"},   {D::IDC_STEP_FREQ, ">>Freq"},
                         {D::IDC_ANIMATE, "Animate..."}};
  for (int i = 0; i < 7; ++i)
    rows.push_back({buttons[i].id, buttons[i].id == D::IDC_APPLY ? Control::DefPushButton : Control::PushButton,
                    buttons[i].text, x + (i % 2) * 52, 228 + (i / 2) * 16, 48, 14});
  return {.id = IDD_DLG_RND3D_SPCTM_CXC_TOPOLINK,
          .caption = "Spectral CxC 3D TopoLink",
          .cx = 452,
          .cy = 300,
          .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
          .controls = rows,
          .menu = W::kMenuId};
}

const afxui::DialogTemplateRegistration registerLinkDialog(linkTemplate());

void exchangeInt64(CDataExchange* pDX, int id, int64_t& value) {
  long long v = value;
  DDX_Text(pDX, id, v);
  value = v;
}

}  // namespace

CDlgRnd3DSpctmCxcTopoLink::CDlgRnd3DSpctmCxcTopoLink() = default;

CDlgRnd3DSpctmCxcTopoLink::~CDlgRnd3DSpctmCxcTopoLink() {
  if (GetSafeHwnd() && timerId) KillTimer(kAnimationTimer);
}

BOOL CDlgRnd3DSpctmCxcTopoLink::Create(UINT id, CWnd* parent) { return CDialog::Create(id, parent); }

CString CDlgRnd3DSpctmCxcTopoLink::titleOfWindow(int window) {
  switch (window) {
    case 0: return "Spectral CxC 3D TopoLink: Active time window";
    case 1: return "Spectral CxC 3D TopoLink: Control time window";
    case 2: return "Spectral CxC 3D TopoLink: Mix of Active/Control time windows";
    default: return "Spectral CxC 3D TopoLink:Unknown time window";
  }
}

void CDlgRnd3DSpctmCxcTopoLink::redraw() { W::redraw(m_ctrl3D); }

void CDlgRnd3DSpctmCxcTopoLink::showFields() {
  if (!GetSafeHwnd()) return;
  m_bInitialising = true;
  UpdateData(FALSE);
  m_bInitialising = false;
}

bool CDlgRnd3DSpctmCxcTopoLink::takeFields() { return !GetSafeHwnd() || UpdateData(TRUE); }

CSpctmTrlCCDataqv* CDlgRnd3DSpctmCxcTopoLink::selectionData() {
  return m_ctrl3D.updateMEGData() ? W::windowData(m_ctrl3D, m_ctrl3D.timeWindow) : nullptr;
}

void CDlgRnd3DSpctmCxcTopoLink::readSelection(CSpctmTrlCCDataqv& data) {
  INT64 t0 = 0, t1 = 0, f0 = 0, f1 = 0;
  data.getTrialSpctmSelectTime(t0, t1);
  data.getTrialSpctmSelectFreq(f0, f1);
  selTime0 = t0, selTime1 = t1, selFreq0 = f0, selFreq1 = f1;
}

void CDlgRnd3DSpctmCxcTopoLink::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_CONTROL, m_ctrl3D);
  DDX_Control(pDX, IDC_DATA_PART, m_comboPart);
  DDX_Control(pDX, IDC_SENSOR, m_comboSensor);
  DDX_Control(pDX, IDC_ANIMATE, m_btnAnimate);
  DDX_Check(pDX, IDC_AUTOFIT_COLOUR, autofitColor);
  DDX_Check(pDX, IDC_AUTOFIT_PLACE, autofitPlace);
  DDX_Check(pDX, IDC_SENSORS, sensors);
  DDX_Check(pDX, IDC_SENSOR_COLOUR, sensorColor);
  DDX_Check(pDX, IDC_MARK_SELECT, markSelect);
  DDX_Check(pDX, IDC_SHOW_LINKS, showLinks);
  DDX_Check(pDX, IDC_LINK_COLOUR, linkColor);
  DDX_Check(pDX, IDC_SHOW_INFO, showInfo);
  DDX_Text(pDX, IDC_SPEED, speedMs);
  exchangeInt64(pDX, IDC_MAX_LINKS, maxLinks);
  DDX_Text(pDX, IDC_THRESHOLD, threshold);
  DDX_Text(pDX, IDC_TOP_PERCENT, topPercent);
  exchangeInt64(pDX, IDC_TIME0, selTime0);
  exchangeInt64(pDX, IDC_TIME1, selTime1);
  exchangeInt64(pDX, IDC_FREQ0, selFreq0);
  exchangeInt64(pDX, IDC_FREQ1, selFreq1);
}

BOOL CDlgRnd3DSpctmCxcTopoLink::OnInitDialog() {
  m_bInitialising = true;
  CDialogEx::OnInitDialog();
  SetIcon(afxui::loadIcon(kIcon), TRUE);
  m_ctrl3D.m_pWndOwner = this;
  W::fillPartBox(m_comboPart, dataPart);
  m_bInitialising = false;
  return TRUE;
}

int CDlgRnd3DSpctmCxcTopoLink::initTimeWindow() {
  if (firstRefresh) {
    firstRefresh = 0;
    m_ctrl3D.autofitColour();
  }
  timeWindow = m_ctrl3D.timeWindow;
  dataPart = m_ctrl3D.dataPart;
  if (m_comboPart.GetSafeHwnd()) m_comboPart.SetCurSel(dataPart);
  title = titleOfWindow(timeWindow);
  if (GetSafeHwnd()) SetWindowText(title);
  W::fillSensorBox(m_comboSensor, m_ctrl3D);
  autofitColor = m_ctrl3D.m_iAutofitColor;
  autofitPlace = m_ctrl3D.m_iAutofitPlace;
  sensors = m_ctrl3D.showSensors;
  sensorColor = m_ctrl3D.sensorColor;
  markSelect = m_ctrl3D.m_iShowMegSelMark;
  showLinks = m_ctrl3D.showLinks;
  linkColor = m_ctrl3D.linkColor;
  maxLinks = m_ctrl3D.maxLinks;
  threshold = m_ctrl3D.linkThreshold;
  const bool bound = m_ctrl3D.updateMEGData() != 0;
  if (CSpctmTrlCCDataqv* data = bound ? W::windowData(m_ctrl3D, timeWindow) : nullptr) readSelection(*data);
  showFields();
  return bound ? 1 : 0;
}

int CDlgRnd3DSpctmCxcTopoLink::applySettings() {
  if (!takeFields()) return 0;
  m_ctrl3D.dataPart = dataPart;
  m_ctrl3D.m_iAutofitColor = autofitColor;
  m_ctrl3D.m_iAutofitPlace = autofitPlace;
  m_ctrl3D.showSensors = sensors;
  m_ctrl3D.sensorColor = sensorColor;
  m_ctrl3D.m_iShowMegSelMark = markSelect;
  m_ctrl3D.showLinks = showLinks;
  m_ctrl3D.linkColor = linkColor;
  m_ctrl3D.linkThreshold = threshold;
  m_ctrl3D.maxLinks = maxLinks;
  m_ctrl3D.timeWindow = timeWindow;
  writeSelection();
  return 1;
}

void CDlgRnd3DSpctmCxcTopoLink::writeSelection() {
  if (CSpctmTrlCCDataqv* data = selectionData()) {
    data->setTrialSpctmSelectTime(selTime0, selTime1);
    data->setTrialSpctmSelectFreq(selFreq0, selFreq1);
  }
}

void CDlgRnd3DSpctmCxcTopoLink::fitThreshold() {
  if (!takeFields()) return;
  CSpctmTrlCCDataqv* data = selectionData();
  if (!data) return;
  double lo = 0, hi = 0;
  data->getSpctmRange4AllChnl(&lo, &hi, 1, dataPart);
  const double m = std::max(std::fabs(lo), std::fabs(hi));
  const double t = std::clamp(topPercent / 100.0 * m, 0.0, m);
  m_ctrl3D.linkThreshold = threshold = t;
  showFields();
  redraw();
}

void CDlgRnd3DSpctmCxcTopoLink::selectionEdited() {
  if (m_bInitialising || !takeFields()) return;
  writeSelection();
  redraw();
}

void CDlgRnd3DSpctmCxcTopoLink::stepSelection(bool time) {
  CSpctmTrlCCDataqv* data = selectionData();
  if (!data) return;
  time ? data->nextSelectT(1, 0) : data->nextSelectF(1, 0);
  readSelection(*data);
  showFields();
  redraw();
}

void CDlgRnd3DSpctmCxcTopoLink::animationStep() {
  bool stepped = false;
  // Fields that do not validate stop the animation instead of showing their message every tick.
  if (IsWindowVisible() && takeFields()) {
    if (CSpctmTrlCCDataqv* data = selectionData()) {
      stepped = data->nextSelectTF(1, 1) != 0;
      readSelection(*data);
      showFields();
    }
  }
  if (stepped) redraw();
  W::animationTicked(*this, m_btnAnimate, animating, timerId, stepped);
}

void CDlgRnd3DSpctmCxcTopoLink::toggleAnimation() {
  if (!takeFields()) return;
  W::toggleAnimation(*this, m_btnAnimate, animating, timerId, speedMs);
  showFields();
}

void CDlgRnd3DSpctmCxcTopoLink::autofitColourButton() {
  if (!takeFields() || !autofitColor) return;
  W::autofitRowRange(m_ctrl3D, timeWindow, dataPart);
}

void CDlgRnd3DSpctmCxcTopoLink::resetView() {
  CWaitCursor wait;
  if (CSpctmTrlCCDataqv* data = selectionData()) {
    data->setTrialSpctmSelectTime(0, 1);
    data->setTrialSpctmSelectFreq(0, 1);
    // The fields follow, or the next "Apply" would put the old selection back.
    readSelection(*data);
    showFields();
  }
  W::resetScene(*this, m_ctrl3D);
}

BOOL CDlgRnd3DSpctmCxcTopoLink::PreTranslateMessage(MSG* message) {
  if (!message) return FALSE;
  // The control sees keys first, unless they are typed into an edit or it has them already.
  bool inEdit = false;
  for (int id : {int(IDC_SPEED), int(IDC_MAX_LINKS), int(IDC_THRESHOLD), int(IDC_TOP_PERCENT), int(IDC_TIME0),
                 int(IDC_TIME1), int(IDC_FREQ0), int(IDC_FREQ1)}) {
    CWnd* edit = GetDlgItem(id);
    inEdit = inEdit || (edit && edit->GetSafeHwnd() == message->hwnd);
  }
  if (!inEdit && message->hwnd != m_ctrl3D.GetSafeHwnd() && m_ctrl3D.PreTranslateMessage(message)) return TRUE;
  return CDialogEx::PreTranslateMessage(message);
}

void CDlgRnd3DSpctmCxcTopoLink::OnOK() {
  applySettings();
  ShowWindow(SW_HIDE);
}

void CDlgRnd3DSpctmCxcTopoLink::OnCancel() { ShowWindow(SW_HIDE); }

void CDlgRnd3DSpctmCxcTopoLink::OnTimer(UINT_PTR id) {
  if (id == kAnimationTimer) animationStep();
}

void CDlgRnd3DSpctmCxcTopoLink::OnSize(UINT type, int cx, int cy) {
  CDialogEx::OnSize(type, cx, cy);
  W::fitControl(*this, m_ctrl3D, cx, cy);
}

void CDlgRnd3DSpctmCxcTopoLink::OnMouseMove(UINT, CPoint point) { W::mouseMove(*this, m_ctrl3D, point, lastPoint); }
void CDlgRnd3DSpctmCxcTopoLink::OnLButtonDown(UINT, CPoint point) {
  W::leftButtonDown(*this, m_ctrl3D, point, lastPoint);
}
void CDlgRnd3DSpctmCxcTopoLink::OnLButtonUp(UINT, CPoint point) { W::leftButtonUp(*this, m_ctrl3D, point, lastPoint); }
BOOL CDlgRnd3DSpctmCxcTopoLink::OnMouseWheel(UINT flags, short delta, CPoint point) {
  return W::mouseWheel(*this, m_ctrl3D, flags, delta, point, lastPoint);
}
BOOL CDlgRnd3DSpctmCxcTopoLink::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  return W::setCursor(m_ctrl3D, wnd, hitTest, message) || CDialogEx::OnSetCursor(wnd, hitTest, message);
}

void CDlgRnd3DSpctmCxcTopoLink::OnSelchangePart() {
  const int part = m_comboPart.GetCurSel();
  if (part < 0) return;
  dataPart = m_ctrl3D.dataPart = part;
  redraw();
}

void CDlgRnd3DSpctmCxcTopoLink::OnSelchangeSensor() {
  const int index = m_comboSensor.GetCurSel();
  CSpctmTrlCCDataqv* data = index < 0 ? nullptr : selectionData();
  if (!data) return;
  data->setActSns(INT64(m_comboSensor.GetItemData(index)));
  redraw();
}

void CDlgRnd3DSpctmCxcTopoLink::OnApply() {
  applySettings();
  redraw();
}

void CDlgRnd3DSpctmCxcTopoLink::OnCheck(UINT id) {
  if (!takeFields()) return;
  switch (id) {
    case IDC_SENSORS: m_ctrl3D.showSensors = sensors; break;
    case IDC_SENSOR_COLOUR: m_ctrl3D.sensorColor = sensorColor; break;
    case IDC_MARK_SELECT: m_ctrl3D.m_iShowMegSelMark = markSelect; break;
    case IDC_SHOW_LINKS: m_ctrl3D.showLinks = showLinks; break;
    case IDC_LINK_COLOUR: m_ctrl3D.linkColor = linkColor; break;
    case IDC_SHOW_INFO: m_ctrl3D.showInfo = showInfo; break;
    default: break;
  }
  redraw();
}

void CDlgRnd3DSpctmCxcTopoLink::OnAutofitPlace() { OnApply(); }

void CDlgRnd3DSpctmCxcTopoLink::OnMaxLinksEdit() {
  if (m_bInitialising || !takeFields()) return;
  m_ctrl3D.maxLinks = maxLinks;
  redraw();
}

void CDlgRnd3DSpctmCxcTopoLink::OnThresholdEdit() {
  if (m_bInitialising || !takeFields()) return;
  m_ctrl3D.linkThreshold = threshold;
  redraw();
}

void CDlgRnd3DSpctmCxcTopoLink::OnTopPercentEdit() {
  if (!m_bInitialising) fitThreshold();
}

void CDlgRnd3DSpctmCxcTopoLink::OnSpeedEdit() {
  if (!m_bInitialising) applySettings();
}

void CDlgRnd3DSpctmCxcTopoLink::OnUpdateButton() { initTimeWindow(); }
void CDlgRnd3DSpctmCxcTopoLink::OnStepTime() { stepSelection(true); }
void CDlgRnd3DSpctmCxcTopoLink::OnStepFreq() { stepSelection(false); }
void CDlgRnd3DSpctmCxcTopoLink::OnViewCommand(UINT id) { W::viewCommand(m_ctrl3D, id); }

BEGIN_MESSAGE_MAP(CDlgRnd3DSpctmCxcTopoLink, CDialogEx)
  ON_WM_TIMER()
  ON_WM_SIZE()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEWHEEL()
  ON_WM_SETCURSOR()
  ON_CBN_SELCHANGE(IDC_DATA_PART, &CDlgRnd3DSpctmCxcTopoLink::OnSelchangePart)
  ON_CBN_SELCHANGE(IDC_SENSOR, &CDlgRnd3DSpctmCxcTopoLink::OnSelchangeSensor)
  ON_EN_CHANGE(IDC_SPEED, &CDlgRnd3DSpctmCxcTopoLink::OnSpeedEdit)
  ON_EN_CHANGE(IDC_MAX_LINKS, &CDlgRnd3DSpctmCxcTopoLink::OnMaxLinksEdit)
  ON_EN_CHANGE(IDC_THRESHOLD, &CDlgRnd3DSpctmCxcTopoLink::OnThresholdEdit)
  ON_EN_CHANGE(IDC_TOP_PERCENT, &CDlgRnd3DSpctmCxcTopoLink::OnTopPercentEdit)
  ON_EN_CHANGE(IDC_TIME0, &CDlgRnd3DSpctmCxcTopoLink::selectionEdited)
  ON_EN_CHANGE(IDC_TIME1, &CDlgRnd3DSpctmCxcTopoLink::selectionEdited)
  ON_EN_CHANGE(IDC_FREQ0, &CDlgRnd3DSpctmCxcTopoLink::selectionEdited)
  ON_EN_CHANGE(IDC_FREQ1, &CDlgRnd3DSpctmCxcTopoLink::selectionEdited)
  ON_BN_CLICKED(IDC_APPLY, &CDlgRnd3DSpctmCxcTopoLink::OnApply)
  ON_BN_CLICKED(IDC_AUTOFIT_COLOUR, &CDlgRnd3DSpctmCxcTopoLink::autofitColourButton)
  ON_BN_CLICKED(IDC_AUTOFIT_PLACE, &CDlgRnd3DSpctmCxcTopoLink::OnAutofitPlace)
  ON_COMMAND_RANGE(IDC_SENSORS, IDC_SENSOR_COLOUR, &CDlgRnd3DSpctmCxcTopoLink::OnCheck)
  ON_COMMAND_RANGE(IDC_MARK_SELECT, IDC_MARK_SELECT, &CDlgRnd3DSpctmCxcTopoLink::OnCheck)
  ON_COMMAND_RANGE(IDC_SHOW_LINKS, IDC_SHOW_INFO, &CDlgRnd3DSpctmCxcTopoLink::OnCheck)
  ON_BN_CLICKED(IDC_FIT_TOP, &CDlgRnd3DSpctmCxcTopoLink::fitThreshold)
  ON_BN_CLICKED(IDC_STEP_TIME, &CDlgRnd3DSpctmCxcTopoLink::OnStepTime)
  ON_BN_CLICKED(IDC_STEP_FREQ, &CDlgRnd3DSpctmCxcTopoLink::OnStepFreq)
  ON_BN_CLICKED(IDC_UPDATE, &CDlgRnd3DSpctmCxcTopoLink::OnUpdateButton)
  ON_BN_CLICKED(IDC_RESET, &CDlgRnd3DSpctmCxcTopoLink::resetView)
  ON_BN_CLICKED(IDC_ANIMATE, &CDlgRnd3DSpctmCxcTopoLink::toggleAnimation)
  ON_COMMAND_RANGE(W::ID_VIEW_ZOOM, W::ID_VIEW_NORMAL, &CDlgRnd3DSpctmCxcTopoLink::OnViewCommand)
  ON_COMMAND_RANGE(W::ID_VIEW_PICK, W::ID_VIEW_PICK, &CDlgRnd3DSpctmCxcTopoLink::OnViewCommand)
  ON_COMMAND_RANGE(W::ID_LINE_WIDTH, W::ID_SHOW_INFORMATION, &CDlgRnd3DSpctmCxcTopoLink::OnViewCommand)
END_MESSAGE_MAP()
