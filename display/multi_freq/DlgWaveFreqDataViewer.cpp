// The frequency-data wave viewer and its display control.
#include "display/multi_freq/DlgWaveFreqDataViewer.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Cursor.h"
#include "afxui/DialogTemplate.h"
#include "afxui/Menu.h"
#include "afxui/MouseInput.h"
#include "core/colour/CursorPictures.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "display/multi_wave/MultiLineDrawing.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/multi_freq/FaceMultiFreqDataShow.h"
#include "dsp/math/frequency_data/FreqDataTrial.h"

#include <algorithm>
#include <cmath>

using F = CDlgWaveFreqDataViewer;

namespace {

using afxui::Control;

// The rows bar lies over the display's right edge: 604 + 9 and 7 + 606 both end at 613.
// placeDisplay narrows the display when the bar is shown, so the two overlap in this template but
// not in the running window.
const afxui::DialogTemplateRegistration registerViewer({
    .id = F::IDD,
    .caption = "Viewer for Frequency Data",
    .cx = 620,
    .cy = 348,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
    .controls =
        {
            {F::IDC_DATASETS, Control::DropDownList, "", 7, 4, 90, 80},
            {F::IDC_TRIALS, Control::DropDownList, "", 100, 4, 80, 80},
            {F::IDC_PART, Control::DropDownList, "", 183, 4, 70, 80},
            {F::IDC_MODE, Control::DropDownList, "", 256, 4, 50, 60},
            {F::IDC_COLUMNS, Control::DropDownList, "", 309, 4, 50, 100},
            {F::IDC_AMP, Control::Edit, "", 362, 4, 40, 12, ES_AUTOHSCROLL},
            {F::IDC_AMP_SPIN, Control::Spin, "", 403, 4, 10, 12},
            {F::IDC_SPACING, Control::Edit, "", 416, 4, 40, 12, ES_AUTOHSCROLL},
            {F::IDC_SPACING_SPIN, Control::Spin, "", 457, 4, 10, 12},
            {F::IDC_SET_PEN, Control::PushButton, "Set Pen", 470, 3, 36, 14},
            {F::IDC_REFRESH, Control::PushButton, "Refresh", 509, 3, 36, 14},
            {F::IDC_SELECT, Control::PushButton, "Select...", 548, 3, 36, 14},
            {F::IDC_NORMAL, Control::PushButton, "Normal", 7, 20, 36, 14},
            {F::IDC_HMOVE, Control::PushButton, "<-->", 46, 20, 30, 14},
            {F::IDC_VMOVE, Control::PushButton, "v--^", 79, 20, 30, 14},
            {F::IDC_MEASURE, Control::PushButton, "Measure...", 112, 20, 44, 14},
            {F::IDC_FORWARD, Control::PushButton, "Forward...", 159, 20, 44, 14},
            {F::IDC_BACKWARD, Control::PushButton, "Backward...", 206, 20, 44, 14},
            {F::IDC_RESET, Control::PushButton, "Reset", 253, 20, 36, 14},
            {F::IDC_STOP, Control::PushButton, "Stop", 292, 20, 36, 14},
            {F::IDC_MANAGER, Control::PushButton, "Manager", 331, 20, 40, 14},
            {F::IDC_VLM, Control::PushButton, "VlmCrnt Off", 374, 20, 50, 14},
            {F::IDC_DISPLAY, Control::Text, "", 7, 38, 606, 290},
            {F::IDC_SCROLL, Control::ScrollBar, "", 7, 331, 606, 10},
            // The rows of a trial with more channels than the display holds a line apart.
            {F::IDC_ROWS, Control::ScrollBar, "", 604, 38, 9, 290, SBS_VERT, true},
        },
    .menu = F::IDM_MENU,
});

const afxui::MenuTemplateRegistration registerViewerMenu(
    {.id = F::IDM_MENU,
     .items = {{0, "File", {{F::ID_EXIT, "Exit", {}}}},
               {F::ID_OPTION, "Option", {}},
               {0,
                "View",
                {{F::ID_HIGHLIGHT, "Highlight Select Channel", {}},
                 {0, "", {}},
                 {F::ID_CHANNEL_VIEWER, "Select Channel Viewer", {}}}}}});

}  // namespace

// ---- Display control ----

int CStaticWaveFreqData::checkCurrentTrial() {
  drawer.datasets = datasets;  // the drawer reads the same list
  if (!datasets) return 0;
  // Looks up the current dataset and trial afresh on each call, since either may have changed
  // since the last one. After a result of 0 the members data and trial may still hold earlier
  // pointers, so callers have to test the result before they use them.
  data = datasets->getSessionData(-1);
  if (!data) return 0;
  trial = data->getTrialqv(-1);
  return trial ? 1 : 0;
}

void CStaticWaveFreqData::releaseMemoryDC() {
  // The device context goes before the bitmap, because GDI does not delete a bitmap that is still
  // selected into one. The next paintInto makes both anew.
  memDC.reset();
  memBitmap.reset();
}

