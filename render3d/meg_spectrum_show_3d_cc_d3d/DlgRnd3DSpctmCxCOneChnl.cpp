// The cross-channel one-channel window: its template, data binding, fits and handlers.
#include "render3d/meg_spectrum_show_3d_cc_d3d/DlgRnd3DSpctmCxCOneChnl.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DataExchange.h"
#include "afxui/Keyboard.h"
#include "afxui/MouseInput.h"
#include "analysis/spectrum_cc/MEGSpctmCCDataFace.h"
#include "analysis/spectrum_cc/SpctmTrlCCData.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/DlgSpctmCxCRnd3DStdSet.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/MEGSpctmCxC3DRnd.h"
#include "render3d/meg_spectrum_show_3d_d3d/SpctmDlgCombo.h"
#include "render3d/meg_spectrum_show_3d_d3d/SpctmWndShared.h"

#include <iterator>
#include <utility>

using afxui::Control;
using spctmdlg::comboOf;
using spctmdlg::comboSelection;
using spctmdlg::fillCombo;

namespace {

using D = CDlgRnd3DSpctmCxCOneChnl;

// Builds the template in code, in dialog units. The nine tool buttons are 32 wide with a pitch of
// 34, so the last runs from 277 to 309 and just clears the "Info..." box at 312. A tenth button
// would need a new layout.
afxui::DialogTemplate cxcOneChannelTemplate() {
  std::vector<afxui::DialogControl> rows;
  const struct {
    int id;
    const char* text;
  } tools[] = {{D::IDC_3DMAP, "3D map"},   {D::IDC_SETTING, "setting"},   {D::IDC_NORMAL, "Normal"},
               {D::IDC_MOVE, "Move"},      {D::IDC_ZOOM, "ZOOM"},         {D::IDC_ROTATE, "Rotate"},
               {D::IDC_3DREND, "Drawsetting"}, {D::IDC_MOVE_WAVE, "Move wave"}, {D::IDC_SOURCE, "Source Localization"}};
  for (int i = 0; i < int(std::size(tools)); ++i)
    rows.push_back({tools[i].id, Control::PushButton, tools[i].text, 5 + i * 34, 4, 32, 14});
  rows.push_back({D::IDC_INFO, Control::CheckBox, "Info...", 312, 6, 34, 10, WS_TABSTOP});
  rows.push_back({D::IDC_BAR, Control::CheckBox, "Bar...", 348, 6, 34, 10, WS_TABSTOP});
  // Starts disabled: the time window is set through setTimeWindow, and selectBoxes only displays
  // it here.
  rows.push_back({D::IDC_WINDOW, Control::DropDownList, "", 5, 22, 60, 60, WS_DISABLED});
  rows.push_back({D::IDC_PART, Control::DropDownList, "", 68, 22, 60, 60});
  rows.push_back({D::IDC_STATISTIC, Control::DropDownList, "", 131, 22, 64, 60});
  const struct {
    int id;
    const char* label;
  } edits[] = {{D::IDC_LEFT_RIGHT, "Left-Right"}, {D::IDC_ANT_POST, "Ante-Poste..."}, {D::IDC_RATIO, "Value"}};
  // Each label and edit pair takes 84 units: the first label spans 5 to 49, its edit 50 to 86, and
  // the next label starts at 89.
  for (int i = 0; i < int(std::size(edits)); ++i) {
    rows.push_back({IDC_STATIC, Control::Text, edits[i].label, 5 + i * 84, 40, 44, 8});
    rows.push_back({edits[i].id, Control::Edit, "", 50 + i * 84, 38, 36, 12, ES_AUTOHSCROLL});
  }
  const struct {
    int id;
    const char* text;
  } buttons[] = {{D::IDC_AUTOFIT, "Autofit"}, {D::IDC_REFRESH, "Refresh"}, {D::IDC_UPDATE, "Update"},
                 {D::IDC_RESET, "Reset"}};
  for (int i = 0; i < int(std::size(buttons)); ++i)
    rows.push_back({buttons[i].id, Control::PushButton, buttons[i].text, 200 + i * 45, 22, 42, 14});
  // The control ends at 377 by 256 within the 382 by 262 dialog. These are only starting sizes,
  // since OnSize stretches it afterwards.
  rows.push_back({D::IDC_VIEW, Control::Text, "", 5, 56, 372, 200, SS_NOTIFY});
  return {.id = IDD_DLG_RND3D_SPCTM_CXC_ONECHNL,
          .caption = "Single Spectral  Map 3D",
          .cx = 382,
          .cy = 262,
          .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
          .controls = rows};
}

// Constructed during static initialisation, so the template is registered before a window is
// created from its id.
const afxui::DialogTemplateRegistration registerCxcOneChannel(cxcOneChannelTemplate());

}  // namespace

