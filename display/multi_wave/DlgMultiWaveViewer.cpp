// The multi-wave viewer and its display control.
#include "display/multi_wave/DlgMultiWaveViewer.h"

#include "afx/MessageBox.h"
#include "afxui/Cursor.h"
#include "afxui/DialogTemplate.h"
#include "afxui/Menu.h"
#include "afxui/MouseInput.h"
#include "dataset/channel/MDChannelqv.h"
#include "display/multi_wave/DlgMutiWavMaker.h"
#include "display/multi_wave/DlgShowDataEditor.h"
#include "display/multi_wave/WaveDataChnl.h"
#include "ui/DlgPenSetup.h"

#include <algorithm>
#include <cmath>

using V = CDlgMultiWaveViewer;

namespace {

using afxui::Control;

const afxui::DialogTemplateRegistration registerViewer({
    .id = V::IDD,
    .caption = "Multi-Wave Viewer",
    .cx = 695,
    .cy = 259,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
    .controls =
        {
            {IDOK, Control::DefPushButton, "Exit", 7, 4, 36, 14, WS_TABSTOP},
            {V::IDC_ADD_WAVE, Control::PushButton, "Add Wave", 46, 4, 44, 14},
            {V::IDC_WAVE_LIST, Control::DropDown, "", 93, 4, 80, 120},
            {V::IDC_SELECT_PEN, Control::PushButton, "Select Pen", 176, 4, 44, 14},
            {V::IDC_DELETE, Control::PushButton, "Delete", 223, 4, 36, 14},
            {V::IDC_SHOW_SELECT, Control::CheckBox, "Select Line", 262, 6, 50, 10},
            {V::IDC_SHOW_SCALE_BAR, Control::CheckBox, "Scale Bar", 314, 6, 46, 10},
            {V::IDC_SHOW_BASELINE, Control::CheckBox, "Base Line", 362, 6, 46, 10},
            {V::IDC_SHOW_AXIS, Control::CheckBox, "Axis", 410, 6, 30, 10},
            {V::IDC_SHOW_LINE_NOTE, Control::CheckBox, "Line Note", 442, 6, 46, 10},
            {V::IDC_FORWARD, Control::PushButton, "Forward", 492, 4, 40, 14},
            {V::IDC_BACKWARD, Control::PushButton, "Backward", 535, 4, 40, 14},
            {V::IDC_REFRESH, Control::PushButton, "Refresh", 578, 4, 36, 14},
            {V::IDC_AUTOFIT, Control::PushButton, "Autofit", 617, 4, 36, 14},
            {0, Control::Text, "Wave X", 7, 25, 26, 8},
            {V::IDC_WAVE_X, Control::Edit, "", 34, 23, 30, 12, ES_AUTOHSCROLL},
            {0, Control::Text, "Wave Y", 68, 25, 26, 8},
            {V::IDC_WAVE_Y, Control::Edit, "", 95, 23, 30, 12, ES_AUTOHSCROLL},
            {0, Control::Text, "Wave Width", 129, 25, 40, 8},
            {V::IDC_WAVE_WIDTH, Control::Edit, "", 170, 23, 30, 12, ES_AUTOHSCROLL},
            {0, Control::Text, "Note X", 204, 25, 24, 8},
            {V::IDC_NOTE_X, Control::Edit, "", 229, 23, 30, 12, ES_AUTOHSCROLL},
            {0, Control::Text, "Axis Y", 263, 25, 24, 8},
            {V::IDC_AXIS_Y, Control::Edit, "", 288, 23, 30, 12, ES_AUTOHSCROLL},
            {0, Control::Text, "Line Size", 322, 25, 32, 8},
            {V::IDC_LINE_SIZE, Control::Edit, "", 355, 23, 30, 12, ES_AUTOHSCROLL},
            {0, Control::Text, "Bgn ID", 389, 25, 24, 8},
            {V::IDC_BGN_ID, Control::Edit, "", 414, 23, 40, 12, ES_AUTOHSCROLL},
            {V::IDC_BGN_SPIN, Control::Spin, "", 455, 23, 10, 12},
            {0, Control::Text, "Time Scale", 469, 25, 36, 8},
            {V::IDC_TIME_SCALE, Control::Edit, "", 506, 23, 40, 12, ES_AUTOHSCROLL},
            {V::IDC_TIME_SPIN, Control::Spin, "", 547, 23, 10, 12},
            {0, Control::Text, "Amp Scale", 561, 25, 34, 8},
            {V::IDC_AMP_SCALE, Control::Edit, "", 596, 23, 40, 12, ES_AUTOHSCROLL},
            {V::IDC_AMP_SPIN, Control::Spin, "", 637, 23, 10, 12},
            {V::IDC_VIEW, Control::PushButton, "View", 651, 22, 20, 14},
            {V::IDC_MOVE_DRAW, Control::PushButton, "Move Draw", 672, 22, 20, 14},
            {V::IDC_DISPLAY, Control::Text, "", 7, 58, 681, 194},
        },
    .menu = V::IDM_MENU,
});

const afxui::MenuTemplateRegistration registerViewerMenu(
    {.id = V::IDM_MENU,
     .items = {{0,
                "File",
                {{V::ID_FILE_OPEN, "Open", {}}, {V::ID_FILE_SAVE, "Save", {}}, {V::ID_FILE_EXIT, "Exit", {}}}},
               {0,
                "Edit",
                {{V::ID_WAVEFORM_SETTINGS, "Waveform Settings", {}},
                 {V::ID_ADD_CHANNEL, "Add Channel", {}},
                 {V::ID_MAKE_VIRTUAL, "Make Virtual Channel", {}},
                 {V::ID_ADD_VIRTUAL_SENSOR, "Add Virtual Sensor", {}}}},
               {0,
                "View",
                {{V::ID_VIEW_MODE, "View Mode", {}},
                 {V::ID_MOVE_MODE, "Move Mode", {}},
                 {V::ID_MOVE_FORWARD, "Move Forward", {}},
                 {V::ID_MOVE_BACKWARD, "Move Backward", {}},
                 {V::ID_STOP_MOVING, "Stop Moving", {}}}}}});

}  // namespace

