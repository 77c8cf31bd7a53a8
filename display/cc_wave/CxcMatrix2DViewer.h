// CStatCxcMatrix2DView(qv) and CDlgCxcMatrix2DViewer: the cross-channel matrix viewer. One cell
// per channel pair, coloured by the pair's value at the selection begin, with channel names
// along two edges; a timer steps the selection to play the matrix. The viewer reads the class
// data of its own data class and changes no state while it paints.
#pragma once

#include "afxui/Controls.h"
#include "afxui/DataExchange.h"
#include "afxui/Dialog.h"
#include "core/colour/ADRindex2Color.h"
#include "core/colour/MegIndex2Color.h"

class CArrayMEDataSetqv;
class CMEGDataqv;
class CMDTrialqv;
class CSnsCohDataqv;
class CBitmap;
class CDC;
class CMEGShowCCData2DFaceqv;

class CStatCxcMatrix2DView : public CStatic {
  DECLARE_DYNAMIC(CStatCxcMatrix2DView)
 public:
  CStatCxcMatrix2DView();
  ~CStatCxcMatrix2DView() override;

  // The class data of cls (-1: the package's current class) of the list's current trial;
  // reading it makes no class current.
  CSnsCohDataqv* getClassData(int cls);
  int drawBuffer(CDC* dc, CRect rect);
  int drawMatrixCells(CDC* dc, int x0, int y0, CRect rect, int cls);
  int drawMatrixLabels(CDC* dc, int x0, int y0, CRect rect, int cls);
  void releaseMemory();

  // The ramp entry of value v on a colour range [low, high] of magnitudes: the magnitude's
  // place in the range times `last`, clamped to 0 .. last; positive tells the ramp (v > 0).
  // A range that is empty or not finite gives the last entry above `low` and 0 otherwise.
  static int colourIndex(double v, double low, double high, int last, bool& positive);

  CArrayMEDataSetqv* dataSets = nullptr;
  CMEGDataqv* megData = nullptr;
  CMDTrialqv* trial = nullptr;
  CWnd* parentWnd = nullptr;
  CBitmap* memBitmap = nullptr;
  CDC* memDC = nullptr;
  int dataClass = 0;
  int drawCells = 1;
  int showLabels = 1;
  CADRindex2Colorqv adrColours;
  CMegIndex2Colorqv megColours;
  double pixelWidth = 20.0;
  double pixelHeight = 20.0;
  int xOrigin = 80;
  int yOrigin = 80;
  COLORREF textColour = RGB(0, 0, 0);
  COLORREF backgroundColour = RGB(255, 255, 255);
  CFont* labelFont = nullptr;
  CFont* verticalFont = nullptr;
  int positionMode = 0;
  int timerPeriod = 100;
};

class CStatCxcMatrix2DViewqv : public CStatCxcMatrix2DView {
  DECLARE_DYNAMIC(CStatCxcMatrix2DViewqv)
 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};

class CDlgCxcMatrix2DViewer : public CDialogEx {
  DECLARE_DYNAMIC(CDlgCxcMatrix2DViewer)
 public:
  enum { IDD = 3725 };
  enum : int {
    IDC_MATRIX = 3800, IDC_DATA_TYPE = 3799, IDC_PIXEL_WIDTH = 3793, IDC_PIXEL_HEIGHT = 3795,
    IDC_SELECT_B = 3790, IDC_SELECT_E = 3802, IDC_X_ORIGIN = 3803, IDC_Y_ORIGIN = 3804,
    IDC_X_SPIN = 3805, IDC_Y_SPIN = 3806, IDC_SHOW_LABEL = 3807, IDC_UPDATE = 3797, IDC_REFRESH = 3788,
    IDC_POSITION_M = 3801, IDC_START = 3808, IDC_COLOR_SELECT = 3810, IDC_COLOR_ALL = 3811,
  };
  static constexpr UINT_PTR animationTimer = 101;

  explicit CDlgCxcMatrix2DViewer(CWnd* parent = nullptr) : CDialogEx(IDD, parent) {}
  ~CDlgCxcMatrix2DViewer() override;

  int updateControls();
  int applyControls();

  CStatCxcMatrix2DViewqv control;
  CMEGShowCCData2DFaceqv* face = nullptr;
  CComboBox dataTypeBox;
  int showLabel = 1;
  int pixelWidth = 20;
  int pixelHeight = 20;
  int xOrigin = 80;
  int yOrigin = 80;
  INT64 selectBegin = 0;
  INT64 selectEnd = 0;
  UINT_PTR timerId = 0;
  int timerBusy = 0;
  CButton startButton;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnXSpin(NMHDR* header, LRESULT* result);
  afx_msg void OnYSpin(NMHDR* header, LRESULT* result);
  afx_msg void OnUpdate();
  afx_msg void OnRefresh();
  afx_msg void OnPositionM();
  afx_msg void OnStart();
  afx_msg void OnColorSelect();
  afx_msg void OnColorAll();
  DECLARE_MESSAGE_MAP()

 private:
  // The colour range of the class data over all time points or the selection, counted.
  void colourRange(bool selectionOnly);
};
