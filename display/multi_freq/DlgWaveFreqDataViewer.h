// The frequency-data wave viewer: a modeless window that shows the frequency data of the current
// trial for one kind (active, control or active minus control) with the dataset, trial, part,
// mode and column lists, the scale fields, the scroll bar, the mouse modes and the movie.
#pragma once

#include "afxui/afxui.h"
#include "display/multi_freq/WaveFreqDataDraw.h"
#include "ui/RichInfo.h"

#include <memory>

class CArrayMEDataSetqv;
class CFaceMultiFreqDataShow;
class CMDTrialqv;
class CMEGDataqv;

class CStaticWaveFreqData : public CStatic {
 public:
  CStaticWaveFreqData() = default;
  ~CStaticWaveFreqData() override = default;
  int checkCurrentTrial();
  void releaseMemoryDC();
  // The text painted instead of the drawing, empty when the drawing is painted.
  CString paintInto(CDC* paintDC, CRect client);

  CArrayMEDataSetqv* datasets = nullptr;
  CMEGDataqv* data = nullptr;
  CMDTrialqv* trial = nullptr;
  CWaveFreqDataDrawqv drawer;
  std::unique_ptr<CBitmap> memBitmap;
  std::unique_ptr<CDC> memDC;
  int mouseMode = 0;
  CWnd* callerWindow = nullptr;
};

class CStaticWaveFreqData02Prcs : public CStaticWaveFreqData {};

class CStaticWaveFreqDataqv : public CStaticWaveFreqData02Prcs {
 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};

class CDlgWaveFreqDataViewer : public CDialogEx {
  DECLARE_DYNAMIC(CDlgWaveFreqDataViewer)
 public:
  enum { IDD = 5199 };
  // Cursor resources of the mouse modes 2, 3 and 11.
  static constexpr UINT kHMoveCursor = 2049, kVMoveCursor = 1114, kMeasureCursor = 1226;
  enum : UINT {
    IDM_MENU = 11001,
    IDC_SCROLL = 1000,
    IDC_AMP = 1001,
    IDC_SPACING = 1002,
    IDC_ROWS = 1003,
    IDC_VMOVE = 2021,
    IDC_HMOVE = 2024,
    IDC_NORMAL = 2025,
    IDC_MEASURE = 2026,
    IDC_FORWARD = 2027,
    IDC_BACKWARD = 2028,
    IDC_SELECT = 2029,
    IDC_RESET = 2030,
    IDC_STOP = 2031,
    IDC_REFRESH = 2033,
    IDC_SET_PEN = 2034,
    IDC_MANAGER = 2035,
    IDC_VLM = 2036,
    IDC_DISPLAY = 2038,
    IDC_SPACING_SPIN = 2074,
    IDC_AMP_SPIN = 2076,
    IDC_DATASETS = 2113,
    IDC_TRIALS = 2117,
    IDC_MODE = 2118,
    IDC_COLUMNS = 2119,
    IDC_PART = 2120,
    ID_HIGHLIGHT = 32780,
    ID_OPTION = 32782,
    ID_EXIT = 32783,
    ID_CHANNEL_VIEWER = 32784,
  };
  enum : UINT_PTR { kForwardTimer = 101, kBackwardTimer = 102 };

  explicit CDlgWaveFreqDataViewer(CWnd* parent = nullptr);
  ~CDlgWaveFreqDataViewer() override;

  int initComboLists();
  // Steps of the scale spins (delta -1 doubles, +1 halves).
  void stepAmp(int delta);
  void stepSpacing(int delta);
  void movieTick(UINT_PTR id);
  void scroll(UINT code, int pos);
  // The rows bar (1003) moved: the first row of each column follows.
  void scrollRows(UINT code, int pos);
  // Fits the scales to the data of the current trial when the window shows it for the first
  // time, or when the trial's number of frequency points is not the one fitted (a new run);
  // with amplitudeOnly the point spacing and the first point stay. 1 when fitted.
  int fitToTrial(bool amplitudeOnly = false);
  // Shows the rows bar when the column layout has rows below the display, and sets its range.
  void updateRowsBar();
  // After a resize: the scales of the last fit fitted again to the new size, those the user
  // changed since kept.
  void refitToSize();
  // The mouse in the display control's client coordinates.
  void mouseDown(CPoint p);
  void mouseMove(CPoint p);
  void mouseUp(CPoint p);

  CArrayMEDataSetqv* datasets = nullptr;
  CMEGDataqv* listedData = nullptr;
  CStaticWaveFreqDataqv display;
  CComboBox datasetList, trialList, partList, modeList, columnList;
  double ampField = 1.0, spacingField = 1.0;
  CScrollBar scrollBar;
  double scrollPxPerPoint = 1.0;
  int scrollWidth = 1000;
  CPoint lastPoint;
  UINT_PTR timerId = 0;
  int timerPeriod = 100;
  int timerStep = 10;
  CFaceMultiFreqDataShow* owner = nullptr;
  bool captured = false;
  CScrollBar rowsBar;
  INT64 fittedPoints = 0;  // frequency points of the data last fitted; 0 before the first fit
  // The scales the last fit gave: a resize fits again those the user has not changed since.
  double fittedSpacing = 0, fittedAmp = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnAmpSpin(NMHDR* header, LRESULT* result);
  afx_msg void OnSpacingSpin(NMHDR* header, LRESULT* result);
  afx_msg void OnRefresh();
  afx_msg void OnSetPen();
  afx_msg void OnNothing();
  afx_msg void OnNormal();
  afx_msg void OnHMove();
  afx_msg void OnVMove();
  afx_msg void OnMeasure();
  afx_msg void OnForward();
  afx_msg void OnBackward();
  afx_msg void OnStop();
  afx_msg void OnDatasetChange();
  afx_msg void OnTrialChange();
  afx_msg void OnPartChange();
  afx_msg void OnModeChange();
  afx_msg void OnColumnChange();
  afx_msg void OnHighlight();
  afx_msg void OnChannelViewer();
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnSize(UINT type, int cx, int cy);
  // The cursors of the horizontal move, vertical move and measure modes.
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  afx_msg LRESULT OnLButtonDown(WPARAM flags, LPARAM point);
  afx_msg LRESULT OnMouseMove(WPARAM flags, LPARAM point);
  afx_msg LRESULT OnLButtonUp(WPARAM flags, LPARAM point);
  DECLARE_MESSAGE_MAP()

 private:
  void fillColumnList();
  void redraw(BOOL erase = TRUE) {
    updateRowsBar();
    display.Invalidate(erase);
  }
  // The display control's client rectangle, empty before it exists.
  CRect displayClient() const;
  // Places the display and the rows bar beside each other in the client width cx.
  void placeDisplay(int cx, int cy);
  CPoint toDisplay(CPoint dialogPoint) const;
  // Whether a point of the display control lies inside the window's client area.
  bool insideDialog(CPoint displayPoint) const;
  CRichInfoqv results;
};
