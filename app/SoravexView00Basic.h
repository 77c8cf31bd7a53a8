// The first layer of the document's view: the two drawing buffers, the redraw requests every
// other layer makes, the scroll bar of the rows that do not fit the columns, and the Refresh and
// recording information commands.
#pragma once

#include "afx/Geometry.h"
#include "afx/Types.h"
#include "afxui/View.h"

#include <memory>

class CArrayMEDataSetqv;
class CBitmap;
class CCmdUI;
class CDC;
class CMainFrame;
class CMDTrialqv;
class CMEGDataqv;
class CMEGDrawqv;
class CMEGShow2DFaceqv;
class CScrollBar;
class CSoravexDocqv;
class CTimFreqTrialFilter;

class CSoravexView00Basic : public CView {
  DECLARE_DYNAMIC(CSoravexView00Basic)
 public:
  ~CSoravexView00Basic() override;
  CSoravexDocqv* GetDocument() const;

  // The waveforms are to be drawn again (the current dataset's main-layer request), then a
  // repaint without erasing. 1.
  int invalidateData();
  // Only the selection overlay changed: a repaint that reuses the waveform layer. 1.
  int invalidateAll();
  // Frees both buffers; the next paint makes them at the window's size then. 1.
  int releaseDrawBuffers();
  // Rebuilds the drawer's fast-draw buffers when more than four samples share a pixel and the
  // option is on, then clears the dataset's rebuild request; 0 without dataset or display.
  int refreshFastDrawBuffers();
  // Renders into the buffers (made at rect's size when missing); 0 when there is nothing to draw.
  int drawToBuffers(CDC* dc, CRect rect);

  // The size of the composed buffer, (0, 0) without one.
  CSize drawBufferSize() const;

  // The child id of the row scroll bar.
  enum : UINT { IDC_ROW_BAR = 0xE9F0 };
  // The rectangle the waveforms are drawn in and the mouse is read in: the client area, less the
  // row scroll bar's strip at its right in the column layouts (kept whether the bar scrolls or
  // not, so that the layout and the time scale do not change when the rows come to fit).
  CRect drawingRect() const;
  // In the column layouts shows the row scroll bar in its strip, scrolling while the columns hold
  // fewer rows than there are channels that take one (its range the rows, its page the rows
  // shown, its thumb at the first row shown) and disabled otherwise; hides it in the others.
  void updateRowBar();
  // Whether the row scroll bar shows, whether it scrolls, and the bar (null before the first
  // column layout).
  bool rowBarShown() const;
  bool rowBarScrolls() const;
  CScrollBar* rowBar() const { return m_rowBar.get(); }
  // Scrolls the column rows so that `row` is the first shown (held within the rows) and draws the
  // waveforms again; the first row now shown.
  int scrollRowsTo(int row);
  // How often the display facade was asked to draw everything, the waveform layer alone and the
  // selection overlay alone; m_nDrawn counts renders of any kind.
  int m_nDrawn = 0;
  int m_nDrawFull = 0;
  int m_nDrawMain = 0;
  int m_nDrawSelect = 0;

 protected:
  CSoravexView00Basic();

  CMEGDataqv* currentData() const;
  // The document's dataset list when it holds a dataset, else null.
  CArrayMEDataSetqv* datasetList() const;
  // The dataset list when there is a current dataset, else null.
  CArrayMEDataSetqv* currentList() const;
  CMDTrialqv* currentTrial() const;
  bool hasDataToDraw() const;
  CMEGShow2DFaceqv* show2D() const;
  CMEGDrawqv* drawer() const;
  static CMainFrame* mainFrame();
  // Whether the view shows a column layout (with data to draw).
  bool columnLayout() const;
  // The document's dataset filter for the time-frequency analysers; null without a document.
  CTimFreqTrialFilter* trialFilter() const;

  // What the buffers were drawn from: when another window moves the drawer without asking for a
  // redraw, the next paint still draws the waveforms again.
  struct DrawnState {
    const void* data = nullptr;
    const void* trial = nullptr;
    INT64 begin = 0;
    INT64 end = 0;
    double scale = 0;
    INT64 baseLine = 0;
    unsigned mode = 0;
    int columns = 0;
    int overlay = 0;
    int firstRow = 0;
    bool operator==(const DrawnState&) const = default;
  };
  DrawnState drawnStateNow() const;

  CPoint m_lastPoint;
  CBitmap* m_pComposedBitmap = nullptr;
  CDC* m_pComposedDC = nullptr;
  CBitmap* m_pMainBitmap = nullptr;
  CDC* m_pMainDC = nullptr;
  int m_nViewRedraw = 0;
  bool m_bTimerBusy = false;
  UINT_PTR m_nMovieTimer = 0;
  DrawnState m_drawn;

  // The row scroll bar: its arrows and track step one row and one page of rows, its thumb goes
  // where it is let go, and the wheel moves three rows a notch.
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);

  std::unique_ptr<CScrollBar> m_rowBar;
  // While some channels do not fit, the status bar says which are drawn; the text last put there.
  void showDrawnRows(bool overflow);
  CString m_rowsMessage;

  afx_msg void onRefresh();
  afx_msg void onRecordInfo();
  afx_msg void onUpdateHasDataset(CCmdUI* ui);
  DECLARE_MESSAGE_MAP()
};