// Draws into the memory picture and returns an empty string, or returns the message to show
// instead. The tests build on each other: the dataset and trial must exist before they can be
// asked, and a dataset still being processed is not drawn from.
CString CStaticWaveFreqData::paintInto(CDC* paintDC, CRect client) {
  if (!checkCurrentTrial()) return "No MEG data";
  if (data->getProcessing()) return "Data processing in progress!!";
  if (!trial->hasFreqData4draw(drawer.kind, drawer.dataPart)) return "No data! Please analyze data first!";
  multi_line_drawing::ensureMemoryPicture(memDC, memBitmap, paintDC, client);
  drawer.draw(memDC.get(), client, datasets);
  return CString();
}

BEGIN_MESSAGE_MAP(CStaticWaveFreqDataqv, CStatic)
  ON_WM_PAINT()
END_MESSAGE_MAP()

void CStaticWaveFreqDataqv::OnPaint() {
  // The paint context is made before anything can fail, since it validates the window's update
  // region. Without it a display with no data would get WM_PAINT over and over.
  CPaintDC dc(this);
  CWaitCursor wait;
  CRect client;
  GetClientRect(&client);
  const CString text = paintInto(&dc, client);
  if (text.GetLength()) {
    // Returning here matters: when there is a message, nothing new has been drawn in the memory
    // picture, and it may not even exist.
    dc.TextOut(text == CString("No MEG data") ? 10 : 2, text == CString("No MEG data") ? 10 : 2, text);
    return;
  }
  // The finished picture is copied in one go, so the user doesn't see the waves being built up.
  dc.BitBlt(0, 0, client.Width(), client.Height(), memDC.get(), 0, 0, SRCCOPY);
}

// ---- Viewer ----

IMPLEMENT_DYNAMIC(CDlgWaveFreqDataViewer, CDialogEx)

namespace {

// Black with a white rim: a left and right arrow, an up and down arrow, and a cross over a
// ruler.
const afxui::CursorResourceRegistration registerHMoveCursor(
    CDlgWaveFreqDataViewer::kHMoveCursor,
    {{"   ooo     ooo   ", "  ooXo     oXoo  ", " ooXXoooooooXXoo ", " oXXXXXXXXXXXXXo ", " ooXXoooooooXXoo ",
      "  ooXo     oXoo  ", "   ooo     ooo   "},
     CPoint(8, 3)});
const afxui::CursorResourceRegistration registerVMoveCursor(
    CDlgWaveFreqDataViewer::kVMoveCursor,
    cursorpictures::upDownArrow());
// The picture is 17 by 17 and its hot spot (8, 8) is the middle cell, where the vertical line
// crosses the top bar of the ruler.
const afxui::CursorResourceRegistration registerMeasureCursor(
    CDlgWaveFreqDataViewer::kMeasureCursor,
    {{"       ooo       ", "       oXo       ", "       oXo       ", "       oXo       ", "       oXo       ",
      "       oXo       ", "       oXo       ", "ooooooooXoooooooo", "oXXXXXXXXXXXXXXXo", "oXooXooXXXooXooXo",
      "oXooXoooXoooXooXo", "oXoooo oXo ooooXo", "ooo    oXo    ooo", "       oXo       ", "       oXo       ",
      "       oXo       ", "       ooo       "},
     CPoint(8, 8)});

}  // namespace

BOOL CDlgWaveFreqDataViewer::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  const int mode = display.mouseMode;
  // Modes 2, 3 and 11 have their own cursors; any other mode falls through to the base class. The
  // hit test isn't looked at, so the cursor holds for the whole dialog, and returning TRUE keeps
  // later handling from putting another one in its place.
  const UINT cursor = mode == 2 ? kHMoveCursor : mode == 3 ? kVMoveCursor : mode == 11 ? kMeasureCursor : 0;
  if (!cursor) return CDialogEx::OnSetCursor(window, hitTest, message);
  ::SetCursor(LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(cursor)));
  return TRUE;
}

