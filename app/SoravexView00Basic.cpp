// The view's drawing buffers and redraw requests, the row scroll bar, Refresh and the recording
// information.
#include "app/SoravexView00Basic.h"

#include "afx/MessageBox.h"
#include "afxui/CmdUI.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DC.h"
#include "afxui/Gdi.h"
#include "afxui/MouseInput.h"
#include "afxui/ScrollBar.h"
#include "afxui/StringTable.h"
#include "afxui/WndClass.h"
#include "afxui/WinApp.h"
#include "app/MainFrm.h"
#include "app/SoravexDoc.h"
#include "app/SoravexViewTrialFilter.h"
#include "dataset/megdata/MEGDataqv.h"
#include "display/wave2d/DatasetSwitches.h"
#include "display/wave2d/MEGShow2DFace.h"

#include <algorithm>

// Paints the waveforms through two cached layers and scrolls the channel rows that do not fit.
// With the document's m_bOptimizeView on, drawToBuffers keeps the waveforms in the main buffer,
// copies them to the composed buffer and draws the selection over the copy, so that a mere
// selection change reuses the waveforms; with it off, everything goes into the composed buffer at
// each paint. The waveforms are redrawn when the dataset carries a redraw request or when the
// drawer's state differs from the snapshot of the last paint. The short accessors walk from
// document to dataset, trial and drawer and give null where a link is missing.
IMPLEMENT_DYNAMIC(CSoravexView00Basic, CView)

BEGIN_MESSAGE_MAP(CSoravexView00Basic, CView)
  ON_COMMAND(328, &CSoravexView00Basic::onRefresh)
  ON_COMMAND(358, &CSoravexView00Basic::onRecordInfo)
  ON_UPDATE_COMMAND_UI(358, &CSoravexView00Basic::onUpdateHasDataset)
  ON_WM_VSCROLL()
  ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

CSoravexView00Basic::CSoravexView00Basic() = default;

// The four buffer pointers own their objects and are freed here; the row bar is held by a
// unique_ptr and frees itself.
CSoravexView00Basic::~CSoravexView00Basic() { releaseDrawBuffers(); }

CSoravexDocqv* CSoravexView00Basic::GetDocument() const { return dynamic_cast<CSoravexDocqv*>(m_pDocument); }

CMEGDataqv* CSoravexView00Basic::currentData() const {
  CSoravexDocqv* doc = GetDocument();
  return doc ? doc->getCurrentData() : nullptr;
}

CArrayMEDataSetqv* CSoravexView00Basic::datasetList() const {
  CSoravexDocqv* doc = GetDocument();
  CArrayMEDataSetqv* list = doc ? doc->getDatasetList() : nullptr;
  return list && list->getTotalDataset() > 0 ? list : nullptr;
}

// A current dataset can only come from a document, so GetDocument() needs no test of its own here.
CArrayMEDataSetqv* CSoravexView00Basic::currentList() const {
  return currentData() ? GetDocument()->getDatasetList() : nullptr;
}

CMDTrialqv* CSoravexView00Basic::currentTrial() const {
  CMEGDataqv* data = currentData();
  return data ? data->getCurrentTrialPt() : nullptr;
}

bool CSoravexView00Basic::hasDataToDraw() const {
  CMEGDataqv* data = currentData();
  return data && data->hasData2Draw();
}

CMEGShow2DFaceqv* CSoravexView00Basic::show2D() const {
  CSoravexDocqv* doc = GetDocument();
  return doc ? doc->getShow2DFace() : nullptr;
}

CMEGDrawqv* CSoravexView00Basic::drawer() const {
  CMEGShow2DFaceqv* show = show2D();
  return show ? show->getMegDrawqv() : nullptr;
}

CMainFrame* CSoravexView00Basic::mainFrame() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }

CTimFreqTrialFilter* CSoravexView00Basic::trialFilter() const {
  CSoravexDocqv* doc = GetDocument();
  if (!doc) return nullptr;
  return doc->getTrialFilter();
}

// The request and the Invalidate are both needed: the request stays with the dataset until a paint
// clears it, while Invalidate alone would let an optimized paint copy the old main buffer.
int CSoravexView00Basic::invalidateData() {
  if (CMEGDataqv* data = currentData()) wave2d::requestMainRedraw(data);
  if (GetSafeHwnd()) Invalidate(FALSE);
  return 1;
}

