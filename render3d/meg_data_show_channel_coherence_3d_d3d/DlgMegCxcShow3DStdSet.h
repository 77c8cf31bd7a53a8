// CDlgMegCxcShow3DStdSet: the modeless display settings of one coherence link 3D view (MEG or
// EEG): the coherence class shown, the polarity view, the colour scale and the two limits of the
// colour scale, the limits through two scroll bars over the class data's range.
#pragma once

#include "display/cc_wave/CxcStdSetDialog.h"

class CStaticChnlCoh3DWaveqv;
class CStaticCxcLink3D;
class CStaticEegCxc3DWaveqv;

class CDlgMegCxcShow3DStdSet : public CCxcStdSetDialog {
 public:
  enum { IDD = 4003 };
  enum : int {
    IDC_POLARITY = 4026, IDC_LOW_TEXT = 2056, IDC_HIGH_TEXT = 2058, IDC_LOW_BAR = 2095, IDC_HIGH_BAR = 2099,
    IDC_SCALE_1 = 2046, IDC_SCALE_2 = 2048, IDC_SCALE_256 = 2050, IDC_SCALE_512 = 2052, IDC_SCALE_768 = 2047,
    IDC_SCALE_1024 = 2045, IDC_CLASS = 2086, IDC_REFRESH = 2096, IDC_UPDATE = 2051, IDC_APPLY = 2049,
  };
  static constexpr int kBarPage = 102;

  explicit CDlgMegCxcShow3DStdSet(CWnd* parent = nullptr);
  ~CDlgMegCxcShow3DStdSet() override;

  // Dataset, trial and the view's settings and range into the members and controls (see the
  // source); 0 without dataset or trial, on a failed refresh or a range error.
  int loadSettings();
  // The controls into the members and the five settings into the target view. 1.
  int applySettings();
  // The low (high) scroll bar moved by a scroll code; the limit follows. 0 without data.
  int scrollSelectLow(UINT code, UINT pos);
  int scrollSelectHigh(UINT code, UINT pos);

  // The MEG slot when set, else the EEG slot.
  CStaticCxcLink3D* targetView() const;

  CStaticChnlCoh3DWaveqv* megView = nullptr;  // neither owned
  CStaticEegCxc3DWaveqv* eegView = nullptr;
  double lowValue = 0.0, highValue = 0.0;
  int cohClass = 0;

 protected:
  BOOL OnInitDialog() override;
  int reload() override { return loadSettings(); }
  int store() override { return applySettings(); }
  void repaint() override;
  bool takeClass(int selection) override;
  void scrollLimit(bool low, UINT code, UINT pos) override { scrollBarLimit(low, code, pos); }
  int shownClass() const override { return cohClass; }

 private:
  // The view's class range over all slices without the diagonal; false on a failed refresh or
  // without the trial's coherence facade.
  bool classRange(double& minimum, double& maximum);
  int scrollBarLimit(bool low, UINT code, UINT pos);
};