// The three mouse messages are mapped with ON_MESSAGE, so their handlers get the raw wParam and
// lParam and can pass them on to DefWindowProc unchanged.
BEGIN_MESSAGE_MAP(CDlgWaveFreqDataViewer, CDialogEx)
  ON_NOTIFY(UDN_DELTAPOS, F::IDC_AMP_SPIN, &F::OnAmpSpin)
  ON_NOTIFY(UDN_DELTAPOS, F::IDC_SPACING_SPIN, &F::OnSpacingSpin)
  ON_BN_CLICKED(F::IDC_REFRESH, &F::OnRefresh)
  ON_BN_CLICKED(F::IDC_SET_PEN, &F::OnSetPen)
  ON_BN_CLICKED(F::IDC_SELECT, &F::OnNothing)
  ON_BN_CLICKED(F::IDC_RESET, &F::OnNothing)
  ON_BN_CLICKED(F::IDC_MANAGER, &F::OnNothing)
  ON_BN_CLICKED(F::IDC_VLM, &F::OnNothing)
  ON_BN_CLICKED(F::IDC_NORMAL, &F::OnNormal)
  ON_BN_CLICKED(F::IDC_HMOVE, &F::OnHMove)
  ON_BN_CLICKED(F::IDC_VMOVE, &F::OnVMove)
  ON_BN_CLICKED(F::IDC_MEASURE, &F::OnMeasure)
  ON_BN_CLICKED(F::IDC_FORWARD, &F::OnForward)
  ON_BN_CLICKED(F::IDC_BACKWARD, &F::OnBackward)
  ON_BN_CLICKED(F::IDC_STOP, &F::OnStop)
  ON_CBN_SELCHANGE(F::IDC_DATASETS, &F::OnDatasetChange)
  ON_CBN_SELCHANGE(F::IDC_TRIALS, &F::OnTrialChange)
  ON_CBN_SELCHANGE(F::IDC_PART, &F::OnPartChange)
  ON_CBN_SELCHANGE(F::IDC_MODE, &F::OnModeChange)
  ON_CBN_SELCHANGE(F::IDC_COLUMNS, &F::OnColumnChange)
  ON_COMMAND(F::ID_HIGHLIGHT, &F::OnHighlight)
  ON_COMMAND(F::ID_CHANNEL_VIEWER, &F::OnChannelViewer)
  ON_COMMAND(F::ID_EXIT, &F::OnNothing)
  ON_COMMAND(F::ID_OPTION, &F::OnNothing)
  ON_WM_TIMER()
  ON_WM_SIZE()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_WM_MOUSEWHEEL()
  ON_WM_SETCURSOR()
  ON_MESSAGE(WM_LBUTTONDOWN, &F::OnLButtonDown)
  ON_MESSAGE(WM_MOUSEMOVE, &F::OnMouseMove)
  ON_MESSAGE(WM_LBUTTONUP, &F::OnLButtonUp)
END_MESSAGE_MAP()

CDlgWaveFreqDataViewer::CDlgWaveFreqDataViewer(CWnd* parent) : CDialogEx(IDD, parent) {}

// Destroys the window while the control members attached to its children still exist, which is no
// longer so in the base destructor.
CDlgWaveFreqDataViewer::~CDlgWaveFreqDataViewer() { DestroyWindow(); }

void CDlgWaveFreqDataViewer::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_DISPLAY, display);
  DDX_Control(pDX, IDC_DATASETS, datasetList);
  DDX_Control(pDX, IDC_TRIALS, trialList);
  DDX_Control(pDX, IDC_MODE, modeList);
  DDX_Control(pDX, IDC_COLUMNS, columnList);
  DDX_Control(pDX, IDC_SCROLL, scrollBar);
  DDX_Control(pDX, IDC_ROWS, rowsBar);
  DDX_Control(pDX, IDC_PART, partList);
  DDX_Text(pDX, IDC_AMP, ampField);
  DDX_Text(pDX, IDC_SPACING, spacingField);
}

BOOL CDlgWaveFreqDataViewer::OnInitDialog() {
  CDialogEx::OnInitDialog();
  SetIcon(afxui::loadIcon(2105), TRUE);
  // The dialog takes the mouse over its display (selection, moves) and the wheel (the rows).
  afxui::routeMouseMessages(this, false);
  return TRUE;
}

// OK and Cancel, and so the Enter and Escape keys, just hide the window. Its scales, selection and
// lists are there again when it is next shown.
void CDlgWaveFreqDataViewer::OnOK() { ShowWindow(SW_HIDE); }

void CDlgWaveFreqDataViewer::OnCancel() { ShowWindow(SW_HIDE); }

// In column mode entry i stands for i + 1 columns, so displayColumns 3 selects position 2;
// OnColumnChange does the reverse. Overlay mode has the single entry "All". The list depends on
// displayMode and must be refilled whenever that changes.
void CDlgWaveFreqDataViewer::fillColumnList() {
  columnList.ResetContent();
  if (display.drawer.displayMode == 1) {
    for (int n = 1; n <= 7; ++n) {
      CString t;
      t.Format(n == 1 ? "%d Column" : "%d Columns", n);
      columnList.AddString(t);
    }
    columnList.SetCurSel(display.drawer.displayColumns - 1);
  } else {
    columnList.SetCurSel(columnList.AddString("All"));
  }
}

// Rebuilds the lists from the current state. Selecting by SetCurSel sends no CBN_SELCHANGE, so
// filling does not set off the change handlers, which would open trials or refit scales.
int CDlgWaveFreqDataViewer::initComboLists() {
  datasetList.ResetContent();
  listedData = nullptr;
  if (datasets) {
    for (int i = 0; i < datasets->getTotalDataset(); ++i)
      if (CMEGDataqv* d = datasets->getSessionData(i)) datasetList.AddString(d->getSessionName());
    datasetList.SetCurSel(datasets->getCurrentID());
    listedData = datasets->getSessionData(-1);
  }
  trialList.ResetContent();
  if (listedData) {
    for (int t = 0; t < listedData->getTotalTrial(); ++t) trialList.AddString(listedData->getTrialFileName(t));
    trialList.SetCurSel(listedData->getCurrentTrialIndx());
  }
  partList.ResetContent();
  // The position in this list is the value of dataPart, 0 to 3, which OnPartChange stores without
  // translating it, so the order must stay.
  for (const char* s : {"Real", "Imaging", "Power/Magnitude", "Phase/Angle"}) partList.AddString(s);
  partList.SetCurSel(display.drawer.dataPart);
  modeList.ResetContent();
  modeList.AddString("Overlay");
  modeList.AddString("Column");
  if (display.drawer.displayMode <= 1) {
    modeList.SetCurSel(static_cast<int>(display.drawer.displayMode));
  } else {
    AfxMessageBox("Set wrong display mode!");
    modeList.SetCurSel(1);
  }
  fillColumnList();
  return 1;
}