int CSoravexView00Basic::invalidateAll() {
  m_nViewRedraw = 1;
  if (GetSafeHwnd()) Invalidate(FALSE);
  return 1;
}

int CSoravexView00Basic::releaseDrawBuffers() {
  // The DCs go before the bitmaps selected into them, since GDI does not delete a bitmap that a DC
  // still holds. The pointers are then nulled, so a second call does nothing and drawToBuffers
  // knows to make new ones.
  delete m_pComposedDC;
  delete m_pComposedBitmap;
  delete m_pMainDC;
  delete m_pMainBitmap;
  m_pComposedDC = nullptr;
  m_pComposedBitmap = nullptr;
  m_pMainDC = nullptr;
  m_pMainBitmap = nullptr;
  return 1;
}

int CSoravexView00Basic::refreshFastDrawBuffers() {
  CMEGDataqv* data = currentData();
  CMEGDrawqv* draw = drawer();
  if (!data || !draw) return 0;
  // timeScale is in pixels per sample: at 0.1 ten samples share a pixel and the buffers are
  // rebuilt, at 0.25 or more they are not. The dataset's request is cleared in either case.
  if (draw->timeScale < 0.25 && draw->fastDraw) draw->checkInitBuf4FastDrawE(1);
  data->setFastDrawRebuild(0);
  return 1;
}

CSize CSoravexView00Basic::drawBufferSize() const {
  return m_pComposedBitmap ? m_pComposedBitmap->GetBitmapDimension() : CSize(0, 0);
}

// Without a drawer the view fields keep their defaults. The dataset and trial are kept as plain
// addresses for comparison and are not followed through the snapshot.
CSoravexView00Basic::DrawnState CSoravexView00Basic::drawnStateNow() const {
  DrawnState s;
  CMEGDrawqv* draw = drawer();
  s.data = currentData();
  s.trial = currentTrial();
  if (draw) {
    s.begin = draw->beginSample;
    s.end = draw->endSample;
    s.scale = draw->timeScale;
    s.baseLine = draw->baseLineY;
    s.mode = draw->displayMode;
    s.columns = draw->displayColumns;
    s.overlay = draw->overlayType;
    s.firstRow = draw->firstRow;
  }
  return s;
}

bool CSoravexView00Basic::rowBarShown() const { return m_rowBar && m_rowBar->GetSafeHwnd() && m_rowBar->IsWindowVisible(); }

bool CSoravexView00Basic::columnLayout() const {
  CMEGDrawqv* draw = drawer();
  return draw && hasDataToDraw() && (draw->displayMode == 1 || draw->displayMode == 2);
}

CRect CSoravexView00Basic::drawingRect() const {
  CRect rect;
  GetClientRect(&rect);
  // The max keeps the rectangle from turning inside out in a very narrow window: a client 10 wide
  // less a strip of 17 gives a right edge of 0, not -7.
  if (columnLayout()) rect.right = std::max(rect.left, rect.right - GetSystemMetrics(SM_CXVSCROLL));
  return rect;
}

void CSoravexView00Basic::showDrawnRows(bool overflow) {
  CString text;
  if (CMEGDrawqv* draw = drawer(); overflow && draw) {
    const int first = draw->firstRow + 1;
    // The min matters on the last page: with firstRow 4, ten rows shown and 12 in total, the text
    // reads 5-12, not 5-14.
    const int last = std::min(draw->firstRow + draw->getShownRows(), draw->getTotalRows());
    text.Format(u"Channels %d-%d of %d are drawn: the row bar reaches the others", first, last,
                draw->getTotalRows());
  }
  // Leaves the status bar alone while the text is unchanged, so the idle message is put back once,
  // after an overflow ends, and does not wipe other messages at each call.
  if (text == m_rowsMessage) return;
  CFrameWnd* frame = GetTopLevelFrame();
  if (!frame) return;
  if (text.IsEmpty())
    frame->SetMessageText(AFX_IDS_IDLEMESSAGE);
  else
    frame->SetMessageText(text);
  // Remembered only once a frame has shown it; without a frame the next call tries again.
  m_rowsMessage = text;
}