// ---- Display control ----

CStatMultiWave::~CStatMultiWave() {
  epoch = nullptr;
  releaseMemoryDC();
}

void CStatMultiWave::releaseMemoryDC() {
  memDC.reset();
  memBitmap.reset();
}

int CStatMultiWave::drawMultiWaves(CDC* paintDC, CRect client) {
  if (!memBitmap || !memDC) {
    releaseMemoryDC();
    memDC = std::make_unique<CDC>();
    memDC->CreateCompatibleDC(paintDC);
    memBitmap = std::make_unique<CBitmap>();
    memBitmap->CreateCompatibleBitmap(paintDC, std::max(client.Width(), 1), std::max(client.Height(), 1));
    memDC->SelectObject(memBitmap.get());
  }
  memDC->FillSolidRect(&client, static_cast<COLORREF>(drawer.bkColor));
  if (!drawer.hasData2Draw()) return 0;
  drawer.drawWave(memDC.get(), client);
  if (showBaseline) drawer.drawBaseline(memDC.get(), client);
  if (showAxis) drawer.drawAxis(memDC.get(), client);
  if (showScaleBar) drawer.drawScaleBars(memDC.get(), client);
  if (showSelect) drawer.drawSelectLine(memDC.get(), client);
  if (showLineNote) drawer.drawLineNote(memDC.get(), client);
  return 1;
}

BEGIN_MESSAGE_MAP(CStatMultiWaveqv, CStatic)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CStatMultiWaveqv::~CStatMultiWaveqv() = default;

void CStatMultiWaveqv::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  if (drawer.epoch && drawer.epoch->getLeadShowData()) {
    if (drawMultiWaves(&dc, client) && memDC)
      dc.BitBlt(0, 0, client.Width(), client.Height(), memDC.get(), 0, 0, SRCCOPY);
    else if (memDC)
      dc.BitBlt(0, 0, client.Width(), client.Height(), memDC.get(), 0, 0, SRCCOPY);
    return;
  }
  dc.FillSolidRect(&client, static_cast<COLORREF>(drawer.bkColor));
  dc.TextOut(10, 10, CString("No waveform data"));
}