// A delta of -1 doubles the scale and 1 halves it, so 1.5 becomes 3.0 or 0.75, held between 1e-6
// and 1e6. Other deltas change no scale. Both fields are copied to the drawer in each case, so a
// value just typed in the spacing box takes effect as well.
void CDlgWaveFreqDataViewer::stepAmp(int delta) {
  if (!UpdateData(TRUE)) return;
  if (delta == -1) ampField = std::min(ampField * 2.0, 1e6);
  if (delta == 1) ampField = std::max(ampField / 2.0, 1e-6);
  UpdateData(FALSE);
  display.drawer.ampScale = ampField;
  display.drawer.pointSpacing = spacingField;
  redraw();
}

// The counterpart of stepAmp for the distance between points, with the same factor, limits and
// copying of both fields.
void CDlgWaveFreqDataViewer::stepSpacing(int delta) {
  if (!UpdateData(TRUE)) return;
  if (delta == -1) spacingField = std::min(spacingField * 2.0, 1e6);
  if (delta == 1) spacingField = std::max(spacingField / 2.0, 1e-6);
  UpdateData(FALSE);
  display.drawer.ampScale = ampField;
  display.drawer.pointSpacing = spacingField;
  redraw();
}

void CDlgWaveFreqDataViewer::OnAmpSpin(NMHDR* header, LRESULT* result) {
  stepAmp(reinterpret_cast<NMUPDOWN*>(header)->iDelta);
  *result = 0;
}

void CDlgWaveFreqDataViewer::OnSpacingSpin(NMHDR* header, LRESULT* result) {
  stepSpacing(reinterpret_cast<NMUPDOWN*>(header)->iDelta);
  *result = 0;
}

void CDlgWaveFreqDataViewer::OnRefresh() {
  if (!UpdateData(TRUE)) return;
  // Scales outside 1e-6 .. 1e6 (or not finite) are not taken.
  auto usable = [](double v) { return std::isfinite(v) && v >= 1e-6 && v <= 1e6; };
  // Each scale is judged by itself, so one bad entry doesn't hold back the other. For a value that
  // is refused the drawer keeps its previous scale.
  if (usable(ampField)) display.drawer.ampScale = ampField;
  if (usable(spacingField)) display.drawer.pointSpacing = spacingField;
  display.releaseMemoryDC();
  redraw();
}

void CDlgWaveFreqDataViewer::OnSetPen() { display.checkCurrentTrial(); }

void CDlgWaveFreqDataViewer::OnNothing() {}

void CDlgWaveFreqDataViewer::OnNormal() {
  // The mode numbers are shared by OnSetCursor and the mouse handlers: 0 selects points, 2 drags
  // sideways, 3 drags up and down, and 11 selects like 0 with the measuring cursor.
  display.mouseMode = 0;
  redraw();
}

void CDlgWaveFreqDataViewer::OnHMove() {
  display.mouseMode = 2;
  redraw();
}

void CDlgWaveFreqDataViewer::OnVMove() {
  display.mouseMode = 3;
  redraw();
}

void CDlgWaveFreqDataViewer::OnMeasure() {
  display.mouseMode = 11;
  redraw();
  results.showRichInfo03();
}

void CDlgWaveFreqDataViewer::OnForward() {
  // The two directions use different timer ids, so the running one is stopped before the other
  // starts. Otherwise both would tick and push the picture in opposite directions. timerId
  // remembers the one that runs.
  KillTimer(timerId);
  timerId = SetTimer(kForwardTimer, static_cast<UINT>(timerPeriod));
}

void CDlgWaveFreqDataViewer::OnBackward() {
  KillTimer(timerId);
  timerId = SetTimer(kBackwardTimer, static_cast<UINT>(timerPeriod));
}

// "Stop" ends a running movie.
void CDlgWaveFreqDataViewer::OnStop() {
  KillTimer(timerId);
  timerId = 0;
}

void CDlgWaveFreqDataViewer::movieTick(UINT_PTR id) {
  // While the dialog is hidden its scroll bar isn't visible either, so ticks pass without effect.
  // The timer keeps running, and the movie goes on from the same place when the dialog is shown
  // again.
  if (scrollBar.GetSafeHwnd() && !scrollBar.IsWindowVisible()) return;
  // Forward passes the negative step, the same sign that a drag to the right gives in mouseMove.
  display.drawer.addDrawBeginSampleIDXTime(id == kForwardTimer ? -timerStep : timerStep);
  redraw(FALSE);
}