// The drawer keeps each row a text line high and leaves out the rows that do not fit: without
// this bar the channels in them could never be seen.
void CSoravexView00Basic::updateRowBar() {
  if (!columnLayout()) {
    if (rowBarShown()) m_rowBar->ShowWindow(SW_HIDE);
    showDrawnRows(false);
    return;
  }
  // columnLayout() is true only with a drawer, so the pointer is not tested again.
  CMEGDrawqv* draw = drawer();
  CRect client;
  GetClientRect(&client);
  const int width = GetSystemMetrics(SM_CXVSCROLL);
  const CRect place(client.right - width, client.top, client.right, client.bottom);
  if (!m_rowBar) {
    m_rowBar = std::make_unique<CScrollBar>();
    if (!m_rowBar->Create(WS_CHILD | SBS_VERT, place, this, IDC_ROW_BAR)) {
      // A bar that could not be created is dropped, so a non-null m_rowBar has had its window made
      // and the next call tries afresh.
      m_rowBar.reset();
      return;
    }
  }
  m_rowBar->MoveWindow(place.left, place.top, place.Width(), place.Height());
  const bool overflow = draw->getLastFirstRow() > 0;
  SCROLLINFO info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  // Positions are row numbers from 0. With 20 rows and 8 shown, the range is 0 to 19 with a page
  // of 8, and Windows stops the thumb at 12, where rows 12 to 19 fill the view.
  info.nMax = overflow ? draw->getTotalRows() - 1 : 0;
  info.nPage = static_cast<UINT>(overflow ? std::max(draw->getShownRows(), 1) : 1);
  info.nPos = overflow ? draw->firstRow : 0;
  m_rowBar->SetScrollInfo(&info);
  m_rowBar->EnableWindow(overflow ? TRUE : FALSE);
  if (!rowBarShown()) m_rowBar->ShowWindow(SW_SHOW);
  showDrawnRows(overflow);
}

bool CSoravexView00Basic::rowBarScrolls() const { return rowBarShown() && m_rowBar->IsWindowEnabled(); }

int CSoravexView00Basic::scrollRowsTo(int row) {
  CMEGDrawqv* draw = drawer();
  if (!draw) return 0;
  const int before = draw->firstRow;
  // setFirstRow returns the row it really took, which may differ from the one asked for; the thumb
  // follows that value, and the waveforms are redrawn only if it changed.
  const int now = draw->setFirstRow(row);
  if (m_rowBar && m_rowBar->GetSafeHwnd()) m_rowBar->SetScrollPos(now);
  if (now != before) invalidateData();
  return now;
}

void CSoravexView00Basic::OnVScroll(UINT code, UINT, CScrollBar* bar) {
  CMEGDrawqv* draw = drawer();
  if (!draw || !m_rowBar || bar != m_rowBar.get()) return;
  // At least one row, so that a click in the track still moves when no full row is shown.
  const int page = std::max(draw->getShownRows(), 1);
  int row = draw->firstRow;
  switch (code) {
    case SB_LINEUP: row -= 1; break;
    case SB_LINEDOWN: row += 1; break;
    case SB_PAGEUP: row -= page; break;
    case SB_PAGEDOWN: row += page; break;
    case SB_TOP: row = 0; break;
    case SB_BOTTOM: row = draw->getLastFirstRow(); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      // The full position, not the 16-bit one of the message.
      SCROLLINFO info;
      m_rowBar->GetScrollInfo(&info, SIF_TRACKPOS);
      row = info.nTrackPos;
      break;
    }
    // Codes that name no target, such as SB_ENDSCROLL, leave the rows as they are.
    default: return;
  }
  // row may lie outside the range here, such as -1 after SB_LINEUP at the top; scrollRowsTo passes
  // it to setFirstRow, which settles it.
  scrollRowsTo(row);
}

BOOL CSoravexView00Basic::OnMouseWheel(UINT, short delta, CPoint) {
  CMEGDrawqv* draw = drawer();
  if (!draw || !rowBarScrolls()) return FALSE;
  // Forward (away from the user) shows the rows above.
  const int notches = delta / WHEEL_DELTA;
  // A delta of -240 is -2 notches and moves the first row down by 6. A delta under 120 either way
  // divides to 0: nothing scrolls, yet the message counts as handled.
  if (notches != 0) scrollRowsTo(draw->firstRow - 3 * notches);
  return TRUE;
}