// ---- Viewer ----

IMPLEMENT_DYNAMIC(CDlgMultiWaveViewer, CDialogEx)

namespace {

// Four arrows, black with a white rim: the waves are moved along both axes.
const afxui::CursorResourceRegistration registerMoveCursor(
    CDlgMultiWaveViewer::kMoveCursor,
    {{"       ooo       ", "      ooXoo      ", "     ooXXXoo     ", "     oXXXXXo     ", "  ooooooXoooooo  ",
      " ooXo  oXo  oXoo ", "ooXXooooXooooXXoo", "oXXXXXXXXXXXXXXXo", "ooXXooooXooooXXoo", " ooXo  oXo  oXoo ",
      "  ooooooXoooooo  ", "     oXXXXXo     ", "     ooXXXoo     ", "      ooXoo      ", "       ooo       "},
     CPoint(8, 7)});

}  // namespace

BOOL CDlgMultiWaveViewer::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  if (mouseMode != 1) return CDialogEx::OnSetCursor(window, hitTest, message);
  ::SetCursor(LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(kMoveCursor)));
  return TRUE;
}

BEGIN_MESSAGE_MAP(CDlgMultiWaveViewer, CDialogEx)
  ON_BN_CLICKED(V::IDC_ADD_WAVE, &V::OnAddWave)
  ON_BN_CLICKED(V::IDC_REFRESH, &V::OnRefresh)
  ON_BN_CLICKED(V::IDC_AUTOFIT, &V::OnAutofit)
  ON_BN_CLICKED(V::IDC_SELECT_PEN, &V::OnSelectPen)
  ON_CBN_SELCHANGE(V::IDC_WAVE_LIST, &V::OnWaveListChange)
  ON_BN_CLICKED(V::IDC_SHOW_SELECT, &V::OnShowSwitch)
  ON_BN_CLICKED(V::IDC_SHOW_SCALE_BAR, &V::OnShowSwitch)
  ON_BN_CLICKED(V::IDC_SHOW_BASELINE, &V::OnShowSwitch)
  ON_BN_CLICKED(V::IDC_SHOW_AXIS, &V::OnShowSwitch)
  ON_BN_CLICKED(V::IDC_SHOW_LINE_NOTE, &V::OnShowSwitch)
  ON_BN_CLICKED(V::IDC_DELETE, &V::OnDelete)
  ON_BN_CLICKED(V::IDC_VIEW, &V::OnViewMode)
  ON_BN_CLICKED(V::IDC_MOVE_DRAW, &V::OnMoveMode)
  ON_BN_CLICKED(V::IDC_FORWARD, &V::OnForward)
  ON_BN_CLICKED(V::IDC_BACKWARD, &V::OnBackward)
  ON_COMMAND(V::ID_FILE_OPEN, &V::OnOpen)
  ON_COMMAND(V::ID_FILE_SAVE, &V::OnSave)
  ON_COMMAND(V::ID_FILE_EXIT, &V::OnNothing)
  ON_COMMAND(V::ID_WAVEFORM_SETTINGS, &V::OnWaveformSettings)
  ON_COMMAND(V::ID_ADD_CHANNEL, &V::OnAddWave)
  ON_COMMAND(V::ID_MAKE_VIRTUAL, &V::OnMakeVirtual)
  ON_COMMAND(V::ID_ADD_VIRTUAL_SENSOR, &V::OnNothing)
  ON_COMMAND(V::ID_VIEW_MODE, &V::OnNothing)
  ON_COMMAND(V::ID_MOVE_MODE, &V::OnNothing)
  ON_COMMAND(V::ID_MOVE_FORWARD, &V::OnForward)
  ON_COMMAND(V::ID_MOVE_BACKWARD, &V::OnBackward)
  ON_COMMAND(V::ID_STOP_MOVING, &V::OnStop)
  ON_NOTIFY(UDN_DELTAPOS, V::IDC_BGN_SPIN, &V::OnBgnSpin)
  ON_NOTIFY(UDN_DELTAPOS, V::IDC_TIME_SPIN, &V::OnTimeSpin)
  ON_NOTIFY(UDN_DELTAPOS, V::IDC_AMP_SPIN, &V::OnAmpSpin)
  ON_WM_TIMER()
  ON_WM_SIZE()
  ON_WM_SETCURSOR()
  ON_MESSAGE(WM_LBUTTONDOWN, &V::OnLButtonDown)
  ON_MESSAGE(WM_MOUSEMOVE, &V::OnMouseMove)
  ON_MESSAGE(WM_LBUTTONUP, &V::OnLButtonUp)