BEGIN_MESSAGE_MAP(CDlgRnd3DSpctmCxCOneChnl, CDialogEx)
  SPCTM_SURFACE_WINDOW_MESSAGES()
  ON_BN_CLICKED(CDlgRnd3DSpctmCxCOneChnl::IDC_NORMAL, &CDlgRnd3DSpctmCxCOneChnl::OnNormal)
  ON_BN_CLICKED(CDlgRnd3DSpctmCxCOneChnl::IDC_MOVE_WAVE, &CDlgRnd3DSpctmCxCOneChnl::OnMoveWave)
END_MESSAGE_MAP()

CDlgRnd3DSpctmCxCOneChnl::CDlgRnd3DSpctmCxCOneChnl(CWnd* parent) : CDialogEx(IDD, parent) {}

// Only m_view goes with the window. The renderer, list, trial, facade and settings dialog are
// plain pointers that are not deleted here.
CDlgRnd3DSpctmCxCOneChnl::~CDlgRnd3DSpctmCxCOneChnl() = default;

// The three scale edits are bound straight to fields of m_view, so a successful read changes the
// control's scales at once. The check boxes go through info and bar, which the handlers pass on.
void CDlgRnd3DSpctmCxCOneChnl::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_VIEW, m_view);
  DDX_Check(pDX, IDC_INFO, info);
  DDX_Check(pDX, IDC_BAR, bar);
  DDX_Text(pDX, IDC_LEFT_RIGHT, m_view.leftRight);
  DDX_Text(pDX, IDC_ANT_POST, m_view.antePoste);
  DDX_Text(pDX, IDC_RATIO, m_view.valueRatio);
}

BOOL CDlgRnd3DSpctmCxCOneChnl::OnInitDialog() {
  CDialogEx::OnInitDialog();
  SetIcon(afxui::loadIcon(kIcon), TRUE);
  spctmdlg::setButtonIcons(*this, {{IDC_3DMAP, 3982}, {IDC_SETTING, 3984}, {IDC_NORMAL, 3976}, {IDC_MOVE, 3971},
                                   {IDC_ZOOM, 3998}, {IDC_ROTATE, 4014}, {IDC_3DREND, 4022}, {IDC_MOVE_WAVE, 4020},
                                   {IDC_SOURCE, 4021}});
  // Taken after the base class call, so the showValues at the end is what brings the check box in
  // line with the control.
  if (m_view.renderer) bar = m_view.showBar;
  fillCombo(*this, IDC_STATISTIC, {"MEG Sensor", "Trial Mean", "Trial Min", "Trial Max"}, statistic);
  fillCombo(*this, IDC_WINDOW, {"Active", "Control", "Mix Act/Ctl"}, timeWindow);
  fillCombo(*this, IDC_PART, {"Real Data", "Imag Data", "Power/Phase"}, dataPart);
  showValues();
  return TRUE;
}

// Counts as success without a window, so callers can go on with the member values. With one, false
// means that a field could not be read and the caller must stop.
bool CDlgRnd3DSpctmCxCOneChnl::readControls() { return !GetSafeHwnd() || UpdateData(TRUE); }

