// The wave-result viewer "Viewer for Analyzed Results of Waveforms" (CDlgWaveAnalyzResultViewer
// with its view control CStaticWaveAnalyzResultqv) and the facade
// CFaceShowCommonWaveAnalyzeResult to CFaceShowCommonWaveAnalyzeResultqv that the program's
// "Show Frequency/Entropy/Hilbert/Kurtosis/Skewness Data" commands call.
#pragma once

#include "analysis/wave_result/show/ResultViewerParts.h"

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

class CStaticWaveAnalyzResult : public CWaveViewControl {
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
  // The picture: a notice without results or while the dataset is busy, else the drawing into
  // the back buffer (made at the client's size) copied onto dc. Changes no dataset state.
  int paintView(CDC* dc);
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

class CDlgWaveAnalyzResultViewer : public CWaveViewerDialog {
 public:
  enum { IDD = 5196, IDI_VIEWER = 1002 };
  enum : int { IDC_FORWARD = 2027, IDC_STOP = 2031, IDC_BACKWARD = 2028, IDC_RESET = 2030, IDC_VOLUME = 2036 };
  enum : UINT_PTR { kTimerForward = 101, kTimerBackward = 102 };
  CDlgWaveAnalyzResultViewer();
  ~CDlgWaveAnalyzResultViewer() override;
  // The controls into the members; the shown kind's zoom and the drawer's scale from them, both
  // kept finite and positive.
  int apply() override;
  int fillCombos();
  void fillColumnCombo();
  // Results the viewer has not shown yet (another dataset, kind, series or length) get the
  // drawer's fit to the view: columns that fit, all samples across, the zoom from the data.
  void fitNewResults();
  void refitView() override;
  // One timer step: the drawer's begin moves by timerStep pixels (back for 101, on for 102)
  // while the window is visible.
  void timerStepOnce(UINT_PTR id);
  // The view's mouse handlers, in view coordinates.
  void viewButtonDown(CPoint point);
  void viewMouseMove(CPoint point);
  void viewButtonUp(CPoint point);

  CStaticWaveAnalyzResultqv view;
  CComboBox dataSetCombo;
  CPoint dragStart;
  UINT_PTR timerId = 0;
  int timerInterval = 100;
  int timerStep = 10;
  bool captured = false;
  // The results the viewer last fitted its view to.
  const CMEGDataqv* fittedData = nullptr;
  int fittedKind = -1, fittedSeries = -1;
  INT64 fittedSamples = -1;

 protected:
  CWaveViewControl& viewControl() override { return view; }
  CWaveResultDrawBase* layout() override;
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnDestroy();
  afx_msg void OnRefresh();
  afx_msg void OnTrialChange();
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