END_MESSAGE_MAP()

CDlgMultiWaveViewer::CDlgMultiWaveViewer(CWnd* parent) : CDialogEx(IDD, parent) {}

CDlgMultiWaveViewer::~CDlgMultiWaveViewer() {
  virtualMaker.reset();
  waveDisplay.drawer.epoch = nullptr;  // the epoch belongs to the facade or the caller
  DestroyWindow();
}

void CDlgMultiWaveViewer::bindEpoch(CWaveDataEpochqv* epoch) {
  if (waveDisplay.drawer.epoch && waveDisplay.drawer.epoch != epoch) waveDisplay.drawer.epoch->drawer = nullptr;
  waveDisplay.epoch = epoch;
  waveDisplay.drawer.epoch = epoch;
  if (epoch) epoch->drawer = &waveDisplay.drawer;
}

void CDlgMultiWaveViewer::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_DISPLAY, waveDisplay);
  DDX_Control(pDX, IDC_WAVE_LIST, waveList);
  DDX_Control(pDX, IDC_FORWARD, forwardButton);
  DDX_Text(pDX, IDC_WAVE_X, waveX);
  DDX_Text(pDX, IDC_WAVE_Y, waveY);
  DDX_Text(pDX, IDC_AXIS_Y, axisY);
  DDX_Text(pDX, IDC_NOTE_X, noteX);
  DDX_Text(pDX, IDC_LINE_SIZE, lineSize);
  DDX_Text(pDX, IDC_BGN_ID, bgnID);
  DDX_Text(pDX, IDC_WAVE_WIDTH, waveWidth);
  DDX_Text(pDX, IDC_TIME_SCALE, timeScale);
  DDX_Text(pDX, IDC_AMP_SCALE, ampScale);
  DDX_Check(pDX, IDC_SHOW_SELECT, showSelect);
  DDX_Check(pDX, IDC_SHOW_SCALE_BAR, showScaleBar);
  DDX_Check(pDX, IDC_SHOW_BASELINE, showBaseline);
  DDX_Check(pDX, IDC_SHOW_AXIS, showAxis);
  DDX_Check(pDX, IDC_SHOW_LINE_NOTE, showLineNote);
}

BOOL CDlgMultiWaveViewer::OnInitDialog() {
  CDialogEx::OnInitDialog();
  m_ready = true;
  updateControls();
  return TRUE;
}

void CDlgMultiWaveViewer::OnOK() { ShowWindow(SW_HIDE); }

void CDlgMultiWaveViewer::OnCancel() { ShowWindow(SW_HIDE); }

