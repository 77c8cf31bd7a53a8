// The cross-channel matrix viewer: its template, the cells and labels drawn into a memory
// picture, the colour ranges, the origin spinners and the animation of the selection.
#include "display/cc_wave/CxcMatrix2DViewer.h"

#include "afxui/DC.h"
#include "afxui/DialogTemplate.h"
#include "analysis/channel_coherence/SnsCohFace.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/cc_wave/CxcMapWindow.h"

#include <algorithm>
#include <cmath>

namespace {

using D = CDlgCxcMatrix2DViewer;
using afxui::Control;

// The object is built at namespace scope, so the template is handed over during static
// initialisation, before a dialog can be created. Positions are in dialog units: the picture area
// starts at (4, 38) and spans 452 by 288, which leaves 4 units free at the right and bottom of the
// 460 by 330 dialog.
const afxui::DialogTemplateRegistration registerMatrixViewer({
    .id = D::IDD,
    .caption = "CxC Matrix 2D Viewer (MEG, EEG and Other data)",
    .cx = 460,
    .cy = 330,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
    .controls = {
        {D::IDC_DATA_TYPE, Control::DropDownList, "", 4, 4, 70, 60},
        {IDC_STATIC, Control::Text, "Pixel Width", 80, 6, 38, 8},
        {D::IDC_PIXEL_WIDTH, Control::Edit, "", 120, 4, 26, 12, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Pixel Height", 150, 6, 40, 8},
        {D::IDC_PIXEL_HEIGHT, Control::Edit, "", 192, 4, 26, 12, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Select B", 222, 6, 28, 8},
        {D::IDC_SELECT_B, Control::Edit, "", 252, 4, 32, 12, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Select E", 288, 6, 28, 8},
        {D::IDC_SELECT_E, Control::Edit, "", 318, 4, 32, 12, ES_AUTOHSCROLL},
        {D::IDC_X_ORIGIN, Control::Edit, "", 4, 20, 30, 12, ES_AUTOHSCROLL},
        {D::IDC_X_SPIN, Control::Spin, "", 35, 20, 10, 12},
        {D::IDC_Y_ORIGIN, Control::Edit, "", 48, 20, 30, 12, ES_AUTOHSCROLL},
        {D::IDC_Y_SPIN, Control::Spin, "", 79, 20, 10, 12},
        {D::IDC_SHOW_LABEL, Control::CheckBox, "Show Label", 94, 21, 50, 10},
        {D::IDC_UPDATE, Control::PushButton, "Update", 148, 19, 36, 14},
        {D::IDC_REFRESH, Control::PushButton, "Refresh", 188, 19, 36, 14},
        {D::IDC_POSITION_M, Control::PushButton, "Position M", 228, 19, 44, 14},
        {D::IDC_START, Control::PushButton, "Start...", 276, 19, 36, 14},
        {D::IDC_COLOR_SELECT, Control::PushButton, "Color Select", 316, 19, 50, 14},
        {D::IDC_COLOR_ALL, Control::PushButton, "Color All", 370, 19, 44, 14},
        {D::IDC_MATRIX, Control::Text, "", 4, 38, 452, 288},
    }});

// The class data of cls in a trial's package without making it current (-1: the current one).
CSnsCohDataqv* classDataOf(CMDTrialqv* trial, int cls) {
  // A null trial or a trial without a face ends in a null result, so callers need to test just the
  // returned pointer.
  CSnsCohFaceqv* face = trial ? trial->getCoherenceFaceqvTime(false) : nullptr;
  if (!face) return nullptr;
  // The -1 is replaced before the range test, so a currentKind outside 0 .. 2 also gives null
  // instead of reading past cohData.
  if (cls == -1) cls = face->currentKind;
  return cls >= 0 && cls <= 2 ? face->cohData[cls] : nullptr;
}

// Floor keeps the spacing even on both sides of zero: -0.5 becomes -1, where a plain cast would
// give 0. The clamp to +-1048576 keeps the cast to int defined for far-off cells. A NaN would pass
// through it, so callers replace non-finite pixel sizes first.
int floorPixel(double v) {
  return static_cast<int>(std::clamp(std::floor(v), -double(1 << 20), double(1 << 20)));
}

}  // namespace

IMPLEMENT_DYNAMIC(CStatCxcMatrix2DView, CStatic)
IMPLEMENT_DYNAMIC(CStatCxcMatrix2DViewqv, CStatCxcMatrix2DView)
IMPLEMENT_DYNAMIC(CDlgCxcMatrix2DViewer, CDialogEx)

CStatCxcMatrix2DView::CStatCxcMatrix2DView() {
  // Both fonts belong to this object and are deleted in the destructor. The second is turned by
  // 900 tenths of a degree, so its text runs upwards.
  labelFont = new CFont;
  labelFont->CreateFont(16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, CString("Arial"));
  verticalFont = new CFont;
  verticalFont->CreateFont(18, 0, 900, 900, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, CString("Arial"));
}

// drawMatrixLabels puts the previous font back before it returns, so neither font is still
// selected by it when they are deleted here.
CStatCxcMatrix2DView::~CStatCxcMatrix2DView() {
  releaseMemory();
  delete verticalFont;
  delete labelFont;
}

// Needed whenever the control changes size: drawBuffer keeps an existing picture without comparing
// its size with the rectangle it is given.
void CStatCxcMatrix2DView::releaseMemory() {
  cxcmapwnd::releaseMemoryPicture(memBitmap, memDC);
}

// Each call looks up megData and trial again, and callers lean on that: OnPaint reads megData and
// drawMatrixLabels reads trial right after calling it. Null means no session, no trial, no data of
// that class, or processing under way.
CSnsCohDataqv* CStatCxcMatrix2DView::getClassData(int cls) {
  megData = dataSets ? dataSets->getSessionData(-1) : nullptr;
  trial = megData ? megData->getTrialqv(-1) : nullptr;
  // Data a worker is rebuilding is not read.
  if (megData && megData->getProcessing()) return nullptr;
  return classDataOf(trial, cls);
}

// From the magnitude's place in [low, high]: v / ((high - centre) / 512) would saturate every
// value above half the range, so half the matrix would show one colour.
int CStatCxcMatrix2DView::colourIndex(double v, double low, double high, int last, bool& positive) {
  // Zero and NaN are not greater than 0, so both go to the negative ramp; NaN is then treated as
  // magnitude 0.
  positive = v > 0.0;
  const double a = std::isnan(v) ? 0.0 : std::fabs(v);
  const double span = high - low;
  // Avoids a division by zero or by a non-finite span. With low = high = 2, a value of 2.5 gives
  // the last entry and 2 gives entry 0.
  if (!std::isfinite(span) || !(span > 0.0) || !std::isfinite(low)) return a > low ? last : 0;
  // On a range of 0 to 4 with last = 511, v = -1 gives 0.25 * 511 = 127.75, so entry 127 of the
  // negative ramp. Magnitudes below low give a negative index, which the clamp raises to 0.
  const double index = (a - low) / span * last;
  return static_cast<int>(std::clamp(index, 0.0, static_cast<double>(last)));
}

int CStatCxcMatrix2DView::drawBuffer(CDC* dc, CRect rect) {
  if (!dc) return 0;
  // The picture is made on first use and kept between paints. When it can't be made, the 0 tells
  // OnPaint to copy nothing.
  if ((!memBitmap || !memDC) && !cxcmapwnd::makeMemoryPicture(dc, rect, memBitmap, memDC)) return 0;
  // The kept picture still holds the last frame, so it is wiped first. Labels come after the cells
  // so that a cell can't cover a name.
  memDC->FillSolidRect(&rect, backgroundColour);
  if (drawCells) drawMatrixCells(memDC, xOrigin, yOrigin, rect, dataClass);
  if (showLabels) drawMatrixLabels(memDC, xOrigin, yOrigin, rect, dataClass);
  return 1;
}

// Paints the time point at the selection begin, one filled rectangle per matrix element, and
// returns 0 without drawing when there is no usable matrix.
int CStatCxcMatrix2DView::drawMatrixCells(CDC* dc, int x0, int y0, CRect rect, int cls) {
  CSnsCohDataqv* data = dc ? getClassData(cls) : nullptr;
  if (!data || !data->matrices || data->rowTotal <= 0 || data->columnTotal <= 0) return 0;
  const INT64 t = data->selectStart;
  if (!data->checkSelect(t, t)) return 0;  // a time point of the data, 0 <= t < T
  // The scale picks the pair of ramps, and last must be the highest index of the chosen ones,
  // since colourIndex returns up to and including last.
  const bool small = data->colourScale == 0 || data->colourScale == 1;
  const int last = small ? 511 : 767;
  const DWORD* positive = small ? megColours.np512Positive : adrColours.hot768;
  const DWORD* negative = small ? megColours.np512Negative : adrColours.cold768;
  const double pw = std::isfinite(pixelWidth) ? pixelWidth : 1.0, ph = std::isfinite(pixelHeight) ? pixelHeight : 1.0;
  // The cell size is cut to whole pixels while the spacing keeps its fraction. The lower bound of
  // 1 keeps cells visible at a spacing below one pixel: at 0.5, two neighbours share a pixel and
  // the later one shows.
  const int w = static_cast<int>(std::clamp(std::trunc(pw), 1.0, 1e5));
  const int h = static_cast<int>(std::clamp(std::trunc(ph), 1.0, 1e5));
  for (INT64 i = 0; i < data->rowTotal; ++i) {
    // The first matrix index runs along x and the second along y, so a matrix row appears as a
    // vertical strip.
    const int x = floorPixel(static_cast<double>(i) * pw + x0);
    if (x < rect.left || x > rect.right) continue;
    for (INT64 j = 0; j < data->columnTotal; ++j) {
      const int y = floorPixel(static_cast<double>(j) * ph + y0);
      // Cells are skipped by their corner position before their value is computed, which saves the
      // mean for cells that are not drawn.
      if (y < rect.top || y > rect.bottom) continue;
      // Passing t as both ends makes this the value of one time point.
      const double v = data->matrices[i][j].getSelectDataMean(t, t, data->valueMode);
      bool up = false;
      const int k = colourIndex(v, data->absMin, data->absMax, last, up);
      dc->FillSolidRect(x, y, w, h, up ? positive[k] : negative[k]);
    }
  }
  return 1;
}

int CStatCxcMatrix2DView::drawMatrixLabels(CDC* dc, int x0, int y0, CRect rect, int cls) {
  CSnsCohDataqv* data = dc ? getClassData(cls) : nullptr;
  // The trial pointer is set by getClassData above, so it can be tested only after that call.
  if (!data || !data->matrices || data->rowTotal <= 0 || data->columnTotal <= 0 || !trial ||
      trial->getTotalChannel() <= 0)
    return 0;
  // The same test as for the cells, so names don't appear without a matrix beside them.
  if (!data->checkSelect(data->selectStart, data->selectStart)) return 0;
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  CFont* oldFont = dc->SelectObject(labelFont);
  const COLORREF oldText = dc->SetTextColor(textColour);
  // Channel numbers are 64-bit but the name lookup takes an int. One that doesn't fit is passed as
  // -2, because cutting it down could name a different, existing channel.
  auto nameOf = [&](INT64 channel) {
    return trial->getChannelName(channel >= 0 && channel <= 0x7FFFFFFF ? static_cast<int>(channel) : -2);
  };
  const double pw = std::isfinite(pixelWidth) ? pixelWidth : 1.0, ph = std::isfinite(pixelHeight) ? pixelHeight : 1.0;
  const int x = floorPixel(x0);
  for (INT64 j = 0; j < data->columnTotal; ++j) {
    // Uses the same spacing and rounding as drawMatrixCells; the two must change together or names
    // drift away from their cells.
    const int y = floorPixel(static_cast<double>(j) * ph + y0);
    if (x < rect.left || x > rect.right || y < rect.top || y > rect.bottom) continue;
    // The names come from the first row, which exists because rowTotal was checked above.
    const CString name = nameOf(data->matrices[0][j].colChannel);
    // Right-aligned with a gap of 10 pixels: with the origin at 80 and a name 30 wide, the text
    // starts at 40 and ends at 70.
    dc->TextOut(x - 10 - static_cast<int>(dc->GetTextExtent(name).cx), y, name);
  }
  dc->SelectObject(verticalFont);
  const int y = floorPixel(y0);
  for (INT64 i = 0; i < data->rowTotal; ++i) {
    const int xi = floorPixel(static_cast<double>(i) * pw + x0);
    if (xi < rect.left || xi > rect.right || y < rect.top || y > rect.bottom) continue;
    const CString name = nameOf(data->matrices[i][0].rowChannel);
    // GetTextExtent ignores the font's rotation, so cy is the height of the letters and not the
    // length of the upright name. With the origin at 80 and a height of 18, the text is placed at
    // 72.
    dc->TextOut(xi, y - static_cast<int>(dc->GetTextExtent(name).cy) + 10, name);
  }
  // The memory DC outlives this call, so its colour, font and background mode are put back for the
  // next user.
  dc->SetTextColor(oldText);
  dc->SelectObject(oldFont);
  dc->SetBkMode(oldMode);
  return 1;
}

BEGIN_MESSAGE_MAP(CStatCxcMatrix2DViewqv, CStatCxcMatrix2DView)
  ON_WM_PAINT()
END_MESSAGE_MAP()

void CStatCxcMatrix2DViewqv::OnPaint() {
  // Must be constructed even when only a hint is shown: it validates the update region, and
  // without that Windows would keep sending WM_PAINT.
  CPaintDC dc(this);
  CSnsCohDataqv* data = getClassData(dataClass);
  // Tested before data, because getClassData also returns null during processing and the wrong
  // hint would appear.
  if (megData && megData->getProcessing()) {
    dc.TextOut(2, 2, CString("MEG data processing in progress..."));
    return;
  }
  if (!data) {
    dc.TextOut(2, 2, CString("Please compute CxC data first!"));
    return;
  }
  if (!data->matrices) {
    dc.TextOut(2, 2, CString("Please compute CxC data or select other class of data!"));
    return;
  }
  CRect r;
  GetClientRect(&r);
  if (drawBuffer(&dc, r) && memDC) dc.BitBlt(0, 0, r.Width(), r.Height(), memDC, 0, 0, SRCCOPY);
}

BEGIN_MESSAGE_MAP(CDlgCxcMatrix2DViewer, CDialogEx)
  ON_WM_SIZE()
  ON_WM_TIMER()
  ON_NOTIFY(UDN_DELTAPOS, CDlgCxcMatrix2DViewer::IDC_X_SPIN, &CDlgCxcMatrix2DViewer::OnXSpin)
  ON_NOTIFY(UDN_DELTAPOS, CDlgCxcMatrix2DViewer::IDC_Y_SPIN, &CDlgCxcMatrix2DViewer::OnYSpin)
  ON_BN_CLICKED(CDlgCxcMatrix2DViewer::IDC_UPDATE, &CDlgCxcMatrix2DViewer::OnUpdate)
  ON_BN_CLICKED(CDlgCxcMatrix2DViewer::IDC_REFRESH, &CDlgCxcMatrix2DViewer::OnRefresh)
  ON_BN_CLICKED(CDlgCxcMatrix2DViewer::IDC_POSITION_M, &CDlgCxcMatrix2DViewer::OnPositionM)
  ON_BN_CLICKED(CDlgCxcMatrix2DViewer::IDC_START, &CDlgCxcMatrix2DViewer::OnStart)
  ON_BN_CLICKED(CDlgCxcMatrix2DViewer::IDC_COLOR_SELECT, &CDlgCxcMatrix2DViewer::OnColorSelect)
  ON_BN_CLICKED(CDlgCxcMatrix2DViewer::IDC_COLOR_ALL, &CDlgCxcMatrix2DViewer::OnColorAll)
END_MESSAGE_MAP()

CDlgCxcMatrix2DViewer::~CDlgCxcMatrix2DViewer() {
  // The window is destroyed while the member controls still exist, since members are destructed
  // after this body.
  if (GetSafeHwnd()) DestroyWindow();
}

// Runs in both directions: UpdateData(FALSE) fills the edits from the members and UpdateData(TRUE)
// reads them back.
void CDlgCxcMatrix2DViewer::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_MATRIX, control);
  DDX_Control(pDX, IDC_DATA_TYPE, dataTypeBox);
  DDX_Control(pDX, IDC_START, startButton);
  DDX_Check(pDX, IDC_SHOW_LABEL, showLabel);
  DDX_Text(pDX, IDC_PIXEL_WIDTH, pixelWidth);
  DDX_Text(pDX, IDC_PIXEL_HEIGHT, pixelHeight);
  DDX_Text(pDX, IDC_X_ORIGIN, xOrigin);
  DDX_Text(pDX, IDC_Y_ORIGIN, yOrigin);
  DDX_Text(pDX, IDC_SELECT_B, selectBegin);
  DDX_Text(pDX, IDC_SELECT_E, selectEnd);
}

BOOL CDlgCxcMatrix2DViewer::OnInitDialog() {
  CDialogEx::OnInitDialog();
  return TRUE;
}

// Copies from the picture control and the data to the dialog, the opposite direction of
// applyControls.
int CDlgCxcMatrix2DViewer::updateControls() {
  showLabel = control.showLabels;
  // The control holds doubles and the dialog whole numbers; the clamp keeps the cast within int.
  pixelHeight = static_cast<int>(std::clamp(std::trunc(control.pixelHeight), -1e6, 1e6));
  pixelWidth = static_cast<int>(std::clamp(std::trunc(control.pixelWidth), -1e6, 1e6));
  yOrigin = control.yOrigin;
  xOrigin = control.xOrigin;
  CSnsCohDataqv* data = control.getClassData(control.dataClass);
  if (data) {
    data->getSelect(selectBegin, selectEnd);
    // The colour range is computed here only while the counter is not yet positive. Later updates
    // leave alone a range that was set before, including one from the colour buttons, which also
    // raise the counter.
    if (data->auxWord <= 0) {
      double lo = 0.0, hi = 0.0;
      data->getCxcAbsRange(lo, hi, false, false, -1, -1);
      ++data->auxWord;
    }
  }
  // The box has no window until the dialog is created, and this method can be called from outside
  // before then.
  if (dataTypeBox.GetSafeHwnd()) {
    dataTypeBox.ResetContent();
    dataTypeBox.EnableWindow(data != nullptr);
    if (data) {
      dataTypeBox.AddString(data->getChnlTypeIDname());
      dataTypeBox.SetCurSel(0);
    }
  }
  UpdateData(FALSE);
  return 1;
}

int CDlgCxcMatrix2DViewer::applyControls() {
  // Input that can't be read leaves the control and the selection as they were.
  if (!UpdateData(TRUE)) return 0;
  control.xOrigin = xOrigin;
  control.yOrigin = yOrigin;
  control.showLabels = showLabel;
  // A cell keeps at least one pixel whatever was typed.
  control.pixelHeight = std::max(pixelHeight, 1);
  control.pixelWidth = std::max(pixelWidth, 1);
  if (CSnsCohDataqv* data = control.getClassData(control.dataClass)) data->setSelect(selectBegin, selectEnd);
  return 1;
}

void CDlgCxcMatrix2DViewer::colourRange(bool selectionOnly) {
  CSnsCohDataqv* data = control.getClassData(control.dataClass);
  if (!data) return;
  double lo = 0.0, hi = 0.0;
  data->getCxcAbsRange(lo, hi, false, selectionOnly, -1, -1);
  // Counted so that updateControls doesn't replace this range with its own first one.
  ++data->auxWord;
  control.Invalidate(FALSE);
}

void CDlgCxcMatrix2DViewer::OnColorSelect() { colourRange(false); }
void CDlgCxcMatrix2DViewer::OnColorAll() { colourRange(true); }
void CDlgCxcMatrix2DViewer::OnPositionM() { control.positionMode = 1; }
// Update shows the viewer's current state and so replaces text typed but not applied; Refresh goes
// the other way.
void CDlgCxcMatrix2DViewer::OnUpdate() { updateControls(); }

void CDlgCxcMatrix2DViewer::OnRefresh() {
  applyControls();
  control.Invalidate(TRUE);
}

void CDlgCxcMatrix2DViewer::OnXSpin(NMHDR* header, LRESULT* result) {
  const int delta = reinterpret_cast<NMUPDOWN*>(header)->iDelta;
  // Only the sign counts, so each notification moves the matrix by one pixel: a negative delta
  // takes the origin from 80 to 81.
  if (delta < 0) ++control.xOrigin;
  if (delta > 0) --control.xOrigin;
  xOrigin = control.xOrigin;
  // The new origin goes into the edit first, because applyControls reads the edits back and would
  // otherwise restore the old one.
  UpdateData(FALSE);
  applyControls();
  control.Invalidate(TRUE);
  *result = 0;
}

void CDlgCxcMatrix2DViewer::OnYSpin(NMHDR* header, LRESULT* result) {
  const int delta = reinterpret_cast<NMUPDOWN*>(header)->iDelta;
  // Pixel rows count downwards, so a negative delta moves the matrix down.
  if (delta < 0) ++control.yOrigin;
  if (delta > 0) --control.yOrigin;
  yOrigin = control.yOrigin;
  UpdateData(FALSE);
  applyControls();
  control.Invalidate(TRUE);
  *result = 0;
}

void CDlgCxcMatrix2DViewer::OnStart() {
  // One button toggles the animation: a running timer is stopped, otherwise a new one is started.
  if (timerId && KillTimer(timerId)) {
    timerId = 0;
    startButton.SetWindowText(CString("Start"));
    return;
  }
  // SetTimer returns 0 on failure, so the next click then tries to start again. The period is at
  // least 1 ms.
  timerId = SetTimer(animationTimer, static_cast<UINT>(std::max(1, control.timerPeriod)));
  timerBusy = 0;
}

void CDlgCxcMatrix2DViewer::OnTimer(UINT_PTR id) {
  if (id != animationTimer) {
    CDialogEx::OnTimer(id);
    return;
  }
  // A tick that arrives while an earlier one is still being handled is dropped. Each return below
  // has to clear the flag, or the animation would stand still.
  if (timerBusy) return;
  timerBusy = 1;
  CSnsCohDataqv* data = control.getClassData(control.dataClass);
  if (!data || data->timeTotal <= 0) {
    // The data went away: the animation stops quietly.
    if (timerId) KillTimer(timerId);
    timerId = 0;
    startButton.SetWindowText(CString("Start"));
    timerBusy = 0;
    return;
  }
  INT64 b = 0, e = 0;
  data->getSelect(b, e);
  ++b;
  ++e;
  // The selection moves by one and wraps with its length kept. With 7 time points, 4 .. 6 becomes
  // 5 .. 7, which is past the end, so it restarts as 0 .. 2.
  if (b >= data->timeTotal || e >= data->timeTotal) {
    e -= b;
    b = 0;
  }
  data->setSelect(b, e);
  // The members take what the data now holds; the edits show it at the next UpdateData(FALSE).
  selectBegin = data->selectStart;
  selectEnd = data->selectEnd;
  control.Invalidate(FALSE);
  startButton.SetWindowText(CString("Stop F..."));
  timerBusy = 0;
}

void CDlgCxcMatrix2DViewer::OnSize(UINT type, int cx, int cy) {
  CDialogEx::OnSize(type, cx, cy);
  // WM_SIZE can arrive before the control is attached by the data exchange.
  if (!control.GetSafeHwnd()) return;
  CRect r;
  control.GetWindowRect(&r);
  ScreenToClient(&r);
  // The top-left corner stays and 10 pixels are left free: with left = 6 and cx = 500 the width is
  // 484, ending at 490. The size stays at least 1 in a tiny window.
  control.MoveWindow(r.left, r.top, std::max(1, cx - 10 - r.left), std::max(1, cy - 10 - r.top));
  control.releaseMemory();
  control.Invalidate(TRUE);
}