void CDlgRnd3DSpctmCxCOneChnl::showValues() {
  if (GetSafeHwnd()) UpdateData(FALSE);
}

void CDlgRnd3DSpctmCxCOneChnl::redraw() {
  if (m_view.GetSafeHwnd()) m_view.Invalidate(FALSE);
}

int CDlgRnd3DSpctmCxCOneChnl::refreshData() {
  return spctmwnd::currentTrial(m_pList, m_pData, m_pTrial);
}

const char* CDlgRnd3DSpctmCxCOneChnl::captionOf(int window) {
  switch (window) {
    case 0: return "Spectrogram 3D: Active  time window";
    case 1: return "Spectrogram 3D: Control time window";
    case 2: return "Spectrogram 3D: Mix of Active/Control time windows";
    default: return "Spectrogram 3D: Unknown spectral class";
  }
}

// The text is kept in title even while there is no window to show it.
void CDlgRnd3DSpctmCxCOneChnl::setTitle() {
  title = captionOf(timeWindow);
  if (GetSafeHwnd()) SetWindowText(title);
}

// Selecting by code sends no selection-change notification, so OnSelWindow, OnSelPart and
// OnSelStatistic do not run from here.
void CDlgRnd3DSpctmCxCOneChnl::selectBoxes() {
  if (!GetSafeHwnd()) return;
  const struct {
    int id, at;
  } boxes[] = {{IDC_WINDOW, timeWindow}, {IDC_PART, dataPart}, {IDC_STATISTIC, statistic}};
  for (const auto& b : boxes)
    if (CComboBox* box = comboOf(*this, b.id)) box->SetCurSel(b.at);
}

// The dialog and the control each hold the time window and must agree: autofit uses the dialog's
// copy. The box follows in selectBoxes.
void CDlgRnd3DSpctmCxCOneChnl::setTimeWindow(int window) { timeWindow = m_view.timeWindow = window; }

int CDlgRnd3DSpctmCxCOneChnl::setDataPart(int part) {
  dataPart = m_view.dataPart = part;
  if (GetSafeHwnd())
    if (CComboBox* box = comboOf(*this, IDC_PART)) box->SetCurSel(part);
  return 1;
}

// Copies from the control and renderer into the dialog, the opposite direction to refreshFields.
// Run it again after the control's renderer changes, because the handlers that use m_pRenderer see
// only the copy taken here.
int CDlgRnd3DSpctmCxCOneChnl::refreshFromControl() {
  m_pRenderer = m_view.renderer;
  if (m_pRenderer) {
    info = m_pRenderer->m_bInfoShown;
    bar = m_view.showBar;
    m_view.leftRight = m_pRenderer->m_dTimeScale;
    m_view.antePoste = m_pRenderer->m_dFreqScale;
    m_view.valueRatio = m_pRenderer->m_dHeightScale;
  }
  setTitle();
  selectBoxes();
  // Shown before "Autofit", which takes the fields.
  showValues();
  // The automatic fit happens once per dialog object; the flag is cleared even if autofit returns
  // 0.
  if (firstRefresh) {
    autofit();
    firstRefresh = 0;
  }
  showValues();
  return 1;
}

