// The multi-frequency viewer and its drawing control.
#include "display/multi_freq/DlgMultiFreqDataViewer.h"

#include "afx/MessageBox.h"
#include "afxui/DialogTemplate.h"
#include "afxui/Menu.h"
#include "afxui/MouseInput.h"
#include "afxui/CommonDialogs.h"
#include "display/multi_freq/DlgMultiFreqDataMaker.h"
#include "display/multi_wave/WaveDataChnl.h"
#include "dsp/math/frequency_data/FreqDataChnl.h"
#include "ui/DlgPenSetup.h"

#include <algorithm>
#include <cmath>

using V = CDlgMultiFreqDataViewer;

namespace {

using afxui::Control;

const afxui::DialogTemplateRegistration registerViewer({
    .id = V::IDD,
    .caption = "Multi-Frequency Data Viewer",
    .cx = 695,
    .cy = 259,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
    .controls =
        {
            {IDOK, Control::DefPushButton, "OK", 7, 4, 36, 14, WS_TABSTOP},
            {V::IDC_ADD_WAVE, Control::PushButton, "Add Freq", 46, 4, 44, 14},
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
            {V::IDC_DISPLAY, Control::Text, "", 7, 61, 681, 191},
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
                 {V::ID_STOP_MOVING, "Stop Moving", {}},
                 {V::ID_POWER_STYLE, "Show Power Style", {}},
                 {0,
                  "Data Type",
                  {{V::ID_REAL_DATA, "Real Data", {}},
                   {V::ID_IMAG_DATA, "Imaging Data", {}},
                   {V::ID_POWER_DATA, "Power (Manitude)", {}},
                   {V::ID_PHASE_DATA, "Phase (Angle)", {}}}}}}}});

}  // namespace

// ---- Display control ----

CStatMultiFreq::~CStatMultiFreq() { releaseMemoryDC(); }

void CStatMultiFreq::releaseMemoryDC() {
  memDC.reset();
  memBitmap.reset();
}

int CStatMultiFreq::drawMultiWaves(CDC* paintDC, CRect client) {
  if (!memBitmap || !memDC) {
    releaseMemoryDC();
    memDC = std::make_unique<CDC>();
    memDC->CreateCompatibleDC(paintDC);
    memBitmap = std::make_unique<CBitmap>();
    memBitmap->CreateCompatibleBitmap(paintDC, std::max(client.Width(), 1), std::max(client.Height(), 1));
    memDC->SelectObject(memBitmap.get());
  }
  memDC->FillSolidRect(&client, static_cast<COLORREF>(drawer.bkColor));
  if (drawer.entries.empty()) return 0;
  drawer.drawWave(memDC.get(), client);
  if (showBaseline) {
    CPen* old = memDC->SelectObject(&drawer.baselinePen);
    memDC->MoveTo(drawer.waveX, drawer.waveY);
    memDC->LineTo(drawer.waveX + drawer.waveWidth, drawer.waveY);
    memDC->SelectObject(old);
  }
  if (showAxis) drawer.drawAxis(memDC.get());
  if (showScaleBar) drawer.drawScaleBars(memDC.get(), client);
  if (showSelect) drawer.drawSelectLine(memDC.get(), client);
  if (showLineNote) drawer.drawLineNote(memDC.get(), client);
  return 1;
}

BEGIN_MESSAGE_MAP(CStatMultiFreqqv, CStatic)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CStatMultiFreqqv::~CStatMultiFreqqv() = default;