void CDlgWaveFreqDataViewer::OnTimer(UINT_PTR id) {
  if (id == kForwardTimer || id == kBackwardTimer) movieTick(id);
  CDialogEx::OnTimer(id);
}

void CDlgWaveFreqDataViewer::OnDatasetChange() {
  if (datasetList.GetCurSel() < 0) return;
  CWaitCursor wait;
  if (display.datasets) display.checkCurrentTrial();
  redraw();
}

void CDlgWaveFreqDataViewer::OnTrialChange() {
  const int sel = trialList.GetCurSel();
  if (sel < 0) return;
  CWaitCursor wait;
  // checkCurrentTrial sets display.data, which is then told to open the chosen trial.
  // display.trial still points to the trial from before the change; the next checkCurrentTrial, at
  // the latest the one in paintInto, looks it up again.
  if (display.checkCurrentTrial() && display.data) display.data->openTrial(sel);
  redraw();
}

void CDlgWaveFreqDataViewer::OnPartChange() {
  const int sel = partList.GetCurSel();
  if (sel < 0) return;
  CWaitCursor wait;
  // The part is stored before the test and stays chosen even if the trial has no such data;
  // paintInto then shows its message in place of a picture.
  display.drawer.dataPart = sel;
  if (display.checkCurrentTrial() && !display.trial->hasFreqData4draw(display.drawer.kind, sel))
    AfxMessageBox("No frequency data?!");
  // The parts differ in unit and size (phases in radians, magnitudes in fT): each is drawn at a
  // scale that fits it.
  else if (fitToTrial(true))
    UpdateData(FALSE);
  redraw();
}

void CDlgWaveFreqDataViewer::OnModeChange() {
  const int sel = modeList.GetCurSel();
  if (sel < 0) return;
  // The drawer's mode has to change before fillColumnList, which reads it to decide between the
  // seven column counts and "All".
  display.drawer.setDisplayMode(sel == 0 ? 0u : 1u);
  fillColumnList();
  redraw();
}

void CDlgWaveFreqDataViewer::OnColumnChange() {
  const int sel = columnList.GetCurSel();
  if (sel < 0) return;
  // Position 2 means 3 columns in column mode, but in overlay mode the position is itself the
  // overlay type.
  if (display.drawer.displayMode == 1)
    display.drawer.setDisplayColumn(sel + 1);
  else
    display.drawer.setOverlayType(sel);
  redraw();
}

void CDlgWaveFreqDataViewer::OnHighlight() {
  display.drawer.highlightOn = display.drawer.highlightOn ? 0 : 1;
  redraw();
}

void CDlgWaveFreqDataViewer::OnChannelViewer() {
  if (owner) owner->showDlgMultiFreqView(datasets);
}

CRect CDlgWaveFreqDataViewer::displayClient() const {
  CRect client(0, 0, 0, 0);
  if (display.GetSafeHwnd()) display.GetClientRect(&client);
  return client;
}

// Lays the controls out from the edges inwards. For a client area of 800 by 600 and a scroll bar
// 16 high, the bar runs from y 574 to 590 and the display ends at 564. A visible rows bar 17 wide
// takes x 773 to 790 and the display ends at 771, leaving a 2 pixel gap. The lower bounds keep
// widths and heights from going negative in a very small window.
void CDlgWaveFreqDataViewer::placeDisplay(int cx, int cy) {
  CRect s;
  scrollBar.GetWindowRect(&s);
  ScreenToClient(&s);
  const int h = s.Height();
  scrollBar.MoveWindow(s.left, std::max(0, cy - 10 - h), std::max(0, cx - 10 - static_cast<int>(s.left)), h);
  CRect r;
  display.GetWindowRect(&r);
  ScreenToClient(&r);
  const int bottom = std::max(static_cast<int>(r.top), cy - 10 - h - 10);
  int right = cx - 10;
  if (rowsBar.GetSafeHwnd()) {
    CRect b;
    rowsBar.GetWindowRect(&b);
    const int w = std::max(b.Width(), 1);
    // The rows bar is moved even while hidden, so it is already in place when it is shown.
    rowsBar.MoveWindow(std::max(0, right - w), r.top, w, bottom - r.top);
    if (rowsBar.IsWindowVisible()) right -= w + 2;
  }
  display.MoveWindow(r.left, r.top, std::max(0, right - static_cast<int>(r.left)), bottom - r.top);
  // The memory picture has the old size, so the next paint must make a new one.
  display.releaseMemoryDC();
}

