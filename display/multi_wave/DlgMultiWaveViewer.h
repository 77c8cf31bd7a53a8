// The multi-wave viewer: a modeless window with the display control that paints the drawer,
// fields for the layout and scales, switches for the drawing elements, the list of waves, the
// movie and the mouse selection. What it shares with the multi-frequency viewer is in
// MultiLineViewer.h; here are the epoch it shows and its own commands.
#pragma once

#include "afxui/afxui.h"
#include "display/multi_wave/DrawWaveMC.h"
#include "display/multi_wave/MultiLineViewer.h"

#include <memory>

class CDlgMutiWavMakerVirtual;
class CWaveDataEpochqv;

class CStatMultiWave : public CMultiLineDisplay<CDrawWaveMCqv> {
 public:
  CStatMultiWave() : CMultiLineDisplay(1) {}
  ~CStatMultiWave() override;

  CWaveDataEpochqv* epoch = nullptr;

 protected:
  bool hasEntries() override;
  void drawBaseline(CDC* dc, CRect client) override;
  void drawAxis(CDC* dc, CRect client) override;
};

class CStatMultiWaveqv : public CStatMultiWave {
 public:
  ~CStatMultiWaveqv() override;

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};

class CDlgMultiWaveViewer : public CMultiLineViewer<CStatMultiWaveqv> {
  DECLARE_DYNAMIC(CDlgMultiWaveViewer)
  using Base = CMultiLineViewer<CStatMultiWaveqv>;

 public:
  enum { IDD = 21000 };
  enum : UINT {
    ID_MOVE_FORWARD = 32778,
    ID_MOVE_BACKWARD = 32779,
    ID_STOP_MOVING = 32780,
    ID_ADD_CHANNEL = 32781,
    ID_MAKE_VIRTUAL = 32782,
    ID_ADD_VIRTUAL_SENSOR = 32783,
  };

  explicit CDlgMultiWaveViewer(CWnd* parent = nullptr);
  ~CDlgMultiWaveViewer() override;

  // Binds the epoch to the display control and its drawer, and the drawer to the epoch.
  void bindEpoch(CWaveDataEpochqv* epoch);
  int updateControls() { return updateFields(); }
  int applyControls() { return applyFields(); }

  std::unique_ptr<CDlgMutiWavMakerVirtual> virtualMaker;

 protected:
  void listEntries() override;
  bool describeLead(INT64& index) override;
  double& xScale() override { return waveDisplay.drawer.timeScale; }
  double shownXScale() override { return waveDisplay.drawer.shownTimeScale(); }
  bool selectLead(int sel) override;
  void deleteLead() override;
  INT64 movieEnd() override;
  INT64 sampleAt(CPoint displayPoint) override;
  void openDrawing() override;
  void saveDrawing() override;

  afx_msg void OnSelectPen() override;
  afx_msg void OnAddWave();
  afx_msg void OnMakeVirtual();
  afx_msg void OnWaveformSettings();
  DECLARE_MESSAGE_MAP()
};