int CDlgMultiWaveViewer::updateControls() {
  CDrawWaveMCqv& d = waveDisplay.drawer;
  showSelect = waveDisplay.showSelect;
  showScaleBar = waveDisplay.showScaleBar;
  showBaseline = waveDisplay.showBaseline;
  showAxis = waveDisplay.showAxis;
  showLineNote = waveDisplay.showLineNote;
  waveY = d.waveY;
  axisY = d.axisY;
  waveX = d.waveX;
  noteX = d.noteX;
  lineSize = d.lineSize;
  waveWidth = d.waveWidth;
  bgnID = d.bgnID;
  timeScale = d.timeScale;
  ampScale = d.ampScale;
  if (GetSafeHwnd()) {
    waveList.ResetContent();
    if (waveDisplay.epoch)
      for (CWaveDataChnlqv* w : waveDisplay.epoch->waves)
        if (w) waveList.AddString(w->name);
  }
  CWaveDataChnlqv* lead = d.epoch ? d.epoch->getLeadShowData() : nullptr;
  if (lead) {
    const INT64 n = lead->channel ? lead->channel->getTotalSample() : 0;
    caption.Format("Multi-wave Viewer (Sample:%I64d Pre-trigger:%I64d SR:%0.3f", n, lead->preTrigPts,
                   lead->sampleRate);
    if (GetSafeHwnd()) {
      waveList.EnableWindow(TRUE);
      waveList.SetCurSel(static_cast<int>(d.epoch->leadWaveID));
    }
  } else {
    caption = "Multi-wave Viewer (No data)";
    if (GetSafeHwnd()) {
      waveList.EnableWindow(FALSE);
      waveList.SetCurSel(0);
    }
  }
  if (GetSafeHwnd()) {
    SetWindowText(caption);
    UpdateData(FALSE);
  }
  return 1;
}

int CDlgMultiWaveViewer::applyControls() {
  // A field that does not read as a number has been reported; nothing is taken then.
  if (GetSafeHwnd() && !UpdateData(TRUE)) return 0;
  CDrawWaveMCqv& d = waveDisplay.drawer;
  d.waveX = waveX;
  d.waveY = waveY;
  d.axisY = axisY;
  d.noteX = noteX;
  d.lineSize = lineSize;
  d.waveWidth = static_cast<int>(std::clamp<INT64>(waveWidth, 0, 1000000));
  d.bgnID = std::clamp<INT64>(bgnID, 0, INT64{1} << 53);
  // Scales outside 1e-6 .. 1e6 (or not finite) are not taken.
  if (std::isfinite(timeScale) && timeScale >= 1e-6 && timeScale <= 1e6) d.timeScale = timeScale;
  if (std::isfinite(ampScale) && ampScale >= 1e-6 && ampScale <= 1e6) d.ampScale = ampScale;
  waveDisplay.showSelect = showSelect;
  waveDisplay.showScaleBar = showScaleBar;
  waveDisplay.showBaseline = showBaseline;
  waveDisplay.showAxis = showAxis;
  waveDisplay.showLineNote = showLineNote;
  return 1;
}

void CDlgMultiWaveViewer::OnRefresh() {
  applyControls();
  redraw(TRUE);
  updateControls();
}

void CDlgMultiWaveViewer::OnAutofit() {
  CRect r(0, 0, 0, 0);
  if (waveDisplay.GetSafeHwnd()) waveDisplay.GetClientRect(&r);
  waveDisplay.drawer.autofit(r);
  updateControls();
  redraw(TRUE);
}

void CDlgMultiWaveViewer::OnWaveListChange() {
  CWaveDataEpochqv* e = waveDisplay.epoch;
  const int sel = waveList.GetCurSel();
  if (!e || sel < 0) return;
  e->setLeadWaveID(sel);
  updateControls();
  redraw(TRUE);
}

void CDlgMultiWaveViewer::OnShowSwitch() {
  if (!UpdateData(TRUE)) return;
  waveDisplay.showSelect = showSelect;
  waveDisplay.showScaleBar = showScaleBar;
  waveDisplay.showBaseline = showBaseline;
  waveDisplay.showAxis = showAxis;
  waveDisplay.showLineNote = showLineNote;
  redraw(TRUE);
}

void CDlgMultiWaveViewer::OnDelete() {
  applyControls();
  if (waveDisplay.epoch && waveDisplay.epoch->getLeadShowData()) waveDisplay.epoch->deleteShowWaveData(-1);
  updateControls();
  redraw(TRUE);
}

void CDlgMultiWaveViewer::OnViewMode() { mouseMode = 0; }

void CDlgMultiWaveViewer::OnMoveMode() { mouseMode = 1; }