// Reads the fields first, because showValues later writes them all back and would otherwise
// discard typed values. It then sets the colour limits, the two plane scales and the height scale,
// in the renderer and the control alike.
int CDlgRnd3DSpctmCxCOneChnl::autofit() {
  if (!readControls() || !refreshData()) return 0;
  if (CMEGSpctmCxC3DRndqv* r = m_view.renderer) {
    CSpctmTrlCCDataqv* d = r->getSpctmTrlCCData(timeWindow);
    if (!d) return 0;
    double min = 0, max = 0;
    d->getSpctmRange4OneChnlShowAbs(&min, &max, 1, dataPart, -1, -1, statistic);
    if (max - min <= 0) AfxMessageBox("Spectral data range error!?");
    // Cuts a quarter of the range off both ends, so the colours spread over the middle half. A
    // range of 0 to 8 gives q = 2 and limits of 2 and 6; equal ends give q = 0 and two equal
    // limits.
    const double q = (max - min) * 0.25;
    r->m_dColorHigh = max - q;
    r->m_dColorLow = min + q;
    const CSumCCSpctmDataqv* sum = d->getSumCCSpctmData(dataPart);
    // Without summary points there is nothing to divide by, so the scales stay as they are while
    // the new colour limits still apply.
    if (sum && sum->timePt > 0 && sum->freqPt > 0) {
      CRect client(0, 0, 0, 0);
      if (m_view.GetSafeHwnd()) m_view.GetClientRect(&client);
      const int w = client.Width(), h = client.Height();
      // Shrinks only when there are more points than pixels: 500 pixels for 1000 time points give
      // 0.5. If the points fit, the present scale is kept, including one typed by the user.
      if (w < sum->timePt) m_view.leftRight = double(w) / double(sum->timePt);
      if (h < sum->freqPt) m_view.antePoste = double(h) / double(sum->freqPt);
      // The camera's distance along z serves as the height limit, with 512 standing in when there
      // is no scene or the value is not positive.
      double L = m_view.m_pM3D ? double(m_view.m_pM3D->camera().eye().z) : 0.0;
      if (L <= 0) L = 512.0;
      // A maximum above the limit is scaled to a height of 512: a maximum of 2048 gives 0.25.
      // Smaller maxima leave the height scale alone.
      if (max > L) m_view.valueRatio = 1024.0 / max * 0.5;
      r->m_dTimeScale = m_view.leftRight;
      r->m_dFreqScale = m_view.antePoste;
      r->m_dHeightScale = m_view.valueRatio;
      showValues();
    }
  }
  redraw();
  return 1;
}

// A field that cannot be read ends the call before anything reaches the renderer. The check states
// are stored as 0 or 1.
int CDlgRnd3DSpctmCxCOneChnl::refreshFields() {
  if (!readControls()) return 0;
  if (m_pRenderer) {
    m_pRenderer->m_bInfoShown = static_cast<unsigned char>(info != 0);
    m_view.showBar = static_cast<unsigned char>(bar != 0);
    m_pRenderer->m_dTimeScale = m_view.leftRight;
    m_pRenderer->m_dFreqScale = m_view.antePoste;
    m_pRenderer->m_dHeightScale = m_view.valueRatio;
  }
  setTitle();
  redraw();
  return 1;
}

int CDlgRnd3DSpctmCxCOneChnl::updateSummaries() {
  CWaitCursor wait;
  // The binding is refreshed before the renderer is asked for its data, so the summaries are not
  // computed from an outdated one.
  if (!m_view.updateMEGData() || !m_view.renderer) return 0;
  CMEGSpctmCCDataFaceqv* face = m_view.renderer->getSpctmCCDataFace(false);
  if (!face) return 0;
  face->cmpSumCCSpctmAllClassType4ActSns();
  redraw();
  return 1;
}

// The facade registers the control with the dialog, so that the dialog's repaints reach the
// surface; the same entry is used here, and kept once.
int CDlgRnd3DSpctmCxCOneChnl::openSettings() {
  if (!m_pDlgSet) return 0;
  m_pDlgSet->addControlledWindow(&m_view);
  m_pDlgSet->setRenderer(m_pRenderer);
  m_pDlgSet->setDataList(m_pList);
  // The members are set as well as the boxes below, because selecting a box by code does not
  // notify the settings dialog.
  m_pDlgSet->m_nTimeWindow = timeWindow;
  m_pDlgSet->m_nDataPart = dataPart;
  if (m_pDlgSet->GetSafeHwnd()) {
    for (const auto& [id, at] : {std::pair{int(CDlgSpctmCxCRnd3DStdSet::IDC_WINDOW), timeWindow},
                                 std::pair{int(CDlgSpctmCxCRnd3DStdSet::IDC_PART), dataPart}})
      if (CComboBox* box = comboOf(*m_pDlgSet, id)) box->SetCurSel(at);
    m_pDlgSet->ShowWindow(SW_SHOWNORMAL);
  }
  // Comes after the renderer, list, window and part have been handed over, so that loading can
  // rely on them.
  m_pDlgSet->loadSettings();
  if (m_pDlgSet->GetSafeHwnd()) m_pDlgSet->SetForegroundWindow();
  return 1;
}

