// The view, dialog, back buffer, scrolling and layout both result viewers share.
#include "analysis/wave_result/show/ResultViewerParts.h"

#include "analysis/wave_result/show/WaveResultDrawBase.h"

#include "afxui/Cursor.h"
#include "afxui/MouseInput.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// The mouse modes' cursors: a left-right arrow (scroll), an up-down arrow (baseline) and a
// cross (measure).
const afxui::CursorResourceRegistration registerScrollCursor(110, {{"                ",
                                                                    "                ",
                                                                    "                ",
                                                                    "                ",
                                                                    "   X        X   ",
                                                                    "  XX        XX  ",
                                                                    " XoXXXXXXXXXXoX ",
                                                                    "XooooooooooooooX",
                                                                    " XoXXXXXXXXXXoX ",
                                                                    "  XX        XX  ",
                                                                    "   X        X   "},
                                                                   CPoint(8, 7)});
// The registered number, here 114 and below 226, is what setModeCursor loads by, so a number
// changed here has to change there too. The hot spot (7, 7) lies in the middle of the arrow's
// shaft.
const afxui::CursorResourceRegistration registerBaselineCursor(114, {{"       XX       ",
                                                                      "      XooX      ",
                                                                      "     XooooX     ",
                                                                      "    XXXooXXX    ",
                                                                      "      XooX      ",
                                                                      "      XooX      ",
                                                                      "      XooX      ",
                                                                      "      XooX      ",
                                                                      "      XooX      ",
                                                                      "      XooX      ",
                                                                      "    XXXooXXX    ",
                                                                      "     XooooX     ",
                                                                      "      XooX      ",
                                                                      "       XX       "},
                                                                     CPoint(7, 7)});
// The hot spot (7, 7) falls in the gap where the arms would meet, so the measured pixel itself
// stays visible.
const afxui::CursorResourceRegistration registerMeasureCursor(226, {{"       X        ",
                                                                     "       X        ",
                                                                     "       X        ",
                                                                     "       X        ",
                                                                     "       X        ",
                                                                     "       X        ",
                                                                     "                ",
                                                                     "XXXXXX   XXXXXX ",
                                                                     "                ",
                                                                     "       X        ",
                                                                     "       X        ",
                                                                     "       X        ",
                                                                     "       X        ",
                                                                     "       X        ",
                                                                     "       X        "},
                                                                    CPoint(7, 7)});

}  // namespace