void CDlgMultiWaveViewer::OnSelectPen() {
  if (!waveDisplay.epoch) return;
  CWaveDataChnlqv* lead = waveDisplay.epoch->getLeadShowData();
  if (!lead) {
    AfxMessageBox("No data");
    return;
  }
  const LOGPEN saved = lead->pen.logPen();
  CPenSetupqv setup;
  if (!setup.setupPen(&lead->pen, &waveDisplay)) CWaveDataChnl09File::applyPen(lead->pen, saved);
  redraw(TRUE);
}

void CDlgMultiWaveViewer::OnOpen() {
  waveDisplay.drawer.openFaceAnaDataStd();
  updateControls();
  redraw(TRUE);
}

void CDlgMultiWaveViewer::OnSave() { waveDisplay.drawer.saveDrawWaveMc(); }

void CDlgMultiWaveViewer::OnAddWave() {
  applyControls();
  CWaveDataEpochqv* e = waveDisplay.epoch;
  if (!e) return;
  CDlgMutiWavMaker maker(this);
  maker.currentDataGetter = e->currentDataGetter;
  maker.epoch = e;
  if (maker.DoModal() == IDOK && !e->waves.empty()) e->setLeadWaveID2Front();
  updateControls();
  redraw(TRUE);
}

void CDlgMultiWaveViewer::OnMakeVirtual() {
  applyControls();
  CWaveDataEpochqv* e = waveDisplay.epoch;
  if (!e) return;
  if (!virtualMaker) {
    auto made = std::make_unique<CDlgMutiWavMakerVirtual>(nullptr);
    if (!made->Create(CDlgMutiWavMakerVirtual::IDD, nullptr)) {
      AfxMessageBox("Error creating Dialog!");
      return;
    }
    virtualMaker = std::move(made);
  }
  virtualMaker->viewer = this;
  virtualMaker->currentDataGetter = e->currentDataGetter;
  virtualMaker->epoch = e;
  if (virtualMaker->firstShow) {
    virtualMaker->updateData1();
    virtualMaker->updateData2();
    virtualMaker->firstShow = 0;
  }
  virtualMaker->ShowWindow(SW_SHOW);
  virtualMaker->SetForegroundWindow();
}

void CDlgMultiWaveViewer::OnNothing() {}

void CDlgMultiWaveViewer::OnWaveformSettings() {
  if (!waveDisplay.epoch) return;
  CWaveDataChnlqv* lead = waveDisplay.epoch->getLeadShowData();
  if (!lead) {
    AfxMessageBox("No data for editing!?");
    return;
  }
  CDlgShowDataEditor editor(this);
  editor.waveName = lead->name;
  editor.wave = lead;
  editor.stepControl = &waveDisplay;
  editor.redrawControl = &waveDisplay;
  editor.DoModal();
  updateControls();
}

int CDlgMultiWaveViewer::onMoveForward() {
  if (GetSafeHwnd()) UpdateData(TRUE);
  KillTimer(static_cast<UINT_PTR>(waveDisplay.movieTimer));
  waveDisplay.movieTimer = static_cast<INT64>(SetTimer(kForwardTimer, static_cast<UINT>(waveDisplay.moviePeriod)));
  waveDisplay.moving = 1;
  if (GetSafeHwnd()) UpdateData(FALSE);
  return 1;
}

int CDlgMultiWaveViewer::onMoveBackward() {
  if (GetSafeHwnd()) UpdateData(TRUE);
  KillTimer(static_cast<UINT_PTR>(waveDisplay.movieTimer));
  waveDisplay.movieTimer = static_cast<INT64>(SetTimer(kBackwardTimer, static_cast<UINT>(waveDisplay.moviePeriod)));
  waveDisplay.moving = 1;
  if (GetSafeHwnd()) UpdateData(FALSE);
  return 1;
}

void CDlgMultiWaveViewer::onStopMoving() {
  KillTimer(static_cast<UINT_PTR>(waveDisplay.movieTimer));
  waveDisplay.moving = 0;
  if (forwardButton.GetSafeHwnd()) forwardButton.SetWindowText(CString("Forward"));
}