// The surface gets keys first. One that it takes never reaches the dialog's own keyboard handling.
BOOL CDlgRnd3DSpctmCxCOneChnl::PreTranslateMessage(MSG* msg) {
  if (spctmwnd::surfaceKey(m_view, msg)) return TRUE;
  return CDialogEx::PreTranslateMessage(msg);
}

void CDlgRnd3DSpctmCxCOneChnl::OnSize(UINT type, int cx, int cy) {
  CDialogEx::OnSize(type, cx, cy);
  // Size messages can arrive before the control is attached in DoDataExchange.
  if (!m_view.GetSafeHwnd()) return;
  CRect at;
  m_view.GetWindowRect(&at);
  ScreenToClient(&at);
  // The control reaches to 10 pixels before the right and bottom edges of the client area.
  const int w = cx - 10 - at.left, h = cy - 10 - at.top;
  // Minimising reports a client size of 0 by 0, which makes both values negative; the control then
  // keeps its last size.
  if (w <= 0 || h <= 0) return;
  m_view.MoveWindow(at.left, at.top, w, h, FALSE);
  redraw();
}

namespace {
// The control's rectangle in dialog coordinates; false without the control.
bool viewRect(CWnd& view, CWnd& dlg, CRect& at) {
  if (!view.GetSafeHwnd()) return false;
  view.GetWindowRect(&at);
  dlg.ScreenToClient(&at);
  return true;
}
}  // namespace

// m_ptMouseLast is in dialog coordinates, while the control's anchor and last point are relative
// to its own corner. With the control at (8, 90), a click at (108, 190) becomes (100, 100).
// Capture is taken only for a press inside the control and marks a drag for OnMouseMove.
void CDlgRnd3DSpctmCxCOneChnl::OnLButtonDown(UINT flags, CPoint point) {
  m_ptMouseLast = point;
  CRect at;
  if (viewRect(m_view, *this, at) && at.PtInRect(point)) {
    SetCapture();
    const CPoint inView(point.x - at.left, point.y - at.top);
    m_view.m_ptAnchor = inView;
    m_view.m_ptMouseLast = inView;
  }
  CDialogEx::OnLButtonDown(flags, point);
}

void CDlgRnd3DSpctmCxCOneChnl::OnMouseMove(UINT flags, CPoint point) {
  CRect at;
  // Without the capture taken in OnLButtonDown this is a plain move, not a drag.
  if (CWnd::GetCapture() == this && viewRect(m_view, *this, at)) {
    CWaitCursor wait;
    m_view.mouseMoveSns(CPoint(point.x - at.left, point.y - at.top));
    // Mode 901 also changes the height, but only while the pointer is over the control and the
    // fields can be read.
    if (m_view.m_iMouseMode == 901 && at.PtInRect(point) && readControls()) {
      m_view.updateMEGData();
      const int dy = point.y - m_ptMouseLast.y;
      // A move of one pixel or none is ignored. Otherwise the direction alone counts: up
      // multiplies by 1.5 and down divides by 1.5, so one step each way turns 1 into 1.5 and back
      // into 1.
      if (dy < -1 || dy > 1) {
        m_view.valueRatio = dy < 0 ? m_view.valueRatio * 1.5 : m_view.valueRatio / 1.5;
        if (m_view.renderer) m_view.renderer->m_dHeightScale = m_view.valueRatio;
        showValues();
        redraw();
      }
    }
    // Updated at each captured move, so dy is the distance since the previous message and not
    // since the press.
    m_ptMouseLast = point;
  }
  CDialogEx::OnMouseMove(flags, point);
}