void CDlgWaveFreqDataViewer::updateRowsBar() {
  if (!rowsBar.GetSafeHwnd() || !display.GetSafeHwnd()) return;
  CWaveFreqDataDrawqv& d = display.drawer;
  d.datasets = datasets ? datasets : d.datasets;
  // The order of the tests matters: the trial's data must be up to date before the columns are
  // laid out, and lastFirstRow has a meaning only for a finished layout. Overlay mode has no rows
  // to scroll and stops at the first test.
  auto rowsBelow = [&] {
    return d.displayMode != 0 && d.updateMEGData() && d.columnLayout(displayClient()) && d.lastFirstRow() > 0;
  };
  const bool need = rowsBelow();
  // The controls are placed again just when the bar appears or goes, since that changes the
  // display's width.
  if (need != (rowsBar.IsWindowVisible() != FALSE)) {
    rowsBar.ShowWindow(need ? SW_SHOW : SW_HIDE);
    CRect c;
    GetClientRect(&c);
    placeDisplay(c.Width(), c.Height());
    rowsBelow();  // the layout of the display as it is now placed
  }
  if (!need) return;
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  // Windows lets the thumb go up to nMax - nPage + 1. For 40 channels in a column and 12 visible
  // rows that is 39 - 12 + 1 = 28, which brings rows 28 to 39 into view with no empty space below.
  info.nMax = d.channelsPerColumn - 1;
  info.nPage = static_cast<UINT>(d.visibleRows);
  info.nPos = d.firstRow;
  rowsBar.SetScrollInfo(&info);
}

void CDlgWaveFreqDataViewer::scrollRows(UINT code, int pos) {
  CWaveFreqDataDrawqv& d = display.drawer;
  // The layout is renewed first so that visibleRows and lastFirstRow fit the display's present
  // size.
  if (!d.updateMEGData() || !d.columnLayout(displayClient())) return;
  int row = d.firstRow;
  switch (code) {
    case SB_LINEUP: --row; break;
    case SB_LINEDOWN: ++row; break;
    case SB_PAGEUP: row -= d.visibleRows; break;
    case SB_PAGEDOWN: row += d.visibleRows; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: row = pos; break;
    case SB_TOP: row = 0; break;
    case SB_BOTTOM: row = d.lastFirstRow(); break;
    // Other codes, such as the SB_ENDSCROLL sent when the mouse button is released, move nothing
    // and need no redraw.
    default: return;
  }
  // The steps above may overshoot, and this line brings the row back: a page of 12 up from row 3
  // gives -9 and ends at 0.
  d.firstRow = std::clamp(row, 0, d.lastFirstRow());
  redraw(FALSE);
}

void CDlgWaveFreqDataViewer::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  if (!bar || bar->GetSafeHwnd() == rowsBar.GetSafeHwnd()) scrollRows(code, static_cast<int>(pos));
  CDialogEx::OnVScroll(code, pos, bar);
}