// The forward button stops a running movie (its caption then reads "Stop Movie").
void CDlgMultiWaveViewer::OnForward() {
  if (waveDisplay.moving) {
    onStopMoving();
    return;
  }
  onMoveForward();
}

void CDlgMultiWaveViewer::OnBackward() { onMoveBackward(); }

void CDlgMultiWaveViewer::OnStop() { onStopMoving(); }

void CDlgMultiWaveViewer::movieTick(UINT_PTR id) {
  if (waveDisplay.GetSafeHwnd() && !waveDisplay.IsWindowVisible()) return;
  CWaveDataEpochqv* e = waveDisplay.epoch;
  INT64 end = 0;
  if (e) {
    e->getSampleRange();
    end = std::max<INT64>(e->longestSamples - 1, 0);
  }
  CDrawWaveMCqv& d = waveDisplay.drawer;
  const INT64 step = std::max<INT64>(waveDisplay.movieStep, 1);
  INT64 next = id == kBackwardTimer ? d.bgnID - std::min(step, d.bgnID) : d.bgnID + std::min(step, end - d.bgnID);
  next = std::clamp<INT64>(next, 0, end);
  d.bgnID = next;
  bgnID = next;
  waveDisplay.moving = 1;
  if (forwardButton.GetSafeHwnd()) forwardButton.SetWindowText(CString("Stop Movie"));
  redraw(FALSE);
  // At either end of the data the movie has nothing more to show.
  if ((id == kBackwardTimer && next == 0) || (id != kBackwardTimer && next >= end)) onStopMoving();
}

void CDlgMultiWaveViewer::OnTimer(UINT_PTR id) {
  if (id != kForwardTimer && id != kBackwardTimer) {
    CDialogEx::OnTimer(id);
    return;
  }
  movieTick(id);
}

void CDlgMultiWaveViewer::stepFirstSample(int delta) {
  if (GetSafeHwnd() && !UpdateData(TRUE)) return;
  const INT64 step = std::clamp<INT64>(waveDisplay.movieStep, 0, INT64{1} << 40);
  bgnID = std::clamp<INT64>(bgnID, 0, INT64{1} << 53);
  if (delta == -1) bgnID = std::max<INT64>(bgnID - step, 0);
  if (delta == 1) bgnID += step;
  bgnID = std::clamp<INT64>(bgnID, 0, INT64{1} << 53);
  waveDisplay.drawer.bgnID = bgnID;
  if (GetSafeHwnd()) UpdateData(FALSE);
  redraw(FALSE);
}

void CDlgMultiWaveViewer::stepTimeScale(int delta) {
  if (GetSafeHwnd() && !UpdateData(TRUE)) return;
  double s = waveDisplay.drawer.shownTimeScale();
  if (delta == -1) s = std::min(s * 2.0, 1e6);
  if (delta == 1) s = std::max(s / 2.0, 1e-6);
  timeScale = waveDisplay.drawer.timeScale = s;
  if (GetSafeHwnd()) UpdateData(FALSE);
  redraw(FALSE);
}

void CDlgMultiWaveViewer::stepAmpScale(int delta) {
  if (GetSafeHwnd() && !UpdateData(TRUE)) return;
  double s = waveDisplay.drawer.shownAmpScale();
  if (delta == -1) s = std::min(s * 2.0, 1e6);
  if (delta == 1) s = std::max(s / 2.0, 1e-6);
  ampScale = waveDisplay.drawer.ampScale = s;
  if (GetSafeHwnd()) UpdateData(FALSE);
  redraw(FALSE);
}

void CDlgMultiWaveViewer::OnBgnSpin(NMHDR* header, LRESULT* result) {
  stepFirstSample(reinterpret_cast<NMUPDOWN*>(header)->iDelta);
  *result = 0;
}

void CDlgMultiWaveViewer::OnTimeSpin(NMHDR* header, LRESULT* result) {
  stepTimeScale(reinterpret_cast<NMUPDOWN*>(header)->iDelta);
  *result = 0;
}