namespace waveview {

// An existing buffer is returned whatever its size, and `client` counts only when a new one is
// made. After a resize the old buffer therefore has to be dropped first, or painting goes on in a
// bitmap of the old size.
bool makeBackBuffer(CDC*& memDC, CBitmap*& bitmap, CDC* dc, const CRect& client) {
  if (memDC) return true;
  memDC = new (std::nothrow) CDC;
  bitmap = new (std::nothrow) CBitmap;
  // The null tests come first, so that neither object is used when its allocation failed.
  if (!memDC || !bitmap || !memDC->CreateCompatibleDC(dc) ||
      !bitmap->CreateCompatibleBitmap(dc, client.Width(), client.Height())) {
    dropBackBuffer(memDC, bitmap);
    return false;
  }
  // A new memory DC holds only a one-pixel bitmap; until this one is selected, drawing into it
  // leaves no picture.
  memDC->SelectObject(bitmap);
  return true;
}

// The DC goes first, because GDI does not delete a bitmap that is still selected into a DC. The
// pointers are cleared so that a second call does nothing and makeBackBuffer builds anew.
void dropBackBuffer(CDC*& memDC, CBitmap*& bitmap) {
  delete memDC;
  delete bitmap;
  memDC = nullptr;
  bitmap = nullptr;
}

// Positions are pixels of the bar, not samples, which keeps them within the 16 bits a scroll
// message carries. With a bar 512 wide and 4096 samples, scrollScale is 0.125 and a page 51; begin
// 800 puts the thumb at 100, a page right moves it to 151, and `sample` becomes 1208.
bool scrollSamples(CScrollBar& bar, UINT code, UINT pos, INT64 total, INT64 begin, double& scrollScale,
                   int& scrollWidth, INT64& sample) {
  if (!bar.GetSafeHwnd()) return false;
  // Without samples the bar keeps its range, and the scrollScale of the previous call converts the
  // position below.
  if (total > 0) {
    CRect client;
    bar.GetClientRect(&client);
    // At least 1, since scrollScale is a divisor further down and must not be 0.
    scrollWidth = std::max(1, client.Width());
    scrollScale = static_cast<double>(scrollWidth) / static_cast<double>(total);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = scrollWidth;
    info.nPage = static_cast<UINT>(scrollScale * total / 10);
    info.nPos = static_cast<int>(begin * scrollScale);
    bar.SetScrollInfo(&info);
  }
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  bar.GetScrollInfo(&info);
  int p = info.nPos;
  const int page = static_cast<int>(info.nPage);
  switch (code) {
    case SB_LINELEFT: p = std::max(info.nMin, p - 1); break;
    case SB_LINERIGHT: p = std::min(info.nMax, p + 1); break;
    case SB_PAGELEFT: p = std::max(info.nMin, p - page); break;
    case SB_PAGERIGHT: p = std::min(info.nMax, p + page); break;
    case SB_LEFT: p = info.nMin; break;
    // The far end is scrollWidth, which converts back to `total`, one past the last sample.
    // CWaveResultDrawBase::setBeginSample brings such a value back to total - 1.
    case SB_RIGHT: p = info.nMax; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: p = static_cast<int>(pos); break;
    default: break;
  }
  bar.SetScrollPos(p);
  // A position stands for 1 / scrollScale samples, so the result snaps to that step: at 0.125,
  // begin 805 shows as position 100, and one line right gives sample 808.
  sample = static_cast<INT64>(p / scrollScale);
  return true;
}

// Finiteness is tested first because std::clamp hands a NaN through unchanged. An infinite value
// becomes 1, not the upper limit.
double validScale(double v) { return std::isfinite(v) ? std::clamp(v, 1e-4, 1e3) : 1.0; }

// Only right and bottom edges follow the window; the bar keeps its left edge and height, the view
// its left and top. For 800 by 600 and a bar 20 high, the bar spans 570 to 590 and the view ends
// at 560. The bar is placed first because the view's bottom is taken from its new top.
void placeViewAndBar(CWnd& window, CScrollBar& bar, CWnd& view, int cx, int cy) {
  CRect barRect, area;
  bar.GetWindowRect(&barRect);
  window.ScreenToClient(&barRect);
  const int h = barRect.Height();
  barRect.bottom = cy - 10;
  barRect.top = barRect.bottom - h;
  barRect.right = cx - 10;
  bar.MoveWindow(&barRect);
  view.GetWindowRect(&area);
  window.ScreenToClient(&area);
  area.right = cx - 10;
  area.bottom = barRect.top - 10;
  view.MoveWindow(&area);
}

}  // namespace waveview

CWaveViewControl::~CWaveViewControl() { releaseBuffer(); }

BOOL CWaveViewControl::setModeCursor() const {
  const UINT id = mouseMode == 2 ? 110 : mouseMode == 3 ? 114 : mouseMode == 11 ? 226 : 0;
  if (!id) return FALSE;
  ::SetCursor(::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(id)));
  return TRUE;
}

void CWaveViewControl::releaseBuffer() { waveview::dropBackBuffer(memDC, backBitmap); }

// The buffer outlives the paint, so drawInto finds the previous picture in it and has to paint
// over whatever should not remain.
int CWaveViewControl::paintBuffered(CDC* dc, const std::function<void(CDC*, const CRect&)>& drawInto) {
  CRect client;
  GetClientRect(&client);
  // Tested before the buffer is made, so that no buffer of an empty client is kept for later
  // paints.
  if (client.Width() <= 0 || client.Height() <= 0) return 0;
  if (!waveview::makeBackBuffer(memDC, backBitmap, dc, client)) return 0;
  drawInto(memDC, client);
  dc->BitBlt(0, 0, client.Width(), client.Height(), memDC, 0, 0, SRCCOPY);
  return 1;
}

// The trial and dataset boxes and the remaining buttons have no entry here. A derived dialog
// handles them in its own map, which must name this class as its base for these entries to be
// reached.
BEGIN_MESSAGE_MAP(CWaveViewerDialog, CDialog)
  ON_NOTIFY(UDN_DELTAPOS, CWaveViewerDialog::IDC_ZOOM_SPIN, &CWaveViewerDialog::OnZoomSpin)
  ON_NOTIFY(UDN_DELTAPOS, CWaveViewerDialog::IDC_SCALE_SPIN, &CWaveViewerDialog::OnScaleSpin)
  ON_CBN_SELCHANGE(CWaveViewerDialog::IDC_MODE, &CWaveViewerDialog::OnModeChange)
  ON_CBN_SELCHANGE(CWaveViewerDialog::IDC_COLUMNS, &CWaveViewerDialog::OnColumnChange)
  ON_BN_CLICKED(CWaveViewerDialog::IDC_NORMAL, &CWaveViewerDialog::OnNormal)
  ON_BN_CLICKED(CWaveViewerDialog::IDC_DRAG, &CWaveViewerDialog::OnDrag)
  ON_BN_CLICKED(CWaveViewerDialog::IDC_BASELINE, &CWaveViewerDialog::OnBaseline)
  ON_BN_CLICKED(CWaveViewerDialog::IDC_MEASURE, &CWaveViewerDialog::OnMeasure)
