// CDlgVolumSourceCoheren4Waveform: the modeless dialog "Volumetric Imaging--Coherent Sources"
// (template 6797, menu 6796). The user chooses the trials, the active and control windows, the
// source grid, the amplitude CxC scan method and the network settings of the waveform coherence
// engine, checks them and starts the scan on the worker of the scan frame. While a scan runs
// the settings are locked; the engine hands each trial's images over on the user-interface
// thread, and its messages are shown there when the scan has ended.
#pragma once

#include "afxui/Controls.h"
#include "source/volumetric_localize_frame/DlgVolumScanFrame.h"
#include "source/volumetric_localize_frame/VolumScanFrame.h"

#include <vector>

class CArrayMEDataSetqv;
class CMarkerDataqv;
class CMDTrialqv;
class CMEGAmpCxcSrcPrcsqv;
class CMEGDataqv;
class CVolumCoherenScan4WaveAmpCxcqv;

namespace wavecoh {
// The window arithmetic of the slice edits. SS Source Slices, L active length, W NtWk Wnd,
// D GC Delay, NS NtWk Step, A Acumulated Slice, NWS Network Slices, AN Acum Num.
struct Slices {
  INT64 sourceSlices = 1, networkSlices = 1, ntwkStep = 1, acumSlices = 1, acumNum = 0;
};
// A window was loaded (settings, "Select All...", "Get Active...").
void slicesOnLoad(Slices& s, int scanType, INT64 length, INT64 window, INT64 delay);
// A scan-type radio was clicked.
void slicesOnScanType(Slices& s, int scanType, INT64 length, INT64 window, INT64 delay);
// NtWk Wnd or Acumulated Slice edited.
void slicesOnNetworkEdit(Slices& s, INT64 window, INT64 delay);
}  // namespace wavecoh

class CDlgVolumSourceCoheren4Waveform : public CDlgVolumScanFrame {
 public:
  enum { IDD = 6797, IDR_MENU = 6796 };
  // Posted by the engine's hand-over (sent from the worker; lParam: the work).
  static constexpr UINT kHandOverMessage = WM_APP + 11;

  explicit CDlgVolumSourceCoheren4Waveform(CWnd* parent = nullptr);
  ~CDlgVolumSourceCoheren4Waveform() override;

  // The engine (the facade) and its pipeline, not owned.
  void setEngine(CVolumCoherenScan4WaveAmpCxcqv* engine);
  void setPipeline(CMEGAmpCxcSrcPrcsqv* pipeline) { m_pPipeline = pipeline; }
  CMEGAmpCxcSrcPrcsqv* getPipeline() const { return m_pPipeline; }
  CVolumCoherenScan4WaveAmpCxcqv* getEngine() const { return m_pEngine; }
  void setDataSets(CArrayMEDataSetqv* list) { m_pDataSets = list; }
  void setNotifyWindow(CWnd* window) { setParentView(window); }
  // Stops a running scan (the engine too) and waits for its end.
  void cancelJobs();

  // Current dataset := the list's current one, current trial := its current trial; true when
  // there is a trial.
  bool refresh();
  int fillScanMethodCombo();
  int fillTrialCombo();
  int selectTrialTrigger();
  int loadSettings();
  int storeSettings();
  int checkScanSettings() override;

  CArrayMEDataSetqv* m_pDataSets = nullptr;
  CMEGDataqv* m_pData = nullptr;
  CMDTrialqv* m_pTrial = nullptr;

  int m_nTrialTrigger = 0;
  int m_nTrialTriggerType = 0;  // 0 current trial, 1 all trials, 2 a marker class's trials
  CMarkerDataqv* m_pMarker = nullptr;
  int m_nSelectTrials = 1;
  int m_bGoodTrials = 1, m_bRecordedTrials = 1, m_bGoodChannel = 1, m_bReferenceSensor = 0;
  vlscan::CScanWindow m_act, m_ctl;
  int m_bComputeControl = 0;
  int m_bMultiSourceSum = 0;
  int m_bMultiCoherenSum = 0;
  int m_nStoringTrial = 0;
  int m_bFixTriggerShift = 0;
  int m_bGlobalNorm = 0;  // the pipeline's channel normalisation
  int m_nFilter = 0;
  double m_xMin = -80, m_xMax = 80, m_yMin = 20, m_yMax = 120, m_zMin = -100, m_zMax = 100;
  double m_step = 6;
  INT64 m_nx = 26, m_ny = 16, m_nz = 33;
  double m_sampleRate = 0;
  INT64 m_nTotalVoxels = 0;
  INT64 m_nNtwkVxlID = 1;
  int m_nModality = 0;
  int m_nMethod = 0;
  INT64 m_nCxcWnd = 3, m_nCxcStep = 1;
  int m_nPairMode = 0;
  int m_nCohType = 0;
  INT64 m_nDilutStep = 4;
  double m_dilutMm = 0;
  INT64 m_nMiniDist = 6;
  double m_miniMm = 0;
  INT64 m_nGcDelay = 0;
  double m_gcDelayMs = 0;
  INT64 m_nNtwkWnd = 10;
  double m_ntwkWndMs = 0;
  wavecoh::Slices m_slices;
  int m_nScanType = 0;
  int m_bAllVxlItems = 0;
  int m_bAdjust3DCoord = 1;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  CMEGDataqv* scanDataset() override { return m_pData; }
  std::function<int()> makeScanJob() override;
  bool acceptsProgress() const override;
  void onScanEnded(int result) override;

 private:
  bool live() const { return m_bInitDone && !m_bShowing; }
  void show();  // controls := values, the change handlers quiet meanwhile
  bool read();  // values := controls
  void deriveWindows();
  void updateDimensions();
  void networkInUnits();
  void runMenu(UINT id);
  void onActivePoints();
  void onActiveLatencies();
  void onSelectAll();
  void onGetActive();
  void onGetControl();
  void onMatchActCtl();
  void onCheckSelect();
  void onCurrentFilter();
  void onScanType();
  void onSetup();
  void onTrialTrigger();
  void onStoringTrial();

  CVolumCoherenScan4WaveAmpCxcqv* m_pEngine = nullptr;  // not owned
  CMEGAmpCxcSrcPrcsqv* m_pPipeline = nullptr;           // not owned
  CComboBox m_comboModality, m_comboMethod, m_comboTrialTrigger, m_comboStoringTrial, m_comboPairMode,
      m_comboCohType;
  bool m_bInitDone = false;
  bool m_bShowing = false;
  // The scan's result and the messages its worker held, shown when it has ended.
  int m_nScanResult = 0;
  std::vector<CString> m_heldMessages;
};