void CDlgMultiWaveViewer::OnAmpSpin(NMHDR* header, LRESULT* result) {
  stepAmpScale(reinterpret_cast<NMUPDOWN*>(header)->iDelta);
  *result = 0;
}

void CDlgMultiWaveViewer::OnSize(UINT type, int cx, int cy) {
  CDialogEx::OnSize(type, cx, cy);
  if (!waveDisplay.GetSafeHwnd()) return;
  CRect r;
  waveDisplay.GetWindowRect(&r);
  ScreenToClient(&r);
  waveDisplay.MoveWindow(r.left, r.top, std::max(0, cx - 10 - static_cast<int>(r.left)),
                         std::max(0, cy - 10 - static_cast<int>(r.top)));
  waveDisplay.releaseMemoryDC();
  waveDisplay.drawer.autofitPending = 1;
  redraw(FALSE);
  updateControls();
}

CPoint CDlgMultiWaveViewer::toDisplay(CPoint dialogPoint) const {
  CPoint p = dialogPoint;
  ClientToScreen(&p);
  waveDisplay.ScreenToClient(&p);
  return p;
}

bool CDlgMultiWaveViewer::overDisplay(CPoint p) const {
  if (!waveDisplay.GetSafeHwnd()) return false;
  CRect r;
  waveDisplay.GetClientRect(&r);
  return r.PtInRect(p) != FALSE;
}

INT64 CDlgMultiWaveViewer::sampleAt(CPoint p) {
  INT64 s = 0;
  if (!waveDisplay.drawer.getMultiWaveSelect4MousePt(p, s)) return 0;
  return s;
}

void CDlgMultiWaveViewer::mouseDown(CPoint p) {
  if (!overDisplay(p)) return;
  if (mouseMode == 0) {
    const INT64 s = sampleAt(p);
    waveDisplay.drawer.setCorrectSelectPts(s, s);
    redraw(FALSE);
    waveDisplay.SetFocus();
  } else {
    lastMousePt = p;
  }
  captured = true;
  SetCapture();
}

void CDlgMultiWaveViewer::mouseMove(CPoint p) {
  if (!captured || !overDisplay(p)) return;
  if (mouseMode == 0) {
    waveDisplay.drawer.setCorrectSelectPts(-1, sampleAt(p));
    redraw(FALSE);
    return;
  }
  const int dx = static_cast<int>((p.x - lastMousePt.x) * 0.5);
  const int dy = static_cast<int>((p.y - lastMousePt.y) * 0.5);
  if (std::abs(dx) < 1 && std::abs(dy) < 1) return;
  CDrawWaveMCqv& d = waveDisplay.drawer;
  d.waveY += dy;
  d.axisY += dy;
  d.waveX += dx;
  d.noteX += dx;
  lastMousePt = p;
  redraw(FALSE);
  updateControls();
}

void CDlgMultiWaveViewer::mouseUp(CPoint p) {
  if (captured && overDisplay(p)) {
    if (mouseMode == 0) {
      waveDisplay.drawer.setCorrectSelectPts(-1, sampleAt(p));
      redraw(FALSE);
    } else {
      lastMousePt = p;
      updateControls();
    }
  }
  captured = false;
  if (GetCapture() == this) ReleaseCapture();
}

LRESULT CDlgMultiWaveViewer::OnLButtonDown(WPARAM flags, LPARAM lParam) {
  mouseDown(toDisplay(pointFromLParam(lParam)));
  return DefWindowProc(WM_LBUTTONDOWN, flags, lParam);
}

LRESULT CDlgMultiWaveViewer::OnMouseMove(WPARAM flags, LPARAM lParam) {
  mouseMove(toDisplay(pointFromLParam(lParam)));
  return DefWindowProc(WM_MOUSEMOVE, flags, lParam);
}

LRESULT CDlgMultiWaveViewer::OnLButtonUp(WPARAM flags, LPARAM lParam) {
  mouseUp(toDisplay(pointFromLParam(lParam)));
  return DefWindowProc(WM_LBUTTONUP, flags, lParam);
}