END_MESSAGE_MAP()

CWaveViewerDialog::CWaveViewerDialog(UINT idd, UINT bigIcon) : CDialog(idd, nullptr), m_bigIcon(bigIcon) {}

void CWaveViewerDialog::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_VIEW, viewControl());
  DDX_Control(pDX, IDC_TRIALS, trialCombo);
  DDX_Control(pDX, IDC_MODE, modeCombo);
  DDX_Control(pDX, IDC_COLUMNS, columnCombo);
  DDX_Control(pDX, IDC_SCROLL, scrollBar);
  DDX_Text(pDX, IDC_ZOOM, zoomValue);
  DDX_Text(pDX, IDC_SCALE, scaleValue);
}

BOOL CWaveViewerDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  // CDialog::OnInitDialog has run the data exchange by now, so the view control is attached to its
  // window before its mouse messages are routed.
  SetIcon(afxui::loadIcon(m_bigIcon), TRUE);
  afxui::routeMouseMessages(&viewControl(), false);
  return TRUE;
}

// The base handlers are not called, since they would end the dialog.
void CWaveViewerDialog::OnOK() { ShowWindow(SW_HIDE); }
void CWaveViewerDialog::OnCancel() { ShowWindow(SW_HIDE); }

void CWaveViewerDialog::redrawView() {
  // No background erase is asked for: the copied back buffer covers the client, and erasing first
  // would flicker.
  if (viewControl().GetSafeHwnd()) viewControl().Invalidate(FALSE);
}

// The typed text is read before the step, so 1.5 just entered becomes 3 or 0.75. The new value is
// written back before apply(), which reads the fields again and would otherwise restore the old
// number. A delta other than 1 or -1 leaves the value alone.
void CWaveViewerDialog::stepField(NMHDR* header, double& value) {
  UpdateData(TRUE);
  const int delta = reinterpret_cast<NMUPDOWN*>(header)->iDelta;
  if (delta == -1) value *= 2;
  else if (delta == 1) value /= 2;
  UpdateData(FALSE);
  apply();
  redrawView();
}

void CWaveViewerDialog::OnZoomSpin(NMHDR* header, LRESULT* result) {
  *result = 0;
  stepField(header, zoomValue);
}

void CWaveViewerDialog::OnScaleSpin(NMHDR* header, LRESULT* result) {
  *result = 0;
  stepField(header, scaleValue);
}

void CWaveViewerDialog::OnModeChange() {
  CWaveResultDrawBase* d = layout();
  if (!d) return;
  const int index = modeCombo.GetCurSel();
  // With nothing selected the index is -1 and the layout stays as it is.
  if (index == 0 || index == 1) d->setDisplayMode(static_cast<unsigned>(index));
  waveview::fillColumnCombo(columnCombo, d->displayMode, d->displayColumn);
  refitView();
  // The next paint starts on a new bitmap instead of over the picture of the old layout.
  viewControl().releaseBuffer();
  redrawView();
}

void CWaveViewerDialog::OnColumnChange() {
  CWaveResultDrawBase* d = layout();
  if (!d) return;
  // No selection (-1) counts as the first entry, which means one column or overlay type 0.
  const int index = std::max(0, columnCombo.GetCurSel());
  if (d->displayMode == 0) {
    d->setOverlayType(index);
  } else {
    // A column count the user chose stays when the view changes.
    d->setDisplayColumn(std::min(index + 1, 7));
    // This has to precede the refit: waveview::refitDrawer replaces displayColumn while
    // autoColumns is set.
    d->autoColumns = 0;
    refitView();
  }
  viewControl().releaseBuffer();
  redrawView();
}

void CWaveViewerDialog::setMouseMode(int mode) {
  viewControl().mouseMode = mode;
  redrawView();
}

void CWaveViewerDialog::OnNormal() { setMouseMode(0); }
void CWaveViewerDialog::OnDrag() { setMouseMode(2); }
void CWaveViewerDialog::OnBaseline() { setMouseMode(3); }
void CWaveViewerDialog::OnMeasure() {
  setMouseMode(11);
  results.showRichInfo03();
}
