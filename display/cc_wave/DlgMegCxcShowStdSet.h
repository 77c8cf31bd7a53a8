// CDlgMegCxcShowStdSet: the modeless standard settings of a MEG link map: the data class, the
// polarity view, the colour scale of the links and the value range that colours them ("select
// low" is the link threshold, "select high" the value that takes the last colour), set with two
// scroll bars over the class data's range.
#pragma once

#include "display/cc_wave/CxcStdSetDialog.h"

class CStatMEGCClCntMapqv;

class CDlgMegCxcShowStdSet : public CCxcStdSetDialog {
  DECLARE_DYNAMIC(CDlgMegCxcShowStdSet)
 public:
  enum { IDD = 3778 };
  enum : int {
    IDC_POLARITY = 3809, IDC_CLASS = 3740, IDC_LOW_TEXT = 3738, IDC_LOW_BAR = 3741, IDC_HIGH_TEXT = 3739,
    IDC_HIGH_BAR = 3743, IDC_SCALE_1 = 3731, IDC_SCALE_2 = 3733, IDC_SCALE_256 = 3735, IDC_SCALE_512 = 3737,
    IDC_SCALE_768 = 3732, IDC_SCALE_1024 = 3730, IDC_REFRESH = 3742, IDC_UPDATE = 3736, IDC_APPLY = 3734,
  };

  explicit CDlgMegCxcShowStdSet(CWnd* parent = nullptr);
  ~CDlgMegCxcShowStdSet() override;

  int updateControls();
  int applyControls();
  // The low bar sets the link threshold, the high bar the top of the link colours.
  void scrollSelectLow(UINT code, UINT pos) { scrollLimit(true, code, pos); }
  void scrollSelectHigh(UINT code, UINT pos) { scrollLimit(false, code, pos); }

  CStatMEGCClCntMapqv* map = nullptr;
  double selectLow = 0.0, selectHigh = 0.0;
  int dataClass = 0;

 protected:
  BOOL OnInitDialog() override;
  int reload() override { return updateControls(); }
  int store() override { return applyControls(); }
  void repaint() override;
  bool takeClass(int selection) override;
  void scrollLimit(bool low, UINT code, UINT pos) override;
  int shownClass() const override { return dataClass; }

 private:
  // The class data's range over all time points without the diagonal; false without data.
  bool dataRange(double& minimum, double& maximum);
};
