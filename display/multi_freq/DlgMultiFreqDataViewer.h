// The multi-frequency viewer: a modeless window with the drawing control that paints the
// multi-frequency drawer, fields for the layout and scales, switches for the drawing elements,
// the list of waves, the value kind, the movie, the mouse selection and the drawing file. What it
// shares with the multi-wave viewer is in MultiLineViewer.h; here are its entries, the value kind
// and its own commands.
#pragma once

#include "afxui/afxui.h"
#include "display/multi_freq/DrawFreqMC.h"
#include "display/multi_wave/MultiLineViewer.h"

#include <memory>

class CDlgMultiFreqDataMaker;

class CStatMultiFreq : public CMultiLineDisplay<CDrawFreqMC> {
 public:
  CStatMultiFreq() : CMultiLineDisplay(0) {}
  ~CStatMultiFreq() override;
  // The whole picture into the memory bitmap; 0 when the drawer has no entries.
  int paintMemDC(CDC* paintDC, CRect client) { return drawMultiWaves(paintDC, client); }

 protected:
  bool hasEntries() override;
  void drawBaseline(CDC* dc, CRect client) override;
  void drawAxis(CDC* dc, CRect client) override;
};

class CStatMultiFreqqv : public CStatMultiFreq {
 public:
  ~CStatMultiFreqqv() override;

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};

// The menu (IDM_MENU) has the number of the multi-wave viewer's, in another library.
class CDlgMultiFreqDataViewer : public CMultiLineViewer<CStatMultiFreqqv> {
  DECLARE_DYNAMIC(CDlgMultiFreqDataViewer)
  using Base = CMultiLineViewer<CStatMultiFreqqv>;

 public:
  enum { IDD = 21102 };
  enum : UINT {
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

  explicit CDlgMultiFreqDataViewer(CWnd* parent = nullptr);
  ~CDlgMultiFreqDataViewer() override;

  int updateViewer() { return updateFields(); }
  int applyViewer() { return applyFields(); }
  // The value kind (0 real, 1 imaginary, 2 magnitude, 3 phase) with its style.
  void setValueKind(int kind);
  void togglePowerStyle();

  std::unique_ptr<CDlgMultiFreqDataMaker> maker;

 protected:
  void listEntries() override;
  bool describeLead(INT64& index) override;
  double& xScale() override { return waveDisplay.drawer.freqScale; }
  double shownXScale() override { return waveDisplay.drawer.shownFreqScale(); }
  bool selectLead(int sel) override;
  void deleteLead() override;
  INT64 movieEnd() override;
  INT64 sampleAt(CPoint displayPoint) override;
  void openDrawing() override;
  void saveDrawing() override;

  afx_msg void OnSelectPen() override;
  afx_msg void onAddFreq();
  afx_msg void onMakeVirtualChannel();
  afx_msg void OnWaveformSettings();
  afx_msg void OnRealData();
  afx_msg void OnImagData();
  afx_msg void OnPowerData();
  afx_msg void OnPhaseData();
  afx_msg void OnPowerStyle();
  DECLARE_MESSAGE_MAP()
};
