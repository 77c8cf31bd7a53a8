// CDlgMegCxcShowStdSet: the modeless standard settings of a MEG link map: the data class, the
// polarity view, the colour scale of the links and the value range that colours them ("select
// low" is the link threshold, "select high" the value that takes the last colour), set with two
// scroll bars over the class data's range.
#pragma once

#include "afxui/Controls.h"
#include "afxui/DataExchange.h"
#include "afxui/Dialog.h"
#include "afxui/ScrollBar.h"

class CArrayMEDataSetqv;
class CMEGDataqv;
class CMDTrialqv;
class CStatMEGCClCntMapqv;

class CDlgMegCxcShowStdSet : public CDialogEx {
  DECLARE_DYNAMIC(CDlgMegCxcShowStdSet)
 public:
  enum { IDD = 3778 };
  enum : int {
    IDC_POLARITY = 3809, IDC_CLASS = 3740, IDC_LOW_TEXT = 3738, IDC_LOW_BAR = 3741, IDC_HIGH_TEXT = 3739,
    IDC_HIGH_BAR = 3743, IDC_SCALE_1 = 3731, IDC_SCALE_2 = 3733, IDC_SCALE_256 = 3735, IDC_SCALE_512 = 3737,
    IDC_SCALE_768 = 3732, IDC_SCALE_1024 = 3730, IDC_REFRESH = 3742, IDC_UPDATE = 3736, IDC_APPLY = 3734,
  };
  static constexpr int kBarMax = 1024;

  explicit CDlgMegCxcShowStdSet(CWnd* parent = nullptr) : CDialogEx(IDD, parent) {}
  ~CDlgMegCxcShowStdSet() override;

  int updateControls();
  int applyControls();
  // The low bar sets the link threshold, the high bar the top of the link colours.
  void scrollSelectLow(UINT code, UINT pos) { scrollBar(lowBar, code, pos, true); }
  void scrollSelectHigh(UINT code, UINT pos) { scrollBar(highBar, code, pos, false); }

  CArrayMEDataSetqv* dataSets = nullptr;
  CMEGDataqv* megData = nullptr;
  CMDTrialqv* trial = nullptr;
  int polarityView = 0;
  CString lowText, highText;
  CScrollBar lowBar, highBar;
  int colourScale = 1;
  int fitRange = 0;
  CStatMEGCClCntMapqv* map = nullptr;
  double selectLow = 0.0, selectHigh = 0.0;
  CComboBox classBox;
  int dataClass = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnScaleOrPolarity();
  afx_msg void OnClass();
  afx_msg void OnRefresh();
  afx_msg void OnUpdate();
  afx_msg void OnApply();
  DECLARE_MESSAGE_MAP()

 private:
  // The class data's range over all time points without the diagonal; false without data.
  bool dataRange(double& minimum, double& maximum);
  void scrollBar(CScrollBar& bar, UINT code, UINT pos, bool low);
  void repaintMap();
  // The radio index in the order of the colour-scale group: 1, 2, 256, 512, 768, 1024.
  static int scaleIndexOf(int id);
};