void CStatMultiFreqqv::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  if (drawer.getLeadShowData()) {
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

IMPLEMENT_DYNAMIC(CDlgMultiFreqDataViewer, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgMultiFreqDataViewer, CDialogEx)
  ON_BN_CLICKED(V::IDC_ADD_WAVE, &V::OnAddFreq)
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
  ON_COMMAND(V::ID_REAL_DATA, &V::OnRealData)
  ON_COMMAND(V::ID_IMAG_DATA, &V::OnImagData)
  ON_COMMAND(V::ID_POWER_DATA, &V::OnPowerData)
  ON_COMMAND(V::ID_PHASE_DATA, &V::OnPhaseData)
  ON_COMMAND(V::ID_POWER_STYLE, &V::OnPowerStyle)
  ON_COMMAND(V::ID_ADD_CHANNEL, &V::OnAddFreq)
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
  ON_MESSAGE(WM_LBUTTONDOWN, &V::OnLButtonDown)
  ON_MESSAGE(WM_MOUSEMOVE, &V::OnMouseMove)
  ON_MESSAGE(WM_LBUTTONUP, &V::OnLButtonUp)
END_MESSAGE_MAP()

CDlgMultiFreqDataViewer::CDlgMultiFreqDataViewer(CWnd* parent) : CDialogEx(IDD, parent) {}

CDlgMultiFreqDataViewer::~CDlgMultiFreqDataViewer() {
  maker.reset();
  DestroyWindow();
}

void CDlgMultiFreqDataViewer::DoDataExchange(CDataExchange* pDX) {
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

BOOL CDlgMultiFreqDataViewer::OnInitDialog() {
  CDialogEx::OnInitDialog();
  m_ready = true;
  updateViewer();
  return TRUE;
}

void CDlgMultiFreqDataViewer::OnOK() { ShowWindow(SW_HIDE); }

void CDlgMultiFreqDataViewer::OnCancel() { ShowWindow(SW_HIDE); }

int CDlgMultiFreqDataViewer::updateViewer() {
  CDrawFreqMC& d = waveDisplay.drawer;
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
  timeScale = d.freqScale;
  ampScale = d.ampScale;
  if (GetSafeHwnd()) {
    waveList.ResetContent();
    for (CFreqShowData* e : d.entries)
      if (e) waveList.AddString(e->name);
  }
  CFreqShowData* lead = d.getLeadShowData();
  if (lead) {
    const CFreqDataChnlqv* f = lead->freqData;
    caption.Format("Multi-FrequencyViewer (Band:%I64d LF:%0.3f HF:%0.3f", f ? f->m_halfPts : INT64{0},
                   f ? f->m_freqMin : 0.0, f ? f->m_freqMax : 0.0);
    if (GetSafeHwnd()) {
      waveList.EnableWindow(TRUE);
      waveList.SetCurSel(static_cast<int>(d.currentIndex));
    }
  } else {
    caption = "Multi-Frequency Viewer (No data)";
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

int CDlgMultiFreqDataViewer::applyViewer() {
  // A field that does not read as a number has been reported; nothing is taken then.
  if (GetSafeHwnd() && !UpdateData(TRUE)) return 0;
  CDrawFreqMC& d = waveDisplay.drawer;
  d.waveX = waveX;
  d.waveY = waveY;
  d.axisY = axisY;
  d.noteX = noteX;
  d.lineSize = lineSize;
  d.waveWidth = static_cast<int>(std::clamp<INT64>(waveWidth, 0, 1000000));
  d.bgnID = std::clamp<INT64>(bgnID, 0, INT64{1} << 53);
  // Scales outside 1e-6 .. 1e6 (or not finite) are not taken.
  if (std::isfinite(timeScale) && timeScale >= 1e-6 && timeScale <= 1e6) d.freqScale = timeScale;
  if (std::isfinite(ampScale) && ampScale >= 1e-6 && ampScale <= 1e6) d.ampScale = ampScale;
  waveDisplay.showSelect = showSelect;
  waveDisplay.showScaleBar = showScaleBar;
  waveDisplay.showBaseline = showBaseline;
  waveDisplay.showAxis = showAxis;
  waveDisplay.showLineNote = showLineNote;
  return 1;
}

void CDlgMultiFreqDataViewer::OnRefresh() {
  applyViewer();
  redraw(TRUE);
  updateViewer();
}

void CDlgMultiFreqDataViewer::OnAutofit() {
  CRect r(0, 0, 0, 0);
  if (waveDisplay.GetSafeHwnd()) waveDisplay.GetClientRect(&r);
  waveDisplay.drawer.autofit(r);
  updateViewer();
  redraw(TRUE);
}

void CDlgMultiFreqDataViewer::OnWaveListChange() {
  CDrawFreqMC& d = waveDisplay.drawer;
  const int sel = waveList.GetCurSel();
  if (sel < 0 || d.entries.empty()) return;
  d.currentIndex = std::clamp<INT64>(sel, 0, static_cast<INT64>(d.entries.size()) - 1);
  updateViewer();
  redraw(TRUE);
}

void CDlgMultiFreqDataViewer::OnShowSwitch() {
  if (!UpdateData(TRUE)) return;
  waveDisplay.showSelect = showSelect;
  waveDisplay.showScaleBar = showScaleBar;
  waveDisplay.showBaseline = showBaseline;
  waveDisplay.showAxis = showAxis;
  waveDisplay.showLineNote = showLineNote;
  redraw(TRUE);
}

void CDlgMultiFreqDataViewer::OnDelete() {
  applyViewer();
  if (waveDisplay.drawer.getLeadShowData()) waveDisplay.drawer.deleteFreqShowData(-1);
  updateViewer();
  redraw(TRUE);
}

void CDlgMultiFreqDataViewer::OnViewMode() { mouseMode = 0; }

void CDlgMultiFreqDataViewer::OnMoveMode() { mouseMode = 1; }

void CDlgMultiFreqDataViewer::OnSelectPen() {
  CFreqShowData* lead = waveDisplay.drawer.getLeadShowData();
  if (!lead) {
    AfxMessageBox("No data");
    return;
  }
  const LOGPEN saved = lead->pen.logPen();
  CPenSetupqv setup;
  if (!setup.setupPen(&lead->pen, &waveDisplay)) CWaveDataChnl09File::applyPen(lead->pen, saved);
}

void CDlgMultiFreqDataViewer::OnOpen() {
  waveDisplay.drawer.openDrawFreqMc();
  updateViewer();
  redraw(TRUE);
}

void CDlgMultiFreqDataViewer::OnSave() { waveDisplay.drawer.saveDrawFreqMc(); }


void CDlgMultiFreqDataViewer::OnAddFreq() {
  applyViewer();
  CDlgMultiFreqDataMaker run(this);
  run.drawer = &waveDisplay.drawer;
  run.datasets = waveDisplay.drawer.datasets;
  if (run.DoModal() == IDOK)
    waveDisplay.drawer.currentIndex = static_cast<INT64>(waveDisplay.drawer.entries.size()) - 1;
  updateViewer();
  redraw(TRUE);
}

void CDlgMultiFreqDataViewer::OnMakeVirtual() {
  applyViewer();
  if (!maker) {
    auto made = std::make_unique<CDlgMultiFreqDataMaker>(nullptr);
    if (!made->Create(CDlgMultiFreqDataMaker::IDD, nullptr)) {
      AfxMessageBox("Error creating Dialog!");
      return;
    }
    maker = std::move(made);
  }
  maker->viewer = this;
  maker->drawer = &waveDisplay.drawer;
  maker->datasets = waveDisplay.drawer.datasets;
  if (maker->fillPending) {
    maker->updateData1();
    maker->updateData2();
    maker->fillPending = 0;
  }
  maker->ShowWindow(SW_SHOW);
  maker->SetForegroundWindow();
}

void CDlgMultiFreqDataViewer::OnNothing() {}

void CDlgMultiFreqDataViewer::OnWaveformSettings() {
  if (waveDisplay.drawer.getLeadShowData())
    updateViewer();
  else
    AfxMessageBox("No data for editing!?");
}

void CDlgMultiFreqDataViewer::setValueKind(int kind) {
  CWaitCursor wait;
  CDrawFreqMC& d = waveDisplay.drawer;
  d.valueKind = kind;
  d.powerStyle = kind == 2 ? 1 : 0;
  waveDisplay.showBaseline = kind == 2 ? 0 : 1;
  showBaseline = waveDisplay.showBaseline;
  if (GetSafeHwnd()) UpdateData(FALSE);
  redraw(TRUE);
}

void CDlgMultiFreqDataViewer::togglePowerStyle() {
  if (waveDisplay.GetSafeHwnd() && !waveDisplay.IsWindowVisible()) return;
  CWaitCursor wait;
  CDrawFreqMC& d = waveDisplay.drawer;
  d.powerStyle = d.powerStyle ? 0 : 1;
  waveDisplay.showBaseline = d.powerStyle ? 0 : 1;
  showBaseline = waveDisplay.showBaseline;
  if (GetSafeHwnd()) UpdateData(FALSE);
  redraw(TRUE);
}

void CDlgMultiFreqDataViewer::OnRealData() { setValueKind(0); }
void CDlgMultiFreqDataViewer::OnImagData() { setValueKind(1); }
void CDlgMultiFreqDataViewer::OnPowerData() { setValueKind(2); }
void CDlgMultiFreqDataViewer::OnPhaseData() { setValueKind(3); }
void CDlgMultiFreqDataViewer::OnPowerStyle() { togglePowerStyle(); }

int CDlgMultiFreqDataViewer::onMoveForward() {
  if (GetSafeHwnd()) UpdateData(TRUE);
  KillTimer(static_cast<UINT_PTR>(waveDisplay.movieTimer));
  waveDisplay.movieTimer = static_cast<INT64>(SetTimer(kForwardTimer, static_cast<UINT>(waveDisplay.moviePeriod)));
  waveDisplay.moving = 1;
  if (GetSafeHwnd()) UpdateData(FALSE);
  return 1;
}

int CDlgMultiFreqDataViewer::onMoveBackward() {
  if (GetSafeHwnd()) UpdateData(TRUE);
  KillTimer(static_cast<UINT_PTR>(waveDisplay.movieTimer));
  waveDisplay.movieTimer = static_cast<INT64>(SetTimer(kBackwardTimer, static_cast<UINT>(waveDisplay.moviePeriod)));
  waveDisplay.moving = 1;
  if (GetSafeHwnd()) UpdateData(FALSE);
  return 1;
}

void CDlgMultiFreqDataViewer::onStopMoving() {
  KillTimer(static_cast<UINT_PTR>(waveDisplay.movieTimer));
  waveDisplay.moving = 0;
  if (forwardButton.GetSafeHwnd()) forwardButton.SetWindowText(CString("Forward"));
}

// The forward button stops a running movie (its caption then reads "Stop Movie").
void CDlgMultiFreqDataViewer::OnForward() {
  if (waveDisplay.moving) {
    onStopMoving();
    return;
  }
  onMoveForward();
}

void CDlgMultiFreqDataViewer::OnBackward() { onMoveBackward(); }

void CDlgMultiFreqDataViewer::OnStop() { onStopMoving(); }

void CDlgMultiFreqDataViewer::movieTick(UINT_PTR id) {
  if (waveDisplay.GetSafeHwnd() && !waveDisplay.IsWindowVisible()) return;
  CDrawFreqMC& d = waveDisplay.drawer;
  INT64 longest = 0;
  for (CFreqShowData* e : d.entries) {
    if (!e || !e->freqData) continue;
    double* v = nullptr;
    INT64 n = 0;
    e->freqData->getFreqData(-1, v, n);
    if (v) longest = std::max(longest, n);
  }
  const INT64 end = std::max<INT64>(longest - 1, 0);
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

void CDlgMultiFreqDataViewer::OnTimer(UINT_PTR id) {
  if (id != kForwardTimer && id != kBackwardTimer) {
    CDialogEx::OnTimer(id);
    return;
  }
  movieTick(id);
}

void CDlgMultiFreqDataViewer::stepFirstSample(int delta) {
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

void CDlgMultiFreqDataViewer::stepTimeScale(int delta) {
  if (GetSafeHwnd() && !UpdateData(TRUE)) return;
  double s = waveDisplay.drawer.shownFreqScale();
  if (delta == -1) s = std::min(s * 2.0, 1e6);
  if (delta == 1) s = std::max(s / 2.0, 1e-6);
  timeScale = waveDisplay.drawer.freqScale = s;
  if (GetSafeHwnd()) UpdateData(FALSE);
  redraw(FALSE);
}

void CDlgMultiFreqDataViewer::stepAmpScale(int delta) {
  if (GetSafeHwnd() && !UpdateData(TRUE)) return;
  double s = waveDisplay.drawer.shownAmpScale();
  if (delta == -1) s = std::min(s * 2.0, 1e6);
  if (delta == 1) s = std::max(s / 2.0, 1e-6);
  ampScale = waveDisplay.drawer.ampScale = s;
  if (GetSafeHwnd()) UpdateData(FALSE);
  redraw(FALSE);
}

void CDlgMultiFreqDataViewer::OnBgnSpin(NMHDR* header, LRESULT* result) {
  stepFirstSample(reinterpret_cast<NMUPDOWN*>(header)->iDelta);
  *result = 0;
}

void CDlgMultiFreqDataViewer::OnTimeSpin(NMHDR* header, LRESULT* result) {
  stepTimeScale(reinterpret_cast<NMUPDOWN*>(header)->iDelta);
  *result = 0;
}

void CDlgMultiFreqDataViewer::OnAmpSpin(NMHDR* header, LRESULT* result) {
  stepAmpScale(reinterpret_cast<NMUPDOWN*>(header)->iDelta);
  *result = 0;
}

void CDlgMultiFreqDataViewer::OnSize(UINT type, int cx, int cy) {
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
  updateViewer();
}

CPoint CDlgMultiFreqDataViewer::toDisplay(CPoint dialogPoint) const {
  CPoint p = dialogPoint;
  ClientToScreen(&p);
  waveDisplay.ScreenToClient(&p);
  return p;
}

bool CDlgMultiFreqDataViewer::overDisplay(CPoint p) const {
  if (!waveDisplay.GetSafeHwnd()) return false;
  CRect r;
  waveDisplay.GetClientRect(&r);
  return r.PtInRect(p) != FALSE;
}

INT64 CDlgMultiFreqDataViewer::sampleAt(CPoint p) {
  CDrawFreqMC& d = waveDisplay.drawer;
  if (!d.getLeadShowData()) return 0;
  const double i = std::trunc((p.x - d.waveX) / d.shownFreqScale() + static_cast<double>(d.bgnID));
  return i > 9.0e18 ? INT64{1} << 62 : (i < -9.0e18 ? -(INT64{1} << 62) : static_cast<INT64>(i));
}

void CDlgMultiFreqDataViewer::mouseDown(CPoint p) {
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

void CDlgMultiFreqDataViewer::mouseMove(CPoint p) {
  if (!captured || !overDisplay(p)) return;
  if (mouseMode == 0) {
    waveDisplay.drawer.setCorrectSelectPts(-1, sampleAt(p));
    redraw(FALSE);
    return;
  }
  const int dx = static_cast<int>((p.x - lastMousePt.x) * 0.5);
  const int dy = static_cast<int>((p.y - lastMousePt.y) * 0.5);
  if (std::abs(dx) < 1 && std::abs(dy) < 1) return;
  CDrawFreqMC& d = waveDisplay.drawer;
  d.waveY += dy;
  d.axisY += dy;
  d.waveX += dx;
  d.noteX += dx;
  lastMousePt = p;
  redraw(FALSE);
  updateViewer();
}

void CDlgMultiFreqDataViewer::mouseUp(CPoint p) {
  if (captured && overDisplay(p)) {
    if (mouseMode == 0) {
      waveDisplay.drawer.setCorrectSelectPts(-1, sampleAt(p));
      redraw(FALSE);
    } else {
      lastMousePt = p;
      updateViewer();
    }
  }
  captured = false;
  if (GetCapture() == this) ReleaseCapture();
}

LRESULT CDlgMultiFreqDataViewer::OnLButtonDown(WPARAM flags, LPARAM lParam) {
  mouseDown(toDisplay(pointFromLParam(lParam)));
  return DefWindowProc(WM_LBUTTONDOWN, flags, lParam);
}

LRESULT CDlgMultiFreqDataViewer::OnMouseMove(WPARAM flags, LPARAM lParam) {
  mouseMove(toDisplay(pointFromLParam(lParam)));
  return DefWindowProc(WM_MOUSEMOVE, flags, lParam);
}

LRESULT CDlgMultiFreqDataViewer::OnLButtonUp(WPARAM flags, LPARAM lParam) {
  mouseUp(toDisplay(pointFromLParam(lParam)));
  return DefWindowProc(WM_LBUTTONUP, flags, lParam);
}