BOOL CDlgWaveFreqDataViewer::OnMouseWheel(UINT, short delta, CPoint) {
  // Three rows a notch, as list windows scroll.
  const int notches = delta / WHEEL_DELTA;
  // A delta of 240 is two notches and moves six rows up; a negative delta moves down. Less than a
  // full notch divides to 0 and moves nothing. scrollRows holds each step within the rows.
  for (int i = 0; i < std::abs(notches) * 3; ++i) scrollRows(notches > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
  return TRUE;
}

// Fits the drawer's scales to the trial and returns 1 if it did. A full fit is skipped while the
// trial has as many points as the last one fitted, so scales the user set survive a change to a
// trial of the same size. With amplitudeOnly the fit is made regardless of that. The two fields
// are set but not shown, so the caller must follow with UpdateData(FALSE), as OnPartChange does.
int CDlgWaveFreqDataViewer::fitToTrial(bool amplitudeOnly) {
  CWaveFreqDataDrawqv& d = display.drawer;
  d.datasets = datasets ? datasets : d.datasets;
  CFreqDataTrialqv* header = d.updateMEGData() ? d.header() : nullptr;
  if (!header || !display.GetSafeHwnd()) return 0;
  if (!amplitudeOnly && fittedPoints == header->m_halfSize) return 0;
  const CRect client = displayClient();
  {
    // The braces release the display's device context before the fit and the redraw.
    CClientDC dc(&display);
    d.setChannelNameOffSet(&dc, client);
  }
  const INT64 first = d.firstPoint;
  const double spacing = d.pointSpacing;
  if (!d.fitToData(client)) return 0;
  if (amplitudeOnly) {
    // fitToData works on all scales at once, so the view's start and point spacing are put back
    // when just the amplitude was wanted.
    d.firstPoint = first;
    d.pointSpacing = spacing;
  } else {
    fittedPoints = header->m_halfSize;
    fittedSpacing = d.pointSpacing;
    d.firstRow = 0;
  }
  // Kept so that refitToSize can tell later whether the scale in use is still the fitted one.
  fittedAmp = d.ampScale;
  ampField = d.ampScale;
  spacingField = d.pointSpacing;
  redraw();
  return 1;
}

void CDlgWaveFreqDataViewer::refitToSize() {
  CWaveFreqDataDrawqv& d = display.drawer;
  if (fittedPoints == 0 || !d.updateMEGData()) return;
  // A scale that still equals its fitted value follows the window; any other was set by the user.
  // Comparing doubles exactly works because the values were copied, not computed again. After a
  // fit of 0.8, a spin step to 1.6 makes the amplitude the user's own. The spacing counts as
  // fitted only while the view also starts at point 0.
  const bool spacing = d.pointSpacing == fittedSpacing && d.firstPoint == 0, amplitude = d.ampScale == fittedAmp;
  if (!spacing && !amplitude) return;
  const double userSpacing = d.pointSpacing, userAmp = d.ampScale;
  if (!d.fitToData(displayClient())) return;
  // The fit has replaced both scales, so the user's own is put back, while a fitted one is
  // remembered as the new value to compare with.
  if (spacing) fittedSpacing = d.pointSpacing; else d.pointSpacing = userSpacing;
  if (amplitude) fittedAmp = d.ampScale; else d.ampScale = userAmp;
  ampField = d.ampScale;
  spacingField = d.pointSpacing;
  UpdateData(FALSE);
}

void CDlgWaveFreqDataViewer::OnSize(UINT type, int cx, int cy) {
  CDialogEx::OnSize(type, cx, cy);
  // WM_SIZE can arrive before DDX_Control has attached the display, and then there is nothing to
  // lay out.
  if (!display.GetSafeHwnd()) return;
  placeDisplay(cx, cy);
  CRect client;
  display.GetClientRect(&client);
  CWaveFreqDataDrawqv& d = display.drawer;
  d.datasets = datasets;
  CFreqDataTrialqv* header = d.updateMEGData() ? d.header() : nullptr;
  if (header && header->m_halfSize >= 2) {
    d.baseline = client.Height() / 2;
    if (d.displayMode == 0) d.firstFitPending = 0;
  }
  CClientDC dc(&display);
  // This order is needed: the name offset is measured for the new size, then updateRowsBar may
  // narrow the display, and only then does refitToSize read its final width.
  d.setChannelNameOffSet(&dc, client);
  updateRowsBar();
  // Fitted scales follow the window; those the user set stay.
  refitToSize();
  redraw();
}

// Handles the bar in three steps: bring it up to date with the drawer, move its position by the
// code, and turn that position back into the first point drawn.
void CDlgWaveFreqDataViewer::scroll(UINT code, int pos) {
  if (!scrollBar.GetSafeHwnd() || !display.checkCurrentTrial()) return;
  const INT64 n = display.trial->getSample4FreqData(display.drawer.kind, display.drawer.dataPart);
  if (n > 0) {
    CRect c;
    scrollBar.GetClientRect(&c);
    scrollWidth = std::max(c.Width(), 1);
    // One unit of the bar is one pixel of its width. For a bar 600 wide and 1200 points the factor
    // is 0.5: first point 100 sits at position 50, a page is 60 units, and one step right to 51
    // makes the first point 102.
    scrollPxPerPoint = static_cast<double>(scrollWidth) / static_cast<double>(n);
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = scrollWidth;
    info.nPage = static_cast<UINT>(std::max(0.0, std::trunc(scrollPxPerPoint * static_cast<double>(n) / 10)));
    // The position comes from the drawer, because drags and the movie move firstPoint without
    // touching the bar. The clamp keeps the value within what an int holds.
    info.nPos = static_cast<int>(
        std::clamp(std::trunc(static_cast<double>(display.drawer.firstPoint) * scrollPxPerPoint), 0.0, 1e9));
    scrollBar.SetScrollInfo(&info);
  }
  int lo = 0, hi = 0;
  scrollBar.GetScrollRange(&lo, &hi);
  int p = scrollBar.GetScrollPos();
  SCROLLINFO page{};
  page.cbSize = sizeof(page);
  scrollBar.GetScrollInfo(&page, SIF_PAGE);
  const int step = static_cast<int>(page.nPage);
  switch (code) {
    case SB_LINELEFT: p = std::max(p - 1, lo); break;
    case SB_LINERIGHT: p = std::min(p + 1, hi); break;
    case SB_PAGELEFT: if (p > lo) p = std::max(p - step, lo); break;
    case SB_PAGERIGHT: if (p < hi) p = std::min(p + step, hi); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: p = pos; break;
    case SB_LEFT: p = lo; break;
    case SB_RIGHT: p = hi; break;
    default: break;
  }
  scrollBar.SetScrollPos(p);
  // The position is read back instead of using p, since the bar keeps it within its own range.
  display.drawer.firstPoint = static_cast<INT64>(std::trunc(scrollBar.GetScrollPos() / scrollPxPerPoint));
  redraw(FALSE);
}

void CDlgWaveFreqDataViewer::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
  scroll(code, static_cast<int>(pos));
  CDialogEx::OnHScroll(code, pos, bar);
}

// Goes by way of screen coordinates from the display to the dialog. A point outside the display
// but still over the dialog counts as inside, so a drag may stray onto the buttons. Without
// windows there is nothing to compare with and the answer is true.
bool CDlgWaveFreqDataViewer::insideDialog(CPoint displayPoint) const {
  if (!GetSafeHwnd() || !display.GetSafeHwnd()) return true;
  CPoint p = displayPoint;
  display.ClientToScreen(&p);
  ScreenToClient(&p);
  CRect client;
  GetClientRect(&client);
  return client.PtInRect(p) != FALSE;
}

