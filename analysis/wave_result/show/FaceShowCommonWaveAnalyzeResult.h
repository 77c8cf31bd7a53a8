// The wave-result viewer "Viewer for Analyzed Results of Waveforms" (CDlgWaveAnalyzResultViewer
// with its view control CStaticWaveAnalyzResultqv) and the facade
// CFaceShowCommonWaveAnalyzeResult to CFaceShowCommonWaveAnalyzeResultqv that the program's
// "Show Frequency/Entropy/Hilbert/Kurtosis/Skewness Data" commands call.
#pragma once

#include "afxui/afxui.h"
#include "afxui/MouseInput.h"
#include "afxui/ScrollBar.h"
#include "ui/RichInfo.h"

#include "afx/Types.h"

#include <memory>

class CArrayMEDataSetqv;
class CDlgWaveAnalyzResultViewer;
class CDocument;
class CDrawCommonWaveAnalyzeResultqv;
class CMDTrialqv;
class CMEGDataqv;
class CPtrArray;

class CStaticWaveAnalyzResult : public CStatic {
 public:
  // The list's current dataset and its current trial; false without a trial.
  bool checkCurrentTrial();
  CArrayMEDataSetqv* dataSetList = nullptr;
  CMEGDataqv* curData = nullptr;
  CMDTrialqv* curTrial = nullptr;
  int resultKindArg = 0;
  CDrawCommonWaveAnalyzeResultqv* drawer = nullptr;  // not owned
};

class CStaticWaveAnalyzResult02Prcs : public CStaticWaveAnalyzResult {};

class CStaticWaveAnalyzResultqv : public CStaticWaveAnalyzResult02Prcs {
 public:
  ~CStaticWaveAnalyzResultqv() override;
  // The picture: a notice without results or while the dataset is busy, else the drawing into
  // the back buffer (made at the client's size) copied onto dc. Changes no dataset state.
  int paintView(CDC* dc);
  // Drops the back buffer, so that the next paint makes it at the client's size.
  void releaseBuffer();
  CBitmap* backBitmap = nullptr;
  CDC* memDC = nullptr;
  int mouseMode = 0;  // 0 Normal, 2 drag to scroll, 3 drag the baseline, 11 Measure
  CDocument* (*getDocFn)() = nullptr;
  int (*addDataFn)(CPtrArray*, CDocument*) = nullptr;
  CDlgWaveAnalyzResultViewer* owner = nullptr;  // the dialog that handles the mouse

 protected:
  afx_msg void OnPaint();
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  DECLARE_MESSAGE_MAP()
};

class CDlgWaveAnalyzResultViewer : public CDialog {
 public:
  enum { IDD = 5196 };
  enum : int { IDC_VIEW = 2038, IDC_ZOOM = 1001, IDC_SCALE = 1002, IDC_ZOOM_SPIN = 2076, IDC_SCALE_SPIN = 2074,
               IDC_SCROLL = 1000, IDC_DATASETS = 2113, IDC_TRIALS = 2117, IDC_MODE = 2118, IDC_COLUMNS = 2119,
               IDC_SET_PEN = 2034, IDC_REFRESH = 2033, IDC_SELECT = 2029, IDC_NORMAL = 2025, IDC_DRAG = 2024,
               IDC_BASELINE = 2021, IDC_MEASURE = 2026, IDC_FORWARD = 2027, IDC_STOP = 2031, IDC_BACKWARD = 2028,
               IDC_MANAGER = 2035, IDC_RESET = 2030, IDC_VOLUME = 2036 };
  enum : UINT_PTR { kTimerForward = 101, kTimerBackward = 102 };
  CDlgWaveAnalyzResultViewer();
  ~CDlgWaveAnalyzResultViewer() override;
  // The controls into the members; the shown kind's zoom and the drawer's scale from them, both
  // kept finite and positive.
  int apply();
  void redrawView();
  int fillCombos();
  void fillColumnCombo();
  // Results the viewer has not shown yet (another dataset, kind, series or length) get the
  // drawer's fit to the view: columns that fit, all samples across, the zoom from the data.
  void fitNewResults();
  // After the view or the layout changed: the drawer keeps span and amplitude relative to it,
  // and the fields show the scale and zoom.
  void refitView();
  // One timer step: the drawer's begin moves by timerStep pixels (back for 101, on for 102)
  // while the window is visible.
  void timerStepOnce(UINT_PTR id);
  // The view's mouse handlers, in view coordinates.
  void viewButtonDown(CPoint point);
  void viewMouseMove(CPoint point);
  void viewButtonUp(CPoint point);