int CSoravexView00Basic::drawToBuffers(CDC* dc, CRect rect) {
  CSoravexDocqv* doc = GetDocument();
  CMEGDataqv* data = currentData();
  CMEGShow2DFaceqv* show = show2D();
  if (!data || !data->hasData2Draw() || !show) return 0;
  CWaitCursor wait;
  // An empty rectangle still gives bitmaps of 1 x 1, as a bitmap of no size cannot serve as a
  // buffer.
  const int width = std::max(rect.Width(), 1), height = std::max(rect.Height(), 1);
  // The buffers are made anew when the drawing area changed size without the window doing so
  // (a layout with or without the row bar's strip): a picture of the old width would be cut
  // at its edge or leave a strip unpainted.
  if (!m_pComposedBitmap || !m_pComposedDC || drawBufferSize() != CSize(width, height)) {
    releaseDrawBuffers();
    m_pComposedBitmap = new CBitmap;
    m_pComposedDC = new CDC;
    m_pMainBitmap = new CBitmap;
    m_pMainDC = new CDC;
    // The bitmaps are made compatible with the target dc, not with the new memory DCs: a fresh
    // memory DC holds a monochrome bitmap, and the buffers would lose their colours.
    if (!m_pComposedBitmap->CreateCompatibleBitmap(dc, width, height) || !m_pComposedDC->CreateCompatibleDC(dc) ||
        !m_pMainBitmap->CreateCompatibleBitmap(dc, width, height) || !m_pMainDC->CreateCompatibleDC(dc)) {
      releaseDrawBuffers();
      return 0;
    }
    m_pComposedDC->SelectObject(m_pComposedBitmap);
    m_pMainDC->SelectObject(m_pMainBitmap);
    // The new main bitmap holds no waveforms yet, so the copying branch below must not be taken on
    // this paint.
    wave2d::requestMainRedraw(data);
  }
  CArrayMEDataSetqv* list = doc->getDatasetList();
  const DrawnState now = drawnStateNow();
  if (!(now == m_drawn)) wave2d::requestMainRedraw(data);
  if (doc->m_bOptimizeView) {
    if (wave2d::mainRedrawRequested(data)) {
      show->drawMain(m_pMainDC, rect, list);
      ++m_nDrawMain;
      // The selection is drawn on the copy only, which keeps the main buffer free of it for later
      // paints.
      m_pComposedDC->BitBlt(0, 0, rect.Width(), rect.Height(), m_pMainDC, 0, 0, SRCCOPY);
      show->drawSelect(m_pComposedDC, rect, list);
      ++m_nDrawSelect;
      wave2d::clearMainRedraw(data);
    } else {
      // This copy also wipes the selection drawn last time before the new one is put on.
      m_pComposedDC->BitBlt(0, 0, rect.Width(), rect.Height(), m_pMainDC, 0, 0, SRCCOPY);
      show->drawSelect(m_pComposedDC, rect, list);
      ++m_nDrawSelect;
    }
    m_nViewRedraw = 0;
  } else {
    show->draw(m_pComposedDC, rect, list);
    ++m_nDrawFull;
    wave2d::clearMainRedraw(data);
  }
  // The drawing may have moved the drawer (fitting a new trial): that is the state drawn.
  m_drawn = drawnStateNow();
  ++m_nDrawn;
  return 1;
}

void CSoravexView00Basic::onRefresh() {
  // A worker that holds the processing flag is still changing the dataset: clearing the flag
  // under it would let the views draw, and other commands change, data it is writing.
  if (CMEGDataqv* data = currentData(); data && data->getProcessing())
    AfxMessageBox("MEG data processing in progress...");
  // Repaints with the background erased, but makes no request for the waveform layer as
  // invalidateData does.
  if (GetSafeHwnd()) Invalidate(TRUE);
}

void CSoravexView00Basic::onRecordInfo() {
  if (CMEGDataqv* data = currentData()) data->getMEGRecordInfoqv()->showRecordInfo();
}

void CSoravexView00Basic::onUpdateHasDataset(CCmdUI* ui) { ui->Enable(currentData() != nullptr); }