// The dialog gets the mouse messages in its own client coordinates, while the drawer works in
// those of the display. Points left of or above the display come out negative.
CPoint CDlgWaveFreqDataViewer::toDisplay(CPoint dialogPoint) const {
  CPoint p = dialogPoint;
  ClientToScreen(&p);
  display.ScreenToClient(&p);
  return p;
}

void CDlgWaveFreqDataViewer::mouseDown(CPoint p) {
  if (!display.checkCurrentTrial()) return;
  // While the trial's channels hold wave-analysis results, clicks here select nothing.
  if (display.trial->getTrialWaveResults()->trialValue1 != 0) return;
  CRect client(0, 0, 0, 0);
  if (display.GetSafeHwnd()) display.GetClientRect(&client);
  CWaveFreqDataDrawqv& d = display.drawer;
  const int mode = display.mouseMode;
  if (mode == 0 || mode == 11) {
    lastPoint = p;
    int status = 0;
    const INT64 index = d.getSampleID4Mouse(nullptr, p, client, status);
    // Status 1 starts a selection of a single point, first equal to last, which mouseMove then
    // widens. Status 2 starts no drag and, in mode 0, just has the picture drawn again. A negative
    // index is taken as point 0.
    if (status == 1) {
      captured = true;
      SetCapture();
      d.selectFirst = d.selectLast = std::max<INT64>(index, 0);
      redraw();
    } else if (status == 2 && mode == 0) {
      redraw();
    }
  } else if (mode == 2 || mode == 3) {
    lastPoint = p;
    // Capturing the mouse brings the button release to the dialog even when it happens outside the
    // window; otherwise the drag would never end.
    captured = true;
    SetCapture();
  }
}

void CDlgWaveFreqDataViewer::mouseMove(CPoint p) {
  // A drag counts only while the pointer is over the window.
  if (!captured || !insideDialog(p) || !display.checkCurrentTrial()) return;
  CRect client(0, 0, 0, 0);
  if (display.GetSafeHwnd()) display.GetClientRect(&client);
  CWaveFreqDataDrawqv& d = display.drawer;
  const int mode = display.mouseMode;
  if (mode == 0 || mode == 11) {
    int status = 0;
    const INT64 index = d.getSampleID4Mouse(nullptr, p, client, status);
    if (status == 1) {
      // Keeps selectFirst no greater than selectLast, and neither below 0, whichever way the
      // pointer goes: with the first at 50, moving to point 40 gives 40 to 50.
      const INT64 a = std::max<INT64>(d.selectFirst, 0), b = std::max<INT64>(index, 0);
      d.selectFirst = std::min(a, b);
      d.selectLast = std::max(a, b);
      lastPoint = p;
      redraw();
    } else if (status == 2 && mode == 0) {
      redraw();
    }
  } else if (mode == 2) {
    // Ten pixels make one step, and the division drops the rest: from x 100, moving to 95 gives 0
    // and to 85 gives 1. lastPoint moves on just when a step was taken, so slow movements add up
    // instead of being lost.
    const int dx = (lastPoint.x - p.x) / 10;
    if (std::abs(dx) >= 1 && d.addDrawBeginSampleIDXTime(dx)) {
      lastPoint = p;
      redraw();
    }
  } else if (mode == 3) {
    // Subtracts the other way round from the sideways drag, so moving down gives a positive step,
    // the direction in which display y grows: from 100 to 125 is 2.
    const int dy = (p.y - lastPoint.y) / 10;
    if (std::abs(dy) >= 1 && d.addBaseLineY(dy) != 0) {
      lastPoint = p;
      redraw();
    }
  }
}

void CDlgWaveFreqDataViewer::mouseUp(CPoint p) {
  if (display.mouseMode == 2 || display.mouseMode == 3) lastPoint = p;
  captured = false;
  // The capture is released only if this dialog holds it, so a capture taken by another window is
  // left alone.
  if (GetCapture() == this) ReleaseCapture();
}

// The converted point is for the viewer's own handling; DefWindowProc gets the original
// parameters, still in dialog coordinates. The move and release handlers below do the same.
LRESULT CDlgWaveFreqDataViewer::OnLButtonDown(WPARAM flags, LPARAM lParam) {
  CWaitCursor wait;
  mouseDown(toDisplay(pointFromLParam(lParam)));
  return DefWindowProc(WM_LBUTTONDOWN, flags, lParam);
}

LRESULT CDlgWaveFreqDataViewer::OnMouseMove(WPARAM flags, LPARAM lParam) {
  mouseMove(toDisplay(pointFromLParam(lParam)));
  return DefWindowProc(WM_MOUSEMOVE, flags, lParam);
}

LRESULT CDlgWaveFreqDataViewer::OnLButtonUp(WPARAM flags, LPARAM lParam) {
  mouseUp(toDisplay(pointFromLParam(lParam)));
  return DefWindowProc(WM_LBUTTONUP, flags, lParam);
}