  CArrayMEDataSetqv* dataSetList = nullptr;
  CMEGDataqv* curData = nullptr;
  CMDTrialqv* curTrial = nullptr;
  CStaticWaveAnalyzResultqv view;
  CComboBox dataSetCombo, trialCombo, modeCombo, columnCombo;
  double zoomValue = 1.0;
  double scaleValue = 1.0;
  CScrollBar scrollBar;
  double scrollScale = 1.0;
  int scrollWidth = 1000;
  CPoint dragStart;
  UINT_PTR timerId = 0;
  int timerInterval = 100;
  int timerStep = 10;
  bool captured = false;
  CRichInfoqv results;
  // The results the viewer last fitted its view to.
  const CMEGDataqv* fittedData = nullptr;
  int fittedKind = -1, fittedSeries = -1;
  INT64 fittedSamples = -1;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnDestroy();
  afx_msg void OnRefresh();
  afx_msg void OnZoomSpin(NMHDR* header, LRESULT* result);
  afx_msg void OnScaleSpin(NMHDR* header, LRESULT* result);
  afx_msg void OnTrialChange();
  afx_msg void OnModeChange();
  afx_msg void OnColumnChange();
  afx_msg void OnNormal();
  afx_msg void OnDrag();
  afx_msg void OnBaseline();
  afx_msg void OnMeasure();
  afx_msg void OnForward();
  afx_msg void OnBackward();
  afx_msg void OnStop();
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  void startTimer(UINT_PTR id);
  void stopTimer();
  // The trial's cached counts of channels with results and their largest length, for the kind.
  void refreshResultCounts();
};

class CFaceShowCommonWaveAnalyzeResult {
 public:
  CFaceShowCommonWaveAnalyzeResult();
  CFaceShowCommonWaveAnalyzeResult(const CFaceShowCommonWaveAnalyzeResult&) = delete;
  CFaceShowCommonWaveAnalyzeResult& operator=(const CFaceShowCommonWaveAnalyzeResult&) = delete;
  virtual ~CFaceShowCommonWaveAnalyzeResult();
  CDrawCommonWaveAnalyzeResultqv* getDrawer() const { return drawer.get(); }

 protected:
  std::unique_ptr<CDrawCommonWaveAnalyzeResultqv> drawer;
};

class CFaceShowCommonWaveAnalyzeResult02Prcs : public CFaceShowCommonWaveAnalyzeResult {};
class CFaceShowCommonWaveAnalyzeResult09File : public CFaceShowCommonWaveAnalyzeResult02Prcs {};

class CFaceShowCommonWaveAnalyzeResultqv : public CFaceShowCommonWaveAnalyzeResult09File {
 public:
  ~CFaceShowCommonWaveAnalyzeResultqv() override;
  // Makes on first use and shows the viewer of the list's current dataset for result kind
  // (0 frequency, 1 entropy, 2 Hilbert, 3 statistics); 1.
  int showDlgWaveAnalyzResultView(CArrayMEDataSetqv* list, CDocument* (*getDoc)(),
                                  int (*addData)(CPtrArray*, CDocument*), int kind);
  CDlgWaveAnalyzResultViewer* getViewer() const { return viewer.get(); }

 private:
  std::unique_ptr<CDlgWaveAnalyzResultViewer> viewer;
};
