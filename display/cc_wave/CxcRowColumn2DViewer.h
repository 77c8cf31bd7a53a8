// CStatCxcRowColumn2DView(qv) and CDlgCxcRowColumn2DViewer: the row-column waveform viewer. One
// row of a class's cross-channel data drawn by the facade's shared drawer as an overlay or in
// columns, with the trial, row and highlighted channel chosen in lists and a time range
// selected with the mouse. Each viewer edits the data of its own class only.
#pragma once

#include "afxui/Controls.h"
#include "afxui/DataExchange.h"
#include "afxui/Dialog.h"

class CArrayMEDataSetqv;
class CMEGDataqv;
class CMDTrialqv;
class CSnsCohDataqv;
class CBitmap;
class CDC;
class CMEGDrawCCDataqv;
class CMEGShowCCData2DFaceqv;

class CStatCxcRowColumn2DView : public CStatic {
  DECLARE_DYNAMIC(CStatCxcRowColumn2DView)
 public:
  CStatCxcRowColumn2DView() = default;
  ~CStatCxcRowColumn2DView() override;

  int drawBuffer(CDC* dc, CRect rect);
  void releaseMemory();

  CMEGDrawCCDataqv* drawer = nullptr;
  CWnd* parentWnd = nullptr;
  CBitmap* memBitmap = nullptr;
  CDC* memDC = nullptr;
  int dataClass = 0;
};

class CStatCxcRowColumn2DViewqv : public CStatCxcRowColumn2DView {
  DECLARE_DYNAMIC(CStatCxcRowColumn2DViewqv)
 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};

class CDlgCxcRowColumn2DViewer : public CDialogEx {
  DECLARE_DYNAMIC(CDlgCxcRowColumn2DViewer)
 public:
  enum { IDD = 3718 };
  enum : int {
    IDC_WAVES = 3770, IDC_CLASS = 3786, IDC_TRIAL = 3771, IDC_ROW = 3773, IDC_COLUMN = 3776, IDC_MODE = 3779,
    IDC_LAYOUT = 3782, IDC_TYPE = 3783, IDC_START_ID = 3790, IDC_TIME_SCALE = 3784, IDC_TIME_SPIN = 3785,
    IDC_AMP_SCALE = 3789, IDC_AMP_SPIN = 3787, IDC_REFRESH = 3788,
  };

  explicit CDlgCxcRowColumn2DViewer(CWnd* parent = nullptr) : CDialogEx(IDD, parent) {}
  ~CDlgCxcRowColumn2DViewer() override;

  int checkCurrentTrial();
  int updateControls();
  int applyControls();
  int fillLists();
  // The class data of this viewer's class in the current trial (none is made current).
  CSnsCohDataqv* classData();

  CArrayMEDataSetqv* dataSets = nullptr;
  CMEGDataqv* megData = nullptr;
  CMDTrialqv* trial = nullptr;
  CMEGShowCCData2DFaceqv* face = nullptr;
  CMEGDrawCCDataqv* drawer = nullptr;
  CWnd* parentWnd = nullptr;
  CStatCxcRowColumn2DViewqv control;
  CComboBox classBox, trialBox, rowBox, columnBox, modeBox, layoutBox, typeBox;
  int rowIndex = 0;
  int columnIndex = 0;
  int displayMode = 0;
  int overlayType = 0;
  int displayColumns = 3;
  int spareDisplay = 0;
  INT64 firstSample = 0;
  double pixelsPerSample = 1.0;
  double ampScale = 0.005;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnTrial();
  afx_msg void OnRow();
  afx_msg void OnColumn();
  afx_msg void OnMode();
  afx_msg void OnLayout();
  afx_msg void OnTimeSpin(NMHDR* header, LRESULT* result);
  afx_msg void OnAmpSpin(NMHDR* header, LRESULT* result);
  afx_msg void OnEditChange();
  afx_msg void OnRefresh();
  afx_msg LRESULT OnLButtonDown(WPARAM flags, LPARAM point);
  afx_msg LRESULT OnMouseMove(WPARAM flags, LPARAM point);
  afx_msg LRESULT OnLButtonUp(WPARAM flags, LPARAM point);
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  void fillLayoutBox();
  void mouseAt(LPARAM point, bool drag);
  CPoint toControl(CPoint dialogPoint) const;
  bool m_ready = false;       // the fields hold values since the window was made
  bool m_captured = false;
};