void CDlgRnd3DSpctmCxCOneChnl::OnLButtonUp(UINT flags, CPoint point) {
  CRect at;
  if (m_view.m_iMouseMode == 901 && viewRect(m_view, *this, at) && at.PtInRect(point)) m_ptMouseLast = point;
  // Capture is released only if this window holds it, wherever the button comes up.
  if (CWnd::GetCapture() == this) ReleaseCapture();
  CDialogEx::OnLButtonUp(flags, point);
}

// The control's cursor of its mouse mode.
BOOL CDlgRnd3DSpctmCxCOneChnl::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  return spctmWindowCursor(m_view, wnd, hitTest, message) || CDialogEx::OnSetCursor(wnd, hitTest, message);
}

// A negative selection means that nothing is chosen, and both copies of the time window stay
// unchanged.
void CDlgRnd3DSpctmCxCOneChnl::OnSelWindow() {
  const int at = comboSelection(*this, IDC_WINDOW);
  if (at < 0) return;
  timeWindow = m_view.timeWindow = at;
  redraw();
}

void CDlgRnd3DSpctmCxCOneChnl::OnSelPart() {
  const int at = comboSelection(*this, IDC_PART);
  if (at < 0) return;
  dataPart = m_view.dataPart = at;
  redraw();
}

// The choice is kept without a renderer too, because autofit passes statistic when it asks for the
// range.
void CDlgRnd3DSpctmCxCOneChnl::OnSelStatistic() {
  const int at = comboSelection(*this, IDC_STATISTIC);
  if (at < 0) return;
  statistic = at;
  if (m_pRenderer) m_pRenderer->m_nStatistic = at;
  redraw();
}

// Reading the controls takes all fields, so an edit that cannot be read also holds back this check
// box.
void CDlgRnd3DSpctmCxCOneChnl::OnInfo() {
  if (!readControls() || !m_pRenderer) return;
  m_pRenderer->m_bInfoShown = static_cast<unsigned char>(info != 0);
  redraw();
}

// The flag lives in the control, not in the renderer, yet it is passed on only once a renderer is
// known.
void CDlgRnd3DSpctmCxCOneChnl::OnBar() {
  if (!readControls() || !m_pRenderer) return;
  m_view.showBar = static_cast<unsigned char>(bar != 0);
  redraw();
}

void CDlgRnd3DSpctmCxCOneChnl::OnSetting() { openSettings(); }
void CDlgRnd3DSpctmCxCOneChnl::OnNormal() { m_view.m_iMouseMode = 300; }
void CDlgRnd3DSpctmCxCOneChnl::OnMove() { m_view.m_iMouseMode = 303; }
// The mode that OnMouseMove tests for dragging the height; the other mode buttons leave that
// branch unused.
void CDlgRnd3DSpctmCxCOneChnl::OnMoveWave() { m_view.m_iMouseMode = 901; }
void CDlgRnd3DSpctmCxCOneChnl::OnZoom() { m_view.m_iMouseMode = 302; }
void CDlgRnd3DSpctmCxCOneChnl::OnRotate() { m_view.m_iMouseMode = 301; }

// The scene may not exist yet, in which case the button does nothing.
void CDlgRnd3DSpctmCxCOneChnl::On3DRend() {
  if (m_view.m_pM3D) m_view.m_pM3D->showDlgM3DRendStates(&m_view);
}

void CDlgRnd3DSpctmCxCOneChnl::OnUpdate() { updateSummaries(); }

void CDlgRnd3DSpctmCxCOneChnl::OnReset() {
  m_view.resetSurface();
  redraw();
}

void CDlgRnd3DSpctmCxCOneChnl::OnRefresh() { refreshFields(); }
void CDlgRnd3DSpctmCxCOneChnl::OnAutofit() { autofit(); }

// The exchange has already put the typed scales into m_view, so a repaint is all that is left.
// Unreadable text causes none.
void CDlgRnd3DSpctmCxCOneChnl::OnEditChange() {
  if (!m_view.GetSafeHwnd()) return;
  if (readControls()) redraw();
}
