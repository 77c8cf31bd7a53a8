// The multi-frequency viewer: a modeless window with the drawing control that paints the
// multi-frequency drawer, fields for the layout and scales, switches for the drawing elements,
// the list of waves, the value kind, the movie, the mouse selection and the drawing file.
#pragma once

#include "afxui/afxui.h"
#include "display/multi_freq/DrawFreqMC.h"

#include <memory>

class CDlgMultiFreqDataMaker;

class CStatMultiFreq : public CStatic {
 public:
  CStatMultiFreq() = default;
  ~CStatMultiFreq() override;

  // The drawing into the memory bitmap (made at the rectangle's size when missing); 0 when the
  // drawer has no entries.
  int drawMultiWaves(CDC* paintDC, CRect client);
  // Drops the memory bitmap, so that the next paint makes it at the new size.
  void releaseMemoryDC();
  CDC* memoryDC() const { return memDC.get(); }

  CDrawFreqMC drawer;
  std::unique_ptr<CBitmap> memBitmap;
  std::unique_ptr<CDC> memDC;
  int showBaseline = 0, showAxis = 1, showScaleBar = 0, showSelect = 1, showLineNote = 1;
  int moving = 0;
  int moviePeriod = 100;
  INT64 movieStep = 10;
  INT64 movieTimer = 100;
};

class CStatMultiFreqqv : public CStatMultiFreq {
 public:
  ~CStatMultiFreqqv() override;

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};

class CDlgMultiFreqDataViewer : public CDialogEx {
  DECLARE_DYNAMIC(CDlgMultiFreqDataViewer)
 public:
  enum { IDD = 21102 };
  enum : UINT {
    // The multi-wave viewer's menu, in another library, has the same number.
    IDM_MENU = 21003,
    IDC_DISPLAY = 21000,
    IDC_ADD_WAVE = 21004,
    IDC_REFRESH = 21005,
    IDC_WAVE_X = 21006,
    IDC_WAVE_Y = 21007,
    IDC_BGN_ID = 21008,
    IDC_WAVE_WIDTH = 21009,
    IDC_TIME_SCALE = 21010,
    IDC_AMP_SCALE = 21011,
    IDC_AUTOFIT = 21012,
    IDC_SELECT_PEN = 21013,
    IDC_WAVE_LIST = 21014,
    IDC_SHOW_SELECT = 21015,
    IDC_SHOW_SCALE_BAR = 21016,
    IDC_SHOW_BASELINE = 21017,
    IDC_SHOW_AXIS = 21018,
    IDC_NOTE_X = 21019,
    IDC_AXIS_Y = 21020,
    IDC_LINE_SIZE = 21021,
    IDC_SHOW_LINE_NOTE = 21022,
    IDC_DELETE = 21023,
    IDC_VIEW = 21024,
    IDC_MOVE_DRAW = 21025,
    IDC_FORWARD = 21026,
    IDC_AMP_SPIN = 21027,
    IDC_TIME_SPIN = 21028,
    IDC_BGN_SPIN = 21029,
    IDC_BACKWARD = 21030,
    ID_FILE_OPEN = 32771,
    ID_FILE_SAVE = 32772,
    ID_FILE_EXIT = 32773,
    ID_WAVEFORM_SETTINGS = 32774,
    ID_VIEW_MODE = 32775,
    ID_MOVE_MODE = 32776,
    ID_REAL_DATA = 32777,
    ID_IMAG_DATA = 32778,
    ID_MOVE_FORWARD = 32779,
    ID_POWER_DATA = 32780,
    ID_MOVE_BACKWARD = 32781,
    ID_PHASE_DATA = 32782,
    ID_STOP_MOVING = 32783,
    ID_ADD_CHANNEL = 32784,
    ID_MAKE_VIRTUAL = 32785,
    ID_ADD_VIRTUAL_SENSOR = 32786,
    ID_POWER_STYLE = 21103,
  };
  enum : UINT_PTR { kForwardTimer = 100, kBackwardTimer = 101 };

  explicit CDlgMultiFreqDataViewer(CWnd* parent = nullptr);
  ~CDlgMultiFreqDataViewer() override;

  int updateViewer();
  int applyViewer();
  // The value kind (0 real, 1 imaginary, 2 magnitude, 3 phase) with its style.
  void setValueKind(int kind);
  void togglePowerStyle();
  int onMoveForward();
  int onMoveBackward();
  void onStopMoving();
  // The spin buttons' steps: delta -1 or +1.
  void stepFirstSample(int delta);
  void stepTimeScale(int delta);
  void stepAmpScale(int delta);
  // One movie step for the timer's id; the movie stops at either end of the data.
  void movieTick(UINT_PTR id);
  // The mouse in the display control's client coordinates.
  void mouseDown(CPoint p);
  void mouseMove(CPoint p);
  void mouseUp(CPoint p);

  CStatMultiFreqqv waveDisplay;
  CComboBox waveList;
  CButton forwardButton;
  int mouseMode = 0;
  CPoint lastMousePt;
  bool captured = false;
  CString caption = "Multi-Frequency viewer";
  std::unique_ptr<CDlgMultiFreqDataMaker> maker;
  int waveX = 20, waveY = 20, axisY = 0, noteX = 0, lineSize = 20;
  INT64 bgnID = 0, waveWidth = 20;
  double timeScale = 1.0, ampScale = 1.0;
  int showSelect = 0, showScaleBar = 0, showBaseline = 1, showAxis = 1, showLineNote = 1;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnRefresh();
  afx_msg void OnAutofit();
  afx_msg void OnWaveListChange();
  afx_msg void OnShowSwitch();
  afx_msg void OnDelete();
  afx_msg void OnViewMode();
  afx_msg void OnMoveMode();
  afx_msg void OnSelectPen();
  afx_msg void OnOpen();
  afx_msg void OnSave();
  afx_msg void OnForward();
  afx_msg void OnBackward();
  afx_msg void OnStop();
  afx_msg void OnNothing();
  afx_msg void OnAddFreq();
  afx_msg void OnMakeVirtual();
  afx_msg void OnWaveformSettings();
  afx_msg void OnRealData();
  afx_msg void OnImagData();
  afx_msg void OnPowerData();
  afx_msg void OnPhaseData();
  afx_msg void OnPowerStyle();
  afx_msg void OnBgnSpin(NMHDR* header, LRESULT* result);
  afx_msg void OnTimeSpin(NMHDR* header, LRESULT* result);
  afx_msg void OnAmpSpin(NMHDR* header, LRESULT* result);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg LRESULT OnLButtonDown(WPARAM flags, LPARAM point);
  afx_msg LRESULT OnMouseMove(WPARAM flags, LPARAM point);
  afx_msg LRESULT OnLButtonUp(WPARAM flags, LPARAM point);
  DECLARE_MESSAGE_MAP()

 private:
  CPoint toDisplay(CPoint dialogPoint) const;
  bool overDisplay(CPoint displayPoint) const;
  INT64 sampleAt(CPoint displayPoint);
  void redraw(BOOL erase) { waveDisplay.Invalidate(erase); }
  bool m_ready = false;
};
