// CDlgMegShowParameters: the modeless "Waveform Display Settings" dialog. It edits the waveform
// drawer's switches, time scale, first sample, name bar, pens and font and the current dataset's
// zooms, mark-line type and view switches; every change is applied at once and asks the view to
// redraw.
#pragma once

#include "afxui/afxui.h"

class CArrayMEDataSetqv;
class CMEGDataqv;
class CMEGDrawqv;

class CDlgMegShowParameters : public CDialog {
  DECLARE_DYNAMIC(CDlgMegShowParameters)
 public:
  enum { IDD = 3148 };
  explicit CDlgMegShowParameters(CWnd* parent = nullptr);
  ~CDlgMegShowParameters() override = default;

  // Bindings, none owned.
  CMEGDrawqv* drawer = nullptr;
  CWnd* view = nullptr;
  CArrayMEDataSetqv* dataSets = nullptr;
  CMEGDataqv* megData = nullptr;

  // The values of the controls.
  float timeScale = 1.0f;
  float megZoom = 1.0f;
  float eegZoom = 1.0f;
  float triggerZoom = 1.0f;
  int sampleIndex = 0;
  float megRefZoom = 1.0f;
  float eegRefZoom = 1.0f;
  float otherZoom = 1.0f;
  int nameBarSize = 0;
  float megVirtualZoom = 0.0f;
  float eegVirtualZoom = 0.0f;
  float sourceWaveZoom = 0.0f;
  // The dataset's zooms of accelerometer channels (types 900 and 901) and of analog channels
  // (type 420).
  double accelerometerZoom = 0.0;
  double analogZoom = 0.0;
  int gridX = 0;
  int gridY = 0;
  int showBaseline = 0;
  int showChannelName = 0;
  int showDataValues = 0;
  int showPeak = 1;
  int showTrialInfo = 0;
  int showScaleNote = 0;
  int showMarks = 0;
  int syncView = 0;
  INT64 syncPoints = 10;
  int invertHighlight = 0;
  CComboBox markLineCombo;

  // The current dataset of the bound list becomes the bound one; nonzero when there is one.
  int refreshDataset();
  // The drawer's and the dataset's settings into the controls; 1.
  int loadSettings();
  // The controls into the drawer and the dataset; 1.
  int applySettings();
  // Marks the dataset's main layer for redrawing and invalidates the view; 1 with a view, else 0.
  int requestRedraw();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnApply();
  afx_msg void OnTextFont();
  afx_msg void OnWavePen();
  afx_msg void OnSelectWavePen();
  afx_msg void OnMarkLineType();
  afx_msg void OnSyncView();
  afx_msg void OnSyncPoints();
  DECLARE_MESSAGE_MAP()

 private:
  void applyAndRedraw();
  void penDialog(int pen);
  // Shows the values in the controls without taking the change notifications for the user's.
  void showValues();
  bool m_showing = false;
};
